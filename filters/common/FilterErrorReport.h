#pragma once
// The core's error callback as a filter keeps it: taken from the FilterInfo
// the core hands to PTXDLget_ext, and called with the filter's own module
// (the address it is loaded at) and its name.

#include "filters/common/FilterRecords.h"

#include <dlfcn.h>

namespace kwvd::filters {

namespace {

// The module of the filter this header is compiled into.
inline const void* ThisFilterModule()
{
    static const void* module = [] {
        Dl_info info{};
        return ::dladdr(reinterpret_cast<void*>(&ThisFilterModule), &info) ? info.dli_fbase : nullptr;
    }();
    return module;
}

} // namespace

class FilterErrorReport
{
public:
    explicit FilterErrorReport(const char* filterName) : m_filterName(filterName) {}

    void Take(const FilterInfo& info) { m_callback = info.errorCallback; }

    // False when the core gave no callback.
    bool Report(int code, const char* context) const
    {
        if (!m_callback)
            return false;
        m_callback(ThisFilterModule(), code, m_filterName, context ? context : "");
        return true;
    }

private:
    const char* m_filterName;
    FilterErrorCallback m_callback = nullptr;
};

} // namespace kwvd::filters
