// The names the safe file save makes beside a target: a new empty file under
// the first free name of a pattern, never one that is there already; and the
// temporary files of a replacing save: one a killed save left goes with the
// next save of that file, one a running save writes stays.

#include "platform/framework/SafeFileSave.h"
#include "platform/framework/Exceptions.h"
#include "platform/framework/tests/FileTestHelpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

void saveText(const QString& path, const char* text)
{
    kwvd::SaveFileReplacing(path, [&](CFile& file) { file.Write(text, static_cast<UINT>(strlen(text))); });
}

// A save of path in a child process killed in the middle of its writing.
void saveKilledBeforeRename(const QString& path)
{
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        kwvd::SaveFileReplacing(path, [](CFile& file) {
            file.Write("half", 4);
            ::kill(::getpid(), SIGKILL);
        });
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
}

QStringList folderEntries(const QTemporaryDir& folder)
{
    return QDir(folder.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

TEST(SaveFileReplacing, TemporaryLeftByAKilledSaveGoesWithTheNextSave)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("QUEUE.DVQ"));
    writeFile(path, "old");
    // Files beside it that only look alike stay.
    writeFile(folder.filePath(QStringLiteral(".CLIENT.DAT.k3x9.tmp")), "other file's");
    writeFile(folder.filePath(QStringLiteral(".QUEUE.DVQ.notes.txt")), "user's");
    writeFile(folder.filePath(QStringLiteral(".QUEUE.DVQ.My Copy.tmp")), "user's");

    saveKilledBeforeRename(path);
    ASSERT_EQ(folderEntries(folder).size(), 5) << folderEntries(folder).join(u' ').toStdString();
    EXPECT_EQ(contentOf(path), QByteArray("old"));

    saveText(path, "new");

    EXPECT_EQ(contentOf(path), QByteArray("new"));
    EXPECT_EQ(folderEntries(folder),
              QStringList({QStringLiteral(".CLIENT.DAT.k3x9.tmp"), QStringLiteral(".QUEUE.DVQ.My Copy.tmp"),
                           QStringLiteral(".QUEUE.DVQ.notes.txt"), QStringLiteral("QUEUE.DVQ")}));
}

TEST(SaveFileReplacing, TemporaryOfASaveStillWritingStays)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("Darvel.dir"));

    kwvd::ReplacingFile running(path);
    running.File().Write("first", 5);
    saveText(path, "second");
    EXPECT_EQ(contentOf(path), QByteArray("second"));
    running.Commit();

    EXPECT_EQ(contentOf(path), QByteArray("first"));
    EXPECT_EQ(folderEntries(folder), QStringList({QStringLiteral("Darvel.dir")}));
}

TEST(SaveFileReplacing, FailedWriteLeavesNoTemporary)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("CLIENT.DAT"));
    writeFile(path, "old");

    EXPECT_THROW(kwvd::SaveFileReplacing(path,
                                         [](CFile& file) {
                                             file.Write("part", 4);
                                             AfxThrowFileException(CFileException::diskFull, ENOSPC,
                                                                   file.GetFilePath());
                                         }),
                 CFileException);

    EXPECT_EQ(contentOf(path), QByteArray("old"));
    EXPECT_EQ(folderEntries(folder), QStringList({QStringLiteral("CLIENT.DAT")}));
}

// A save that leaves the folder's entry to the system (a cache) replaces the
// file as whole as one forced all the way, and a failed one keeps the old.
TEST(SaveFileReplacing, EitherDurabilityReplacesTheFileWholeOrNotAtAll)
{
    struct Case
    {
        const char* name;
        kwvd::SaveDurability durability;
    };
    for (const Case& c :
         {Case{"forced", kwvd::SaveDurability::Forced}, Case{"file only", kwvd::SaveDurability::FileOnly}}) {
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const QString path = folder.filePath(QStringLiteral("QUEUE.DVQ"));
        writeFile(path, "old rows");
        kwvd::SaveFileReplacing(
            path, [](CFile& file) { file.Write("new rows", 8); }, c.durability);
        EXPECT_EQ(contentOf(path), QByteArray("new rows")) << c.name;
        EXPECT_THROW(kwvd::SaveFileReplacing(
                         path,
                         [](CFile& file) {
                             file.Write("half", 4);
                             AfxThrowFileException(CFileException::diskFull, ENOSPC, QString());
                         },
                         c.durability),
                     CFileException)
            << c.name;
        EXPECT_EQ(contentOf(path), QByteArray("new rows")) << c.name;
        EXPECT_EQ(folderEntries(folder), QStringList{QStringLiteral("QUEUE.DVQ")}) << c.name;
    }
}

TEST(CreateUnusedFileBeside, TakesTheFirstFreeNameOfThePattern)
{
    struct Case
    {
        const char* name;
        QStringList taken; // files there before
        const char* made;
    };
    const Case cases[] = {
        {"an empty folder", {}, "~IMG0001.BAK"},
        {"the first names taken", {QStringLiteral("~IMG0001.BAK"), QStringLiteral("~IMG0002.BAK")}, "~IMG0003.BAK"},
        {"a gap in the names", {QStringLiteral("~IMG0002.BAK")}, "~IMG0001.BAK"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        for (const QString& name : c.taken) {
            QFile file(folder.filePath(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("kept");
        }
        const QString target = folder.filePath(QStringLiteral("PLAIN"));

        const QString made = kwvd::CreateUnusedFileBeside(target, QStringLiteral("~IMG%1.BAK"));

        EXPECT_EQ(made, folder.filePath(QString::fromLatin1(c.made)));
        EXPECT_TRUE(QFileInfo(made).isFile());
        EXPECT_EQ(QFileInfo(made).size(), 0);
        for (const QString& name : c.taken) {
            QFile file(folder.filePath(name));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), QByteArray("kept")) << name.toStdString();
        }
    }
}

TEST(CreateUnusedFileBeside, FolderThatIsNotThereNamesTheTarget)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString target = folder.filePath(QStringLiteral("missing/PLAIN"));
    try {
        kwvd::CreateUnusedFileBeside(target, QStringLiteral("~IMG%1.BAK"));
        ADD_FAILURE() << "a name was made in a folder that is not there";
    } catch (const CFileException& error) {
        EXPECT_EQ(error.m_cause, CFileException::fileNotFound);
        EXPECT_EQ(error.m_lOsError, ENOENT);
        EXPECT_EQ(error.m_strFileName, target);
    }
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("missing"))));
}

// The file a save writes becomes the target at the rename: a reader that
// opens the target with a shared lock just after must not be refused by a
// lock the save still holds on it.
TEST(SaveFileReplacing, TheNewFileCarriesNoLockAReaderOfTheTargetWouldMeet)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("Darvel.dir"));

    kwvd::ReplacingFile running(path);
    running.File().Write("new", 3);
    CFile reader;
    CFileException error;
    EXPECT_TRUE(reader.Open(running.WritePath(), CFile::modeRead | CFile::shareDenyWrite, &error))
        << "refused with cause " << error.m_cause;
    reader.Close();
    running.Commit();
    EXPECT_EQ(contentOf(path), QByteArray("new"));
}

struct LockedReplaceCase
{
    const char* name;
    kwvd::SaveDurability durability;
};

class ReplaceFileUnderLock : public ::testing::TestWithParam<LockedReplaceCase>
{};

TEST_P(ReplaceFileUnderLock, ReplacesTheFileWholeKeepingItsRights)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("user.reg"));
    writeFile(path, "old and longer");
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
    // What a killed write left is written over.
    writeFile(path + QStringLiteral(".tmp"), "left by a killed write");

    kwvd::LockedReplace how;
    how.durability = GetParam().durability;
    const kwvd::UniqueFd written = kwvd::ReplaceFileUnderLock(path, "new", how);

    EXPECT_TRUE(written.IsOpen());
    EXPECT_EQ(contentOf(path), QByteArray("new"));
    struct stat status
    {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0600u);
    EXPECT_EQ(folderEntries(folder), QStringList{QStringLiteral("user.reg")});
}

TEST_P(ReplaceFileUnderLock, AFailedReplaceLeavesTheOldFileAndNoTemporary)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // A folder in the target's place: the rename fails.
    const QString path = folder.filePath(QStringLiteral("WIN.INI"));
    ASSERT_TRUE(QDir().mkdir(path));

    kwvd::LockedReplace how;
    how.durability = GetParam().durability;
    try {
        kwvd::ReplaceFileUnderLock(path, "new", how);
        ADD_FAILURE() << "no exception";
    } catch (const CFileException& error) {
        EXPECT_EQ(error.m_strFileName, path);
    }
    EXPECT_TRUE(QFileInfo(path).isDir());
    EXPECT_EQ(folderEntries(folder), QStringList{});
}

const LockedReplaceCase kLockedReplaceCases[] = {
    {"Forced", kwvd::SaveDurability::Forced},
    {"FileOnly", kwvd::SaveDurability::FileOnly},
    {"NotForced", kwvd::SaveDurability::NotForced},
};

INSTANTIATE_TEST_SUITE_P(Durabilities, ReplaceFileUnderLock, ::testing::ValuesIn(kLockedReplaceCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
