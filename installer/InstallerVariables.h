#pragma once
// Reading and writing the installer's variables. A name is looked for in
// the slots in use with an exact, case-sensitive comparison of "%NAME%".
// Nothing is ever written outside a slot: a value longer than its slot is
// cut to fit with its NUL, and a name too long for a name slot is not added.

#include "installer/InstallerVariableBlock.h"

#include <string>
#include <string_view>

namespace kwvd::installer {

// The variable's value; empty when the table has no such variable.
std::string GetInstallerVariable(const InstallerVariableBlock* block, std::string_view name);

// Sets the variable, adding it after the others when the table has room;
// with a full table a new variable is not added.
void SetInstallerVariable(InstallerVariableBlock* block, std::string_view name, std::string_view value);

// The variable that carries a call's error text; empty for success.
inline constexpr std::string_view kDllError = "DLLERROR";

} // namespace kwvd::installer
