// The exports that answer small questions about this computer.

#include "installer/ExportFrame.h"

#include "platform/framework/UserFolders.h"

#include <QDir>
#include <QFile>

#include <sys/utsname.h>

#include <charconv>
#include <optional>
#include <string>

using namespace kwvd::installer;

namespace {

// The kernel's release ("6.1.0-18-amd64") as its first two numbers.
bool ReleaseNumbers(const char* release, unsigned* major, unsigned* minor)
{
    const char* end = release + std::char_traits<char>::length(release);
    const auto first = std::from_chars(release, end, *major);
    if (first.ec != std::errc() || first.ptr == end || *first.ptr != '.')
        return false;
    return std::from_chars(first.ptr + 1, end, *minor).ec == std::errc();
}

// Empty when the environment does not say where the user's folder is.
QString SpecialFolder(const std::string& name)
{
    if (name == "ProgramFiles")
        return QStringLiteral("/opt");
    const std::optional<QString> folder =
        kwvd::UserFolder(name == "MyDocuments" ? kwvd::UserFolderKind::Documents : kwvd::UserFolderKind::Data);
    return folder.value_or(QString());
}

} // namespace

KELPIN_EXPORT int SplitPath(InstallerVariableBlock* block)
{
    const std::string path = GetInstallerVariable(block, "SPLIT_PATH");
    SetInstallerVariable(block, "SPLIT_DRIVE", path.substr(0, 2));
    SetInstallerVariable(block, "SPLIT_PATH", path.size() > 2 ? path.substr(2) : std::string());
    return 0;
}

KELPIN_EXPORT int GetOSVersion(InstallerVariableBlock* block)
{
    utsname system{};
    unsigned major = 0;
    unsigned minor = 0;
    if (::uname(&system) != 0 || !ReleaseNumbers(system.release, &major, &minor)) {
        SetInstallerVariable(block, "OS_VER_MAJ", "");
        SetInstallerVariable(block, "OS_VER_MIN", "");
        return Finish(block, "Failed to get Operating system version information");
    }
    SetInstallerVariable(block, "OS_VER_MAJ", std::to_string(major));
    SetInstallerVariable(block, "OS_VER_MIN", std::to_string(minor));
    return Finish(block, "");
}

KELPIN_EXPORT int GetSpecialFolder(InstallerVariableBlock* block)
{
    const std::string name = GetInstallerVariable(block, "SPECIALFLR");
    if (name != "MyDocuments" && name != "ProgramFiles" && name != "AppData") {
        SetInstallerVariable(block, "SPECIALFLR", "");
        Finish(block, "Error: Invalid special folder requested");
        return 0;
    }
    const QString folder = SpecialFolder(name);
    if (folder.isEmpty() || !QDir().mkpath(folder)) {
        SetInstallerVariable(block, "SPECIALFLR", "");
        Finish(block, "Error: Failed to retrieve special folder");
        return 0;
    }
    SetInstallerVariable(block, "SPECIALFLR", QFile::encodeName(folder).toStdString());
    Finish(block, "");
    return 1;
}
