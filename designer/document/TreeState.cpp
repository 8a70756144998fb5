#include "designer/document/TreeState.h"

#include "designer/document/DesignerDoc.h"

#include <algorithm>
#include <vector>

CTreeState::CTreeState(CDesignerDoc* doc) : m_pDoc(doc) {}

template <class Visit>
void CTreeState::Walk(const IExplorerTree& tree, TreeItem parent, Visit&& visit)
{
    // Depth first with a stack of its own: a deep tree costs no recursion.
    std::vector<TreeItem> pending;
    for (TreeItem item = parent != nullptr ? tree.GetChildItem(parent) : tree.GetRootItem(); item != nullptr;
         item = tree.GetNextSiblingItem(item))
        pending.push_back(item);
    std::reverse(pending.begin(), pending.end());
    std::vector<TreeItem> children;
    while (!pending.empty()) {
        TreeItem item = pending.back();
        pending.pop_back();
        if (tree.GetItemElement(item) != nullptr && !visit(item))
            return;
        children.clear();
        for (TreeItem child = tree.GetChildItem(item); child != nullptr; child = tree.GetNextSiblingItem(child))
            children.push_back(child);
        pending.insert(pending.end(), children.rbegin(), children.rend());
    }
}

std::uint32_t CTreeState::IdentityOf(const IExplorerTree& tree, TreeItem item) const
{
    // A step over many elements tells the tree at its end: an item may
    // still carry an element the document has let go, never to be read.
    const CFormElement* element = tree.GetItemElement(item);
    if (element == nullptr || (m_pDoc != nullptr && !m_pDoc->ContainsElement(element)))
        return 0;
    return CDesignerDoc::ElementIdentity(element);
}

void CTreeState::Save(const IExplorerTree& tree)
{
    m_open.clear();
    m_caret = 0;
    m_top = 0;
    m_topIsRoot = false;
    TreeItem root = tree.GetRootItem();
    m_rootOpen = root != nullptr && tree.GetChildItem(root) != nullptr && tree.IsExpanded(root);
    Walk(tree, nullptr, [&](TreeItem item) {
        // Only a branch with something in it is open to the user's eye.
        if (tree.GetChildItem(item) != nullptr && tree.IsExpanded(item))
            if (const std::uint32_t identity = IdentityOf(tree, item))
                m_open.insert(identity);
        return true;
    });
    if (TreeItem caret = tree.GetCaretItem())
        m_caret = IdentityOf(tree, caret);
    if (TreeItem top = tree.GetFirstVisibleItem()) {
        m_top = IdentityOf(tree, top);
        m_topIsRoot = top == root;
    }
}

void CTreeState::Restore(IExplorerTree& tree) const
{
    tree.SetRedraw(FALSE);
    TreeItem root = tree.GetRootItem();
    if (root != nullptr && m_rootOpen && !tree.IsExpanded(root))
        tree.Expand(root, TRUE);
    TreeItem caret = nullptr;
    TreeItem top = m_topIsRoot ? root : nullptr;
    bool caretFound = m_caret == 0;
    bool topFound = m_top == 0;
    // Where the caret is already right (a fill puts it on the selected
    // element), no element need be asked for its identity to find it.
    if (TreeItem now = tree.GetCaretItem();
        !caretFound && now != nullptr && CDesignerDoc::ElementIdentity(tree.GetItemElement(now)) == m_caret)
        caretFound = true;
    const bool anyOpen = !m_open.isEmpty();
    if (anyOpen || !caretFound || !topFound) {
        Walk(tree, nullptr, [&](TreeItem item) {
            const bool branch = anyOpen && tree.GetChildItem(item) != nullptr;
            if (!branch && caretFound && topFound)
                return true;
            const std::uint32_t identity = CDesignerDoc::ElementIdentity(tree.GetItemElement(item));
            if (branch && m_open.contains(identity) && !tree.IsExpanded(item))
                tree.Expand(item, TRUE);
            if (!caretFound && identity == m_caret) {
                caret = item;
                caretFound = true;
            }
            if (!topFound && identity == m_top) {
                top = item;
                topFound = true;
            }
            return true;
        });
    }
    if (caret != nullptr) {
        // A caret the user left inside a closed branch stays there: showing
        // it would open the branch.
        bool hidden = false;
        for (TreeItem up = tree.GetParentItem(caret); up != nullptr && !hidden; up = tree.GetParentItem(up))
            hidden = !tree.IsExpanded(up);
        if (hidden)
            tree.SelectCaretInPlace(caret);
        else
            tree.SelectCaret(caret);
    }
    if (top != nullptr)
        tree.SetFirstVisible(top);
    tree.SetRedraw(TRUE);
}

void CTreeState::RestoreBranch(IExplorerTree& tree, TreeItem item, const QSet<std::uint32_t>& open)
{
    if (open.isEmpty() || item == nullptr)
        return;
    auto restore = [&](TreeItem at) {
        if (tree.GetChildItem(at) != nullptr && !tree.IsExpanded(at)
            && open.contains(CDesignerDoc::ElementIdentity(tree.GetItemElement(at))))
            tree.Expand(at, TRUE);
        return true;
    };
    if (tree.GetItemElement(item) != nullptr)
        restore(item);
    Walk(tree, item, restore);
}
