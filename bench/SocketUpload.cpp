// The socket upload of ten files of 5 MB over loopback to the fake transfer
// server, beside a plain TCP copy of the same files in the same conversation
// to the same server, which sends each file from its descriptor with
// sendfile as the client does: each side's processor time, every thread of
// the process but the server's, whose work is not the client's. Like the
// client, the copy lists the folder, reads each reply whole and closes a
// file's data connection only once the server has acknowledged every byte
// of it (a lingering close, the least work that waits for that), each in
// the fewest calls, blocking on one thread. "ratio" is the median over the
// pairs of upload CPU / plain copy CPU, "ratio_low" and "ratio_high" the
// least and greatest pair, "floor_ms" the plain copy's median CPU time;
// "client_wall_ms" and "floor_wall_ms" each side's mean wall time a run.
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

double ClockSeconds(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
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

Bench& TheBench()
{
    static Bench made;
    return made;
}

// Every thread of the process but the server's.
double ClientCpuSeconds()
{
    return ClockSeconds(CLOCK_PROCESS_CPUTIME_ID) - (TheBench().server ? TheBench().server->CpuSeconds() : 0);
}

double CpuOf(const std::function<bool()>& run, bool* ok)
{
    const double start = ClientCpuSeconds();
    *ok = run() && *ok;
    return ClientCpuSeconds() - start;
}

// A side's wall time, summed over its runs.
struct Wall
{
    double seconds = 0;
    int runs = 0;

    bool Run(const std::function<bool()>& run)
    {
        const double start = ClockSeconds(CLOCK_MONOTONIC);
        const bool done = run();
        seconds += ClockSeconds(CLOCK_MONOTONIC) - start;
        ++runs;
        return done;
    }
    double Ms() const { return runs ? 1e3 * seconds / runs : 0; }
};

void BM_UploadAgainstPlainCopy(benchmark::State& state)
{
    if (!TheBench().ok) {
        state.SkipWithError("the host or the server could not be set up");
        return;
    }
    Wall client;
    Wall floor;
    const bool ran = bench::RunPaired(
        state, [&] { return client.Run([] { return TheBench().Upload(); }); },
        [&] { return floor.Run([] { return TheBench().PlainCopy(); }); }, {}, CpuOf);
    if (!ran)
        return;
    state.counters["client_wall_ms"] = client.Ms();
    state.counters["floor_wall_ms"] = floor.Ms();
}

BENCHMARK(BM_UploadAgainstPlainCopy)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

} // namespace

int main(int argc, char** argv)
{
    return bench::RunWithQApplication<QCoreApplication>(argc, argv);
}
