// A kill or a lost terminal ends the client whatever its windows answer a
// close: a window that declines (a child window of the frame, which then
// keeps the frame open, or a window of its own) must not keep the program
// running. Each cell runs in a child process of this program: the client
// started, the situation arranged, the signal raised; the child's exit code
// says how it ended.

#include "faxclient/ui/ClientApp.h"
#include "faxclient/ui/MainFrame.h"
#include "faxclient/ui/tests/ClientUiTestSupport.h"
#include "platform/app/TerminationRequests.h"
#include "tests/support/ProgramRequests.h"
#include "tests/support/ScopedEmuhostStore.h"
#include "tests/support/ScopedPrompts.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <functional>
#include <iterator>
#include <ostream>
#include <string>
#include <tuple>
#include <unistd.h>

namespace {

// How the child ended.
constexpr int kEnded = 0;
constexpr int kStartFailed = 10;
// The bound ran out with the client still running.
constexpr int kWentOn = 11;
constexpr int kExitStepsFailed = 12;
constexpr int kPlacementNotWritten = 13;
constexpr int kBoundMs = 10000;

// A window that answers every close with no.
class DecliningWindow : public QLabel
{
public:
    DecliningWindow() : QLabel(QStringLiteral("Still busy")) {}

protected:
    void closeEvent(QCloseEvent* event) override { event->ignore(); }
};

struct Situation
{
    const char* name;
    // Arranges what is on the screen when the request comes; the request is
    // raised from within it (raiseRequest).
    std::function<void(CClientApp&, const std::function<void()>& raiseRequest)> arrange;
};

const Situation kSituations[] = {
    {"OnlyTheFrame", [](CClientApp&, const std::function<void()>& raiseRequest) { raiseRequest(); }},
    {"ADecliningChildWindowKeepsTheFrameOpen",
     [](CClientApp& app, const std::function<void()>& raiseRequest) {
         auto* area = app.MainFrame()->findChild<QMdiArea*>();
         if (area == nullptr)
             return;
         QMdiSubWindow* child = area->addSubWindow(new DecliningWindow);
         child->show();
         raiseRequest();
     }},
    {"ADecliningWindowOfItsOwn",
     [](CClientApp&, const std::function<void()>& raiseRequest) {
         auto* window = new DecliningWindow;
         window->setAttribute(Qt::WA_DeleteOnClose);
         window->show();
         raiseRequest();
     }},
    {"AModalBoxWaitingForAnAnswer",
     [](CClientApp& app, const std::function<void()>& raiseRequest) {
         QTimer::singleShot(0, app.MainFrame(), [frame = app.MainFrame(), raiseRequest] {
             QDialog box(frame);
             QTimer::singleShot(0, &box, raiseRequest);
             box.exec();
         });
     }},
};

// The cell a child run of this program plays, "situation:request" by
// index; unset in an ordinary run.
constexpr char kCellVariable[] = "KWVD_CLIENT_TERMINATION_CELL";

// Runs the client in this process, raises the request in the situation and
// reports how it ended.
int PlayCell(const Situation& situation, const TerminationSignals& request)
{
    CClientApp app;
    RouteTerminationRequests([&app] { app.OnTerminationRequest(); });
    if (!app.InitInstance())
        return kStartFailed;
    QTimer::singleShot(0, app.MainFrame(), [&app, &situation, &request] {
        situation.arrange(app, [sent = request.sent] {
            for (const int signal : sent)
                ::raise(signal);
        });
    });
    QTimer::singleShot(kBoundMs, qApp, [] { QCoreApplication::exit(kWentOn); });
    const int code = QApplication::exec();
    if (code != 0)
        return code;
    if (app.ExitInstance() != 0)
        return kExitStepsFailed;
    return StoredProfileValue("WindowSize", "Rect") ? kEnded : kPlacementNotWritten;
}

// The child's part: a process of its own for each cell, since the routing of
// the signals is for a program's life and a second request ends the process.
TEST(ClientTerminationCell, Plays)
{
    const QStringList cell = qEnvironmentVariable(kCellVariable).split(u':');
    if (cell.size() != 2)
        GTEST_SKIP() << "the child of ClientTerminationRequest";
    const int situation = cell[0].toInt();
    const int request = cell[1].toInt();
    ASSERT_LT(situation, static_cast<int>(std::size(kSituations)));
    ASSERT_LT(request, static_cast<int>(std::size(kTerminationSignals)));
    const int code = PlayCell(kSituations[situation], kTerminationSignals[request]);
    std::fflush(nullptr);
    ::_exit(code);
}

class ClientTerminationRequest : public ::testing::TestWithParam<std::tuple<int, int>>
{
protected:
    ScopedRegistryFolder m_registry;
    ScopedEmuhostStore m_host;
    ScopedPromptAnswers m_prompts;
    ScopedClientPlace m_place;
};

TEST_P(ClientTerminationRequest, EndsTheClientWithItsExitStepsWhateverItsWindowsAnswer)
{
    const auto [situation, request] = GetParam();
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kCellVariable), QStringLiteral("%1:%2").arg(situation).arg(request));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=ClientTerminationCell.*")});
    ASSERT_TRUE(child.waitForStarted(10000));
    if (!child.waitForFinished(3 * kBoundMs)) {
        child.kill();
        child.waitForFinished();
        FAIL() << "the child did not end; " << child.readAll().toStdString();
    }
    const std::string output = child.readAll().toStdString();
    if (kTerminationSignals[request].sent.size() > 1) {
        // The second request ends the process as the signal does, whatever
        // the first left; the first may have been taken already.
        EXPECT_TRUE(child.exitStatus() == QProcess::CrashExit || child.exitCode() == kEnded) << output;
        return;
    }
    ASSERT_EQ(child.exitStatus(), QProcess::NormalExit) << output;
    EXPECT_EQ(child.exitCode(), kEnded) << "10: the start failed, 11: it went on, 12: the exit steps failed, "
                                           "13: the window's placement was not written; "
                                        << output;
}

INSTANTIATE_TEST_SUITE_P(Client, ClientTerminationRequest,
                         ::testing::Combine(::testing::Range(0, static_cast<int>(std::size(kSituations))),
                                            ::testing::Range(0, static_cast<int>(std::size(kTerminationSignals)))),
                         [](const auto& info) {
                             return std::string(kSituations[std::get<0>(info.param)].name) + "_"
                                    + kTerminationSignals[std::get<1>(info.param)].name;
                         });

} // namespace
