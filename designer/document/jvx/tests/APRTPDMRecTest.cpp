#include "designer/document/jvx/APRTPDMRec.h"
#include "designer/document/DesignerDoc.h"
#include "designer/document/DocumentClasses.h"
#include "designer/document/jvx/JVXArchive.h"
#include "designer/elements/FormElement.h"
#include "platform/framework/Exceptions.h"
#include "tests/support/IconvTranslator.h"
#include "tests/support/JvxBytes.h"

#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

Bytes StoreRecord(int version, const std::function<void(CAPRTPDMRec&)>& fill = {})
{
    return StoreJvx(version, [&](CJVXArchive& ar) {
        CAPRTPDMRec record;
        if (fill)
            fill(record);
        record.ExchangeJVX(ar);
    });
}

// A form of the file: its version, and whether host text goes through a
// translator.
struct Form
{
    const char* name;
    int version;
    bool translated;
};

TEST(APRTPDMRecTest, LineLengthFollowsTheVersion)
{
    // Characters before CR LF, for versions 1 to 28.
    const int expected[28] = {233, 233, 246, 255, 255, 255, 255, 511, 511, 511, 512, 512, 512, 512,
                              512, 512, 512, 513, 513, 513, 513, 513, 513, 513, 513, 513, 513, 513};
    for (int version = 1; version <= 28; ++version) {
        SCOPED_TRACE(version);
        const int characters = expected[version - 1] + 2;
        const size_t bytesPerCharacter = version <= 18 ? 1 : 2;
        const Bytes line = StoreRecord(version);
        ASSERT_EQ(line.size(), characters * bytesPerCharacter);
        EXPECT_EQ(line[line.size() - 2 * bytesPerCharacter], 0x0D);
        EXPECT_EQ(line[line.size() - bytesPerCharacter], 0x0A);
    }
    // Versions outside 1 to 28 count as 28.
    EXPECT_EQ(StoreRecord(40).size(), 2u * (513 + 2));
}

TEST(APRTPDMRecTest, FieldsOfALineInOrder)
{
    const Bytes line = StoreRecord(3, [](CAPRTPDMRec& r) {
        r.m_sequence.SetValue(7);
        r.m_opcode.SetValue(QStringLiteral("COPY"));
        r.m_sourceSign.SetValue(QStringLiteral("+"));
        r.m_sourceLine.SetValue(1);
        r.m_sourceFirstColumn.SetValue(12);
        r.m_sourceLastColumn.SetValue(20);
        r.m_destLine.SetValue(5);
        r.m_destOffsetY.SetValue(30);
        r.m_destFirstColumn.SetValue(2);
        r.m_destOffsetX.SetValue(-15);
        r.m_destLastColumn.SetValue(10);
        r.m_comparison.SetValue(QStringLiteral("EQ"));
        r.m_data.SetValue(QStringLiteral("DATA"));
        r.m_description.SetValue(QStringLiteral("Desc"));
        r.m_lineCount.SetValue(2);
        r.m_fontIndex.SetValue(QStringLiteral("3"));
        r.m_options[0].SetValue(QStringLiteral("Y"));
        r.m_flag.SetValue(QStringLiteral("1"));
        r.m_destWidth.SetValue(1440);
        r.m_destHeight.SetValue(720);
    });
    const std::string expected = std::string("  0007COPY+001012020 0050030002-015010EQ") + "DATA"
                                 + std::string(128, ' ') + "Desc" + std::string(46, ' ')
                                 + "00" // filler of versions 1 to 3
                                 + "0023Y    1001440000720\r\n";
    EXPECT_EQ(std::string(line.begin(), line.end()), expected);
}

// The record's fields written one by one in line order, each through its
// own class: what a record's line must hold in every form of the file.
Bytes FieldByField(CAPRTPDMRec& r, int version, ITranslator* systemText)
{
    return StoreJvx(
        version,
        [&](CJVXArchive& ar) {
            for (CFixedLenString* field : {&r.m_unused1, &r.m_unused2})
                field->ExchangeJVX(ar);
            r.m_sequence.ExchangeJVX(ar);
            r.m_opcode.ExchangeJVX(ar);
            r.m_sourceSign.ExchangeJVX(ar);
            for (CFixedLenNum* field : {&r.m_sourceLine, &r.m_sourceFirstColumn, &r.m_sourceLastColumn})
                field->ExchangeJVX(ar);
            r.m_destSign.ExchangeJVX(ar);
            for (CFixedLenNum* field :
                 {&r.m_destLine, &r.m_destOffsetY, &r.m_destFirstColumn, &r.m_destOffsetX, &r.m_destLastColumn})
                field->ExchangeJVX(ar);
            r.m_comparison.ExchangeJVX(ar);
            r.m_data.ExchangeJVX(ar);
            r.m_description.ExchangeJVX(ar);
            if (version <= 3) {
                CFixedLenNum filler(2);
                filler.ExchangeJVX(ar);
            }
            r.m_lineCount.ExchangeJVX(ar);
            r.m_fontIndex.ExchangeJVX(ar);
            for (CFixedLenString& option : r.m_options)
                option.ExchangeJVX(ar);
            if (version >= 3) {
                r.m_flag.ExchangeJVX(ar);
                r.m_destWidth.ExchangeJVX(ar);
                r.m_destHeight.ExchangeJVX(ar);
            }
            if (version >= 4) {
                r.m_paramNumber.ExchangeJVX(ar);
                r.m_name.ExchangeJVX(ar);
            }
            if (version >= 8)
                r.m_longData.ExchangeJVX(ar);
            if (version >= 11)
                r.m_barcodeLetter.ExchangeJVX(ar);
            if (version >= 18)
                r.m_resourceId.ExchangeJVX(ar);
            ar.WriteLineEnd();
        },
        systemText);
}

// Every field of a record filled from a seed: numbers of every size and
// sign (wider than their fields too), texts empty, short, cut, with
// characters beyond Latin-1.
void FillFromSeed(CAPRTPDMRec& r, unsigned seed)
{
    std::mt19937 random(seed);
    const auto number = [&](CFixedLenNum& field) {
        static const int kSizes[] = {1, 10, 1000, 100000, 10000000};
        const int size = kSizes[random() % std::size(kSizes)];
        field.SetValue(static_cast<int>(random() % (2 * size + 1)) - size);
    };
    const auto text = [&](CFixedLenString& field) {
        static const char16_t kCharacters[] = u"AZaz09 -+#\u00E9\u00A3\u0101";
        const int length = static_cast<int>(random() % static_cast<unsigned>(field.GetWidth() + 3));
        QString value;
        for (int i = 0; i < length; ++i)
            value += QChar(kCharacters[random() % (std::size(kCharacters) - 1)]);
        field.SetValue(value);
    };
    for (CFixedLenNum* field : {&r.m_sequence, &r.m_sourceLine, &r.m_sourceFirstColumn, &r.m_sourceLastColumn,
                                &r.m_destLine, &r.m_destOffsetY, &r.m_destFirstColumn, &r.m_destOffsetX,
                                &r.m_destLastColumn, &r.m_lineCount, &r.m_destWidth, &r.m_destHeight, &r.m_paramNumber})
        number(*field);
    for (CFixedLenString* field :
         {&r.m_unused1, &r.m_unused2, &r.m_opcode, &r.m_sourceSign, &r.m_destSign, &r.m_comparison,
          static_cast<CFixedLenString*>(&r.m_data), static_cast<CFixedLenString*>(&r.m_description), &r.m_fontIndex,
          &r.m_flag, &r.m_name, static_cast<CFixedLenString*>(&r.m_longData), &r.m_barcodeLetter, &r.m_resourceId})
        text(*field);
    for (CFixedLenString& option : r.m_options)
        text(option);
}

TEST(APRTPDMRecTest, ALineReachesTheFileInOneWriteWithTheBytesOfItsFieldsWrittenOneByOne)
{
    IconvTranslator system("IBM285", TranslatorMode::PcToHost);
    IconvTranslator user("IBM285", TranslatorMode::PcToHost);
    const auto fillEdges = [](CAPRTPDMRec& r) {
        r.m_sequence.SetValue(12);
        r.m_opcode.SetValue(QStringLiteral("MOVE"));
        r.m_sourceSign.SetValue(QStringLiteral("-"));
        r.m_sourceLine.SetValue(-7);
        r.m_sourceLastColumn.SetValue(999);
        r.m_destLine.SetValue(1000);
        r.m_destOffsetX.SetValue(-1440);
        r.m_destOffsetY.SetValue(-99999);
        r.m_destWidth.SetValue(123456);
        r.m_destHeight.SetValue(1234567);
        r.m_comparison.SetValue(QStringLiteral("NE"));
        // A character the 8-bit form lacks, and one it has above ASCII.
        r.m_data.SetValue(QString::fromUtf16(u"Data \u0101 \u00E9"));
        r.m_description.SetValue(QStringLiteral("A description"));
        r.m_options[4].SetValue(QStringLiteral("Y"));
        r.m_name.SetValue(QStringLiteral("FIELDNAME1"));
        r.m_longData.SetValue(QString(300, QLatin1Char('L')));
        r.m_resourceId.SetValue(QStringLiteral("R"));
    };

    const Form forms[] = {
        {"version 3, 8-bit", 3, false},        {"version 8, 8-bit", 8, false},
        {"version 18, 8-bit", 18, false},      {"version 19, raw UTF-16", 19, false},
        {"version 27, raw UTF-16", 27, false}, {"version 28, raw UTF-16", 28, false},
        {"version 28, IBM285", 28, true},
    };
    // The edges, an empty record, and records filled from seeds.
    std::vector<std::pair<std::string, std::unique_ptr<CAPRTPDMRec>>> records;
    records.emplace_back("edges", std::make_unique<CAPRTPDMRec>());
    fillEdges(*records.back().second);
    records.emplace_back("empty", std::make_unique<CAPRTPDMRec>());
    // A field written whole, a number or text, just before an empty user
    // field, whose blanks must not take what the field before left past
    // its end.
    records.emplace_back("full fields before empty user fields", std::make_unique<CAPRTPDMRec>());
    records.back().second->m_destLastColumn.SetValue(999);
    records.back().second->m_comparison.SetValue(QStringLiteral("EQ"));
    records.back().second->m_name.SetValue(QStringLiteral("NAMEOFTEN1"));
    records.emplace_back("a full user field before an empty one", std::make_unique<CAPRTPDMRec>());
    records.back().second->m_data.SetValue(QString(132, QLatin1Char('D')));
    records.back().second->m_longData.SetValue(QStringLiteral("L"));
    for (unsigned seed = 1; seed <= 12; ++seed) {
        records.emplace_back("seed " + std::to_string(seed), std::make_unique<CAPRTPDMRec>());
        FillFromSeed(*records.back().second, seed);
    }
    for (auto& [name, held] : records) {
        CAPRTPDMRec& record = *held;
        for (const Form& form : forms) {
            SCOPED_TRACE(name + ", " + form.name);
            SetUserDataTranslator(form.translated ? &user : nullptr);
            ITranslator* systemText = form.translated ? &system : nullptr;
            const CountedJvx gathered = StoreJvxCounted(
                form.version, [&](CJVXArchive& ar) { record.ExchangeJVX(ar); }, systemText);
            EXPECT_EQ(gathered.writes, 1);
            EXPECT_EQ(gathered.bytes, FieldByField(record, form.version, systemText));
        }
    }
    SetUserDataTranslator(nullptr);
}

// User text goes through the user's translator even when system text has
// none: the line is then written field by field, not as one raw block.
TEST(APRTPDMRecTest, UserTextKeepsItsTranslatorWhereSystemTextHasNone)
{
    IconvTranslator user("IBM285", TranslatorMode::PcToHost);
    CAPRTPDMRec record;
    FillFromSeed(record, 3);
    record.m_data.SetValue(QStringLiteral("USER DATA"));
    SetUserDataTranslator(&user);
    const Bytes line = StoreJvx(28, [&](CJVXArchive& ar) { record.ExchangeJVX(ar); });
    EXPECT_EQ(line, FieldByField(record, 28, nullptr));
    SetUserDataTranslator(nullptr);
    // The data field in host bytes: one byte a character, not UTF-16.
    EXPECT_LT(line.size(), 2u * (513 + 2));
}

TEST(APRTPDMRecTest, OpcodesGiveRecordTypes)
{
    struct Case
    {
        const char* name;
        const char* opcode;
        const char* barcode;
        int type;
        bool valid;
    };
    const Case cases[] = {
        {"copy", "COPY", "", FormElementType::Source, true},
        {"copy with barcode", "COPY", "A", FormElementType::Barcode, true},
        {"move", "MOVE", "", FormElementType::Text, true},
        {"move with barcode", "MOVE", "B", FormElementType::Barcode, true},
        {"graphic", "GRPH", "", FormElementType::Image, true},
        {"overlay", "OVL", "", FormElementType::Image, true},
        {"loop", "LOOP", "", FormElementType::Loop, true},
        {"end loop", "ENDL", "", FormElementType::EndLoop, false},
        {"break loop", "BRKL", "", FormElementType::BreakLoop, false},
        {"if", "IF", "", FormElementType::Conditional, true},
        {"if page", "IFP", "", FormElementType::Conditional, true},
        {"end if", "ENDI", "", FormElementType::EndConditional, false},
        {"output", "OUTP", "", FormElementType::Output, true},
        {"call", "CALL", "", FormElementType::ExitProgram, true},
        {"parameter", "PARM", "", FormElementType::ExitParam, true},
        {"variable", "VAR", "", FormElementType::Variable, true},
        {"blank", "BLNK", "", FormElementType::Eraser, true},
        {"barcode", "BARC", "", FormElementType::Barcode, true},
        {"xml element", "XMLE", "", FormElementType::XmlElement, true},
        {"xml attribute", "XMLA", "", FormElementType::XmlAttribute, true},
        {"xml comment", "XMLC", "", FormElementType::XmlComment, true},
        {"xml instruction", "XMLI", "", FormElementType::XmlInstruction, true},
        {"end xml", "ENDX", "", FormElementType::EndXmlElement, false},
        {"resource", "RES", "", FormElementType::Resource, true},
        {"lower case", "copy", "", FormElementType::BlankRecord, false},
        {"unknown", "ZZZZ", "", FormElementType::BlankRecord, false},
        {"empty", "", "", FormElementType::BlankRecord, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes line = StoreRecord(28, [&](CAPRTPDMRec& r) {
            r.m_opcode.SetValue(QString::fromLatin1(c.opcode));
            r.m_barcodeLetter.SetValue(QString::fromLatin1(c.barcode));
        });
        JvxReader in(line, 28);
        CAPRTPDMRec record;
        record.ExchangeJVX(in.Archive());
        EXPECT_EQ(record.GetType(), c.type);
        EXPECT_EQ(record.IsValid() != FALSE, c.valid);
        EXPECT_FALSE(record.IsEndOfData());
        EXPECT_EQ(record.CreateElement(in.Archive()) == nullptr, true) << "no kind is registered here";
    }
}

// Nothing left at the top level ends the records; the data ending inside a
// record, or before a container's end record, is a file that was cut.
TEST(APRTPDMRecTest, EndOfDataEndsTheRecordsOnlyBetweenThem)
{
    const Bytes full = StoreRecord(18, [](CAPRTPDMRec& r) { r.m_opcode.SetValue(QStringLiteral("COPY")); });
    enum Outcome {
        kRead,
        kQuietEnd,
        kCut
    };
    struct Case
    {
        const char* name;
        Bytes file;
        bool insideContainer;
        Outcome outcome;
    };
    const Case cases[] = {
        {"nothing left", Bytes{}, false, kQuietEnd},
        {"nothing left inside a container", Bytes{}, true, kCut},
        {"cut inside the description", Bytes(full.begin(), full.begin() + 200), false, kCut},
        {"cut one character short", Bytes(full.begin(), full.end() - 3), false, kCut},
        {"last record without its line end", Bytes(full.begin(), full.end() - 2), false, kRead},
        {"complete", full, false, kRead},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JvxReader in(c.file, 18);
        CAPRTPDMRec record;
        if (c.insideContainer)
            record.SetParent(reinterpret_cast<CFormElement*>(&record)); // only compared
        try {
            record.ExchangeJVX(in.Archive());
            EXPECT_NE(c.outcome, kCut) << "the cut record was taken";
        } catch (CArchiveException& e) {
            EXPECT_EQ(c.outcome, kCut);
            EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
            continue;
        }
        EXPECT_EQ(record.IsValid() != FALSE, c.outcome == kRead);
        EXPECT_EQ(record.IsEndOfData() != FALSE, c.outcome == kQuietEnd);
        EXPECT_EQ(record.GetType(), c.outcome == kRead ? FormElementType::Source : FormElementType::BlankRecord);
    }
}

// Every field of a record is written whole: a line that ends before the
// version's fields do was cut short and is refused at its own start, so
// that the reader can name the line; the next line is never read as part
// of it. A file that ends inside a record is cut.
TEST(APRTPDMRecTest, ALineOrAFileEndingEarlyIsRefused)
{
    IconvTranslator system("IBM285", TranslatorMode::PcToHost);
    IconvTranslator user("IBM285", TranslatorMode::PcToHost);
    IconvTranslator systemIn("IBM285", TranslatorMode::HostToPc);
    IconvTranslator userIn("IBM285", TranslatorMode::HostToPc);
    const auto first = [](CAPRTPDMRec& r) {
        r.m_sequence.SetValue(7);
        r.m_opcode.SetValue(QStringLiteral("COPY"));
        r.m_data.SetValue(QStringLiteral("DATA"));
        r.m_description.SetValue(QStringLiteral("Desc"));
        r.m_destHeight.SetValue(345);
        r.m_name.SetValue(QStringLiteral("FIELD"));
        r.m_longData.SetValue(QStringLiteral("LONG"));
    };
    const auto second = [](CAPRTPDMRec& r) {
        r.m_sequence.SetValue(8);
        r.m_opcode.SetValue(QStringLiteral("BLNK"));
        r.m_data.SetValue(QStringLiteral("NEXT"));
    };
    const Form forms[] = {
        {"version 18, 8-bit", 18, false},
        {"version 28, raw UTF-16", 28, false},
        {"version 28, IBM285", 28, true},
    };
    // Characters of the first line kept, in the field layout of versions
    // 18 to 28: opcode to 10, data from 40, height to 244, name to 255.
    struct Cut
    {
        const char* name;
        int kept;
        bool lineEnd; // false: the file ends there
    };
    const Cut cuts[] = {
        {"line ends after the opcode", 10, true},       {"line ends inside the data", 42, true},
        {"line ends after the last number", 244, true}, {"line ends inside the long data", 257, true},
        {"line ends before the last field", 512, true}, {"whole line", 513, true},
        {"file ends inside the data", 42, false},       {"file ends after the last number", 244, false},
    };
    for (const Form& form : forms) {
        SetUserDataTranslator(form.translated ? &user : nullptr);
        ITranslator* out = form.translated ? &system : nullptr;
        const Bytes line = StoreJvx(
            form.version,
            [&](CJVXArchive& ar) {
                CAPRTPDMRec r;
                first(r);
                r.ExchangeJVX(ar);
            },
            out);
        const Bytes next = StoreJvx(
            form.version,
            [&](CJVXArchive& ar) {
                CAPRTPDMRec r;
                second(r);
                r.ExchangeJVX(ar);
            },
            out);
        const size_t bytesPerCharacter = line.size() / (513 + 2);
        ASSERT_EQ(line.size(), (513 + 2) * bytesPerCharacter) << form.name;
        for (const Cut& cut : cuts) {
            SCOPED_TRACE(std::string(form.name) + ", " + cut.name);
            Bytes file(line.begin(), line.begin() + static_cast<long>(cut.kept * bytesPerCharacter));
            if (cut.lineEnd) {
                file.insert(file.end(), line.end() - static_cast<long>(2 * bytesPerCharacter), line.end());
                file.insert(file.end(), next.begin(), next.end());
            }
            SetUserDataTranslator(form.translated ? &userIn : nullptr);
            JvxReader in(file, form.version, form.translated ? &systemIn : nullptr);
            CAPRTPDMRec record;
            if (!cut.lineEnd) {
                try {
                    record.ExchangeJVX(in.Archive());
                    ADD_FAILURE() << "the cut record was taken";
                } catch (CArchiveException& e) {
                    EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
                }
                continue;
            }
            if (cut.kept < 513) {
                try {
                    record.ExchangeJVX(in.Archive());
                    ADD_FAILURE() << "the short line was taken";
                } catch (const JvxRecordNotHere& e) {
                    EXPECT_EQ(e.reason, QStringLiteral("the line ends after %1 of the 513 characters of its record; "
                                                       "it was cut short.")
                                            .arg(cut.kept));
                }
                EXPECT_EQ(in.Archive().Seek(0, CFile::current), 0) << "back at the start of the line";
                continue;
            }
            ASSERT_NO_THROW(record.ExchangeJVX(in.Archive()));
            EXPECT_EQ(record.GetType(), FormElementType::Source);
            EXPECT_EQ(record.m_data.GetValue(), QStringLiteral("DATA"));
            EXPECT_EQ(record.m_longData.GetValue(), QStringLiteral("LONG"));

            CAPRTPDMRec after;
            ASSERT_NO_THROW(after.ExchangeJVX(in.Archive()));
            EXPECT_EQ(after.GetType(), FormElementType::Eraser);
            EXPECT_EQ(after.m_sequence.GetShort(), 8);
            EXPECT_EQ(after.m_data.GetValue(), QStringLiteral("NEXT"));
            EXPECT_TRUE(in.Archive().IsAtEnd());
        }
        SetUserDataTranslator(nullptr);
    }
}

TEST(APRTPDMRecTest, ABadLineEndIsAnErrorForTheReader)
{
    Bytes line = StoreRecord(18);
    line[line.size() - 2] = 'X';
    line[line.size() - 1] = 'Y';
    line.push_back('Z');
    JvxReader in(line, 18);
    CAPRTPDMRec record;
    try {
        record.ExchangeJVX(in.Archive());
        FAIL() << "the record was accepted";
    } catch (CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::badIndex);
    }
}

TEST(APRTPDMRecTest, ResetKeepsDocumentParentAndEmptyMarks)
{
    CDesignerDoc doc;
    CAPRTPDMRec record(&doc);
    auto* parent = reinterpret_cast<CFormElement*>(&record); // only compared
    record.SetParent(parent);
    record.m_opcode.SetValue(QStringLiteral("LOOP"));
    record.m_sourceLine.SetValue(12);
    record.m_options[2].SetValue(QStringLiteral("X"));
    record.m_destLine.SetEmpty(TRUE);
    record.Reset();
    EXPECT_EQ(record.GetDocument(), &doc);
    EXPECT_EQ(record.GetParent(), parent);
    EXPECT_TRUE(record.m_opcode.GetValue().isEmpty());
    EXPECT_EQ(record.m_sourceLine.GetValue(), 0);
    EXPECT_FALSE(record.m_sourceLine.IsEmpty());
    EXPECT_TRUE(record.m_destLine.IsEmpty());
    EXPECT_TRUE(record.m_options[2].GetValue().isEmpty());
    EXPECT_EQ(record.GetType(), FormElementType::BlankRecord);
    EXPECT_FALSE(record.IsValid());
}

TEST(APRTPDMRecTest, SequenceNumbersComeFromTheDocumentsRunningCounter)
{
    CDesignerDoc doc;
    CAPRTPDMRec record(&doc);
    doc.m_jvxRecordCounter = 0;
    record.AssignSequenceNumber();
    EXPECT_EQ(record.m_sequence.GetValue(), 0);
    EXPECT_EQ(doc.m_jvxRecordCounter, 0);

    doc.m_jvxRecordCounter = 1;
    record.AssignSequenceNumber();
    EXPECT_EQ(record.m_sequence.GetValue(), 1);
    record.AssignSequenceNumber();
    EXPECT_EQ(record.m_sequence.GetValue(), 2);
    EXPECT_EQ(doc.m_jvxRecordCounter, 3);

    CAPRTPDMRec withoutDocument;
    withoutDocument.AssignSequenceNumber();
    EXPECT_EQ(withoutDocument.m_sequence.GetValue(), 0);
}

TEST(APRTPDMRecTest, ClearOptionFieldsEmptiesFields20To24Only)
{
    CAPRTPDMRec record;
    for (CFixedLenString& option : record.m_options)
        option.SetValue(QStringLiteral("Y"));
    record.m_fontIndex.SetValue(QStringLiteral("1"));
    record.m_flag.SetValue(QStringLiteral("1"));
    record.ClearOptionFields();
    for (const CFixedLenString& option : record.m_options)
        EXPECT_TRUE(option.GetValue().isEmpty());
    EXPECT_EQ(record.m_fontIndex.GetValue(), QStringLiteral("1"));
    EXPECT_EQ(record.m_flag.GetValue(), QStringLiteral("1"));
}

TEST(APRTPDMRecTest, FactoryRefusesTypesThatAreNeverMadeFromRecords)
{
    auto factory = [](CAPRTPDMRec&, CJVXArchive&) -> CFormElement* { return nullptr; };
    for (int type : {int(FormElementType::Address), int(FormElementType::Remark), int(FormElementType::EndLoop),
                     int(FormElementType::BlankRecord), int(FormElementType::BreakLoop), 0, 300})
        EXPECT_FALSE(RegisterRecordElementFactory(type, factory)) << type;
    EXPECT_FALSE(RegisterRecordElementFactory(FormElementType::Text, nullptr));
}

TEST(APRTPDMRecTest, ClassTableKnowsTheJvxClasses)
{
    RegisterDocumentClasses();
    struct Case
    {
        const char* name;
        const char* base;
        UINT schema;
    };
    const Case cases[] = {
        {"CAPRTPDMRec", "CObject", 28},
        {"CFixedLenNum", "CObject", 1},
        {"CFixedLenString", "CObject", 2},
        {"CFixedLenUserString", "CFixedLenString", 0},
        {"CFixedLenUserStringStripped", "CFixedLenUserString", 0},
        {"CTimeStamp", "CObject", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CRuntimeClass* runtimeClass = CRuntimeClass::FromName(c.name);
        ASSERT_NE(runtimeClass, nullptr);
        EXPECT_EQ(runtimeClass->GetStoredSchema(), c.schema);
        EXPECT_TRUE(runtimeClass->IsVersionable());
        ASSERT_NE(runtimeClass->baseClass, nullptr);
        EXPECT_STREQ(runtimeClass->baseClass->className, c.base);
    }
}

TEST(APRTPDMRecTest, AnArchiveNamingAnUnknownClassIsRefused)
{
    RegisterDocumentClasses();
    // A new class tag, schema 28, then the name "CAPRTPDMRex".
    const Bytes stream = Hex("FF FF 1C 00 0B 00") + Ascii("CAPRTPDMRex");
    try {
        Load(stream, [](CArchive& ar) { delete ar.ReadObject(nullptr); });
        FAIL() << "the object was read";
    } catch (CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::badClass);
    }
}

} // namespace
