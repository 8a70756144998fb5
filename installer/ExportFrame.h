#pragma once
// What every export shares: its linkage, and how it ends.

#include "installer/InstallerVariables.h"

#include <string_view>

// An export of libKelpin.so; every other function of the library is hidden.
#define KELPIN_EXPORT extern "C" __attribute__((visibility("default")))

namespace kwvd::installer {

// Sets DLLERROR to error (empty for success) and gives the export's result:
// 0 for success, 1 for failure.
inline int Finish(InstallerVariableBlock* block, std::string_view error)
{
    SetInstallerVariable(block, kDllError, error);
    return error.empty() ? 0 : 1;
}

} // namespace kwvd::installer
