// CLIENT.DAT: the queue window's state in its stored form, the columns
// (CQCol) it carries, and files the client cannot read.

#include "faxclient/ClientData.h"
#include "faxclient/ClientStrings.h"
#include "faxclient/FaxClientClasses.h"
#include "faxclient/QCol.h"
#include "tests/support/ArchiveBytes.h"
#include "tests/support/ClassTableCheck.h"
#include "tests/support/RowNames.h"
#include "tests/support/ScopedPrompts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

Bytes ReadBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? ToBytes(file.readAll()) : Bytes();
}

void WriteBytes(const QString& path, const Bytes& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(ToByteArray(bytes));
}

// The fields of a column as the file holds them after its tag.
Bytes ColumnFields(long long format, long long width, const char* title, long long field, long long position)
{
    return Long(7) + Long(format) + Long(width) + Text8(title) + Long(static_cast<long long>(strlen(title))) + Long(0)
           + Long(field) + Long(position);
}

Bytes FirstColumnTag()
{
    return Hex("FF FF") + Word(1) + Word(5) + Ascii("CQCol");
}

class ClientDataFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterFaxClientClasses();
        RegisterClientStrings();
        RegisterClientDataClasses();
        ASSERT_TRUE(m_folder.isValid());
        m_path = ClientDataPath(m_folder.path() + u'/');
    }

    // Two names, sort field 5 smallest first, the User and Retry Date
    // columns.
    static CClientData Sample()
    {
        CClientData data;
        data.userNames = {"ALICE", "BOB"};
        data.sortField = 5;
        data.sortDirection = 0;
        data.columns.push_back(std::make_unique<CQCol>(4));
        data.columns.back()->width = 60;
        data.columns.push_back(std::make_unique<CQCol>(16));
        data.columns.back()->width = 80;
        data.columns.back()->position = 1;
        return data;
    }

    static Bytes SampleBytes()
    {
        return Word(2) + Text8("ALICE") + Text8("BOB") + Long(5) + Long(0) + Word(2) + FirstColumnTag()
               + ColumnFields(0, 60, "User", 4, 0) + Hex("01 80") + ColumnFields(1, 80, "Retry Date", 16, 1);
    }

    static void ExpectDefaults(const CClientData& data)
    {
        EXPECT_TRUE(data.userNames.empty());
        EXPECT_EQ(data.sortField, 12);
        EXPECT_EQ(data.sortDirection, 1);
        EXPECT_TRUE(data.columns.empty());
    }

    QTemporaryDir m_folder;
    QString m_path;
    ScopedPromptAnswers m_prompts;
};

TEST_F(ClientDataFileTest, IsNamedClientDatInTheDataFolder)
{
    EXPECT_EQ(ClientDataPath(QStringLiteral("/data/")), QStringLiteral("/data/CLIENT.DAT"));
}

TEST_F(ClientDataFileTest, StoresNamesSortAndColumnsByteForByteAndReadsThemBack)
{
    ClientDataFile file;
    ASSERT_TRUE(file.Store(m_path, Sample()));
    EXPECT_EQ(ReadBytes(m_path), SampleBytes());

    CClientData loaded;
    file.Load(m_path, loaded);
    EXPECT_EQ(loaded.userNames, (std::vector<std::string>{"ALICE", "BOB"}));
    EXPECT_EQ(loaded.sortField, 5);
    EXPECT_EQ(loaded.sortDirection, 0);
    ASSERT_EQ(loaded.columns.size(), 2u);
    EXPECT_EQ(loaded.columns[1]->title, "Retry Date");
    EXPECT_EQ(loaded.columns[1]->width, 80);
    EXPECT_EQ(loaded.columns[1]->position, 1);
    EXPECT_TRUE(m_prompts->Recorded().empty());
}

TEST_F(ClientDataFileTest, NamesCarryTheirEightBitCharactersAndLongNamesTheLongLengthForm)
{
    CClientData data;
    const std::string accented("M\xdcLLER");
    const std::string longName(300, 'N');
    data.userNames = {accented, longName};
    ClientDataFile file;
    ASSERT_TRUE(file.Store(m_path, data));
    const Bytes expected = Word(2) + Bytes{6} + Bytes(accented.begin(), accented.end()) + Hex("FF") + Word(300)
                           + Bytes(longName.begin(), longName.end()) + Long(12) + Long(1) + Word(0);
    EXPECT_EQ(ReadBytes(m_path), expected);
    CClientData loaded;
    file.Load(m_path, loaded);
    EXPECT_EQ(loaded.userNames, data.userNames);
}

TEST_F(ClientDataFileTest, WithoutAFileTheDefaultsStandAndNothingIsShown)
{
    CClientData data;
    ClientDataFile().Load(m_path, data);
    ExpectDefaults(data);
    EXPECT_TRUE(m_prompts->Recorded().empty());
}

TEST_F(ClientDataFileTest, AFolderThatIsNotThereGivesMessage24690AndNothingIsWritten)
{
    const QString path = ClientDataPath(m_folder.filePath(QStringLiteral("missing/")));
    EXPECT_FALSE(ClientDataFile().Store(path, Sample()));
    ASSERT_EQ(m_prompts->Recorded().size(), 1u);
    EXPECT_EQ(m_prompts->Recorded()[0].text, QStringLiteral("Cannot create or read Data File"));
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(ClientDataFileTest, AFolderInItsPlaceIsReportedGivesTheDefaultsAndStays)
{
    ASSERT_TRUE(QDir().mkpath(m_path));
    ClientDataFile file;
    CClientData data = Sample();
    file.Load(m_path, data);
    ExpectDefaults(data);
    ASSERT_EQ(m_prompts->Recorded().size(), 1u);
    EXPECT_FALSE(file.Store(m_path, data));
    EXPECT_EQ(m_prompts->Recorded().size(), 2u);
    EXPECT_TRUE(QFileInfo(m_path).isDir());
}

struct DamagedCase
{
    const char* name;
    Bytes bytes;
};
void PrintTo(const DamagedCase& c, std::ostream* os)
{
    *os << c.name;
}

class DamagedClientData : public ClientDataFileTest, public ::testing::WithParamInterface<DamagedCase>
{};

TEST_P(DamagedClientData, GivesMessage24690OnceTheDefaultsAndIsKeptBeforeTheNextWrite)
{
    const DamagedCase& c = GetParam();
    WriteBytes(m_path, c.bytes);
    ClientDataFile file;
    CClientData data = Sample();
    file.Load(m_path, data);
    ExpectDefaults(data);
    ASSERT_EQ(m_prompts->Recorded().size(), 1u);
    EXPECT_EQ(m_prompts->Recorded()[0].text, QStringLiteral("Cannot create or read Data File"));

    ASSERT_TRUE(file.Store(m_path, data));
    EXPECT_EQ(ReadBytes(m_path + QStringLiteral(".damaged")), c.bytes);
    EXPECT_EQ(ReadBytes(m_path), Word(0) + Long(12) + Long(1) + Word(0));
    // Told at the read, not again when it was kept.
    EXPECT_EQ(m_prompts->Recorded().size(), 1u);

    // The new file reads; a later write keeps nothing more.
    CClientData again;
    file.Load(m_path, again);
    ASSERT_TRUE(file.Store(m_path, Sample()));
    EXPECT_EQ(ReadBytes(m_path + QStringLiteral(".damaged")), c.bytes);
    EXPECT_EQ(m_prompts->Recorded().size(), 1u);
}

const Bytes kHead = Word(1) + Text8("ALICE") + Long(12) + Long(1);

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedClientData,
    ::testing::Values(DamagedCase{"Empty", {}}, DamagedCase{"CutInAName", Word(1) + Bytes{5} + Ascii("AL")},
                      DamagedCase{"CutBeforeTheSortDirection", Word(1) + Text8("ALICE") + Long(12)},
                      DamagedCase{"CutInAColumn", kHead + Word(1) + FirstColumnTag() + Long(7) + Long(0)},
                      DamagedCase{"MoreColumnsCountedThanStored",
                                  kHead + Word(2) + FirstColumnTag() + ColumnFields(0, 0, "User", 4, 0)},
                      DamagedCase{"AnotherClassName", kHead + Word(1) + Hex("FF FF") + Word(1) + Word(5)
                                                          + Ascii("CQCox") + ColumnFields(0, 0, "User", 4, 0)},
                      DamagedCase{"AClassOfAnotherKind", kHead + Word(1) + Hex("FF FF") + Word(2) + Word(8)
                                                             + Ascii("CQrecord") + Word(310) + Word(473)},
                      DamagedCase{"SchemaTwo", kHead + Word(1) + Hex("FF FF") + Word(2) + Word(5) + Ascii("CQCol")
                                                   + ColumnFields(0, 0, "User", 4, 0)},
                      DamagedCase{"ANullColumn", kHead + Word(1) + Hex("00 00")},
                      DamagedCase{"TheSameColumnTwice",
                                  kHead + Word(2) + FirstColumnTag() + ColumnFields(0, 0, "User", 4, 0) + Hex("02 00")},
                      DamagedCase{"AHugeNameCount", Hex("FF FF FF FF FF FF") + Text8("A")}),
    NamedByRow);

TEST(QColumn, TakesTheFieldNameAndAlignsDatesAndTimesRight)
{
    RegisterFaxClientClasses();
    struct Case
    {
        const char* name;
        int field;
        const char* title;
        LONG format;
    } cases[] = {
        {"Text", 4, "User", 0},         {"Number", 18, "Retry Count", 0},  {"Date", 16, "Retry Date", 1},
        {"Time", 13, "Queued Time", 1}, {"LastField", 49, "Default49", 0},
    };
    for (const Case& c : cases) {
        const CQCol column(c.field);
        EXPECT_EQ(column.title, c.title) << c.name;
        EXPECT_EQ(column.titleLength, LONG(strlen(c.title))) << c.name;
        EXPECT_EQ(column.field, c.field) << c.name;
        EXPECT_EQ(column.mask, 7) << c.name;
        EXPECT_EQ(column.format, c.format) << c.name;
        EXPECT_EQ(column.width, 0) << c.name;
        EXPECT_EQ(column.reserved, 0) << c.name;
        EXPECT_EQ(column.position, 0) << c.name;
    }
}

TEST(QColumn, TheDefaultSetIsUserStatusRetryPriorityFromDestinationAttention)
{
    RegisterFaxClientClasses();
    std::vector<std::string> titles;
    for (int field : kDefaultColumnFields)
        titles.push_back(CQCol(field).title);
    EXPECT_EQ(titles, (std::vector<std::string>{"User", "Status", "Retry Date", "Retry Time", "Priority", "From",
                                                "Destination", "Attention"}));
}

TEST(QColumn, IsInTheClassTableWithSchemaOne)
{
    RegisterClientDataClasses();
    ExpectRegisteredClass({"CQCol", "CObject", 1});
}

} // namespace
