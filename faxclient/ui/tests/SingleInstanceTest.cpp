// One client per user and display when many start at once: every start
// claims under the lock, exactly one listens and the others raise it; and
// the running instance reads no more than one short line from a peer.

#include "faxclient/ui/SingleInstance.h"
#include "tests/support/RowNames.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <memory>
#include <vector>

#include <unistd.h>

namespace {

QString uniqueName()
{
    static int counter = 0;
    return QStringLiteral("SingleInstanceTest-%1-%2").arg(::getpid()).arg(++counter);
}

void removeClaimFiles(const QString& name)
{
    QLocalServer::removeServer(name);
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    QFile::remove(folder + u'/' + name + QLatin1String(".lock"));
}

// Processes events until done() or the bound passes; true when done.
template <typename Done>
bool waitFor(Done done, int boundMs = 20000)
{
    QElapsedTimer waited;
    waited.start();
    while (!done() && waited.elapsed() < boundMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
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
    const bool allClaimed = waitFor([&] {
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

struct LineCase
{
    const char* name;
    QByteArray sent;
    bool activates;
    bool answered; // else the connection is dropped unanswered
};

void PrintTo(const LineCase& c, std::ostream* os)
{
    *os << c.name;
}

class SingleInstanceLineTest : public ::testing::TestWithParam<LineCase>
{};

TEST_P(SingleInstanceLineTest, TheInstanceReadsOneShortLine)
{
    const LineCase& c = GetParam();
    const QString name = uniqueName();
    int activated = 0;
    {
        CSingleInstance instance(name);
        instance.SetActivateHandler([&] { ++activated; });
        ASSERT_EQ(instance.ClaimInstance(), CSingleInstance::Claim::First);

        QLocalSocket peer;
        peer.connectToServer(name);
        ASSERT_TRUE(peer.waitForConnected(5000));
        peer.write(c.sent);
        QByteArray answer;
        const bool ended = waitFor([&] {
            answer += peer.readAll();
            return answer.endsWith('\n') || peer.state() == QLocalSocket::UnconnectedState;
        });
        EXPECT_TRUE(ended);
        EXPECT_EQ(answer, c.answered ? QByteArray("ok\n") : QByteArray());
        if (!c.answered)
            EXPECT_EQ(peer.state(), QLocalSocket::UnconnectedState);
    }
    removeClaimFiles(name);
    EXPECT_EQ(activated, c.activates ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, SingleInstanceLineTest,
    ::testing::Values(LineCase{"the request of a later start", "activate\n", true, true},
                      LineCase{"another short line", "hello\n", false, true},
                      LineCase{"a line without end, longer than any request", QByteArray(100000, 'a'), false, false},
                      LineCase{"a long line with its end", QByteArray(1000, 'a') + '\n', false, false}),
    NamedByRow);

} // namespace
