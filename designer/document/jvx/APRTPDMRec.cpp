#include "designer/document/jvx/APRTPDMRec.h"

#include "designer/document/DesignerDoc.h"
#include "designer/document/jvx/JVXArchive.h"
#include "designer/elements/FormElement.h"
#include "platform/framework/Exceptions.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <map>
#include <type_traits>
#include <utility>

KWVD_IMPLEMENT_SERIAL(CAPRTPDMRec, CObject, VERSIONABLE_SCHEMA | 28)

namespace {

std::map<int, RecordElementFactory>& Factories()
{
    static std::map<int, RecordElementFactory> factories;
    return factories;
}

// One field of the record line, as data: where it lives in the record, its
// width, and the versions that carry it. The writers and readers walk the
// table, so a record line is formatted without a call through the fields'
// classes for each field.
struct RecordField
{
    enum Kind : std::uint8_t {
        Text,
        UserText,
        Number,
        Option,
        // Written as zeros, read and dropped.
        Filler
    };
    Kind kind;
    std::uint16_t width;
    std::uint8_t firstVersion = 1;
    std::uint8_t lastVersion = CJVXArchive::kLastVersion;
    CFixedLenString CAPRTPDMRec::*text = nullptr;
    CFixedLenUserString CAPRTPDMRec::*userText = nullptr;
    CFixedLenNum CAPRTPDMRec::*number = nullptr;
    std::uint8_t option = 0;

    constexpr bool In(int version) const { return version >= firstVersion && version <= lastVersion; }
    constexpr RecordField From(int version) const
    {
        RecordField field = *this;
        field.firstVersion = static_cast<std::uint8_t>(version);
        return field;
    }
    constexpr RecordField UpTo(int version) const
    {
        RecordField field = *this;
        field.lastVersion = static_cast<std::uint8_t>(version);
        return field;
    }
};

constexpr RecordField TextField(CFixedLenString CAPRTPDMRec::*member, int width)
{
    return {.kind = RecordField::Text, .width = static_cast<std::uint16_t>(width), .text = member};
}

constexpr RecordField UserField(CFixedLenUserString CAPRTPDMRec::*member, int width)
{
    return {.kind = RecordField::UserText, .width = static_cast<std::uint16_t>(width), .userText = member};
}

constexpr RecordField NumberField(CFixedLenNum CAPRTPDMRec::*member, int width)
{
    return {.kind = RecordField::Number, .width = static_cast<std::uint16_t>(width), .number = member};
}

constexpr RecordField OptionField(int index)
{
    return {.kind = RecordField::Option, .width = 1, .option = static_cast<std::uint8_t>(index)};
}

using R = CAPRTPDMRec;

// The line in order.
constexpr RecordField kRecordFields[] = {
    TextField(&R::m_unused1, 1),
    TextField(&R::m_unused2, 1),
    NumberField(&R::m_sequence, 4),
    TextField(&R::m_opcode, 4),
    TextField(&R::m_sourceSign, 1),
    NumberField(&R::m_sourceLine, 3),
    NumberField(&R::m_sourceFirstColumn, 3),
    NumberField(&R::m_sourceLastColumn, 3),
    TextField(&R::m_destSign, 1),
    NumberField(&R::m_destLine, 3),
    NumberField(&R::m_destOffsetY, 4),
    NumberField(&R::m_destFirstColumn, 3),
    NumberField(&R::m_destOffsetX, 4),
    NumberField(&R::m_destLastColumn, 3),
    TextField(&R::m_comparison, 2),
    UserField(&R::m_data, 132),
    UserField(&R::m_description, 50),
    RecordField{.kind = RecordField::Filler, .width = 2, .number = &R::m_filler}.UpTo(3),
    NumberField(&R::m_lineCount, 3),
    TextField(&R::m_fontIndex, 1),
    OptionField(0),
    OptionField(1),
    OptionField(2),
    OptionField(3),
    OptionField(4),
    TextField(&R::m_flag, 1).From(3),
    NumberField(&R::m_destWidth, 6).From(3),
    NumberField(&R::m_destHeight, 6).From(3),
    NumberField(&R::m_paramNumber, 1).From(4),
    TextField(&R::m_name, 10).From(4),
    UserField(&R::m_longData, 256).From(8),
    TextField(&R::m_barcodeLetter, 1).From(11),
    TextField(&R::m_resourceId, 1).From(18),
};
static_assert(CAPRTPDMRec::kOptionCount == 5);

// The field the table's row I names, at its place in the record.
template <size_t I>
auto& FieldAt(CAPRTPDMRec& record)
{
    constexpr RecordField field = kRecordFields[I];
    if constexpr (field.kind == RecordField::Number || field.kind == RecordField::Filler)
        return record.*field.number;
    else if constexpr (field.kind == RecordField::UserText)
        return record.*field.userText;
    else if constexpr (field.kind == RecordField::Option)
        return record.m_options[field.option];
    else
        return record.*field.text;
}

// Calls visit(field, row) for every row of the table in line order, with the
// row's number as a constant: the walk is unrolled where it is compiled, so
// that each field is reached and formatted without a call through its class.
template <typename Visit, size_t... I>
void VisitFields(CAPRTPDMRec& record, Visit&& visit, std::index_sequence<I...>)
{
    (visit(FieldAt<I>(record), std::integral_constant<size_t, I>{}), ...);
}

template <typename Visit>
void VisitFields(CAPRTPDMRec& record, Visit&& visit)
{
    VisitFields(record, visit, std::make_index_sequence<std::size(kRecordFields)>{});
}

// The characters of a line at each version, CR LF not counted.
constexpr auto kLineLengths = [] {
    std::array<int, CJVXArchive::kLastVersion + 1> lengths{};
    for (int version = 1; version <= CJVXArchive::kLastVersion; ++version)
        for (const RecordField& field : kRecordFields)
            if (field.In(version))
                lengths[version] += field.width;
    return lengths;
}();

// A whole line of blanks at the longest: the record's room starts as one,
// so that the wide user fields, mostly blank, are put without their padding.
constexpr int kLongestLine = [] {
    int longest = 0;
    for (const int length : kLineLengths)
        longest = std::max(longest, length);
    return longest;
}();
constexpr auto kBlankLine = [] {
    std::array<unsigned char, 2 * kLongestLine> blanks{};
    for (size_t i = 0; i < blanks.size(); i += 2)
        blanks[i] = ' ';
    return blanks;
}();

int VersionOfLine(int version)
{
    return version < 1 || version > CJVXArchive::kLastVersion ? CJVXArchive::kLastVersion : version;
}

} // namespace

CAPRTPDMRec::CAPRTPDMRec()
{
    Reset();
}

CAPRTPDMRec::CAPRTPDMRec(CDesignerDoc* doc) : m_pDoc(doc)
{
    Reset();
}

void CAPRTPDMRec::Reset()
{
    VisitFields(*this, [](auto& field, auto row) {
        constexpr int width = kRecordFields[decltype(row)::value].width;
        field.SetWidth(width);
        if constexpr (std::is_same_v<std::remove_cvref_t<decltype(field)>, CFixedLenNum>) {
            // The empty mark stays what it was.
            const BOOL empty = field.IsEmpty();
            field.SetValue(0);
            field.SetEmpty(empty);
        } else {
            field.Clear();
        }
    });
    m_nType = FormElementType::BlankRecord;
    m_bValid = FALSE;
    m_bEndOfData = FALSE;
}

int CAPRTPDMRec::LineLength(int version)
{
    return kLineLengths[VersionOfLine(version)];
}

void CAPRTPDMRec::ExchangeFields(CJVXArchive& ar, int version)
{
    // Untranslated wide text, the common export: the whole line's room at
    // once, each field put into it in turn. User text goes the general way
    // while a user translator is set, even when system text has none.
    if (ar.IsStoring() && UserDataTranslator() == nullptr) {
        const int length = LineLength(version);
        if (unsigned char* at = ar.RawLineRoom(static_cast<size_t>(length))) {
            std::memcpy(at, kBlankLine.data(), 2 * static_cast<size_t>(length));
            VisitFields(*this, [&at, version](auto& field, auto row) {
                constexpr RecordField kRow = kRecordFields[decltype(row)::value];
                if (!kRow.In(version))
                    return;
                if constexpr (kRow.kind == RecordField::Filler) {
                    at = jvxraw::PutDigits(at, 0, kRow.width);
                } else if constexpr (kRow.kind == RecordField::UserText) {
                    const QString& text = field.GetValue();
                    at = jvxraw::PutTextOnBlanks(at, reinterpret_cast<const char16_t*>(text.constData()), text.size(),
                                                 kRow.width);
                } else {
                    at = field.PutRawJVX(at, kRow.width);
                }
            });
            return;
        }
    }
    VisitFields(*this, [&ar, version](auto& field, auto row) {
        constexpr RecordField kRow = kRecordFields[decltype(row)::value];
        if (!kRow.In(version))
            return;
        if constexpr (kRow.kind == RecordField::Filler) {
            CFixedLenNum filler(kRow.width);
            filler.ExchangeJVX(ar);
        } else {
            field.ExchangeJVX(ar);
        }
    });
}

QString CAPRTPDMRec::NotHereReason() const
{
    const QString opcode = m_opcode.GetValue().trimmed();
    if (opcode.isEmpty())
        return QStringLiteral("the line names no record type.");
    if (m_nType == FormElementType::BlankRecord)
        return QStringLiteral("its record type (%1) is not one this program reads.").arg(opcode);
    return QStringLiteral("its %1 record ends or breaks what was not begun there.").arg(opcode);
}

QString CAPRTPDMRec::WhatIsWritten() const
{
    const QString description = m_description.GetValue().trimmed();
    if (!description.isEmpty())
        return QStringLiteral("\"%1\"").arg(description);
    return QStringLiteral("the %1 record").arg(m_opcode.GetValue().trimmed());
}

void CAPRTPDMRec::ExchangeJVX(CJVXArchive& ar)
{
    m_bValid = FALSE;
    m_bEndOfData = FALSE;
    const int version = VersionOfLine(ar.GetVersion());
    // A record that finds nothing left to read ends the records; one that
    // finds some of its characters and then the end of the data was cut.
    const bool nothingLeft = ar.IsLoading() && ar.IsAtEnd();
    // Fields stop at a line end, so that a line cut short is found at its
    // own line and not read on into the next record. A file that ends
    // inside the record stays a damaged one.
    struct LineBound
    {
        CJVXArchive& ar;
        bool before;
        ~LineBound() { ar.SetLineBoundFields(before); }
    } lineBound{ar, ar.IsLoading() ? ar.SetLineBoundFields(true) : ar.SetLineBoundFields(false)};
    const LONG start = ar.IsLoading() ? ar.Seek(0, CFile::current) : 0;
    try {
        // The fields of a line reach the file in one write.
        if (ar.IsStoring()) {
            ar.BeginLine();
            struct Writing
            {
                CJVXArchive& ar;
                const CAPRTPDMRec* before;
                ~Writing() { ar.SetWritingRecord(before); }
            } writing{ar, ar.SetWritingRecord(this)};
            ExchangeFields(ar, version);
            ar.WriteLineEnd();
            return;
        }
        ExchangeFields(ar, version);
        // Every field is written whole, numbers as digits: a line that ends
        // before the record's last field was cut, and whatever it held
        // would be taken wrongly.
        if (ar.LineEndMet()) {
            const LONG held = (ar.Seek(0, CFile::current) - start) / ar.BytesPerCharacter();
            ar.Seek(start, CFile::begin);
            throw JvxRecordNotHere{QStringLiteral("the line ends after %1 of the %2 characters of its record; it was "
                                                  "cut short.")
                                       .arg(held)
                                       .arg(LineLength(version))};
        }
        // The last record of a file may lack its line end.
        if (!ar.IsAtEnd())
            ar.ReadLineEnd();
        m_nType = RecordOpcodeToType(*this);
        switch (m_nType) {
        case FormElementType::BreakLoop:
        case FormElementType::EndConditional:
        case FormElementType::EndLoop:
        case FormElementType::EndXmlElement:
        case FormElementType::BlankRecord:
            m_bValid = FALSE;
            break;
        default:
            m_bValid = TRUE;
            break;
        }
    } catch (CArchiveException& e) {
        // Inside a container the data may not end before its end record:
        // every writer closes what it opens.
        if (e.m_cause != CArchiveException::endOfFile || !nothingLeft || m_pParent != nullptr)
            throw;
        m_bValid = FALSE;
        m_bEndOfData = TRUE;
    }
}

int RecordOpcodeToType(const CAPRTPDMRec& record)
{
    const QString& opcode = record.m_opcode.GetValue();
    const bool barcode = !record.m_barcodeLetter.GetValue().isEmpty();
    struct Entry
    {
        const char* opcode;
        int type;
    };
    static constexpr Entry kOpcodes[] = {
        {"GRPH", FormElementType::Image},         {"OVL", FormElementType::Image},
        {"LOOP", FormElementType::Loop},          {"ENDL", FormElementType::EndLoop},
        {"BRKL", FormElementType::BreakLoop},     {"IF", FormElementType::Conditional},
        {"IFP", FormElementType::Conditional},    {"ENDI", FormElementType::EndConditional},
        {"OUTP", FormElementType::Output},        {"CALL", FormElementType::ExitProgram},
        {"PARM", FormElementType::ExitParam},     {"VAR", FormElementType::Variable},
        {"BLNK", FormElementType::Eraser},        {"BARC", FormElementType::Barcode},
        {"XMLE", FormElementType::XmlElement},    {"XMLA", FormElementType::XmlAttribute},
        {"XMLC", FormElementType::XmlComment},    {"XMLI", FormElementType::XmlInstruction},
        {"ENDX", FormElementType::EndXmlElement}, {"RES", FormElementType::Resource},
    };
    if (opcode == QLatin1String("COPY"))
        return barcode ? FormElementType::Barcode : FormElementType::Source;
    if (opcode == QLatin1String("MOVE"))
        return barcode ? FormElementType::Barcode : FormElementType::Text;
    for (const Entry& entry : kOpcodes)
        if (opcode == QLatin1String(entry.opcode))
            return entry.type;
    return FormElementType::BlankRecord;
}

bool RegisterRecordElementFactory(int type, RecordElementFactory factory)
{
    if (factory == nullptr || !FormElementType::IsElementType(type) || type == FormElementType::Address
        || type == FormElementType::Remark)
        return false;
    Factories()[type] = factory;
    return true;
}

CFormElement* CAPRTPDMRec::CreateElement(CJVXArchive& ar)
{
    const auto it = Factories().find(m_nType);
    if (it == Factories().end())
        return nullptr;
    CFormElement* element = it->second(*this, ar);
    // Only now does the element answer as its kind, which decides whether
    // it keeps an offset.
    if (element != nullptr)
        element->SetOffset(QPoint(m_destOffsetX.GetShort(), m_destOffsetY.GetShort()));
    return element;
}

void CAPRTPDMRec::AssignSequenceNumber()
{
    if (m_pDoc == nullptr || m_pDoc->m_jvxRecordCounter == 0)
        return;
    m_sequence.SetValue(m_pDoc->m_jvxRecordCounter);
    ++m_pDoc->m_jvxRecordCounter;
}

void CAPRTPDMRec::ClearOptionFields()
{
    for (CFixedLenString& option : m_options)
        option.Clear();
}
