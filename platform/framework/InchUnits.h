#pragma once
// Lengths in parts of an inch, as the designer and its files keep them:
// twips (1/1440: the JVX fields, element offsets, fonts' spacing),
// thousandths (1/1000: the page's no-print border) and hundredths (1/100:
// the page's size). The whole-number conversions round as MulDiv does
// (halves away from zero), which is what the stored values were always
// written with; those that truncate or work in floating point say so in their
// name, because callers rely on exactly that result.

#include "platform/framework/MathHelpers.h"

namespace kwvd {

inline constexpr int kTwipsPerInch = 1440;
inline constexpr int kThousandthsPerInch = 1000;
inline constexpr int kHundredthsPerInch = 100;

inline int TwipsToHundredths(int twips)
{
    return MulDiv(twips, kHundredthsPerInch, kTwipsPerInch);
}

inline int HundredthsToTwips(int hundredths)
{
    return MulDiv(hundredths, kTwipsPerInch, kHundredthsPerInch);
}

inline int ThousandthsToTwips(int thousandths)
{
    return MulDiv(thousandths, kTwipsPerInch, kThousandthsPerInch);
}

inline int TwipsToThousandths(int twips)
{
    return MulDiv(twips, kThousandthsPerInch, kTwipsPerInch);
}

// Toward zero: a band drawn in whole hundredths never reaches past the border.
inline int ThousandthsToHundredthsTruncated(int thousandths)
{
    return thousandths / (kThousandthsPerInch / kHundredthsPerInch);
}

inline int HundredthsToThousandths(int hundredths)
{
    return hundredths * (kThousandthsPerInch / kHundredthsPerInch);
}

inline double HundredthsToInches(int hundredths)
{
    return hundredths / static_cast<double>(kHundredthsPerInch);
}

// Rounded as RoundToInt (negative values truncate).
inline int InchesToHundredths(double inches)
{
    return RoundToInt(inches * kHundredthsPerInch);
}

// Toward zero, and undefined beyond int as the cast is: callers pass sizes
// of images already in memory.
inline int InchesToHundredthsTruncated(double inches)
{
    return static_cast<int>(inches * static_cast<double>(kHundredthsPerInch));
}

// A grid of so many steps per inch (characters, lines) and the twips of one
// step: the same division both ways, rounded; -1 for 0 as MulDiv.
inline int TwipsPerStep(int stepsPerInch)
{
    return MulDiv(kTwipsPerInch, 1, stepsPerInch);
}

inline int StepsPerInch(int twipsPerStep)
{
    return MulDiv(kTwipsPerInch, 1, twipsPerStep);
}

// Whole steps of such a grid over a length in hundredths, rounded.
inline int StepsOverHundredths(int hundredths, int stepsPerInch)
{
    return MulDiv(hundredths, stepsPerInch, kHundredthsPerInch);
}

// Dots per inch of so many dots over a length in hundredths: rounded to a
// whole number, and exact in floating point.
inline int DotsPerInch(int dots, int hundredths)
{
    return MulDiv(dots, kHundredthsPerInch, hundredths);
}

inline double DotsPerInchExact(int dots, int hundredths)
{
    return dots * static_cast<double>(kHundredthsPerInch) / hundredths;
}

} // namespace kwvd
