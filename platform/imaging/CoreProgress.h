#pragma once
// The progress callback registered with the core, used while filters read
// or write an image.

#include "filters/common/FilterRecords.h"

#include <cstdint>

struct CoreProgress
{
    FilterProgressCallback callback = nullptr;
    std::int32_t step = 0;
    void* userData = nullptr;

    static CoreProgress& Current();
};

// One operation's reports: a filter calls Callback() with UserData(), which
// passes each figure on to the registered callback. When the operation ends
// after a report short of 100, the closing 100 follows, so a bar drawn from
// the figures never stays behind whatever the filter's last step was.
class CoreProgressScope
{
public:
    CoreProgressScope();
    ~CoreProgressScope();
    CoreProgressScope(const CoreProgressScope&) = delete;
    CoreProgressScope& operator=(const CoreProgressScope&) = delete;

    // Null when no callback is registered: the filter then reports nothing.
    FilterProgressCallback Callback() const;
    void* UserData() { return this; }
    std::int32_t Step() const { return m_registered.step; }

private:
    static int Forward(int first, int percent, void* scope);

    const CoreProgress m_registered;
    int m_first = 0;
    int m_last = -1;
};
