#include "faxclient/ClientSettings.h"

#include "faxclient/ClientStrings.h"
#include "platform/registry/IniFile.h"
#include "platform/registry/RegistryStore.h"
#include "platform/ui/StringTable.h"

#include <QDir>

#include <algorithm>
#include <optional>

namespace {

using Kind = ClientSettingRow::Kind;
using Cs = ClientSettings;

constexpr const char kClientAccess[] = "ClientAccess";
constexpr const char kWindowSize[] = "WindowSize";
constexpr const char kQueue[] = "Queue";
constexpr const char kOptions[] = "Options";

ClientSettingRow TextRow(const char* section, const char* key, QString Cs::*field, bool saved, bool upper = false)
{
    return {section, key, Kind::Text, saved, upper, field, nullptr, nullptr};
}
ClientSettingRow IntRow(const char* section, const char* key, int Cs::*field)
{
    return {section, key, Kind::Int, true, false, nullptr, field, nullptr};
}
ClientSettingRow WordRow(const char* key, WORD Cs::*field)
{
    return {kOptions, key, Kind::Word, true, false, nullptr, nullptr, field};
}

const ClientSettingRow kClientSettingRows[] = {
    TextRow(kClientAccess, "SystemName", &Cs::SystemName, true, true),
    TextRow(kClientAccess, "Library", &Cs::Library, false, true),
    TextRow(kClientAccess, "SendDQ", &Cs::SendDQ, false, true),
    TextRow(kClientAccess, "ReceiveDQ", &Cs::ReceiveDQ, false, true),
    TextRow(kClientAccess, "RemoteProgram", &Cs::RemoteProgram, false),
    TextRow(kClientAccess, "SharedFolder", &Cs::SharedFolder, true),
    TextRow(kClientAccess, "ImageFilePath", &Cs::ImageFilePath, true),
    {kWindowSize, "Rect", Kind::Rect, true, false},
    IntRow(kWindowSize, "Iconic", &Cs::Iconic),
    IntRow(kWindowSize, "Maximised", &Cs::Maximised),
    IntRow(kWindowSize, "Toolbar", &Cs::Toolbar),
    IntRow(kWindowSize, "Statusbar", &Cs::Statusbar),
    IntRow(kWindowSize, "Queue_Toolbar", &Cs::Queue_Toolbar),
    IntRow(kWindowSize, "ShowMessages", &Cs::ShowMessages),
    IntRow(kQueue, "DQWaitTime", &Cs::DQWaitTime),
    IntRow(kQueue, "Type", &Cs::Type),
    TextRow(kQueue, "Filter", &Cs::Filter, true),
    IntRow(kOptions, "AutoLoadQueue", &Cs::AutoLoadQueue),
    IntRow(kOptions, "MaxQRecords", &Cs::MaxQRecords),
    IntRow(kOptions, "AutoSizeQueue", &Cs::AutoSizeQueue),
    IntRow(kOptions, "MaxIdle", &Cs::MaxIdle),
    IntRow(kOptions, "CacheQueue", &Cs::CacheQueue),
    IntRow(kOptions, "AutoSizeCols", &Cs::AutoSizeCols),
    IntRow(kOptions, "MaxNewImage", &Cs::MaxNewImage),
    IntRow(kOptions, "RetainAspect", &Cs::RetainAspect),
    IntRow(kOptions, "DefaultMagnification", &Cs::DefaultMagnification),
    IntRow(kOptions, "EnabledTextClr", &Cs::EnabledTextClr),
    IntRow(kOptions, "DisabledTextClr", &Cs::DisabledTextClr),
    IntRow(kOptions, "DisplayFormattedText", &Cs::DisplayFormattedText),
    IntRow(kOptions, "DisplayTextControlChars", &Cs::DisplayTextControlChars),
    IntRow(kOptions, "DisplayInlineImages", &Cs::DisplayInlineImages),
    IntRow(kOptions, "DefaultRotation", &Cs::DefaultRotation),
    WordRow("DefaultFont", &Cs::DefaultFont),
    WordRow("LinesPerInch", &Cs::LinesPerInch),
    WordRow("Margin", &Cs::Margin),
    IntRow(kOptions, "MsgMonMins", &Cs::MsgMonMins),
    IntRow(kOptions, "MsgMonSecs", &Cs::MsgMonSecs),
    IntRow(kOptions, "MsgMonitoring", &Cs::MsgMonitoring),
    TextRow(kOptions, "DataFilePath", &Cs::DataFilePath, false),
};

// The order SaveSettings writes in, which the profile's file keeps.
constexpr const char* kClientSaveOrder[] = {
    "Rect",
    "Iconic",
    "Maximised",
    "Toolbar",
    "Statusbar",
    "Queue_Toolbar",
    "ShowMessages",
    "AutoLoadQueue",
    "MaxIdle",
    "MaxQRecords",
    "AutoSizeQueue",
    "CacheQueue",
    "AutoSizeCols",
    "MaxNewImage",
    "RetainAspect",
    "DefaultMagnification",
    "DefaultRotation",
    "EnabledTextClr",
    "DisabledTextClr",
    "DisplayFormattedText",
    "DisplayTextControlChars",
    "DisplayInlineImages",
    "DefaultFont",
    "LinesPerInch",
    "Margin",
    "DQWaitTime",
    "Filter",
    "Type",
    "MsgMonMins",
    "MsgMonSecs",
    "MsgMonitoring",
    "SystemName",
    "ImageFilePath",
    "SharedFolder",
};

constexpr int kLowestCoordinate = -999;
constexpr int kHighestCoordinate = 9999;

const ClientSettingRow& RowOf(const char* key)
{
    return *std::find_if(std::begin(kClientSettingRows), std::end(kClientSettingRows),
                         [key](const ClientSettingRow& row) { return qstrcmp(row.key, key) == 0; });
}

std::optional<kwvd::RegistryKey> OpenSection(const char* section, bool create)
{
    kwvd::RegistryStore& store = kwvd::RegistryStore::Instance();
    const QString path = ClientProfileKeyPath() + u'\\' + QLatin1String(section);
    return create ? store.CreateKey(HKEY_CURRENT_USER, path) : store.OpenKey(HKEY_CURRENT_USER, path);
}

} // namespace

std::optional<QString> ReadProfileText(const char* section, const char* key)
{
    const auto opened = OpenSection(section, false);
    return opened ? kwvd::RegistryStore::Instance().ReadText(*opened, QString::fromLatin1(key)) : std::nullopt;
}

std::optional<int> ReadProfileInt(const char* section, const char* key)
{
    const auto opened = OpenSection(section, false);
    if (!opened)
        return std::nullopt;
    const auto number = kwvd::RegistryStore::Instance().ReadNumber(*opened, QString::fromLatin1(key));
    return number ? std::optional<int>(static_cast<int>(*number)) : std::nullopt;
}

bool WriteProfileValue(const char* section, const char* key, const kwvd::RegistryValue& value)
{
    const auto opened = OpenSection(section, true);
    return opened
           && kwvd::RegistryStore::Instance().WriteValue(*opened, QString::fromLatin1(key), value)
                  == kwvd::RegistryStatus::Ok;
}

namespace {

int ClampCoordinate(long long value)
{
    return static_cast<int>(std::clamp<long long>(value, kLowestCoordinate, kHighestCoordinate));
}

// A decimal number at pos as a C conversion reads it: blanks, a sign,
// digits up to the first other character; none gives 0.
long long NumberAt(const QString& text, qsizetype pos)
{
    while (pos < text.size() && (text[pos] == u' ' || text[pos] == u'\t'))
        ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == u'-' || text[pos] == u'+'))
        negative = text[pos++] == u'-';
    long long value = 0;
    for (; pos < text.size() && text[pos] >= u'0' && text[pos] <= u'9'; ++pos)
        value = std::min<long long>(value * 10 + (text[pos].unicode() - u'0'), 1'000'000'000);
    return negative ? -value : value;
}

QString ClientDataHome()
{
    const QString xdg = qEnvironmentVariable("XDG_DATA_HOME");
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg))
        return QDir::cleanPath(xdg);
    return QDir::homePath() + QStringLiteral("/.local/share");
}

} // namespace

QString ClientProfileKeyPath()
{
    return kwvd::ApplicationKeyPath(u"Darvel Client");
}

std::span<const ClientSettingRow> ClientSettingRows()
{
    return kClientSettingRows;
}

QString FormatWindowRect(const kwvd::Rect& rect)
{
    return QString::asprintf("%04d %04d %04d %04d", ClampCoordinate(rect.left), ClampCoordinate(rect.top),
                             ClampCoordinate(rect.right), ClampCoordinate(rect.bottom));
}

kwvd::Rect ParseWindowRect(const QString& text, const kwvd::Rect& fallback)
{
    if (text.size() <= 15)
        return fallback;
    return kwvd::Rect(ClampCoordinate(NumberAt(text, 0)), ClampCoordinate(NumberAt(text, 5)),
                      ClampCoordinate(NumberAt(text, 10)), ClampCoordinate(NumberAt(text, 15)));
}

QString DefaultClientDataFolder()
{
    const QString folder = ClientDataHome() + QStringLiteral("/Qorvane/Darvel Client/");
    QDir().mkpath(folder);
    return folder;
}

void ClientSettings::Load()
{
    const ClientSettings defaults;
    for (const ClientSettingRow& row : kClientSettingRows) {
        switch (row.kind) {
        case Kind::Text: {
            QString value = ReadProfileText(row.section, row.key).value_or(defaults.*row.text);
            this->*row.text = row.upperCased ? value.toUpper() : value;
            break;
        }
        case Kind::Int:
            this->*row.number = ReadProfileInt(row.section, row.key).value_or(defaults.*row.number);
            break;
        case Kind::Word: {
            const int value = ReadProfileInt(row.section, row.key).value_or(defaults.*row.word);
            // The fax document divides by it.
            if (row.word == &Cs::LinesPerInch && (value < 1 || value > 100))
                LinesPerInch = defaults.LinesPerInch;
            else
                this->*row.word = static_cast<WORD>(value);
            break;
        }
        case Kind::Rect: {
            const QString text = ReadProfileText(row.section, row.key).value_or(QString());
            Rect = text.isEmpty() ? defaults.Rect : ParseWindowRect(text, defaults.Rect);
            break;
        }
        }
    }
    RemoteProgram = Library + u'/' + RemoteProgram;
    // Both paths are derived again once the system is chosen.
    if (SharedFolder.isEmpty() || ImageFilePath.isEmpty())
        SystemName.clear();
    if (DefaultRotation != 0 && DefaultRotation != 90 && DefaultRotation != 180 && DefaultRotation != 270)
        DefaultRotation = 0;
    if (DataFilePath.isEmpty())
        DataFilePath = DefaultClientDataFolder();
    else if (!DataFilePath.endsWith(u'/'))
        DataFilePath += u'/';

    kwvd::IniFile ini;
    ini.Load(QDir(kwvd::RegistryStore::DefaultFolder()).filePath(LoadResString(IDS_CLIENT_INI_FILE)));
    ValidFaxChars = ini.Value("Common", "ValidFaxChars").left(49).toStdString();
    DirectorySettingsPath = DataFilePath + LoadResString(IDS_DIRECTORY_DATA_FILE);
}

bool ClientSettings::Save() const
{
    kwvd::RegistryStore& store = kwvd::RegistryStore::Instance();
    bool written = true;
    for (const char* key : kClientSaveOrder) {
        const ClientSettingRow& row = RowOf(key);
        const auto section = OpenSection(row.section, true);
        if (!section) {
            written = false;
            continue;
        }
        kwvd::RegistryValue value;
        switch (row.kind) {
        case Kind::Text:
            value = kwvd::RegistryValue::Text(this->*row.text);
            break;
        case Kind::Int:
            value = kwvd::RegistryValue::Number(static_cast<std::uint32_t>(this->*row.number));
            break;
        case Kind::Word:
            value = kwvd::RegistryValue::Number(this->*row.word);
            break;
        case Kind::Rect:
            value = kwvd::RegistryValue::Text(FormatWindowRect(Rect));
            break;
        }
        written =
            store.WriteValue(*section, QString::fromLatin1(row.key), value) == kwvd::RegistryStatus::Ok && written;
    }
    return written;
}

void ClientSettings::SetSystemName(const QString& systemName)
{
    SystemName = systemName;
    const QString folder = ReadProfileText(kClientAccess, "Folder").value_or(QString());
    const QString imageFolder = ReadProfileText(kClientAccess, "ImageFolder").value_or(QString());
    SharedFolder = QStringLiteral("\\\\") + systemName + QStringLiteral("\\QDLS\\") + folder + u'\\';
    ImageFilePath = SharedFolder + u'\\' + imageFolder + u'\\';
}
