#include "platform/framework/UserFolders.h"

#include <QDir>
#include <QStandardPaths>

namespace kwvd {

namespace {

// The variable's value when it is an absolute path. An empty or relative
// one means nothing: the base folders are absolute by definition, and a
// relative one would put the user's files wherever the process happens to
// stand.
std::optional<QString> AbsoluteVariable(const char* variable)
{
    const QString value = qEnvironmentVariable(variable);
    if (value.isEmpty() || !QDir::isAbsolutePath(value))
        return std::nullopt;
    return QDir::cleanPath(value);
}

const char* BaseVariable(UserFolderKind kind)
{
    switch (kind) {
    case UserFolderKind::Config:
        return "XDG_CONFIG_HOME";
    case UserFolderKind::Data:
        return "XDG_DATA_HOME";
    case UserFolderKind::Documents:
        break;
    }
    return nullptr;
}

QString BelowHome(UserFolderKind kind)
{
    switch (kind) {
    case UserFolderKind::Config:
        return QStringLiteral("/.config");
    case UserFolderKind::Data:
        return QStringLiteral("/.local/share");
    case UserFolderKind::Documents:
        break;
    }
    return QStringLiteral("/Documents");
}

} // namespace

std::optional<QString> UserFolder(UserFolderKind kind)
{
    if (const char* variable = BaseVariable(kind)) {
        if (std::optional<QString> base = AbsoluteVariable(variable))
            return base;
    }
    const std::optional<QString> home = AbsoluteVariable("HOME");
    if (!home)
        return std::nullopt;
    if (kind == UserFolderKind::Documents) {
        // The user's own name for it (user-dirs.dirs), when it is absolute.
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        if (!documents.isEmpty() && QDir::isAbsolutePath(documents) && QDir::cleanPath(documents) != *home)
            return QDir::cleanPath(documents);
    }
    return (*home == QLatin1String("/") ? QString() : *home) + BelowHome(kind);
}

QString WhyNoUserFolder(UserFolderKind kind)
{
    if (const char* variable = BaseVariable(kind))
        return QStringLiteral("neither %1 nor HOME names an absolute folder").arg(QLatin1String(variable));
    return QStringLiteral("HOME names no absolute folder");
}

} // namespace kwvd
