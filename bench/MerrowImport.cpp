// Importing a spooled file of 10,000 pages (about 55 MB of SCS in CCSID 285)
// from the emulated host into pages of UTF-16 lines, as the designer's
// import does through Merrow2: the select dialog's chosen file read in the
// host's blocks, each line converted in column mode. Beside it its floor:
// the same bytes read from the store's file and turned into UTF-16 by one
// iconv call, the text kept until the round ends. The host's own cost (its
// store on disk) is the floor's as much as the import's.
//
// The first, untimed import is checked page by page against the text the
// file was made from; the label carries a digest of every page imported, to
// compare one build's output with another's.

#include "bench/CallgrindCollect.h"
#include "bench/HostRoad.h"
#include "bench/PairedRuns.h"

#include "hostaccess/import/SelSpooledFileDialog.h"
#include "hostaccess/import/SpooledFileImport.h"
#include "platform/framework/Collections.h"
#include "platform/ui/ScriptedPromptService.h"

#include <benchmark/benchmark.h>

#include <QFile>

#include <memory>
#include <vector>

namespace {

using namespace bench;

void FreePages(SpooledPageList& pages)
{
    for (CObject* page : pages)
        delete page;
    pages.RemoveAll();
}

// One import through the select dialog's model, as the entry point runs it
// once the user chose the file; false unless every page came.
bool Import(SpooledPageList& pages)
{
    CSelSpooledFileDialog dialog;
    dialog.system = kHostSystem;
    dialog.outputQueue = kHostQueue;
    dialog.library = kHostLibrary;
    dialog.RefreshList();
    dialog.OnOK(0, static_cast<int>(kHostCcsid));
    dialog.maximumPages = kHostPages;
    const int status = ImportSpooledFile(dialog, &pages);
    return status != kImportNothing && status != kImportReadFailed && status != kImportNotSupported
           && pages.GetCount() == kHostPages;
}

// Every page as the file was made: line 0 empty, then its 40 lines. The
// digest of what came, whatever it is, goes to *digest.
bool PagesAsMade(const SpooledPageList& pages, QString* digest)
{
    PageDigest hash;
    bool same = pages.GetCount() == kHostPages;
    int number = 0;
    for (const CObject* object : pages) {
        const auto* page = static_cast<const CStringArray*>(object);
        ++number;
        for (const QString& line : *page)
            hash.AddLine(line);
        hash.EndPage();
        if (!same || page->GetSize() != kHostLinesPerPage + 1 || !page->GetAt(0).isEmpty()) {
            same = false;
            continue;
        }
        for (int line = 1; line <= kHostLinesPerPage && same; ++line)
            same = page->GetAt(line) == HostLineText(number, line);
    }
    *digest = hash.Hex();
    return same;
}

// The floor: the stored file read in blocks, each converted by one iconv
// call into a text reserved once for the whole file (not filled first).
bool ReadAndConvert(const QString& path, KeptIconv& toPc)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const auto size = static_cast<std::size_t>(file.size());
    // CCSID 285 is one byte a character, so a block ends on a character.
    constexpr std::size_t kBlock = 1 << 20;
    const std::unique_ptr<char16_t[]> text(new char16_t[size]);
    const std::unique_ptr<char[]> block(new char[kBlock]);
    std::size_t done = 0;
    for (;;) {
        const qint64 got = file.read(block.get(), static_cast<qint64>(kBlock));
        if (got < 0)
            return false;
        if (got == 0)
            break;
        const auto length = static_cast<std::size_t>(got);
        if (done + length > size)
            return false;
        const std::ptrdiff_t written =
            toPc.Convert(block.get(), length, text.get() + done, (size - done) * sizeof(char16_t));
        if (written != static_cast<std::ptrdiff_t>(length * 2))
            return false;
        done += length;
    }
    benchmark::DoNotOptimize(text.get());
    return done == size;
}

void BM_ImportAgainstReadAndIconv(benchmark::State& state)
{
    BenchHost host;
    const QByteArray data = HostSpooledBytes();
    const unsigned long number = host.Ready() && !data.isEmpty() ? BenchHost::AddSpooledFile(data) : 0;
    if (number == 0) {
        state.SkipWithError("cannot set the host up");
        return;
    }
    auto prompts = std::make_shared<ScriptedPromptService>();
    SetPrompts(prompts);
    KeptIconv toPc("UTF-16LE", "IBM285");
    const QString path = BenchHost::SpooledFilePath(number);

    SpooledPageList pages;
    QString digest;
    const bool imported = Import(pages);
    const bool asMade = imported && PagesAsMade(pages, &digest);
    FreePages(pages);
    if (!imported || !asMade || !prompts->Recorded().empty()) {
        state.SkipWithError(!imported ? "the import failed"
                            : !asMade ? "a page differs from the text it was made from"
                                      : "the import showed a prompt");
        return;
    }
    state.SetLabel(QStringLiteral("pages %1").arg(digest).toStdString());

    RunPaired(
        state, [&] { return CollectedIf("import", [&] { return Import(pages); }); },
        [&] { return CollectedIf("floor", [&] { return ReadAndConvert(path, toPc); }); }, [&] { FreePages(pages); });
    state.SetBytesProcessed(state.iterations() * data.size());
    SetPrompts(nullptr);
}

BENCHMARK(BM_ImportAgainstReadAndIconv)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

} // namespace

BENCHMARK_MAIN();
