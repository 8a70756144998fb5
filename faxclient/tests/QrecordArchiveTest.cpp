// The queue record in the queue cache: its stored form at schema 2, records
// of schema 1 (the host bytes alone), and stored records that cannot be a
// queue record.

#include "faxclient/tests/QrecordTestSupport.h"

#include "platform/framework/Exceptions.h"
#include "tests/support/ClassTableCheck.h"

#include <memory>

namespace {

class QrecordArchive : public QrecordFixture
{};

Bytes AsBytes(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

// The archive's 8-bit text of 255 bytes or more: FF, then a 16-bit length.
Bytes LongText8(const std::string& text)
{
    return Hex("FF") + Word(static_cast<long long>(text.size())) + AsBytes(text);
}

// An object of class CQrecord as the archive writes it first: the new-class
// tag, the schema, the name.
Bytes ClassTag(int schema)
{
    return Hex("FF FF") + Word(schema) + Word(8) + Ascii("CQrecord");
}

// The record read, converting through conversation as its document gives.
std::unique_ptr<CQrecord> ReadRecord(const Bytes& bytes, CHostConversation& conversation)
{
    std::unique_ptr<CQrecord> record;
    Load(bytes, [&](CArchive& ar) { record.reset(ar.ReadObject<CQrecord>()); });
    if (record)
        record->SetConversation(&conversation);
    return record;
}

TEST_F(QrecordArchive, StoresVersionLengthAndTheHostBytes)
{
    for (int version : {309, 310}) {
        SCOPED_TRACE(version);
        NewConversation();
        UseIntl("dd/MM/yy", "/", version);
        const int length = version >= 310 ? 473 : 469;
        const std::string host = HostRecord(length).At(27, Ebcdic("ABC123")).bytes();
        CQrecord record(host, &m_conversation);
        const Bytes stored = Store([&](CArchive& ar) { ar << &record; });
        EXPECT_EQ(stored, ClassTag(2) + Word(version) + Word(length) + LongText8(host));

        const auto loaded = ReadRecord(stored, m_conversation);
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(loaded->HostVersion(), version);
        EXPECT_EQ(loaded->RecordLength(), length);
        EXPECT_EQ(loaded->ToHostText(), host);
        EXPECT_EQ(loaded->GetField(7), "ABC123");
    }
}

TEST_F(QrecordArchive, ChangedFieldsAreStoredInHostForm)
{
    UseIntl("dd/MM/yy", "/", 310);
    CQrecord record(&m_conversation);
    record.SetField(7, "XYZ789");
    const Bytes stored = Store([&](CArchive& ar) { record.Serialize(ar); });
    const std::string host = HostRecord(473).At(27, Ebcdic("XYZ789")).bytes();
    EXPECT_EQ(stored, Word(310) + Word(473) + LongText8(host));
}

TEST_F(QrecordArchive, Schema1HoldsTheHostBytesAlone)
{
    // The shared values say 3.09: a loaded record takes its own length.
    UseIntl("dd/MM/yy", "/", 309);
    struct Row
    {
        int length;
        int version;
        int timeOffset; // of field 13
    };
    const Row rows[] = {{473, 310, 42}, {469, 309, 41}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.length);
        const std::string host = HostRecord(row.length).At(row.timeOffset, HexBytes("00 90 80 7F")).bytes();
        const auto loaded = ReadRecord(ClassTag(1) + LongText8(host), m_conversation);
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(loaded->RecordLength(), row.length);
        EXPECT_EQ(loaded->HostVersion(), row.version);
        EXPECT_EQ(loaded->GetField(13), "09:08:07");
        EXPECT_EQ(loaded->ToHostText(), host);
    }
}

TEST_F(QrecordArchive, Schema2TakesTheRecordLengthOfItsText)
{
    UseIntl("dd/MM/yy", "/", 310);
    // A longer text than the record: its first record-length bytes count.
    const std::string host = HostRecord(469).At(0, Ebcdic("F")).bytes();
    const auto loaded = ReadRecord(ClassTag(2) + Word(309) + Word(469) + LongText8(host + "more"), m_conversation);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->RecordLength(), 469);
    EXPECT_EQ(loaded->ToHostText(), host);
    EXPECT_EQ(loaded->GetField(0), "F");
}

TEST_F(QrecordArchive, WhatCannotBeAQueueRecordIsRefused)
{
    UseIntl("dd/MM/yy", "/", 310);
    const std::string long473(473, '\x40');
    struct Row
    {
        const char* name;
        Bytes bytes;
        CArchiveException::Cause cause;
    };
    const Row rows[] = {
        {"schema 3", ClassTag(3) + Word(310) + Word(473) + LongText8(long473), CArchiveException::badSchema},
        {"length 100", ClassTag(2) + Word(310) + Word(100) + Bytes{100} + Bytes(100, 0x40),
         CArchiveException::genericException},
        {"schema 1 of 300 bytes", ClassTag(1) + LongText8(std::string(300, '\x40')),
         CArchiveException::genericException},
        {"3.10 in 469 bytes", ClassTag(2) + Word(310) + Word(469) + LongText8(std::string(469, '\x40')),
         CArchiveException::genericException},
        {"text shorter than the record", ClassTag(2) + Word(310) + Word(473) + LongText8(std::string(400, '\x40')),
         CArchiveException::endOfFile},
        {"text cut off", ClassTag(2) + Word(310) + Word(473) + Hex("FF") + Word(473) + Bytes(10, 0x40),
         CArchiveException::endOfFile},
    };
    for (const Row& row : rows) {
        try {
            ReadRecord(row.bytes, m_conversation);
            ADD_FAILURE() << row.name << " was read";
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, row.cause) << row.name;
        }
    }
}

TEST(FaxClientClassTable, EveryClassIsRegisteredWithItsBaseAndSchema)
{
    // Every serialisable class of the client's archives, with its base and
    // the schema its load code is gated on.
    const ClassRow classes[] = {
        {"CQrecord", "CObject", 2},
        {"CDirEntry", "CObject", 1},
        {"CQorDir", "CObject", 1},
    };
    RegisterFaxClientClasses();
    for (const ClassRow& row : classes)
        ExpectRegisteredClass(row);
}

} // namespace
