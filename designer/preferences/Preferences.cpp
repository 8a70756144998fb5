#include "designer/preferences/Preferences.h"

#include "designer/preferences/PreferenceRows.h"
#include "platform/ui/DialogModel.h"

#include "platform/registry/RegistryStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <climits>
#include <cstdint>
#include <optional>
#include <vector>

using kwvd::RegistryKey;
using kwvd::RegistryStore;
using kwvd::RegistryValue;

namespace {

const QString kProgramName = QStringLiteral("KWVD Designer");
const QString kPreferencesSection = QStringLiteral("Preferences");
const QString kAS400Section = QStringLiteral("AS400");

constexpr int kNewestJvxVersion = 28;
constexpr int kLargestUndoBuffer = 1024;
constexpr int kLastImageExportFormat = 3;
constexpr int kDorrelDefaultPort = 6400;

QString SectionPath(const QString& section)
{
    return kwvd::ApplicationKeyPath(kProgramName) + u'\\' + section;
}

std::optional<RegistryKey> OpenSection(const QString& section)
{
    return RegistryStore::Instance().OpenKey(HKEY_CURRENT_USER, SectionPath(section));
}

std::optional<RegistryKey> CreateSection(const QString& section)
{
    return RegistryStore::Instance().CreateKey(HKEY_CURRENT_USER, SectionPath(section));
}

// A stored text as a string value gives it: up to its first NUL.
std::optional<QString> ReadRegistryText(const std::optional<RegistryKey>& key, const QString& name)
{
    if (!key)
        return std::nullopt;
    std::optional<QString> text = RegistryStore::Instance().ReadText(*key, name);
    if (text) {
        const qsizetype nul = text->indexOf(QChar(u'\0'));
        if (nul >= 0)
            text->truncate(nul);
    }
    return text;
}

QString ReadString(const std::optional<RegistryKey>& key, const QString& name, const QString& defaultText)
{
    const std::optional<QString> text = ReadRegistryText(key, name);
    return text && !text->isEmpty() ? *text : defaultText;
}

std::uint32_t ReadDword(const std::optional<RegistryKey>& key, const QString& name, std::uint32_t defaultNumber)
{
    if (!key)
        return defaultNumber;
    return RegistryStore::Instance().ReadNumber(*key, name).value_or(defaultNumber);
}

int ReadInt(const std::optional<RegistryKey>& key, const QString& name, int defaultNumber)
{
    return static_cast<int>(ReadDword(key, name, static_cast<std::uint32_t>(defaultNumber)));
}

void WriteString(const std::optional<RegistryKey>& key, const QString& name, const QString& text)
{
    if (key)
        RegistryStore::Instance().WriteValue(*key, name, RegistryValue::Text(text));
}

// The unsigned decimal number that starts at pos (after any blanks), up to
// its first non-digit. Past the end of the text, or with no digit there, it
// is 0: a shortened text never reads beyond its end.
struct Decimal
{
    std::uint32_t wrapped = 0; // modulo 2^32, so its low bits are exact
    bool overflow = false;
};

Decimal DecimalAt(QStringView text, qsizetype pos)
{
    Decimal result;
    while (pos < text.size() && (text[pos] == u' ' || text[pos] == u'\t'))
        ++pos;
    std::uint64_t exact = 0;
    for (; pos < text.size() && text[pos] >= u'0' && text[pos] <= u'9'; ++pos) {
        const unsigned digit = text[pos].unicode() - u'0';
        result.wrapped = result.wrapped * 10u + digit;
        if (!result.overflow) {
            exact = exact * 10u + digit;
            result.overflow = exact > UINT32_MAX;
        }
    }
    return result;
}

int IntAt(QStringView text, qsizetype pos)
{
    const Decimal d = DecimalAt(text, pos);
    return d.overflow || d.wrapped > static_cast<std::uint32_t>(INT_MAX) ? INT_MAX : static_cast<int>(d.wrapped);
}

QString ThreeDigits(int number)
{
    return QString::asprintf("%03d", number);
}

COLORREF ReadColour(const std::optional<RegistryKey>& key, const QString& name, COLORREF defaultColour)
{
    const std::optional<QString> text = ReadRegistryText(key, name);
    if (!text || text->isEmpty())
        return defaultColour;
    // Only the low 8 bits of each number count.
    return kwvd::ColourRef(static_cast<BYTE>(DecimalAt(*text, 0).wrapped),
                           static_cast<BYTE>(DecimalAt(*text, 4).wrapped),
                           static_cast<BYTE>(DecimalAt(*text, 8).wrapped));
}

QString ColourText(COLORREF colour)
{
    return ThreeDigits(kwvd::RedOf(colour)) + u' ' + ThreeDigits(kwvd::GreenOf(colour)) + u' '
           + ThreeDigits(kwvd::BlueOf(colour));
}

ZoomPair ReadZoom(const std::optional<RegistryKey>& key, const QString& name, ZoomPair defaultZoom)
{
    const std::optional<QString> text = ReadRegistryText(key, name);
    if (!text || text->isEmpty())
        return defaultZoom;
    return ZoomPair{IntAt(*text, 0), IntAt(*text, 4)};
}

QString ZoomText(ZoomPair zoom)
{
    return ThreeDigits(zoom.x) + u' ' + ThreeDigits(zoom.y);
}

DWORD ReadNumberString(const std::optional<RegistryKey>& key, const QString& name, DWORD defaultNumber)
{
    const std::optional<QString> text = ReadRegistryText(key, name);
    if (!text || text->isEmpty())
        return defaultNumber;
    const Decimal d = DecimalAt(*text, 0);
    return d.overflow ? UINT32_MAX : d.wrapped;
}

bool EndsWithSeparator(const QString& path)
{
    return path.endsWith(u'\\') || path.endsWith(u'/');
}

// The folder of the running program, from the kernel's link to it.
QString ExecutableFolder()
{
    QString folder;
    const QString executable = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    if (!executable.isEmpty())
        folder = QFileInfo(executable).absolutePath();
    else if (QCoreApplication::instance())
        folder = QCoreApplication::applicationDirPath();
    if (!folder.isEmpty() && !folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

// $XDG_DATA_HOME, or ~/.local/share when it is unset or not absolute (a
// relative one would put the folder wherever the program was started).
QString DataHome()
{
    const QString xdg = qEnvironmentVariable("XDG_DATA_HOME");
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg))
        return QDir::cleanPath(xdg);
    const QString home = QDir::homePath();
    return home.isEmpty() ? QString() : home + QStringLiteral("/.local/share");
}

using P = CPreferences;
using Kind = PreferenceRow::Kind;
using Saving = PreferenceRow::Saving;
using Control = SettingControl;

// The Options sheet's pages.
constexpr UINT kServerPage = 132;
constexpr UINT kDirectoriesPage = 133;
constexpr UINT kGeneralPage = 134;
constexpr UINT kLanguagePage = 135;
constexpr int kColourListControl = 1156;

// Each preference declared once; the rows stand in the order they are
// loaded and saved. Folder defaults below the user's documents and the
// output queue's library, whose default is the library read before it, say
// so.
const PreferenceRow kPreferenceRows[] = {
    {.section = kPreferencesSection,
     .key = "ShowSplashWindow",
     .kind = Kind::Flag,
     .number = &P::ShowSplashWindow,
     .byDefault = 1,
     .page = kGeneralPage,
     .controlId = 1160,
     .control = Control::Check},
    {.section = kPreferencesSection,
     .key = "DefaultImageDirectory",
     .kind = Kind::Text,
     .text = &P::DefaultImageDirectory,
     .defaultText = "/Images",
     .underDocuments = true,
     .page = kDirectoriesPage,
     .controlId = 1082,
     .control = Control::Text},
    {.section = kPreferencesSection,
     .key = "DefaultSpooledFileDirectory",
     .kind = Kind::Text,
     .text = &P::DefaultSpooledFileDirectory,
     .defaultText = "/Spooled Files",
     .underDocuments = true,
     .page = kDirectoriesPage,
     .controlId = 1084,
     .control = Control::Text},
    {.section = kPreferencesSection,
     .key = "DefaultDocDirectory",
     .kind = Kind::Text,
     .text = &P::DefaultDocDirectory,
     .underDocuments = true,
     .page = kDirectoriesPage,
     .controlId = 1080,
     .control = Control::Text},
    {.section = kPreferencesSection, .key = "MasterFontFileV2", .kind = Kind::Text, .text = &P::MasterFontFileV2},
    {.section = kPreferencesSection,
     .key = "MasterOutputDeviceFileV2",
     .kind = Kind::Text,
     .text = &P::MasterOutputDeviceFileV2},
    {.section = kPreferencesSection,
     .key = "MasterBarcodeFileName",
     .kind = Kind::Text,
     .text = &P::MasterBarcodeFileName},
    {.section = kPreferencesSection,
     .key = "OutputDeviceOffsetsFileName",
     .kind = Kind::Text,
     .text = &P::OutputDeviceOffsetsFileName},
    {.section = kAS400Section,
     .key = "DefaultSystem",
     .kind = Kind::Text,
     .text = &P::DefaultSystem,
     .page = kServerPage,
     .controlId = 1019,
     .control = Control::Text},
    {.section = kAS400Section,
     .key = "DefaultLibrary",
     .kind = Kind::Text,
     .text = &P::DefaultLibrary,
     .defaultText = "KWVD",
     .trimmed = true,
     .page = kServerPage,
     .controlId = 1014,
     .control = Control::Text},
    {.section = kAS400Section,
     .key = "DefaultExportPath",
     .kind = Kind::Text,
     .text = &P::DefaultExportPath,
     .closingSeparator = true,
     .page = kServerPage,
     .controlId = 1011,
     .control = Control::Text},
    {.section = kAS400Section,
     .key = "DefaultOutputQueue",
     .kind = Kind::Text,
     .text = &P::DefaultOutputQueue,
     .defaultText = "QPRINT",
     .page = kServerPage,
     .controlId = 1016,
     .control = Control::Text,
     .maxChars = 10},
    {.section = kAS400Section,
     .key = "DefaultOutputQueueLibrary",
     .kind = Kind::Text,
     .text = &P::DefaultOutputQueueLibrary,
     .defaultFrom = &P::DefaultLibrary,
     .page = kServerPage,
     .controlId = 1017,
     .control = Control::Text,
     .maxChars = 10},
    {.section = kAS400Section,
     .key = "ExportUsingSockets",
     .kind = Kind::Flag,
     .number = &P::ExportUsingSockets,
     .page = kServerPage,
     .controlId = 1020,
     .control = Control::Check},
    // Any port the host server may listen on: a stored port the check
    // refused would keep the sheet from closing with OK.
    {.section = kAS400Section,
     .key = "ExportSocketsPort",
     .kind = Kind::Number,
     .number = &P::ExportSocketsPort,
     .byDefault = 3772,
     .lowest = 0,
     .highest = 65535,
     .readAsStored = true,
     .page = kServerPage,
     .controlId = 1018,
     .control = Control::Number},
    {.section = kAS400Section,
     .key = "DorrelAddress",
     .kind = Kind::Text,
     .text = &P::DorrelAddress,
     .page = kServerPage,
     .controlId = 1022,
     .control = Control::Text,
     .shownAs = &P::GetDorrelBaseUrl},
    // The colours stand in the order of the Options sheet's rows.
    {.section = kPreferencesSection,
     .key = "ColourElementSource",
     .kind = Kind::Colour,
     .dword = &P::ColourElementSource,
     .byDefault = kwvd::ColourRef(192, 192, 192),
     .page = kGeneralPage,
     .controlId = kColourListControl,
     .control = Control::OwnControl},
    {.section = kPreferencesSection,
     .key = "ColourElementEraser",
     .kind = Kind::Colour,
     .dword = &P::ColourElementEraser,
     .byDefault = kwvd::ColourRef(0, 255, 0),
     .page = kGeneralPage,
     .controlId = kColourListControl,
     .control = Control::OwnControl},
    {.section = kPreferencesSection,
     .key = "ColourElementText",
     .kind = Kind::Colour,
     .dword = &P::ColourElementText,
     .byDefault = kwvd::ColourRef(255, 255, 192),
     .page = kGeneralPage,
     .controlId = kColourListControl,
     .control = Control::OwnControl},
    {.section = kPreferencesSection,
     .key = "ColourElementLoop",
     .kind = Kind::Colour,
     .dword = &P::ColourElementLoop,
     .byDefault = kwvd::ColourRef(255, 255, 0),
     .page = kGeneralPage,
     .controlId = kColourListControl,
     .control = Control::OwnControl},
    {.section = kPreferencesSection,
     .key = "ColourElementConditional",
     .kind = Kind::Colour,
     .dword = &P::ColourElementConditional,
     .byDefault = kwvd::ColourRef(255, 0, 0),
     .page = kGeneralPage,
     .controlId = kColourListControl,
     .control = Control::OwnControl},
    {.section = kPreferencesSection,
     .key = "ColourElementExitParam",
     .kind = Kind::Colour,
     .dword = &P::ColourElementExitParam,
     .byDefault = kwvd::ColourRef(0, 0, 255),
     .page = kGeneralPage,
     .controlId = kColourListControl,
     .control = Control::OwnControl},
    {.section = kPreferencesSection,
     .key = "ColourElementVariable",
     .kind = Kind::Colour,
     .dword = &P::ColourElementVariable,
     .byDefault = kwvd::ColourRef(0, 255, 255),
     .page = kGeneralPage,
     .controlId = kColourListControl,
     .control = Control::OwnControl},
    {.section = kPreferencesSection,
     .key = "ColourElementAddress",
     .kind = Kind::Colour,
     .dword = &P::ColourElementAddress,
     .byDefault = kwvd::ColourRef(255, 0, 255),
     .page = kGeneralPage,
     .controlId = kColourListControl,
     .control = Control::OwnControl},
    {.section = kPreferencesSection,
     .key = "ColourElementBarcode",
     .kind = Kind::Colour,
     .dword = &P::ColourElementBarcode,
     .byDefault = kwvd::ColourRef(128, 128, 128),
     .page = kGeneralPage,
     .controlId = kColourListControl,
     .control = Control::OwnControl},
    {.section = kPreferencesSection,
     .key = "ColourElementImage",
     .kind = Kind::Colour,
     .dword = &P::ColourElementImage,
     .byDefault = kwvd::ColourRef(255, 102, 0),
     .page = kGeneralPage,
     .controlId = kColourListControl,
     .control = Control::OwnControl},
    {.section = kPreferencesSection,
     .key = "ColourElementXmlElement",
     .kind = Kind::Colour,
     .dword = &P::ColourElementXmlElement,
     .byDefault = kwvd::ColourRef(128, 128, 192),
     .page = kGeneralPage,
     .controlId = kColourListControl,
     .control = Control::OwnControl},
    {.section = kPreferencesSection,
     .key = "ColourElementXmlAttribute",
     .kind = Kind::Colour,
     .dword = &P::ColourElementXmlAttribute,
     .byDefault = kwvd::ColourRef(0, 128, 192),
     .page = kGeneralPage,
     .controlId = kColourListControl,
     .control = Control::OwnControl},
    {.section = kPreferencesSection,
     .key = "ColourElementXmlComment",
     .kind = Kind::Colour,
     .dword = &P::ColourElementXmlComment,
     .byDefault = kwvd::ColourRef(255, 255, 192),
     .page = kGeneralPage,
     .controlId = kColourListControl,
     .control = Control::OwnControl},
    {.section = kPreferencesSection,
     .key = "ColourNoPrintBorder",
     .kind = Kind::Colour,
     .dword = &P::ColourNoPrintBorder,
     .byDefault = kwvd::ColourRef(63, 63, 63),
     .page = kGeneralPage,
     .controlId = kColourListControl,
     .control = Control::OwnControl},
    {.section = kPreferencesSection,
     .key = "ZoomSource",
     .kind = Kind::Zoom,
     .zoom = &P::ZoomSource,
     .page = kGeneralPage,
     .controlId = 1161,
     .control = Control::OwnControl},
    {.section = kPreferencesSection,
     .key = "ZoomDest",
     .kind = Kind::Zoom,
     .zoom = &P::ZoomDest,
     .page = kGeneralPage,
     .controlId = 1158,
     .control = Control::OwnControl},
    {.section = kPreferencesSection,
     .key = "ZoomFitSource",
     .kind = Kind::Number,
     .number = &P::ZoomFitSource,
     .byDefault = 4,
     .page = kGeneralPage,
     .controlId = 1161,
     .control = Control::OwnControl},
    {.section = kPreferencesSection,
     .key = "ZoomFitDest",
     .kind = Kind::Number,
     .number = &P::ZoomFitDest,
     .byDefault = 4,
     .page = kGeneralPage,
     .controlId = 1158,
     .control = Control::OwnControl},
    {.section = kPreferencesSection, .key = "StickyTools", .kind = Kind::Flag, .number = &P::StickyTools},
    {.section = kPreferencesSection,
     .key = "DefaultCodePageID",
     .kind = Kind::NumberText,
     .dword = &P::DefaultCodePageID,
     .byDefault = 285,
     .page = kLanguagePage,
     .controlId = 1194,
     .control = Control::OwnControl},
    {.section = kPreferencesSection,
     .key = "DefaultChrID",
     .kind = Kind::NumberText,
     .dword = &P::DefaultChrID,
     .byDefault = 697},
    {.section = kPreferencesSection,
     .key = "DefaultCodePage",
     .kind = Kind::Text,
     .text = &P::DefaultCodePage,
     .defaultText = "T1V10285",
     .page = kLanguagePage,
     .controlId = 1193,
     .control = Control::Text,
     .maxChars = 8},
    {.section = kPreferencesSection,
     .key = "DefaultCharSet",
     .kind = Kind::Text,
     .text = &P::DefaultCharSet,
     .defaultText = "Ansi",
     .page = kLanguagePage,
     .controlId = 1195,
     .control = Control::OwnControl},
    // In megabytes; 0 turns undo off.
    {.section = kPreferencesSection,
     .key = "MaximumUndoBufferSize",
     .kind = Kind::Number,
     .number = &P::MaximumUndoBufferSize,
     .byDefault = 1,
     .lowest = 0,
     .highest = kLargestUndoBuffer,
     .outOfRange = 1,
     .page = kGeneralPage,
     .controlId = 1162,
     .control = Control::Number},
    {.section = kPreferencesSection,
     .key = "MaxSpooledFilePages",
     .kind = Kind::Number,
     .number = &P::MaxSpooledFilePages,
     .byDefault = 20,
     .lowest = 1,
     .highest = 9999,
     .readAsStored = true,
     .page = kServerPage,
     .controlId = 1015,
     .control = Control::Number},
    {.section = kPreferencesSection,
     .key = "ImageExportFormat",
     .kind = Kind::Number,
     .number = &P::ImageExportFormat,
     .byDefault = 1,
     .lowest = 0,
     .highest = kLastImageExportFormat,
     .outOfRange = 0,
     .page = kGeneralPage,
     .controlId = 1159,
     .control = Control::OwnControl},
    {.section = kPreferencesSection,
     .key = "ImageResolutionRounding",
     .kind = Kind::Number,
     .number = &P::ImageResolutionRounding,
     .saving = Saving::Never},
    {.section = kPreferencesSection,
     .key = "DefaultJVXVersion",
     .kind = Kind::Number,
     .number = &P::DefaultJVXVersion,
     .byDefault = kNewestJvxVersion,
     .saving = Saving::UnlessDefault,
     .lowest = 1,
     .highest = kNewestJvxVersion,
     .outOfRange = kNewestJvxVersion,
     .page = kServerPage,
     .controlId = 1021,
     .control = Control::OwnControl},
    {.section = kPreferencesSection,
     .key = "OverwriteExistingAS400File",
     .kind = Kind::Flag,
     .number = &P::OverwriteExistingAS400File},
    // Read at start-up, never written.
    {.section = kPreferencesSection,
     .key = "EnableDebugServices",
     .kind = Kind::Flag,
     .number = &P::EnableDebugServices,
     .saving = Saving::Never},
};

const PreferenceRow& RowOf(const char* key)
{
    for (const PreferenceRow& row : kPreferenceRows)
        if (qstrcmp(row.key, key) == 0)
            return row;
    Q_UNREACHABLE();
}

QString WithClosingSeparator(const QString& folder)
{
    return folder.isEmpty() || EndsWithSeparator(folder) ? folder : folder + u'/';
}

// A text as the row keeps it.
void TakeText(CPreferences& preferences, const PreferenceRow& row, const QString& text)
{
    QString& field = preferences.*row.text;
    field = row.trimmed ? text.trimmed() : text;
    if (row.closingSeparator)
        field = WithClosingSeparator(field);
}

// The row's value from the section, or its default.
void ReadRow(CPreferences& preferences, const PreferenceRow& row, const std::optional<RegistryKey>& key,
             const QString& documents)
{
    const QString name = QString::fromLatin1(row.key);
    switch (row.kind) {
    case Kind::Text: {
        QString byDefault = row.defaultFrom ? preferences.*row.defaultFrom : QString::fromLatin1(row.defaultText);
        if (row.underDocuments)
            byDefault = documents.isEmpty() ? QString::fromLatin1(row.defaultText) : documents + byDefault;
        TakeText(preferences, row, ReadString(key, name, byDefault));
        break;
    }
    case Kind::Flag:
    case Kind::Number: {
        const int number = ReadInt(key, name, static_cast<int>(row.byDefault));
        preferences.*row.number = row.readAsStored || row.Holds(number) ? number : row.outOfRange;
        break;
    }
    case Kind::NumberText:
        preferences.*row.dword = ReadNumberString(key, name, static_cast<DWORD>(row.byDefault));
        break;
    case Kind::Colour:
        preferences.*row.dword = ReadColour(key, name, static_cast<COLORREF>(row.byDefault));
        break;
    case Kind::Zoom:
        preferences.*row.zoom = ReadZoom(key, name, ZoomPair{0, 0});
        break;
    }
}

// The row's value as the store keeps it; nothing when it is removed.
std::optional<RegistryValue> StoredValue(const CPreferences& preferences, const PreferenceRow& row)
{
    switch (row.kind) {
    case Kind::Text:
        return RegistryValue::Text(preferences.*row.text);
    case Kind::Flag:
        return RegistryValue::Number(static_cast<std::uint32_t>(preferences.*row.number) & 0xFFFFu);
    case Kind::Number:
        if (row.saving == Saving::UnlessDefault && preferences.*row.number == row.byDefault)
            return std::nullopt;
        return RegistryValue::Number(static_cast<std::uint32_t>(preferences.*row.number));
    case Kind::NumberText:
        return RegistryValue::Text(QString::number(preferences.*row.dword));
    case Kind::Colour:
        return RegistryValue::Text(ColourText(preferences.*row.dword));
    case Kind::Zoom:
        return RegistryValue::Text(ZoomText(preferences.*row.zoom));
    }
    return std::nullopt;
}

CPreferences* g_installed = nullptr;

} // namespace

std::span<const PreferenceRow> PreferenceRows()
{
    return kPreferenceRows;
}

const PreferenceRow* PreferenceOfControl(UINT page, int controlId)
{
    for (const PreferenceRow& row : kPreferenceRows)
        if (row.page == page && row.page != 0 && row.controlId == controlId)
            return &row;
    return nullptr;
}

void BindPreferenceControl(CDialogModel& page, int controlId, CPreferences& sheet)
{
    const PreferenceRow* row = PreferenceOfControl(page.GetDialogId(), controlId);
    Q_ASSERT(row != nullptr);
    if (row == nullptr)
        return;
    BindSettingControl(page, controlId,
                       {.control = row->control,
                        .number = row->number ? &(sheet.*row->number) : nullptr,
                        .text = row->text ? &(sheet.*row->text) : nullptr,
                        .lowest = row->lowest,
                        .highest = row->highest,
                        .maxChars = row->maxChars});
}

CPreferences DeclaredDefaults()
{
    CPreferences preferences;
    for (const PreferenceRow& row : kPreferenceRows)
        ReadRow(preferences, row, std::nullopt, {});
    return preferences;
}

void FillSheetPreferences(const CPreferences& preferences, CPreferences& sheet)
{
    for (const PreferenceRow& row : kPreferenceRows) {
        if (row.page == 0)
            continue;
        switch (row.kind) {
        case Kind::Text:
            sheet.*row.text = row.shownAs ? (preferences.*row.shownAs)() : preferences.*row.text;
            break;
        case Kind::Flag:
        case Kind::Number:
            sheet.*row.number = preferences.*row.number;
            break;
        case Kind::NumberText:
            sheet.*row.dword = preferences.*row.dword;
            break;
        case Kind::Zoom:
            sheet.*row.zoom = preferences.*row.zoom;
            break;
        case Kind::Colour:
            break;
        }
    }
}

void TakeSheetPreferences(const CPreferences& sheet, CPreferences& preferences)
{
    for (const PreferenceRow& row : kPreferenceRows) {
        if (row.page == 0)
            continue;
        switch (row.kind) {
        case Kind::Text:
            TakeText(preferences, row, sheet.*row.text);
            break;
        case Kind::Flag:
        case Kind::Number:
            // A number the page could not hold to the range (a list left
            // without a choice) is not taken.
            if (row.Holds(sheet.*row.number))
                preferences.*row.number = sheet.*row.number;
            break;
        case Kind::NumberText:
            preferences.*row.dword = sheet.*row.dword;
            break;
        case Kind::Zoom:
            preferences.*row.zoom = sheet.*row.zoom;
            break;
        case Kind::Colour:
            break;
        }
    }
}

CPreferences::CPreferences() = default;

void CPreferences::ReadEnableDebugServices()
{
    ReadRow(*this, RowOf("EnableDebugServices"), OpenSection(kPreferencesSection), {});
}

void CPreferences::ReadShowSplashWindow()
{
    ReadRow(*this, RowOf("ShowSplashWindow"), OpenSection(kPreferencesSection), {});
    m_splashRead = true;
}

void CPreferences::LoadPreferences()
{
    std::optional<RegistryKey> prefs = OpenSection(kPreferencesSection);

    ApplicationDirectory = ReadString(prefs, QStringLiteral("ApplicationDirectory"), {});
    if (ApplicationDirectory.isEmpty()) {
        ApplicationDirectory = ExecutableFolder();
        if (!ApplicationDirectory.isEmpty()) {
            prefs = CreateSection(kPreferencesSection);
            WriteString(prefs, QStringLiteral("ApplicationDirectory"), ApplicationDirectory);
        }
    }

    ApplicationDataDirectory = ReadString(prefs, QStringLiteral("ApplicationDataDirectory"), {});
    if (ApplicationDataDirectory.isEmpty()) {
        const QString dataHome = DataHome();
        if (!dataHome.isEmpty()) {
            ApplicationDataDirectory = dataHome + u'/' + kProgramName;
            // Kept unwritten when the folder cannot be made, so the next
            // start tries again.
            if (QDir().mkpath(ApplicationDataDirectory)) {
                prefs = CreateSection(kPreferencesSection);
                WriteString(prefs, QStringLiteral("ApplicationDataDirectory"), ApplicationDataDirectory);
            }
        }
    }

    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty())
        QDir().mkpath(documents);
    const QString base = documents.isEmpty() ? QString() : documents + u'/' + kProgramName;

    const std::optional<RegistryKey> as400 = OpenSection(kAS400Section);
    for (const PreferenceRow& row : kPreferenceRows) {
        // Read at start-up on their own.
        if (row.number == &P::ShowSplashWindow || row.number == &P::EnableDebugServices)
            continue;
        ReadRow(*this, row, &row.section == &kAS400Section ? as400 : prefs, base);
    }

    // Saved at exit whatever happened at start-up, so it must hold what the
    // store holds even when start-up did not read it first.
    if (!m_splashRead)
        ReadShowSplashWindow();

    m_loaded = true;
}

void CPreferences::SavePreferences() const
{
    if (!m_loaded)
        return;

    // Each section in one locked replace of the store.
    for (const QString* section : {&kPreferencesSection, &kAS400Section}) {
        std::vector<RegistryStore::ValueWrite> values;
        for (const PreferenceRow& row : kPreferenceRows) {
            if (&row.section != section || row.saving == Saving::Never)
                continue;
            values.push_back({QString(), QString::fromLatin1(row.key), StoredValue(*this, row)});
        }
        if (const std::optional<RegistryKey> key = CreateSection(*section))
            RegistryStore::Instance().WriteValues(*key, values);
    }
}

COLORREF CPreferences::ReadColourValue(const QString& section, const QString& entry, COLORREF defaultColour) const
{
    return ReadColour(OpenSection(section), entry, defaultColour);
}

void CPreferences::WriteColourValue(const QString& section, const QString& entry, COLORREF colour) const
{
    WriteString(CreateSection(section), entry, ColourText(colour));
}

ZoomPair CPreferences::ReadZoomValue(const QString& section, const QString& entry, ZoomPair defaultZoom) const
{
    return ReadZoom(OpenSection(section), entry, defaultZoom);
}

COLORREF CPreferences::GetElementColour(int typeIndex) const
{
    switch (typeIndex) {
    case 0:
        return ColourElementAddress;
    case 1:
        return ColourElementBarcode;
    case 3:
        return ColourElementConditional;
    case 7:
        return ColourElementEraser;
    case 8:
        return ColourElementExitParam;
    case 10:
        return ColourElementImage;
    case 11:
        return ColourElementLoop;
    case 16:
        return ColourElementSource;
    case 17:
        return ColourElementText;
    case 18:
        return ColourElementVariable;
    case 19:
        return ColourElementXmlAttribute;
    case 20:
        return ColourElementXmlComment;
    case 21:
        return ColourElementXmlElement;
    case 77:
        return ColourNoPrintBorder;
    default:
        return kwvd::kWhite;
    }
}

void CPreferences::SetDefaultExportPath(const QString& path)
{
    DefaultExportPath = WithClosingSeparator(path);
}

QString CPreferences::GetExportPathRoot() const
{
    QString root = DefaultExportPath;
    const qsizetype library =
        DefaultLibrary.isEmpty() ? -1 : DefaultExportPath.indexOf(DefaultLibrary, 0, Qt::CaseSensitive);
    if (library > 0)
        root.truncate(library);
    if (!root.isEmpty() && !EndsWithSeparator(root))
        root += u'/';
    return root;
}

QString CPreferences::GetDorrelBaseUrl() const
{
    QString url = DorrelAddress;
    if (url.isEmpty())
        url = QStringLiteral("http://%1:%2").arg(DefaultSystem).arg(kDorrelDefaultPort);
    if (url.endsWith(u'\\') || url.endsWith(u'/'))
        url.chop(1);
    return url;
}

CPreferences& Preferences()
{
    static CPreferences neverLoaded;
    return g_installed ? *g_installed : neverLoaded;
}

CPreferences* SetPreferences(CPreferences* preferences)
{
    CPreferences* before = g_installed;
    g_installed = preferences;
    return before;
}
