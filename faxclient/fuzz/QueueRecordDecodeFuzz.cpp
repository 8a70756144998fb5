// Fuzz target for the host's queue records: the first input byte chooses the
// host version (before or from 3.10) and the date order, the rest is the
// record's host bytes. Every field is decoded and shown, every date read as a
// time, every field compared with itself; the record must go back to the
// host byte for byte and through the queue cache unchanged, and every field
// set to its own text must encode without harm.
//   queue_record_decode_fuzz -rss_limit_mb=2048 <work folder> seeds/queue_record_decode_fuzz

#include "faxclient/FaxClientClasses.h"
#include "faxclient/Qrecord.h"
#include "faxclient/tests/FakeHostConversation.h"
#include "platform/framework/Archive.h"
#include "platform/framework/MemFile.h"

#include <QDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

FakeHostConversation* g_conversation = nullptr;

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // A settings folder of our own, without WIN.INI: the locale's pattern.
    char folder[] = "/tmp/queue_record_decode_fuzz.XXXXXX";
    if (::mkdtemp(folder) == nullptr)
        std::abort();
    qputenv("KWVD_REGISTRY_DIR", folder);
    RegisterFaxClientClasses();
    g_conversation = new FakeHostConversation(310);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const int version = (data[0] & 1) != 0 ? 310 : 309;
    const int length = version >= 310 ? 473 : 469;
    RecordValues& values = g_conversation->Records();
    values.hostVersion = version;
    values.recordLength = length;
    values.dateOrder = static_cast<DateOrder>((data[0] >> 1) % 7);
    values.dateSeparator = static_cast<char>(data[0] & 0x80 ? '-' : '/');

    const std::string host(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::string expected = host.substr(0, static_cast<size_t>(length));
    expected.resize(static_cast<size_t>(length), '\x40');

    CQrecord record(host, g_conversation);
    CQrecord twin(host, g_conversation);
    for (int field = -1; field <= QueueRecord::kFieldCount; ++field) {
        record.GetField(field);
        record.GetDisplayField(field);
        const QDateTime time = record.GetDateTime(field);
        record.FormatTime(time, false);
        record.FormatTime(time, true);
        if (record.Compare(twin, field) != 0)
            Fail("a record sorts apart from its twin");
    }
    if (record.ToHostText() != expected)
        Fail("an unchanged record did not go back byte for byte");

    // Through the queue cache and back.
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ar << &record;
        ar.Close();
    }
    file.SeekToBegin();
    {
        CArchive ar(&file, CArchive::load);
        std::unique_ptr<CQrecord> loaded(ar.ReadObject<CQrecord>());
        if (loaded != nullptr)
            loaded->SetConversation(g_conversation);
        if (loaded == nullptr || loaded->ToHostText() != expected)
            Fail("the queue cache did not give the record back");
    }

    for (int field = 0; field < QueueRecord::kFieldCount; ++field)
        twin.SetField(field, twin.GetField(field));
    if (twin.ToHostText().size() != static_cast<size_t>(length))
        Fail("a written record changed its length");
    return 0;
}
