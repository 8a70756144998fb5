#include "installer/InstallerVariables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kwvd::installer;

namespace {

// A table as an installer lays it out, with a guard byte after each slot
// array that must never change.
class Table
{
public:
    Table(std::uint32_t capacity, std::uint32_t nameWidth, std::uint32_t valueWidth)
        : m_names(std::size_t(capacity) * nameWidth + 1, '#'), m_values(std::size_t(capacity) * valueWidth + 1, '#')
    {
        m_block.capacity = capacity;
        m_block.nameSlotWidth = nameWidth;
        m_block.valueSlotWidth = valueWidth;
        m_block.names = m_names.data();
        m_block.values = m_values.data();
    }

    InstallerVariableBlock* Block() { return &m_block; }
    std::string Name(std::uint32_t slot) const { return m_names.data() + std::size_t(slot) * m_block.nameSlotWidth; }
    bool GuardsKept() const { return m_names.back() == '#' && m_values.back() == '#'; }

private:
    std::vector<char> m_names;
    std::vector<char> m_values;
    InstallerVariableBlock m_block{};
};

} // namespace

TEST(InstallerVariables, SetAddsAfterTheOthersAndReplacesInPlace)
{
    Table table(4, 16, 32);
    SetInstallerVariable(table.Block(), "FIRST", "one");
    SetInstallerVariable(table.Block(), "SECOND", "two");
    SetInstallerVariable(table.Block(), "FIRST", "uno");
    EXPECT_EQ(table.Block()->count, 2u);
    EXPECT_EQ(table.Name(0), "%FIRST%");
    EXPECT_EQ(table.Name(1), "%SECOND%");
    EXPECT_EQ(GetInstallerVariable(table.Block(), "FIRST"), "uno");
    EXPECT_EQ(GetInstallerVariable(table.Block(), "SECOND"), "two");
    EXPECT_TRUE(table.GuardsKept());
}

TEST(InstallerVariables, NamesCompareExactly)
{
    Table table(4, 16, 32);
    SetInstallerVariable(table.Block(), "PATH", "x");
    EXPECT_EQ(GetInstallerVariable(table.Block(), "path"), "");
    EXPECT_EQ(GetInstallerVariable(table.Block(), "PAT"), "");
    EXPECT_EQ(GetInstallerVariable(table.Block(), "%PATH%"), "");
    EXPECT_EQ(GetInstallerVariable(table.Block(), "PATH"), "x");
}

TEST(InstallerVariables, FullTableTakesNoNewVariableButChangesItsOwn)
{
    Table table(1, 16, 32);
    SetInstallerVariable(table.Block(), "KEPT", "a");
    SetInstallerVariable(table.Block(), "DLLERROR", "failed");
    SetInstallerVariable(table.Block(), "KEPT", "b");
    EXPECT_EQ(table.Block()->count, 1u);
    EXPECT_EQ(GetInstallerVariable(table.Block(), "DLLERROR"), "");
    EXPECT_EQ(GetInstallerVariable(table.Block(), "KEPT"), "b");
    EXPECT_TRUE(table.GuardsKept());
}

TEST(InstallerVariables, SlotsAreNeverWrittenPast)
{
    Table table(2, 8, 6);
    SetInstallerVariable(table.Block(), "ABCDE", "0123456789"); // "%ABCDE%" and its NUL fill the slot
    SetInstallerVariable(table.Block(), "ABCDEF", "x");         // one byte more than the slot
    EXPECT_EQ(table.Block()->count, 1u);
    EXPECT_EQ(GetInstallerVariable(table.Block(), "ABCDE"), "01234");
    EXPECT_EQ(GetInstallerVariable(table.Block(), "ABCDEF"), "");
    EXPECT_TRUE(table.GuardsKept());
}

TEST(InstallerVariables, CountBeyondCapacityIsReadOnlyUpToCapacity)
{
    Table table(1, 16, 16);
    SetInstallerVariable(table.Block(), "ONE", "1");
    table.Block()->count = 50;
    EXPECT_EQ(GetInstallerVariable(table.Block(), "TWO"), "");
    SetInstallerVariable(table.Block(), "TWO", "2");
    EXPECT_EQ(GetInstallerVariable(table.Block(), "ONE"), "1");
    EXPECT_TRUE(table.GuardsKept());
}

TEST(InstallerVariables, NoBlockOrNoSlotsReadsEmptyAndWritesNothing)
{
    SetInstallerVariable(nullptr, "A", "b");
    EXPECT_EQ(GetInstallerVariable(nullptr, "A"), "");
    InstallerVariableBlock empty{};
    empty.capacity = 4;
    SetInstallerVariable(&empty, "A", "b");
    EXPECT_EQ(empty.count, 0u);
}
