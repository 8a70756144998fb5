// The socket upload of ten files of 5 MB over loopback to the fake transfer
// server, beside a plain TCP copy of the same files in the same conversation
// to the same server, which sends each file from its descriptor with
// sendfile as the client does: each side's thread CPU time, since the
// server's waits are not the client's work. Like the client, the copy lists
// the folder, reads each reply whole and closes a file's data connection
// only once the server has acknowledged every byte of it (a lingering close,
// the least work that waits for that), each in the fewest calls. "ratio" is
// the median over the pairs of upload CPU / plain copy CPU, "ratio_low" and
// "ratio_high" the least and greatest pair, "floor_ms" the plain copy's
// median CPU time; "client_user_ms", "client_sys_ms", "floor_user_ms" and
// "floor_sys_ms" each side's mean user and system time a run,
// "client_sleeps" and "floor_sleeps" how often a run slept and woke.
#include "designer/shell/host/AS400SoxClient.h"
#include "platform/clientaccess/HostSetup.h"
#include "tests/fakes/uploadserver/FakeUploadServer.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <arpa/inet.h>
#include <dirent.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/sendfile.h>
#include <sys/socket.h>
#include <unistd.h>

#include <ctime>
#include <functional>
#include <memory>
#include <vector>

#include "bench/PairedRuns.h"
#include "bench/QtBenchMain.h"

namespace {

const QString kSystem = QStringLiteral("KWVDSYS");
const QString kRemote = QStringLiteral("/QDLS/KWVD/PCIN/");
constexpr int kFiles = 10;
constexpr int kFileBytes = 5 * 1024 * 1024;

double ThreadCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

int ConnectLoopback(quint16 port)
{
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd >= 0 && ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
        return fd;
    if (fd >= 0)
        ::close(fd);
    return -1;
}

bool SendAll(int fd, const char* data, size_t size)
{
    while (size > 0) {
        const ssize_t sent = ::send(fd, data, size, MSG_NOSIGNAL);
        if (sent <= 0)
            return false;
        data += sent;
        size -= size_t(sent);
    }
    return true;
}

// One reply line. Only one request is ever unanswered, so nothing follows
// the line: it is read in as few calls as it arrives in.
QByteArray ReadLine(int fd)
{
    char buffer[256];
    QByteArray line;
    while (!line.endsWith('\n')) {
        const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
        if (got <= 0)
            break;
        line.append(buffer, got);
    }
    return line.trimmed();
}

// The folder's files, as the client lists them before it sends.
QStringList FilesOf(const QString& folder)
{
    QStringList names;
    DIR* listing = ::opendir(QFile::encodeName(folder).constData());
    if (!listing)
        return names;
    while (const dirent* entry = ::readdir(listing)) {
        if (entry->d_type == DT_REG)
            names << QFile::decodeName(entry->d_name);
    }
    ::closedir(listing);
    names.sort();
    return names;
}

struct Bench
{
    Bench()
    {
        qputenv("KWVD_EMUHOST", store.path().toLocal8Bit());
        QString error;
        ok = kwvd::clientaccess::InitialiseHost(kSystem, &error);
        QDir().mkpath(folder.path());
        QByteArray bytes(kFileBytes, '\0');
        for (int i = 0; i < kFileBytes; ++i)
            bytes[i] = char(i * 7 + i / 251);
        for (int i = 0; i < kFiles; ++i) {
            QFile file(QDir(folder.path()).filePath(QStringLiteral("FILE%1.MMR").arg(i)));
            ok = ok && file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
            names << QFileInfo(file).fileName();
        }
        FakeUploadServer::Options options;
        options.system = kSystem;
        server = std::make_unique<FakeUploadServer>(options);
        ok = ok && server->Start(&error);
    }

    using FakeUploadServer = kwvd::fakes::FakeUploadServer;

    bool Upload() const
    {
        CAS400SoxClient client;
        return client.Connect(QStringLiteral("127.0.0.1"), server->Port()) && client.SendFiles(folder.path(), kRemote);
    }

    // The same conversation, each file sent from its descriptor (sendfile).
    bool PlainCopy() const
    {
        const int control = ConnectLoopback(server->Port());
        if (control < 0)
            return false;
        bool done = SendAll(control, "0001 ", 5) && ReadLine(control).startsWith("1002");
        const QStringList files = FilesOf(folder.path());
        done = done && files == names;
        for (const QString& name : files) {
            const QByteArray request = "0003 " + (kRemote + name).toLatin1();
            done = done && SendAll(control, request.constData(), size_t(request.size()));
            const QByteArray reply = done ? ReadLine(control) : QByteArray();
            done = done && reply.startsWith("1000 ");
            const int data = done ? ConnectLoopback(quint16(reply.mid(5).toUInt())) : -1;
            const int file =
                done && data >= 0
                    ? ::open(QFile::encodeName(QDir(folder.path()).filePath(name)).constData(), O_RDONLY | O_CLOEXEC)
                    : -1;
            done = done && file >= 0;
            // The kernel copies the file into the connection, as the client does.
            off_t offset = 0;
            while (done) {
                const ssize_t sent = ::sendfile(data, file, &offset, size_t(kFileBytes));
                if (sent <= 0) {
                    done = sent == 0 && offset == kFileBytes;
                    break;
                }
            }
            if (file >= 0)
                ::close(file);
            if (data >= 0) {
                const linger acknowledged{1, 120};
                setsockopt(data, SOL_SOCKET, SO_LINGER, &acknowledged, sizeof acknowledged);
                ::close(data);
            }
            done = done && SendAll(control, "0004 ", 5) && ReadLine(control).startsWith("1001");
        }
        SendAll(control, "0005 ", 5);
        ::close(control);
        return done;
    }

    QTemporaryDir store;
    QTemporaryDir folder;
    QStringList names;
    std::unique_ptr<FakeUploadServer> server;
    bool ok = false;
};

double CpuOf(const std::function<bool()>& run, bool* ok)
{
    const double start = ThreadCpuSeconds();
    *ok = run() && *ok;
    return ThreadCpuSeconds() - start;
}

double Seconds(const timeval& time)
{
    return double(time.tv_sec) + double(time.tv_usec) / 1e6;
}

// The calling thread's user and system time, summed over every run of a
// side: whether a cost is ours or the kernel's.
struct Split
{
    double user = 0;
    double system = 0;
    // Times the thread slept and woke again.
    long sleeps = 0;
    int runs = 0;

    bool Run(const std::function<bool()>& run)
    {
        rusage before{};
        getrusage(RUSAGE_THREAD, &before);
        const bool done = run();
        rusage after{};
        getrusage(RUSAGE_THREAD, &after);
        user += Seconds(after.ru_utime) - Seconds(before.ru_utime);
        system += Seconds(after.ru_stime) - Seconds(before.ru_stime);
        sleeps += after.ru_nvcsw - before.ru_nvcsw;
        ++runs;
        return done;
    }
    double UserMs() const { return runs ? 1e3 * user / runs : 0; }
    double SystemMs() const { return runs ? 1e3 * system / runs : 0; }
    double Sleeps() const { return runs ? double(sleeps) / runs : 0; }
};

void BM_UploadAgainstPlainCopy(benchmark::State& state)
{
    static Bench bench;
    if (!bench.ok) {
        state.SkipWithError("the host or the server could not be set up");
        return;
    }
    Split client;
    Split floor;
    const bool ran = bench::RunPaired(
        state, [&] { return client.Run([] { return bench.Upload(); }); },
        [&] { return floor.Run([] { return bench.PlainCopy(); }); }, {}, CpuOf);
    if (!ran)
        return;
    state.counters["client_user_ms"] = client.UserMs();
    state.counters["client_sys_ms"] = client.SystemMs();
    state.counters["floor_user_ms"] = floor.UserMs();
    state.counters["floor_sys_ms"] = floor.SystemMs();
    state.counters["client_sleeps"] = client.Sleeps();
    state.counters["floor_sleeps"] = floor.Sleeps();
}

BENCHMARK(BM_UploadAgainstPlainCopy)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

} // namespace

int main(int argc, char** argv)
{
    return bench::RunWithQApplication<QCoreApplication>(argc, argv);
}
