#include "faxsend/CallerState.h"

#include <QByteArray>
#include <QtGlobal>

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <clocale>
#include <cstring>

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

} // namespace

CallerProcessState::CallerProcessState()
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
    m_folder = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    m_umask = ::umask(0);
    ::umask(m_umask);
}

CallerProcessState::~CallerProcessState()
{
    ::umask(m_umask);
    if (m_folder >= 0) {
        if (::fchdir(m_folder) != 0) {
            // The folder went while the call ran; nothing to go back to.
        }
        ::close(m_folder);
    }
    pthread_sigmask(SIG_SETMASK, &m_mask, nullptr);
    // Only what changed: setting a handler again would add the C library's
    // own flags to it.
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
        if (!m_environment.contains(name))
            qunsetenv(name.c_str());
    }
    for (const auto& [name, value] : m_environment) {
        const QByteArray now = qgetenv(name.c_str());
        if (!qEnvironmentVariableIsSet(name.c_str()) || now.toStdString() != value)
            qputenv(name.c_str(), QByteArray::fromStdString(value));
    }
    if (!m_locale.empty())
        std::setlocale(LC_ALL, m_locale.c_str());
}
