// The settings archive both programs share: sender names, then the
// directory's part; one file whatever the case of its name; no names lost.

#include "shared/faxdirectory/SettingsArchive.h"

#include "platform/framework/Exceptions.h"
#include "shared/faxdirectory/tests/DirectoryFixture.h"

#include <QDir>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <thread>

using faxdir::LoadSettingsArchive;
using faxdir::SettingsArchivePath;
using faxdir::StoreSettingsArchive;

using Names = std::vector<std::string>;

class SettingsArchive : public DirectoryFixture
{
protected:
    // What the fax addressing library stores when its user confirms.
    Names StoreAsLibrary(const std::string& sender)
    {
        CQorDir dir(DirVariant::Library);
        dir.SetCurrentPath(Path(QStringLiteral("Darvel.dir")));
        return StoreSettingsArchive(SettingsArchivePath(m_folder.path(), QStringLiteral("Darvel.dat")), dir, sender);
    }
};

TEST_F(SettingsArchive, SendersStoredByTheLibrarySurviveTheClientsStoreUnderItsOwnSpelling)
{
    EXPECT_EQ(StoreAsLibrary("Jane Smith"), Names{"Jane Smith"});
    EXPECT_EQ(StoreAsLibrary("Accounts"), (Names{"Accounts", "Jane Smith"}));
    // A sender already known keeps its place.
    EXPECT_EQ(StoreAsLibrary("Jane Smith"), (Names{"Accounts", "Jane Smith"}));
    const QString darvelDir = Path(QStringLiteral("Darvel.dir"));
    const Bytes expected = Word(2) + Text8("Accounts") + Text8("Jane Smith") + Text8(darvelDir.toUtf8().constData())
                           + Word(2) + Text8(darvelDir.toUtf8().constData()) + Text8("AS400 DIRECTORY");
    EXPECT_EQ(ReadFile(Path(QStringLiteral("Darvel.dat"))), expected);

    // The client saves its directory with no sender of its own.
    CQorDir client(DirVariant::Client);
    const QString clientDir = Path(QStringLiteral("default.dir"));
    client.SetCurrentPath(clientDir);
    const QString clientPath = SettingsArchivePath(m_folder.path(), QStringLiteral("DARVEL.DAT"));
    EXPECT_EQ(clientPath, Path(QStringLiteral("Darvel.dat")));
    EXPECT_EQ(StoreSettingsArchive(clientPath, client), (Names{"Accounts", "Jane Smith"}));
    EXPECT_EQ(QDir(m_folder.path()).entryList(QDir::Files), QStringList{"Darvel.dat"});

    Names senders;
    CQorDir library(DirVariant::Library);
    ASSERT_TRUE(LoadSettingsArchive(Path(QStringLiteral("Darvel.dat")), senders, library));
    EXPECT_EQ(senders, (Names{"Accounts", "Jane Smith"}));
    EXPECT_EQ(library.CurrentPath(), clientDir);
    EXPECT_EQ(library.RecentFiles(), (std::vector<QString>{clientDir, "AS400 DIRECTORY"}));
}

TEST_F(SettingsArchive, AMissingArchiveIsCreatedAsTheCallerSpellsIt)
{
    const QString path = SettingsArchivePath(m_folder.path() + u'/', QStringLiteral("DARVEL.DAT"));
    EXPECT_EQ(path, Path(QStringLiteral("DARVEL.DAT")));
    Names senders{"kept"};
    CQorDir dir(DirVariant::Client);
    dir.SetCurrentPath(QStringLiteral("/given.dir"));
    EXPECT_FALSE(LoadSettingsArchive(path, senders, dir));
    EXPECT_EQ(senders, Names{"kept"});
    EXPECT_EQ(dir.CurrentPath(), "/given.dir");

    EXPECT_EQ(StoreSettingsArchive(path, dir), Names{});
    EXPECT_TRUE(QFileInfo::exists(Path(QStringLiteral("DARVEL.DAT"))));
    EXPECT_EQ(ReadFile(path), Word(0) + Text8("/given.dir") + Word(2) + Text8("/given.dir") + Text8("AS400 DIRECTORY"));
}

TEST_F(SettingsArchive, OnlyAnEndRightAfterTheSenderNamesIsWhole)
{
    struct Case
    {
        const char* name;
        Bytes bytes;
        Names senders;
        const char* currentPath;
    };
    const Case cases[] = {
        {"an empty file", {}, {}, "/given.dir"},
        {"sender names only", Word(1) + Text8("Jane"), {"Jane"}, "/given.dir"},
        {"whole",
         Word(2) + Text8("Jane") + Text8("Bob") + Text8("/stored.dir") + Word(0),
         {"Jane", "Bob"},
         "/stored.dir"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = Path(QStringLiteral("Darvel.dat"));
        WriteFile(path, c.bytes);
        Names senders;
        CQorDir dir;
        dir.SetCurrentPath(QStringLiteral("/given.dir"));
        EXPECT_TRUE(LoadSettingsArchive(path, senders, dir));
        EXPECT_EQ(senders, c.senders);
        EXPECT_EQ(dir.CurrentPath(), c.currentPath);
        EXPECT_FALSE(QFileInfo::exists(path + ".damaged"));
    }
    EXPECT_TRUE(m_prompts.Texts().isEmpty()) << m_prompts.Texts().join(u'|').toStdString();
}

// Every cut but the two whole ends, and the files damaged by hand that
// broke the reader: kept aside at the load with one box, nothing taken from
// them, and the next store neither tells again nor writes over them.
TEST_F(SettingsArchive, ADamagedArchiveIsKeptAsideAtTheLoadWithOneBox)
{
    const Bytes names = Word(2) + Text8("Jane") + Text8("Bob");
    const Bytes whole = names + Text8("/stored.dir") + Word(2) + Text8("/stored.dir") + Text8("AS400 DIRECTORY");
    struct Case
    {
        std::string name;
        Bytes bytes;
    };
    std::vector<Case> cases;
    for (size_t length = 1; length < whole.size(); ++length) {
        if (length != names.size())
            cases.push_back(
                {"cut after " + std::to_string(length) + " bytes", Bytes(whole.begin(), whole.begin() + length)});
    }
    for (const char* file : {"darvel-dat-cut-in-current-path.dat", "darvel-dat-cut-in-sender-names.dat"}) {
        QFile fixture(QStringLiteral(KWVD_TEST_DATA_DIR "/") + QLatin1String(file));
        ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
        cases.push_back({file, ToBytes(fixture.readAll())});
    }
    cases.push_back({"a name running past the end", Word(1) + Hex("40") + Ascii("Jane")});
    cases.push_back({"a count past the data", Hex("FF FF FF FF FF 7F")});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_prompts.Renew();
        const QString path = Path(QStringLiteral("Darvel.dat"));
        QFile::remove(path + ".damaged");
        WriteFile(path, c.bytes);
        Names senders{"before"};
        CQorDir dir(DirVariant::Library);
        dir.SetCurrentPath(QStringLiteral("/given.dir"));
        EXPECT_TRUE(LoadSettingsArchive(path, senders, dir));
        EXPECT_EQ(senders, Names{"before"});
        EXPECT_EQ(dir.CurrentPath(), "/given.dir");
        EXPECT_EQ(dir.RecentFiles(), std::vector<QString>{});
        EXPECT_EQ(ReadFile(path + ".damaged"), c.bytes);
        EXPECT_FALSE(QFileInfo::exists(path));
        EXPECT_EQ(m_prompts.Texts(),
                  QStringList{
                      QStringLiteral("The settings file %1 could not be read. It was kept as %1.damaged.").arg(path)});

        EXPECT_EQ(StoreAsLibrary("Accounts"), Names{"Accounts"});
        EXPECT_EQ(ReadFile(path + ".damaged"), c.bytes);
        EXPECT_EQ(m_prompts.Texts().size(), 1);
    }
}

TEST_F(SettingsArchive, NamesDamagedAfterTheLoadAreKeptAsideAtTheStore)
{
    const QString path = Path(QStringLiteral("Darvel.dat"));
    const Bytes damaged = Word(3) + Text8("Jane") + Text8("Bob");
    WriteFile(path, damaged);
    EXPECT_EQ(StoreAsLibrary("Accounts"), Names{"Accounts"});
    EXPECT_EQ(ReadFile(path + ".damaged"), damaged);
    EXPECT_EQ(
        m_prompts.Texts(),
        QStringList{QStringLiteral("The settings file %1 could not be read. It was kept as %1.damaged.").arg(path)});
    // The new file is whole: the next store keeps its names.
    EXPECT_EQ(StoreAsLibrary("Jane"), (Names{"Jane", "Accounts"}));
    EXPECT_EQ(m_prompts.Texts().size(), 1);
}

TEST_F(SettingsArchive, AStoreReadsTheNamesOnlyOnceTheOtherProgramHasLetGo)
{
    StoreAsLibrary("Jane");
    // The lock the directory files of the folder are written under too.
    const int lock = ::open(QFile::encodeName(m_folder.path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(::flock(lock, LOCK_EX), 0);

    Names stored;
    std::thread client([&] {
        CQorDir dir(DirVariant::Client);
        dir.SetCurrentPath(Path(QStringLiteral("default.dir")));
        stored = StoreSettingsArchive(SettingsArchivePath(m_folder.path(), QStringLiteral("DARVEL.DAT")), dir);
    });
    // While the lock is held the other program writes its new sender.
    WriteFile(Path(QStringLiteral("Darvel.dat")), Word(2) + Text8("Bob") + Text8("Jane") + Text8("/x.dir") + Word(0));
    ::flock(lock, LOCK_UN);
    ::close(lock);
    client.join();
    EXPECT_EQ(stored, (Names{"Bob", "Jane"}));
}
