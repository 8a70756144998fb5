#include "designer/shell/ShellClasses.h"

#include "designer/shell/host/AS400SoxClient.h"
#include "designer/shell/mail/ZipFile.h"
#include "platform/framework/Object.h"

void RegisterShellClasses()
{
    RegisterRuntimeClass(KWVD_RUNTIME_CLASS(CAS400SoxClient));
    RegisterRuntimeClass(KWVD_RUNTIME_CLASS(CZipFile));
}
