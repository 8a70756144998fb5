// The store's text format: whatever the bytes, a parse either refuses them or
// gives records that format and parse back to the same records.

#include "platform/spooler/SpoolerStore.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace kwvd::spooler;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const auto kind = static_cast<RecordKind>(data[0] % 4);
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    const auto records = ParseRecords(bytes, kind, nullptr);
    // A file of comments alone holds no records: the store removes such a
    // file rather than writing it empty.
    if (!records || records->empty())
        return 0;
    const auto again = ParseRecords(FormatRecords(*records), kind, nullptr);
    if (!again || *again != *records)
        std::abort();
    if (kind == RecordKind::Driver) {
        for (const Record& record : *records)
            (void)DriverOfRecord(record);
    }
    return 0;
}
