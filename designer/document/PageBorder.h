#pragma once
// The page's no-print border is kept in thousandths of an inch in 16 bits;
// the page setup shows it and the JVX header carries it in twips. Both ways
// round as MulDiv: a border read from a JVX file comes back as it was
// written, give or take the rounding of one unit.

#include "platform/framework/InchUnits.h"
#include "platform/framework/Types.h"

#include <algorithm>

// Not capped: the widest border (65535) is 94370 twips, which an int holds;
// a field narrower than that caps it itself.
inline int BorderToTwips(WORD thousandths)
{
    return kwvd::ThousandthsToTwips(thousandths);
}

// An entry beyond the 16 bits is held at its end, never wrapped.
inline WORD BorderFromTwips(int twips)
{
    return static_cast<WORD>(std::clamp(kwvd::TwipsToThousandths(twips), 0, 0xFFFF));
}
