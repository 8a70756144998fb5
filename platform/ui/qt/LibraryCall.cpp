#include "platform/ui/qt/LibraryCall.h"

#include "platform/ui/ConsolePromptService.h"
#include "platform/ui/PromptService.h"
#include "platform/ui/qt/QtPromptService.h"

#include <QApplication>
#include <QByteArray>
#include <QFile>
#include <QThread>

#include <dlfcn.h>
#include <langinfo.h>
#include <locale.h>
#include <pthread.h>
#include <unistd.h>

#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace {

// The caller's threads, the calling one included, as the kernel counts them.
int ThreadsOfProcess()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("Threads:"))
            return line.mid(8).trimmed().toInt();
    }
    return 0;
}

struct LocaleCategory
{
    int category;
    std::string before;
    std::string qts; // what Qt's start sets it to, from the environment
};

std::vector<LocaleCategory> LocaleCategories()
{
    std::vector<LocaleCategory> categories;
    for (const int category : {LC_CTYPE, LC_NUMERIC, LC_TIME, LC_COLLATE, LC_MONETARY, LC_MESSAGES, LC_PAPER, LC_NAME,
                               LC_ADDRESS, LC_TELEPHONE, LC_MEASUREMENT, LC_IDENTIFICATION})
        categories.push_back({category, {}, {}});
    // The names setlocale(LC_ALL, "") would give, read without setting them.
    if (const locale_t fromEnvironment = ::newlocale(LC_ALL_MASK, "", locale_t(nullptr))) {
        for (LocaleCategory& entry : categories) {
            if (const char* name = ::nl_langinfo_l(_NL_LOCALE_NAME(entry.category), fromEnvironment))
                entry.qts = name;
        }
        ::freelocale(fromEnvironment);
    }
    return categories;
}

bool NamesUtf8(const std::string& locale)
{
    const std::size_t dot = locale.find('.');
    if (dot == std::string::npos)
        return false;
    QByteArray codeset = QByteArray::fromStdString(locale.substr(dot + 1)).toLower();
    codeset = codeset.left(codeset.indexOf('@'));
    return codeset == "utf-8" || codeset == "utf8";
}

// A handler whose code lies in one of Qt's libraries is one Qt installed.
bool QtsHandler(const struct sigaction& action)
{
    const void* code = (action.sa_flags & SA_SIGINFO) != 0 ? reinterpret_cast<const void*>(action.sa_sigaction)
                                                           : reinterpret_cast<const void*>(action.sa_handler);
    if (code == reinterpret_cast<const void*>(SIG_DFL) || code == reinterpret_cast<const void*>(SIG_IGN))
        return false;
    Dl_info library{};
    if (::dladdr(code, &library) == 0 || library.dli_fname == nullptr)
        return false;
    const char* slash = std::strrchr(library.dli_fname, '/');
    return std::strncmp(slash ? slash + 1 : library.dli_fname, "libQt", 5) == 0;
}

// What Qt changes of the process while its application starts, put back as
// soon as it has started, and only that: the C locale's categories, which
// Qt sets from the environment (LC_CTYPE then to a UTF-8 one), handlers whose
// code is Qt's, and the startup notice the X11 platform takes from the
// environment. Each is put back only while it still holds what Qt left, so
// a change the caller's other threads made meanwhile stays theirs; nothing
// else is copied or written back. The environment is written only where the
// caller ran no other thread: another thread may be reading it.
class StartupGuard
{
public:
    StartupGuard() : m_callerThreads(ThreadsOfProcess())
    {
        if (const char* startupId = std::getenv(kStartupId))
            m_startupId = startupId;
        for (int signal = 1; signal < NSIG; ++signal) {
            struct sigaction action
            {};
            if (::sigaction(signal, nullptr, &action) == 0)
                m_handlers.emplace_back(signal, action);
        }
        pthread_sigmask(SIG_SETMASK, nullptr, &m_mask);
        // Last, so that little can come between it and Qt's own setlocale.
        m_locale = LocaleCategories();
        for (LocaleCategory& entry : m_locale) {
            if (const char* name = std::setlocale(entry.category, nullptr))
                entry.before = name;
        }
    }

    ~StartupGuard()
    {
        for (const LocaleCategory& entry : m_locale) {
            const char* now = std::setlocale(entry.category, nullptr);
            if (now == nullptr || entry.before.empty() || entry.before == now)
                continue;
            const bool qtsValue = entry.qts == now || (entry.category == LC_CTYPE && NamesUtf8(now));
            if (qtsValue)
                std::setlocale(entry.category, entry.before.c_str());
        }
        for (const auto& [signal, action] : m_handlers) {
            struct sigaction now
            {};
            if (::sigaction(signal, nullptr, &now) == 0 && QtsHandler(now))
                ::sigaction(signal, &action, nullptr);
        }
        // The calling thread's own mask: no other thread's.
        sigset_t now;
        pthread_sigmask(SIG_SETMASK, nullptr, &now);
        if (std::memcmp(&now, &m_mask, sizeof now) != 0)
            pthread_sigmask(SIG_SETMASK, &m_mask, nullptr);
        if (m_startupId && m_callerThreads == 1 && !qEnvironmentVariableIsSet(kStartupId))
            qputenv(kStartupId, QByteArray::fromStdString(*m_startupId));
    }

    StartupGuard(const StartupGuard&) = delete;
    StartupGuard& operator=(const StartupGuard&) = delete;

private:
    static constexpr char kStartupId[] = "DESKTOP_STARTUP_ID";

    int m_callerThreads = 0;
    std::optional<std::string> m_startupId;
    std::vector<LocaleCategory> m_locale;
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

// The platforms Qt would try for the caller: its QT_QPA_PLATFORM, else
// those of the displays its session names; empty when it names none.
QByteArray WantedPlatforms()
{
    if (const QByteArray named = qgetenv("QT_QPA_PLATFORM"); !named.isEmpty())
        return named;
    QByteArrayList platforms;
    if (qEnvironmentVariableIsSet("WAYLAND_DISPLAY") || qgetenv("XDG_SESSION_TYPE") == "wayland")
        platforms << "wayland";
    if (qEnvironmentVariableIsSet("DISPLAY"))
        platforms << "xcb";
    return platforms.join(';');
}

// Qt's own lines on standard error while the library's application starts
// or shows its windows (a display that could not be opened, a platform that
// cannot do this or that): the caller's standard error is no place for
// them, the call says in its own words what it could not do. Other lines
// go where they went before.
struct QtLines
{
    std::mutex mutex;
    int held = 0;
    QtMessageHandler passOn = nullptr;
};

QtLines& Lines()
{
    static QtLines lines;
    return lines;
}

bool QtsOwnLine(const QMessageLogContext& context, const QString& text)
{
    if (context.category != nullptr && std::strncmp(context.category, "qt.", 3) == 0)
        return true;
    return text.startsWith(QLatin1String("QStandardPaths: "))
           || text.startsWith(QLatin1String("This plugin does not support"));
}

void PassOnAllButQtsLines(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type != QtFatalMsg && QtsOwnLine(context, text))
        return;
    QtMessageHandler passOn = nullptr;
    {
        const std::lock_guard lock(Lines().mutex);
        passOn = Lines().passOn;
    }
    if (passOn)
        passOn(type, context, text);
}

class QtLinesHeld
{
public:
    QtLinesHeld()
    {
        QtLines& lines = Lines();
        const std::lock_guard lock(lines.mutex);
        if (lines.held++ == 0)
            lines.passOn = qInstallMessageHandler(PassOnAllButQtsLines);
    }
    ~QtLinesHeld()
    {
        QtLines& lines = Lines();
        const std::lock_guard lock(lines.mutex);
        if (--lines.held == 0)
            qInstallMessageHandler(lines.passOn);
    }

    QtLinesHeld(const QtLinesHeld&) = delete;
    QtLinesHeld& operator=(const QtLinesHeld&) = delete;
};

// Without a display Qt would end the process: the offscreen platform is its
// last choice, and the call is told that no display could be opened.
void MakeApplication(LibraryApplication& made)
{
    const QByteArray wanted = WantedPlatforms();
    const bool screenlessWanted = wanted.split(';').contains("offscreen") || IsScreenless(wanted);
    static QByteArray platforms =
        screenlessWanted ? wanted : (wanted.isEmpty() ? QByteArray("offscreen") : wanted + ";offscreen");
    static int argc = 3;
    static char name[] = "kwvd-library";
    static char option[] = "-platform";
    static char* argv[] = {name, option, platforms.data(), nullptr};
    {
        const QtLinesHeld quiet;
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
    if (m_madeApplication && m_windows != CallerWindows::ForkedCopy)
        m_qtLines = std::make_shared<QtLinesHeld>();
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
    m_qtLines.reset();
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
