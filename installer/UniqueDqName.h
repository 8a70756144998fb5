#pragma once
// This computer's six letters in REGPCUSR.LOG of a host's shared folder, the
// file the fax client reads and extends too, with the installer's own texts.

#include "shared/uniquename/UniqueName.h"

#include <string>

namespace kwvd::installer {

// The installer's text for what went wrong; path is the file as the host
// names it. Empty for UniqueNameStatus::Ok.
// record: the record at fault, named by the texts of a damaged record.
std::string UniqueNameError(UniqueNameStatus status, const std::string& path, const std::string& record = {});

// sharedFolder is "\\SYSTEM\QDLS\FOLDER\"; false with *error set on failure.
bool GetUniqueDqName(const std::string& sharedFolder, std::string* letters, std::string* error);

} // namespace kwvd::installer
