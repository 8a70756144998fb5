#include "platform/framework/CrashPoint.h"

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace kwvd {

namespace {

struct CrashSetting
{
    bool armed = false;
    std::string name;   // the point
    std::string detail; // empty: any detail
    bool anyDetail = true;
    int pass = 1; // the pass that kills
    std::atomic<int> seen{0};
};

CrashSetting g_crashSetting;

// "name", "name:detail", each optionally followed by "#n".
void LoadCrashSetting(CrashSetting& setting)
{
    setting.armed = false;
    setting.name.clear();
    setting.detail.clear();
    setting.anyDetail = true;
    setting.pass = 1;
    setting.seen = 0;
    const char* value = std::getenv("KWVD_CRASH_AT");
    if (value == nullptr || *value == '\0')
        return;
    std::string text(value);
    if (const auto hash = text.rfind('#'); hash != std::string::npos) {
        char* end = nullptr;
        const long pass = std::strtol(text.c_str() + hash + 1, &end, 10);
        // A count that is not a positive number is part of the name.
        if (end != text.c_str() + hash + 1 && *end == '\0' && pass > 0 && pass < 1000000) {
            setting.pass = static_cast<int>(pass);
            text.resize(hash);
        }
    }
    if (const auto colon = text.find(':'); colon != std::string::npos) {
        setting.detail = text.substr(colon + 1);
        setting.anyDetail = false;
        text.resize(colon);
    }
    setting.name = std::move(text);
    setting.armed = !setting.name.empty();
}

// Read when the library is loaded, before any point can be passed.
[[maybe_unused]] const bool g_crashSettingLoaded = (LoadCrashSetting(g_crashSetting), true);

[[noreturn]] void DieAtCrashPoint(const char* name, const char* detail)
{
    std::string line = "kwvd: killed at crash point ";
    line += name;
    if (detail != nullptr && *detail != '\0') {
        line += ':';
        line += detail;
    }
    line += '\n';
    // Straight to the descriptor: nothing buffered would be written anyway.
    [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, line.data(), line.size());
    ::raise(SIGKILL);
    std::abort();
}

bool CrashPassCounted()
{
    return g_crashSetting.seen.fetch_add(1) + 1 == g_crashSetting.pass;
}

} // namespace

void CrashPoint(const char* name)
{
    if (!g_crashSetting.armed)
        return;
    if (g_crashSetting.anyDetail && g_crashSetting.name == name && CrashPassCounted())
        DieAtCrashPoint(name, nullptr);
}

void CrashPoint(const char* name, const QString& detail)
{
    if (!g_crashSetting.armed)
        return;
    if (g_crashSetting.name != name)
        return;
    const QByteArray text = detail.toUtf8();
    if (!g_crashSetting.anyDetail && g_crashSetting.detail != text.constData())
        return;
    if (CrashPassCounted())
        DieAtCrashPoint(name, text.constData());
}

bool CrashPointNamed(const char* name)
{
    return g_crashSetting.armed && g_crashSetting.name == name;
}

void ReloadCrashPoint()
{
    LoadCrashSetting(g_crashSetting);
}

} // namespace kwvd
