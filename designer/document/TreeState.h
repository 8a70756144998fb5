#pragma once
// The look of the explorer's tree carried across a step that builds the tree
// anew (undo, redo, an import, a step over many elements): which branches
// are open, the caret and the item at the top of the window. The document's
// restore makes one, sends it with RestoreBegins (the explorer saves into it)
// and RestoreEnds (the explorer applies it to the new tree), then drops it.
//
// Items are recorded by their element's identity (CDesignerDoc::
// ElementIdentity), which a restore gives to the element it reads back in
// the same element's place: an undo that adds or removes elements, or moves
// them among their siblings, still finds every other one. Each branch is
// recorded as the user left it, also one inside a closed branch or above the
// window; an element the tree did not hold before comes as a fill makes it,
// closed.

#include "designer/document/ExplorerTree.h"
#include "platform/framework/Object.h"

#include <QHash>

#include <cstdint>
#include <utility>
#include <vector>

class CDesignerDoc;

class CTreeState : public CObject
{
public:
    // Open branches by identity, each with the element last seen carrying
    // it (only compared, never read, unless the document still holds it).
    using OpenBranches = QHash<std::uint32_t, const CFormElement*>;

    explicit CTreeState(CDesignerDoc* doc);

    // Records the open branches, the caret and the top item. With a
    // document, only items of elements it holds are recorded.
    void Save(const IExplorerTree& tree);
    // The same without the open branches, for a caller that keeps them
    // itself and adds them.
    void SaveLook(const IExplorerTree& tree);
    // Opens each recorded branch the tree holds, the root when it was open,
    // sets the caret and puts the top item at the top, with the tree's
    // redrawing off meanwhile. Items the tree no longer holds are skipped;
    // what was not recorded is left as it is.
    void Restore(IExplorerTree& tree) const;
    // Opens the branches at and below the item (which just came back into
    // the tree) whose identities are in open.
    static void RestoreBranch(IExplorerTree& tree, TreeItem item, const OpenBranches& open);

    // Also these branches open, remembered from before.
    void Add(const OpenBranches& open) { m_open.insert(open); }

    // A restore that kept the tree and read again only some elements says
    // so before RestoreBegins, and names before RestoreEnds each element
    // gone with the one read in its place (a tree of the same shape): the
    // tree's items take the new elements and its look stays as it is,
    // nothing recorded.
    using Replacements = std::vector<std::pair<const CFormElement*, CFormElement*>>;
    void SetInPlace() { m_inPlace = true; }
    bool IsInPlace() const { return m_inPlace; }
    void SetReplacements(Replacements replacements) { m_replacements = std::move(replacements); }
    const Replacements& GetReplacements() const { return m_replacements; }

    bool IsOpen(std::uint32_t identity) const { return m_open.contains(identity); }
    bool IsEmpty() const
    {
        return m_open.isEmpty() && m_caret.identity == 0 && m_top.identity == 0 && !m_topIsRoot && !m_rootOpen;
    }

private:
    struct Named
    {
        std::uint32_t identity = 0;
        const CFormElement* element = nullptr;
    };

    // Calls visit(item) for every item below parent (null: the top level)
    // that has an element, top-down.
    template <class Visit>
    static void Walk(const IExplorerTree& tree, TreeItem parent, Visit&& visit);
    // None for an item without an element or with one the document no
    // longer holds.
    Named NameOf(const IExplorerTree& tree, TreeItem item) const;
    // The item of the element when it is still the one named, else null:
    // a restore makes new elements, which only the identity finds.
    TreeItem ItemStillThere(const IExplorerTree& tree, const Named& named) const;

    OpenBranches m_open;
    Named m_caret;
    Named m_top;
    bool m_topIsRoot = false;
    bool m_rootOpen = false;
    bool m_inPlace = false;
    Replacements m_replacements;
    CDesignerDoc* m_pDoc;
};
