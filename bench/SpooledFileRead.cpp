// Reading a local spooled file of 10,000 pages, beside reading and decoding
// the same bytes from UTF-16 into one text that is kept. Both sides get
// their memory as the program does (malloc left as it is), so a read pays
// the page faults of the memory it takes, as the first open of a real file
// does. Each benchmark prints its throughput as a share of that reference,
// timed within the same iterations
// ("throughput_ratio"; BM_ReadAndDecode against itself shows the noise), and
// its memory: the resident high-water mark of a fresh process (this program
// started again) that does one read, less that of one that does nothing
// ("peak_MB", "peak_per_file"), the page faults that read took beyond
// nothing ("page_faults"), and the heap the pages hold as a share of the
// file, once read and once every page has been shown ("held_per_file",
// "held_per_file_all_shown").

#include "designer/document/SpooledFile.h"
#include "designer/preferences/Preferences.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringDecoder>

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int kPages = 10000;
constexpr int kLinesPerPage = 60;
constexpr int kLineLength = 80;

// Each page opens with a skip to line 1; every further line spaces one down.
// A fresh process measuring its peak reads the file its parent wrote.
constexpr char kSpoolVariable[] = "KWVD_BENCH_SPOOL";
constexpr char kPeakChild[] = "--peak-child";

const QString& SpoolPath()
{
    static const QString path = [] {
        if (qEnvironmentVariableIsSet(kSpoolVariable))
            return qEnvironmentVariable(kSpoolVariable);
        const QString file = QDir::temp().filePath(QStringLiteral("kwvd-bench-spool-%1.txt").arg(getpid()));
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly))
            return QString();
        QByteArray page;
        for (int line = 1; line <= kLinesPerPage; ++line) {
            QString text = line == 1 ? QStringLiteral("001 ") : QStringLiteral("   1");
            text += QStringLiteral("LINE %1 ").arg(line, 3, 10, QChar(u'0'));
            text = text.leftJustified(4 + kLineLength, u'x');
            text += QStringLiteral("\r\n");
            for (QChar c : text) {
                page.append(static_cast<char>(c.unicode() & 0xFF));
                page.append(static_cast<char>(c.unicode() >> 8));
            }
        }
        for (int i = 0; i < kPages; ++i)
            out.write(page);
        return file;
    }();
    return path;
}

double FileMegabytes()
{
    return static_cast<double>(QFile(SpoolPath()).size()) / (1024.0 * 1024.0);
}

// What this program started afresh to run the named work once (see main)
// reports: its resident high-water mark in megabytes, and the page faults
// it took (memory it touched for the first time). A fresh address space,
// with nothing of this process's heap in it, as a user's first open has.
struct ChildFigures
{
    double peakMegabytes = -1;
    double pageFaults = -1;
};

ChildFigures RunChild(const char* work)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kPeakChild), QString::fromLatin1(work)});
    if (!child.waitForFinished(600000) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        return {};
    const QList<QByteArray> words = child.readAllStandardOutput().simplified().split(' ');
    bool peakOk = false;
    bool faultsOk = false;
    const double kilobytes = words.value(0).toDouble(&peakOk);
    const double faults = words.value(1).toDouble(&faultsOk);
    if (!peakOk || !faultsOk)
        return {};
    return {kilobytes / 1024.0, faults};
}

// This process's resident high-water mark in kilobytes; -1 when unknown.
long PeakKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

bool ReadSpooledFile()
{
    CSpooledFile file;
    return file.ReadTextFile(SpoolPath()) && file.GetPageCount() == kPages;
}

// The same, each page then shown once.
bool ReadSpooledFileShowingEveryPage()
{
    CSpooledFile file;
    if (!file.ReadTextFile(SpoolPath()) || file.GetPageCount() != kPages)
        return false;
    for (int n = 1; n <= kPages; ++n) {
        if (!file.SetCurrentPage(n))
            return false;
        benchmark::DoNotOptimize(file.GetCurrentPageLines());
    }
    return true;
}

// What the reader stands beside: the file read in blocks of the reader's
// size and decoded from UTF-16 into one text, kept until the round ends as
// the pages keep theirs.
bool ReadAndDecode()
{
    QFile in(SpoolPath());
    if (!in.open(QIODevice::ReadOnly))
        return false;
    QStringDecoder decoder(QStringDecoder::Utf16LE);
    QString text(in.size() / 2 + 1, Qt::Uninitialized);
    std::vector<char> buffer(56 * 1024);
    qint64 total = 0;
    qint64 decoded = 0;
    for (qint64 got; (got = in.read(buffer.data(), static_cast<qint64>(buffer.size()))) > 0;) {
        total += got;
        decoded = decoder.appendToBuffer(text.data() + decoded, QByteArrayView(buffer.data(), got)) - text.data();
    }
    text.truncate(decoded);
    benchmark::DoNotOptimize(text.data());
    return total == in.size() && decoded == total / 2;
}

struct Work
{
    const char* name;
    bool (*run)();
};

constexpr Work kWorks[] = {
    {"nothing", [] { return true; }},
    {"read", ReadSpooledFile},
    {"read-showing-every-page", ReadSpooledFileShowingEveryPage},
    {"read-and-decode", ReadAndDecode},
};

const Work* FindWork(const char* name)
{
    for (const Work& work : kWorks)
        if (std::strcmp(work.name, name) == 0)
            return &work;
    return nullptr;
}

double Seconds(const std::function<bool()>& work, bool& ok)
{
    const auto start = std::chrono::steady_clock::now();
    ok = work() && ok;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// The heap the work leaves held, in megabytes; the work keeps its file
// alive in held until this is counted.
double HeldMegabytes(const std::function<bool(std::unique_ptr<CSpooledFile>& held)>& work)
{
    std::unique_ptr<CSpooledFile> held;
    const struct mallinfo2 before = mallinfo2();
    if (!work(held))
        return -1;
    const struct mallinfo2 after = mallinfo2();
    const double bytes =
        static_cast<double>(after.uordblks + after.hblkhd) - static_cast<double>(before.uordblks + before.hblkhd);
    return bytes / (1024.0 * 1024.0);
}

void SetMemoryCounters(benchmark::State& state, const Work& work)
{
    const ChildFigures idleChild = RunChild("nothing");
    const ChildFigures busyChild = RunChild(work.name);
    const double idle = idleChild.peakMegabytes;
    const double busy = busyChild.peakMegabytes;
    const double file = FileMegabytes();
    state.counters["file_MB"] = file;
    state.counters["page_faults"] =
        busyChild.pageFaults < 0 || idleChild.pageFaults < 0 ? -1 : busyChild.pageFaults - idleChild.pageFaults;
    state.counters["peak_MB"] = busy < 0 || idle < 0 ? -1 : busy - idle;
    state.counters["peak_per_file"] = busy < 0 || idle < 0 ? -1 : (busy - idle) / file;
    // What the pages hold once read, and once every page has been shown.
    const double read = HeldMegabytes([](std::unique_ptr<CSpooledFile>& held) {
        held = std::make_unique<CSpooledFile>();
        return held->ReadTextFile(SpoolPath()) != FALSE;
    });
    const double shown = HeldMegabytes([](std::unique_ptr<CSpooledFile>& held) {
        held = std::make_unique<CSpooledFile>();
        if (!held->ReadTextFile(SpoolPath()))
            return false;
        for (int n = 1; n <= held->GetPageCount(); ++n)
            held->SetCurrentPage(n);
        return true;
    });
    state.counters["held_per_file"] = read / file;
    state.counters["held_per_file_all_shown"] = shown / file;
}

// Each iteration times the work and the read + decode of the same file back
// to back, in turns, so that both see the same machine; the iteration's time
// is the work's. "throughput_ratio" is the median over the iterations of the
// work's throughput as a share of read + decode (1 = as fast).
void RunBeside(benchmark::State& state, const char* name)
{
    const Work& named = *FindWork(name);
    const std::function<bool()> work = named.run;
    if (SpoolPath().isEmpty()) {
        state.SkipWithError("cannot write the spooled file");
        return;
    }
    std::vector<double> ratios;
    bool ok = true;
    // One untimed round first, so that every timed one finds the heap grown.
    Seconds(work, ok);
    for (auto _ : state) {
        double workSeconds = 0;
        double referenceSeconds = 0;
        if (ratios.size() % 2 == 0) {
            workSeconds = Seconds(work, ok);
            referenceSeconds = Seconds(ReadAndDecode, ok);
        } else {
            referenceSeconds = Seconds(ReadAndDecode, ok);
            workSeconds = Seconds(work, ok);
        }
        if (!ok) {
            state.SkipWithError("the spooled file did not read whole");
            return;
        }
        state.SetIterationTime(workSeconds);
        ratios.push_back(referenceSeconds / workSeconds);
    }
    state.SetBytesProcessed(state.iterations() * QFile(SpoolPath()).size());
    state.counters["throughput_ratio"] = Median(ratios);
    SetMemoryCounters(state, named);
}

void BM_ReadTextFile(benchmark::State& state)
{
    RunBeside(state, "read");
}

void BM_ReadTextFileShowingEveryPage(benchmark::State& state)
{
    RunBeside(state, "read-showing-every-page");
}

void BM_ReadAndDecode(benchmark::State& state)
{
    RunBeside(state, "read-and-decode");
}

BENCHMARK(BM_ReadTextFile)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_ReadTextFileShowingEveryPage)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_ReadAndDecode)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace

int main(int argc, char** argv)
{
    CPreferences prefs;
    prefs.MaxSpooledFilePages = kPages;
    SetPreferences(&prefs);
    if (argc == 3 && std::strcmp(argv[1], kPeakChild) == 0) {
        const Work* work = FindWork(argv[2]);
        if (!work || !work->run())
            return 1;
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        std::printf("%ld %ld\n", PeakKilobytes(), usage.ru_minflt + usage.ru_majflt);
        return 0;
    }
    QCoreApplication application(argc, argv);
    if (SpoolPath().isEmpty())
        return 1;
    qputenv(kSpoolVariable, QFile::encodeName(SpoolPath()));

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    QFile::remove(SpoolPath());
    SetPreferences(nullptr);
    return 0;
}
