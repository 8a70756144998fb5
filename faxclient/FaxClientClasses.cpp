#include "faxclient/FaxClientClasses.h"

#include "faxclient/Qrecord.h"

void RegisterFaxClientClasses()
{
    RegisterRuntimeClass(KWVD_RUNTIME_CLASS(CQrecord));
    RegisterQrecordStrings();
}
