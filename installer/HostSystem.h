#pragma once
// The host system as Client Access knows it, for the installer: the default
// system, the sign-on and the user. Each call loads the group libraries it
// needs by name and frees them again; a failure comes back as the text the
// installer shows.

#include <string>

namespace kwvd::installer {

// The default system's name; false with *error saying what failed.
bool GetDefaultSystemName(std::string* systemName, std::string* error);

// Signs on to the system (the layer never shows a window of its own).
bool SignOnToHost(const std::string& systemName, std::string* error);

// The user signed on to the system; empty when it cannot be read.
std::string GetCurrentUserId(const std::string& systemName);

} // namespace kwvd::installer
