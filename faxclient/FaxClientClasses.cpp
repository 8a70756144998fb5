#include "faxclient/FaxClientClasses.h"

#include "faxclient/FaxDoc.h"
#include "faxclient/Qrecord.h"
#include "faxclient/QueueDoc.h"
#include "shared/faxdirectory/DirectoryClasses.h"

void RegisterFaxClientClasses()
{
    RegisterRuntimeClass(KWVD_RUNTIME_CLASS(CQrecord));
    RegisterRuntimeClass(KWVD_RUNTIME_CLASS(CQueueDoc));
    RegisterRuntimeClass(KWVD_RUNTIME_CLASS(CFaxDoc));
    RegisterFaxMemberClasses();
    faxdir::RegisterDirectoryClasses();
    RegisterQrecordStrings();
}
