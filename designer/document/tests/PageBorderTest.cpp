#include "designer/document/PageBorder.h"

#include <gtest/gtest.h>

namespace {

// The page setup shows the border in twips and writes back what it shows; a
// JVX file carries it in twips. Neither may move a border by a thousandth.
TEST(PageBorder, EveryBorderComesBackFromItsTwips)
{
    for (int border = 0; border <= 0xFFFF; ++border) {
        const WORD kept = static_cast<WORD>(border);
        ASSERT_EQ(BorderFromTwips(BorderToTwips(kept)), kept) << border;
    }
}

TEST(PageBorder, TwipsBeyondTheFieldAreHeldAtItsEnds)
{
    struct Case
    {
        const char* name;
        int twips;
        WORD expected;
    } const cases[] = {
        {"negative", -1440, 0},           {"rounds to nothing", 0, 0},    {"largest that fits", 94370, 65535},
        {"beyond 16 bits", 94371, 65535}, {"far beyond", 1 << 30, 65535}, {"one inch", 1440, 1000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BorderFromTwips(c.twips), c.expected) << c.name;
}

} // namespace
