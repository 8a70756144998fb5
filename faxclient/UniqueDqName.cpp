#include "faxclient/UniqueDqName.h"

#include "faxclient/ClientMessages.h"
#include "shared/uniquename/UniqueName.h"

#include "platform/clientaccess/hostfolders/HostFolders.h"
#include "platform/ui/PromptService.h"

#include <cerrno>
#include <cstring>

QByteArray GetUniqueDqName(const QString& hostPath)
{
    const auto cannotOpen = [&hostPath] {
        Prompts().MessageBox(QString::fromLatin1(kMsgUniqueFileOpen).arg(hostPath), {}, MB_ICONEXCLAMATION);
        return QByteArray();
    };
    const QByteArray computer = ComputerName();
    if (computer.isEmpty()) {
        Prompts().MessageBox(QString::fromLocal8Bit(std::strerror(errno ? errno : ENOENT)),
                             QStringLiteral("GetLastError"), MB_ICONINFORMATION);
        return {};
    }
    // A shared folder that maps to no folder of the host is a file that
    // cannot be opened.
    const QString localPath = kwvd::hostfolders::LocalPathOfHostPath(hostPath);
    if (localPath.isEmpty())
        return cannotOpen();
    const UniqueNameOutcome outcome = FindOrAddUniqueName(localPath, computer);
    switch (outcome.status) {
    case UniqueNameStatus::Ok:
        return outcome.letters;
    case UniqueNameStatus::NoComputerName:
        Prompts().MessageBox(QStringLiteral("The computer name is not available."), QStringLiteral("GetLastError"),
                             MB_ICONINFORMATION);
        return {};
    case UniqueNameStatus::OpenFailed:
    case UniqueNameStatus::ReadFailed:
        return cannotOpen();
    case UniqueNameStatus::NoComma:
    case UniqueNameStatus::DamagedRecord: {
        const char* text = outcome.status == UniqueNameStatus::NoComma ? kMsgUniqueError1 : kMsgUniqueDamaged;
        const QString where =
            QString::fromLatin1(kMsgUniqueRecordAt).arg(hostPath, QString::fromLatin1(outcome.record));
        Prompts().MessageBox(QString::fromLatin1(text) + QStringLiteral("\n\n") + where, QStringLiteral("Error"),
                             MB_ICONINFORMATION);
        return {};
    }
    case UniqueNameStatus::LettersExhausted:
        Prompts().MessageBox(QString::fromLatin1(kMsgUniqueError2), QStringLiteral("Error"), MB_ICONINFORMATION);
        return {};
    case UniqueNameStatus::CloseFailed:
        Prompts().MessageBox(QString::fromLatin1(kMsgUniqueClose), {}, MB_ICONEXCLAMATION);
        return {};
    }
    return {};
}
