// The JVX export and import of a generated document of 1,000 elements at
// version 28, each paired with the plain I/O of the same file: the export
// with creating, writing, forcing to disk and renaming the same bytes and
// forcing the folder to disk (the export's file is on disk, under its name,
// once the export returns: the least that promise costs), the
// import with reading the file and cutting it into its record fields. Each
// prints its ratio. Beside them, the export's own safe save of the same
// bytes against the same plain I/O: the part of the export's ratio that is
// file handling, not JVX writing.

#include "designer/document/DesignerDoc.h"
#include "designer/document/DocumentClasses.h"
#include "designer/document/Page.h"
#include "designer/elements/ElementClasses.h"
#include "designer/elements/FormElement.h"
#include "designer/elements/FormTextElement.h"
#include "designer/output/OutputClasses.h"
#include "designer/preferences/Preferences.h"
#include "designer/resources/ResourceClasses.h"
#include "platform/framework/File.h"
#include "platform/framework/FrameworkClasses.h"
#include "platform/framework/SafeFileSave.h"
#include "platform/ui/ScriptedPromptService.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <iterator>
#include <memory>
#include <random>
#include <string_view>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "bench/CallgrindCollect.h"
#include "bench/GeneratedDocument.h"

namespace {

constexpr int kElements = 1000;
constexpr int kContainers = 50; // each holds 19 children

struct BenchDocument
{
    BenchDocument()
    {
        // The designer's own undo buffer: an import takes its snapshots.
        SetUpBenchModel(folder, preferences, CPreferences{}.MaximumUndoBufferSize);
        doc.OnNewDocument();
        CDocChangeGuard change(&doc);
        doc.GetOutputPage()->SetSizeInCells(132, 66);
        AddGeneratedElements(doc, kElements, kContainers, {FormElementType::Text});
        path = folder.filePath(QStringLiteral("BENCH.JVX"));
        QString member = QStringLiteral("BENCH");
        doc.ExportJVXFile(path, member, 28);
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        const QByteArray data = file.readAll();
        bytes.assign(data.begin(), data.end());
    }

    QTemporaryDir folder;
    CPreferences preferences;
    CDesignerDoc doc;
    QString path;
    std::vector<char> bytes;
};

BenchDocument& Document()
{
    static BenchDocument document;
    return document;
}

// Each iteration times the document operation and the plain I/O it stands
// beside, one right after the other and in turn first, so that both meet
// the same load on a shared machine; the median of the per-pair ratios is
// the figure.
struct PairedRatios
{
    std::vector<double> ratios;
    // Seconds of each side, for the medians printed beside the ratio.
    std::vector<double> firsts;
    std::vector<double> seconds;
    // The same by the processor time of this thread (its system calls
    // included), which a disk's flush or a busy machine does not stretch.
    std::vector<double> cpuRatios;
    std::vector<double> firstCpus;
    std::vector<double> secondCpus;

    static double MedianOf(std::vector<double> values)
    {
        if (values.empty())
            return 0.0;
        std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
        return values[values.size() / 2];
    }
    double Median() const { return MedianOf(ratios); }

    void Print(const char* what) const
    {
        if (ratios.empty())
            return;
        std::printf("%s: %.2fx, median of %zu pairs (median times %.2f ms and %.2f ms); processor time %.2fx "
                    "(%.2f ms and %.2f ms)\n",
                    what, Median(), ratios.size(), 1e3 * MedianOf(firsts), 1e3 * MedianOf(seconds), MedianOf(cpuRatios),
                    1e3 * MedianOf(firstCpus), 1e3 * MedianOf(secondCpus));
    }
};

PairedRatios& ExportRatios()
{
    static PairedRatios ratios;
    return ratios;
}

PairedRatios& SafeSaveRatios()
{
    static PairedRatios ratios;
    return ratios;
}

PairedRatios& ImportRatios()
{
    static PairedRatios ratios;
    return ratios;
}

struct Spent
{
    double seconds = 0.0;
    double cpuSeconds = 0.0;
};

double ThreadCpuNow()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

Spent SpentOn(const std::function<void()>& work)
{
    const double cpuStart = ThreadCpuNow();
    const auto start = std::chrono::steady_clock::now();
    work();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return {seconds, ThreadCpuNow() - cpuStart};
}

// What a safe save of the bytes costs at the least: a new file beside the
// target, the bytes written in one call and forced to disk, then renamed
// over the target, and the folder forced to disk so that the rename is.
void WriteSyncRename(const BenchDocument& bench, const QByteArray& temporary, const QByteArray& target)
{
    const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return;
    const char* data = bench.bytes.data();
    size_t left = bench.bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, left);
        if (written <= 0)
            break;
        data += written;
        left -= static_cast<size_t>(written);
    }
    ::fsync(fd);
    ::close(fd);
    ::rename(temporary.constData(), target.constData());
    const int folder = ::open(bench.folder.path().toUtf8().constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return;
    ::fsync(folder);
    ::close(folder);
}

// The least an import does with the file: read it and cut every line into
// the fixed fields of a record, each field a string without its trailing
// blanks. Returns the characters kept, so that nothing is optimised away.
qsizetype ReadRecordFields(const QByteArray& path)
{
    // The field widths of a record line at version 28.
    static constexpr int kWidths[] = {1,  1, 4, 4, 1, 3, 3, 3, 1, 3, 4, 3, 4,  3,   2, 132,
                                      50, 3, 1, 1, 1, 1, 1, 1, 1, 6, 6, 1, 10, 256, 1, 1};
    FILE* file = std::fopen(path.constData(), "rb");
    if (file == nullptr)
        return 0;
    // Read whole into units sized once: a text grown as it is read costs
    // copies and page faults that depend on the heap the import left.
    std::fseek(file, 0, SEEK_END);
    const long size = std::ftell(file);
    std::fseek(file, 0, SEEK_SET);
    std::vector<char16_t> units(size > 0 ? static_cast<size_t>(size) / 2 : 0);
    const size_t got = std::fread(units.data(), sizeof(char16_t), units.size(), file);
    std::fclose(file);
    units.resize(got);

    qsizetype kept = 0;
    QString field;
    const std::u16string_view text(units.data(), units.size());
    size_t lineStart = 0;
    while (lineStart < text.size()) {
        size_t lineEnd = text.find(u"\r\n", lineStart);
        if (lineEnd == std::u16string_view::npos)
            lineEnd = text.size();
        size_t at = lineStart;
        for (size_t i = 0; at < lineEnd; i = (i + 1) % std::size(kWidths)) {
            const size_t width = std::min<size_t>(static_cast<size_t>(kWidths[i]), lineEnd - at);
            size_t end = at + width;
            while (end > at && QChar(text[end - 1]).isSpace())
                --end;
            field = QString::fromUtf16(text.data() + at, static_cast<qsizetype>(end - at));
            kept += field.size();
            at += width;
        }
        lineStart = lineEnd + 2;
    }
    return kept;
}

// A forced write here ends only at the disk's next flush, which comes at a
// fixed interval (4 ms on the machine these figures were first taken on).
// Timed back to back, every side starts as the one before ends, at the same
// point of that cycle, so that a few tenths of a millisecond of work before
// the write cost a whole interval every time, or never. Each pair therefore
// waits, untimed, a pause of random length before each of its sides, the
// same for both: both start at one point of the cycle, spread evenly over
// it from pair to pair, as a save the user starts meets it.
std::chrono::microseconds RandomPause()
{
    static std::mt19937 random(76);
    return std::chrono::microseconds(std::uniform_int_distribution<int>(0, 9999)(random));
}

// Times first and second back to back, in turn first, each after the
// untimed pause, and keeps the ratio.
double TimePair(bool& firstFirst, const std::function<void()>& first, const std::function<void()>& second,
                PairedRatios& ratios, std::chrono::microseconds pause = {})
{
    const auto timeAfterPause = [pause](const std::function<void()>& work) {
        if (pause.count() > 0)
            std::this_thread::sleep_for(pause);
        return SpentOn(work);
    };
    Spent firstSpent;
    Spent secondSpent;
    if (firstFirst) {
        firstSpent = timeAfterPause(first);
        secondSpent = timeAfterPause(second);
    } else {
        secondSpent = timeAfterPause(second);
        firstSpent = timeAfterPause(first);
    }
    firstFirst = !firstFirst;
    ratios.ratios.push_back(firstSpent.seconds / secondSpent.seconds);
    ratios.firsts.push_back(firstSpent.seconds);
    ratios.seconds.push_back(secondSpent.seconds);
    ratios.cpuRatios.push_back(firstSpent.cpuSeconds / secondSpent.cpuSeconds);
    ratios.firstCpus.push_back(firstSpent.cpuSeconds);
    ratios.secondCpus.push_back(secondSpent.cpuSeconds);
    return firstSpent.seconds;
}

void BM_ExportJvxAgainstIo(benchmark::State& state)
{
    BenchDocument& bench = Document();
    QString member = QStringLiteral("BENCH");
    const QByteArray temporary = bench.folder.filePath(QStringLiteral(".PLAIN.JVX.tmp")).toUtf8();
    const QByteArray target = bench.folder.filePath(QStringLiteral("PLAIN.JVX")).toUtf8();
    bool exportFirst = true;
    for (auto _ : state) {
        const double seconds = TimePair(
            exportFirst,
            [&] {
                bench::CollectedIf("export", [&] {
                    if (!bench.doc.ExportJVXFile(bench.path, member, 28))
                        state.SkipWithError("export failed");
                });
            },
            [&] { bench::CollectedIf("floor", [&] { WriteSyncRename(bench, temporary, target); }); }, ExportRatios(),
            RandomPause());
        state.SetIterationTime(seconds);
    }
    state.counters["file_bytes"] = static_cast<double>(bench.bytes.size());
    state.counters["ratio_to_io"] = ExportRatios().Median();
    state.counters["cpu_ratio_to_io"] = PairedRatios::MedianOf(ExportRatios().cpuRatios);
}

void BM_SafeSaveAgainstIo(benchmark::State& state)
{
    BenchDocument& bench = Document();
    const QString saved = bench.folder.filePath(QStringLiteral("SAVED.JVX"));
    const QByteArray temporary = bench.folder.filePath(QStringLiteral(".PLAIN.JVX.tmp")).toUtf8();
    const QByteArray target = bench.folder.filePath(QStringLiteral("PLAIN.JVX")).toUtf8();
    bool saveFirst = true;
    for (auto _ : state) {
        const double seconds = TimePair(
            saveFirst,
            [&] {
                kwvd::SaveFileReplacing(
                    saved, [&](CFile& file) { file.Write(bench.bytes.data(), static_cast<UINT>(bench.bytes.size())); });
            },
            [&] { WriteSyncRename(bench, temporary, target); }, SafeSaveRatios(), RandomPause());
        state.SetIterationTime(seconds);
    }
    state.counters["ratio_to_io"] = SafeSaveRatios().Median();
}

void BM_ImportJvxAgainstRead(benchmark::State& state)
{
    BenchDocument& bench = Document();
    const QByteArray path = bench.path.toUtf8();
    bool importFirst = true;
    for (auto _ : state) {
        auto target = std::make_unique<CDesignerDoc>();
        target->OnNewDocument();
        const double seconds = TimePair(
            importFirst,
            [&] {
                CDocChangeGuard change(target.get());
                if (!target->ImportJVXFile(bench.path))
                    state.SkipWithError("import failed");
            },
            [&] { benchmark::DoNotOptimize(ReadRecordFields(path)); }, ImportRatios());
        target.reset();
        state.SetIterationTime(seconds);
    }
    state.counters["elements"] = static_cast<double>(bench.doc.GetElementList().GetCount());
    state.counters["ratio_to_read"] = ImportRatios().Median();
}

} // namespace

BENCHMARK(BM_ExportJvxAgainstIo)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_SafeSaveAgainstIo)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_ImportJvxAgainstRead)->Unit(benchmark::kMillisecond)->UseManualTime();

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    ExportRatios().Print("JVX export / (create + write + fsync + rename + folder fsync)");
    SafeSaveRatios().Print("safe save of the same bytes / (create + write + fsync + rename + folder fsync)");
    ImportRatios().Print("JVX import / (read + split into record fields)");
    return 0;
}
