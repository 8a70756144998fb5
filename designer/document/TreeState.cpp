#include "designer/document/TreeState.h"

#include "designer/elements/FormElement.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace {

// Paths of items, each parent's children counted once however many of them
// are asked for.
class PathFinder
{
public:
    explicit PathFinder(const IExplorerTree& tree) : m_tree(tree) {}

    CTreeState::ItemPath PathOf(TreeItem item)
    {
        CTreeState::ItemPath path;
        for (; item != nullptr; item = m_tree.GetParentItem(item))
            path.push_back(PositionOf(item));
        std::reverse(path.begin(), path.end());
        return path;
    }

private:
    int PositionOf(TreeItem item)
    {
        if (const auto it = m_positions.constFind(item); it != m_positions.constEnd())
            return *it;
        TreeItem parent = m_tree.GetParentItem(item);
        int position = 0;
        for (TreeItem sibling = parent != nullptr ? m_tree.GetChildItem(parent) : m_tree.GetRootItem();
             sibling != nullptr; sibling = m_tree.GetNextSiblingItem(sibling))
            m_positions.insert(sibling, position++);
        return m_positions.value(item, 0);
    }

    const IExplorerTree& m_tree;
    QHash<TreeItem, int> m_positions;
};

// An item named by what it shows rather than where it stands: for each
// level its element's kind, its description and how many siblings before
// it read alike. An undo that brings back or takes away an element moves
// the places of its later siblings, never their names.
QString Segment(const CFormElement* element, QHash<QString, int>& seen)
{
    const QString alike = QString::number(element->GetType()) + QChar(0x1F) + element->GetDescription();
    const int occurrence = seen[alike]++;
    return alike + QChar(0x1F) + QString::number(occurrence) + QChar(0x1E);
}

QString NameOf(const IExplorerTree& tree, TreeItem item)
{
    QString name;
    for (; item != nullptr; item = tree.GetParentItem(item)) {
        const CFormElement* element = tree.GetItemElement(item);
        if (element == nullptr)
            continue;
        TreeItem parent = tree.GetParentItem(item);
        QHash<QString, int> seen;
        QString segment;
        for (TreeItem sibling = parent != nullptr ? tree.GetChildItem(parent) : tree.GetRootItem(); sibling != nullptr;
             sibling = tree.GetNextSiblingItem(sibling)) {
            const CFormElement* other = tree.GetItemElement(sibling);
            if (other == nullptr)
                continue;
            segment = Segment(other, seen);
            if (sibling == item)
                break;
        }
        name.prepend(segment);
    }
    return name;
}

// Calls visit(item, name) for every item with an element below holder whose
// branch goes on (descend true), top-down.
template <class Visit>
void WalkNamed(const IExplorerTree& tree, TreeItem holder, const QString& holderName, Visit&& visit)
{
    QHash<QString, int> seen;
    for (TreeItem child = tree.GetChildItem(holder); child != nullptr; child = tree.GetNextSiblingItem(child)) {
        const CFormElement* element = tree.GetItemElement(child);
        if (element == nullptr)
            continue;
        const QString name = holderName + Segment(element, seen);
        if (visit(child, name))
            WalkNamed(tree, child, name, visit);
    }
}

} // namespace

CTreeState::CTreeState(CDesignerDoc* doc) : m_pDoc(doc) {}

void CTreeState::Save(const IExplorerTree& tree)
{
    PathFinder paths(tree);
    // Without a document no element is recorded, so every item is none.
    auto record = [&](TreeItem item) {
        return m_pDoc != nullptr && tree.GetItemElement(item) != nullptr ? paths.PathOf(item) : ItemPath();
    };

    m_selected.clear();
    if (TreeItem caret = tree.GetCaretItem())
        m_selected = record(caret);
    m_items.clear();
    for (TreeItem item = tree.GetFirstVisibleItem(); item != nullptr; item = tree.GetNextVisibleItem(item))
        m_items.push_back(record(item));

    // The open branches, every one, also those above the window.
    m_open.clear();
    m_caretName.clear();
    m_topName.clear();
    TreeItem root = tree.GetRootItem();
    m_rootOpen = root != nullptr && tree.IsExpanded(root);
    if (m_pDoc == nullptr || root == nullptr)
        return;
    WalkNamed(tree, root, QString(), [&](TreeItem item, const QString& name) {
        if (tree.GetChildItem(item) == nullptr || !tree.IsExpanded(item))
            return false;
        m_open.insert(name);
        return true;
    });
    if (TreeItem caret = tree.GetCaretItem(); caret != nullptr && tree.GetItemElement(caret) != nullptr)
        m_caretName = NameOf(tree, caret);
    if (TreeItem top = tree.GetFirstVisibleItem(); top != nullptr && tree.GetItemElement(top) != nullptr)
        m_topName = NameOf(tree, top);
}

void CTreeState::Restore(IExplorerTree& tree) const
{
    tree.SetRedraw(FALSE);
    // Each branch open before opens again, found by its name: the undo may
    // have moved it among its siblings.
    TreeItem root = tree.GetRootItem();
    TreeItem caret = nullptr;
    TreeItem top = nullptr;
    if (root != nullptr && m_rootOpen && !tree.IsExpanded(root))
        tree.Expand(root, TRUE);
    if (root != nullptr) {
        WalkNamed(tree, root, QString(), [&](TreeItem item, const QString& name) {
            if (!m_caretName.isEmpty() && name == m_caretName)
                caret = item;
            if (!m_topName.isEmpty() && name == m_topName)
                top = item;
            if (!m_open.contains(name))
                return false;
            if (!tree.IsExpanded(item))
                tree.Expand(item, TRUE);
            return true;
        });
    }
    if (caret != nullptr)
        tree.SelectCaret(caret);
    if (!m_items.empty()) {
        if (top == nullptr)
            top = root;
        if (top != nullptr)
            tree.SetFirstVisible(top);
    }
    tree.SetRedraw(TRUE);
}

TreeItem CTreeState::ItemAt(const IExplorerTree& tree, const ItemPath& path)
{
    TreeItem item = nullptr;
    for (size_t level = 0; level < path.size(); ++level) {
        item = level == 0 ? tree.GetRootItem() : tree.GetChildItem(item);
        for (int step = 0; step < path[level] && item != nullptr; ++step)
            item = tree.GetNextSiblingItem(item);
        if (item == nullptr || path[level] < 0)
            return nullptr;
    }
    return item;
}
