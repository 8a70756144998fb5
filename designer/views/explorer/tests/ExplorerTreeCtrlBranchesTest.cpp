// The explorer's Qt tree walked by its branches: every item with children
// once, parents first, with its real open state, and opened only where asked,
// also while a fill still holds the items apart from the view.

#include "designer/views/explorer/ExplorerTreeCtrl.h"
#include "tests/support/QtApplicationEnvironment.h"

#include <gtest/gtest.h>

#include <QTreeWidgetItem>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using Visited = std::vector<std::pair<std::string, bool>>;

// R (A (a1 (x), a2), B (b1), C) and S (s1), two items at the top.
struct BranchTree
{
    explicit BranchTree(bool filling)
    {
        if (filling)
            tree.BeginFill();
        Add("R", nullptr);
        Add("A", "R");
        Add("a1", "A");
        Add("x", "a1");
        Add("a2", "A");
        Add("B", "R");
        Add("b1", "B");
        Add("C", "R");
        Add("S", nullptr);
        Add("s1", "S");
    }

    void Add(const std::string& name, const char* parent)
    {
        items[name] =
            tree.InsertItem(parent != nullptr ? items.at(parent) : nullptr, QString::fromStdString(name), nullptr);
        names[items[name]] = name;
    }

    Visited Branches(TreeItem from) const
    {
        Visited seen;
        tree.ForEachBranch(from, [&](TreeItem item, bool open) { seen.emplace_back(names.at(item), open); });
        return seen;
    }

    // Read from the items themselves, not by the walk under test.
    std::set<std::string> Open()
    {
        tree.EndFill();
        std::set<std::string> open;
        for (const auto& [name, item] : items)
            if (CExplorerTreeCtrl::FromItem(item)->isExpanded())
                open.insert(name);
        return open;
    }

    CExplorerTreeCtrl tree;
    std::map<std::string, TreeItem> items;
    std::map<TreeItem, std::string> names;
};

} // namespace

TEST(ExplorerTreeBranches, AreWalkedParentsFirstWithTheirOpenState)
{
    BranchTree t(false);
    t.tree.Expand(t.items["R"], TRUE);
    t.tree.Expand(t.items["A"], TRUE);
    // A branch inside a closed one keeps its own state.
    t.tree.Expand(t.items["b1"], TRUE);
    t.tree.Expand(t.items["a1"], FALSE);
    EXPECT_EQ(t.Branches(nullptr), (Visited{{"R", true}, {"A", true}, {"a1", false}, {"B", false}, {"S", false}}));
    EXPECT_EQ(t.Branches(t.items["A"]), (Visited{{"A", true}, {"a1", false}}));
    EXPECT_EQ(t.Branches(t.items["a2"]), Visited{});
}

TEST(ExplorerTreeBranches, OutOfTheViewDuringAFillAreClosed)
{
    BranchTree t(true);
    EXPECT_EQ(t.Branches(nullptr), (Visited{{"R", false}, {"A", false}, {"a1", false}, {"B", false}, {"S", false}}));
}

struct OpenCase
{
    const char* name;
    bool filling;
    const char* from; // null: the whole tree
    std::set<std::string> wanted;
    std::set<std::string> open;
};

class OpenBranches : public ::testing::TestWithParam<OpenCase>
{};

TEST_P(OpenBranches, OpensOnlyTheWantedBranchesBelowFrom)
{
    const OpenCase& c = GetParam();
    BranchTree t(c.filling);
    if (!c.filling)
        t.tree.Expand(t.items["R"], TRUE);
    std::set<std::string> told;
    QObject::connect(&t.tree, &QTreeWidget::itemExpanded, &t.tree,
                     [&](QTreeWidgetItem* item) { told.insert(t.names.at(CExplorerTreeCtrl::ToItem(item))); });
    std::set<std::string> asked;
    t.tree.OpenBranches(c.from != nullptr ? t.items.at(c.from) : nullptr, [&](TreeItem item) {
        asked.insert(t.names.at(item));
        return c.wanted.contains(t.names.at(item));
    });
    const std::set<std::string> open = t.Open();
    EXPECT_EQ(open, c.open);
    // The tree hears of each branch opened (its picture follows), and the
    // rows below one shown stand in the view.
    for (const std::string& name : c.open)
        if (name != "R" || c.filling)
            EXPECT_TRUE(told.contains(name)) << name;
    if (open.contains("R") && open.contains("A"))
        EXPECT_FALSE(t.tree.visualItemRect(CExplorerTreeCtrl::FromItem(t.items["a2"])).isEmpty());
    // Leaves and branches already open are never asked.
    for (const std::string& name : asked) {
        EXPECT_NE(name, "x");
        EXPECT_NE(name, "C");
        if (!c.filling)
            EXPECT_NE(name, "R");
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, OpenBranches,
                         ::testing::Values(OpenCase{"deepInsideClosed", false, nullptr, {"a1"}, {"R", "a1"}},
                                           OpenCase{
                                               "bothTopItems", false, nullptr, {"A", "S", "x", "C"}, {"R", "A", "S"}},
                                           OpenCase{"onlyBelowFrom", false, "A", {"a1", "B", "S"}, {"R", "a1"}},
                                           OpenCase{"fromItself", false, "B", {"B"}, {"R", "B"}},
                                           OpenCase{"noneWanted", false, nullptr, {}, {"R"}},
                                           OpenCase{"duringAFill", true, nullptr, {"R", "a1", "S"}, {"R", "a1", "S"}},
                                           OpenCase{"duringAFillBelowFrom", true, "A", {"A", "B"}, {"A"}}),
                         [](const auto& info) { return std::string(info.param.name); });
