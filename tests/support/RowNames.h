#pragma once
// Names for the rows of a parameterised table, so that a case is listed as
// Suite.Test/TheRowsName rather than Suite.Test/3, the same from one listing
// to the next, and a failure says which row broke:
//
//   INSTANTIATE_TEST_SUITE_P(Cases, Fixture, ::testing::ValuesIn(kCases), NamedByRow);
//   INSTANTIATE_TEST_SUITE_P(Cases, Fixture, ::testing::ValuesIn(kCases), NamedBy(Describe));
//
// NamedByRow takes the row's `name` member, NamedBy what the given function
// says of the row. GoogleTest takes only [A-Za-z0-9_] in a name, so each run of
// other characters becomes one '_' ("euro at 37" is euro_at_37). Two rows of
// one table must still differ: GoogleTest stops the program on a repeated name.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

inline std::string TestNameOf(std::string_view text)
{
    std::string name;
    bool gap = false;
    for (const char c : text) {
        const bool kept = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
        if (!kept) {
            gap = !name.empty();
            continue;
        }
        if (gap)
            name += '_';
        gap = false;
        name += c;
    }
    return name;
}

struct RowNameMember
{
    template <class Row>
    std::string operator()(const ::testing::TestParamInfo<Row>& info) const
    {
        return TestNameOf(info.param.name);
    }
};

inline constexpr RowNameMember NamedByRow{};

template <class Describe>
auto NamedBy(Describe describe)
{
    return [describe](const auto& info) { return TestNameOf(describe(info.param)); };
}
