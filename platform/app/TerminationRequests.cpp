#include "platform/app/TerminationRequests.h"

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QWidget>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace {

int g_signalPipe[2] = {-1, -1};
// A lock-free atomic, so the handler may count on it.
std::atomic<int> g_signals{0};
std::atomic<bool> g_secondEndsAtOnce{true};
static_assert(std::atomic<int>::is_always_lock_free);
static_assert(std::atomic<bool>::is_always_lock_free);
bool g_requested = false;

void OnTerminationSignal(int signal)
{
    // The second request ends the process whatever the first is doing.
    if (g_signals.fetch_add(1) > 0) {
        if (g_secondEndsAtOnce.load()) {
            ::signal(signal, SIG_DFL);
            ::raise(signal);
        }
        return;
    }
    const int saved = errno;
    const char byte = 1;
    // Only async-signal-safe calls here; a full pipe already holds a request.
    [[maybe_unused]] const ssize_t written = ::write(g_signalPipe[1], &byte, 1);
    errno = saved;
}

} // namespace

void RouteTerminationRequests(std::function<void()> handler, SecondRequest second)
{
    if (g_signalPipe[0] >= 0 || ::pipe2(g_signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    g_secondEndsAtOnce = second == SecondRequest::EndsAtOnce;
    auto* notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    auto handled = std::make_shared<bool>(false);
    const auto once = [handler, handled] {
        if (*handled)
            return;
        *handled = true;
        g_requested = true;
        handler();
    };
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [once] {
        char bytes[16];
        while (::read(g_signalPipe[0], bytes, sizeof bytes) > 0) {
        }
        once();
    });
    struct sigaction action
    {};
    action.sa_handler = &OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGHUP, &action, nullptr);
}

bool TerminationRequested()
{
    return g_requested;
}

void RouteSessionSaveRequests(QObject* context, std::function<void()> save)
{
#ifndef QT_NO_SESSIONMANAGER
    auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (gui == nullptr || context == nullptr || !save)
        return;
    // Direct: the session manager waits for the answer to go on.
    QObject::connect(
        gui, &QGuiApplication::commitDataRequest, context, [save = std::move(save)](QSessionManager&) { save(); },
        Qt::DirectConnection);
#else
    (void)context;
    (void)save;
#endif
}

void CloseModalWindows()
{
    while (QWidget* modal = QApplication::activeModalWidget()) {
        modal->close();
        // A question that takes no Cancel refuses to close unanswered; it
        // ends unanswered all the same, nobody being there to answer it.
        if (auto* dialog = qobject_cast<QDialog*>(modal); dialog && QApplication::activeModalWidget() == modal)
            dialog->done(QDialog::Rejected);
        if (QApplication::activeModalWidget() == modal)
            break;
    }
}
