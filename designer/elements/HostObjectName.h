#pragma once
// The rule a host object name the user types (an exit program, a library)
// must keep, so that the host can find the object and the CALL record
// stays readable: a letter or one of "$", "#", "@" first, then letters,
// digits, those three, "_" and "."; at most ten characters. Names read
// from files are taken as they are; only what the user types is checked.

#include "platform/framework/Types.h"

#include <QString>

inline constexpr UINT IDS_HOST_NAME_EMPTY = 14411;
inline constexpr UINT IDS_HOST_NAME_FIRST = 14412;     // %1 the name, %2 its first character
inline constexpr UINT IDS_HOST_NAME_CHARACTER = 14413; // %1 the name, %2 the character
inline constexpr UINT IDS_HOST_NAME_LENGTH = 14414;    // %1 the limit

inline constexpr int kHostObjectNameLimit = 10;

// The message that says which rule the name breaks, or an empty text when
// it may stand. Letters are taken in either case: the host's names are
// upper case, and the fields make them so.
QString HostObjectNameFault(const QString& name);

// The same for a library, which may also be named by the host's special
// values for the job's library list and its current library.
QString HostLibraryNameFault(const QString& name);

// Called once at start-up (through RegisterElementClasses), and by tests.
void RegisterHostObjectNameStrings();
