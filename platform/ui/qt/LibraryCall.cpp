#include "platform/ui/qt/LibraryCall.h"

#include "platform/ui/ConsolePromptService.h"
#include "platform/ui/PromptService.h"
#include "platform/ui/qt/QtPromptService.h"

#include <QApplication>
#include <QByteArray>
#include <QThread>

#include <pthread.h>
#include <unistd.h>

#include <clocale>
#include <csignal>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

extern char** environ;

namespace {

std::map<std::string, std::string> Environment()
{
    std::map<std::string, std::string> variables;
    for (char** entry = environ; entry && *entry; ++entry) {
        const char* equals = std::strchr(*entry, '=');
        if (equals)
            variables.emplace(std::string(*entry, std::size_t(equals - *entry)), std::string(equals + 1));
    }
    return variables;
}

// What Qt changes of the process while its application starts (the C
// locale from the environment, a variable or two, handlers), put back as
// soon as it has started. Only for that moment: the library changes nothing
// else of its caller's, so nothing else is taken or put back, and no other
// thread's later change is undone.
class StartupGuard
{
public:
    StartupGuard()
    {
        if (const char* locale = std::setlocale(LC_ALL, nullptr))
            m_locale = locale;
        m_environment = Environment();
        for (int signal = 1; signal < NSIG; ++signal) {
            struct sigaction action
            {};
            if (::sigaction(signal, nullptr, &action) == 0)
                m_handlers.emplace_back(signal, action);
        }
        pthread_sigmask(SIG_SETMASK, nullptr, &m_mask);
    }

    ~StartupGuard()
    {
        pthread_sigmask(SIG_SETMASK, &m_mask, nullptr);
        // Only what changed: setting a handler again would add the C
        // library's own flags to it.
        for (const auto& [signal, action] : m_handlers) {
            struct sigaction now
            {};
            if (::sigaction(signal, nullptr, &now) == 0 && now.sa_handler == action.sa_handler
                && now.sa_flags == action.sa_flags)
                continue;
            ::sigaction(signal, &action, nullptr);
        }
        // Through Qt's functions, which hold its lock of the environment.
        for (const auto& [name, value] : Environment()) {
            const auto before = m_environment.find(name);
            if (before == m_environment.end())
                qunsetenv(name.c_str());
            else if (before->second != value)
                qputenv(name.c_str(), QByteArray::fromStdString(before->second));
        }
        for (const auto& [name, value] : m_environment) {
            if (!qEnvironmentVariableIsSet(name.c_str()))
                qputenv(name.c_str(), QByteArray::fromStdString(value));
        }
        const char* now = std::setlocale(LC_ALL, nullptr);
        if (!m_locale.empty() && (!now || m_locale != now))
            std::setlocale(LC_ALL, m_locale.c_str());
    }

    StartupGuard(const StartupGuard&) = delete;
    StartupGuard& operator=(const StartupGuard&) = delete;

private:
    std::string m_locale;
    std::map<std::string, std::string> m_environment;
    std::vector<std::pair<int, struct sigaction>> m_handlers;
    sigset_t m_mask;
};

// The application the library made, if it did: for the life of the process
// whose call made it (a forked copy has Qt's memory but none of its
// threads).
struct LibraryApplication
{
    std::mutex mutex;
    bool made = false;
    bool displayMissing = false;
    pid_t process = 0;
};

LibraryApplication& Made()
{
    static LibraryApplication application;
    return application;
}

bool IsScreenless(const QByteArray& platform)
{
    return platform == "offscreen" || platform == "minimal";
}

// The platforms Qt would try for the caller: its QT_QPA_PLATFORM, else the
// session's.
QByteArray WantedPlatforms()
{
    if (const QByteArray named = qgetenv("QT_QPA_PLATFORM"); !named.isEmpty())
        return named;
    return qgetenv("XDG_SESSION_TYPE") == "wayland" ? QByteArray("wayland;xcb") : QByteArray("xcb");
}

// Without a display Qt would end the process: the offscreen platform is its
// last choice, and the call is told that no display could be opened.
void MakeApplication(LibraryApplication& made)
{
    const QByteArray wanted = WantedPlatforms();
    const bool screenlessWanted = wanted.split(';').contains("offscreen") || IsScreenless(wanted);
    static QByteArray platforms = screenlessWanted ? wanted : wanted + ";offscreen";
    static int argc = 3;
    static char name[] = "kwvd-library";
    static char option[] = "-platform";
    static char* argv[] = {name, option, platforms.data(), nullptr};
    {
        const StartupGuard callersState;
        new QApplication(argc, argv);
    }
    made.made = true;
    made.process = ::getpid();
    made.displayMissing = !screenlessWanted && IsScreenless(QGuiApplication::platformName().toLatin1());
}

CallerWindows WindowsOnThisThread(const LibraryApplication& made)
{
    QCoreApplication* application = QCoreApplication::instance();
    if (application == nullptr)
        return CallerWindows::NoApplication;
    if (made.made && made.process != ::getpid())
        return CallerWindows::ForkedCopy;
    if (qobject_cast<QApplication*>(application) == nullptr)
        return CallerWindows::NoWidgets;
    if (QThread::currentThread() != application->thread())
        return made.made ? CallerWindows::LibraryThread : CallerWindows::CallerThread;
    return CallerWindows::Shown;
}

} // namespace

LibraryCallScope::LibraryCallScope(Needs needs, bool unattended)
{
    LibraryApplication& made = Made();
    {
        const std::lock_guard lock(made.mutex);
        if (needs == Needs::Windows && QCoreApplication::instance() == nullptr)
            MakeApplication(made);
        m_windows = WindowsOnThisThread(made);
        m_madeApplication = made.made;
        m_displayMissing = made.displayMissing;
    }
    // Windows on the offscreen platform are seen by nobody, whether the
    // caller chose it or it was all that could be had.
    m_hasScreen = m_windows == CallerWindows::Shown && !IsHeadlessPlatform();
    if (!PromptsInstalled()) {
        m_promptsInstalled = true;
        // A box nobody sees, or nobody is there to answer, would wait for a
        // click that cannot come.
        if (m_hasScreen && !unattended)
            InstallQtPrompts();
        else
            SetPrompts(std::make_shared<ConsolePromptService>());
    }
}

LibraryCallScope::~LibraryCallScope()
{
    m_caption.reset();
    if (m_promptsInstalled)
        SetPrompts(nullptr);
}

QString LibraryCallScope::WhyNoWindows() const
{
    switch (m_windows) {
    case CallerWindows::Shown:
        if (m_hasScreen)
            return {};
        if (m_displayMissing)
            return QStringLiteral("no display could be opened");
        return QStringLiteral("the Qt platform \"%1\" shows no window to anyone").arg(QGuiApplication::platformName());
    case CallerWindows::NoApplication:
        return QStringLiteral("the program has no Qt application");
    case CallerWindows::NoWidgets:
        return QStringLiteral("the calling program's Qt application shows no windows (it is not a QApplication)");
    case CallerWindows::CallerThread:
        return QStringLiteral("the calling program's Qt application shows no windows on this thread, only on the "
                              "thread it runs on");
    case CallerWindows::LibraryThread:
        return QStringLiteral("the Qt application an earlier call made runs on the thread of that call, and windows "
                              "can be shown only from there");
    case CallerWindows::ForkedCopy:
        return QStringLiteral("this process is a copy (fork) of the one whose call started Qt, and Qt shows no "
                              "windows in a copy");
    }
    return {};
}
