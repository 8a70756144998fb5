// The device's WVD record: stored, loaded and compared field by field.

#include "designer/output/OutputDevice.h"
#include "designer/output/OutputDeviceStoring.h"

#include "designer/elements/FormOutputElement.h"
#include "designer/output/OutputDeviceTypeTable.h"
#include "platform/framework/Archive.h"
#include "platform/framework/Collections.h"

#include <QStringList>

#include <algorithm>
#include <climits>
#include <initializer_list>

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
