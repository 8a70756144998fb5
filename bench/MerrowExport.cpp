// Exporting 10,000 pages of UTF-16 lines to the emulated host as a new
// spooled file in CCSID 285, as the designer's export does through Merrow2:
// each line converted in column mode and written with its position, the
// file closed into the store. Beside it its floor: the same bytes, in the
// UTF-16 form the host's bytes read back as, through one iconv call, then
// one write into a new file of the queue's folder, fsync and rename, as the
// store replaces a file. Each spooled file is removed from the queue after
// its round, untimed, so that every round meets the same queue.
//
// The first, untimed export is checked byte for byte against the host form
// the pages stand for.

#include "bench/HostRoad.h"
#include "bench/PairedRuns.h"

#include "hostaccess/AS400.h"
#include "hostaccess/export/ExportToHost.h"
#include "platform/clientaccess/OutputQueues.h"
#include "platform/framework/Collections.h"
#include "platform/ui/ScriptedPromptService.h"

#include <benchmark/benchmark.h>

#include <QFile>

#include <fcntl.h>
#include <unistd.h>

#include <memory>
#include <string>

namespace {

using namespace bench;

// The pages as the designer hands them over: line 0 empty, then 40 lines.
struct OwnedPages
{
    SpooledPageList list;

    OwnedPages()
    {
        for (int number = 1; number <= kHostPages; ++number) {
            auto* page = new CStringArray;
            page->Add(QString());
            for (int line = 1; line <= kHostLinesPerPage; ++line)
                page->Add(HostLineText(number, line));
            list.AddTail(page);
        }
    }
    ~OwnedPages()
    {
        for (CObject* page : list)
            delete page;
    }
    OwnedPages(const OwnedPages&) = delete;
    OwnedPages& operator=(const OwnedPages&) = delete;
};

bool Export(CAS400& host, const OwnedPages& pages)
{
    SpooledFileIdentity identity;
    identity.SetOutputQueue(kHostQueue);
    identity.SetOutputQueueLibrary(kHostLibrary);
    identity.SetFileName(QStringLiteral("INVOICES"));
    identity.SetUserData(QStringLiteral("MONTHLY"));
    const int pageSize[2] = {kHostColumns, kHostLinesPerPage};
    return CreateSpooledFileFromPages(host, kHostSystem, identity, &pages.list, pageSize, static_cast<int>(kHostCcsid))
           != FALSE;
}

// The spooled files in the queue now.
std::vector<kwvd::clientaccess::SpooledFile> Queued()
{
    return kwvd::clientaccess::SpooledFilesOf(kHostSystem, kHostLibrary, kHostQueue);
}

void EmptyQueue()
{
    QString error;
    for (const auto& file : Queued())
        kwvd::clientaccess::RemoveSpooledFile(kHostSystem, kHostLibrary, kHostQueue, file.number, &error);
}

bool WriteAll(int fd, const char* bytes, std::size_t length)
{
    while (length > 0) {
        const ssize_t written = ::write(fd, bytes, length);
        if (written <= 0)
            return false;
        bytes += written;
        length -= static_cast<std::size_t>(written);
    }
    return true;
}

// The floor: the text through one iconv call, one write, fsync, rename.
bool ConvertAndStore(const std::u16string& text, KeptIconv& toHost, const std::string& folder)
{
    std::string bytes(text.size(), '\0');
    const std::ptrdiff_t written = toHost.Convert(text.data(), text.size() * 2, bytes.data(), bytes.size());
    if (written != static_cast<std::ptrdiff_t>(text.size()))
        return false;
    const std::string temporary = folder + "/floor.new";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    bool ok = WriteAll(fd, bytes.data(), bytes.size());
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    return ok && ::rename(temporary.c_str(), (folder + "/FLOOR.SPLF").c_str()) == 0;
}

void BM_ExportAgainstIconvAndWrite(benchmark::State& state)
{
    BenchHost host;
    const QByteArray data = HostSpooledBytes();
    KeptIconv toPc("UTF-16LE", "IBM285");
    KeptIconv toHost("IBM285", "UTF-16LE");
    const std::string pcForm = toPc.Convert(data.toStdString());
    const std::u16string text(reinterpret_cast<const char16_t*>(pcForm.data()), pcForm.size() / 2);
    if (!host.Ready() || data.isEmpty() || text.size() != static_cast<std::size_t>(data.size())
        || toHost.Convert(pcForm) != data.toStdString()) {
        state.SkipWithError("cannot set the host up");
        return;
    }
    auto prompts = std::make_shared<ScriptedPromptService>();
    SetPrompts(prompts);
    const OwnedPages pages;
    CAS400 as400;
    const std::string folder =
        QFile::encodeName(kwvd::clientaccess::OutputQueueFolder(kHostSystem, kHostLibrary, kHostQueue)).toStdString();

    const bool exported = Export(as400, pages);
    const auto queued = Queued();
    QString error;
    const std::optional<QByteArray> stored =
        queued.size() == 1 ? kwvd::clientaccess::SpooledFileData(queued.front(), &error) : std::nullopt;
    EmptyQueue();
    if (!exported || !stored || *stored != data || !prompts->Recorded().empty()) {
        state.SkipWithError(!exported         ? "the export failed"
                            : !stored         ? "the export stored no spooled file"
                            : *stored != data ? "the stored bytes differ from the pages' host form"
                                              : "the export showed a prompt");
        return;
    }

    RunPaired(
        state, [&] { return Export(as400, pages); }, [&] { return ConvertAndStore(text, toHost, folder); },
        [&] { EmptyQueue(); });
    state.SetBytesProcessed(state.iterations() * data.size());
    ::unlink((folder + "/FLOOR.SPLF").c_str());
    SetPrompts(nullptr);
}

BENCHMARK(BM_ExportAgainstIconvAndWrite)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(7);

} // namespace

BENCHMARK_MAIN();
