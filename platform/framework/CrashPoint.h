#pragma once
// Named places where a crash would leave something on disk half done: inside
// a file's replacement, after a dialog's OK was taken. A test has the process
// killed at one of them (SIGKILL, as a power cut or the kernel's memory killer
// ends it: no clean-up, no buffers flushed) and reads back what the files
// hold, so what a crash there must not lose is checked against the real code.
//
// KWVD_CRASH_AT names the point, read once when the framework is loaded:
//   "save-before-rename"           the first pass of that point
//   "save-before-rename:user.reg"  the first pass whose detail is user.reg
//   "dialog-ok:Options#2"          the second pass that matches
// A point that is not named costs a call and one comparison. Just before the
// process kills itself it says so on standard error
// ("kwvd: killed at crash point <point>"), so a runner can tell that from any
// other death.

#include <QString>

namespace kwvd {

// Names of the points, for the code that passes them and the tests that name them.
namespace crash_points {
// A replacing save: the temporary file is written and on disk, the target untouched.
inline constexpr char kSaveBeforeRename[] = "save-before-rename";
// A replacing save: the new file is in place, the folder not yet forced to disk.
inline constexpr char kSaveAfterRename[] = "save-after-rename";
// A settings store write: the new file is written and on disk, not yet renamed.
inline constexpr char kRegistryBeforeRename[] = "registry-before-rename";
// A modal dialog was closed with OK and the code that ran on it has returned.
inline constexpr char kDialogOk[] = "dialog-ok";
} // namespace crash_points

// Kills the process when KWVD_CRASH_AT names this point.
void CrashPoint(const char* name);
// The same for a point with a detail (the file a save writes, a dialog's
// title): the setting names the point alone, or "name:detail".
void CrashPoint(const char* name, const QString& detail);

// Whether KWVD_CRASH_AT names any point called name, so that a point needing
// work to reach (watching dialogs) is set up only when it can fire.
bool CrashPointNamed(const char* name);

// Reads KWVD_CRASH_AT again, for a child forked from a process that read it
// before and then set it. Only while no other thread passes a point.
void ReloadCrashPoint();

} // namespace kwvd
