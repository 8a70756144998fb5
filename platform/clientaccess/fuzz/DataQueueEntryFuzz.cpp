// Fuzz target for the data queues of the emulated host as another process
// leaves them: the first byte picks the reader's buffer (its size, whether it
// converts between the host's and the PC's code page); when its top bit is
// set, the bytes up to the first 0 are the queue's attributes file
// (queue.json), and the rest is one entry file. The entry is read through
// cwbDQ_Read as the fax client reads it. A read that succeeds hands back no
// more than the buffer holds and, unconverted, exactly the entry; one that
// does not fit leaves the entry in the queue.
//   data_queue_entry_fuzz -rss_limit_mb=2048 -malloc_limit_mb=512 <work folder> seeds/data_queue_entry_fuzz

#include "platform/clientaccess/DataQueues.h"
#include "platform/clientaccess/ResultCodes.h"
#include "platform/clientaccess/fuzz/FuzzHost.h"
#include "tests/fuzz/FuzzSupport.h"

#include <QDir>
#include <QFile>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace kwvd::clientaccess;

namespace {

const char* const kSystem = kwvd::fuzz::kFuzzSystem;
const char* const kLibrary = kwvd::fuzz::kFuzzLibrary;
const char* const kQueue = "FUZZQ";

QString QueueFolder()
{
    return LibraryFolder(QString::fromLatin1(kSystem), QString::fromLatin1(kLibrary)) + QStringLiteral("/FUZZQ.DTAQ");
}

QByteArray g_attributes; // queue.json as the layer wrote it

void SetUpHost()
{
    kwvd::fuzz::SetUpFuzzHost();
    cwbDQ_Attr attributes = 0;
    cwbDQ_CreateAttr(&attributes);
    cwbDQ_SetMaxRecLen(attributes, 512);
    if (cwbDQ_Create(kQueue, kLibrary, kSystem, attributes, 0) != kCwbOk)
        kwvd::fuzz::Fail("no queue");
    cwbDQ_DeleteAttr(attributes);
    QFile file(QueueFolder() + QStringLiteral("/queue.json"));
    if (!file.open(QIODevice::ReadOnly))
        kwvd::fuzz::Fail("no attributes file");
    g_attributes = file.readAll();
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
    const std::uint8_t options = data[0];
    const char* rest = reinterpret_cast<const char*>(data + 1);
    std::size_t restSize = size - 1;
    QByteArray attributes = g_attributes;
    if (options & 0x80) {
        const void* end = std::memchr(rest, 0, restSize);
        const std::size_t length = end ? static_cast<const char*>(end) - rest : restSize;
        attributes = QByteArray(rest, static_cast<qsizetype>(length));
        rest += std::min(length + 1, restSize);
        restSize -= std::min(length + 1, restSize);
    }
    const QByteArray entry(rest, static_cast<qsizetype>(restSize));

    // The queue as another process left it: its attributes and one entry.
    QDir folder(QueueFolder());
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden))
        folder.remove(name);
    kwvd::fuzz::ReplaceFile(folder.filePath(QStringLiteral("queue.json")), attributes);
    kwvd::fuzz::ReplaceFile(folder.filePath(QStringLiteral("00000000000000000001.entry")), entry);

    static const std::size_t kRooms[] = {1, 16, 64, 511, 512, 513, 4096, 65536};
    const std::size_t room = kRooms[options & 7];
    const bool convert = (options & 8) != 0;

    cwbDQ_QueueHandle queue = 0;
    if (cwbDQ_Open(kQueue, kLibrary, kSystem, &queue, 0) != kCwbOk)
        return 0;
    cwbDQ_Data handle = 0;
    cwbDQ_CreateData(&handle);
    cwbDQ_SetConvert(handle, convert);
    // Guard bytes behind the buffer show a write past it.
    std::vector<unsigned char> buffer(room + 16, 0xA5);
    cwbDQ_SetData(handle, buffer.data(), static_cast<unsigned long>(room));
    const unsigned result = cwbDQ_Read(queue, handle, 0, 0);
    unsigned long length = 0;
    cwbDQ_GetDataLen(handle, &length);
    for (std::size_t i = room; i < buffer.size(); ++i)
        if (buffer[i] != 0xA5)
            kwvd::fuzz::Fail("the read wrote past the buffer");
    const bool entryLeft = QFileInfo::exists(folder.filePath(QStringLiteral("00000000000000000001.entry")));
    if (result == kCwbOk) {
        if (length > room)
            kwvd::fuzz::Fail("a read that succeeded hands back more than the buffer holds");
        if (entryLeft)
            kwvd::fuzz::Fail("an entry read is still in the queue");
        if (!convert
            && (length != static_cast<unsigned long>(entry.size())
                || (length > 0 && std::memcmp(buffer.data(), entry.constData(), length) != 0)))
            kwvd::fuzz::Fail("an unconverted entry came back changed");
    } else if (result == kCwbTargetTooSmall && !entryLeft) {
        kwvd::fuzz::Fail("an entry too long for the buffer was lost");
    }
    cwbDQ_DeleteData(handle);
    cwbDQ_Close(queue);
    return 0;
}
