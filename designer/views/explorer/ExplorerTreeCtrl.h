#pragma once
// The explorer's tree: a Qt tree widget behind the tree interface the
// document, the element kinds and the tree state use. An item carries its
// element (not owned; none for the root), its label and its image; texts and
// images are set when an item is made, relabelled or expanded, so painting
// never reads an element.
//
// Labels are edited in place (a click on the selected item's label, or F2),
// at most 50 characters; while the editor is open it takes every key, so
// the frame's shortcuts (Delete, Ctrl+X, Enter...) never see them. A
// double-click neither expands nor collapses.

#include "designer/document/ExplorerTree.h"

#include <QHash>
#include <QIcon>
#include <QPersistentModelIndex>
#include <QPixmap>
#include <QTreeWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QTreeWidgetItem;

class CExplorerTreeCtrl : public QTreeWidget, public IExplorerTree
{
    Q_OBJECT

public:
    static constexpr int kLabelLimit = 50;

    // Called when an edit ends with text: TRUE keeps the new label.
    using LabelEditHandler = std::function<BOOL(TreeItem item, const QString& text)>;

    explicit CExplorerTreeCtrl(QWidget* parent = nullptr);
    ~CExplorerTreeCtrl() override;

    void SetLabelEditHandler(LabelEditHandler handler) { m_endEdit = std::move(handler); }
    // The end of an edit with text; TRUE when the item keeps it.
    BOOL EndLabelEdit(TreeItem item, const QString& text) { return m_endEdit ? m_endEdit(item, text) : FALSE; }
    // The images by index; every item takes its image again.
    void SetImageList(std::vector<QIcon> images);
    // The image index an item shows now (-1 without an image list).
    int GetItemImage(TreeItem item) const;

    static TreeItem ToItem(QTreeWidgetItem* item) { return reinterpret_cast<TreeItem>(item); }
    static QTreeWidgetItem* FromItem(TreeItem item) { return reinterpret_cast<QTreeWidgetItem*>(item); }

    // The text the item was given (an element's description); the row
    // shows it, or the element's kind while it is blank (GetItemLabel).
    QString GetItemText(TreeItem item) const;
    QString GetItemLabel(TreeItem item) const;
    // The line editor of the label being edited, else null.
    class QLineEdit* GetEditControl() const;
    // Starts editing the item's label.
    void EditLabel(TreeItem item);

    // A key going down or up, as the tree forwards it to its parent window
    // before handling it ("KWVD_TVN_KEY_EVENT": wParam 1 down, 0 up, lParam
    // the record's address).
    struct KeyRecord
    {
        QWidget* window = nullptr;
        std::uintptr_t id = 0;
        int code = -412;
        WORD key = 0;
        UINT flags = 0;
    };

    // ---- drag marks, painted over the rows
    // The insert mark before or after the item (null: none).
    void SetInsertMark(TreeItem item, bool after);
    TreeItem GetInsertMark() const { return ToItem(itemFromIndex(m_insertMark)); }
    bool IsInsertMarkAfter() const { return m_markAfter; }
    // The item drawn as the drop target (null: none).
    void SetDropHighlight(TreeItem item);
    TreeItem GetDropHighlight() const { return ToItem(itemFromIndex(m_dropHighlight)); }
    // The item's picture and label on a clear ground, for a drag image.
    QPixmap CreateDragImage(TreeItem item) const;
    // Forgets the press a drag took over from the view.
    void ResetMouseState() { setState(NoState); }

    // Between the two, new items are built apart from the view and join it
    // at the end as one insertion: a fill of n items costs the view one
    // change instead of n. Asking the view anything ends the fill first.
    void BeginFill();
    void EndFill();
    // The tree again for the document read anew, keeping each item whose
    // place holds an element of its kind (it takes that element and its
    // label) and making new items only for the other places: it ends as a
    // fill into the emptied tree would, every branch closed and the caret on
    // the last selected element. FALSE, with
    // nothing done, when the tree has no root to keep.
    BOOL Refill(const QString& rootText, const std::vector<CFormElement*>& topLevel);
    // Each item of an element gone takes the element read in its place,
    // and its label; the tree is otherwise left as it is. FALSE, after the
    // items found, when an element gone has no item.
    BOOL Rebind(const std::vector<std::pair<const CFormElement*, CFormElement*>>& replacements);
    // Items for the elements after the root's last child (or before it, when
    // before names that child), in order, made apart from the view and
    // joined in one change; the caret goes to the last selected of them, as
    // a fill leaves it. FALSE, with nothing done, when the tree has no root
    // or before is not the root's last child.
    BOOL AppendTopLevel(const std::vector<CFormElement*>& elements, TreeItem before = nullptr);
    // The same after holder's last child, for any item of the tree; FALSE,
    // with nothing done, when holder is none or a fill is under way.
    BOOL AppendChildren(TreeItem holder, const std::vector<CFormElement*>& elements);

    // ---- IExplorerTree
    void DeleteAllItems() override;
    TreeItem InsertItem(TreeItem parent, const QString& text, CFormElement* element) override;
    void DeleteItem(TreeItem item) override;
    void SetItemText(TreeItem item, const QString& text) override;
    void ReorderChildren(TreeItem parent, const std::vector<TreeItem>& order) override;
    TreeItem GetRootItem() const override;
    TreeItem GetChildItem(TreeItem item) const override;
    TreeItem GetNextSiblingItem(TreeItem item) const override;
    TreeItem GetPrevSiblingItem(TreeItem item) const override;
    TreeItem GetParentItem(TreeItem item) const override;
    TreeItem GetFirstVisibleItem() const override;
    TreeItem GetNextVisibleItem(TreeItem item) const override;
    TreeItem GetCaretItem() const override;
    CFormElement* GetItemElement(TreeItem item) const override;
    // From the table of items kept with the tree: no walk.
    TreeItem FindElementItem(const CFormElement* element) const override;
    BOOL IsExpanded(TreeItem item) const override;
    // By places: no item's row is looked up among its siblings.
    void ForEachBranch(TreeItem from, const std::function<void(TreeItem, bool open)>& visit) const override;
    void OpenBranches(TreeItem from, const std::function<bool(TreeItem)>& wanted) override;
    void SelectCaret(TreeItem item) override;
    void SelectCaretInPlace(TreeItem item) override;
    // While on, SelectCaret leaves the caret where it stands, opening no
    // branch; the last setting.
    bool SetCaretInPlace(bool inPlace) { return std::exchange(m_caretInPlace, inPlace); }
    void Expand(TreeItem item, BOOL expand) override;
    void EnsureVisible(TreeItem item) override;
    void SetFirstVisible(TreeItem item) override;
    void SetRedraw(BOOL redraw) override;

signals:
    // The caret moved to another item (null: none).
    void caretChanged(QTreeWidgetItem* item);
    void itemDoubleClickedOn(QTreeWidgetItem* item);
    void treeFocused();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // Items for elements made apart, then joined to holder at index (its end
    // when -1) in one change.
    void JoinMadeApart(QTreeWidgetItem* holder, const std::vector<CFormElement*>& elements, int index);
    // The items of elements[from..], each with its branch, made without a
    // parent: joined in one call, Qt walks each branch once to take it in,
    // where items made under a holder item were walked again as they left it.
    QList<QTreeWidgetItem*> MakeApart(const std::vector<CFormElement*>& elements, size_t from = 0);
    void ForwardKey(QKeyEvent* event, bool down);

    void RefreshImage(QTreeWidgetItem* item);
    void ShowImage(QTreeWidgetItem* item, int index);
    // The image index for an item of the type, open or closed (-1 without
    // an image list).
    int ImageOf(int type, bool expanded) const;
    // The child's index in holder, and the child at index remembered as the
    // place of the last step of a sibling walk.
    int IndexInHolder(QTreeWidgetItem* holder, QTreeWidgetItem* item) const;
    // Each item from `from` down (null: every item) that has children, with
    // its model index made from its parent's and its place (none for an
    // item out of the view).
    void WalkBranches(TreeItem from, const std::function<void(QTreeWidgetItem*, const QModelIndex&)>& visit) const;
    QTreeWidgetItem* SiblingAt(QTreeWidgetItem* holder, int index) const;
    // Whether the child at index of holder is open, asked by its place: the
    // item's own isExpanded looks its row up among all its siblings.
    bool IsOpenAt(QTreeWidgetItem* holder, int index) const;
    QModelIndex ModelIndexAt(QTreeWidgetItem* holder, int index) const;
    // The caret chosen while the redraw was off, made the view's own.
    void ApplyPendingCaret();
    void SetCurrentInPlace(QTreeWidgetItem* item);
    // The item and those below it leave the table of items.
    void ForgetItems(QTreeWidgetItem* item);
    // With every branch closed; caret becomes the last selected item in the
    // tree's order, unless one was found already.
    void RefillChildren(QTreeWidgetItem* holder, const std::vector<CFormElement*>& elements, QTreeWidgetItem*& caret);
    // What holds the top-level items: the fill's holder during a fill.
    QTreeWidgetItem* TopLevelHolder() const;

    std::vector<QIcon> m_images;
    LabelEditHandler m_endEdit;
    QPersistentModelIndex m_insertMark;
    QPersistentModelIndex m_dropHighlight;
    bool m_markAfter = true;
    QPersistentModelIndex m_pendingCaret;
    bool m_caretPending = false;
    // The pending caret opens no branch to show itself.
    bool m_pendingInPlace = false;
    bool m_caretInPlace = false;
    // Each element's item, kept as items come and go.
    QHash<const CFormElement*, QTreeWidgetItem*> m_itemOf;
    // The place handed out last under each holder of a walk, innermost
    // last: a walk that climbs back to a parent finds the parent's place too.
    mutable std::vector<std::pair<QTreeWidgetItem*, int>> m_walkPlaces;
    // During a fill: the top level's stand-in, out of the view, and the
    // caret chosen meanwhile.
    std::unique_ptr<QTreeWidgetItem> m_fillHolder;
    QTreeWidgetItem* m_fillCaret = nullptr;
    // During MakeApart: the parent that stands for none, and the items made
    // under it.
    QTreeWidgetItem* m_apartParent = nullptr;
    QList<QTreeWidgetItem*>* m_apartItems = nullptr;
};
