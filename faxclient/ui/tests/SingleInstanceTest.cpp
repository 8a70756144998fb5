// One client per user and display when many start at once: every start
// claims under the lock, exactly one listens and the others raise it; what
// the name's file was before a claim; and the running instance reads no
// more than one short line from a peer, whatever the peer does, without a
// faulty peer holding up the next start.

#include "faxclient/ui/SingleInstance.h"
#include "faxclient/ui/tests/InstanceSocketPeer.h"
#include "tests/support/RowNames.h"
#include "tests/support/ScopedEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <memory>
#include <vector>

#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

QString uniqueName()
{
    static int counter = 0;
    return QStringLiteral("SingleInstanceTest-%1-%2").arg(::getpid()).arg(++counter);
}

void removeClaimFiles(const QString& name)
{
    QFile::remove(CSingleInstance::SocketPath(name));
    QFile::remove(CSingleInstance::InstanceFolder() + u'/' + name + QLatin1String(".lock"));
}

// A start of its own: claims the name when every start is ready, then, as
// the instance, answers later starts until told to end.
class Start : public QThread
{
public:
    Start(QString name, std::latch& ready, std::atomic<int>& activated)
        : m_name(std::move(name)), m_ready(ready), m_activated(activated)
    {}

    std::atomic<bool> claimed{false};
    CSingleInstance::Claim claim = CSingleInstance::Claim::Failed;

protected:
    void run() override
    {
        CSingleInstance instance(m_name);
        instance.SetActivateHandler([this] { ++m_activated; });
        m_ready.arrive_and_wait();
        claim = instance.ClaimInstance();
        claimed = true;
        if (claim == CSingleInstance::Claim::First)
            exec();
    }

private:
    QString m_name;
    std::latch& m_ready;
    std::atomic<int>& m_activated;
};

TEST(SingleInstance, OfManyStartsAtOnceExactlyOneRunsAndTheOthersRaiseIt)
{
    constexpr int kStarts = 30;
    const QString name = uniqueName();
    std::latch ready(kStarts);
    std::atomic<int> activated{0};
    std::vector<std::unique_ptr<Start>> starts;
    for (int i = 0; i < kStarts; ++i) {
        starts.push_back(std::make_unique<Start>(name, ready, activated));
        starts.back()->start();
    }
    const bool allClaimed = ProcessEventsUntil([&] {
        for (const auto& start : starts)
            if (!start->claimed)
                return false;
        return true;
    });

    int first = 0;
    int raised = 0;
    for (const auto& start : starts) {
        first += start->claimed && start->claim == CSingleInstance::Claim::First;
        raised += start->claimed && start->claim == CSingleInstance::Claim::Raised;
    }
    for (const auto& start : starts) {
        start->quit();
        start->wait();
    }
    removeClaimFiles(name);

    ASSERT_TRUE(allClaimed);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(raised, kStarts - 1);
    EXPECT_EQ(activated.load(), kStarts - 1);
}

// A temporary and a runtime folder of the test's own: all they hold is the
// claim's.
struct OwnFolders
{
    QTemporaryDir temp;
    QTemporaryDir runtime;
    ScopedEnv tmpdir{"TMPDIR", temp.path()};
    ScopedEnv runtimeDir{"XDG_RUNTIME_DIR", runtime.path()};

    bool Valid() const { return temp.isValid() && runtime.isValid(); }
};

// What lies at the name's path when a start claims it.
enum class Found {
    Nothing,
    DeadRunsSocket,
    PlainFile
};

struct ClaimCase
{
    const char* name;
    Found found;
};

void PrintTo(const ClaimCase& c, std::ostream* os)
{
    *os << c.name;
}

class SingleInstanceClaimTest : public ::testing::TestWithParam<ClaimCase>
{};

TEST_P(SingleInstanceClaimTest, WhatNobodyAnswersOnIsTakenOverAndGoesWithTheInstance)
{
    const ClaimCase& c = GetParam();
    const OwnFolders folders;
    ASSERT_TRUE(folders.Valid());
    const QString name = uniqueName();
    const QString path = CSingleInstance::SocketPath(name);
    ASSERT_EQ(QFileInfo(path).absolutePath().toStdString(), QDir(folders.runtime.path()).absolutePath().toStdString());
    if (c.found == Found::DeadRunsSocket) {
        ASSERT_TRUE(LeaveDeadSocketFile(path));
    }
    if (c.found == Found::PlainFile) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    int activated = 0;
    {
        CSingleInstance instance(name);
        instance.SetActivateHandler([&] { ++activated; });
        ASSERT_EQ(instance.ClaimInstance(), CSingleInstance::Claim::First);
        EXPECT_TRUE(instance.Listening());

        InstancePeer start(path);
        ASSERT_TRUE(start.Connected());
        start.Send("activate\n");
        EXPECT_EQ(start.ReadToEnd(), QByteArray("ok\n"));
        // Made in a folder of its own that is gone again: the socket and the
        // claim's lock are all there is.
        EXPECT_EQ(QDir(folders.runtime.path())
                      .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name)
                      .join(u' ')
                      .toStdString(),
                  (name + u' ' + name + QLatin1String(".lock")).toStdString());
        EXPECT_EQ(QFileInfo(path).permissions()
                      & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
                  QFile::Permissions());
    }
    EXPECT_EQ(activated, 1);
    EXPECT_FALSE(QFileInfo::exists(path));
    removeClaimFiles(name);
}

INSTANTIATE_TEST_SUITE_P(Found, SingleInstanceClaimTest,
                         ::testing::Values(ClaimCase{"nothing", Found::Nothing},
                                           ClaimCase{"the socket of a run that crashed", Found::DeadRunsSocket},
                                           ClaimCase{"a plain file", Found::PlainFile}),
                         NamedByRow);

TEST(SingleInstance, AFileThatReplacedTheInstancesSocketStaysWhenTheInstanceEnds)
{
    const QString name = uniqueName();
    const QString path = CSingleInstance::SocketPath(name);
    {
        CSingleInstance instance(name);
        ASSERT_EQ(instance.ClaimInstance(), CSingleInstance::Claim::First);
        // A start that found this one gone put its own socket there.
        ASSERT_TRUE(QFile::remove(path));
        ASSERT_TRUE(LeaveDeadSocketFile(path));
    }
    EXPECT_TRUE(QFileInfo::exists(path));
    removeClaimFiles(name);
}

// Two starts of one user that see different temporary folders: the second
// finds the first and raises it.
TEST(SingleInstance, TwoStartsWithDifferentTemporaryFoldersFindOneInstance)
{
    OwnFolders folders;
    QTemporaryDir otherTemp;
    ASSERT_TRUE(folders.Valid() && otherTemp.isValid());
    const QString name = uniqueName();
    std::latch ready(1);
    std::atomic<int> activated{0};
    Start first(name, ready, activated);
    first.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return first.claimed.load(); }, 10000));
    ASSERT_EQ(first.claim, CSingleInstance::Claim::First);
    EXPECT_TRUE(CSingleInstance::SocketPath(name).startsWith(folders.runtime.path()));

    folders.tmpdir.Set(otherTemp.path());
    CSingleInstance second(name);
    EXPECT_EQ(second.ClaimInstance(), CSingleInstance::Claim::Raised);
    EXPECT_EQ(activated.load(), 1);
    first.quit();
    first.wait();
    removeClaimFiles(name);
}

// A runtime folder others may enter is not used: the socket goes where
// only this user can put a file.
TEST(SingleInstance, ARuntimeFolderOpenToOthersIsNotUsed)
{
    OwnFolders folders;
    ASSERT_TRUE(folders.Valid());
    ASSERT_TRUE(QFile::setPermissions(folders.runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                                  | QFileDevice::ExeOwner | QFileDevice::ReadOther
                                                                  | QFileDevice::WriteOther | QFileDevice::ExeOther));
    const QString folder = CSingleInstance::InstanceFolder();
    EXPECT_FALSE(folder.isEmpty());
    EXPECT_NE(folder, folders.runtime.path());
    EXPECT_FALSE(folder.startsWith(folders.temp.path()));
}

// Peers that connect and say nothing: a few are kept, the rest closed at
// once, and a start still gets its answer once the few are gone.
TEST(SingleInstance, AFloodOfPeersIsClosedBeyondAFewAtOnce)
{
    OwnFolders folders;
    ASSERT_TRUE(folders.Valid());
    const QString name = uniqueName();
    CSingleInstance instance(name);
    ASSERT_EQ(instance.ClaimInstance(), CSingleInstance::Claim::First);
    std::vector<std::unique_ptr<InstancePeer>> peers;
    for (int i = 0; i < CSingleInstance::kMostPeers + 3; ++i) {
        peers.push_back(std::make_unique<InstancePeer>(CSingleInstance::SocketPath(name)));
        ASSERT_TRUE(peers.back()->Connected()) << i;
    }
    // The extra ones are closed without waiting for a start's wait to pass.
    for (int i = CSingleInstance::kMostPeers; i < int(peers.size()); ++i) {
        EXPECT_EQ(peers[std::size_t(i)]->ReadToEnd(CSingleInstance::kAnswerWaitMs - 500), QByteArray()) << i;
        EXPECT_TRUE(peers[std::size_t(i)]->Ended()) << i;
    }
    EXPECT_EQ(instance.OpenConnections(), CSingleInstance::kMostPeers);
    peers.clear();
    EXPECT_TRUE(QTest::qWaitFor([&] { return instance.OpenConnections() == 0; }, 10000));
}

TEST(SingleInstance, ARuntimeFolderTooLongForASocketAddressFailsAndMakesNoFile)
{
    OwnFolders folders;
    ASSERT_TRUE(folders.Valid());
    const QString top = folders.runtime.path();
    QString folder = top;
    while (QFile::encodeName(folder).size() < qsizetype(sizeof(sockaddr_un::sun_path)))
        folder += QStringLiteral("/a-folder-with-a-long-name");
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    folders.runtimeDir.Set(folder);
    const QString name = uniqueName();
    ASSERT_TRUE(CSingleInstance::SocketPath(name).startsWith(folder));

    CSingleInstance instance(name);
    EXPECT_EQ(instance.ClaimInstance(), CSingleInstance::Claim::Failed);
    EXPECT_FALSE(instance.Listening());
    // Not even a name cut to the address's length, which would be another file.
    QStringList made;
    for (QDirIterator it(top, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString entry = it.next();
        struct stat status
        {};
        if (::lstat(QFile::encodeName(entry).constData(), &status) != 0 || !S_ISDIR(status.st_mode)
            || entry.contains(QStringLiteral("/.instance-")))
            if (!entry.endsWith(name + QLatin1String(".lock"))) // the claim's lock, beside the socket
                made << entry;
    }
    EXPECT_TRUE(made.isEmpty()) << made.join(u' ').toStdString();
}

// A peer of the running instance: the pieces it sends, one read each, and
// whether it then dies.
struct PeerCase
{
    const char* name;
    std::vector<QByteArray> pieces;
    bool diesAfter;
    bool activates;
    bool answered;      // else the connection is dropped unanswered
    bool droppedAtOnce; // else only when a start's wait has passed
};

void PrintTo(const PeerCase& c, std::ostream* os)
{
    *os << c.name;
}

std::vector<QByteArray> OneByteEach(const QByteArray& bytes)
{
    std::vector<QByteArray> pieces;
    for (const char byte : bytes)
        pieces.emplace_back(1, byte);
    return pieces;
}

class SingleInstancePeerTest : public ::testing::TestWithParam<PeerCase>
{};

TEST_P(SingleInstancePeerTest, TheInstanceReadsOneShortLineAndAnswersTheNextStartMeanwhile)
{
    const PeerCase& c = GetParam();
    const QString name = uniqueName();
    int activated = 0;
    {
        CSingleInstance instance(name);
        instance.SetActivateHandler([&] { ++activated; });
        ASSERT_EQ(instance.ClaimInstance(), CSingleInstance::Claim::First);

        InstancePeer peer(CSingleInstance::SocketPath(name));
        ASSERT_TRUE(peer.Connected());
        for (std::size_t i = 0; i + 1 < c.pieces.size(); ++i)
            peer.Send(c.pieces[i]);
        // A later start while the peer is mid-line is answered all the same.
        {
            InstancePeer start(CSingleInstance::SocketPath(name));
            ASSERT_TRUE(start.Connected());
            start.Send("activate\n");
            EXPECT_EQ(start.ReadToEnd(), QByteArray("ok\n"));
            EXPECT_TRUE(start.Ended());
            EXPECT_EQ(instance.OpenConnections(), 1);
        }
        if (!c.pieces.empty())
            peer.Send(c.pieces.back());
        if (c.diesAfter) {
            peer.Close();
        } else {
            EXPECT_EQ(peer.ReadToEnd(), c.answered ? QByteArray("ok\n") : QByteArray());
            EXPECT_TRUE(peer.Ended());
        }
        const int bound = c.droppedAtOnce ? CSingleInstance::kAnswerWaitMs / 2 : 2 * CSingleInstance::kAnswerWaitMs;
        EXPECT_TRUE(ProcessEventsUntil([&] { return instance.OpenConnections() == 0; }, bound));
    }
    removeClaimFiles(name);
    EXPECT_EQ(activated, c.activates ? 2 : 1);
}

INSTANTIATE_TEST_SUITE_P(
    Peers, SingleInstancePeerTest,
    ::testing::Values(
        PeerCase{"the request of a later start", {"activate\n"}, false, true, true, true},
        PeerCase{"another short line", {"hello\n"}, false, false, true, true},
        PeerCase{"the request byte by byte", OneByteEach("activate\n"), false, true, true, true},
        PeerCase{"two requests in one piece", {"activate\nactivate\n"}, false, true, true, true},
        PeerCase{"a line without end, longer than any request", {QByteArray(100000, 'a')}, false, false, false, true},
        PeerCase{"a long line with its end", {QByteArray(1000, 'a') + '\n'}, false, false, false, true},
        PeerCase{"a line cut short by the peer's death", {"activ", "at"}, true, false, false, true},
        PeerCase{"a silent peer", {}, false, false, false, false}),
    NamedByRow);

} // namespace
