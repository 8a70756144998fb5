#include "designer/views/explorer/ExplorerTreeCtrl.h"

#include "designer/document/RegisteredMessages.h"
#include "designer/elements/FormElement.h"
#include "designer/views/explorer/ExplorerDrag.h"
#include "designer/views/explorer/ExplorerPictures.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <algorithm>
#include <utility>

namespace {

// An item with its element and its place for a reorder: Qt's own sort of
// the children keeps expansion and the caret, which taking the children out
// and putting them back would lose.
class ExplorerTreeItem : public QTreeWidgetItem
{
public:
    ExplorerTreeItem(CFormElement* element, int type) : m_element(element), m_type(type) {}

    CFormElement* Element() const { return m_element; }
    // The label, read without a copy through Qt's store of values.
    const QString& Text() const { return m_text; }
    void SetElement(CFormElement* element) { m_element = element; }
    int Type() const { return m_type; }
    int sortKey = 0;
    // The image index the item shows; kUnset before its first.
    static constexpr int kUnset = -2;
    int shownImage = kUnset;

    bool operator<(const QTreeWidgetItem& other) const override
    {
        return sortKey < static_cast<const ExplorerTreeItem&>(other).sortKey;
    }

    // The label and the picture are the item's own, not kept in Qt's store
    // of values by role: a tree of 100,000 items is then made and dropped
    // without an allocation for each.
    QVariant data(int column, int role) const override
    {
        // An element without a description would be a blank row: it shows
        // its kind's name instead, and an edit starts from the description.
        if (column == 0 && role == Qt::DisplayRole)
            return m_element != nullptr && IsBlank() ? KindLabel(m_type) : m_text;
        if (column == 0 && role == Qt::EditRole)
            return m_text;
        if (column == 0 && role == Qt::DecorationRole)
            return m_icon;
        return QTreeWidgetItem::data(column, role);
    }
    void setData(int column, int role, const QVariant& value) override
    {
        if (column == 0 && (role == Qt::DisplayRole || role == Qt::EditRole)) {
            if (m_text == value.toString())
                return;
            m_text = value.toString();
            emitDataChanged();
        } else if (column == 0 && role == Qt::DecorationRole) {
            m_icon = value.value<QIcon>();
            emitDataChanged();
        } else {
            QTreeWidgetItem::setData(column, role, value);
        }
    }

private:
    bool IsBlank() const
    {
        return std::all_of(m_text.begin(), m_text.end(), [](QChar c) { return c.isSpace(); });
    }

    // The kind's name as the General page gives it, without the full stop
    // some of those names end with.
    static QString KindLabel(int type)
    {
        QString name = FormElementType::DisplayName(type);
        if (name.endsWith(u'.'))
            name.chop(1);
        return name;
    }

    CFormElement* m_element;
    int m_type;
    QString m_text;
    QIcon m_icon;
};

ExplorerTreeItem* AsExplorerItem(QTreeWidgetItem* item)
{
    return static_cast<ExplorerTreeItem*>(item);
}

// While a label is edited every key is the editor's: the window's
// shortcuts (Delete, Ctrl+X, Ctrl+Z, Enter, Escape...) must not fire. Alt
// with a letter, which types nothing, still opens the menu of the letter.
class EditorKeyKeeper : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ShortcutOverride && !IsMenuKey(*static_cast<QKeyEvent*>(event))) {
            event->accept();
            return true;
        }
        // One that opens no menu types nothing either: the program's own
        // rule for every text field (KeepAltKeysFromTextFields).
        return QObject::eventFilter(watched, event);
    }

private:
    static bool IsMenuKey(const QKeyEvent& key)
    {
        const Qt::KeyboardModifiers mods = key.modifiers() & ~Qt::KeypadModifier;
        return (mods == Qt::AltModifier || mods == (Qt::AltModifier | Qt::ShiftModifier)) && key.key() >= Qt::Key_0
               && key.key() <= Qt::Key_Z;
    }
};

class LabelDelegate : public QStyledItemDelegate
{
public:
    LabelDelegate(CExplorerTreeCtrl& tree) : QStyledItemDelegate(&tree), m_tree(tree) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            line->setMaxLength(CExplorerTreeCtrl::kLabelLimit);
            line->setObjectName(QStringLiteral("LabelEdit"));
            line->installEventFilter(new EditorKeyKeeper(line));
        }
        return editor;
    }

    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override
    {
        auto* line = qobject_cast<QLineEdit*>(editor);
        QTreeWidgetItem* item = m_tree.itemFromIndex(index);
        if (line == nullptr || item == nullptr)
            return;
        const QString text = line->text().left(CExplorerTreeCtrl::kLabelLimit);
        if (m_tree.EndLabelEdit(CExplorerTreeCtrl::ToItem(item), text))
            m_tree.SetItemText(CExplorerTreeCtrl::ToItem(item), text);
    }

private:
    CExplorerTreeCtrl& m_tree;
};

} // namespace

CExplorerTreeCtrl::CExplorerTreeCtrl(QWidget* parent) : QTreeWidget(parent)
{
    setObjectName(QStringLiteral("ExplorerTree"));
    setColumnCount(1);
    header()->hide();
    setRootIsDecorated(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    // Every row is one picture and one line high: the view need not measure
    // each row above the caret to place it.
    setUniformRowHeights(true);
    setExpandsOnDoubleClick(false);
    setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    setIconSize(QSize(16, 16));
    setFrameShape(QFrame::NoFrame);
    setItemDelegate(new LabelDelegate(*this));
    connect(this, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current, QTreeWidgetItem*) { emit caretChanged(current); });
    connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) { RefreshImage(item); });
    connect(this, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* item) { RefreshImage(item); });
}

CExplorerTreeCtrl::~CExplorerTreeCtrl() = default;

void CExplorerTreeCtrl::SetImageList(std::vector<QIcon> images)
{
    m_images = std::move(images);
    for (QTreeWidgetItemIterator it(this); *it != nullptr; ++it) {
        AsExplorerItem(*it)->shownImage = ExplorerTreeItem::kUnset;
        RefreshImage(*it);
    }
}

void CExplorerTreeCtrl::RefreshImage(QTreeWidgetItem* item)
{
    ShowImage(item, GetItemImage(ToItem(item)));
}

void CExplorerTreeCtrl::ShowImage(QTreeWidgetItem* item, int index)
{
    // An item in the view announces every new icon: one that shows the
    // same image is left alone.
    int& shown = AsExplorerItem(item)->shownImage;
    if (shown == index)
        return;
    shown = index;
    item->setIcon(0, index >= 0 ? m_images[size_t(index)] : QIcon());
}

int CExplorerTreeCtrl::ImageOf(int type, bool expanded) const
{
    const int index = GetElementIcon(type, expanded);
    return index < int(m_images.size()) ? index : -1;
}

int CExplorerTreeCtrl::GetItemImage(TreeItem item) const
{
    QTreeWidgetItem* qitem = FromItem(item);
    if (qitem == nullptr)
        return -1;
    return ImageOf(AsExplorerItem(qitem)->Type(), qitem->isExpanded());
}

QString CExplorerTreeCtrl::GetItemText(TreeItem item) const
{
    return item != nullptr ? FromItem(item)->data(0, Qt::EditRole).toString() : QString();
}

QString CExplorerTreeCtrl::GetItemLabel(TreeItem item) const
{
    return item != nullptr ? FromItem(item)->text(0) : QString();
}

QLineEdit* CExplorerTreeCtrl::GetEditControl() const
{
    if (state() != QAbstractItemView::EditingState)
        return nullptr;
    return viewport()->findChild<QLineEdit*>(QStringLiteral("LabelEdit"));
}

void CExplorerTreeCtrl::EditLabel(TreeItem item)
{
    if (item != nullptr)
        editItem(FromItem(item), 0);
}

// ---------------------------------------------------------------- items

void CExplorerTreeCtrl::BeginFill()
{
    if (m_fillHolder == nullptr)
        m_fillHolder = std::make_unique<QTreeWidgetItem>();
    m_walkPlaces.clear();
}

void CExplorerTreeCtrl::EndFill()
{
    if (m_fillHolder == nullptr)
        return;
    const std::unique_ptr<QTreeWidgetItem> holder = std::move(m_fillHolder);
    QTreeWidgetItem* caret = std::exchange(m_fillCaret, nullptr);
    m_walkPlaces.clear();
    addTopLevelItems(holder->takeChildren());
    if (caret != nullptr)
        SelectCaret(ToItem(caret));
}

BOOL CExplorerTreeCtrl::Refill(const QString& rootText, const std::vector<CFormElement*>& topLevel)
{
    QTreeWidgetItem* root = m_fillHolder == nullptr && topLevelItemCount() == 1 ? topLevelItem(0) : nullptr;
    if (root == nullptr || AsExplorerItem(root)->Element() != nullptr)
        return FALSE;
    {
        // As after a fill: no caret, told to nobody, and every branch closed.
        const QSignalBlocker quiet(this);
        m_caretPending = false;
        setCurrentItem(nullptr);
    }
    collapseAll();
    // The table is made again at about its size: grown from empty it would
    // be rehashed over and over.
    const qsizetype items = m_itemOf.size();
    m_itemOf.clear();
    m_itemOf.reserve(items);
    BeginFill();
    if (root->text(0) != rootText)
        root->setText(0, rootText);
    QTreeWidgetItem* caret = nullptr;
    RefillChildren(root, topLevel, caret);
    m_fillCaret = caret;
    EndFill();
    return TRUE;
}

void CExplorerTreeCtrl::RefillChildren(QTreeWidgetItem* holder, const std::vector<CFormElement*>& elements,
                                       QTreeWidgetItem*& caret)
{
    // From the last place to the first: what the document read last is
    // still in the cache when the refill starts, and read first it would be
    // pushed out by the items before it was reached. Walked so, the first
    // selected item met is the last in the tree's order, where a fill from
    // the top leaves the caret.
    const auto takeMadeCaret = [&] {
        if (caret == nullptr)
            caret = m_fillCaret;
        m_fillCaret = nullptr;
    };
    const size_t count = size_t(holder->childCount());
    const size_t common = std::min(count, elements.size());
    // Elements past the items: new items, apart from the view.
    QList<QTreeWidgetItem*> added;
    if (elements.size() > count) {
        m_fillCaret = nullptr;
        added = MakeApart(elements, count);
        takeMadeCaret();
    }
    // A place whose item shows another kind of element gets a new item;
    // every other item is kept and takes the element now in its place.
    std::vector<std::pair<size_t, QTreeWidgetItem*>> replaced;
    for (size_t i = common; i-- > 0;) {
        auto* item = AsExplorerItem(holder->child(int(i)));
        CFormElement* element = elements[i];
        if (item->Type() != element->GetType()) {
            QTreeWidgetItem made;
            m_fillCaret = nullptr;
            element->InsertIntoTree(*this, ToItem(&made));
            takeMadeCaret();
            replaced.emplace_back(i, made.takeChild(0));
            continue;
        }
        item->SetElement(element);
        m_itemOf.insert(element, item);
        if (item->Text() != element->GetDescription())
            item->setText(0, element->GetDescription());
        std::vector<CFormElement*> children;
        ChildPosition position = element->GetFirstChildPosition();
        while (position)
            if (CFormElement* child = element->GetNextChild(position))
                children.push_back(child);
        if (!children.empty() || item->childCount() > 0)
            RefillChildren(item, children, caret);
        if (caret == nullptr && element->IsSelected())
            caret = item;
        // Closed, as Refill left every branch: asking the view would look
        // the item's row up among its siblings for each item.
        ShowImage(item, ImageOf(item->Type(), false));
    }
    if (replaced.empty() && count == elements.size())
        return;
    // The holder's items leave the view and join it again in one change
    // each.
    QList<QTreeWidgetItem*> items = holder->takeChildren();
    for (const auto& [place, made] : replaced) {
        delete items[qsizetype(place)];
        items[qsizetype(place)] = made;
    }
    qDeleteAll(items.begin() + qsizetype(common), items.end());
    items.resize(qsizetype(common));
    items.append(added);
    holder->addChildren(items);
    m_walkPlaces.clear();
}

BOOL CExplorerTreeCtrl::Rebind(const std::vector<std::pair<const CFormElement*, CFormElement*>>& replacements)
{
    BOOL all = TRUE;
    for (const auto& [gone, made] : replacements) {
        const auto found = m_itemOf.find(gone);
        if (found == m_itemOf.end()) {
            all = FALSE;
            continue;
        }
        QTreeWidgetItem* item = found.value();
        m_itemOf.erase(found);
        AsExplorerItem(item)->SetElement(made);
        m_itemOf.insert(made, item);
        if (AsExplorerItem(item)->Text() != made->GetDescription())
            item->setText(0, made->GetDescription());
    }
    return all;
}

BOOL CExplorerTreeCtrl::AppendTopLevel(const std::vector<CFormElement*>& elements, TreeItem before)
{
    QTreeWidgetItem* root = m_fillHolder == nullptr && topLevelItemCount() == 1 ? topLevelItem(0) : nullptr;
    if (root == nullptr || AsExplorerItem(root)->Element() != nullptr)
        return FALSE;
    const int last = root->childCount() - 1;
    if (before != nullptr && (last < 0 || root->child(last) != FromItem(before)))
        return FALSE;
    JoinMadeApart(root, elements, before != nullptr ? last : -1);
    return TRUE;
}

BOOL CExplorerTreeCtrl::AppendChildren(TreeItem holder, const std::vector<CFormElement*>& elements)
{
    QTreeWidgetItem* item = FromItem(holder);
    if (item == nullptr || m_fillHolder != nullptr)
        return FALSE;
    JoinMadeApart(item, elements, -1);
    return TRUE;
}

void CExplorerTreeCtrl::JoinMadeApart(QTreeWidgetItem* holder, const std::vector<CFormElement*>& elements, int index)
{
    BeginFill();
    const QList<QTreeWidgetItem*> added = MakeApart(elements);
    if (index >= 0)
        holder->insertChildren(index, added);
    else
        holder->addChildren(added);
    m_walkPlaces.clear();
    // Nothing is left in the fill's holder: only its caret is taken.
    EndFill();
}

QList<QTreeWidgetItem*> CExplorerTreeCtrl::MakeApart(const std::vector<CFormElement*>& elements, size_t from)
{
    QTreeWidgetItem none;
    QList<QTreeWidgetItem*> made;
    m_apartParent = &none;
    m_apartItems = &made;
    try {
        for (size_t i = from; i < elements.size(); ++i)
            elements[i]->InsertIntoTree(*this, ToItem(&none));
    } catch (...) {
        // Nobody holds them yet; a caret among them goes with them.
        m_apartParent = nullptr;
        m_apartItems = nullptr;
        m_fillCaret = nullptr;
        for (QTreeWidgetItem* item : made) {
            ForgetItems(item);
            delete item;
        }
        throw;
    }
    m_apartParent = nullptr;
    m_apartItems = nullptr;
    return made;
}

QTreeWidgetItem* CExplorerTreeCtrl::TopLevelHolder() const
{
    return m_fillHolder != nullptr ? m_fillHolder.get() : invisibleRootItem();
}

void CExplorerTreeCtrl::DeleteAllItems()
{
    // The caret goes with the items: nobody is told of a neighbour.
    const QSignalBlocker quiet(this);
    if (m_fillHolder != nullptr)
        qDeleteAll(m_fillHolder->takeChildren());
    m_fillCaret = nullptr;
    m_caretPending = false;
    setCurrentItem(nullptr);
    clear();
    m_itemOf.clear();
    m_walkPlaces.clear();
}

TreeItem CExplorerTreeCtrl::InsertItem(TreeItem parent, const QString& text, CFormElement* element)
{
    // Made whole before it joins the tree: a change to an item in the tree
    // is announced to the view, one to a new item costs nothing. A new item
    // is collapsed, as its picture says.
    auto* item = new ExplorerTreeItem(element, element != nullptr ? element->GetType() : 0);
    item->setText(0, text);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable);
    RefreshImage(item);
    if (parent != nullptr && FromItem(parent) == m_apartParent)
        m_apartItems->append(item);
    else if (parent != nullptr)
        FromItem(parent)->addChild(item);
    else
        TopLevelHolder()->addChild(item);
    if (element != nullptr)
        m_itemOf.insert(element, item);
    return ToItem(item);
}

void CExplorerTreeCtrl::DeleteItem(TreeItem item)
{
    QTreeWidgetItem* doomed = FromItem(item);
    if (doomed == nullptr)
        return;
    QTreeWidgetItem* parent = doomed->parent();
    ForgetItems(doomed);
    m_walkPlaces.clear();
    for (QTreeWidgetItem* at = m_fillCaret; at != nullptr; at = at->parent())
        if (at == doomed)
            m_fillCaret = nullptr;
    bool holdsCaret = false;
    for (QTreeWidgetItem* at = currentItem(); at != nullptr; at = at->parent())
        holdsCaret = holdsCaret || at == doomed;
    if (holdsCaret) {
        // Qt would move the caret to a neighbour and report it; the item's
        // element is on its way out, so the caret goes nowhere instead.
        const QSignalBlocker quiet(this);
        setCurrentItem(nullptr);
        delete doomed;
    } else {
        delete doomed;
    }
    if (parent != nullptr && parent->childCount() == 0)
        RefreshImage(parent);
}

void CExplorerTreeCtrl::ForgetItems(QTreeWidgetItem* item)
{
    std::vector<QTreeWidgetItem*> pending{item};
    while (!pending.empty()) {
        QTreeWidgetItem* next = pending.back();
        pending.pop_back();
        if (const CFormElement* element = AsExplorerItem(next)->Element()) {
            const auto it = m_itemOf.constFind(element);
            if (it != m_itemOf.constEnd() && *it == next)
                m_itemOf.erase(it);
        }
        for (int i = 0; i < next->childCount(); ++i)
            pending.push_back(next->child(i));
    }
}

void CExplorerTreeCtrl::SetItemText(TreeItem item, const QString& text)
{
    if (item != nullptr)
        FromItem(item)->setText(0, text);
}

void CExplorerTreeCtrl::ReorderChildren(TreeItem parent, const std::vector<TreeItem>& order)
{
    QTreeWidgetItem* holder = parent != nullptr ? FromItem(parent) : TopLevelHolder();
    if (int(order.size()) != holder->childCount())
        return;
    bool changed = false;
    for (size_t i = 0; i < order.size(); ++i) {
        AsExplorerItem(FromItem(order[i]))->sortKey = int(i);
        changed = changed || holder->child(int(i)) != FromItem(order[i]);
    }
    if (changed)
        holder->sortChildren(0, Qt::AscendingOrder);
}

// ---------------------------------------------------------------- navigation

TreeItem CExplorerTreeCtrl::GetRootItem() const
{
    return ToItem(TopLevelHolder()->child(0));
}

TreeItem CExplorerTreeCtrl::GetChildItem(TreeItem item) const
{
    QTreeWidgetItem* holder = item != nullptr ? FromItem(item) : TopLevelHolder();
    return ToItem(holder->child(0));
}

TreeItem CExplorerTreeCtrl::GetNextSiblingItem(TreeItem item) const
{
    QTreeWidgetItem* qitem = FromItem(item);
    if (qitem == nullptr)
        return nullptr;
    QTreeWidgetItem* holder = qitem->parent() != nullptr ? qitem->parent() : invisibleRootItem();
    return ToItem(SiblingAt(holder, IndexInHolder(holder, qitem) + 1));
}

TreeItem CExplorerTreeCtrl::GetPrevSiblingItem(TreeItem item) const
{
    QTreeWidgetItem* qitem = FromItem(item);
    if (qitem == nullptr)
        return nullptr;
    QTreeWidgetItem* holder = qitem->parent() != nullptr ? qitem->parent() : invisibleRootItem();
    const int index = IndexInHolder(holder, qitem);
    return index > 0 ? ToItem(SiblingAt(holder, index - 1)) : nullptr;
}

// Walks go one step at a time: the place handed out last under the holder
// is tried before Qt's search of the children, so a walk over n children
// costs n steps rather than n*n/2.
int CExplorerTreeCtrl::IndexInHolder(QTreeWidgetItem* holder, QTreeWidgetItem* item) const
{
    for (auto place = m_walkPlaces.rbegin(); place != m_walkPlaces.rend(); ++place)
        if (place->first == holder && holder->child(place->second) == item)
            return place->second;
    return holder->indexOfChild(item);
}

bool CExplorerTreeCtrl::IsOpenAt(QTreeWidgetItem* holder, int index) const
{
    return isExpanded(ModelIndexAt(holder, index));
}

QModelIndex CExplorerTreeCtrl::ModelIndexAt(QTreeWidgetItem* holder, int index) const
{
    // Down from the top by places the walk keeps: no row is searched for.
    if (holder == invisibleRootItem())
        return model()->index(index, 0);
    QTreeWidgetItem* above = holder->parent() != nullptr ? holder->parent() : invisibleRootItem();
    return model()->index(index, 0, ModelIndexAt(above, IndexInHolder(above, holder)));
}

QTreeWidgetItem* CExplorerTreeCtrl::SiblingAt(QTreeWidgetItem* holder, int index) const
{
    // As deep as the tree at most: a holder's place replaces its last one.
    constexpr size_t kLevels = 16;
    QTreeWidgetItem* sibling = holder->child(index);
    const auto place =
        std::find_if(m_walkPlaces.begin(), m_walkPlaces.end(), [holder](const auto& p) { return p.first == holder; });
    if (place != m_walkPlaces.end())
        m_walkPlaces.erase(place);
    if (sibling != nullptr) {
        if (m_walkPlaces.size() == kLevels)
            m_walkPlaces.erase(m_walkPlaces.begin());
        m_walkPlaces.emplace_back(holder, index);
    }
    return sibling;
}

TreeItem CExplorerTreeCtrl::GetParentItem(TreeItem item) const
{
    QTreeWidgetItem* parent = item != nullptr ? FromItem(item)->parent() : nullptr;
    return parent != m_fillHolder.get() ? ToItem(parent) : nullptr;
}

TreeItem CExplorerTreeCtrl::GetFirstVisibleItem() const
{
    // Scrolling goes by whole items: the scroll bar's value counts the items
    // above the window among those not hidden in collapsed branches.
    const_cast<CExplorerTreeCtrl*>(this)->EndFill();
    const_cast<CExplorerTreeCtrl*>(this)->ApplyPendingCaret();
    const_cast<CExplorerTreeCtrl*>(this)->executeDelayedItemsLayout();
    TreeItem item = ToItem(topLevelItem(0));
    for (int skip = verticalScrollBar()->value(); item != nullptr && skip > 0; --skip)
        item = GetNextVisibleItem(item);
    return item;
}

TreeItem CExplorerTreeCtrl::GetNextVisibleItem(TreeItem item) const
{
    const_cast<CExplorerTreeCtrl*>(this)->EndFill();
    QTreeWidgetItem* qitem = FromItem(item);
    if (qitem == nullptr)
        return nullptr;
    // Walked here rather than by Qt's itemBelow, which looks the item's row
    // up among all its siblings: over a whole tree of wide levels that grew
    // with the square of the items. Below an open item comes its first
    // child, else the next sibling of the item or of its nearest ancestor
    // that has one.
    if (qitem->childCount() > 0) {
        QTreeWidgetItem* holder = qitem->parent() != nullptr ? qitem->parent() : invisibleRootItem();
        if (IsOpenAt(holder, IndexInHolder(holder, qitem)))
            return ToItem(SiblingAt(qitem, 0));
    }
    for (QTreeWidgetItem* at = qitem; at != nullptr; at = at->parent()) {
        QTreeWidgetItem* holder = at->parent() != nullptr ? at->parent() : invisibleRootItem();
        if (QTreeWidgetItem* next = SiblingAt(holder, IndexInHolder(holder, at) + 1))
            return ToItem(next);
    }
    return nullptr;
}

TreeItem CExplorerTreeCtrl::GetCaretItem() const
{
    if (m_fillHolder != nullptr)
        return ToItem(m_fillCaret);
    if (m_caretPending)
        return ToItem(itemFromIndex(m_pendingCaret));
    return ToItem(currentItem());
}

CFormElement* CExplorerTreeCtrl::GetItemElement(TreeItem item) const
{
    return item != nullptr ? AsExplorerItem(FromItem(item))->Element() : nullptr;
}

TreeItem CExplorerTreeCtrl::FindElementItem(const CFormElement* element) const
{
    return element != nullptr ? ToItem(m_itemOf.value(element)) : nullptr;
}

BOOL CExplorerTreeCtrl::IsExpanded(TreeItem item) const
{
    return item != nullptr && FromItem(item)->isExpanded() ? TRUE : FALSE;
}

void CExplorerTreeCtrl::WalkBranches(TreeItem from,
                                     const std::function<void(QTreeWidgetItem*, const QModelIndex&)>& visit) const
{
    // Each child's model index made from its parent's and its place: an
    // item's own isExpanded or setExpanded looks its row up among all its
    // siblings, which for every branch of a wide tree grows with the square
    // of its width. An item out of the view (during a fill) has none.
    std::vector<std::pair<QTreeWidgetItem*, QModelIndex>> pending;
    if (QTreeWidgetItem* start = FromItem(from)) {
        pending.emplace_back(start, start->treeWidget() == this ? indexFromItem(start) : QModelIndex());
    } else if (from == nullptr) {
        QTreeWidgetItem* holder = TopLevelHolder();
        const bool shown = holder == invisibleRootItem();
        for (int i = holder->childCount() - 1; i >= 0; --i)
            pending.emplace_back(holder->child(i), shown ? model()->index(i, 0) : QModelIndex());
    }
    while (!pending.empty()) {
        const auto [item, at] = pending.back();
        pending.pop_back();
        const int children = item->childCount();
        if (children == 0)
            continue;
        visit(item, at);
        for (int i = children - 1; i >= 0; --i)
            pending.emplace_back(item->child(i), at.isValid() ? model()->index(i, 0, at) : QModelIndex());
    }
}

void CExplorerTreeCtrl::ForEachBranch(TreeItem from, const std::function<void(TreeItem, bool open)>& visit) const
{
    // An item out of the view is closed.
    WalkBranches(from, [&](QTreeWidgetItem* item, const QModelIndex& at) {
        visit(ToItem(item), at.isValid() && isExpanded(at));
    });
}

void CExplorerTreeCtrl::OpenBranches(TreeItem from, const std::function<bool(TreeItem)>& wanted)
{
    // Into the view first: only there has an item a place to open at. With
    // a layout pending, the view only notes each branch opened and lays the
    // rows out once, not shifting all rows below for each.
    EndFill();
    scheduleDelayedItemsLayout();
    WalkBranches(from, [&](QTreeWidgetItem* item, const QModelIndex& at) {
        if (at.isValid() ? isExpanded(at) : item->isExpanded())
            return;
        if (!wanted(ToItem(item)))
            return;
        if (at.isValid())
            expand(at);
        else
            item->setExpanded(true);
    });
}

// ---------------------------------------------------------------- changes

void CExplorerTreeCtrl::SelectCaret(TreeItem item)
{
    if (m_fillHolder != nullptr) {
        m_fillCaret = FromItem(item);
        return;
    }
    if (m_caretInPlace) {
        SelectCaretInPlace(item);
        return;
    }
    m_pendingInPlace = false;
    if (updatesEnabled() || !isVisible() || item == nullptr) {
        m_caretPending = false;
        setCurrentItem(FromItem(item));
        return;
    }
    // With the redraw off (a fill), a shown view lays out every row to show
    // a new caret, and again for the rows added after it: the caret waits
    // for the redraw or the next question about the window's rows.
    m_pendingCaret = QPersistentModelIndex(indexFromItem(FromItem(item)));
    m_caretPending = true;
}

void CExplorerTreeCtrl::SelectCaretInPlace(TreeItem item)
{
    EndFill();
    if (updatesEnabled() || !isVisible() || item == nullptr) {
        m_caretPending = false;
        m_pendingInPlace = false;
        SetCurrentInPlace(FromItem(item));
        return;
    }
    m_pendingCaret = QPersistentModelIndex(indexFromItem(FromItem(item)));
    m_caretPending = true;
    m_pendingInPlace = true;
}

void CExplorerTreeCtrl::SetCurrentInPlace(QTreeWidgetItem* item)
{
    // The view scrolls to a new current item, opening its closed ancestors.
    const bool scrolls = hasAutoScroll();
    setAutoScroll(false);
    setCurrentItem(item);
    setAutoScroll(scrolls);
}

void CExplorerTreeCtrl::ApplyPendingCaret()
{
    if (!m_caretPending)
        return;
    m_caretPending = false;
    if (m_pendingCaret.isValid()) {
        if (std::exchange(m_pendingInPlace, false))
            SetCurrentInPlace(itemFromIndex(m_pendingCaret));
        else
            setCurrentItem(itemFromIndex(m_pendingCaret));
    } else {
        // Its item went meanwhile: the caret goes nowhere, unannounced.
        const QSignalBlocker quiet(this);
        setCurrentItem(nullptr);
    }
}

void CExplorerTreeCtrl::Expand(TreeItem item, BOOL expand)
{
    EndFill();
    if (item != nullptr)
        FromItem(item)->setExpanded(expand != FALSE);
}

void CExplorerTreeCtrl::EnsureVisible(TreeItem item)
{
    EndFill();
    ApplyPendingCaret();
    QTreeWidgetItem* qitem = FromItem(item);
    if (qitem == nullptr)
        return;
    for (QTreeWidgetItem* above = qitem->parent(); above != nullptr; above = above->parent())
        above->setExpanded(true);
    scrollToItem(qitem, QAbstractItemView::EnsureVisible);
}

void CExplorerTreeCtrl::SetFirstVisible(TreeItem item)
{
    EndFill();
    ApplyPendingCaret();
    if (item != nullptr)
        scrollToItem(FromItem(item), QAbstractItemView::PositionAtTop);
}

void CExplorerTreeCtrl::SetRedraw(BOOL redraw)
{
    if (redraw)
        EndFill();
    setUpdatesEnabled(redraw != FALSE);
    if (redraw) {
        ApplyPendingCaret();
        viewport()->update();
    }
}

// ---------------------------------------------------------------- events

void CExplorerTreeCtrl::focusInEvent(QFocusEvent* event)
{
    QTreeWidget::focusInEvent(event);
    emit treeFocused();
}

void CExplorerTreeCtrl::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The base stops a pending label edit; it does not expand, as set.
    QTreeWidget::mouseDoubleClickEvent(event);
    emit itemDoubleClickedOn(itemAt(event->position().toPoint()));
    event->accept();
}

void CExplorerTreeCtrl::keyPressEvent(QKeyEvent* event)
{
    ForwardKey(event, true);
    QTreeWidget::keyPressEvent(event);
}

void CExplorerTreeCtrl::keyReleaseEvent(QKeyEvent* event)
{
    ForwardKey(event, false);
    QTreeWidget::keyReleaseEvent(event);
}

void CExplorerTreeCtrl::ForwardKey(QKeyEvent* event, bool down)
{
    QWidget* parent = parentWidget();
    if (parent == nullptr)
        return;
    KeyRecord record;
    record.window = this;
    record.key = VirtualKeyOf(event->key());
    // The repeat count, and bit 30 for a key that was already down.
    record.flags = UINT(std::max(1, event->count())) | (event->isAutoRepeat() ? 0x40000000u : 0u);
    CRegisteredMessageEvent message(RegisteredMessages::TvnKeyEvent(), down ? 1 : 0,
                                    reinterpret_cast<std::intptr_t>(&record));
    QCoreApplication::sendEvent(parent, &message);
}

// ---------------------------------------------------------------- drag marks

void CExplorerTreeCtrl::SetInsertMark(TreeItem item, bool after)
{
    m_insertMark = item != nullptr ? QPersistentModelIndex(indexFromItem(FromItem(item))) : QPersistentModelIndex();
    m_markAfter = after;
    viewport()->update();
}

void CExplorerTreeCtrl::SetDropHighlight(TreeItem item)
{
    m_dropHighlight = item != nullptr ? QPersistentModelIndex(indexFromItem(FromItem(item))) : QPersistentModelIndex();
    viewport()->update();
}

QPixmap CExplorerTreeCtrl::CreateDragImage(TreeItem item) const
{
    QTreeWidgetItem* qitem = FromItem(item);
    if (qitem == nullptr)
        return QPixmap();
    const QString text = qitem->text(0);
    const QFontMetrics metrics = fontMetrics();
    const int height = std::max(iconSize().height(), metrics.height()) + 2;
    QPixmap image(iconSize().width() + 4 + metrics.horizontalAdvance(text) + 2, height);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.drawPixmap(0, (height - iconSize().height()) / 2, qitem->icon(0).pixmap(iconSize()));
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::Text));
    painter.drawText(QRect(iconSize().width() + 4, 0, image.width(), height), Qt::AlignVCenter | Qt::AlignLeft, text);
    return image;
}

void CExplorerTreeCtrl::paintEvent(QPaintEvent* event)
{
    QTreeWidget::paintEvent(event);
    if (!m_dropHighlight.isValid() && !m_insertMark.isValid())
        return;
    QPainter painter(viewport());
    if (m_dropHighlight.isValid()) {
        const QRect row = visualRect(m_dropHighlight);
        QColor fill = palette().color(QPalette::Highlight);
        fill.setAlpha(96);
        painter.fillRect(row, fill);
        painter.setPen(palette().color(QPalette::Highlight));
        painter.drawRect(row.adjusted(0, 0, -1, -1));
    }
    if (m_insertMark.isValid()) {
        // A line across the label with a tick at each end.
        const QRect row = visualRect(m_insertMark);
        const int y = m_markAfter ? row.bottom() : row.top();
        const int right = viewport()->width() - 2;
        painter.fillRect(QRect(row.left(), y - 1, right - row.left(), 2), Qt::black);
        painter.fillRect(QRect(row.left(), y - 3, 2, 6), Qt::black);
        painter.fillRect(QRect(right - 2, y - 3, 2, 6), Qt::black);
    }
}
