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
