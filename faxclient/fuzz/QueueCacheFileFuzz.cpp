// Fuzz target for QUEUE.DVQ, the queue document's cache: each input is the
// file as it may be found in the data folder. Reading either takes all of it
// or throws the framework's exception and leaves the list as it was; a list
// that was read is written, and what was written reads back and writes again
// to the same bytes.
//   queue_cache_file_fuzz -rss_limit_mb=2048 seeds/queue_cache_file_fuzz

#include "faxclient/FaxClientClasses.h"
#include "faxclient/Qrecord.h"
#include "faxclient/QueueDoc.h"
#include "platform/framework/Archive.h"
#include "platform/framework/MemFile.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

// false when the document's Serialize threw the framework's exception.
bool Read(CQueueDoc& document, std::vector<unsigned char> bytes)
{
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    try {
        document.Serialize(ar);
        return true;
    } catch (const CException&) {
        ar.Abort();
        return false;
    }
}

std::vector<unsigned char> Write(CQueueDoc& document)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        document.Serialize(ar);
        ar.Close();
    }
    std::vector<unsigned char> bytes(static_cast<size_t>(file.GetLength()));
    file.Seek(0, CFile::begin);
    file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool registered = [] {
        RegisterFaxClientClasses();
        return true;
    }();
    (void)registered;

    CQueueDoc document;
    if (!Read(document, std::vector<unsigned char>(data, data + size))) {
        if (!document.Records().empty() || !document.Filter().empty() || document.QueueType() != 0)
            Fail("a refused cache changed the document");
        return 0;
    }
    if (document.Filter().size() > 10)
        Fail("filter longer than the request's field");
    const std::vector<unsigned char> written = Write(document);
    CQueueDoc again;
    if (!Read(again, written))
        Fail("a written cache does not read back");
    if (again.Records().size() != document.Records().size())
        Fail("records lost on the way back");
    if (Write(again) != written)
        Fail("a cache read back writes other bytes");
    return 0;
}
