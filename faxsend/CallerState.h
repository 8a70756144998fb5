#pragma once
// What a call into the library must leave of its caller's process as it
// found it: the C locale (Qt sets the environment's on start), the
// environment, the signal handlers and the thread's signal mask, the current
// folder and the file mode mask. Taken when made, put back when it goes.

#include <csignal>
#include <map>
#include <string>
#include <vector>

class CallerProcessState
{
public:
    CallerProcessState();
    ~CallerProcessState();

    CallerProcessState(const CallerProcessState&) = delete;
    CallerProcessState& operator=(const CallerProcessState&) = delete;

private:
    std::string m_locale;
    std::map<std::string, std::string> m_environment;
    std::vector<std::pair<int, struct sigaction>> m_handlers;
    sigset_t m_mask;
    int m_folder = -1;
    unsigned m_umask = 0;
};
