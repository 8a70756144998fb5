#include "designer/output/OutputDevice.h"

#include "designer/elements/FormOutputElement.h"
#include "designer/output/OutputDeviceTypeTable.h"
#include "platform/framework/Archive.h"
#include "platform/framework/Collections.h"

#include <QStringList>

#include <algorithm>
#include <climits>
#include <initializer_list>

namespace {

// The schema this build writes; a device stored under an older one lacks
// the fields that came later.
constexpr UINT kCurrentDeviceSchema = 20;

} // namespace

KWVD_IMPLEMENT_SERIAL(COutputDevice, CObject, VERSIONABLE_SCHEMA | kCurrentDeviceSchema)

namespace {

// The host's default document-store program and its library keyword.
const QString kDocStoreExitProgram = QStringLiteral("STOREDOC");
const QString kDocStoreExitLibrary = QStringLiteral("*DOC");

constexpr int kParameterWideWidth = 132;
constexpr int kParameterNarrowWidth = 64;

BOOL StoreAsIs(QString& field, const QString& value)
{
    if (field == value)
        return FALSE;
    field = value;
    return TRUE;
}

BOOL StorePlain(QString& field, const QString& value, int width, bool upper)
{
    QString cut = value.left(width);
    if (upper)
        cut = cut.toUpper();
    return StoreAsIs(field, cut);
}

BOOL StoreListed(QString& field, const QString& value, std::initializer_list<const char*> accepted)
{
    for (const char* text : accepted) {
        if (value == QLatin1StringView(text))
            return StoreAsIs(field, value);
    }
    return FALSE;
}

BOOL StoreInt(int& field, int value, int minimum, int maximum)
{
    if (value == field || value < minimum || value > maximum)
        return FALSE;
    field = value;
    return TRUE;
}

BOOL StoreOffset(QPoint& field, QPoint value)
{
    if (value == field || value.x() < 0 || value.x() > 99999 || value.y() < 0 || value.y() > 99999)
        return FALSE;
    field = value;
    return TRUE;
}

bool TextsMatch(const QString& a, const QString& b)
{
    return a.isEmpty() || b.isEmpty() || a == b;
}

int ParameterWidth(int n)
{
    return n <= 10 ? kParameterWideWidth : kParameterNarrowWidth;
}

// Which value of an Address child's cells a position stands for.
enum PositionPart {
    Line,
    Column,
    Width
};

} // namespace

COutputDevice::COutputDevice()
{
    SetDefaults();
    m_f.type = OutputDeviceType::Scs;
}

COutputDevice::COutputDevice(int type, const QString& name, const QString& description)
{
    SetDefaults();
    SetType(type);
    SetName(name);
    SetDescription(description);
}

COutputDevice::COutputDevice(const COutputDevice* other)
{
    m_f.parameters.clear();
    Copy(other);
}

COutputDevice::~COutputDevice() = default;

void COutputDevice::SetDefaults()
{
    const int type = m_f.type;
    m_f = Fields{};
    m_f.type = type;
}

COutputDevice* COutputDevice::Copy(const COutputDevice* other)
{
    if (other == nullptr || other == this)
        return this;
    m_users = other->m_users;
    const int type = m_f.type;
    m_f = other->m_f;
    // The type goes through its setter, so it may add the store's program.
    m_f.type = type;
    SetType(other->m_f.type);
    m_f.fontGroup.clear();
    m_f.printerResource.clear();
    SetFontGroup(other->m_f.fontGroup);
    SetPrinterResource(other->m_f.printerResource);
    return this;
}

COutputDevice* COutputDevice::CopyFrom(const COutputDevice* other)
{
    if (other != nullptr)
        Copy(other);
    return this;
}

void COutputDevice::GetDisplayName(QString& out) const
{
    if (!m_f.description.isEmpty()) {
        out = m_f.description;
        return;
    }
    out = m_f.name + QStringLiteral(" (") + OutputDeviceTypeTitle(m_f.type) + QStringLiteral(")");
}

void COutputDevice::GetTypeCode(int type, QString& code)
{
    if (const OutputDeviceTypeRow* row = FindOutputDeviceType(type))
        code = QString::fromUtf8(row->code);
}

void COutputDevice::GetTypeFromCode(const QString& code, int& type)
{
    type = -1;
    for (const OutputDeviceTypeRow* row = OutputDeviceTypeTable; row->type >= 0; ++row) {
        if (code == QLatin1StringView(row->code)) {
            type = row->type;
            return;
        }
    }
}

BOOL COutputDevice::Find(const QString&) const
{
    return FALSE;
}

BOOL COutputDevice::Replace(const QString&, const QString&)
{
    return FALSE;
}

// ---------------------------------------------------------------- WVD form

// The device's WVD record as one ordered list: each field's schema, its
// form and its member. Storing, loading and IsEqual all walk this list, so a
// field is added in one row (with kCurrentDeviceSchema raised when it is new).
struct OutputDeviceWvdRecord
{
    using F = COutputDevice::Fields;

    enum class Form {
        Text,     // a framework string
        Long,     // 32 bits
        Word,     // the low 16 bits
        Pair,     // two longs, x then y
        TextList, // a count, then the texts
        Unused,   // a long written as 1 and dropped when read
    };

    struct Field
    {
        UINT from; // the first schema that carries the field
        Form form;
        QString F::*text = nullptr;
        int F::*number = nullptr;
        QPoint F::*point = nullptr;
        std::vector<QString> F::*list = nullptr;
        int pdfFlag = -1; // a Word of the PDF flags, by index
        // The export page size is left out of IsEqual.
        bool compared = true;
        // What a loaded value still needs.
        void (*afterLoad)(COutputDevice&) = nullptr;
    };

    static constexpr Field Text(UINT from, QString F::*member)
    {
        return {.from = from, .form = Form::Text, .text = member};
    }
    static constexpr Field Long(UINT from, int F::*member)
    {
        return {.from = from, .form = Form::Long, .number = member};
    }
    static constexpr Field Word(UINT from, int F::*member)
    {
        return {.from = from, .form = Form::Word, .number = member};
    }
    static constexpr Field Pair(UINT from, QPoint F::*member)
    {
        return {.from = from, .form = Form::Pair, .point = member};
    }
    static constexpr Field PdfFlag(int index) { return {.from = 20, .form = Form::Word, .pdfFlag = index}; }

    // A type no row knows would be written as a blank code to the host.
    static void KnownType(COutputDevice& d)
    {
        if (d.m_f.type < 0 || d.m_f.type > OutputDeviceType::Last)
            d.m_f.type = OutputDeviceType::Scs;
    }
    // The font group and printer resource stored are not used: a device read
    // back leaves them to the document.
    static void DocumentFontGroup(COutputDevice& d)
    {
        d.m_f.fontGroup.clear();
        d.SetFontGroup(COutputDevice::kDoc);
    }
    static void DocumentPrinterResource(COutputDevice& d)
    {
        d.m_f.printerResource.clear();
        d.SetPrinterResource(COutputDevice::kDoc);
    }

    static const Field kFields[];

    static void Store(CArchive& ar, const F& f, const Field& field)
    {
        switch (field.form) {
        case Form::Text:
            ar << f.*field.text;
            return;
        case Form::Long:
            ar << static_cast<LONG>(f.*field.number);
            return;
        case Form::Word:
            ar << static_cast<WORD>((field.pdfFlag >= 0 ? f.pdfFlags[field.pdfFlag] : f.*field.number) & 0xFFFF);
            return;
        case Form::Pair:
            ar << static_cast<LONG>((f.*field.point).x()) << static_cast<LONG>((f.*field.point).y());
            return;
        case Form::TextList:
            ar.WriteCount(static_cast<DWORD>((f.*field.list).size()));
            for (const QString& text : f.*field.list)
                ar << text;
            return;
        case Form::Unused:
            ar << static_cast<LONG>(1);
            return;
        }
    }

    static void Load(CArchive& ar, F& f, const Field& field)
    {
        switch (field.form) {
        case Form::Text:
            ar >> f.*field.text;
            return;
        case Form::Long: {
            LONG number = 0;
            ar >> number;
            f.*field.number = static_cast<int>(number);
            return;
        }
        case Form::Word: {
            WORD word = 0;
            ar >> word;
            (field.pdfFlag >= 0 ? f.pdfFlags[field.pdfFlag] : f.*field.number) = word;
            return;
        }
        case Form::Pair: {
            LONG x = 0;
            LONG y = 0;
            ar >> x >> y;
            f.*field.point = QPoint(static_cast<int>(x), static_cast<int>(y));
            return;
        }
        case Form::TextList: {
            CStringArray list;
            list.Serialize(ar);
            (f.*field.list).assign(list.begin(), list.end());
            return;
        }
        case Form::Unused: {
            LONG dropped = 0;
            ar >> dropped;
            return;
        }
        }
    }

    // Texts match loosely: an empty text matches any text.
    static bool Equal(const F& a, const F& b, const Field& field)
    {
        if (!field.compared)
            return true;
        switch (field.form) {
        case Form::Text:
            return TextsMatch(a.*field.text, b.*field.text);
        case Form::Long:
        case Form::Word:
            return field.pdfFlag >= 0 ? a.pdfFlags[field.pdfFlag] == b.pdfFlags[field.pdfFlag]
                                      : a.*field.number == b.*field.number;
        case Form::Pair:
            return a.*field.point == b.*field.point;
        case Form::TextList:
            return std::ranges::equal(a.*field.list, b.*field.list, TextsMatch);
        case Form::Unused:
            return true;
        }
        return true;
    }
};

// The fields in record order. Schema 13 put the file's CCSID inside the
// fields schema 12 brought.
constexpr OutputDeviceWvdRecord::Field OutputDeviceWvdRecord::kFields[] = {
    Text(1, &F::name),
    {.from = 1, .form = Form::Long, .number = &F::type, .afterLoad = KnownType},
    Text(1, &F::description),
    Text(2, &F::outputQueue),
    Text(2, &F::outputQueueLibrary),
    Text(2, &F::printerDevice),
    Text(2, &F::userData),
    Text(2, &F::formType),
    Word(2, &F::hold),
    Word(2, &F::save),
    Long(2, &F::drawer),
    Long(2, &F::copies),
    Long(2, &F::linesPerInch),
    Long(2, &F::charsPerInch),
    Long(2, &F::pageHeight),
    Long(2, &F::rotation),
    Long(2, &F::startLine),
    {.from = 2, .form = Form::Text, .text = &F::fontGroup, .afterLoad = DocumentFontGroup},
    {.from = 2, .form = Form::Text, .text = &F::printerResource, .afterLoad = DocumentPrinterResource},
    Long(2, &F::noPrintBorder),
    Text(3, &F::spooledFileStatus),
    Text(3, &F::faxForm),
    Text(3, &F::faxFormLibrary),
    Text(3, &F::faxFormMember),
    Long(3, &F::priority),
    Long(3, &F::publicAuthority),
    Text(3, &F::transmissionMode),
    Text(3, &F::from),
    Text(3, &F::to),
    Text(3, &F::attention),
    Text(3, &F::reference),
    Text(3, &F::userName),
    Text(3, &F::userId),
    Text(3, &F::userAddress),
    Text(3, &F::coverLogo),
    Text(3, &F::coverSignature),
    Text(3, &F::department),
    Text(3, &F::transparencyOn),
    Text(3, &F::transparencyOff),
    Text(3, &F::firstPageText),
    Long(3, &F::firstPageLine),
    Long(3, &F::firstPageColumn),
    Long(3, &F::firstPageWidth),
    Text(3, &F::firstPageComparison),
    Text(3, &F::destinationScanText),
    Long(3, &F::destinationLine),
    Long(3, &F::destinationColumn),
    Long(3, &F::destinationWidth),
    Long(3, &F::destinationType),
    Text(3, &F::destinationExitProgram),
    Text(3, &F::destinationExitLibrary),
    Text(4, &F::displayDocument),
    Text(4, &F::displayFolder),
    Text(4, &F::displayServerPath),
    Text(4, &F::displayTargetAddress),
    Long(4, &F::displayPort),
    Pair(5, &F::imageOffsetPortrait),
    Pair(5, &F::imageOffsetLandscape),
    Pair(5, &F::textOffsetPortrait),
    Pair(5, &F::textOffsetLandscape),
    Text(6, &F::fromEmail),
    Text(6, &F::postmasterEmail),
    Text(6, &F::attachmentFormat),
    Text(7, &F::duplex),
    {.from = 8, .form = Form::Unused},
    Text(8, &F::attachmentName),
    Text(8, &F::attachmentExtension),
    Text(9, &F::destinationText),
    Text(10, &F::subject),
    Text(10, &F::message),
    Long(11, &F::confirmationType),
    Text(12, &F::filePath),
    Text(12, &F::fileName),
    Text(12, &F::fileExtension),
    Text(12, &F::fileFormat),
    Text(13, &F::fileCcsid),
    Text(12, &F::fileExitProgram),
    Text(12, &F::fileExitProgramLibrary),
    {.from = 12, .form = Form::TextList, .list = &F::parameters},
    Text(14, &F::pdfDataStream),
    {.from = 15, .form = Form::Long, .number = &F::pageWidthTwips, .compared = false},
    {.from = 15, .form = Form::Long, .number = &F::pageHeightTwips, .compared = false},
    Text(16, &F::attachmentCcsid),
    Long(17, &F::pageWidth),
    Text(18, &F::fileOwner),
    Text(18, &F::fileAuthorizationList),
    Text(19, &F::filePublicAuthority),
    Word(20, &F::pdfSecurity),
    Text(20, &F::pdfOwnerPassword),
    Text(20, &F::pdfUserPassword),
    PdfFlag(0),
    PdfFlag(1),
    PdfFlag(2),
    PdfFlag(3),
    Text(20, &F::pdfEncryptionLevel),
    PdfFlag(4),
    PdfFlag(5),
    PdfFlag(6),
    PdfFlag(7),
};

namespace {

constexpr bool NewestFieldIsCurrent()
{
    UINT newest = 0;
    for (const OutputDeviceWvdRecord::Field& field : OutputDeviceWvdRecord::kFields)
        newest = std::max(newest, field.from);
    return newest == kCurrentDeviceSchema;
}
static_assert(NewestFieldIsCurrent(), "a field of a new schema raises kCurrentDeviceSchema with it");

} // namespace

BOOL COutputDevice::IsEqual(const COutputDevice* other) const
{
    if (other == this)
        return TRUE;
    if (other == nullptr)
        return FALSE;
    for (const OutputDeviceWvdRecord::Field& field : OutputDeviceWvdRecord::kFields) {
        if (!OutputDeviceWvdRecord::Equal(m_f, other->m_f, field))
            return FALSE;
    }
    return TRUE;
}

void COutputDevice::Serialize(CArchive& ar)
{
    using Record = OutputDeviceWvdRecord;
    if (ar.IsStoring()) {
        for (const Record::Field& field : Record::kFields)
            Record::Store(ar, m_f, field);
        return;
    }
    const UINT stored = ar.GetObjectSchema();
    const UINT schema = stored == CArchive::kNoObjectSchema ? kCurrentDeviceSchema : stored;
    for (const Record::Field& field : Record::kFields) {
        if (schema < field.from)
            continue;
        Record::Load(ar, m_f, field);
        if (field.afterLoad != nullptr)
            field.afterLoad(*this);
    }
}

// ---------------------------------------------------------------- users

BOOL COutputDevice::HasUser(const CFormOutputElement* element) const
{
    return std::find(m_users.begin(), m_users.end(), element) != m_users.end() ? TRUE : FALSE;
}

void COutputDevice::AddUser(CFormOutputElement* element)
{
    if (element != nullptr && !HasUser(element))
        m_users.push_back(element);
}

BOOL COutputDevice::RemoveUser(const CFormOutputElement* element)
{
    const auto it = std::find(m_users.begin(), m_users.end(), element);
    if (it == m_users.end())
        return FALSE;
    m_users.erase(it);
    return TRUE;
}

BOOL COutputDevice::HasAddress(int settingId) const
{
    for (const CFormOutputElement* user : m_users) {
        if (user != nullptr && user->HasAddress(settingId))
            return TRUE;
    }
    return FALSE;
}

BOOL COutputDevice::FormatAddressPlaceholder(int settingId, QString& out) const
{
    kwvd::Rect cells;
    bool deleting = false;
    if (GetRecordedAddress(settingId, cells, deleting)) {
        out = QString::asprintf("?%03d,%03d,%03d", cells.top, cells.left, cells.Width());
        if (deleting)
            out += QStringLiteral(",D");
        return TRUE;
    }
    BOOL found = FALSE;
    for (const CFormOutputElement* user : m_users) {
        if (user != nullptr && user->FormatAddressPlaceholder(settingId, out))
            found = TRUE;
    }
    return found;
}

BOOL COutputDevice::GetAddressCells(int settingId, kwvd::Rect& cells) const
{
    bool deleting = false;
    if (GetRecordedAddress(settingId, cells, deleting))
        return TRUE;
    BOOL found = FALSE;
    for (const CFormOutputElement* user : m_users) {
        if (user != nullptr && user->GetAddressCells(settingId, cells))
            found = TRUE;
    }
    return found;
}

BOOL COutputDevice::SetAddressFromPlaceholder(int settingId, const QString& text)
{
    if (m_recordingAddresses) {
        kwvd::Rect cells;
        bool hasCells = false;
        bool deleting = false;
        if (!HasAddress(settingId) || !ParseAddressPlaceholder(text, cells, hasCells, deleting))
            return FALSE;
        m_addressChanges.push_back({settingId, true, {}, text});
        return TRUE;
    }
    BOOL taken = FALSE;
    for (CFormOutputElement* user : m_users) {
        if (user != nullptr && user->SetAddressFromPlaceholder(settingId, text))
            taken = TRUE;
    }
    return taken;
}

BOOL COutputDevice::SetAddressCells(int settingId, const kwvd::Rect& cells)
{
    if (m_recordingAddresses) {
        if (!HasAddress(settingId))
            return FALSE;
        m_addressChanges.push_back({settingId, false, cells, {}});
        return TRUE;
    }
    BOOL taken = FALSE;
    for (CFormOutputElement* user : m_users) {
        if (user != nullptr && user->SetAddressCells(settingId, cells))
            taken = TRUE;
    }
    return taken;
}

void COutputDevice::StartAddressRecording()
{
    m_addressChanges.clear();
    m_recordingAddresses = true;
}

void COutputDevice::ApplyRecordedAddresses()
{
    m_recordingAddresses = false;
    const std::vector<AddressChange> changes = std::move(m_addressChanges);
    m_addressChanges.clear();
    for (const AddressChange& change : changes) {
        if (change.placeholder)
            SetAddressFromPlaceholder(change.settingId, change.text);
        else
            SetAddressCells(change.settingId, change.cells);
    }
}

void COutputDevice::DropRecordedAddresses()
{
    m_recordingAddresses = false;
    m_addressChanges.clear();
}

BOOL COutputDevice::GetRecordedAddress(int settingId, kwvd::Rect& cells, bool& deleting) const
{
    const auto noted = [settingId](const AddressChange& change) { return change.settingId == settingId; };
    if (std::none_of(m_addressChanges.begin(), m_addressChanges.end(), noted))
        return FALSE;
    // Every change reaches every child of the id alike, so replaying the
    // notes over what the last child shows now gives what it would show.
    BOOL found = FALSE;
    QString shown;
    for (const CFormOutputElement* user : m_users) {
        if (user != nullptr && user->GetAddressCells(settingId, cells)) {
            user->FormatAddressPlaceholder(settingId, shown);
            found = TRUE;
        }
    }
    if (!found)
        return FALSE;
    deleting = shown.endsWith(QStringLiteral(",D"));
    for (const AddressChange& change : m_addressChanges) {
        if (change.settingId != settingId)
            continue;
        if (!change.placeholder) {
            cells = change.cells;
            continue;
        }
        kwvd::Rect taken;
        bool hasCells = false;
        ParseAddressPlaceholder(change.text, taken, hasCells, deleting);
        if (hasCells)
            cells = taken;
        // Positions of a page carry no delete flag.
        if (settingId == AddressFieldCode::Destination || settingId == AddressFieldCode::FirstPage)
            deleting = false;
    }
    return TRUE;
}

BOOL COutputDevice::ParseAddressPlaceholder(const QString& text, kwvd::Rect& cells, bool& hasCells, bool& deleting)
{
    hasCells = false;
    deleting = false;
    if (!text.startsWith(u'?') || text.count(u',') < 2)
        return FALSE;
    const QStringList parts = text.mid(1).split(u',');
    const long long line = LeadingInteger(parts.at(0));
    const long long column = LeadingInteger(parts.at(1));
    const long long length = LeadingInteger(parts.at(2));
    if (line > 0 && column > 0 && column + length > 0) {
        // Far beyond any spooled file, and safe to turn into twips.
        static constexpr long long kMaxCell = 100000;
        const auto clamp = [](long long value) { return static_cast<int>(std::clamp(value, -kMaxCell, kMaxCell)); };
        cells = kwvd::Rect(clamp(column), clamp(line), clamp(column + length), clamp(line + 1));
        hasCells = true;
    }
    deleting = parts.size() > 3 && parts.at(3).startsWith(u'D');
    return TRUE;
}

// ---------------------------------------------------------------- identity

BOOL COutputDevice::SetName(const QString& name)
{
    return StorePlain(m_f.name, name, kNameWidth, false);
}

BOOL COutputDevice::SetDescription(const QString& description)
{
    return StorePlain(m_f.description, description, kDescriptionWidth, false);
}

BOOL COutputDevice::SetType(int type)
{
    if (type == m_f.type || type < 0 || type > OutputDeviceType::Last)
        return FALSE;
    m_f.type = type;
    if (type == OutputDeviceType::DocStore && m_f.fileExitProgram.isEmpty()) {
        SetFileExitProgram(kDocStoreExitProgram);
        SetFileExitProgramLibrary(kDocStoreExitLibrary);
    }
    return TRUE;
}

// ---------------------------------------------------------------- plain texts

BOOL COutputDevice::SetUserData(const QString& v)
{
    return StorePlain(m_f.userData, v, 10, true);
}
BOOL COutputDevice::SetFormType(const QString& v)
{
    return StorePlain(m_f.formType, v, 10, false);
}
BOOL COutputDevice::SetFontGroup(const QString& v)
{
    return StorePlain(m_f.fontGroup, v, 8, true);
}
BOOL COutputDevice::SetPrinterResource(const QString& v)
{
    return StorePlain(m_f.printerResource, v, 8, true);
}
BOOL COutputDevice::SetUserName(const QString& v)
{
    return StorePlain(m_f.userName, v, 10, true);
}
BOOL COutputDevice::SetUserId(const QString& v)
{
    return StorePlain(m_f.userId, v, 10, true);
}
BOOL COutputDevice::SetUserAddress(const QString& v)
{
    return StorePlain(m_f.userAddress, v, 10, true);
}
BOOL COutputDevice::SetCoverLogo(const QString& v)
{
    return StorePlain(m_f.coverLogo, v, 10, true);
}
BOOL COutputDevice::SetCoverSignature(const QString& v)
{
    return StorePlain(m_f.coverSignature, v, 10, true);
}
BOOL COutputDevice::SetDepartment(const QString& v)
{
    return StorePlain(m_f.department, v, 10, true);
}
BOOL COutputDevice::SetTransparencyOn(const QString& v)
{
    return StorePlain(m_f.transparencyOn, v, 20, false);
}
BOOL COutputDevice::SetTransparencyOff(const QString& v)
{
    return StorePlain(m_f.transparencyOff, v, 20, false);
}
BOOL COutputDevice::SetFirstPageText(const QString& v)
{
    return StorePlain(m_f.firstPageText, v, 30, false);
}
BOOL COutputDevice::SetDestinationScanText(const QString& v)
{
    return StorePlain(m_f.destinationScanText, v, 25, false);
}
BOOL COutputDevice::SetDestinationExitProgram(const QString& v)
{
    return StorePlain(m_f.destinationExitProgram, v, 10, true);
}
BOOL COutputDevice::SetDestinationExitLibrary(const QString& v)
{
    return StorePlain(m_f.destinationExitLibrary, v, 10, true);
}
BOOL COutputDevice::SetDisplayDocument(const QString& v)
{
    return StorePlain(m_f.displayDocument, v, 10, true);
}
BOOL COutputDevice::SetDisplayFolder(const QString& v)
{
    return StorePlain(m_f.displayFolder, v, 63, true);
}
BOOL COutputDevice::SetDisplayServerPath(const QString& v)
{
    return StorePlain(m_f.displayServerPath, v, 64, true);
}
BOOL COutputDevice::SetDisplayTargetAddress(const QString& v)
{
    return StorePlain(m_f.displayTargetAddress, v, 122, true);
}
BOOL COutputDevice::SetPostmasterEmail(const QString& v)
{
    return StorePlain(m_f.postmasterEmail, v, 256, false);
}
BOOL COutputDevice::SetAttachmentCcsid(const QString& v)
{
    return StorePlain(m_f.attachmentCcsid, v, 11, true);
}
BOOL COutputDevice::SetAttachmentExtension(const QString& v)
{
    return StorePlain(m_f.attachmentExtension, v, 3, false);
}
BOOL COutputDevice::SetDestinationText(const QString& v)
{
    return StorePlain(m_f.destinationText, v, 256, false);
}
BOOL COutputDevice::SetFileExtension(const QString& v)
{
    return StorePlain(m_f.fileExtension, v, 3, false);
}
BOOL COutputDevice::SetFileCcsid(const QString& v)
{
    return StorePlain(m_f.fileCcsid, v, 11, true);
}
BOOL COutputDevice::SetFileExitProgram(const QString& v)
{
    return StorePlain(m_f.fileExitProgram, v, kExitProgramWidth, true);
}
BOOL COutputDevice::SetFileExitProgramLibrary(const QString& v)
{
    return StorePlain(m_f.fileExitProgramLibrary, v, kExitProgramWidth, true);
}
BOOL COutputDevice::SetPdfDataStream(const QString& v)
{
    return StorePlain(m_f.pdfDataStream, v, 1, true);
}

// ---------------------------------------------------------------- value lists

BOOL COutputDevice::SetSpooledFileStatus(const QString& v)
{
    return StoreListed(m_f.spooledFileStatus, v, {"*DLT", "*SAV", "*HLD"});
}

BOOL COutputDevice::SetTransmissionMode(const QString& v)
{
    return StoreListed(m_f.transmissionMode, v.left(7), {"*NORMAL", "*FINE"});
}

BOOL COutputDevice::SetFirstPageComparison(const QString& v)
{
    return StoreListed(m_f.firstPageComparison, v, {"EQ", "NE"});
}

BOOL COutputDevice::SetFirstPageComparisonIndex(int index)
{
    if (index == 0)
        return SetFirstPageComparison(QStringLiteral("EQ"));
    if (index == 1)
        return SetFirstPageComparison(QStringLiteral("NE"));
    return FALSE;
}

BOOL COutputDevice::SetAttachmentFormat(const QString& v)
{
    return StoreListed(m_f.attachmentFormat, v, {"PDF", "SCS", "TXT"});
}

BOOL COutputDevice::SetFileFormat(const QString& v)
{
    return StoreListed(m_f.fileFormat, v, {"PDF", "SCS", "TXT"});
}

BOOL COutputDevice::SetDuplex(const QString& v)
{
    return StoreListed(m_f.duplex, v, {"*YES", "*NO", "*TUMBLE", "*FORMDF"});
}

BOOL COutputDevice::SetPdfEncryptionLevel(const QString& v)
{
    return StoreListed(m_f.pdfEncryptionLevel, v.left(6).toUpper(), {"*V1", "*V2"});
}

// ---------------------------------------------------------------- address-bound texts

void COutputDevice::GetBoundText(int settingId, const QString& stored, QString& out) const
{
    if (HasAddress(settingId) && FormatAddressPlaceholder(settingId, out))
        return;
    out = stored;
}

BOOL COutputDevice::SetBoundText(int settingId, QString& stored, const QString& value, int width, bool upper,
                                 bool compare)
{
    QString cut = value.left(width);
    if (upper)
        cut = cut.toUpper();
    if (compare && cut == stored)
        return FALSE;
    if (SetAddressFromPlaceholder(settingId, cut))
        stored.clear();
    else
        stored = cut;
    return TRUE;
}

void COutputDevice::GetFrom(QString& out) const
{
    GetBoundText(AddressFieldCode::From, m_f.from, out);
}
void COutputDevice::GetTo(QString& out) const
{
    GetBoundText(AddressFieldCode::To, m_f.to, out);
}
void COutputDevice::GetAttention(QString& out) const
{
    GetBoundText(AddressFieldCode::Attention, m_f.attention, out);
}
void COutputDevice::GetReference(QString& out) const
{
    GetBoundText(AddressFieldCode::Reference, m_f.reference, out);
}
void COutputDevice::GetFromEmail(QString& out) const
{
    GetBoundText(AddressFieldCode::FromEmail, m_f.fromEmail, out);
}
void COutputDevice::GetAttachmentName(QString& out) const
{
    GetBoundText(AddressFieldCode::AttachmentName, m_f.attachmentName, out);
}
void COutputDevice::GetSubject(QString& out) const
{
    GetBoundText(AddressFieldCode::Subject, m_f.subject, out);
}
void COutputDevice::GetMessage(QString& out) const
{
    GetBoundText(AddressFieldCode::Message, m_f.message, out);
}
void COutputDevice::GetFilePath(QString& out) const
{
    GetBoundText(AddressFieldCode::FilePath, m_f.filePath, out);
}
void COutputDevice::GetFileName(QString& out) const
{
    GetBoundText(AddressFieldCode::FileName, m_f.fileName, out);
}
void COutputDevice::GetFileOwner(QString& out) const
{
    GetBoundText(AddressFieldCode::FileOwner, m_f.fileOwner, out);
}
void COutputDevice::GetFileAuthorizationList(QString& out) const
{
    GetBoundText(AddressFieldCode::FileAuthorizationList, m_f.fileAuthorizationList, out);
}
void COutputDevice::GetFilePublicAuthority(QString& out) const
{
    GetBoundText(AddressFieldCode::FilePublicAuthority, m_f.filePublicAuthority, out);
}
void COutputDevice::GetPdfOwnerPassword(QString& out) const
{
    GetBoundText(AddressFieldCode::PdfOwnerPassword, m_f.pdfOwnerPassword, out);
}
void COutputDevice::GetPdfUserPassword(QString& out) const
{
    GetBoundText(AddressFieldCode::PdfUserPassword, m_f.pdfUserPassword, out);
}

BOOL COutputDevice::SetFrom(const QString& v)
{
    return SetBoundText(AddressFieldCode::From, m_f.from, v, 50, false, true);
}
BOOL COutputDevice::SetTo(const QString& v)
{
    return SetBoundText(AddressFieldCode::To, m_f.to, v, 50, false, true);
}
BOOL COutputDevice::SetAttention(const QString& v)
{
    return SetBoundText(AddressFieldCode::Attention, m_f.attention, v, 50, false, true);
}
BOOL COutputDevice::SetReference(const QString& v)
{
    return SetBoundText(AddressFieldCode::Reference, m_f.reference, v, 50, false, true);
}
BOOL COutputDevice::SetFromEmail(const QString& v)
{
    return SetBoundText(AddressFieldCode::FromEmail, m_f.fromEmail, v, 256, false, true);
}
BOOL COutputDevice::SetAttachmentName(const QString& v)
{
    return SetBoundText(AddressFieldCode::AttachmentName, m_f.attachmentName, v, 64, false, true);
}
BOOL COutputDevice::SetSubject(const QString& v)
{
    return SetBoundText(AddressFieldCode::Subject, m_f.subject, v, 256, false, true);
}
BOOL COutputDevice::SetMessage(const QString& v)
{
    return SetBoundText(AddressFieldCode::Message, m_f.message, v, 1024, false, true);
}
BOOL COutputDevice::SetFilePath(const QString& v)
{
    return SetBoundText(AddressFieldCode::FilePath, m_f.filePath, v, 256, false, true);
}
BOOL COutputDevice::SetFileName(const QString& v)
{
    return SetBoundText(AddressFieldCode::FileName, m_f.fileName, v, 64, false, true);
}
BOOL COutputDevice::SetFileOwner(const QString& v)
{
    return SetBoundText(AddressFieldCode::FileOwner, m_f.fileOwner, v, 20, true, true);
}
BOOL COutputDevice::SetFileAuthorizationList(const QString& v)
{
    return SetBoundText(AddressFieldCode::FileAuthorizationList, m_f.fileAuthorizationList, v, 20, true, false);
}
BOOL COutputDevice::SetFilePublicAuthority(const QString& v)
{
    return SetBoundText(AddressFieldCode::FilePublicAuthority, m_f.filePublicAuthority, v, 20, true, false);
}
BOOL COutputDevice::SetPdfOwnerPassword(const QString& v)
{
    return SetBoundText(AddressFieldCode::PdfOwnerPassword, m_f.pdfOwnerPassword, v, 32, true, false);
}
BOOL COutputDevice::SetPdfUserPassword(const QString& v)
{
    return SetBoundText(AddressFieldCode::PdfUserPassword, m_f.pdfUserPassword, v, 32, true, false);
}

// ---------------------------------------------------------------- address-bound positions

int COutputDevice::GetBoundPosition(int settingId, int& stored, int part)
{
    kwvd::Rect cells;
    if (!GetAddressCells(settingId, cells))
        return stored;
    stored = 0;
    switch (part) {
    case Line:
        return cells.top;
    case Column:
        return cells.left;
    default:
        return cells.Width();
    }
}

BOOL COutputDevice::SetBoundPosition(int settingId, int& stored, int part, int value, int maximum)
{
    kwvd::Rect cells;
    if (GetAddressCells(settingId, cells)) {
        switch (part) {
        case Line:
            if (cells.top == value && cells.bottom == value + 1)
                return FALSE;
            cells.top = value;
            cells.bottom = value + 1;
            break;
        case Column:
            if (cells.left == value)
                return FALSE;
            cells.Offset(value - cells.left, 0);
            break;
        default:
            if (cells.Width() == value)
                return FALSE;
            cells.right = cells.left + value;
            break;
        }
        SetAddressCells(settingId, cells);
        stored = 0;
        return TRUE;
    }
    return StoreInt(stored, value, 0, maximum);
}

int COutputDevice::GetFirstPageLine()
{
    return GetBoundPosition(AddressFieldCode::FirstPage, m_f.firstPageLine, Line);
}
int COutputDevice::GetFirstPageColumn()
{
    return GetBoundPosition(AddressFieldCode::FirstPage, m_f.firstPageColumn, Column);
}
int COutputDevice::GetFirstPageWidth()
{
    return GetBoundPosition(AddressFieldCode::FirstPage, m_f.firstPageWidth, Width);
}
int COutputDevice::GetDestinationLine()
{
    return GetBoundPosition(AddressFieldCode::Destination, m_f.destinationLine, Line);
}
int COutputDevice::GetDestinationColumn()
{
    return GetBoundPosition(AddressFieldCode::Destination, m_f.destinationColumn, Column);
}
int COutputDevice::GetDestinationWidth()
{
    return GetBoundPosition(AddressFieldCode::Destination, m_f.destinationWidth, Width);
}
BOOL COutputDevice::SetFirstPageLine(int v)
{
    return SetBoundPosition(AddressFieldCode::FirstPage, m_f.firstPageLine, Line, v, 999);
}
BOOL COutputDevice::SetFirstPageColumn(int v)
{
    return SetBoundPosition(AddressFieldCode::FirstPage, m_f.firstPageColumn, Column, v, 999);
}
BOOL COutputDevice::SetFirstPageWidth(int v)
{
    return SetBoundPosition(AddressFieldCode::FirstPage, m_f.firstPageWidth, Width, v, 999);
}
BOOL COutputDevice::SetDestinationLine(int v)
{
    return SetBoundPosition(AddressFieldCode::Destination, m_f.destinationLine, Line, v, 999);
}
BOOL COutputDevice::SetDestinationColumn(int v)
{
    return SetBoundPosition(AddressFieldCode::Destination, m_f.destinationColumn, Column, v, 999);
}
BOOL COutputDevice::SetDestinationWidth(int v)
{
    return SetBoundPosition(AddressFieldCode::Destination, m_f.destinationWidth, Width, v, 256);
}

// ---------------------------------------------------------------- linked fields

namespace {

bool TakesNoLibrary(const QString& queue)
{
    return queue == QLatin1StringView("*DEV") || queue == QLatin1StringView("*JOB")
           || queue == QLatin1StringView("*USR");
}

bool TakesPrinterDevice(const QString& queue)
{
    return queue == QLatin1StringView("*DEV") || queue == QLatin1StringView("*USR");
}

QString HostName10(const QString& value)
{
    return value.left(10).toUpper();
}

} // namespace

BOOL COutputDevice::SetOutputQueue(const QString& value)
{
    const QString queue = HostName10(value);
    if (queue == m_f.outputQueue)
        return FALSE;
    m_f.outputQueue = queue;
    if (TakesNoLibrary(queue))
        SetOutputQueueLibrary(QString());
    if (!TakesPrinterDevice(queue))
        SetPrinterDevice(QString());
    return TRUE;
}

BOOL COutputDevice::SetOutputQueueLibrary(const QString& value)
{
    const QString library = HostName10(value);
    if (library == m_f.outputQueueLibrary)
        return FALSE;
    if (TakesNoLibrary(m_f.outputQueue)) {
        m_f.outputQueueLibrary.clear();
        return library.isEmpty() ? TRUE : FALSE;
    }
    m_f.outputQueueLibrary = library;
    return TRUE;
}

BOOL COutputDevice::SetPrinterDevice(const QString& value)
{
    const QString device = HostName10(value);
    if (device == m_f.printerDevice)
        return FALSE;
    if (!TakesPrinterDevice(m_f.outputQueue)) {
        m_f.printerDevice.clear();
        return device.isEmpty() ? TRUE : FALSE;
    }
    m_f.printerDevice = device;
    return TRUE;
}

BOOL COutputDevice::SetFaxForm(const QString& value)
{
    const QString form = HostName10(value);
    if (form == m_f.faxForm)
        return FALSE;
    m_f.faxForm = form;
    if (form == QLatin1StringView("*NONE")) {
        SetFaxFormLibrary(QString());
        SetFaxFormMember(QString());
    }
    return TRUE;
}

BOOL COutputDevice::SetFaxFormLibrary(const QString& value)
{
    const QString library = HostName10(value);
    if (library == m_f.faxFormLibrary)
        return FALSE;
    if (m_f.faxForm == QLatin1StringView("*NONE") && !library.isEmpty())
        return FALSE;
    m_f.faxFormLibrary = library;
    return TRUE;
}

BOOL COutputDevice::SetFaxFormMember(const QString& value)
{
    const QString member = HostName10(value);
    if (member == m_f.faxFormMember)
        return FALSE;
    if (m_f.faxForm == QLatin1StringView("*NONE") && !member.isEmpty())
        return FALSE;
    m_f.faxFormMember = member;
    return TRUE;
}

// ---------------------------------------------------------------- numbers

int COutputDevice::LeadingInteger(const QString& text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n
           && (text[i] == u' ' || text[i] == u'\t' || text[i] == u'\n' || text[i] == u'\r' || text[i] == u'\v'
               || text[i] == u'\f'))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    long long value = 0;
    while (i < n && text[i] >= u'0' && text[i] <= u'9') {
        if (value <= INT_MAX)
            value = value * 10 + (text[i].unicode() - u'0');
        ++i;
    }
    if (negative)
        value = -value;
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

BOOL COutputDevice::SetLPI(int value)
{
    if (value == m_f.linesPerInch || value < -1 || value > 15)
        return FALSE;
    int snapped = -1;
    if (value >= 0 && value <= 3)
        snapped = 3;
    else if (value <= 5 && value >= 4)
        snapped = 4;
    else if (value >= 6 && value <= 7)
        snapped = 6;
    else if (value == 8)
        snapped = 8;
    else if (value >= 9 && value <= 10)
        snapped = 9;
    else if (value >= 11)
        snapped = 12;
    m_f.linesPerInch = snapped;
    return TRUE;
}

BOOL COutputDevice::SetCPI(int value)
{
    if (value == m_f.charsPerInch || value < -1 || value > 20)
        return FALSE;
    int snapped = -1;
    if (value >= 0 && value <= 7)
        snapped = 5;
    else if (value >= 8 && value <= 11)
        snapped = 10;
    else if (value == 12)
        snapped = 12;
    else if (value >= 13 && value <= 14)
        snapped = 13;
    else if (value == 15)
        snapped = 15;
    else if (value >= 16 && value <= 17)
        snapped = 16;
    else if (value >= 18)
        snapped = 20;
    m_f.charsPerInch = snapped;
    return TRUE;
}

BOOL COutputDevice::SetLPIText(const QString& text)
{
    return SetLPI(text == kDoc ? -1 : LeadingInteger(text));
}

BOOL COutputDevice::SetCPIText(const QString& text)
{
    return SetCPI(text == kDoc ? -1 : LeadingInteger(text));
}

void COutputDevice::GetCPIText(QString& out)
{
    switch (m_f.charsPerInch) {
    case 5:
    case 10:
    case 12:
    case 15:
    case 18:
    case 20:
        out = QString::number(m_f.charsPerInch);
        return;
    case 13:
        out = QStringLiteral("13.3");
        return;
    case 16:
        out = QStringLiteral("16.7");
        return;
    default:
        m_f.charsPerInch = -1;
        out = kDoc;
        return;
    }
}

BOOL COutputDevice::SetPageHeight(const QString& text)
{
    return StoreInt(m_f.pageHeight, text.isEmpty() ? 0 : LeadingInteger(text), 0, 255);
}

BOOL COutputDevice::SetPageWidth(const QString& text)
{
    return StoreInt(m_f.pageWidth, text.isEmpty() ? 0 : LeadingInteger(text), 0, 374);
}

BOOL COutputDevice::SetStartLine(const QString& text)
{
    return StoreInt(m_f.startLine, text.isEmpty() ? 0 : LeadingInteger(text), 0, 999);
}

BOOL COutputDevice::SetNoPrintBorder(const QString& text)
{
    int value = 0;
    if (text == kDoc)
        value = -1;
    else if (!text.isEmpty())
        value = LeadingInteger(text);
    return StoreInt(m_f.noPrintBorder, value, -1, 2880);
}

void COutputDevice::RotationFromText(int type, const QString& text, int& rotation)
{
    rotation = OutputRotation::Document;
    if (type == OutputDeviceType::Scs) {
        if (text == QLatin1StringView("*AUTO"))
            rotation = OutputRotation::Auto;
        else if (text == QLatin1StringView("*DEVD"))
            rotation = OutputRotation::DeviceDefault;
        else if (text == QLatin1StringView("0"))
            rotation = OutputRotation::Portrait;
        else if (text == QLatin1StringView("90"))
            rotation = OutputRotation::Landscape;
        return;
    }
    if (text == QLatin1StringView("0"))
        rotation = OutputRotation::Portrait;
    else if (text == QLatin1StringView("1"))
        rotation = OutputRotation::Landscape;
}

BOOL COutputDevice::SetRotationText(const QString& text)
{
    int rotation = OutputRotation::Document;
    RotationFromText(m_f.type, text, rotation);
    if (rotation == m_f.rotation)
        return FALSE;
    if (m_f.type != OutputDeviceType::Scs && rotation != OutputRotation::Portrait
        && rotation != OutputRotation::Landscape && rotation != OutputRotation::Document)
        return FALSE;
    m_f.rotation = rotation;
    return TRUE;
}

void COutputDevice::GetRotationText(int& rotation, QString& out) const
{
    if (m_f.type == OutputDeviceType::Scs) {
        // By rotation code, Portrait to DeviceDefault.
        static const char* const texts[] = {"0", "90", "*AUTO", "*DEVD"};
        if (rotation >= OutputRotation::Portrait && rotation <= OutputRotation::DeviceDefault) {
            out = QLatin1StringView(texts[rotation]);
            return;
        }
    } else if (rotation == OutputRotation::Portrait || rotation == OutputRotation::Landscape) {
        out = QString::number(rotation);
        return;
    }
    rotation = OutputRotation::Document;
    out = kDoc;
}

void COutputDevice::GetDestinationTypeText(int code, QString& out) const
{
    const int type = m_f.type;
    switch (code) {
    case 1:
        if (type >= OutputDeviceType::Scs && type <= OutputDeviceType::Hpt)
            out = QStringLiteral("Output Queue");
        else if (type == OutputDeviceType::Fax)
            out = QStringLiteral("Fax Number");
        else if (type == OutputDeviceType::Email)
            out = QStringLiteral("Email Address");
        return;
    case 2:
        out = QStringLiteral("Directory Entry");
        return;
    case 3:
        out = QStringLiteral("Fax Number (R Align)");
        return;
    case 4:
        out = QStringLiteral("Exit Program");
        return;
    case 5:
        if (type >= OutputDeviceType::Scs && type <= OutputDeviceType::Hpt)
            out = QStringLiteral("Output Queue (Delete)");
        else if (type == OutputDeviceType::Email)
            out = QStringLiteral("Email Address (Delete)");
        else
            out = QStringLiteral("Fax Number (Delete)");
        return;
    case 6:
        out = QStringLiteral("Exit Program (Delete)");
        return;
    case 7:
        out = QStringLiteral("Directory Entry (Delete)");
        return;
    case 8:
        out = QStringLiteral("Fax Number (R Align Delete)");
        return;
    default:
        out = QStringLiteral("None");
        return;
    }
}

void COutputDevice::DestinationTypeFromText(const QString& text, int& code)
{
    struct Row
    {
        const char* text;
        int code;
    };
    static const Row rows[] = {
        {"Directory Entry", 2},
        {"Directory Entry (Delete)", 7},
        {"Fax Number (R Align)", 3},
        {"Fax Number (R Align Delete)", 8},
        {"Exit Program", 4},
        {"Exit Program (Delete)", 6},
        {"Fax Number (Delete)", 5},
        {"Email Address (Delete)", 5},
        {"Output Queue (Delete)", 5},
        {"Email Address", 1},
        {"Fax Number", 1},
        {"Output Queue", 1},
    };
    code = 0;
    for (const Row& row : rows) {
        if (text == QLatin1StringView(row.text)) {
            code = row.code;
            return;
        }
    }
}

BOOL COutputDevice::SetDestinationTypeText(const QString& text)
{
    int code = 0;
    DestinationTypeFromText(text, code);
    if (code == m_f.destinationType)
        return FALSE;
    m_f.destinationType = code;
    return TRUE;
}

void COutputDevice::ParseDrawer(const QString& text, int& drawer)
{
    if (text == QLatin1StringView("*E1")) {
        drawer = 0;
        return;
    }
    drawer = LeadingInteger(text);
    if (drawer <= 0 || drawer >= 256)
        drawer = 1;
}

// ---------------------------------------------------------------- direct values

BOOL COutputDevice::GetPdfFlag(int index) const
{
    if (index < 1 || index > 8)
        return FALSE;
    return m_f.pdfFlags[index - 1] ? TRUE : FALSE;
}

BOOL COutputDevice::SetHold(BOOL hold)
{
    return StoreInt(m_f.hold, hold ? 1 : 0, 0, 1);
}
BOOL COutputDevice::SetSave(BOOL save)
{
    return StoreInt(m_f.save, save ? 1 : 0, 0, 1);
}
BOOL COutputDevice::SetDrawer(int drawer)
{
    return StoreInt(m_f.drawer, drawer, 0, 255);
}
BOOL COutputDevice::SetCopies(int copies)
{
    return StoreInt(m_f.copies, copies, 0, 255);
}
BOOL COutputDevice::SetPriority(int priority)
{
    return StoreInt(m_f.priority, priority, 0, 3);
}
BOOL COutputDevice::SetPublicAuthority(int authority)
{
    return StoreInt(m_f.publicAuthority, authority, 1, 3);
}
BOOL COutputDevice::SetDisplayPort(int port)
{
    return StoreInt(m_f.displayPort, port, 0, 65535);
}
BOOL COutputDevice::SetConfirmationType(int type)
{
    if (type != 0 && type != 10 && type != 20 && type != 30)
        return FALSE;
    return StoreInt(m_f.confirmationType, type, 0, 30);
}
BOOL COutputDevice::SetImageOffsetPortrait(QPoint o)
{
    return StoreOffset(m_f.imageOffsetPortrait, o);
}
BOOL COutputDevice::SetImageOffsetLandscape(QPoint o)
{
    return StoreOffset(m_f.imageOffsetLandscape, o);
}
BOOL COutputDevice::SetTextOffsetPortrait(QPoint o)
{
    return StoreOffset(m_f.textOffsetPortrait, o);
}
BOOL COutputDevice::SetTextOffsetLandscape(QPoint o)
{
    return StoreOffset(m_f.textOffsetLandscape, o);
}
BOOL COutputDevice::SetPageWidthTwips(int twips)
{
    return StoreInt(m_f.pageWidthTwips, twips, -1, 999999);
}
BOOL COutputDevice::SetPageHeightTwips(int twips)
{
    return StoreInt(m_f.pageHeightTwips, twips, -1, 999999);
}
BOOL COutputDevice::SetPdfSecurity(BOOL on)
{
    return StoreInt(m_f.pdfSecurity, on ? 1 : 0, 0, 1);
}
BOOL COutputDevice::SetPdfFlag(int index, BOOL on)
{
    if (index < 1 || index > 8)
        return FALSE;
    return StoreInt(m_f.pdfFlags[index - 1], on ? 1 : 0, 0, 1);
}

// ---------------------------------------------------------------- parameters

void COutputDevice::GetParameter(int n, QString& out) const
{
    out.clear();
    if (n < 1 || n > kParameterCount)
        return;
    if (HasAddress(ParameterSettingId(n - 1))) {
        FormatAddressPlaceholder(ParameterSettingId(n - 1), out);
        return;
    }
    if (static_cast<size_t>(n) < m_f.parameters.size())
        out = m_f.parameters[static_cast<size_t>(n)];
}

BOOL COutputDevice::SetParameter(int n, const QString& value)
{
    // Position 0 is never used, and nothing below it exists.
    if (n < 1 || n > kParameterCount)
        return FALSE;
    const QString cut = value.left(ParameterWidth(n));
    QString current;
    GetParameter(n, current);
    if (cut == current)
        return FALSE;
    if (m_f.parameters.size() <= static_cast<size_t>(n))
        m_f.parameters.resize(static_cast<size_t>(n) + 1);
    if (SetAddressFromPlaceholder(ParameterSettingId(n - 1), cut))
        m_f.parameters[static_cast<size_t>(n)].clear();
    else
        m_f.parameters[static_cast<size_t>(n)] = cut;
    return TRUE;
}

void COutputDevice::GetDocStoreSelection(QString& store, QString& docType) const
{
    store.clear();
    docType.clear();
    QString selection;
    GetParameter(kParameterCount, selection);
    if (selection.isEmpty())
        return;
    const qsizetype first = selection.indexOf(u',');
    if (first < 0) {
        store = selection;
        return;
    }
    store = selection.left(first);
    const qsizetype second = selection.indexOf(u',', first + 1);
    docType = second < 0 ? selection.mid(first + 1) : selection.mid(first + 1, second - first - 1);
}

BOOL COutputDevice::SetDocStoreSelection(const QString& store, const QString& docType, int number)
{
    return SetParameter(kParameterCount, QStringLiteral("%1,%2,%3,KWVD").arg(store, docType, QString::number(number)));
}
