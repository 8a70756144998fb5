// Stores of the settings archive (Darvel.dat) beside busy readers: two
// programs load it in a loop while two others store it, each store adding
// a sender name of its own. Reports, for the storing programs together,
// the stores made, those that failed (the lock bound reached), the longest
// and median wait of a store, and the sender names missing from the file
// at the end (a failed store said so to its caller; a name a store
// reported as stored must be there).
//
// Not a Google Benchmark run: the figure is the worst wait over thousands
// of stores, not a mean time. The readers' order before writers were put
// first is the floor it is read against: the same run with the lock's gate
// out of reach (XDG_RUNTIME_DIR naming a folder that cannot be made),
// where the lock falls back to the kernel's order.
//
//   bench_BusyReaderStore [stores per writer, default 1500] [lock bound ms, default 20000]

#include "platform/framework/FileLock.h"
#include "shared/faxdirectory/DirectoryClasses.h"
#include "shared/faxdirectory/QorDir.h"
#include "shared/faxdirectory/SettingsArchive.h"

#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct WriterReport
{
    int stores = 0;
    int failures = 0;
    long long longestWaitUs = 0;
    long long medianWaitUs = 0;
};

CQorDir MakeDirectory(const QString& folder)
{
    CQorDir dir(DirVariant::Library);
    dir.SetDataFolder(folder + u'/');
    dir.SetCurrentPath(folder + QStringLiteral("/Darvel.dir"));
    return dir;
}

[[noreturn]] void Reader(const QString& path, const QString& folder, volatile int* stop)
{
    int refused = 0;
    while (*stop == 0) {
        CQorDir dir = MakeDirectory(folder);
        std::vector<std::string> senders;
        try {
            faxdir::LoadSettingsArchive(path, senders, dir);
        } catch (...) {
            ++refused;
        }
    }
    std::_Exit(refused > 255 ? 255 : refused);
}

[[noreturn]] void Writer(int id, int stores, const QString& path, const QString& folder, WriterReport* report)
{
    std::vector<long long> waits;
    waits.reserve(static_cast<size_t>(stores));
    for (int i = 0; i < stores; ++i) {
        CQorDir dir = MakeDirectory(folder);
        const std::string name = "W" + std::to_string(id) + "-" + std::to_string(i);
        const Clock::time_point start = Clock::now();
        try {
            faxdir::StoreSettingsArchive(path, dir, name);
        } catch (...) {
            ++report->failures;
        }
        waits.push_back(std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count());
        ++report->stores;
    }
    std::sort(waits.begin(), waits.end());
    report->longestWaitUs = waits.empty() ? 0 : waits.back();
    report->medianWaitUs = waits.empty() ? 0 : waits[waits.size() / 2];
    std::_Exit(0);
}

} // namespace

int main(int argc, char** argv)
{
    const int stores = argc > 1 ? std::atoi(argv[1]) : 1500;
    const long bound = argc > 2 ? std::atol(argv[2]) : 20000;
    kwvd::FileLock::SetDefaultWait(std::chrono::milliseconds(bound));
    faxdir::RegisterDirectoryClasses();
    QTemporaryDir folder;
    if (!folder.isValid())
        return 1;
    const QString path = folder.filePath(QStringLiteral("Darvel.dat"));
    {
        CQorDir dir = MakeDirectory(folder.path());
        faxdir::StoreSettingsArchive(path, dir, "first");
    }

    auto* shared = static_cast<char*>(::mmap(nullptr, 4096, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    auto* stop = reinterpret_cast<volatile int*>(shared);
    auto* reports = reinterpret_cast<WriterReport*>(shared + 64);
    std::vector<pid_t> readers;
    std::vector<pid_t> writers;
    for (int i = 0; i < 2; ++i) {
        const pid_t child = ::fork();
        if (child == 0)
            Reader(path, folder.path(), stop);
        readers.push_back(child);
    }
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < 2; ++i) {
        reports[i] = {};
        const pid_t child = ::fork();
        if (child == 0)
            Writer(i, stores, path, folder.path(), &reports[i]);
        writers.push_back(child);
    }
    for (const pid_t writer : writers)
        ::waitpid(writer, nullptr, 0);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    *stop = 1;
    int readsRefused = 0;
    for (const pid_t reader : readers) {
        int status = 0;
        ::waitpid(reader, &status, 0);
        readsRefused += WIFEXITED(status) ? WEXITSTATUS(status) : 0;
    }

    CQorDir dir = MakeDirectory(folder.path());
    std::vector<std::string> senders;
    faxdir::LoadSettingsArchive(path, senders, dir);
    const std::set<std::string> held(senders.begin(), senders.end());
    int missing = 0;
    for (int id = 0; id < 2; ++id)
        for (int i = 0; i < stores; ++i)
            missing += held.count("W" + std::to_string(id) + "-" + std::to_string(i)) == 0 ? 1 : 0;

    WriterReport total;
    for (int i = 0; i < 2; ++i) {
        total.stores += reports[i].stores;
        total.failures += reports[i].failures;
        total.longestWaitUs = std::max(total.longestWaitUs, reports[i].longestWaitUs);
        total.medianWaitUs = std::max(total.medianWaitUs, reports[i].medianWaitUs);
    }
    std::printf("stores %d, failed %d, names missing %d, longest wait %.3f s, median wait (worse writer) %.1f ms, "
                "reads refused %d, %.1f s in all\n",
                total.stores, total.failures, missing, total.longestWaitUs / 1e6, total.medianWaitUs / 1e3,
                readsRefused, seconds);
    return 0;
}
