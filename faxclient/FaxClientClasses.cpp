#include "faxclient/FaxClientClasses.h"

#include "faxclient/Qrecord.h"
#include "faxclient/QueueDoc.h"
#include "faxsend/directory/DirectoryClasses.h"

void RegisterFaxClientClasses()
{
    RegisterRuntimeClass(KWVD_RUNTIME_CLASS(CQrecord));
    RegisterRuntimeClass(KWVD_RUNTIME_CLASS(CQueueDoc));
    faxdir::RegisterDirectoryClasses();
    RegisterQrecordStrings();
}
