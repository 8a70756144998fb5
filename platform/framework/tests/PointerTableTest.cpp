#include "platform/framework/PointerTable.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <map>
#include <random>
#include <vector>

namespace {

TEST(PointerTable, KeepsTheFirstValueOfEachAddress)
{
    int a = 0;
    int b = 0;
    kwvd::PointerTable<unsigned> table;
    EXPECT_EQ(table.Find(&a), nullptr) << "an empty table finds nothing";

    EXPECT_TRUE(table.Insert(&a, 7));
    EXPECT_TRUE(table.Insert(&b, 9));
    EXPECT_FALSE(table.Insert(&a, 8)) << "an address added again";

    ASSERT_NE(table.Find(&a), nullptr);
    EXPECT_EQ(*table.Find(&a), 7u);
    ASSERT_NE(table.Find(&b), nullptr);
    EXPECT_EQ(*table.Find(&b), 9u);
    EXPECT_EQ(table.Size(), 2u);
}

TEST(PointerTable, TheNullAddressIsNeverAKey)
{
    kwvd::PointerTable<unsigned> table;
    EXPECT_FALSE(table.Insert(nullptr, 1));
    EXPECT_EQ(table.Find(nullptr), nullptr);
    EXPECT_EQ(table.Size(), 0u);
}

TEST(PointerTable, EveryEntryStaysFoundAsTheTableGrows)
{
    // Neighbouring objects, as a document's elements often are, and more
    // of them than the first block holds.
    std::vector<double> objects(5000);
    for (const bool reserved : {false, true}) {
        SCOPED_TRACE(reserved ? "reserved first" : "grown entry by entry");
        kwvd::PointerTable<size_t> table;
        if (reserved)
            table.Reserve(objects.size());
        for (size_t i = 0; i < objects.size(); ++i)
            ASSERT_TRUE(table.Insert(&objects[i], i));
        EXPECT_EQ(table.Size(), objects.size());
        for (size_t i = 0; i < objects.size(); ++i) {
            const size_t* found = table.Find(&objects[i]);
            ASSERT_NE(found, nullptr) << "entry " << i;
            EXPECT_EQ(*found, i);
        }
        const double outside = 0;
        EXPECT_EQ(table.Find(&outside), nullptr);
    }
}

// Addresses laid out as objects are: packed closer than any two
// allocations (several share where their search starts), at heap spacing,
// and at the same place in blocks far apart. Each layout keeps every entry
// found through growth and removals, and finds nothing between entries.
TEST(PointerTable, EveryLayoutOfAddressesStaysFound)
{
    struct Layout
    {
        const char* name;
        size_t stride;
        size_t count;
    };
    const Layout layouts[] = {
        {"bytes side by side", 1, 5000},       {"doubles side by side", 8, 5000}, {"16-byte objects", 16, 5000},
        {"heap-sized objects", 48, 5000},      {"one a page", 4096, 600},         {"one a 64 KB block", 65536, 200},
        {"just past 64 KB apart", 65552, 200}, {"128-byte objects", 128, 5000},   {"elements on the heap", 208, 5000},
    };
    // A table laid out for large objects finds any address too, if slower.
    const auto check = [&]<class Table>(const Layout& layout, Table& table) {
        std::vector<char> memory(layout.stride * layout.count + 1);
        auto at = [&](size_t i) { return &memory[i * layout.stride]; };
        for (size_t i = 0; i < layout.count; ++i)
            ASSERT_TRUE(table.Insert(at(i), i)) << "entry " << i;
        for (size_t i = 0; i < layout.count; i += 2)
            ASSERT_TRUE(table.Erase(at(i))) << "entry " << i;
        EXPECT_EQ(table.Size(), layout.count / 2);
        for (size_t i = 0; i < layout.count; ++i) {
            const size_t* found = table.Find(at(i));
            if (i % 2 == 0) {
                EXPECT_EQ(found, nullptr) << "removed entry " << i;
                continue;
            }
            ASSERT_NE(found, nullptr) << "entry " << i;
            EXPECT_EQ(*found, i);
            if (layout.stride > 1) {
                EXPECT_EQ(table.Find(at(i) + layout.stride / 2), nullptr) << "between entries " << i;
            }
        }
    };
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.name);
        kwvd::PointerTable<size_t> spread;
        check(layout, spread);
        kwvd::PointerTable<size_t, 128> byPage;
        check(layout, byPage);
    }
}

TEST(PointerTable, SetReplacesTheValueWhereInsertKeepsIt)
{
    int a = 0;
    kwvd::PointerTable<unsigned> table;
    table.Set(&a, 1);
    table.Set(&a, 2);
    EXPECT_FALSE(table.Insert(&a, 3));
    ASSERT_NE(table.Find(&a), nullptr);
    EXPECT_EQ(*table.Find(&a), 2u);
    EXPECT_EQ(table.Size(), 1u);
}

// Removals in every order among entries that share runs of slots: what
// stays is found with its value, what went is not, as a std::map has it.
TEST(PointerTable, RemovalsLeaveEveryOtherEntryFound)
{
    std::vector<char> objects(3000);
    std::mt19937 random(76);
    for (const bool clearHalfWay : {false, true}) {
        SCOPED_TRACE(clearHalfWay ? "cleared half-way" : "never cleared");
        kwvd::PointerTable<size_t> table;
        std::map<const void*, size_t> expected;
        for (int step = 0; step < 40000; ++step) {
            if (clearHalfWay && step == 20000) {
                table.Clear();
                expected.clear();
                ASSERT_EQ(table.Size(), 0u);
                ASSERT_EQ(table.Find(&objects[0]), nullptr);
            }
            const char* key = &objects[random() % objects.size()];
            if (random() % 3 == 0) {
                ASSERT_EQ(table.Erase(key), expected.erase(key) == 1) << "step " << step;
            } else {
                table.Set(key, static_cast<size_t>(step));
                expected[key] = static_cast<size_t>(step);
            }
        }
        ASSERT_EQ(table.Size(), expected.size());
        for (const char& object : objects) {
            const auto it = expected.find(&object);
            const size_t* found = table.Find(&object);
            if (it == expected.end()) {
                EXPECT_EQ(found, nullptr) << "entry " << &object - objects.data();
            } else {
                ASSERT_NE(found, nullptr) << "entry " << &object - objects.data();
                EXPECT_EQ(*found, it->second);
            }
        }
    }
}

TEST(PointerTable, RemovingWhatIsNotThereChangesNothing)
{
    int a = 0;
    int b = 0;
    kwvd::PointerTable<unsigned> table;
    EXPECT_FALSE(table.Erase(&a)) << "an empty table";
    table.Insert(&a, 1);
    EXPECT_FALSE(table.Erase(&b));
    EXPECT_FALSE(table.Erase(nullptr));
    EXPECT_EQ(table.Size(), 1u);
    EXPECT_TRUE(table.Erase(&a));
    EXPECT_FALSE(table.Erase(&a)) << "removed twice";
    EXPECT_EQ(table.Size(), 0u);
}

// Emptied either way, the table finds none of its old entries and takes
// new ones: Clear keeps its block, Release gives it back.
TEST(PointerTable, EmptiedItFindsNothingOldAndTakesNewEntries)
{
    for (const bool release : {false, true}) {
        SCOPED_TRACE(release ? "Release" : "Clear");
        std::vector<int> objects(300);
        kwvd::PointerTable<unsigned> table;
        for (size_t i = 0; i < objects.size(); ++i)
            table.Insert(&objects[i], static_cast<unsigned>(i));
        if (release)
            table.Release();
        else
            table.Clear();
        EXPECT_EQ(table.Size(), 0u);
        for (const int& object : objects)
            EXPECT_EQ(table.Find(&object), nullptr);
        EXPECT_FALSE(table.Erase(&objects[0]));
        EXPECT_TRUE(table.Insert(&objects[7], 70));
        ASSERT_NE(table.Find(&objects[7]), nullptr);
        EXPECT_EQ(*table.Find(&objects[7]), 70u);
        EXPECT_EQ(table.Find(&objects[8]), nullptr);
        EXPECT_EQ(table.Size(), 1u);
    }
}

} // namespace
