#pragma once
// One call's hold on the spooler's store: the store's lock from the moment
// it is made until it goes, so that a call reads, changes and writes a file
// while no other process does. Each file is read afresh and replaced whole.

#include "platform/framework/FileLock.h"
#include "platform/spooler/SpoolerStore.h"

#include <optional>
#include <vector>

namespace kwvd::spooler {

class StoreSession
{
public:
    StoreSession();
    StoreSession(const StoreSession&) = delete;
    StoreSession& operator=(const StoreSession&) = delete;

    // 0 when the store is there and locked (made on first use), else the
    // code to report.
    unsigned Status() const { return m_status; }

    // The code of a failure set for the call, used up by this call; 0 when
    // none is set.
    unsigned TakeFault(const char* call);

    // The file's records; empty with *error set when it cannot be read or
    // is damaged. A missing file holds none.
    std::optional<std::vector<Record>> Load(RecordKind kind, unsigned* error);
    // 0, or the code of a failed write (the old file stays whole).
    unsigned Save(RecordKind kind, const std::vector<Record>& records);

private:
    FileLock m_lock;
    unsigned m_status = 0;
};

} // namespace kwvd::spooler
