#include "designer/preferences/Preferences.h"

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

// How a preference is stored. Flags read as numbers and go back from their
// low 16 bits only; colours and zooms are texts of three-digit numbers; a
// NumberText is a number kept as its decimal text.
enum class Kind {
    Text,
    Flag,
    Number,
    NumberText,
    Colour,
    Zoom,
};

enum class Saving {
    Never,
    Always,
    // The default is what an absent value means, so it is removed rather
    // than kept.
    UnlessDefault,
};

// Each preference declared once: its section, key, kind, field, default and
// the values it may hold; the rows stand in the order they are loaded and
// saved. Folder defaults below the user's documents and the output queue's
// library, whose default is the library read before it, say so.
struct PreferenceRow
{
    const QString& section;
    const char* key;
    Kind kind;
    QString P::*text = nullptr;
    int P::*number = nullptr;  // flags and numbers
    DWORD P::*dword = nullptr; // number texts and colours
    ZoomPair P::*zoom = nullptr;
    const char* defaultText = "";
    long long byDefault = 0;
    Saving saving = Saving::Always;
    // A number outside lowest..highest reads as outOfRange.
    int lowest = INT_MIN;
    int highest = INT_MAX;
    int outOfRange = 0;
    bool underDocuments = false;       // the default is the documents folder's + defaultText
    QString P::*defaultFrom = nullptr; // the default is that field's value
    bool trimmed = false;
};

const PreferenceRow kPreferenceRows[] = {
    {.section = kPreferencesSection,
     .key = "ShowSplashWindow",
     .kind = Kind::Flag,
     .number = &P::ShowSplashWindow,
     .byDefault = 1},
    {.section = kPreferencesSection,
     .key = "DefaultImageDirectory",
     .kind = Kind::Text,
     .text = &P::DefaultImageDirectory,
     .defaultText = "/Images",
     .underDocuments = true},
    {.section = kPreferencesSection,
     .key = "DefaultSpooledFileDirectory",
     .kind = Kind::Text,
     .text = &P::DefaultSpooledFileDirectory,
     .defaultText = "/Spooled Files",
     .underDocuments = true},
    {.section = kPreferencesSection,
     .key = "DefaultDocDirectory",
     .kind = Kind::Text,
     .text = &P::DefaultDocDirectory,
     .underDocuments = true},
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
    {.section = kAS400Section, .key = "DefaultSystem", .kind = Kind::Text, .text = &P::DefaultSystem},
    {.section = kAS400Section,
     .key = "DefaultLibrary",
     .kind = Kind::Text,
     .text = &P::DefaultLibrary,
     .defaultText = "KWVD",
     .trimmed = true},
    {.section = kAS400Section, .key = "DefaultExportPath", .kind = Kind::Text, .text = &P::DefaultExportPath},
    {.section = kAS400Section,
     .key = "DefaultOutputQueue",
     .kind = Kind::Text,
     .text = &P::DefaultOutputQueue,
     .defaultText = "QPRINT"},
    {.section = kAS400Section,
     .key = "DefaultOutputQueueLibrary",
     .kind = Kind::Text,
     .text = &P::DefaultOutputQueueLibrary,
     .defaultFrom = &P::DefaultLibrary},
    {.section = kAS400Section, .key = "ExportUsingSockets", .kind = Kind::Flag, .number = &P::ExportUsingSockets},
    {.section = kAS400Section,
     .key = "ExportSocketsPort",
     .kind = Kind::Number,
     .number = &P::ExportSocketsPort,
     .byDefault = 3772},
    {.section = kAS400Section, .key = "DorrelAddress", .kind = Kind::Text, .text = &P::DorrelAddress},
    // The colours stand in the order of the Options sheet's rows.
    {.section = kPreferencesSection,
     .key = "ColourElementSource",
     .kind = Kind::Colour,
     .dword = &P::ColourElementSource,
     .byDefault = kwvd::ColourRef(192, 192, 192)},
    {.section = kPreferencesSection,
     .key = "ColourElementEraser",
     .kind = Kind::Colour,
     .dword = &P::ColourElementEraser,
     .byDefault = kwvd::ColourRef(0, 255, 0)},
    {.section = kPreferencesSection,
     .key = "ColourElementText",
     .kind = Kind::Colour,
     .dword = &P::ColourElementText,
     .byDefault = kwvd::ColourRef(255, 255, 192)},
    {.section = kPreferencesSection,
     .key = "ColourElementLoop",
     .kind = Kind::Colour,
     .dword = &P::ColourElementLoop,
     .byDefault = kwvd::ColourRef(255, 255, 0)},
    {.section = kPreferencesSection,
     .key = "ColourElementConditional",
     .kind = Kind::Colour,
     .dword = &P::ColourElementConditional,
     .byDefault = kwvd::ColourRef(255, 0, 0)},
    {.section = kPreferencesSection,
     .key = "ColourElementExitParam",
     .kind = Kind::Colour,
     .dword = &P::ColourElementExitParam,
     .byDefault = kwvd::ColourRef(0, 0, 255)},
    {.section = kPreferencesSection,
     .key = "ColourElementVariable",
     .kind = Kind::Colour,
     .dword = &P::ColourElementVariable,
     .byDefault = kwvd::ColourRef(0, 255, 255)},
    {.section = kPreferencesSection,
     .key = "ColourElementAddress",
     .kind = Kind::Colour,
     .dword = &P::ColourElementAddress,
     .byDefault = kwvd::ColourRef(255, 0, 255)},
    {.section = kPreferencesSection,
     .key = "ColourElementBarcode",
     .kind = Kind::Colour,
     .dword = &P::ColourElementBarcode,
     .byDefault = kwvd::ColourRef(128, 128, 128)},
    {.section = kPreferencesSection,
     .key = "ColourElementImage",
     .kind = Kind::Colour,
     .dword = &P::ColourElementImage,
     .byDefault = kwvd::ColourRef(255, 102, 0)},
    {.section = kPreferencesSection,
     .key = "ColourElementXmlElement",
     .kind = Kind::Colour,
     .dword = &P::ColourElementXmlElement,
     .byDefault = kwvd::ColourRef(128, 128, 192)},
    {.section = kPreferencesSection,
     .key = "ColourElementXmlAttribute",
     .kind = Kind::Colour,
     .dword = &P::ColourElementXmlAttribute,
     .byDefault = kwvd::ColourRef(0, 128, 192)},
    {.section = kPreferencesSection,
     .key = "ColourElementXmlComment",
     .kind = Kind::Colour,
     .dword = &P::ColourElementXmlComment,
     .byDefault = kwvd::ColourRef(255, 255, 192)},
    {.section = kPreferencesSection,
     .key = "ColourNoPrintBorder",
     .kind = Kind::Colour,
     .dword = &P::ColourNoPrintBorder,
     .byDefault = kwvd::ColourRef(63, 63, 63)},
    {.section = kPreferencesSection, .key = "ZoomSource", .kind = Kind::Zoom, .zoom = &P::ZoomSource},
    {.section = kPreferencesSection, .key = "ZoomDest", .kind = Kind::Zoom, .zoom = &P::ZoomDest},
    {.section = kPreferencesSection,
     .key = "ZoomFitSource",
     .kind = Kind::Number,
     .number = &P::ZoomFitSource,
     .byDefault = 4},
    {.section = kPreferencesSection,
     .key = "ZoomFitDest",
     .kind = Kind::Number,
     .number = &P::ZoomFitDest,
     .byDefault = 4},
    {.section = kPreferencesSection, .key = "StickyTools", .kind = Kind::Flag, .number = &P::StickyTools},
    {.section = kPreferencesSection,
     .key = "DefaultCodePageID",
     .kind = Kind::NumberText,
     .dword = &P::DefaultCodePageID,
     .byDefault = 285},
    {.section = kPreferencesSection,
     .key = "DefaultChrID",
     .kind = Kind::NumberText,
     .dword = &P::DefaultChrID,
     .byDefault = 697},
    {.section = kPreferencesSection,
     .key = "DefaultCodePage",
     .kind = Kind::Text,
     .text = &P::DefaultCodePage,
     .defaultText = "T1V10285"},
    {.section = kPreferencesSection,
     .key = "DefaultCharSet",
     .kind = Kind::Text,
     .text = &P::DefaultCharSet,
     .defaultText = "Ansi"},
    // In megabytes; 0 turns undo off.
    {.section = kPreferencesSection,
     .key = "MaximumUndoBufferSize",
     .kind = Kind::Number,
     .number = &P::MaximumUndoBufferSize,
     .byDefault = 1,
     .lowest = 0,
     .highest = kLargestUndoBuffer,
     .outOfRange = 1},
    {.section = kPreferencesSection,
     .key = "MaxSpooledFilePages",
     .kind = Kind::Number,
     .number = &P::MaxSpooledFilePages,
     .byDefault = 20},
    {.section = kPreferencesSection,
     .key = "ImageExportFormat",
     .kind = Kind::Number,
     .number = &P::ImageExportFormat,
     .byDefault = 1,
     .lowest = 0,
     .highest = kLastImageExportFormat,
     .outOfRange = 0},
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
     .outOfRange = kNewestJvxVersion},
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
        const QString text = ReadString(key, name, byDefault);
        preferences.*row.text = row.trimmed ? text.trimmed() : text;
        break;
    }
    case Kind::Flag:
    case Kind::Number: {
        const int number = ReadInt(key, name, static_cast<int>(row.byDefault));
        preferences.*row.number = number >= row.lowest && number <= row.highest ? number : row.outOfRange;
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
    SetDefaultExportPath(DefaultExportPath);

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
    DefaultExportPath = path;
    if (!DefaultExportPath.isEmpty() && !EndsWithSeparator(DefaultExportPath))
        DefaultExportPath += u'/';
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
