#include "faxsend/FaxRegistry.h"

#include "platform/framework/Cp1252.h"
#include "platform/framework/UserFolders.h"
#include "platform/registry/RegistryStore.h"

#include <QDir>

#include <optional>

namespace {

std::optional<kwvd::RegistryKey> SectionKey(const QString& path)
{
    return kwvd::RegistryStore::Instance().CreateKey(HKEY_LOCAL_MACHINE, path);
}

QString ValueName(const char* name)
{
    return QString::fromLatin1(name);
}

QString WithSeparator(QString folder)
{
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

} // namespace

std::optional<QString> DarvelFileFolder(const QString& filePath)
{
    if (!filePath.isEmpty())
        return WithSeparator(QDir::isRelativePath(filePath) ? QDir::currentPath() + u'/' + filePath : filePath);
    const std::optional<QString> dataHome = kwvd::UserFolder(kwvd::UserFolderKind::Data);
    if (!dataHome)
        return std::nullopt;
    const QString folder = *dataHome + QStringLiteral("/Darvel_Send/");
    QDir().mkpath(folder);
    return folder;
}

CFaxRegistry::CFaxRegistry(const std::string& keyName) : m_keyName(kwvd::FromCp1252(keyName)) {}

QString CFaxRegistry::SectionPath(const char* section) const
{
    // An empty key name leaves the sections right below the maker's key.
    QString path = kwvd::ApplicationKeyPath(m_keyName);
    if (m_keyName.isEmpty())
        path.chop(1);
    return path + u'\\' + QString::fromLatin1(section);
}

std::optional<QString> CFaxRegistry::Read(const char* section, const char* name) const
{
    const std::optional<kwvd::RegistryKey> key = SectionKey(SectionPath(section));
    if (!key)
        return std::nullopt;
    std::optional<QString> text = kwvd::RegistryStore::Instance().ReadText(*key, ValueName(name));
    if (text) {
        const qsizetype nul = text->indexOf(QChar(u'\0'));
        if (nul >= 0)
            text->truncate(nul);
    }
    return text;
}

QString CFaxRegistry::ReadPath(const char* section, const char* name, const QString& fallback) const
{
    return Read(section, name).value_or(fallback);
}

std::string CFaxRegistry::ReadText(const char* section, const char* name, const std::string& fallback) const
{
    const std::optional<QString> text = Read(section, name);
    return text ? kwvd::ToCp1252(*text) : fallback;
}

DWORD CFaxRegistry::ReadNumber(const char* section, const char* name, DWORD fallback) const
{
    const std::optional<kwvd::RegistryKey> key = SectionKey(SectionPath(section));
    if (!key)
        return fallback;
    return kwvd::RegistryStore::Instance().ReadNumber(*key, ValueName(name)).value_or(fallback);
}

bool CFaxRegistry::WritePath(const char* section, const char* name, const QString& text) const
{
    const std::optional<kwvd::RegistryKey> key = SectionKey(SectionPath(section));
    return key
           && kwvd::RegistryStore::Instance().WriteValue(*key, ValueName(name), kwvd::RegistryValue::Text(text))
                  == kwvd::RegistryStatus::Ok;
}

bool CFaxRegistry::WriteText(const char* section, const char* name, const std::string& text) const
{
    return WritePath(section, name, kwvd::FromCp1252(text));
}

bool CFaxRegistry::WriteNumber(const char* section, const char* name, DWORD number) const
{
    const std::optional<kwvd::RegistryKey> key = SectionKey(SectionPath(section));
    return key
           && kwvd::RegistryStore::Instance().WriteValue(*key, ValueName(name), kwvd::RegistryValue::Number(number))
                  == kwvd::RegistryStatus::Ok;
}
