#include "designer/document/ExplorerTreeOrder.h"

#include "designer/document/DesignerDoc.h"
#include "designer/elements/FormElement.h"

#include <algorithm>
#include <utility>
#include <vector>

int CompareTreeElements(const CFormElement* first, const CFormElement* second, int key)
{
    if (first == nullptr || second == nullptr)
        return 0;
    return CFormElement::CompareElements(first, second, key);
}

BOOL SortTreeChildren(IExplorerTree& tree, TreeItem parent, const CDesignerDoc& doc)
{
    std::vector<const CObject*> elements;
    std::vector<TreeItem> items;
    for (TreeItem child = parent != nullptr ? tree.GetChildItem(parent) : tree.GetRootItem(); child != nullptr;
         child = tree.GetNextSiblingItem(child)) {
        elements.push_back(tree.GetItemElement(child));
        items.push_back(child);
    }
    if (items.size() < 2)
        return TRUE;

    // Mostly they are in order already, as a fill puts them: one walk from
    // the first to the last says so.
    if (doc.AreInDocumentOrder(elements))
        return TRUE;

    // Every position in one walk of the element list, as wide as the list so
    // that a long document never wraps round to the front.
    const std::vector<qsizetype> positions = FindElementIndices(doc.GetElementList(), elements);
    // Items without an element (none stand below the root) go first.
    std::vector<std::pair<qsizetype, TreeItem>> keyed;
    keyed.reserve(items.size());
    for (size_t i = 0; i < items.size(); ++i)
        keyed.emplace_back(elements[i] != nullptr ? positions[i] : -1, items[i]);
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

    std::vector<TreeItem> order;
    order.reserve(keyed.size());
    for (const auto& entry : keyed)
        order.push_back(entry.second);
    tree.ReorderChildren(parent, order);
    return TRUE;
}
