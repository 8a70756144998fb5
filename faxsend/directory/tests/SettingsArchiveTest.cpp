// The settings archive both programs share: sender names, then the
// directory's part; one file whatever the case of its name; no names lost.

#include "faxsend/directory/SettingsArchive.h"

#include "faxsend/directory/tests/DirectoryFixture.h"
#include "platform/framework/Exceptions.h"

#include <QDir>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <thread>

using faxdir::LoadSettingsArchive;
using faxdir::SettingsArchivePath;
using faxdir::StoreSettingsArchive;

namespace {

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

} // namespace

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
    EXPECT_EQ(QDir(m_folder.path()).entryList(QDir::Files), (QStringList{"Darvel.dat", "darvel.dat.lock"}));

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

TEST_F(SettingsArchive, AnEndOfFileInsideTheDirectorysPartIsAccepted)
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
        {"no recent files", Word(1) + Text8("Jane") + Text8("/stored.dir"), {"Jane"}, "/stored.dir"},
        {"recent files cut short", Word(0) + Text8("/stored.dir") + Word(3) + Text8("/a.dir"), {}, "/stored.dir"},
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
    }
}

TEST_F(SettingsArchive, DamagedSenderNamesAreRaisedOnLoadAndKeptAsideAtTheNextStore)
{
    struct Case
    {
        const char* name;
        Bytes bytes;
    };
    const Case cases[] = {
        {"names cut short", Word(3) + Text8("Jane") + Text8("Bob")},
        {"a name running past the end", Word(1) + Hex("40") + Ascii("Jane")},
        {"a count past the data", Hex("FF FF FF FF FF 7F")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_prompts.Renew();
        const QString path = Path(QStringLiteral("Darvel.dat"));
        QFile::remove(path + ".damaged");
        WriteFile(path, c.bytes);
        Names senders;
        CQorDir dir;
        EXPECT_THROW(LoadSettingsArchive(path, senders, dir), CArchiveException);

        EXPECT_EQ(StoreAsLibrary("Accounts"), Names{"Accounts"});
        EXPECT_EQ(ReadFile(path + ".damaged"), c.bytes);
        EXPECT_EQ(m_prompts.Texts(),
                  QStringList{
                      QStringLiteral("The directory file %1 could not be read. It was kept as %1.damaged.").arg(path)});
        // The new file is whole: the next store keeps its names.
        EXPECT_EQ(StoreAsLibrary("Jane"), (Names{"Jane", "Accounts"}));
        EXPECT_EQ(ReadFile(path + ".damaged"), c.bytes);
        EXPECT_EQ(m_prompts.Texts().size(), 1);
    }
}

TEST_F(SettingsArchive, AStoreReadsTheNamesOnlyOnceTheOtherProgramHasLetGo)
{
    StoreAsLibrary("Jane");
    const QString lockPath = Path(QStringLiteral("darvel.dat.lock"));
    const int lock = ::open(QFile::encodeName(lockPath).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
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
