// The fax queue document at 10,000 entries. Each prints a ratio (see
// PairedRuns.h):
// - Replies: 10,000 list replies taken into a new CQueueDoc beside 1,000:
//   10 when the cost of a reply does not grow with the list.
// - RepliesCpu: the same by the thread's processor time.
// - RepliesReplace: 10,000 replies that replace listed entries of a list of
//   10,000 beside 1,000 in a list of 1,000: 10 when linear.
// - ReadGrowth: QUEUE.DVQ of 10,000 entries read beside one of 1,000.
// - ReadPlain: QUEUE.DVQ of 10,000 entries read beside the same file read
//   through one block and cut into one string per record as it passes.
// - Write: QUEUE.DVQ of 10,000 entries written as the document saves it
//   beside the same bytes written, forced to disk and renamed over it.
// - WriteCpu: Write by the thread's processor time, which the waits for the
//   disk leave out: the part of the ratio that is the document's own work.
// - SafeSave: the same bytes through the safe save alone, beside the same.
// - Memory: the heap a document of 10,000 entries holds once every field of
//   every record has been asked for, blocks mapped on their own included,
//   over the records' bytes ("ratio").
// Every field of the records holds text, digits or a date as the host sends.

#include "bench/PairedRuns.h"

#include "faxclient/FaxClientClasses.h"
#include "faxclient/HostProtocol.h"
#include "faxclient/Qrecord.h"
#include "faxclient/QueueDoc.h"
#include "faxclient/QueueRecord.h"
#include "faxclient/tests/FakeHostConversation.h"
#include "platform/framework/Archive.h"
#include "platform/framework/File.h"
#include "platform/framework/SafeFileSave.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <malloc.h>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kLarge = 10000;
constexpr int kSmall = 1000;
constexpr int kVersion = 310;

// EBCDIC digits and capitals for the text fields.
char EbcdicOf(char c)
{
    if (c >= '0' && c <= '9')
        return static_cast<char>(0xF0 + (c - '0'));
    if (c >= 'A' && c <= 'I')
        return static_cast<char>(0xC1 + (c - 'A'));
    if (c >= 'J' && c <= 'R')
        return static_cast<char>(0xD1 + (c - 'J'));
    return static_cast<char>(0xE2 + (c - 'S'));
}

// width bytes of packed decimal holding digits (2 * width - 1 of them).
std::string Packed(const std::string& digits, int width)
{
    std::string all = std::string(static_cast<size_t>(2 * width - 1), '0') + digits;
    all = all.substr(all.size() - static_cast<size_t>(2 * width - 1));
    std::string bytes(static_cast<size_t>(width), '\0');
    for (int i = 0; i < width; ++i) {
        const unsigned high = static_cast<unsigned>(all[static_cast<size_t>(2 * i)] - '0');
        const unsigned low = i + 1 < width ? static_cast<unsigned>(all[static_cast<size_t>(2 * i + 1)] - '0') : 0xFu;
        bytes[static_cast<size_t>(i)] = static_cast<char>(high << 4 | low);
    }
    return bytes;
}

// The host's bytes of entry number: every field filled.
std::string HostEntry(int number)
{
    std::string bytes(QueueRecord::kLongRecordLength, '\x40');
    for (int field = 0; field < QueueRecord::kFieldCount; ++field) {
        const int width = QueueRecord::Width(field, kVersion);
        const int offset = QueueRecord::Offset(field, kVersion);
        if (width <= 0 || offset + width > static_cast<int>(bytes.size()))
            continue;
        std::string value;
        switch (QueueRecord::Type(field)) {
        case QueueRecord::FieldType::Text: {
            std::string text = field == QueueRecord::kRefField ? "R" + std::to_string(100000 + number).substr(1)
                               : field == QueueRecord::kStatusField
                                   ? std::string("Q")
                                   : "F" + std::to_string(field) + "N" + std::to_string(number);
            while (text.size() < static_cast<size_t>(width))
                text += static_cast<char>('A' + (text.size() + static_cast<size_t>(number)) % 26);
            text.resize(static_cast<size_t>(width));
            for (char c : text)
                value += EbcdicOf(c);
            break;
        }
        case QueueRecord::FieldType::Number:
            value = Packed(std::to_string(number * 7 + field), width);
            break;
        case QueueRecord::FieldType::Time:
            value = Packed("0" + std::to_string(100000 + number % 50000).substr(1), width);
            break;
        case QueueRecord::FieldType::Date:
            value = Packed(width == 5 ? "020250314" : "250314", width);
            break;
        }
        bytes.replace(static_cast<size_t>(offset), value.size(), value);
    }
    return bytes;
}

struct Fixture
{
    Fixture()
    {
        RegisterFaxClientClasses();
        for (int i = 0; i < kLarge; ++i)
            bodies.push_back(QByteArray::fromStdString(HostEntry(i)));
        header = QByteArray::number(kHostListSend) + QByteArray(CQueueDoc::kListKey) + "NN";
        largePath = folder.filePath(QStringLiteral("LARGE.DVQ"));
        smallPath = folder.filePath(QStringLiteral("SMALL.DVQ"));
        Save(*Filled(kLarge), largePath);
        Save(*Filled(kSmall), smallPath);
        std::FILE* file = std::fopen(largePath.toUtf8().constData(), "rb");
        char chunk[64 * 1024];
        size_t got = 0;
        while (file != nullptr && (got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
            largeBytes.append(chunk, got);
        if (file != nullptr)
            std::fclose(file);
    }

    std::unique_ptr<CQueueDoc> Filled(int count) const
    {
        auto doc = std::make_unique<CQueueDoc>(conversation);
        for (int i = 0; i < count; ++i)
            doc->OnHostMessage(kHostListSend, header, bodies[static_cast<size_t>(i)]);
        return doc;
    }

    // As the document saves its cache.
    static bool Save(CQueueDoc& doc, const QString& path)
    {
        try {
            kwvd::SaveFileReplacing(
                path,
                [&](CFile& file) {
                    CArchive ar(&file, CArchive::store, CQueueDoc::kCacheWriteBlock);
                    ar.SetFilePath(path);
                    ar.m_pDocument = &doc;
                    doc.Serialize(ar);
                    ar.Close();
                },
                kwvd::SaveDurability::FileOnly);
        } catch (const CException&) {
            return false;
        }
        return true;
    }

    // As the document opens its cache.
    std::unique_ptr<CQueueDoc> Load(const QString& path) const
    {
        auto doc = std::make_unique<CQueueDoc>(conversation);
        if (!doc->CDocument::OnOpenDocument(path))
            return nullptr;
        return doc;
    }

    // What the records convert their texts through.
    mutable FakeHostConversation conversation{kVersion};
    std::vector<QByteArray> bodies;
    QByteArray header;
    QTemporaryDir folder;
    QString largePath;
    QString smallPath;
    std::string largeBytes;
};

Fixture& Bench()
{
    static Fixture fixture;
    return fixture;
}

// A document of kLarge entries made by make beside one of kSmall; each
// goes before the next pair.
void RunGrowth(benchmark::State& state, const std::function<std::unique_ptr<CQueueDoc>(int count)>& make,
               const bench::Measure& measure = bench::Seconds)
{
    std::unique_ptr<CQueueDoc> large;
    std::unique_ptr<CQueueDoc> small;
    bench::RunPaired(
        state,
        [&] {
            large = make(kLarge);
            return large && large->Records().size() == kLarge;
        },
        [&] {
            small = make(kSmall);
            return small && small->Records().size() == kSmall;
        },
        [&] {
            large.reset();
            small.reset();
        },
        measure);
}

void BM_Replies(benchmark::State& state)
{
    RunGrowth(state, [](int count) { return Bench().Filled(count); });
}

// The same by the processor time the thread spent: the replies wait on
// nothing, so this is the part of the ratio that is the document's own.
void BM_RepliesCpu(benchmark::State& state)
{
    RunGrowth(
        state, [](int count) { return Bench().Filled(count); }, bench::ThreadCpuSeconds);
}

// Replies whose Refs are listed already, as a refresh of the same list
// brings them: each replaces its entry. 10,000 into the list of 10,000
// beside 1,000 into one of 1,000, both lists made before the timing.
void BM_RepliesReplace(benchmark::State& state)
{
    Fixture& bench = Bench();
    const std::unique_ptr<CQueueDoc> large = bench.Filled(kLarge);
    const std::unique_ptr<CQueueDoc> small = bench.Filled(kSmall);
    const auto replace = [&bench](CQueueDoc& doc, int count) {
        for (int i = 0; i < count; ++i)
            doc.OnHostMessage(kHostListSend, bench.header, bench.bodies[static_cast<size_t>(i)]);
        return doc.Records().size() == static_cast<size_t>(count);
    };
    bench::RunPaired(
        state, [&] { return replace(*large, kLarge); }, [&] { return replace(*small, kSmall); });
}

void BM_ReadGrowth(benchmark::State& state)
{
    RunGrowth(state, [](int count) { return Bench().Load(count == kLarge ? Bench().largePath : Bench().smallPath); });
}

// The least a reader that keeps one string per record does: the file read
// through one block of 64 KB, each record's bytes cut into its string as
// they pass. (Reading the whole file into one growing string first, as this
// floor did, paid for a fresh buffer of the file's size on every run, which
// the document never does, and made the document look 2-4x faster than a
// plain read.)
bool PlainRead(const QByteArray& path, std::vector<std::string>& records)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat status
    {};
    const bool sized = ::fstat(fd, &status) == 0;
    const size_t size = sized ? static_cast<size_t>(status.st_size) : 0;
    const size_t stride = size / kLarge;
    if (!sized || stride < QueueRecord::kLongRecordLength) {
        ::close(fd);
        return false;
    }
    // The records are the file's last kLarge strides; each starts a stride
    // after the one before.
    size_t next = size - size_t(kLarge) * stride;
    records.reserve(kLarge);
    std::string partial;
    char block[64 * 1024];
    size_t offset = 0;
    ssize_t got = 0;
    while (records.size() < size_t(kLarge) && (got = ::read(fd, block, sizeof block)) > 0) {
        const size_t end = offset + size_t(got);
        while (records.size() < size_t(kLarge)) {
            const size_t from = std::max(next, offset);
            const size_t wanted = next + QueueRecord::kLongRecordLength;
            if (from >= end)
                break;
            const size_t to = std::min(wanted, end);
            partial.append(block + (from - offset), to - from);
            if (to < wanted)
                break;
            records.push_back(std::move(partial));
            partial.clear();
            next += stride;
        }
        offset = end;
    }
    ::close(fd);
    return records.size() == size_t(kLarge);
}

void BM_ReadPlain(benchmark::State& state)
{
    Fixture& bench = Bench();
    const QByteArray path = bench.largePath.toUtf8();
    std::unique_ptr<CQueueDoc> doc;
    std::vector<std::string> records;
    bench::RunPaired(
        state,
        [&] {
            doc = bench.Load(bench.largePath);
            return doc && doc->Records().size() == kLarge;
        },
        [&] { return PlainRead(path, records); },
        [&] {
            doc.reset();
            records.clear();
            records.shrink_to_fit();
        });
}

// The same bytes written in one call, forced to disk and renamed.
bool WriteSyncRename(const std::string& bytes, const QByteArray& temporary, const QByteArray& target)
{
    std::FILE* file = std::fopen(temporary.constData(), "wb");
    if (file == nullptr)
        return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    ok = std::fflush(file) == 0 && ok;
    ok = ::fsync(::fileno(file)) == 0 && ok;
    ok = std::fclose(file) == 0 && ok;
    return ::rename(temporary.constData(), target.constData()) == 0 && ok;
}

void RunWrite(benchmark::State& state, const bench::Measure& measure)
{
    Fixture& bench = Bench();
    std::unique_ptr<CQueueDoc> doc = bench.Load(bench.largePath);
    const QString saved = bench.folder.filePath(QStringLiteral("SAVED.DVQ"));
    const QByteArray temporary = bench.folder.filePath(QStringLiteral(".PLAIN.DVQ.tmp")).toUtf8();
    const QByteArray target = bench.folder.filePath(QStringLiteral("PLAIN.DVQ")).toUtf8();
    bench::RunPaired(
        state, [&] { return doc && Fixture::Save(*doc, saved); },
        [&] { return WriteSyncRename(bench.largeBytes, temporary, target); }, {}, measure);
    state.counters["file_bytes"] = static_cast<double>(bench.largeBytes.size());
}

void BM_Write(benchmark::State& state)
{
    RunWrite(state, bench::Seconds);
}

void BM_WriteCpu(benchmark::State& state)
{
    RunWrite(state, bench::ThreadCpuSeconds);
}

// The document's safe save of the same bytes beside the same floor: the
// part of Write's ratio that is file handling (a hidden locked temporary),
// not the archive.
void BM_SafeSave(benchmark::State& state)
{
    Fixture& bench = Bench();
    const QString saved = bench.folder.filePath(QStringLiteral("SAFE.DVQ"));
    const QByteArray temporary = bench.folder.filePath(QStringLiteral(".PLAIN.DVQ.tmp")).toUtf8();
    const QByteArray target = bench.folder.filePath(QStringLiteral("PLAIN.DVQ")).toUtf8();
    bench::RunPaired(
        state,
        [&] {
            try {
                kwvd::SaveFileReplacing(
                    saved,
                    [&](CFile& file) {
                        file.Write(bench.largeBytes.data(), static_cast<UINT>(bench.largeBytes.size()));
                    },
                    kwvd::SaveDurability::FileOnly);
            } catch (const CException&) {
                return false;
            }
            return true;
        },
        [&] { return WriteSyncRename(bench.largeBytes, temporary, target); });
}

void BM_Memory(benchmark::State& state)
{
    Fixture& bench = Bench();
    double ratio = 0;
    for (auto _ : state) {
        // Blocks in use from the heap's arenas and blocks mapped on their own
        // (the large arrays of a long list).
        const auto inUse = [] {
            const struct mallinfo2 info = mallinfo2();
            return info.uordblks + info.hblkhd;
        };
        malloc_trim(0);
        const size_t before = inUse();
        std::unique_ptr<CQueueDoc> doc = bench.Filled(kLarge);
        for (const auto& record : doc->Records())
            for (int field = 0; field < QueueRecord::kFieldCount; ++field)
                benchmark::DoNotOptimize(record->GetDisplayField(field));
        const size_t held = inUse() - before;
        ratio = static_cast<double>(held) / (static_cast<double>(kLarge) * QueueRecord::kLongRecordLength);
        state.counters["held_MB"] = static_cast<double>(held) / 1e6;
    }
    state.counters["ratio"] = ratio;
}

} // namespace

BENCHMARK(BM_Replies)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(101);
BENCHMARK(BM_RepliesCpu)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(101);
BENCHMARK(BM_RepliesReplace)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(51);
BENCHMARK(BM_ReadGrowth)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(25);
BENCHMARK(BM_ReadPlain)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(25);
BENCHMARK(BM_Write)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(51);
BENCHMARK(BM_WriteCpu)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(51);
BENCHMARK(BM_SafeSave)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(51);
BENCHMARK(BM_Memory)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
