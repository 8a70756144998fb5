// The library's one entry point, exported by name as a plain C function, as
// the public header declares it.

#include "faxsend/api/Darvel_Send.h"

#include "faxsend/DarvelCall.h"

#include <string>

extern "C" __attribute__((visibility("default"))) int GetFaxAddress(const char* keyName)
{
    try {
        return RunFaxAddressRequest(keyName != nullptr ? std::string(keyName) : std::string());
    } catch (...) {
        return 0;
    }
}
