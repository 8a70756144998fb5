// The exports that find the host system, its user and this computer's
// unique name through Client Access.

#include "installer/ExportFrame.h"
#include "installer/HostSystem.h"
#include "installer/UniqueDqName.h"

#include "platform/clientaccess/hostfolders/HostFolders.h"
#include "platform/framework/Cp1252.h"

#include <QFileInfo>

#include <string>

using namespace kwvd::installer;

KELPIN_EXPORT int GetPrimarySystemName(InstallerVariableBlock* block)
{
    std::string system;
    std::string error;
    if (!GetDefaultSystemName(&system, &error))
        return Finish(block, error);
    SetInstallerVariable(block, "SYSTEM_NAME", system);
    return 0;
}

KELPIN_EXPORT int GetAS400Info(InstallerVariableBlock* block)
{
    const std::string folder = block && block->parameter ? block->parameter : "";
    std::string system;
    std::string error;
    if (!GetDefaultSystemName(&system, &error))
        return Finish(block, error);
    const std::string sharedFolder = "\\\\" + system + "\\QDLS\\" + folder + "\\";
    if (!SignOnToHost(system, &error))
        return Finish(block, error);
    std::string letters;
    if (!GetUniqueDqName(sharedFolder, &letters, &error))
        return Finish(block, error);
    SetInstallerVariable(block, "USER_ID", GetCurrentUserId(system));
    SetInstallerVariable(block, "UNIQUE_NAME", letters);
    SetInstallerVariable(block, "SHARED_FOLDER", sharedFolder);
    SetInstallerVariable(block, "SYSTEM_NAME", system);
    return Finish(block, "");
}

KELPIN_EXPORT int CheckLibrary(InstallerVariableBlock* block)
{
    const std::string path = "\\\\" + GetInstallerVariable(block, "SYSTEM_NAME") + "\\QSYS.LIB\\"
                             + GetInstallerVariable(block, "LIBRARY") + ".LIB";
    // Touching the library is all that is asked; what the host answers does
    // not matter here.
    const QString local = kwvd::hostfolders::LocalPathOfHostPath(kwvd::FromCp1252(path));
    if (!local.isEmpty())
        (void)QFileInfo(local).exists();
    return 0;
}
