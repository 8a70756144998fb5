// darvel-send-call: asks the fax addressing library for a fax address as a
// program outside the system does. It loads libDarvel_Send.so by name, finds
// GetFaxAddress and calls it with the registry key named on the command line.
//
//   darvel-send-call [--library PATH] KEYNAME
//
// Without --library the library is looked for beside this program, then in
// $KWVD_LIBRARY_PATH. Output: "result=N". Exit status 0 when the function
// was called, 2 otherwise.

#include "tests/support/LibraryByName.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

using GetFaxAddressProc = int (*)(const char* keyName);

int Usage(const char* why)
{
    std::fprintf(stderr, "darvel-send-call: %s\nusage: darvel-send-call [--library PATH] KEYNAME\n", why);
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    std::string library;
    int i = 1;
    if (i < argc && std::strcmp(argv[i], "--library") == 0) {
        if (i + 1 >= argc)
            return Usage("no value for --library");
        library = argv[i + 1];
        i += 2;
    }
    if (i + 1 != argc)
        return Usage("one key name expected");

    void* darvel = LoadLibraryByName("libDarvel_Send.so", library);
    if (!darvel) {
        std::fprintf(stderr, "darvel-send-call: libDarvel_Send.so not loaded: %s\n", ::dlerror());
        return 2;
    }
    const auto getFaxAddress = reinterpret_cast<GetFaxAddressProc>(::dlsym(darvel, "GetFaxAddress"));
    if (!getFaxAddress) {
        std::fprintf(stderr, "darvel-send-call: libDarvel_Send.so has no GetFaxAddress\n");
        return 2;
    }
    const int result = getFaxAddress(argv[i]);
    std::printf("result=%d\n", result);
    std::fflush(stdout);
    return 0;
}
