// How the document operations grow with the document: JVX import, WVD open,
// one undo step, closing and a paste of every element, from 1,000 to 10,000 and from 10,000 to 100,000
// generated elements, with the designer's default undo buffer. The close is
// also timed after other work, and on documents whose elements use a font. Each size has
// one document, opened before the pairs and kept open to the end of the
// case, as the designer keeps its document: the timed step works on it, and
// what only makes it ready (emptying it, a change to undo) is not timed.
// While a document is open the master device, font and barcode lists stay
// loaded, so no timed step writes the three master files to disk: a cost
// that does not grow with the document and, timed, hid the growth. Every
// case times the two sizes back to back, the larger first in one pair and
// second in the next, and prints "ratio", the median of the pairs'
// larger/smaller ratios: about 10 is linear, 100 quadratic; "cpu_ratio" is
// the same of the thread's processor time, which a loaded machine taking
// the processor away from the longer run does not swell. Under callgrind,
// KWVD_BENCH_COLLECT=<elements> collects the runs on that size only
// (CallgrindCollect.h). A last case
// prints the WVD open of 10,000 elements over the JVX import of the same
// document.

#include "designer/document/DesignerDoc.h"
#include "designer/elements/FormSourceElement.h"
#include "designer/elements/FormTextElement.h"
#include "designer/preferences/Preferences.h"
#include "designer/resources/fonts/AS400Font.h"
#include "designer/resources/fonts/FontManager.h"
#include "platform/ui/ScriptedPromptService.h"

#include <benchmark/benchmark.h>

#include <QMimeData>
#include <QString>
#include <QTemporaryDir>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <map>
#include <memory>
#include <vector>

#include "bench/CallgrindCollect.h"
#include "bench/GeneratedDocument.h"
#include "bench/PairedRuns.h"

namespace {

constexpr std::array<int, 3> kSizes = {1000, 10000, 100000};
// The designer's default undo buffer, which keeps one step of a document
// this large.
int DefaultUndoMegabytes()
{
    return CPreferences().MaximumUndoBufferSize;
}

// The files of one generated document: its JVX export and its WVD file.
struct SizedFiles
{
    int elements = 0;
    QString jvx;
    QString wvd;
};

struct GrowthBench
{
    GrowthBench()
    {
        SetUpBenchModel(folder, preferences, 0);
        for (size_t i = 0; i < kSizes.size(); ++i) {
            const int n = kSizes[i];
            SizedFiles& out = files[i];
            out.elements = n;
            out.jvx = folder.filePath(QStringLiteral("GROW%1.JVX").arg(n));
            out.wvd = folder.filePath(QStringLiteral("grow%1.wvd").arg(n));
            CDesignerDoc doc;
            MakeSizedDocument(doc, n);
            QString member = QStringLiteral("GROW");
            if (!doc.ExportJVXFile(out.jvx, member, 28) || !doc.OnSaveDocument(out.wvd))
                ok = false;
        }
        // Generated without undo; measured as the designer runs.
        preferences.MaximumUndoBufferSize = DefaultUndoMegabytes();
    }

    QTemporaryDir folder;
    CPreferences preferences;
    std::array<SizedFiles, kSizes.size()> files;
    bool ok = true;
};

GrowthBench& Bench()
{
    static GrowthBench bench;
    return bench;
}

// The same documents with every text and source element printing with the
// output page's font 1, as a form's elements do: each joins that font's
// users. Written on first use, beside the others.
struct FontFiles
{
    FontFiles()
    {
        GrowthBench& bench = Bench();
        const int undo = bench.preferences.MaximumUndoBufferSize;
        bench.preferences.MaximumUndoBufferSize = 0;
        for (size_t i = 0; i < kSizes.size(); ++i) {
            SizedFiles& out = files[i];
            out.elements = kSizes[i];
            out.wvd = bench.folder.filePath(QStringLiteral("fonts%1.wvd").arg(out.elements));
            CDesignerDoc doc;
            MakeSizedDocument(doc, out.elements);
            // The master list lives while a document does: the font is
            // looked up for each.
            CAS400Font* font = MasterFont();
            CDocChangeGuard change(&doc);
            doc.GetOutputPage()->GetFontManager()->GetFontList().SetPrimaryFont(1, font);
            int users = 0;
            for (CObject* object : doc.GetElementList()) {
                if (auto* text = dynamic_cast<CFormTextElement*>(object))
                    users += text->SetFontIndex(1) ? 1 : 0;
                else if (auto* source = dynamic_cast<CFormSourceElement*>(object))
                    users += source->SetFontIndex(1) ? 1 : 0;
            }
            if (font == nullptr || users < out.elements / 2 || !doc.OnSaveDocument(out.wvd))
                ok = false;
        }
        bench.preferences.MaximumUndoBufferSize = undo;
    }

    static CAS400Font* MasterFont()
    {
        auto font = std::make_unique<CAS400Font>(QStringLiteral("C1"), QString(), 1, 0, 0, CAS400Font::FF_MODERN,
                                                 QStringLiteral("Courier"), 833, 100, FALSE, FALSE, FALSE, FALSE,
                                                 QStringLiteral("WVDLIB"), QString(), FALSE);
        if (CAS400Font* master = CFontManager::FindMasterFont(font.get()))
            return master;
        return CFontManager::AddToMasterList(font.get()) ? font.release() : nullptr;
    }

    std::array<SizedFiles, kSizes.size()> files;
    bool ok = true;
};

std::unique_ptr<CDesignerDoc> NewDocument()
{
    auto doc = std::make_unique<CDesignerDoc>();
    doc->OnNewDocument();
    return doc;
}

// The generated elements all arrived (a new document brings its Output
// element too).
bool Holds(const CDesignerDoc& doc, const SizedFiles& files)
{
    return doc.GetElementList().GetCount() >= files.elements;
}

bool Import(CDesignerDoc& doc, const QString& path)
{
    CDocChangeGuard change(&doc);
    return doc.ImportJVXFile(path) == TRUE;
}

bool Open(CDesignerDoc& doc, const SizedFiles& files)
{
    return doc.OnOpenDocument(files.wvd) == TRUE && Holds(doc, files);
}

// Empties the document as File New does.
bool Empty(CDesignerDoc& doc, const SizedFiles&)
{
    return doc.OnNewDocument() == TRUE;
}

// The documents of a case, one per size, open from the first pair to the
// last and closed (their master lists saved) after the timing.
struct KeptDocuments
{
    KeptDocuments() : smaller(NewDocument()), larger(NewDocument()) {}
    ~KeptDocuments()
    {
        smaller->OnCloseDocument();
        larger->OnCloseDocument();
    }
    KeptDocuments(const KeptDocuments&) = delete;
    KeptDocuments& operator=(const KeptDocuments&) = delete;

    std::unique_ptr<CDesignerDoc> smaller;
    std::unique_ptr<CDesignerDoc> larger;
};

// Runs the case's operation on two sizes, the case's argument and the next,
// pair by pair, each size on its kept document: first (once, untimed)
// brings the document to the size, ready (untimed) readies it for one run,
// and run is timed on it. The manual time is the larger size's run.
// The files are the generated documents' unless others are given.
template <class First, class Ready, class Run>
void TimeBothSizes(benchmark::State& state, First first, Ready ready, Run run,
                   const std::array<SizedFiles, kSizes.size()>* sized = nullptr)
{
    GrowthBench& bench = Bench();
    if (!bench.ok) {
        state.SkipWithError("the generated files could not be written");
        return;
    }
    const auto& files = sized != nullptr ? *sized : bench.files;
    const auto index = static_cast<std::size_t>(state.range(0));
    const SizedFiles& smaller = files[index];
    const SizedFiles& larger = files[index + 1];
    KeptDocuments kept;
    bool failed = !first(*kept.smaller, smaller) || !first(*kept.larger, larger);
    // Wall and processor seconds of one run.
    struct Took
    {
        double wall = 0;
        double cpu = 0;
    };
    const auto once = [&](CDesignerDoc& doc, const SizedFiles& files) {
        Took took;
        if (!ready(doc, files)) {
            failed = true;
            return took;
        }
        bool ok = true;
        took.cpu = bench::ThreadCpuSeconds(
            [&] {
                const auto start = std::chrono::steady_clock::now();
                const QByteArray size = QByteArray::number(files.elements);
                ok = bench::CollectedIf(size.constData(), [&] { return run(doc, files); });
                took.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                return ok;
            },
            &ok);
        failed |= !ok;
        return took;
    };
    std::vector<double> ratios;
    std::vector<double> cpuRatios;
    std::vector<double> smallCpu;
    std::vector<double> largeCpu;
    for (auto _ : state) {
        if (failed)
            break;
        Took large;
        Took small;
        if (ratios.size() % 2 == 0) {
            large = once(*kept.larger, larger);
            small = once(*kept.smaller, smaller);
        } else {
            small = once(*kept.smaller, smaller);
            large = once(*kept.larger, larger);
        }
        state.SetIterationTime(large.wall);
        ratios.push_back(small.wall > 0 ? large.wall / small.wall : 0);
        cpuRatios.push_back(small.cpu > 0 ? large.cpu / small.cpu : 0);
        smallCpu.push_back(small.cpu);
        largeCpu.push_back(large.cpu);
    }
    if (failed || ratios.empty()) {
        state.SkipWithError("an operation failed");
        return;
    }
    state.SetLabel(QStringLiteral("%1 -> %2").arg(smaller.elements).arg(larger.elements).toStdString());
    state.counters["ratio"] = bench::Median(ratios);
    state.counters["ratio_low"] = *std::min_element(ratios.begin(), ratios.end());
    state.counters["ratio_high"] = *std::max_element(ratios.begin(), ratios.end());
    state.counters["cpu_ratio"] = bench::Median(cpuRatios);
    // Each size's median processor time, to see which side moved the ratio.
    state.counters["cpu_ms_smaller"] = 1000 * bench::Median(smallCpu);
    state.counters["cpu_ms_larger"] = 1000 * bench::Median(largeCpu);
}

// Importing into the emptied document.
void BM_GrowthJvxImport(benchmark::State& state)
{
    TimeBothSizes(state, Empty, Empty, [](CDesignerDoc& doc, const SizedFiles& files) {
        return Import(doc, files.jvx) && Holds(doc, files);
    });
}

// Opening into the emptied document, as the designer opens into its one
// document.
void BM_GrowthWvdOpen(benchmark::State& state)
{
    TimeBothSizes(state, Empty, Empty, Open);
}

// The opened document changed once, so that one step can be undone: its
// first element one cell down, as a key press moves it (a change that
// leaves the document as it was takes no step).
void BM_GrowthUndoStep(benchmark::State& state)
{
    TimeBothSizes(
        state, Open,
        [](CDesignerDoc& doc, const SizedFiles&) {
            if (doc.GetElementList().IsEmpty())
                return false;
            auto* element = static_cast<CFormElement*>(doc.GetElementList().GetHead());
            CDocChangeGuard change(&doc);
            element->MoveDest(0, doc.GetOutputPage()->GetCellHeight(), ElementMoveFlags::Left | ElementMoveFlags::Top,
                              FALSE);
            return true;
        },
        [](CDesignerDoc& doc, const SizedFiles& files) {
            if (!doc.CanUndo())
                return false;
            doc.OnEditUndo();
            return Holds(doc, files);
        });
}

// Other work between the open and the close, as a user's session does: a
// buffer twice the size of the last-level cache written line by line, so
// that neither size's document is left in any cache.
void DoOtherWork()
{
    static std::vector<char> buffer = [] {
        long cache = sysconf(_SC_LEVEL3_CACHE_SIZE);
        if (cache <= 0)
            cache = sysconf(_SC_LEVEL2_CACHE_SIZE);
        return std::vector<char>(std::max<size_t>(2 * static_cast<size_t>(std::max(cache, 0L)), size_t(64) << 20));
    }();
    static char round = 0;
    ++round;
    for (size_t at = 0; at < buffer.size(); at += 64)
        buffer[at] = round;
    benchmark::DoNotOptimize(buffer.data());
}

// Closing a document of the size opened beside the kept ones: it lets its
// views go and is destroyed with its elements (the kept documents hold the
// master lists, so it writes no master file). Right after the open, the
// smaller document is still in the cache and the larger not; with other
// work between, neither is.
enum class Between {
    Nothing,
    OtherWork
};

void TimeClose(benchmark::State& state, const std::array<SizedFiles, kSizes.size()>* sized,
               Between between = Between::Nothing)
{
    std::unique_ptr<CDesignerDoc> closing;
    TimeBothSizes(
        state, Open,
        [&closing, between](CDesignerDoc&, const SizedFiles& files) {
            closing = NewDocument();
            if (!Open(*closing, files))
                return false;
            if (between == Between::OtherWork)
                DoOtherWork();
            return true;
        },
        [&closing](CDesignerDoc&, const SizedFiles&) {
            closing->OnCloseDocument();
            closing.reset();
            return true;
        },
        sized);
}

void BM_GrowthClose(benchmark::State& state)
{
    TimeClose(state, nullptr);
}

void BM_GrowthCloseAfterOtherWork(benchmark::State& state)
{
    TimeClose(state, nullptr, Between::OtherWork);
}

// The documents whose elements use one font; null, with the case skipped,
// when they could not be written.
const std::array<SizedFiles, kSizes.size()>* OnOneFont(benchmark::State& state)
{
    static FontFiles fonts;
    if (!fonts.ok) {
        state.SkipWithError("the documents with a font could not be written");
        return nullptr;
    }
    return &fonts.files;
}

// Each element joins and leaves its font's users: the close with every text
// and source element on one font, and the open of the same document.
void BM_GrowthCloseOnOneFont(benchmark::State& state)
{
    if (const auto* files = OnOneFont(state))
        TimeClose(state, files);
}

void BM_GrowthWvdOpenOnOneFont(benchmark::State& state)
{
    if (const auto* files = OnOneFont(state))
        TimeBothSizes(state, Empty, Empty, Open, files);
}

// Every element of the opened document copied (untimed) and pasted into it
// again, as the output pane pastes; undo takes the paste back (untimed).
void BM_GrowthPaste(benchmark::State& state)
{
    // Each size's copy, by its element count.
    std::map<int, std::unique_ptr<QMimeData>> copies;
    const auto copyOf = [&copies](const SizedFiles& files) -> std::unique_ptr<QMimeData>& {
        return copies[files.elements];
    };
    TimeBothSizes(
        state,
        [&](CDesignerDoc& doc, const SizedFiles& files) {
            if (!Open(doc, files))
                return false;
            copyOf(files) = CopyOfEveryElement(doc);
            return copyOf(files) != nullptr;
        },
        [](CDesignerDoc& doc, const SizedFiles& files) {
            if (doc.GetElementList().GetCount() != files.elements && doc.CanUndo())
                doc.OnEditUndo();
            return doc.GetElementList().GetCount() == files.elements;
        },
        [&](CDesignerDoc& doc, const SizedFiles& files) {
            return PasteIntoModel(doc, copyOf(files).get()) && doc.GetElementList().GetCount() == 2 * files.elements;
        });
}

// The WVD open of 10,000 elements over the JVX import of the same document,
// each into its kept document, emptied before.
void BM_WvdOpenAgainstJvxImport(benchmark::State& state)
{
    GrowthBench& bench = Bench();
    if (!bench.ok) {
        state.SkipWithError("the generated files could not be written");
        return;
    }
    const SizedFiles& files = bench.files[1];
    KeptDocuments kept;
    CDesignerDoc& opened = *kept.smaller;
    CDesignerDoc& imported = *kept.larger;
    PairedTimes times;
    bool failed = false;
    for (auto _ : state) {
        failed |= !Empty(opened, files) || !Empty(imported, files);
        times.Time([&] { failed |= opened.OnOpenDocument(files.wvd) != TRUE; },
                   [&] { failed |= !Import(imported, files.jvx); });
        failed |= !Holds(opened, files) || !Holds(imported, files);
        state.SetIterationTime(times.LastFirst());
    }
    if (failed)
        state.SkipWithError("an operation failed");
    state.counters["ratio"] = times.MedianRatio();
}

} // namespace

// Each growth case from 1,000 (argument 0) and from 10,000 (argument 1).
void GrowthSteps(benchmark::internal::Benchmark* bench)
{
    bench->ArgName("from")->Arg(0)->Arg(1)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_GrowthJvxImport)->Apply(GrowthSteps);
BENCHMARK(BM_GrowthWvdOpen)->Apply(GrowthSteps);
BENCHMARK(BM_GrowthUndoStep)->Apply(GrowthSteps);
BENCHMARK(BM_GrowthClose)->Apply(GrowthSteps);
BENCHMARK(BM_GrowthCloseAfterOtherWork)->Apply(GrowthSteps);
BENCHMARK(BM_GrowthCloseOnOneFont)->Apply(GrowthSteps);
BENCHMARK(BM_GrowthWvdOpenOnOneFont)->Apply(GrowthSteps);
BENCHMARK(BM_GrowthPaste)->Apply(GrowthSteps);
BENCHMARK(BM_WvdOpenAgainstJvxImport)->Iterations(21)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
