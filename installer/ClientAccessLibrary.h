#pragma once
// One group library of Client Access ("CWBSY", "CWBSV", "CWBCO") loaded by
// name for one call and freed again when the call is done. The library is
// looked for beside this one, then in $KWVD_LIBRARY_PATH. A function is
// bound only when the group library itself defines it: looked up through
// the library's dependencies, or through the process, another library's
// function of that name could answer for a group that lacks it.

#include "platform/framework/LibraryHandle.h"

namespace kwvd::installer {

class ClientAccessLibrary
{
public:
    // group as the system names it: "CWBCO" is libCWBCO.so.
    explicit ClientAccessLibrary(const char* group);
    ClientAccessLibrary(const ClientAccessLibrary&) = delete;
    ClientAccessLibrary& operator=(const ClientAccessLibrary&) = delete;

    bool Loaded() const { return m_library.IsOpen(); }

    // The library's own function of that name, typed as the caller's
    // pointer; false (and null) when it has none.
    template <typename Function>
    bool Bind(const char* name, Function** function) const
    {
        *function = reinterpret_cast<Function*>(m_library.OwnSymbol(name));
        return *function != nullptr;
    }

private:
    LibraryHandle m_library;
};

} // namespace kwvd::installer
