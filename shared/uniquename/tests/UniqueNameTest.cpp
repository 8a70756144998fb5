// The file of unique names as computers find it: fixtures of REGPCUSR.LOG,
// what each computer gets and what the file holds afterwards.

#include "shared/uniquename/UniqueName.h"

#include "tests/support/FileSizeLimit.h"
#include "tests/support/ScopedEnvironment.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <vector>

namespace {

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(path);
    return file.readAll();
}

void WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Records of other computers ("F0000,AAAAAA;F0001,AAAAAB;" ...) up to at
// least size bytes, the letters counting up as the file's own would.
QByteArray Filler(qsizetype size)
{
    QByteArray bytes;
    QByteArray letters = "AAAAAA";
    for (int i = 0; bytes.size() < size; ++i) {
        bytes += "F" + QByteArray::number(i).rightJustified(4, '0') + ',' + letters + ';';
        for (qsizetype k = 5; k >= 0; --k) {
            if (letters[k] != 'Z') {
                letters[k] = static_cast<char>(letters[k] + 1);
                break;
            }
            letters[k] = 'A';
        }
    }
    return bytes;
}

// The file so that PC1's record starts 5 bytes before the 2048-byte mark:
// filler records of 13 bytes, the last one padded with blanks.
QByteArray AcrossTheBlockBoundary()
{
    QByteArray bytes = Filler(2043 - 13);
    bytes.insert(bytes.size() - 1, QByteArray(2043 - bytes.size(), ' '));
    EXPECT_EQ(bytes.size(), 2043);
    return bytes + "PC1,QQQQQQ;" + Filler(100);
}

struct Case
{
    const char* name;
    QByteArray before; // the file; "<missing>" for none
    UniqueNameStatus status;
    const char* letters;
    QByteArray after;       // the file afterwards
    QByteArray record = {}; // the record at fault, as shown
};

const QByteArray kMissing = "<missing>";

std::vector<Case> Cases()
{
    const QByteArray across = AcrossTheBlockBoundary();
    const QByteArray large = Filler(100000);
    return {
        {"empty file gets AAAAAA and holds exactly its record", "", UniqueNameStatus::Ok, "AAAAAA", "PC1,AAAAAA;"},
        {"missing file is made", kMissing, UniqueNameStatus::Ok, "AAAAAA", "PC1,AAAAAA;"},
        {"1-byte record is damage and gives no letters", "X", UniqueNameStatus::DamagedRecord, "", "X", "X"},
        {"1-byte ; gets AAAAAA", ";", UniqueNameStatus::Ok, "AAAAAA", ";PC1,AAAAAA;"},
        {"6-byte record is damage", "AAAAA;", UniqueNameStatus::DamagedRecord, "", "AAAAA;", "AAAAA"},
        {"another record cut in its letters is damage", "PC9,AB", UniqueNameStatus::DamagedRecord, "", "PC9,AB",
         "PC9,AB"},
        {"another record cut in its name is damage", "PC0,AAAAAA;\r\nOTH", UniqueNameStatus::DamagedRecord, "",
         "PC0,AAAAAA;\r\nOTH", "OTH"},
        {"own record found beside a damaged one", "PC1,AAAAAB;PC9,AB", UniqueNameStatus::Ok, "AAAAAB",
         "PC1,AAAAAB;PC9,AB"},
        {"own record cut in its letters is error 1", "PC0,AAAAAA;\r\nPC1,A", UniqueNameStatus::NoComma, "",
         "PC0,AAAAAA;\r\nPC1,A", "PC1,A"},
        {"AAAAAZ is followed by AAAABA", "PC0,AAAAAZ;", UniqueNameStatus::Ok, "AAAABA", "PC0,AAAAAZ;PC1,AAAABA;"},
        {"AZZZZZ is followed by BAAAAA", "PC0,AZZZZZ;", UniqueNameStatus::Ok, "BAAAAA", "PC0,AZZZZZ;PC1,BAAAAA;"},
        {"ZZZZZZ ends the letters and changes nothing", "PC0,AAAAAA;PC2,ZZZZZZ;", UniqueNameStatus::LettersExhausted,
         "", "PC0,AAAAAA;PC2,ZZZZZZ;"},
        {"own record is found and nothing written", "PC0,AAAAAA;PC1,AAAAAB;PC2,AAAAAC;", UniqueNameStatus::Ok, "AAAAAB",
         "PC0,AAAAAA;PC1,AAAAAB;PC2,AAAAAC;"},
        {"PC1 beside PC10 gets letters of its own", "PC10,AAAAAC;", UniqueNameStatus::Ok, "AAAAAD",
         "PC10,AAAAAC;PC1,AAAAAD;"},
        {"PC1 in the letters of another record is no match", "PC1X,AAAAAA;XPC1,AAAAAB;", UniqueNameStatus::Ok, "AAAAAC",
         "PC1X,AAAAAA;XPC1,AAAAAB;PC1,AAAAAC;"},
        {"blanks around records and parts are ignored", " PC0 , AAAAAA ;\r\n PC1 ,AAAAAB;\n", UniqueNameStatus::Ok,
         "AAAAAB", " PC0 , AAAAAA ;\r\n PC1 ,AAAAAB;\n"},
        {"a last record without ; gets one before the new record", "PC0,AAAAAA", UniqueNameStatus::Ok, "AAAAAB",
         "PC0,AAAAAA;PC1,AAAAAB;"},
        {"a file ending in NUL bytes is damage", QByteArray("CP\v\0\0\0", 6), UniqueNameStatus::DamagedRecord, "",
         QByteArray("CP\v\0\0\0", 6), "CP\\x0B\\x00\\x00\\x00"},
        {"a line break after the last ; needs no other", "PC0,AAAAAA;\n", UniqueNameStatus::Ok, "AAAAAB",
         "PC0,AAAAAA;\nPC1,AAAAAB;"},
        {"own record without ; at the end is found", "PC0,AAAAAA;PC1,AAAAAB", UniqueNameStatus::Ok, "AAAAAB",
         "PC0,AAAAAA;PC1,AAAAAB"},
        {"the first damaged record is named", "PC0,AAAAAC;junk;PC3,AB;;", UniqueNameStatus::DamagedRecord, "",
         "PC0,AAAAAC;junk;PC3,AB;;", "junk"},
        {"lower-case letters are damage", "PC0,AAAAAC;PC3,aaaaaz;", UniqueNameStatus::DamagedRecord, "",
         "PC0,AAAAAC;PC3,aaaaaz;", "PC3,aaaaaz"},
        {"own record without , is error 1", "PC0,AAAAAA;PC1;", UniqueNameStatus::NoComma, "", "PC0,AAAAAA;PC1;", "PC1"},
        {"own record with short letters is error 1", "PC1,ABC;PC0,AAAAAA;", UniqueNameStatus::NoComma, "",
         "PC1,ABC;PC0,AAAAAA;", "PC1,ABC"},
        {"the first of two own records counts", "PC1,AAAAAB;PC1,AAAAAC;", UniqueNameStatus::Ok, "AAAAAB",
         "PC1,AAAAAB;PC1,AAAAAC;"},
        {"record across the 2048-byte boundary is found", across, UniqueNameStatus::Ok, "QQQQQQ", across},
        {"record at the end of a large file is found", large + "PC1,QQQQQQ;", UniqueNameStatus::Ok, "QQQQQQ",
         large + "PC1,QQQQQQ;"},
        {"an overlong record is damage, named by its start", "PC0,AAAAAC;" + QByteArray(5000, 'x') + ",AAAAAZ;",
         UniqueNameStatus::DamagedRecord, "", "PC0,AAAAAC;" + QByteArray(5000, 'x') + ",AAAAAZ;",
         QByteArray(64, 'x') + "..."},
    };
}

class UniqueNameFile : public ::testing::Test
{
protected:
    QString Path() const { return m_folder.filePath(QStringLiteral("REGPCUSR.LOG")); }
    QTemporaryDir m_folder;
};

TEST_F(UniqueNameFile, FixturesGiveTheirLettersAndLeaveTheFileAsExpected)
{
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        QFile::remove(Path());
        if (c.before != kMissing)
            WriteAll(Path(), c.before);

        const UniqueNameOutcome outcome = FindOrAddUniqueName(Path(), "PC1");
        EXPECT_EQ(outcome.status, c.status) << c.name;
        EXPECT_EQ(outcome.letters, QByteArray(c.letters)) << c.name;
        EXPECT_EQ(outcome.added, c.after != c.before) << c.name;
        EXPECT_EQ(ReadAll(Path()), c.after) << c.name;
        EXPECT_EQ(outcome.record, c.record) << c.name;
    }
}

TEST_F(UniqueNameFile, SecondCallGivesTheSameLettersAndWritesNothing)
{
    WriteAll(Path(), "PC0,AAAAAA;");
    const UniqueNameOutcome first = FindOrAddUniqueName(Path(), "PC1");
    ASSERT_EQ(first.status, UniqueNameStatus::Ok);
    EXPECT_TRUE(first.added);
    const QByteArray afterFirst = ReadAll(Path());

    const UniqueNameOutcome second = FindOrAddUniqueName(Path(), "PC1");
    EXPECT_EQ(second.status, UniqueNameStatus::Ok);
    EXPECT_EQ(second.letters, first.letters);
    EXPECT_FALSE(second.added);
    EXPECT_EQ(ReadAll(Path()), afterFirst);
    EXPECT_EQ(afterFirst, QByteArray("PC0,AAAAAA;PC1,AAAAAB;"));
}

TEST_F(UniqueNameFile, NamesTheFileCannotHoldAreRefusedBeforeItIsTouched)
{
    for (const char* name : {"", "PC,1", "PC;1", "PC 1", "PC\t1", "ABCDEFGHIJKLMNOP"}) {
        SCOPED_TRACE(name);
        const UniqueNameOutcome outcome = FindOrAddUniqueName(Path(), QByteArray(name));
        EXPECT_EQ(outcome.status, UniqueNameStatus::NoComputerName) << name;
        EXPECT_FALSE(QFile::exists(Path())) << name;
    }
    // 15 characters is the longest name.
    EXPECT_EQ(FindOrAddUniqueName(Path(), "ABCDEFGHIJKLMNO").status, UniqueNameStatus::Ok);
}

TEST_F(UniqueNameFile, FileThatCannotBeOpenedFails)
{
    ASSERT_TRUE(QDir(m_folder.path()).mkdir(QStringLiteral("REGPCUSR.LOG")));
    EXPECT_EQ(FindOrAddUniqueName(Path(), "PC1").status, UniqueNameStatus::OpenFailed);
    EXPECT_EQ(FindOrAddUniqueName(m_folder.filePath(QStringLiteral("missing/REGPCUSR.LOG")), "PC1").status,
              UniqueNameStatus::OpenFailed);
    EXPECT_FALSE(QFile::exists(m_folder.filePath(QStringLiteral("missing"))));
}

TEST_F(UniqueNameFile, RecordThatCannotBeWrittenLeavesTheFileAsItWas)
{
    const QByteArray before = "PC0,AAAAAA;PC2,AAAAAB";
    WriteAll(Path(), before);
    UniqueNameOutcome outcome;
    {
        // Room for the ";" but not the record: nothing half-written stays.
        FileSizeLimitScope full(before.size() + 4);
        outcome = FindOrAddUniqueName(Path(), "PC1");
    }
    EXPECT_EQ(outcome.status, UniqueNameStatus::CloseFailed);
    EXPECT_TRUE(outcome.letters.isEmpty());
    EXPECT_FALSE(outcome.added);
    EXPECT_EQ(ReadAll(Path()), before);
}

TEST_F(UniqueNameFile, ProcessesStartedTogetherGetDifferentLetters)
{
    WriteAll(Path(), "PC0,AAAAAA;");
    constexpr int kRacers = 6;
    constexpr int kNamesEach = 100;
    const QString go = m_folder.filePath(QStringLiteral("go"));
    std::vector<std::unique_ptr<QProcess>> racers;
    for (int i = 0; i < kRacers; ++i) {
        auto racer = std::make_unique<QProcess>();
        racer->start(QStringLiteral(KWVD_UNIQUENAME_RACER),
                     {Path(), QStringLiteral("R%1N").arg(i), QString::number(kNamesEach), go});
        ASSERT_TRUE(racer->waitForStarted(10000));
        racers.push_back(std::move(racer));
    }
    // Each waits for the go file, so all search at once.
    WriteAll(go, "");
    std::set<QByteArray> letters;
    for (auto& racer : racers) {
        ASSERT_TRUE(racer->waitForFinished(30000));
        EXPECT_EQ(racer->exitCode(), 0) << racer->readAllStandardError().constData();
        for (const QByteArray& got : racer->readAllStandardOutput().split('\n')) {
            if (got.isEmpty())
                continue;
            EXPECT_EQ(got.size(), 6) << got.constData();
            EXPECT_TRUE(letters.insert(got).second) << got.constData() << " given twice";
        }
    }
    EXPECT_EQ(letters.size(), static_cast<size_t>(kRacers * kNamesEach));
    EXPECT_EQ(letters.count("AAAAAA"), 0u);

    // Every record is in the file whole, the letters one after another.
    const QByteArray file = ReadAll(Path());
    const QList<QByteArray> records = file.split(';');
    ASSERT_EQ(records.size(), kRacers * kNamesEach + 2) << file.constData();
    EXPECT_TRUE(records.last().isEmpty());
    QByteArray expected = "AAAAAA";
    for (qsizetype i = 1; i <= kRacers * kNamesEach; ++i) {
        expected = FindOrAddUniqueName(Path(), records[i].left(records[i].indexOf(','))).letters;
        EXPECT_EQ(records[i].mid(records[i].indexOf(',') + 1), expected) << i;
        EXPECT_EQ(letters.count(expected), 1u) << expected.constData();
    }
    EXPECT_EQ(ReadAll(Path()), file);
}

TEST(ComputerName, IsTheHostNameBeforeItsFirstDotUpperCasedAndCut)
{
    struct Row
    {
        const char* host;
        const char* expected;
    };
    const Row rows[] = {
        {"pc1", "PC1"},
        {"pc1.example.org", "PC1"},
        {"Office-Pc.local", "OFFICE-PC"},
        {"averyveryverylonghostname", "AVERYVERYVERYLO"},
        {"exactlyfifteen1.lan", "EXACTLYFIFTEEN1"},
        {"", ""},
    };
    ScopedEnv env("KWVD_COMPUTER_NAME");
    for (const Row& row : rows) {
        env.Set(QString::fromLatin1(row.host));
        EXPECT_EQ(ComputerName(), QByteArray(row.expected)) << row.host;
    }
}

TEST(ComputerName, WithoutTheSeamComesFromTheHostName)
{
    ScopedEnv env("KWVD_COMPUTER_NAME");
    env.Unset();
    const QByteArray name = ComputerName();
    ASSERT_FALSE(name.isEmpty());
    EXPECT_LE(name.size(), 15);
    EXPECT_FALSE(name.contains('.'));
    EXPECT_EQ(name, name.toUpper());
    char host[256] = {};
    ASSERT_EQ(::gethostname(host, sizeof host - 1), 0);
    EXPECT_TRUE(QByteArray(host).toUpper().startsWith(name));
}

} // namespace
