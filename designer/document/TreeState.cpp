#include "designer/document/TreeState.h"

#include "designer/document/DesignerDoc.h"

#include <QSet>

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

CTreeState::Named CTreeState::NameOf(const IExplorerTree& tree, TreeItem item) const
{
    // A step over many elements tells the tree at its end: an item may
    // still carry an element the document has let go, never to be read.
    const CFormElement* element = item != nullptr ? tree.GetItemElement(item) : nullptr;
    if (element == nullptr || (m_pDoc != nullptr && !m_pDoc->ContainsElement(element)))
        return {};
    return {CDesignerDoc::ElementIdentity(element), element};
}

TreeItem CTreeState::ItemStillThere(const IExplorerTree& tree, const Named& named) const
{
    if (named.element == nullptr || m_pDoc == nullptr || !m_pDoc->ContainsElement(named.element)
        || CDesignerDoc::ElementIdentity(named.element) != named.identity)
        return nullptr;
    return tree.FindElementItem(named.element);
}

void CTreeState::Save(const IExplorerTree& tree)
{
    SaveLook(tree);
    tree.ForEachBranch(nullptr, [&](TreeItem item, bool open) {
        if (!open)
            return;
        if (const Named named = NameOf(tree, item); named.identity != 0)
            m_open.insert(named.identity, named.element);
    });
}

void CTreeState::SaveLook(const IExplorerTree& tree)
{
    m_open.clear();
    m_caret = {};
    m_top = {};
    m_topIsRoot = false;
    TreeItem root = tree.GetRootItem();
    m_rootOpen = root != nullptr && tree.GetChildItem(root) != nullptr && tree.IsExpanded(root);
    m_caret = NameOf(tree, tree.GetCaretItem());
    if (TreeItem top = tree.GetFirstVisibleItem()) {
        m_top = NameOf(tree, top);
        m_topIsRoot = top == root;
    }
}

void CTreeState::Restore(IExplorerTree& tree) const
{
    tree.SetRedraw(FALSE);
    TreeItem root = tree.GetRootItem();
    if (root != nullptr && m_rootOpen && !tree.IsExpanded(root))
        tree.Expand(root, TRUE);
    // Elements the step kept are found by their items; those a restore made
    // anew by identity. Both opened in one walk by places: opening each
    // found item alone would look its row up among its siblings.
    QSet<TreeItem> found;
    QSet<std::uint32_t> unfound;
    for (auto it = m_open.constBegin(); it != m_open.constEnd(); ++it) {
        if (TreeItem item = ItemStillThere(tree, {it.key(), it.value()}))
            found.insert(item);
        else
            unfound.insert(it.key());
    }
    if (!found.isEmpty() || !unfound.isEmpty()) {
        tree.OpenBranches(nullptr, [&](TreeItem item) {
            return found.contains(item)
                   || (!unfound.isEmpty()
                       && unfound.contains(CDesignerDoc::ElementIdentity(tree.GetItemElement(item))));
        });
    }
    TreeItem caret = ItemStillThere(tree, m_caret);
    TreeItem top = m_topIsRoot ? root : ItemStillThere(tree, m_top);
    bool caretFound = m_caret.identity == 0 || caret != nullptr;
    bool topFound = m_top.identity == 0 || top != nullptr;
    // Where the caret is already right (a fill puts it on the selected
    // element), no element need be asked for its identity to find it.
    if (TreeItem now = tree.GetCaretItem();
        !caretFound && now != nullptr && CDesignerDoc::ElementIdentity(tree.GetItemElement(now)) == m_caret.identity) {
        caret = now;
        caretFound = true;
    }
    if (!caretFound || !topFound) {
        Walk(tree, nullptr, [&](TreeItem item) {
            const std::uint32_t identity = CDesignerDoc::ElementIdentity(tree.GetItemElement(item));
            if (!caretFound && identity == m_caret.identity) {
                caret = item;
                caretFound = true;
            }
            if (!topFound && identity == m_top.identity) {
                top = item;
                topFound = true;
            }
            return !caretFound || !topFound;
        });
    }
    if (caret != nullptr && caret != tree.GetCaretItem()) {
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

void CTreeState::RestoreBranch(IExplorerTree& tree, TreeItem item, const OpenBranches& open)
{
    if (open.isEmpty() || item == nullptr)
        return;
    tree.OpenBranches(item, [&](TreeItem at) {
        const CFormElement* element = tree.GetItemElement(at);
        return element != nullptr && open.contains(CDesignerDoc::ElementIdentity(element));
    });
}
