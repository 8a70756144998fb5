// QUEUE.DVQ: the bytes the queue document writes, an older record form read
// back, and damaged caches refused with the document left as it was.

#include "faxclient/FaxClientClasses.h"
#include "faxclient/Qrecord.h"
#include "faxclient/QueueDoc.h"
#include "faxclient/tests/QrecordTestSupport.h"
#include "tests/support/ArchiveBytes.h"

#include <gtest/gtest.h>

namespace {

// A record of blanks with its Ref, as the host sends it.
std::string Body(const char* ref)
{
    return HostRecord(473).At(QueueRecord::Offset(QueueRecord::kRefField, 310), Ebcdic(ref)).bytes();
}

Bytes ToBytesOf(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

// Version 3.10, 473 bytes: the WORDs and the long string form.
Bytes StoredRecord(const char* ref)
{
    return Word(310) + Word(473) + Hex("FF D9 01") + ToBytesOf(Body(ref));
}

class QueueCacheFile : public QrecordFixture
{
protected:
    void SetUp() override
    {
        QrecordFixture::SetUp();
        RegisterFaxClientClasses();
        UseIntl("dd/MM/yy", "/", 310);
    }

    // A list reply as the conversation hands it over.
    static void Receive(CQueueDoc& document, const char* ref)
    {
        document.OnHostMessage(11, "11QUEUE1NN", QByteArray::fromStdString(Body(ref)));
    }
};

TEST_F(QueueCacheFile, TwoRecordsAreWrittenAsTheFormatLaysThemOut)
{
    CQueueDoc document(m_conversation);
    document.SetFilterAndType("USER1", 12);
    Receive(document, "AAA001");
    Receive(document, "BBB002");

    const Bytes stored = Store([&](CArchive& ar) { document.Serialize(ar); });

    const Bytes expected = Text8("USER1") + Word(12)
                           + Word(2)
                           // the first record names its class
                           + Hex("FF FF 02 00 08 00") + Ascii("CQrecord")
                           + StoredRecord("AAA001")
                           // the second refers to the class written first
                           + Hex("01 80") + StoredRecord("BBB002");
    EXPECT_EQ(stored, expected);
}

TEST_F(QueueCacheFile, RecordOfTheFirstSchemaIsReadBack)
{
    const Bytes file = Text8("CLERK") + Word(21) + Word(1) + Hex("FF FF 01 00 08 00") + Ascii("CQrecord")
                       + Hex("FF D9 01") + ToBytesOf(Body("OLD001"));
    CQueueDoc document(m_conversation);

    Load(file, [&](CArchive& ar) { document.Serialize(ar); });

    EXPECT_EQ(document.Filter(), "CLERK");
    EXPECT_EQ(document.QueueType(), 21);
    ASSERT_EQ(document.Records().size(), 1u);
    CQrecord& record = *document.Records()[0];
    EXPECT_EQ(record.HostVersion(), 310);
    EXPECT_EQ(record.RecordLength(), 473);
    EXPECT_EQ(record.ToHostText(), Body("OLD001"));
}

TEST_F(QueueCacheFile, WrittenCacheReadsBackWhole)
{
    CQueueDoc written(m_conversation);
    written.SetFilterAndType("USER1", 13);
    Receive(written, "AAA001");
    Receive(written, "BBB002");
    const Bytes stored = Store([&](CArchive& ar) { written.Serialize(ar); });

    CQueueDoc read(m_conversation);
    Load(stored, [&](CArchive& ar) { read.Serialize(ar); });

    ASSERT_EQ(read.Records().size(), 2u);
    EXPECT_EQ(read.Records()[1]->ToHostText(), Body("BBB002"));
    EXPECT_EQ(read.QueueType(), 13);
}

struct DamagedCacheCase
{
    const char* name;
    Bytes afterHeader; // after filter, type and count 2
    CArchiveException::Cause cause;
};

void PrintTo(const DamagedCacheCase& c, std::ostream* os)
{
    *os << c.name;
}

class QueueCacheDamaged : public QueueCacheFile, public ::testing::WithParamInterface<DamagedCacheCase>
{};

TEST_P(QueueCacheDamaged, IsRefusedAndTheListStaysAsItWas)
{
    const DamagedCacheCase& c = GetParam();
    CQueueDoc document(m_conversation);
    Receive(document, "KEPT01");
    const Bytes file = Text8("") + Word(11) + Word(2) + c.afterHeader;

    try {
        Load(file, [&](CArchive& ar) { document.Serialize(ar); });
        ADD_FAILURE() << c.name << ": no exception";
    } catch (const CArchiveException& error) {
        EXPECT_EQ(error.m_cause, c.cause) << c.name;
    }
    ASSERT_EQ(document.Records().size(), 1u) << c.name;
    EXPECT_EQ(document.Records()[0]->GetField(QueueRecord::kRefField), "KEPT01") << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Caches, QueueCacheDamaged,
    ::testing::Values(
        DamagedCacheCase{"SecondReferenceToTheFirstRecord",
                         Hex("FF FF 02 00 08 00") + Ascii("CQrecord") + StoredRecord("AAA001") + Hex("02 00"),
                         CArchiveException::badIndex},
        DamagedCacheCase{"NullRecord", Hex("00 00 00 00"), CArchiveException::badIndex},
        DamagedCacheCase{"CountBeyondTheData", Hex("FF FF 02 00 08 00") + Ascii("CQrecord") + StoredRecord("AAA001"),
                         CArchiveException::endOfFile},
        DamagedCacheCase{"RecordCutShort",
                         Hex("FF FF 02 00 08 00") + Ascii("CQrecord") + Word(310) + Word(473) + Hex("FF"),
                         CArchiveException::endOfFile}),
    [](const ::testing::TestParamInfo<DamagedCacheCase>& info) { return std::string(info.param.name); });

TEST(QueueDocBlocks, NextBlockStartsAfterTheRecordsReceivedWhileItFitsFourDigits)
{
    struct Case
    {
        const char* name;
        int received;
        std::optional<int> next;
    };
    const Case cases[] = {
        {"AfterTheFirstBlock", 50, 51},
        {"LastNumberThatFits", 9998, 9999},
        {"WouldBeTenThousand", 9999, std::nullopt},
        {"FarBeyond", 20000, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CQueueDoc::NextBlockStart(c.received), c.next) << c.name;
}

TEST(QueueDocClass, IsInTheClientsClassTableWithSchemaOne)
{
    RegisterFaxClientClasses();
    const CRuntimeClass* found = CRuntimeClass::FromName("CQueueDoc");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found, &CQueueDoc::runtimeClass);
    EXPECT_EQ(found->schema, 1u);
}

} // namespace
