// How the document operations grow with the document: JVX import, WVD open,
// one undo step and closing, from 1,000 to 10,000 and from 10,000 to 100,000
// generated elements, with the designer's default undo buffer. Every case
// times the two sizes back to back, the larger first in one pair and second
// in the next, with one document alive at a time as in the designer (each is
// made, timed and gone before the other is made), and prints "ratio", the
// median of the pairs' larger/smaller ratios: about 10 is linear, 100
// quadratic. A last case prints the WVD open of 10,000 elements over the JVX
// import of the same document.

#include "designer/document/DesignerDoc.h"
#include "designer/document/Page.h"
#include "designer/preferences/Preferences.h"
#include "platform/ui/ScriptedPromptService.h"

#include <benchmark/benchmark.h>

#include <QString>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <chrono>
#include <memory>
#include <vector>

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
            doc.OnNewDocument();
            {
                CDocChangeGuard change(&doc);
                doc.GetSourcePage()->SetSizeInCells(132, 66);
                doc.GetOutputPage()->SetSizeInCells(132, 66);
            }
            // Containers of 19 children make up the same share at each size.
            AddGeneratedElements(doc, n, n / 20, {FormElementType::Text});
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

std::unique_ptr<CDesignerDoc> NewDocument()
{
    auto doc = std::make_unique<CDesignerDoc>();
    doc->OnNewDocument();
    return doc;
}

std::unique_ptr<CDesignerDoc> OpenedDocument(const QString& path)
{
    auto doc = std::make_unique<CDesignerDoc>();
    if (!doc->OnOpenDocument(path))
        return nullptr;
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

// Runs the case's operation on two sizes, the case's argument and the next,
// pair by pair: prepare makes what one run needs (untimed), run is timed on
// it, and what prepare made is gone before the other size is prepared. The
// manual time is the larger size's run.
template <class Prepare, class Run>
void TimeBothSizes(benchmark::State& state, Prepare prepare, Run run)
{
    GrowthBench& bench = Bench();
    if (!bench.ok) {
        state.SkipWithError("the generated files could not be written");
        return;
    }
    const auto index = static_cast<std::size_t>(state.range(0));
    const SizedFiles& smaller = bench.files[index];
    const SizedFiles& larger = bench.files[index + 1];
    bool failed = false;
    const auto once = [&](const SizedFiles& files) {
        auto made = prepare(files);
        if (!made) {
            failed = true;
            return 0.0;
        }
        const auto start = std::chrono::steady_clock::now();
        failed |= !run(*made, files);
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    std::vector<double> ratios;
    for (auto _ : state) {
        double large = 0;
        double small = 0;
        if (ratios.size() % 2 == 0) {
            large = once(larger);
            small = once(smaller);
        } else {
            small = once(smaller);
            large = once(larger);
        }
        if (failed)
            break;
        state.SetIterationTime(large);
        ratios.push_back(small > 0 ? large / small : 0);
    }
    if (failed) {
        state.SkipWithError("an operation failed");
        return;
    }
    state.SetLabel(QStringLiteral("%1 -> %2").arg(smaller.elements).arg(larger.elements).toStdString());
    state.counters["ratio"] = bench::Median(ratios);
    state.counters["ratio_low"] = *std::min_element(ratios.begin(), ratios.end());
    state.counters["ratio_high"] = *std::max_element(ratios.begin(), ratios.end());
}

void BM_GrowthJvxImport(benchmark::State& state)
{
    TimeBothSizes(
        state, [](const SizedFiles&) { return NewDocument(); },
        [](CDesignerDoc& doc, const SizedFiles& files) { return Import(doc, files.jvx) && Holds(doc, files); });
}

// Opening into a document that already exists, as the designer reuses its one
// document.
void BM_GrowthWvdOpen(benchmark::State& state)
{
    TimeBothSizes(
        state, [](const SizedFiles&) { return NewDocument(); },
        [](CDesignerDoc& doc, const SizedFiles& files) {
            return doc.OnOpenDocument(files.wvd) == TRUE && Holds(doc, files);
        });
}

// The document opened and changed once, so that one step can be undone.
void BM_GrowthUndoStep(benchmark::State& state)
{
    TimeBothSizes(
        state,
        [](const SizedFiles& files) {
            std::unique_ptr<CDesignerDoc> doc = OpenedDocument(files.wvd);
            if (doc) {
                CDocChangeGuard change(doc.get());
                doc->SetModifiedFlag(TRUE);
            }
            if (doc && !doc->CanUndo())
                doc.reset();
            return doc;
        },
        [](CDesignerDoc& doc, const SizedFiles& files) {
            doc.OnEditUndo();
            return Holds(doc, files);
        });
}

// Closing: the document lets its views go and is destroyed with its elements.
void BM_GrowthClose(benchmark::State& state)
{
    TimeBothSizes(
        state,
        [](const SizedFiles& files) {
            // A holder the timed run can empty.
            auto holder = std::make_unique<std::unique_ptr<CDesignerDoc>>(OpenedDocument(files.wvd));
            if (!*holder)
                holder.reset();
            return holder;
        },
        [](std::unique_ptr<CDesignerDoc>& doc, const SizedFiles&) {
            doc->OnCloseDocument();
            doc.reset();
            return true;
        });
}

// The WVD open of 10,000 elements over the JVX import of the same document.
void BM_WvdOpenAgainstJvxImport(benchmark::State& state)
{
    GrowthBench& bench = Bench();
    if (!bench.ok) {
        state.SkipWithError("the generated files could not be written");
        return;
    }
    const SizedFiles& files = bench.files[1];
    PairedTimes times;
    bool failed = false;
    for (auto _ : state) {
        std::unique_ptr<CDesignerDoc> opened = NewDocument();
        std::unique_ptr<CDesignerDoc> imported = NewDocument();
        times.Time([&] { failed |= opened->OnOpenDocument(files.wvd) != TRUE; },
                   [&] { failed |= !Import(*imported, files.jvx); });
        failed |= !Holds(*opened, files) || !Holds(*imported, files);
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
BENCHMARK(BM_WvdOpenAgainstJvxImport)->Iterations(21)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
