#include "designer/document/LocalHostName.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <climits>
#include <future>
#include <memory>
#include <thread>

namespace {

std::optional<QString>& OverrideName()
{
    static std::optional<QString> name;
    return name;
}

std::optional<QString>& CachedName()
{
    static std::optional<QString> name;
    return name;
}

// The answer of a lookup started early, kept by the thread that makes it:
// that thread is detached, so an exit never waits for the name service. Like
// the cached name, it is asked for and started on one thread, the program's.
std::shared_future<QString>& PendingName()
{
    static std::shared_future<QString> pending;
    return pending;
}

QString LookUpHostName()
{
    char host[HOST_NAME_MAX + 1] = {};
    if (gethostname(host, sizeof host - 1) != 0)
        return {};
    const QString plain = QString::fromLocal8Bit(host);

    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_CANONNAME;
    addrinfo* found = nullptr;
    if (getaddrinfo(host, nullptr, &hints, &found) != 0 || found == nullptr)
        return plain;

    QString result;
    if (found->ai_canonname != nullptr && found->ai_canonname[0] != '\0') {
        result = QString::fromLocal8Bit(found->ai_canonname);
    } else {
        char dotted[INET6_ADDRSTRLEN] = {};
        const void* address = nullptr;
        if (found->ai_family == AF_INET)
            address = &reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr;
        else if (found->ai_family == AF_INET6)
            address = &reinterpret_cast<const sockaddr_in6*>(found->ai_addr)->sin6_addr;
        if (address != nullptr && inet_ntop(found->ai_family, address, dotted, sizeof dotted) != nullptr)
            result = QString::fromLatin1(dotted);
    }
    freeaddrinfo(found);
    return result.isEmpty() ? plain : result;
}

} // namespace

void GetLocalHostName(QString& name)
{
    if (OverrideName()) {
        name = *OverrideName();
        return;
    }
    if (!CachedName()) {
        const std::shared_future<QString>& pending = PendingName();
        CachedName() = pending.valid() ? pending.get() : LookUpHostName();
    }
    name = *CachedName();
}

void PrefetchLocalHostName()
{
    if (CachedName() || PendingName().valid())
        return;
    auto answer = std::make_shared<std::promise<QString>>();
    PendingName() = answer->get_future().share();
    try {
        std::thread([answer] { answer->set_value(LookUpHostName()); }).detach();
    } catch (const std::system_error&) {
        // No thread to be had: the first use looks the name up itself.
        PendingName() = {};
    }
}

void SetLocalHostNameOverride(std::optional<QString> name)
{
    OverrideName() = std::move(name);
}
