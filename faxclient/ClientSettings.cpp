#include "faxclient/ClientSettings.h"

#include "faxclient/ClientStrings.h"
#include "platform/registry/IniFile.h"
#include "platform/registry/RegistryStore.h"
#include "platform/ui/StringTable.h"

#include <QDir>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

using Kind = ClientSettingRow::Kind;
using Cs = ClientSettings;

constexpr const char kClientAccess[] = "ClientAccess";
constexpr const char kWindowSize[] = "WindowSize";
constexpr const char kQueue[] = "Queue";
constexpr const char kOptions[] = "Options";

using Control = ClientSettingRow::Control;

// The Options sheet's pages.
constexpr UINT kQueuePage = 106;
constexpr UINT kImagePage = 104;

const ClientSettingRow kClientSettingRows[] = {
    {.section = kClientAccess,
     .key = "SystemName",
     .kind = Kind::Text,
     .text = &Cs::SystemName,
     .upperCased = true,
     .savedAt = 32},
    {.section = kClientAccess, .key = "Library", .kind = Kind::Text, .text = &Cs::Library, .upperCased = true},
    {.section = kClientAccess, .key = "SendDQ", .kind = Kind::Text, .text = &Cs::SendDQ, .upperCased = true},
    {.section = kClientAccess, .key = "ReceiveDQ", .kind = Kind::Text, .text = &Cs::ReceiveDQ, .upperCased = true},
    {.section = kClientAccess, .key = "RemoteProgram", .kind = Kind::Text, .text = &Cs::RemoteProgram},
    {.section = kClientAccess, .key = "SharedFolder", .kind = Kind::Text, .text = &Cs::SharedFolder, .savedAt = 34},
    {.section = kClientAccess, .key = "ImageFilePath", .kind = Kind::Text, .text = &Cs::ImageFilePath, .savedAt = 33},
    {.section = kWindowSize, .key = "Rect", .kind = Kind::Rect, .savedAt = 1},
    {.section = kWindowSize, .key = "Iconic", .kind = Kind::Int, .number = &Cs::Iconic, .savedAt = 2},
    {.section = kWindowSize, .key = "Maximised", .kind = Kind::Int, .number = &Cs::Maximised, .savedAt = 3},
    {.section = kWindowSize, .key = "Toolbar", .kind = Kind::Int, .number = &Cs::Toolbar, .byDefault = 1, .savedAt = 4},
    {.section = kWindowSize,
     .key = "Statusbar",
     .kind = Kind::Int,
     .number = &Cs::Statusbar,
     .byDefault = 1,
     .savedAt = 5},
    {.section = kWindowSize,
     .key = "Queue_Toolbar",
     .kind = Kind::Int,
     .number = &Cs::Queue_Toolbar,
     .byDefault = 1,
     .savedAt = 6},
    {.section = kWindowSize,
     .key = "ShowMessages",
     .kind = Kind::Int,
     .number = &Cs::ShowMessages,
     .byDefault = 1,
     .savedAt = 7},
    {.section = kQueue,
     .key = "DQWaitTime",
     .kind = Kind::Int,
     .number = &Cs::DQWaitTime,
     .byDefault = 1,
     .lowest = 0,
     .savedAt = 26,
     .page = kQueuePage,
     .controlId = 1080,
     .control = Control::Number},
    // A queue type code; the page shows it as an entry of its list.
    {.section = kQueue,
     .key = "Type",
     .kind = Kind::Int,
     .number = &Cs::Type,
     .savedAt = 28,
     .page = kQueuePage,
     .controlId = 1057,
     .control = Control::OwnControl},
    // The user whose entries the queue lists.
    {.section = kQueue,
     .key = "Filter",
     .kind = Kind::Text,
     .text = &Cs::Filter,
     .savedAt = 27,
     .page = kQueuePage,
     .controlId = 1050,
     .control = Control::Text,
     .maxChars = 10},
    {.section = kOptions,
     .key = "AutoLoadQueue",
     .kind = Kind::Int,
     .number = &Cs::AutoLoadQueue,
     .savedAt = 8,
     .page = kQueuePage,
     .controlId = 1067,
     .control = Control::Check},
    // Records asked for per block; the request carries at most 9999 (the
    // queue document holds the block to that).
    {.section = kOptions,
     .key = "MaxQRecords",
     .kind = Kind::Int,
     .number = &Cs::MaxQRecords,
     .byDefault = 50,
     .lowest = 0,
     .highest = 32767,
     .savedAt = 10,
     .page = kQueuePage,
     .controlId = 1079,
     .control = Control::Number},
    {.section = kOptions,
     .key = "AutoSizeQueue",
     .kind = Kind::Int,
     .number = &Cs::AutoSizeQueue,
     .savedAt = 11,
     .page = kQueuePage,
     .controlId = 1084,
     .control = Control::Check},
    {.section = kOptions, .key = "MaxIdle", .kind = Kind::Int, .number = &Cs::MaxIdle, .byDefault = 500, .savedAt = 9},
    {.section = kOptions,
     .key = "CacheQueue",
     .kind = Kind::Int,
     .number = &Cs::CacheQueue,
     .byDefault = 1,
     .savedAt = 12,
     .page = kQueuePage,
     .controlId = 1129,
     .control = Control::Check},
    {.section = kOptions,
     .key = "AutoSizeCols",
     .kind = Kind::Int,
     .number = &Cs::AutoSizeCols,
     .byDefault = 1,
     .savedAt = 13},
    {.section = kOptions,
     .key = "MaxNewImage",
     .kind = Kind::Int,
     .number = &Cs::MaxNewImage,
     .savedAt = 14,
     .page = kImagePage,
     .controlId = 1023,
     .control = Control::Check},
    // Taken from the zoom dialog the page's "Change..." opens.
    {.section = kOptions,
     .key = "RetainAspect",
     .kind = Kind::Int,
     .number = &Cs::RetainAspect,
     .savedAt = 15,
     .page = kImagePage,
     .controlId = 1019,
     .control = Control::OwnControl},
    // 0 fits the page to the window. The view keeps magnifications as
    // unsigned 16 bits and the zoom dialog within 0 to 1000.
    {.section = kOptions,
     .key = "DefaultMagnification",
     .kind = Kind::Int,
     .number = &Cs::DefaultMagnification,
     .byDefault = 100,
     .lowest = 0,
     .highest = 1000,
     .savedAt = 16,
     .page = kImagePage,
     .controlId = 1017,
     .control = Control::Number},
    {.section = kOptions, .key = "EnabledTextClr", .kind = Kind::Int, .number = &Cs::EnabledTextClr, .savedAt = 18},
    {.section = kOptions, .key = "DisabledTextClr", .kind = Kind::Int, .number = &Cs::DisabledTextClr, .savedAt = 19},
    {.section = kOptions,
     .key = "DisplayFormattedText",
     .kind = Kind::Int,
     .number = &Cs::DisplayFormattedText,
     .savedAt = 20,
     .page = kImagePage,
     .controlId = 1025,
     .control = Control::Check},
    {.section = kOptions,
     .key = "DisplayTextControlChars",
     .kind = Kind::Int,
     .number = &Cs::DisplayTextControlChars,
     .savedAt = 21,
     .page = kImagePage,
     .controlId = 1026,
     .control = Control::Check},
    {.section = kOptions,
     .key = "DisplayInlineImages",
     .kind = Kind::Int,
     .number = &Cs::DisplayInlineImages,
     .savedAt = 22,
     .page = kImagePage,
     .controlId = 1130,
     .control = Control::Check},
    // In degrees; the page shows it as an entry of its list.
    {.section = kOptions,
     .key = "DefaultRotation",
     .kind = Kind::Int,
     .number = &Cs::DefaultRotation,
     .lowest = 0,
     .highest = 270,
     .step = 90,
     .savedAt = 17,
     .page = kImagePage,
     .controlId = 1014,
     .control = Control::OwnControl},
    {.section = kOptions,
     .key = "DefaultFont",
     .kind = Kind::Word,
     .word = &Cs::DefaultFont,
     .byDefault = 1,
     .lowest = 0,
     .highest = 2,
     .savedAt = 23,
     .page = kImagePage,
     .controlId = 1083,
     .control = Control::Number},
    // The fax document divides by it.
    {.section = kOptions,
     .key = "LinesPerInch",
     .kind = Kind::Word,
     .word = &Cs::LinesPerInch,
     .byDefault = 6,
     .lowest = 1,
     .highest = 100,
     .savedAt = 24,
     .page = kImagePage,
     .controlId = 1081,
     .control = Control::Number},
    {.section = kOptions,
     .key = "Margin",
     .kind = Kind::Word,
     .word = &Cs::Margin,
     .byDefault = 6,
     .lowest = 0,
     .highest = 200,
     .savedAt = 25,
     .page = kImagePage,
     .controlId = 1082,
     .control = Control::Number},
    {.section = kOptions,
     .key = "MsgMonMins",
     .kind = Kind::Int,
     .number = &Cs::MsgMonMins,
     .lowest = 0,
     .highest = 59,
     .savedAt = 29,
     .page = kQueuePage,
     .controlId = 1086,
     .control = Control::Number},
    {.section = kOptions,
     .key = "MsgMonSecs",
     .kind = Kind::Int,
     .number = &Cs::MsgMonSecs,
     .lowest = 0,
     .highest = 59,
     .savedAt = 30,
     .page = kQueuePage,
     .controlId = 1087,
     .control = Control::Number},
    {.section = kOptions,
     .key = "MsgMonitoring",
     .kind = Kind::Int,
     .number = &Cs::MsgMonitoring,
     .savedAt = 31,
     .page = kQueuePage,
     .controlId = 1085,
     .control = Control::Check},
    {.section = kOptions, .key = "DataFilePath", .kind = Kind::Text, .text = &Cs::DataFilePath},
};

// The rows in the order of the save, which the profile's file keeps.
std::vector<const ClientSettingRow*> SaveOrder()
{
    std::vector<const ClientSettingRow*> rows;
    for (const ClientSettingRow& row : kClientSettingRows)
        if (row.Saved())
            rows.push_back(&row);
    std::sort(rows.begin(), rows.end(),
              [](const ClientSettingRow* a, const ClientSettingRow* b) { return a->savedAt < b->savedAt; });
    return rows;
}

constexpr int kLowestCoordinate = -999;
constexpr int kHighestCoordinate = 9999;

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

ClientSettings::ClientSettings()
{
    for (const ClientSettingRow& row : kClientSettingRows) {
        if (row.number)
            this->*row.number = row.byDefault;
        else if (row.word)
            this->*row.word = static_cast<UINT>(row.byDefault);
    }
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
        case Kind::Word: {
            const int value = ReadProfileInt(row.section, row.key).value_or(row.byDefault);
            const int held = row.Holds(value) ? value : row.byDefault;
            if (row.number)
                this->*row.number = held;
            else
                this->*row.word = static_cast<UINT>(static_cast<WORD>(held));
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
    std::vector<kwvd::RegistryStore::ValueWrite> values;
    for (const ClientSettingRow* row : SaveOrder()) {
        kwvd::RegistryValue value;
        switch (row->kind) {
        case Kind::Text:
            value = kwvd::RegistryValue::Text(this->*row->text);
            break;
        case Kind::Int:
            value = kwvd::RegistryValue::Number(static_cast<std::uint32_t>(this->*row->number));
            break;
        case Kind::Word:
            value = kwvd::RegistryValue::Number(this->*row->word);
            break;
        case Kind::Rect:
            value = kwvd::RegistryValue::Text(FormatWindowRect(Rect));
            break;
        }
        values.push_back({ClientProfileKeyPath() + u'\\' + QLatin1String(row->section), QString::fromLatin1(row->key),
                          std::move(value)});
    }
    return kwvd::RegistryStore::Instance().WriteValues(HKEY_CURRENT_USER, values) == kwvd::RegistryStatus::Ok;
}

const ClientSettingRow* ClientSettingOfControl(UINT page, int controlId)
{
    for (const ClientSettingRow& row : kClientSettingRows)
        if (row.page == page && row.page != 0 && row.controlId == controlId)
            return &row;
    return nullptr;
}

void CopySheetSettings(const ClientSettings& from, ClientSettings& into)
{
    for (const ClientSettingRow& row : kClientSettingRows) {
        if (row.page == 0)
            continue;
        if (row.text)
            into.*row.text = from.*row.text;
        else if (row.number)
            into.*row.number = from.*row.number;
        else if (row.word)
            into.*row.word = from.*row.word;
    }
}

void ClientSettings::SetSystemName(const QString& systemName)
{
    SystemName = systemName;
    const QString folder = ReadProfileText(kClientAccess, "Folder").value_or(QString());
    const QString imageFolder = ReadProfileText(kClientAccess, "ImageFolder").value_or(QString());
    SharedFolder = QStringLiteral("\\\\") + systemName + QStringLiteral("\\QDLS\\") + folder + u'\\';
    ImageFilePath = SharedFolder + u'\\' + imageFolder + u'\\';
}
