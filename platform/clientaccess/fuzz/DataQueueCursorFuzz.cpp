// Fuzz target for a data queue's cursor (entries.cursor) as another process,
// a crash or a damaged disk may leave it. The first byte picks the entries
// the folder holds: bits 0-2 how many (0 to 7), bits 3-4 the first one's
// number less one; bit 5 leaves the cursor file out. The rest is the
// cursor's text, each "~" standing for this boot's id so that the text can
// pass for one written in this boot.
// The text is read alone, then through the store: one entry is written and
// every entry taken. Nothing may be taken twice or be made up, the entry
// written and every entry the cursor does not claim taken come out, those
// in their order, and an empty queue answers that it is.
//   data_queue_cursor_fuzz -timeout=10 <work folder> seeds/data_queue_cursor_fuzz

#include "platform/clientaccess/DataQueueStore.h"
#include "platform/clientaccess/ResultCodes.h"
#include "platform/clientaccess/fuzz/FuzzHost.h"
#include "tests/fuzz/FuzzSupport.h"

#include <QDir>
#include <QFile>

#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace kwvd::clientaccess;

namespace {

const char* const kSystem = kwvd::fuzz::kFuzzSystem;
const char* const kLibrary = kwvd::fuzz::kFuzzLibrary;
const char* const kQueue = "CURSORQ";

QString EntryName(quint64 number)
{
    return QStringLiteral("%1.entry").arg(number, 20, 10, QLatin1Char('0'));
}

DataQueueInfo g_queue;

void SetUpHost()
{
    kwvd::fuzz::SetUpFuzzHost();
    DataQueueAttributes attributes;
    // Not forced to disk: the fuzzer writes thousands of entries a second.
    attributes.forceToDisk = false;
    const QString library = QString::fromLatin1(kLibrary);
    const QString queue = QString::fromLatin1(kQueue);
    if (CreateDataQueue(QString::fromLatin1(kSystem), library, queue, attributes, nullptr) != kCwbOk
        || FindDataQueue(QString::fromLatin1(kSystem), library, queue, &g_queue, nullptr) != kCwbOk)
        kwvd::fuzz::Fail("no queue");
}

void CheckParse(const QByteArray& text, const QByteArray& boot)
{
    const std::optional<DataQueueCursor> cursor = ParseDataQueueCursor(text, boot);
    if (!cursor)
        return;
    if (cursor->first < 1 || cursor->last > kDataQueueLastEntryNumber || cursor->first > cursor->last + 1)
        kwvd::fuzz::Fail("a cursor read names numbers that cannot be");
    const QByteArray again = QByteArray::number(cursor->first) + ' ' + QByteArray::number(cursor->last) + ' ' + boot;
    const std::optional<DataQueueCursor> reread = ParseDataQueueCursor(again, boot);
    if (!reread || reread->first != cursor->first || reread->last != cursor->last)
        kwvd::fuzz::Fail("a cursor read does not read the same once written again");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SetUpHost();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    static const QByteArray boot = DataQueueBootId();
    const std::uint8_t options = data[0];
    QByteArray text(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    text.replace('~', boot);
    CheckParse(text, boot);

    // The folder as it was left: the attributes, entries first .. first +
    // count - 1 holding their numbers, and the cursor.
    const int count = options & 7;
    const quint64 first = static_cast<quint64>((options >> 3) & 3) + 1;
    QDir folder(g_queue.folder);
    for (const QString& name : folder.entryList({QStringLiteral("*.entry"), QStringLiteral("entries.*")}, QDir::Files))
        folder.remove(name);
    for (int i = 0; i < count; ++i)
        kwvd::fuzz::ReplaceFile(folder.filePath(EntryName(first + static_cast<quint64>(i))),
                                QByteArray::number(first + i));
    if ((options & 0x20) == 0)
        kwvd::fuzz::ReplaceFile(folder.filePath(QStringLiteral("entries.cursor")), text);

    // What the cursor claims taken may stay hidden; nothing else.
    const std::optional<DataQueueCursor> cursor = ParseDataQueueCursor(text, boot);
    std::vector<QByteArray> owed;
    for (int i = 0; i < count; ++i) {
        const quint64 number = first + static_cast<quint64>(i);
        if ((options & 0x20) != 0 || !cursor || number >= cursor->first)
            owed.push_back(QByteArray::number(number));
    }

    const bool written = WriteDataQueueEntry(g_queue, "written", nullptr) == kCwbOk;
    std::vector<QByteArray> taken;
    for (int i = 0; i <= count + 1; ++i) {
        bool took = false;
        QByteArray entry;
        const unsigned result = TakeDataQueueEntry(
            g_queue, 0,
            [&entry](const QByteArray& bytes) {
                entry = bytes;
                return true;
            },
            &took, nullptr);
        if (result == kCwbNoData)
            break;
        if (result != kCwbOk || !took)
            kwvd::fuzz::Fail("a take failed on a queue whose entries are all there");
        taken.push_back(entry);
    }
    bool took = false;
    if (TakeDataQueueEntry(
            g_queue, 0, [](const QByteArray&) { return true; }, &took, nullptr)
        != kCwbNoData)
        kwvd::fuzz::Fail("more came out than the queue held, or it did not end");

    int writtenSeen = 0;
    std::size_t next = 0;
    std::vector<QByteArray> old;
    for (const QByteArray& entry : taken) {
        if (entry == "written") {
            ++writtenSeen;
            continue;
        }
        old.push_back(entry);
    }
    if (!written && !(cursor && cursor->last >= kDataQueueLastEntryNumber))
        kwvd::fuzz::Fail("a write was refused with entry numbers left");
    if (writtenSeen != (written ? 1 : 0))
        kwvd::fuzz::Fail("the entry written was lost or came out twice");
    // The old entries in their order; those the cursor claims taken may be
    // among them, but never twice or out of order.
    for (std::size_t i = 1; i < old.size(); ++i)
        if (old[i].toULongLong() <= old[i - 1].toULongLong())
            kwvd::fuzz::Fail("entries came out twice or out of their order");
    for (const QByteArray& number : owed) {
        while (next < old.size() && old[next] != number)
            ++next;
        if (next == old.size())
            kwvd::fuzz::Fail("an entry the cursor does not cover was lost");
    }
    for (const QByteArray& entry : old) {
        const quint64 number = entry.toULongLong();
        if (number < first || number >= first + static_cast<quint64>(count))
            kwvd::fuzz::Fail("an entry came out that was never there");
    }
    return 0;
}
