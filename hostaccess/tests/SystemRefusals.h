#pragma once
// A system that cannot be reached and one that refuses the sign-on, with
// the box the library shows for each: the label of the step that failed as
// its title, the host's reason as its text.

#include <ostream>

struct RefusalCase
{
    const char* name;
    bool reachable;
    bool refusesSignon;
    const char* caption;
    const char* text;
};

inline void PrintTo(const RefusalCase& c, std::ostream* os)
{
    *os << c.name;
}

inline const RefusalCase kRefusals[] = {
    {"HostDown", false, false, "CreateSystemHandle", "KWV1003: System KWVDSYS cannot be reached."},
    {"SignOnRefused", true, true, "CreateRCSystemHandle",
     "KWV1102: Sign-on of user KWVDUSER to system KWVDSYS refused."},
};
