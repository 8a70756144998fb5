#include "platform/clientaccess/Faults.h"

#include "platform/clientaccess/HostMessages.h"
#include "platform/clientaccess/HostStore.h"

#include "platform/framework/Cp1252.h"
#include "platform/framework/UniqueFd.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace kwvd::clientaccess {

namespace {

// A frequent call takes a quiet store's answer without a look for this
// long after the look, unless this process changed the store since.
constexpr std::int64_t kQuietNanoseconds = 2'000'000;

// Every call of the layer asks here, conversions once per line: the
// operations with a fault set, and the systems that refuse calls, are kept
// for as long as store.json stays the same file. The cached file is kept
// open, so no later file can be given its inode and pass for it.
struct FaultCache
{
    std::mutex mutex;
    UniqueFd fd;
    struct stat status
    {};
    QStringList operations;
    std::vector<HostSystem> refusing;
    std::string pathFrom;
    QByteArray path;
    // When the last look found nothing to inject (no fault, no refusing
    // system, or no store to hold one): StoreChangeCount() + 1 at the look,
    // and the coarse clock's time until which a frequent call believes it.
    // 0: the last look found something.
    std::atomic<std::uint64_t> quietAt{0};
    std::atomic<std::int64_t> quietUntil{0};
};

// The coarse monotonic clock in nanoseconds: a read costs next to nothing,
// and its steps of a few milliseconds are fine enough here.
std::int64_t CoarseNow()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    return std::int64_t(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

FaultCache& Cache()
{
    static FaultCache cache;
    return cache;
}

bool SameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size
           && a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

QByteArray ReadAll(int fd)
{
    QByteArray bytes;
    char buffer[8192];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return got < 0 ? QByteArray() : bytes;
        bytes.append(buffer, got);
    }
}

// Brings the cache up to the store as it is now; false when there is no
// store or it cannot be read (which injects nothing: the call itself meets
// the damage and reports it). Call with the cache's lock held.
bool Load(FaultCache& cache)
{
    // The store's place follows the environment, which tests change; the
    // path is made again only when the variables it comes from differ.
    std::string where;
    for (const char* name : {"KWVD_EMUHOST", "XDG_DATA_HOME", "HOME"}) {
        const char* value = std::getenv(name);
        where += value ? value : "";
        where += '\0';
    }
    if (where != cache.pathFrom) {
        cache.pathFrom = where;
        const QString root = StoreRoot();
        cache.path = root.isEmpty() ? QByteArray() : QFile::encodeName(root + QStringLiteral("/store.json"));
    }
    const QByteArray& path = cache.path;
    struct stat status
    {};
    // One stat answers the usual case, a store unchanged since the last call.
    if (::stat(path.constData(), &status) != 0)
        return false;
    if (cache.fd.IsOpen() && SameFile(cache.status, status))
        return true;
    UniqueFd fd(::open(path.constData(), O_RDONLY | O_CLOEXEC));
    if (!fd.IsOpen() || ::fstat(fd.Get(), &status) != 0)
        return false;
    if (cache.fd.IsOpen() && SameFile(cache.status, status))
        return true;
    QString error;
    const std::optional<StoreState> state = ParseStoreText(ReadAll(fd.Get()), &error);
    if (!state)
        return false;
    cache.fd = std::move(fd);
    cache.status = status;
    cache.operations.clear();
    for (const HostFault& fault : state->faults)
        cache.operations.append(fault.operation);
    cache.refusing.clear();
    for (const HostSystem& system : state->systems) {
        if (!system.reachable || system.refusesSignon)
            cache.refusing.push_back(system);
    }
    return true;
}

// Load, and a note for the frequent calls of whether anything can be
// injected; the count is read before the look, so a change made meanwhile
// makes the next frequent call look again.
bool Refresh(FaultCache& cache)
{
    const std::uint64_t changes = StoreChangeCount();
    const bool loaded = Load(cache);
    if (loaded && (!cache.operations.isEmpty() || !cache.refusing.empty())) {
        cache.quietAt.store(0, std::memory_order_release);
    } else {
        cache.quietUntil.store(CoarseNow() + kQuietNanoseconds, std::memory_order_relaxed);
        cache.quietAt.store(changes + 1, std::memory_order_release);
    }
    return loaded;
}

// Whether the last look found nothing to inject, recently enough and with
// no change of this process's since.
bool QuietForNow()
{
    const FaultCache& cache = Cache();
    const std::uint64_t quietAt = cache.quietAt.load(std::memory_order_acquire);
    return quietAt != 0 && quietAt == StoreChangeCount() + 1
           && CoarseNow() < cache.quietUntil.load(std::memory_order_relaxed);
}

// What the store says of the operation and the system (null: none asked).
struct StoreAnswer
{
    bool mayHaveFault = false;
    std::optional<HostSystem> refusing;
};

StoreAnswer Ask(const QString& operation, const QString* systemName)
{
    StoreAnswer answer;
    FaultCache& cache = Cache();
    std::lock_guard lock(cache.mutex);
    if (!Refresh(cache))
        return answer;
    answer.mayHaveFault = cache.operations.contains(operation);
    if (systemName) {
        for (const HostSystem& system : cache.refusing) {
            if (system.name.compare(*systemName, Qt::CaseInsensitive) == 0)
                answer.refusing = system;
        }
    }
    return answer;
}

// The fault set for the operation, taken under the store's lock (a fault set
// once is used up by exactly one call); 0 when another call took it first.
unsigned TakeFault(const QString& operation, cwbSV_ErrHandle errorHandle)
{
    std::optional<HostFault> taken;
    ChangeStore([&](StoreState& state) {
        for (auto it = state.faults.begin(); it != state.faults.end(); ++it) {
            if (it->operation != operation)
                continue;
            taken = *it;
            if (!it->once)
                return false;
            state.faults.erase(it);
            return true;
        }
        return false;
    });
    if (!taken)
        return 0;
    if (!taken->messageId.isEmpty())
        AddHostMessage(errorHandle, ToCp1252(taken->messageId), ToCp1252(taken->messageText));
    return taken->code;
}

} // namespace

unsigned InjectedFault(const char* operation, cwbSV_ErrHandle errorHandle)
{
    if (!operation)
        return 0;
    const QString name = QString::fromLatin1(operation);
    return Ask(name, nullptr).mayHaveFault ? TakeFault(name, errorHandle) : 0;
}

unsigned SystemFault(const char* operation, const QString& systemName, cwbSV_ErrHandle errorHandle)
{
    if (!operation)
        return 0;
    const QString name = QString::fromLatin1(operation);
    const StoreAnswer answer = Ask(name, &systemName);
    if (answer.mayHaveFault) {
        if (const unsigned fault = TakeFault(name, errorHandle))
            return fault;
    }
    return answer.refusing ? RefusalOf(*answer.refusing, errorHandle) : 0;
}

unsigned FrequentInjectedFault(const char* operation, cwbSV_ErrHandle errorHandle)
{
    return QuietForNow() ? 0 : InjectedFault(operation, errorHandle);
}

unsigned FrequentSystemFault(const char* operation, const QString& systemName, cwbSV_ErrHandle errorHandle)
{
    return QuietForNow() ? 0 : SystemFault(operation, systemName, errorHandle);
}

unsigned RefusalOf(const HostSystem& system, cwbSV_ErrHandle errorHandle)
{
    const std::string name = ToCp1252(system.name);
    if (!system.reachable) {
        AddHostMessage(errorHandle, "KWV1003", "System " + name + " cannot be reached.");
        return kCwbSystemUnreachable;
    }
    if (system.refusesSignon) {
        // A system without a user still refuses: the message names nobody.
        const std::string who = system.userId.isEmpty() ? std::string() : "of user " + ToCp1252(system.userId) + " ";
        AddHostMessage(errorHandle, "KWV1102", "Sign-on " + who + "to system " + name + " refused.");
        return kCwbSignonRefused;
    }
    return kCwbOk;
}

bool SetInjectedFault(const char* operation, unsigned code, const char* messageId, const char* messageText, bool once)
{
    if (!operation || !*operation || code == 0)
        return false;
    HostFault fault;
    fault.operation = QString::fromLatin1(operation);
    fault.code = code;
    fault.messageId = messageId ? FromCp1252(messageId) : QString();
    fault.messageText = messageText ? FromCp1252(messageText) : QString();
    fault.once = once;
    return ChangeStore([&](StoreState& state) {
        std::erase_if(state.faults, [&](const HostFault& old) { return old.operation == fault.operation; });
        state.faults.push_back(fault);
        return true;
    });
}

bool ClearInjectedFaults()
{
    return ChangeStore([](StoreState& state) {
        if (state.faults.empty())
            return false;
        state.faults.clear();
        return true;
    });
}

} // namespace kwvd::clientaccess
