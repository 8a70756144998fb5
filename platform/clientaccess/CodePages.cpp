#include "platform/clientaccess/CodePages.h"

#include "platform/clientaccess/CodePageConverter.h"
#include "platform/clientaccess/Faults.h"
#include "platform/clientaccess/HostMessages.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace {

using kwvd::clientaccess::AddHostMessage;
using kwvd::clientaccess::CodePageConverter;

constexpr unsigned long kPcCodePage = 1252;

struct ConverterTable
{
    std::mutex mutex;
    cwbNL_Converter next = 1;
    std::map<cwbNL_Converter, std::shared_ptr<CodePageConverter>> converters;
    // Counts the deletes, each under the mutex: what a thread found before
    // the last of them may be gone.
    std::atomic<std::uint64_t> deletions{0};
};

ConverterTable& Converters()
{
    static ConverterTable table;
    return table;
}

// The converter this thread found last. A caller converts line after line
// with one converter, and a lock, a search and a change of the owners'
// count for every line cost about as much as a short line's conversion.
// The share below keeps it whole for the thread, so a delete on another
// thread meanwhile still leaves it whole for the call under way. The part
// each call reads is plain data, which a thread reaches without the guard
// and registration a variable with a destructor takes.
struct LastFound
{
    cwbNL_Converter handle = 0;
    std::uint64_t deletions = 0;
    CodePageConverter* converter = nullptr;
};

thread_local constinit LastFound t_lastFound;
thread_local std::shared_ptr<CodePageConverter> t_lastFoundShare;

CodePageConverter* FindConverter(cwbNL_Converter handle)
{
    ConverterTable& table = Converters();
    LastFound& last = t_lastFound;
    if (last.converter && last.handle == handle && last.deletions == table.deletions.load(std::memory_order_acquire))
        return last.converter;
    std::lock_guard lock(table.mutex);
    auto it = table.converters.find(handle);
    if (it == table.converters.end()) {
        // Nothing kept of a converter that may be gone.
        last = {};
        t_lastFoundShare.reset();
        return nullptr;
    }
    t_lastFoundShare = it->second;
    last = {handle, table.deletions.load(std::memory_order_relaxed), it->second.get()};
    return last.converter;
}

// The one place where a fault set on the emulated host reaches the code-page
// calls: the fault's code, 0 for none, its host message already on the handle.
unsigned InjectedCodePageFault(const char* operation, cwbSV_ErrHandle errorHandle)
{
    return kwvd::clientaccess::InjectedFault(operation, errorHandle);
}

// What a conversion that substituted or was cut tells its caller: apart
// from the call, whose every line would otherwise pay for these messages.
[[gnu::noinline]] unsigned ReportConversion(const CodePageConverter& converter,
                                            const kwvd::clientaccess::ConversionResult& result,
                                            unsigned long targetLength, cwbSV_ErrHandle errorHandle)
{
    if (result.substitutions > 0) {
        AddHostMessage(errorHandle, "KWV6002",
                       std::to_string(result.substitutions) + " character(s) had no equivalent from CCSID "
                           + std::to_string(converter.SourceCcsid()) + " to CCSID "
                           + std::to_string(converter.TargetCcsid()) + " and were substituted.");
    }
    if (result.converted < result.needed) {
        AddHostMessage(errorHandle, "KWV6003",
                       "The converted text needs " + std::to_string(result.needed) + " bytes; the target holds "
                           + std::to_string(targetLength) + ".");
        return kCwbTargetTooSmall;
    }
    return result.substitutions > 0 ? kCwbSubstituted : kCwbOk;
}

} // namespace

namespace kwvd::clientaccess {

unsigned RefuseCcsid(unsigned long ccsid, cwbSV_ErrHandle errorHandle)
{
    AddHostMessage(errorHandle, "KWV6001", "CCSID " + std::to_string(ccsid) + " cannot be converted.");
    return kCwbInvalidCcsid;
}

bool IsConvertibleCcsid(unsigned ccsid)
{
    return FindCodePageEncoding(ccsid).has_value();
}

} // namespace kwvd::clientaccess

unsigned cwbNL_GetPCCodePage(unsigned long* codePage)
{
    if (!codePage)
        return kCwbInvalidParameter;
    *codePage = kPcCodePage;
    return kCwbOk;
}

unsigned cwbNL_GetCodePageOfCCSID(unsigned long ccsid, unsigned long* codePage, cwbSV_ErrHandle errorHandle)
{
    if (!codePage)
        return kCwbInvalidParameter;
    if (const unsigned fault = InjectedCodePageFault("cwbNL_GetCodePageOfCCSID", errorHandle))
        return fault;
    // Every CCSID the layer converts is its own code page: the converters
    // take either.
    if (ccsid > 0xFFFFFFFFul || !kwvd::clientaccess::IsConvertibleCcsid(static_cast<unsigned>(ccsid)))
        return kwvd::clientaccess::RefuseCcsid(ccsid, errorHandle);
    *codePage = ccsid;
    return kCwbOk;
}

unsigned cwbNL_CreateConverterEx(unsigned long sourceCodePage, unsigned long targetCodePage, unsigned long options,
                                 cwbNL_Converter* converter, cwbSV_ErrHandle errorHandle)
{
    if (!converter || (options & ~kCwbNlColumnMode) != 0)
        return kCwbInvalidParameter;
    if (const unsigned fault = InjectedCodePageFault("cwbNL_CreateConverterEx", errorHandle))
        return fault;
    for (const unsigned long ccsid : {sourceCodePage, targetCodePage}) {
        if (ccsid > 0xFFFFFFFFul || !kwvd::clientaccess::IsConvertibleCcsid(static_cast<unsigned>(ccsid)))
            return kwvd::clientaccess::RefuseCcsid(ccsid, errorHandle);
    }
    auto made = CodePageConverter::Create(static_cast<unsigned>(sourceCodePage), static_cast<unsigned>(targetCodePage),
                                          (options & kCwbNlColumnMode) != 0);
    if (!made)
        return kwvd::clientaccess::RefuseCcsid(sourceCodePage, errorHandle);
    ConverterTable& table = Converters();
    std::lock_guard lock(table.mutex);
    *converter = table.next++;
    table.converters.emplace(*converter, std::move(made));
    return kCwbOk;
}

unsigned cwbNL_DeleteConverter(cwbNL_Converter converter, cwbSV_ErrHandle)
{
    ConverterTable& table = Converters();
    // This thread lets go of it here; another thread at its next call.
    if (t_lastFound.handle == converter) {
        t_lastFound = {};
        t_lastFoundShare.reset();
    }
    std::lock_guard lock(table.mutex);
    if (!table.converters.erase(converter))
        return kCwbInvalidHandle;
    table.deletions.fetch_add(1, std::memory_order_release);
    return kCwbOk;
}

unsigned cwbNL_Convert(cwbNL_Converter converter, unsigned long sourceLength, unsigned long targetLength,
                       const char* source, char* target, unsigned long* convertedLength, unsigned long* neededLength,
                       cwbSV_ErrHandle errorHandle)
{
    CodePageConverter* const found = FindConverter(converter);
    if (!found)
        return kCwbInvalidHandle;
    if ((!source && sourceLength > 0) || (!target && targetLength > 0))
        return kCwbInvalidParameter;
    // Called for every line: the frequent form of the question.
    if (const unsigned fault = kwvd::clientaccess::FrequentInjectedFault("cwbNL_Convert", errorHandle))
        return fault;

    const auto result = found->Convert(reinterpret_cast<const unsigned char*>(source), sourceLength,
                                       reinterpret_cast<unsigned char*>(target), targetLength);
    if (convertedLength)
        *convertedLength = result.converted;
    if (neededLength)
        *neededLength = result.needed;
    if (result.substitutions == 0 && result.converted >= result.needed)
        return kCwbOk;
    return ReportConversion(*found, result, targetLength, errorHandle);
}
