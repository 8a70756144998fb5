#include "designer/document/ExplorerTree.h"

#include <algorithm>
#include <vector>

IExplorerTree::~IExplorerTree() = default;

TreeItem IExplorerTree::FindElementItem(const CFormElement* element) const
{
    if (element == nullptr)
        return nullptr;
    std::vector<TreeItem> pending;
    for (TreeItem top = GetRootItem(); top != nullptr; top = GetNextSiblingItem(top))
        pending.push_back(top);
    std::reverse(pending.begin(), pending.end());
    while (!pending.empty()) {
        TreeItem item = pending.back();
        pending.pop_back();
        if (GetItemElement(item) == element)
            return item;
        std::vector<TreeItem> children;
        for (TreeItem child = GetChildItem(item); child != nullptr; child = GetNextSiblingItem(child))
            children.push_back(child);
        pending.insert(pending.end(), children.rbegin(), children.rend());
    }
    return nullptr;
}

namespace {

// Each item from `from` down (null: every top-level item and below) that has
// children, parents first.
template <class Visit>
void WalkBranches(const IExplorerTree& tree, TreeItem from, Visit&& visit)
{
    std::vector<TreeItem> pending;
    if (from != nullptr) {
        pending.push_back(from);
    } else {
        for (TreeItem top = tree.GetRootItem(); top != nullptr; top = tree.GetNextSiblingItem(top))
            pending.push_back(top);
        std::reverse(pending.begin(), pending.end());
    }
    std::vector<TreeItem> children;
    while (!pending.empty()) {
        TreeItem item = pending.back();
        pending.pop_back();
        if (tree.GetChildItem(item) == nullptr)
            continue;
        visit(item);
        children.clear();
        for (TreeItem child = tree.GetChildItem(item); child != nullptr; child = tree.GetNextSiblingItem(child))
            children.push_back(child);
        pending.insert(pending.end(), children.rbegin(), children.rend());
    }
}

} // namespace

void IExplorerTree::ForEachBranch(TreeItem from, const std::function<void(TreeItem, bool open)>& visit) const
{
    WalkBranches(*this, from, [&](TreeItem item) { visit(item, IsExpanded(item) != FALSE); });
}

void IExplorerTree::OpenBranches(TreeItem from, const std::function<bool(TreeItem)>& wanted)
{
    WalkBranches(*this, from, [&](TreeItem item) {
        if (IsExpanded(item) == FALSE && wanted(item))
            Expand(item, TRUE);
    });
}
