#pragma once
// The look of the explorer's tree carried across an undo or redo, which
// rebuilds the tree from new elements: the items shown from the top of the
// window down, the caret and the item at the top. The document's restore
// makes one, sends it with RestoreBegins (the explorer saves into it) and
// RestoreEnds (the explorer applies it to the new tree), then drops it.
//
// The visible items and the caret are also recorded by their path from the
// root (their position among their siblings at each level); items without an
// element, the root among them, as none. The restore itself finds items by
// name, as an undo that adds or removes elements moves their siblings.

#include "designer/document/ExplorerTree.h"
#include "platform/framework/Object.h"

#include <QSet>
#include <QString>

#include <vector>

class CDesignerDoc;

class CTreeState : public CObject
{
public:
    // Positions among siblings from the top level down; empty means none.
    using ItemPath = std::vector<int>;

    explicit CTreeState(CDesignerDoc* doc);

    // Records the caret and every visible item from the first visible one.
    void Save(const IExplorerTree& tree);
    // Opens again each branch that was open, sets the caret and puts the
    // first recorded item at the top (the root for none), with the tree's
    // redrawing off meanwhile. Items are found by name, so an undo that
    // added or removed siblings opens no other branch; items the tree no
    // longer holds are skipped; an empty record leaves the top where it is.
    void Restore(IExplorerTree& tree) const;

    const std::vector<ItemPath>& GetItems() const { return m_items; }
    const ItemPath& GetSelected() const { return m_selected; }

    // The item at the path, or null when the path runs past the tree.
    static TreeItem ItemAt(const IExplorerTree& tree, const ItemPath& path);

private:
    std::vector<ItemPath> m_items;
    ItemPath m_selected;
    // Open branches, the caret and the top item by name (kind, description
    // and rank among siblings alike, at each level), which an undo that adds
    // or removes siblings leaves as they were.
    QSet<QString> m_open;
    QString m_caretName;
    QString m_topName;
    bool m_rootOpen = false;
    CDesignerDoc* m_pDoc;
};
