#pragma once
// Fault injection: the emulated host's store can hold, per operation, a
// result code and a host message that the next call (or every call) of that
// operation gives instead of doing its work. Tests and `emuhost fail` set
// them; each call of the layer asks here first. A call that reaches a system
// also meets the system's own faults: one that cannot be reached, or that
// refuses the sign-on, fails every such call with the host's message.
//
// Every call asks, so the answer comes from what store.json held when it last
// changed: one stat of the file in the usual case. The calls made for every
// line or block of an open object (a conversion, a read, a write) ask the
// frequent forms, which take the last answer without a look while it is a
// few milliseconds old and said that nothing can be injected; a change this
// process makes to the store is seen at once, another process's within those
// milliseconds (and by every call that opens or makes an object).

#include "platform/clientaccess/Service.h"

#include <QString>

namespace kwvd::clientaccess {

struct HostSystem;

// The code of a fault injected for the operation, 0 when none is set or the
// store cannot be read. `operation` is the name of the C function that asks,
// as "cwbNL_Convert". When a fault is set its host message is added to
// `errorHandle` (0 takes none), and a fault set to fail once is used up.
unsigned InjectedFault(const char* operation, cwbSV_ErrHandle errorHandle = 0);

// InjectedFault, and then the faults of the named system:
// kCwbSystemUnreachable (message KWV1003) or kCwbSignonRefused (KWV1102).
// 0 for a system that takes calls or is not configured (the call's own
// look-up says so).
unsigned SystemFault(const char* operation, const QString& systemName, cwbSV_ErrHandle errorHandle = 0);

// InjectedFault and SystemFault for a call made for every line or block.
unsigned FrequentInjectedFault(const char* operation, cwbSV_ErrHandle errorHandle = 0);
unsigned FrequentSystemFault(const char* operation, const QString& systemName, cwbSV_ErrHandle errorHandle = 0);

// The system's refusal of a call that reaches it, with its host message: as
// SystemFault, for a caller that has the system at hand.
unsigned RefusalOf(const HostSystem& system, cwbSV_ErrHandle errorHandle);

// Sets operation to fail with code (not 0) and, when messageId is not empty,
// that host message; once, or on every call until cleared. A new fault for
// the same operation replaces the old one. False when the store cannot be
// written.
bool SetInjectedFault(const char* operation, unsigned code, const char* messageId, const char* messageText, bool once);

// Removes every injected fault.
bool ClearInjectedFaults();

} // namespace kwvd::clientaccess
