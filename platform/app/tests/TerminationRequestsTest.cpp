// Termination requests by real signals, each in a child process of its own:
// the routing is for a program's life and the second request ends the
// process, so neither may happen to the test program.

#include "platform/app/TerminationRequests.h"
#include "tests/support/SessionSaveRequest.h"

#include <QApplication>
#include <QDialog>
#include <QMainWindow>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The child's wait status after body ran in it; body's result is its exit code.
int RunInChild(const std::function<int()>& body)
{
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(body());
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
    }
    return status;
}

constexpr int kEndedAfterTheBox = 10;
constexpr int kWentOn = 11;

struct RequestRow
{
    const char* name;
    int signal;
};

void PrintTo(const RequestRow& row, std::ostream* os)
{
    *os << row.name;
}

class TerminationDuringABox : public ::testing::TestWithParam<RequestRow>
{};

// A request while a start-up box runs its loop: the box closes, and the
// start sees the request when the box has returned.
TEST_P(TerminationDuringABox, IsRememberedForTheStartAfterTheBox)
{
    const int signal = GetParam().signal;
    const int status = RunInChild([signal] {
        int handled = 0;
        RouteTerminationRequests([&handled] {
            ++handled;
            CloseModalWindows();
        });
        QDialog box;
        QTimer::singleShot(0, &box, [signal] { ::raise(signal); });
        QTimer::singleShot(20000, &box, [&box] { box.done(QDialog::Accepted); });
        box.exec();
        return handled == 1 && TerminationRequested() && box.result() == QDialog::Rejected ? kEndedAfterTheBox
                                                                                           : kWentOn;
    });
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    EXPECT_EQ(WEXITSTATUS(status), kEndedAfterTheBox);
}

INSTANTIATE_TEST_SUITE_P(Signals, TerminationDuringABox,
                         ::testing::Values(RequestRow{"SIGTERM", SIGTERM}, RequestRow{"SIGHUP", SIGHUP}),
                         [](const auto& info) { return std::string(info.param.name); });

// The first request is left waiting (no loop runs to take it); the second
// ends the process as the signal does.
TEST(TerminationRequests, ASecondRequestEndsTheProcessWhateverTheFirstLeft)
{
    const int status = RunInChild([] {
        RouteTerminationRequests([] {});
        ::raise(SIGTERM);
        ::raise(SIGTERM);
        return kWentOn;
    });
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit code " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
}

// A program whose handler asks nothing lets the first request finish: the
// second, even one that comes before the first was taken, cuts no exit step.
TEST(TerminationRequests, ASecondRequestJoinsTheFirstWhereSoRouted)
{
    const int status = RunInChild([] {
        int handled = 0;
        RouteTerminationRequests(
            [&handled] {
                ++handled;
                QApplication::exit(kEndedAfterTheBox);
            },
            SecondRequest::JoinsTheFirst);
        QTimer::singleShot(0, qApp, [] {
            ::raise(SIGTERM);
            ::raise(SIGHUP);
            ::raise(SIGTERM);
        });
        const int code = QApplication::exec();
        return code == kEndedAfterTheBox && handled == 1 ? kEndedAfterTheBox : kWentOn;
    });
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), kEndedAfterTheBox);
}

TEST(TerminationRequests, NoneTakenWhenNoneCame)
{
    const int status = RunInChild([] {
        RouteTerminationRequests([] {});
        return TerminationRequested() ? kEndedAfterTheBox : kWentOn;
    });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), kWentOn);
}

constexpr int kSavedAndWentOn = 12;

// A logout asks each program to save first and may still be cancelled: the
// program saves each time it is asked and goes on with its window; a
// signal still ends it with the exit steps.
TEST(SessionSaveRequests, SaveEachTimeWithoutEndingTheProgram)
{
    const int status = RunInChild([] {
        int saved = 0;
        int ended = 0;
        RouteTerminationRequests([&ended] {
            ++ended;
            QApplication::exit(kEndedAfterTheBox);
        });
        QMainWindow window;
        RouteSessionSaveRequests(&window, [&saved] { ++saved; });
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            return kWentOn;
        if (!RequestSessionSaveInRunningLoop() || !RequestSessionSaveInRunningLoop())
            return kWentOn;
        if (saved != 2 || ended != 0 || !window.isVisible() || TerminationRequested())
            return kWentOn;
        // The end still comes by a signal, once, and saves nothing more here.
        QTimer::singleShot(0, &window, [] { ::raise(SIGTERM); });
        const int code = QApplication::exec();
        return code == kEndedAfterTheBox && ended == 1 && saved == 2 ? kSavedAndWentOn : kWentOn;
    });
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    EXPECT_EQ(WEXITSTATUS(status), kSavedAndWentOn);
}

} // namespace
