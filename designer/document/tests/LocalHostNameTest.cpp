#include "designer/document/LocalHostName.h"

#include <gtest/gtest.h>

namespace {

// The name looked up ahead on its own thread is the one every later call
// gets, and a second early start changes nothing.
TEST(LocalHostName, LookedUpAheadIsTheNameGiven)
{
    PrefetchLocalHostName();
    QString first;
    GetLocalHostName(first);
    EXPECT_FALSE(first.isEmpty());

    PrefetchLocalHostName();
    QString again;
    GetLocalHostName(again);
    EXPECT_EQ(again, first);

    SetLocalHostNameOverride(QStringLiteral("fixed.example.lan"));
    QString fixed;
    GetLocalHostName(fixed);
    EXPECT_EQ(fixed, QStringLiteral("fixed.example.lan"));
    SetLocalHostNameOverride(std::nullopt);
    GetLocalHostName(again);
    EXPECT_EQ(again, first);
}

} // namespace
