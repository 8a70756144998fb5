// The one advisory lock of shared files: readers share it, a writer waits
// for them and they for it, every wait ends at its bound with an error that
// names the file, and nobody goes on without it.

#include "platform/framework/FileLock.h"
#include "platform/framework/DamagedFileKeeper.h"
#include "platform/framework/Exceptions.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

namespace {

using kwvd::FileLock;
using namespace std::chrono_literals;

struct LockCase
{
    const char* name;
    FileLock::Mode held;
    FileLock::Mode asked;
    bool granted; // while the first is held
};

const LockCase kLockCases[] = {
    {"two readers share", FileLock::Mode::Shared, FileLock::Mode::Shared, true},
    {"a writer waits for a reader", FileLock::Mode::Shared, FileLock::Mode::Exclusive, false},
    {"a reader waits for a writer", FileLock::Mode::Exclusive, FileLock::Mode::Shared, false},
    {"a writer waits for a writer", FileLock::Mode::Exclusive, FileLock::Mode::Exclusive, false},
};

class FileLockModes : public ::testing::TestWithParam<LockCase>
{
protected:
    void SetUp() override { ASSERT_TRUE(m_folder.isValid()); }
    QString Path(const char* name) const { return m_folder.filePath(QString::fromLatin1(name)); }

    QTemporaryDir m_folder;
};

TEST_P(FileLockModes, OnTheFolderOfAFile)
{
    const LockCase& c = GetParam();
    const QString path = Path("Darvel.dir");
    FileLock first = FileLock::OnFolderOf(path, c.held);
    if (c.granted) {
        EXPECT_TRUE(FileLock::OnFolderOf(path, c.asked, 0ms).IsHeld());
    } else {
        try {
            FileLock::OnFolderOf(path, c.asked, 30ms);
            ADD_FAILURE() << "went on without the lock";
        } catch (const CFileException& error) {
            EXPECT_EQ(error.m_cause, CFileException::lockViolation);
            EXPECT_EQ(error.m_strFileName, path);
        }
    }
    // Let go, the lock is anyone's.
    first.Release();
    EXPECT_TRUE(FileLock::OnFolderOf(path, c.asked, 0ms).IsHeld());
    // No lock file is left beside the user's files.
    EXPECT_EQ(QDir(m_folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{});
}

TEST_P(FileLockModes, OnALockFile)
{
    const LockCase& c = GetParam();
    const QString lockPath = Path("spooler.lock");
    FileLock first = FileLock::OnLockFile(lockPath, c.held);
    EXPECT_EQ(FileLock::TryOnLockFile(lockPath, c.asked).IsHeld(), c.granted);
    if (!c.granted) {
        EXPECT_THROW(FileLock::OnLockFile(lockPath, c.asked, 30ms), CFileException);
    }
    first.Release();
    EXPECT_TRUE(FileLock::TryOnLockFile(lockPath, c.asked).IsHeld());
}

INSTANTIATE_TEST_SUITE_P(Modes, FileLockModes, ::testing::ValuesIn(kLockCases), [](const auto& info) {
    std::string name = info.param.name;
    for (char& c : name)
        if (c == ' ')
            c = '_';
    return name;
});

TEST(FileLock, AMissingFolderIsNamedAndNothingIsMade)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString missing = folder.filePath(QStringLiteral("gone"));
    try {
        FileLock::OnLockFile(missing + QStringLiteral("/user.reg.lock"), FileLock::Mode::Exclusive);
        ADD_FAILURE() << "locked in a missing folder";
    } catch (const CFileException& error) {
        EXPECT_EQ(error.m_cause, CFileException::fileNotFound);
        EXPECT_EQ(error.m_strFileName, missing);
    }
    EXPECT_THROW(FileLock::OnFolderOf(missing + QStringLiteral("/Darvel.dir"), FileLock::Mode::Shared), CFileException);
    EXPECT_FALSE(QFile::exists(missing));
}

TEST(FileLock, WorkRunsUnderTheLockAndItsExceptionComesOutWithTheLockLetGo)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("wvdBarcodes.dat"));
    bool heldWhileWorking = false;
    EXPECT_THROW(kwvd::WithFolderLock(path,
                                      [&] {
                                          try {
                                              FileLock::OnFolderOf(path, FileLock::Mode::Shared, 0ms);
                                          } catch (const CFileException&) {
                                              heldWhileWorking = true;
                                          }
                                          throw std::runtime_error("work failed");
                                      }),
                 std::runtime_error);
    EXPECT_TRUE(heldWhileWorking);
    EXPECT_TRUE(FileLock::OnFolderOf(path, FileLock::Mode::Exclusive, 0ms).IsHeld());
}

// The keeper of a file a reader could not make sense of.
class DamagedFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        QFile file(m_path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("damaged");
    }
    QByteArray Content(const QString& path) const
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    QTemporaryDir m_folder;
    QString m_path = m_folder.filePath(QStringLiteral("WvdFontsV2.dat"));
};

TEST_F(DamagedFile, ABusyFileIsNoDamage)
{
    kwvd::DamagedFileKeeper keeper;
    for (const CFileException::Cause cause : {CFileException::sharingViolation, CFileException::lockViolation}) {
        const CFileException busy(cause, 11, m_path);
        EXPECT_FALSE(keeper.OpenFailed(busy, m_path)) << cause;
    }
    EXPECT_FALSE(keeper.HasReadFailed());
    EXPECT_EQ(keeper.WriteKeeping(m_path, [] {}), QString());
    EXPECT_EQ(Content(m_path), QByteArray("damaged"));
}

TEST_F(DamagedFile, IsKeptBeforeTheWriteAndPutBackWhenItFails)
{
    kwvd::DamagedFileKeeper keeper;
    keeper.ReadFailed();
    EXPECT_THROW(keeper.WriteKeeping(m_path,
                                     [&] {
                                         EXPECT_FALSE(QFile::exists(m_path));
                                         throw std::runtime_error("disk full");
                                     }),
                 std::runtime_error);
    EXPECT_EQ(Content(m_path), QByteArray("damaged"));
    EXPECT_FALSE(QFile::exists(m_path + QStringLiteral(".damaged")));

    // Still damaged for the next write, which succeeds.
    const QString kept = keeper.WriteKeeping(m_path, [&] {
        QFile file(m_path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("new");
    });
    EXPECT_EQ(kept, m_path + QStringLiteral(".damaged"));
    EXPECT_EQ(Content(kept), QByteArray("damaged"));
    EXPECT_EQ(Content(m_path), QByteArray("new"));
    // Kept once: a later write has nothing to keep.
    EXPECT_EQ(keeper.WriteKeeping(m_path, [] {}), QString());
    EXPECT_EQ(Content(kept), QByteArray("damaged"));
}

TEST_F(DamagedFile, AFailureTheUserWasToldOfAtTheReadIsKeptWithoutTellingAgain)
{
    kwvd::DamagedFileKeeper keeper;
    keeper.ReadFailed();
    keeper.ReadFailureShown();
    EXPECT_EQ(keeper.WriteKeeping(m_path, [] {}), QString());
    EXPECT_EQ(Content(m_path + QStringLiteral(".damaged")), QByteArray("damaged"));
}

// Each damaged file the user was told was kept stays kept: a second and a
// third damaged file beside it take the next numbers.
TEST_F(DamagedFile, EachKeptCopyStaysUnderItsOwnNumber)
{
    const QByteArray contents[] = {"first damage", "second damage", "third damage"};
    QStringList kept;
    for (const QByteArray& content : contents) {
        QFile file(m_path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        kwvd::DamagedFileKeeper keeper;
        keeper.ReadFailed();
        kept << keeper.WriteKeeping(m_path, [&] {
            QFile written(m_path);
            ASSERT_TRUE(written.open(QIODevice::WriteOnly));
            written.write("sound");
        });
    }
    EXPECT_EQ(kept, (QStringList{m_path + ".damaged", m_path + ".2.damaged", m_path + ".3.damaged"}));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Content(kept.value(i)), contents[i]) << i;
    EXPECT_EQ(Content(m_path), QByteArray("sound"));
}

// A writer waiting on readers that keep coming gets the lock: while it
// waits, a new reader waits behind it.
TEST(FileLock, AWaitingWriterMakesNewReadersWait)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("Darvel.dat"));
    FileLock reading = FileLock::OnFolderOf(path, FileLock::Mode::Shared);
    std::atomic<bool> writerStarted{false};
    std::atomic<bool> writerHad{false};
    std::thread writer([&] {
        writerStarted = true;
        writerHad = FileLock::OnFolderOf(path, FileLock::Mode::Exclusive, 5s).IsHeld();
    });
    while (!writerStarted)
        std::this_thread::yield();
    // The writer is in line once a new reader can no longer pass; without
    // the writer a new reader shares the lock at once.
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    bool readerWaited = false;
    while (!readerWaited && std::chrono::steady_clock::now() < deadline) {
        try {
            FileLock::OnFolderOf(path, FileLock::Mode::Shared, 0ms);
            std::this_thread::sleep_for(1ms);
        } catch (const CFileException& error) {
            EXPECT_EQ(error.m_cause, CFileException::lockViolation);
            readerWaited = true;
        }
    }
    EXPECT_TRUE(readerWaited) << "new readers passed the waiting writer";
    reading.Release();
    writer.join();
    EXPECT_TRUE(writerHad);
}

} // namespace
