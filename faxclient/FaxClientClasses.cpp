#include "faxclient/FaxClientClasses.h"

#include "faxclient/Qrecord.h"
#include "faxsend/directory/DirectoryClasses.h"

void RegisterFaxClientClasses()
{
    RegisterRuntimeClass(KWVD_RUNTIME_CLASS(CQrecord));
    faxdir::RegisterDirectoryClasses();
    RegisterQrecordStrings();
}
