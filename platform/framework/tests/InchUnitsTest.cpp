#include "platform/framework/InchUnits.h"

#include <gtest/gtest.h>

namespace {

struct InchUnitCase
{
    const char* name;
    int (*convert)(int);
    int value;
    int expected;
};

// Values chosen on either side of a half, where rounding and truncation part.
TEST(InchUnits, WholeNumberConversionsRoundOrTruncateAsNamed)
{
    const InchUnitCase cases[] = {
        {"twips to hundredths, below half", kwvd::TwipsToHundredths, 7, 0},     // 0.486
        {"twips to hundredths, above half", kwvd::TwipsToHundredths, 8, 1},     // 0.556
        {"twips to hundredths, A4 width", kwvd::TwipsToHundredths, 11906, 827}, // 826.8
        {"twips to hundredths, negative", kwvd::TwipsToHundredths, -8, -1},
        {"hundredths to twips", kwvd::HundredthsToTwips, 827, 11909}, // 11908.8
        {"thousandths to twips, half", kwvd::ThousandthsToTwips, 125, 180},
        {"thousandths to twips, rounds up", kwvd::ThousandthsToTwips, 251, 361}, // 361.44
        {"thousandths to twips, widest border", kwvd::ThousandthsToTwips, 65535, 94370},
        {"twips to thousandths, rounds up", kwvd::TwipsToThousandths, 361, 251}, // 250.69
        {"twips to thousandths, exact", kwvd::TwipsToThousandths, 36, 25},
        {"twips to thousandths, 0.5 rounds up", kwvd::TwipsToThousandths, 18, 13}, // 12.5
        {"thousandths to hundredths truncates", kwvd::ThousandthsToHundredthsTruncated, 259, 25},
        {"thousandths to hundredths truncates toward zero", kwvd::ThousandthsToHundredthsTruncated, -259, -25},
        {"hundredths to thousandths", kwvd::HundredthsToThousandths, 12, 120},
        {"twips per step, 6 lines", kwvd::TwipsPerStep, 6, 240},
        {"twips per step, 7 lines rounds", kwvd::TwipsPerStep, 7, 206}, // 205.7
        {"twips per step, none", kwvd::TwipsPerStep, 0, -1},
        {"steps per inch, 144 twips", kwvd::StepsPerInch, 144, 10},
        {"steps per inch, 137 twips rounds", kwvd::StepsPerInch, 137, 11}, // 10.51
        {"steps per inch, 139 twips rounds", kwvd::StepsPerInch, 139, 10}, // 10.36
    };
    for (const InchUnitCase& c : cases)
        EXPECT_EQ(c.convert(c.value), c.expected) << c.name;
}

TEST(InchUnits, InchesToHundredthsRoundsOrTruncatesAsNamed)
{
    struct Case
    {
        const char* name;
        double inches;
        int rounded;
        int truncated;
    } const cases[] = {
        {"whole hundredths", 8.27, 827, 827},
        {"just below the next hundredth", 8.2749, 827, 827},
        {"half a hundredth", 8.275, 828, 827},
        {"above half", 11.6999, 1170, 1169},
        {"negative truncates both ways", -0.016, -1, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(kwvd::InchesToHundredths(c.inches), c.rounded) << c.name;
        EXPECT_EQ(kwvd::InchesToHundredthsTruncated(c.inches), c.truncated) << c.name;
    }
    EXPECT_DOUBLE_EQ(kwvd::HundredthsToInches(827), 8.27);
}

TEST(InchUnits, GridAndDotsOverALengthInHundredths)
{
    EXPECT_EQ(kwvd::StepsOverHundredths(1169, 6), 70); // 70.14 lines
    EXPECT_EQ(kwvd::StepsOverHundredths(1175, 6), 71); // 70.5 rounds up
    EXPECT_EQ(kwvd::DotsPerInch(794, 827), 96);        // 96.01
    EXPECT_EQ(kwvd::DotsPerInch(794, 0), -1);
    EXPECT_DOUBLE_EQ(kwvd::DotsPerInchExact(827, 827), 100.0);
    EXPECT_DOUBLE_EQ(kwvd::DotsPerInchExact(1, 3), 100.0 / 3);
}

} // namespace
