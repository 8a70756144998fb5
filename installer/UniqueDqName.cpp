#include "installer/UniqueDqName.h"

#include "platform/clientaccess/hostfolders/HostFolders.h"
#include "platform/framework/Cp1252.h"

namespace kwvd::installer {

std::string UniqueNameError(UniqueNameStatus status, const std::string& path, const std::string& record)
{
    const std::string where = " (" + path + ", record \"" + record + "\")";
    switch (status) {
    case UniqueNameStatus::Ok:
        return {};
    case UniqueNameStatus::NoComputerName:
        return "GetUniqueDQName:- Failed to get computer name";
    case UniqueNameStatus::OpenFailed:
        return "GetUniqueDQName:- Failed to open unique file name: " + path;
    case UniqueNameStatus::ReadFailed:
        return "GetUniqueDQName:- Failed to read file: " + path;
    case UniqueNameStatus::NoComma:
        return "GetUniqueDQName:- Unique file name generation error 1, Please call Qorvane Communications "
               "Immediately"
               + where;
    case UniqueNameStatus::DamagedRecord:
        return "GetUniqueDQName:- A record of the unique file names is damaged, Please call Qorvane Communications "
               "Immediately"
               + where;
    case UniqueNameStatus::LettersExhausted:
        return "GetUniqueDQName:- Unique file name generation error 2, Please call Qorvane Communications "
               "Immediately";
    case UniqueNameStatus::CloseFailed:
        return "Failed to close File of Unique names";
    }
    return "GetUniqueDQName:- Failed to read file: " + path;
}

bool GetUniqueDqName(const std::string& sharedFolder, std::string* letters, std::string* error)
{
    const std::string path = sharedFolder + "REGPCUSR.LOG";
    const QByteArray computer = ComputerName();
    if (computer.isEmpty()) {
        *error = UniqueNameError(UniqueNameStatus::NoComputerName, path);
        return false;
    }
    // A folder of no configured system cannot be opened, as on the network.
    const QString local = hostfolders::LocalPathOfHostPath(FromCp1252(path));
    if (local.isEmpty()) {
        *error = UniqueNameError(UniqueNameStatus::OpenFailed, path);
        return false;
    }
    const UniqueNameOutcome outcome = FindOrAddUniqueName(local, computer);
    if (outcome.status != UniqueNameStatus::Ok) {
        *error = UniqueNameError(outcome.status, path, outcome.record.toStdString());
        return false;
    }
    *letters = outcome.letters.toStdString();
    return true;
}

} // namespace kwvd::installer
