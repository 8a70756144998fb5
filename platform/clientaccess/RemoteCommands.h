#pragma once
// Remote commands: a connection to a system is one job of the host, with the
// system's initial library list; each command text runs in it, and the host
// messages a command gives go to the caller's error handle. A command has
// succeeded when it gave none.

#include "platform/clientaccess/Service.h"
#include "platform/clientaccess/Systems.h"

typedef unsigned long cwbRC_SysHandle;

extern "C" {

// Starts a connection on a system object. Failures: kCwbInvalidHandle (no
// such system object), kCwbUnknownSystem or kCwbSystemUnreachable (the
// system went since the object was made), kCwbSignonRefused, kCwbStoreError;
// each with a host message when the caller passes an error handle (0 takes
// none). A command run while the system cannot be reached or refuses the
// sign-on fails the same way.
unsigned cwbRC_StartSysEx(cwbCO_SysHandle system, cwbRC_SysHandle* connection, cwbSV_ErrHandle errorHandle);

// Runs one command. kCwbCommandFailed when the host gave messages, which are
// added to the error handle.
unsigned cwbRC_RunCmd(cwbRC_SysHandle connection, const char* commandText, cwbSV_ErrHandle errorHandle);

// Ends the connection and its job.
unsigned cwbRC_StopSys(cwbRC_SysHandle connection);

// The job the last command of the connection started (a CALLed program
// that goes on after the command returned), "number/user/name" with its
// closing NUL; an empty text when it started none. kCwbTargetTooSmall with
// *needed when length is short.
unsigned cwbRC_GetStartedJob(cwbRC_SysHandle connection, char* job, unsigned long length, unsigned long* needed);

// Whether that job is still active on the system, as the host's job status
// shows it: *active 1 or 0. A job the system never had is not active.
unsigned cwbRC_IsJobActive(cwbCO_SysHandle system, const char* job, int* active);

// The active jobs of a program (LIB/PGM) called with these parameters
// (blank-separated, as a CALL's PARM gives them without quotes), whoever
// started them: the identities one per line, each ended by a newline, with
// the closing NUL; an empty text when none runs. kCwbTargetTooSmall with
// *needed when length is short.
unsigned cwbRC_GetActiveJobs(cwbCO_SysHandle system, const char* program, const char* parameters, char* jobs,
                             unsigned long length, unsigned long* needed);
}
