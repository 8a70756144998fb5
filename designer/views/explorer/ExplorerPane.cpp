#include "designer/views/explorer/ExplorerPane.h"

#include "designer/commands/CommandIds.h"
#include "designer/commands/DesignerPictures.h"
#include "designer/document/DesignerDoc.h"
#include "designer/document/ExplorerTreeOrder.h"
#include "designer/document/RegisteredMessages.h"
#include "designer/document/TreeState.h"
#include "designer/elements/FormElement.h"
#include "designer/views/DesignFrame.h"
#include "designer/views/explorer/ExplorerPictures.h"
#include "designer/views/explorer/ExplorerStrings.h"
#include "platform/ui/PromptService.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QSet>
#include <QTimer>
#include <QToolBar>

#include <algorithm>
#include <unordered_map>

// The pane's window, the hints and the selection; the commands and the
// clipboard are in ExplorerPaneCommands.cpp.

namespace {

// The pane follows the document for the life of the scope.
class FollowingDocument
{
public:
    explicit FollowingDocument(int& depth) : m_depth(depth) { ++m_depth; }
    ~FollowingDocument() { --m_depth; }
    FollowingDocument(const FollowingDocument&) = delete;
    FollowingDocument& operator=(const FollowingDocument&) = delete;

private:
    int& m_depth;
};

// The pane's full-colour pictures on a display of more than 256 colours.
PictureColours PaneColours()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const bool high = screen == nullptr || screen->depth() > 8;
    return high ? ScreenPictureColours() : PictureColours::Sixteen;
}

} // namespace

CExplorerPane::CExplorerPane(IDesignFrame* frame, QWidget* frameWindow, QWidget* parent)
    : QWidget(parent), m_pFrame(frame), m_frameWindow(frameWindow)
{
    RegisterExplorerStrings();
    RegisterDesignerMessages();
    setObjectName(QStringLiteral("ExplorerPane"));
    setMinimumSize(120, 120);

    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("ExplorerToolBar"));
    m_toolBar->setMovable(false);
    m_toolBar->setFloatable(false);
    m_toolBar->setIconSize(QSize(16, 16));
    m_toolBar->setContextMenuPolicy(Qt::PreventContextMenu);
    for (UINT id : ExplorerToolBarButtons()) {
        if (id == 0) {
            m_toolBar->addSeparator();
            continue;
        }
        QAction* action = m_toolBar->addAction(ExplorerCommandTip(id));
        action->setObjectName(QStringLiteral("Command-%1").arg(id));
        action->setData(id);
        action->setToolTip(ExplorerCommandTip(id));
        action->setCheckable(id == ID_EXPLORER_VIEW_PROPERTIES);
        connect(action, &QAction::triggered, this, [this, id] { RunCommand(id); });
    }

    m_tree = new CExplorerTreeCtrl(this);
    setFocusProxy(m_tree);
    m_tree->installEventFilter(this);
    m_tree->viewport()->installEventFilter(this);
    m_tree->SetLabelEditHandler([this](TreeItem item, const QString& text) { return OnEndLabelEdit(item, text); });
    connect(m_tree, &CExplorerTreeCtrl::caretChanged, this,
            [this](QTreeWidgetItem* item) { OnSelChanged(CExplorerTreeCtrl::ToItem(item)); });
    connect(m_tree, &CExplorerTreeCtrl::itemDoubleClickedOn, this,
            [this](QTreeWidgetItem* item) { OnItemDoubleClicked(CExplorerTreeCtrl::ToItem(item)); });
    connect(m_tree, &CExplorerTreeCtrl::treeFocused, this, [this] { OnTreeFocused(); });
    auto rootOpened = [this](QTreeWidgetItem* item, bool open) {
        if (item != CExplorerTreeCtrl::FromItem(m_tree->GetRootItem()))
            RememberBranch(CExplorerTreeCtrl::ToItem(item), open);
        else if (open || m_following == 0)
            // Opened by anyone, also to show a new caret, the root is open;
            // closed only by the user: a step that empties it closes it.
            m_rootClosed = !open;
    };
    connect(m_tree, &QTreeWidget::itemExpanded, this, [rootOpened](QTreeWidgetItem* item) { rootOpened(item, true); });
    connect(m_tree, &QTreeWidget::itemCollapsed, this,
            [rootOpened](QTreeWidgetItem* item) { rootOpened(item, false); });

    RegisterCommands();
    OnChangeVisualStyle();
    AdjustLayout();

    // The buttons follow the selection and the clipboard between actions.
    auto* idle = new QTimer(this);
    connect(idle, &QTimer::timeout, this, [this] {
        if (isVisible())
            UpdateToolBar();
    });
    idle->start(250);
    UpdateToolBar();
}

CExplorerPane::~CExplorerPane()
{
    // The tree goes with the window; nothing may answer its last signals.
    m_tree->disconnect(this);
    m_tree->viewport()->removeEventFilter(this);
    m_tree->SetLabelEditHandler(nullptr);
}

// ---------------------------------------------------------------- document

void CExplorerPane::SetDocument(CDesignerDoc* doc)
{
    if (doc == m_pDocument)
        return;
    const FollowingDocument following(m_following);
    m_pDocument = doc;
    m_pSelected = nullptr;
    m_tree->DeleteAllItems();
    m_openBranches.clear();
    if (doc != nullptr) {
        SuspendRedraw();
        Fill();
        m_tree->Expand(m_tree->GetRootItem(), TRUE);
        ResumeRedraw();
    }
    UpdateToolBar();
}

CFormElement* CExplorerPane::GetSelectedElement() const
{
    // Only an element the document still holds is handed out.
    if (m_pSelected == nullptr || m_pDocument == nullptr || !m_pDocument->ContainsElement(m_pSelected))
        return nullptr;
    return m_pSelected;
}

void CExplorerPane::OnTitleChanged(const QString& title)
{
    if (TreeItem root = m_tree->GetRootItem())
        m_tree->SetItemText(root, title);
}

void CExplorerPane::OnDocumentHint(CObject* object, LPARAM hint)
{
    if (m_pDocument == nullptr)
        return;
    const FollowingDocument following(m_following);
    CFormElement* element = dynamic_cast<CFormElement*>(object);
    switch (hint) {
    case DocumentHint::ElementChanged:
    case DocumentHint::SourceRectChanged:
    case DocumentHint::DestRectChanged:
        RefreshItem(element);
        break;
    case DocumentHint::ElementReparented: {
        TreeItem item = element != nullptr ? FindItem(element) : nullptr;
        SortChildren(item);
        break;
    }
    case DocumentHint::SelectionChanged:
        SelectElementItem(element);
        break;
    case DocumentHint::ElementAdded:
        InsertElementItem(element);
        break;
    case DocumentHint::ElementRemoved:
        DeleteElementItem(element);
        break;
    case DocumentHint::SpooledPageChanged:
    case DocumentHint::OutputViewRefit:
        break;
    case DocumentHint::RestoreBegins:
        if (auto* state = dynamic_cast<CTreeState*>(object); state != nullptr && state->IsInPlace()) {
            // The tree stays: nothing of its look to record.
        } else if (auto* state = dynamic_cast<CTreeState*>(object)) {
            RememberBranches(nullptr);
            state->SaveLook(*m_tree);
            // Also those of elements gone: an undo may bring back an element
            // deleted with its branch open.
            state->Add(m_openBranches);
        }
        // The restore deletes every element.
        m_pSelected = nullptr;
        break;
    case DocumentHint::RestoreEnds:
        if (auto* state = dynamic_cast<CTreeState*>(object); state != nullptr && state->IsInPlace()) {
            if (m_tree->Rebind(state->GetReplacements())) {
                // As after a whole read: the caret stays on an element, never
                // on the root, and its element is the one the pane holds.
                if (m_tree->GetCaretItem() != nullptr && m_tree->GetCaretItem() == m_tree->GetRootItem())
                    m_tree->SelectCaret(nullptr);
                m_pSelected = m_tree->GetItemElement(m_tree->GetCaretItem());
                SelectRestoredRow();
                break;
            }
            // Items of elements gone may be left: their look cannot be read.
            SuspendRedraw();
            Rebuild();
            if (!m_rootClosed)
                m_tree->Expand(m_tree->GetRootItem(), TRUE);
            ResumeRedraw();
            break;
        }
        SuspendRedraw();
        Rebuild();
        if (!m_rootClosed)
            m_tree->Expand(m_tree->GetRootItem(), TRUE);
        if (auto* state = dynamic_cast<CTreeState*>(object))
            state->Restore(*m_tree);
        ResumeRedraw();
        SelectRestoredRow();
        break;
    case DocumentHint::ElementsChanged:
        // Without a tree change only looks and places changed, which the
        // tree does not show.
        if (auto* change = dynamic_cast<CElementsChange*>(object); change == nullptr || change->TreeChanged()) {
            if (change == nullptr || change->AddedOnly() == nullptr || !InsertAddedItems(*change->AddedOnly()))
                RebuildKeepingLook();
        }
        break;
    case DocumentHint::NewOrOpenDone:
        // Another document: nothing of the last one's look applies.
        m_rootClosed = false;
        m_openBranches.clear();
        SuspendRedraw();
        Rebuild();
        m_tree->Expand(m_tree->GetRootItem(), TRUE);
        ResumeRedraw();
        break;
    default:
        // An import, new page settings or options: the same document, its
        // elements where they were.
        RebuildKeepingLook();
        break;
    }
    UpdateToolBar();
}

void CExplorerPane::Rebuild()
{
    m_pSelected = nullptr;
    Fill();
}

void CExplorerPane::Fill()
{
    // A document read anew (undo, redo, a step over many elements) mostly
    // has the elements it had, in the same places: their items are kept.
    // From the end, where the elements read last lie, while they are still
    // in the cache; the list holds elements only.
    std::vector<CFormElement*> topLevel;
    const CObList& elements = m_pDocument->GetElementList();
    for (auto it = elements.end(); it != elements.begin();) {
        auto* element = static_cast<CFormElement*>(*--it);
        if (element != nullptr && !element->HasParent())
            topLevel.push_back(element);
    }
    std::reverse(topLevel.begin(), topLevel.end());
    if (m_tree->Refill(m_pDocument->GetTitle(), topLevel)) {
        SortChildren(m_tree->GetRootItem());
        return;
    }
    m_tree->BeginFill();
    m_pDocument->FillExplorerTree(*m_tree);
    m_tree->EndFill();
}

void CExplorerPane::SuspendRedraw()
{
    if (isVisible())
        m_tree->SetRedraw(FALSE);
}

void CExplorerPane::ResumeRedraw()
{
    if (isVisible()) {
        m_tree->SetRedraw(TRUE);
        m_tree->viewport()->update();
    }
}

TreeItem CExplorerPane::FindItem(CFormElement* element) const
{
    return m_tree->FindElementItem(element);
}

void CExplorerPane::RebuildKeepingLook()
{
    // Each branch open or closed as the user left it, also those that left
    // the tree earlier in the step; the caret and the top row on their
    // elements where they remain.
    RememberBranches(nullptr);
    CTreeState look(m_pDocument);
    look.SaveLook(*m_tree);
    look.Add(m_openBranches);
    m_tree->SetRedraw(FALSE);
    Rebuild();
    if (!m_rootClosed)
        m_tree->Expand(m_tree->GetRootItem(), TRUE);
    look.Restore(*m_tree);
    m_tree->SetRedraw(TRUE);
}

bool CExplorerPane::InsertAddedItems(const std::vector<CFormElement*>& added)
{
    if (AppendAddedItems(added))
        return true;
    // Grouped by the item they join. One whose container has no item yet
    // comes with that container's item, when the container is added too:
    // every one must have its item at the end.
    std::vector<std::pair<TreeItem, std::vector<CFormElement*>>> groups;
    std::unordered_map<TreeItem, size_t> groupOf;
    for (CFormElement* element : added) {
        if (element == nullptr || !m_pDocument->ContainsElement(element) || FindItem(element) != nullptr)
            return false;
        CFormElement* container = element->GetParent();
        TreeItem holder = container == nullptr ? m_tree->GetRootItem() : FindItem(container);
        if (holder == nullptr) {
            if (container == nullptr)
                return false;
            continue;
        }
        const auto [at, made] = groupOf.emplace(holder, groups.size());
        if (made)
            groups.emplace_back(holder, std::vector<CFormElement*>{});
        groups[at->second].second.push_back(element);
    }
    // As after a fill, the caret goes to the last selected of them.
    for (auto& [holder, elements] : groups) {
        // Joined in the document's order (a paste after one element places
        // each copy next to it, the last nearest), mostly after their
        // siblings: the sort then finds nothing to move.
        if (elements.size() > 1) {
            const std::vector<const CObject*> objects(elements.begin(), elements.end());
            const std::vector<qsizetype> positions = FindElementIndices(m_pDocument->GetElementList(), objects);
            std::vector<std::pair<qsizetype, CFormElement*>> keyed;
            keyed.reserve(elements.size());
            for (size_t i = 0; i < elements.size(); ++i)
                keyed.emplace_back(positions[i], elements[i]);
            std::stable_sort(keyed.begin(), keyed.end(),
                             [](const auto& a, const auto& b) { return a.first < b.first; });
            for (size_t i = 0; i < keyed.size(); ++i)
                elements[i] = keyed[i].second;
        }
        if (!m_tree->AppendChildren(holder, elements))
            return false;
        SortChildren(holder);
    }
    return std::all_of(added.begin(), added.end(),
                       [this](CFormElement* element) { return FindItem(element) != nullptr; });
}

bool CExplorerPane::AppendAddedItems(const std::vector<CFormElement*>& added)
{
    for (CFormElement* element : added)
        if (element == nullptr || !m_pDocument->ContainsElement(element) || element->HasParent()
            || FindItem(element) != nullptr)
            return false;
    // They must be the document's last top-level elements, in this order,
    // but for an Output element kept last: the walk from the end meets only
    // them, their children and that one.
    const CObList& elements = m_pDocument->GetElementList();
    size_t left = added.size();
    CFormElement* keptLast = nullptr;
    bool first = true;
    for (auto it = elements.end(); left > 0 && it != elements.begin();) {
        auto* element = static_cast<CFormElement*>(*--it);
        if (element->HasParent())
            continue;
        if (first && element != added.back() && element->GetType() == FormElementType::Output) {
            keptLast = element;
            first = false;
            continue;
        }
        first = false;
        if (element != added[left - 1])
            return false;
        --left;
    }
    TreeItem before = keptLast != nullptr ? FindItem(keptLast) : nullptr;
    if (left != 0 || (keptLast != nullptr && before == nullptr))
        return false;
    return m_tree->AppendTopLevel(added, before);
}

void CExplorerPane::SortChildren(TreeItem item)
{
    if (m_pDocument == nullptr)
        return;
    if (item == nullptr)
        item = m_tree->GetRootItem();
    if (item != nullptr)
        SortTreeChildren(*m_tree, item, *m_pDocument);
}

void CExplorerPane::RefreshItem(CFormElement* element)
{
    TreeItem item = FindItem(element);
    if (item == nullptr)
        return;
    if (m_tree->GetItemText(item) != element->GetDescription())
        m_tree->SetItemText(item, element->GetDescription());
    if (m_tree->GetChildItem(item) != nullptr)
        SortChildren(item);
}

void CExplorerPane::InsertElementItem(CFormElement* element)
{
    if (element == nullptr)
        return;
    CFormElement* container = element->GetParent();
    TreeItem holder = container == nullptr ? m_tree->GetRootItem() : FindItem(container);
    if (holder == nullptr)
        return;
    {
        // Items that come in selected take the caret one after another:
        // none of them opens a branch. Who shows the new element (a paste,
        // a drop) selects it afterwards.
        const bool wasInPlace = m_tree->SetCaretInPlace(true);
        element->InsertIntoTree(*m_tree, holder);
        m_tree->SetCaretInPlace(wasInPlace);
    }
    SortChildren(holder);
    // An element moved, or one deleted and brought back, comes with its
    // branches as they were.
    CTreeState::RestoreBranch(*m_tree, FindItem(element), m_openBranches);
}

void CExplorerPane::RememberBranch(TreeItem item, bool open)
{
    // Asked only of an element the document holds: an item may outlive its
    // element until the end of a step over many elements.
    CFormElement* element = m_tree->GetItemElement(item);
    if (element == nullptr || m_pDocument == nullptr || !m_pDocument->ContainsElement(element))
        return;
    const std::uint32_t identity = CDesignerDoc::ElementIdentity(element);
    if (open && m_tree->GetChildItem(item) != nullptr)
        m_openBranches.insert(identity, element);
    else if (!open)
        m_openBranches.remove(identity);
}

void CExplorerPane::RememberBranches(TreeItem from)
{
    // Over the items themselves: leaves, most of a large tree, cost a look
    // at their child count.
    m_tree->ForEachBranch(from != nullptr ? from : m_tree->GetRootItem(),
                          [this](TreeItem item, bool open) { RememberBranch(item, open); });
}

void CExplorerPane::DeleteElementItem(CFormElement* element)
{
    if (element == nullptr)
        return;
    // The selected element goes when it is the removed one or lies inside
    // it: it would otherwise stay the anchor after the document freed it.
    for (CFormElement* at = m_pSelected; at != nullptr; at = at->GetParent()) {
        if (at == element) {
            m_pSelected = nullptr;
            break;
        }
    }
    if (TreeItem item = FindItem(element)) {
        RememberBranches(item);
        m_tree->DeleteItem(item);
    }
}

// ---------------------------------------------------------------- selection

void CExplorerPane::SelectElementItem(CFormElement* element)
{
    // A pane that selects nothing (Select None, a click on nothing) leaves
    // no row chosen either: Delete here would take an element the user no
    // longer has selected anywhere else.
    // During a restore the pane holds no element and its caret waits to be
    // read back: nothing to clear.
    if (element == nullptr) {
        if (m_pSelected == nullptr || m_pDocument == nullptr
            || (m_pDocument->ContainsElement(m_pSelected) && m_pSelected->IsSelected()))
            return;
        m_tree->SelectCaret(nullptr);
        m_pSelected = nullptr;
        return;
    }
    if (TreeItem item = FindItem(element))
        m_tree->SelectCaret(item);
}

// The row an undo or redo gives back stands for a selection, as a click on
// it does: its element, read back unselected, is selected in the document
// so that the panes draw what the row shows and Delete takes what is seen.
void CExplorerPane::SelectRestoredRow()
{
    CFormElement* element = GetSelectedElement();
    if (element == nullptr || element->IsSelected())
        return;
    m_pDocument->SelectOnlyElement(element);
    NotifySelection(element);
}

void CExplorerPane::OnSelChanged(TreeItem item)
{
    CFormElement* element = m_tree->GetItemElement(item);
    if (element == m_pSelected)
        return;
    if (m_following > 0) {
        m_pSelected = element;
        return;
    }
    // The tree shows one row: the document selects that element alone, or
    // Delete would take elements the user left selected elsewhere.
    m_pSelected = element;
    if (m_pDocument != nullptr)
        m_pDocument->SelectOnlyElement(element);
    NotifySelection(element);
    UpdateToolBar();
}

void CExplorerPane::NotifySelection(CFormElement* element)
{
    // The pane already shows the element: the frame leaves it out.
    if (m_pDocument != nullptr)
        m_pDocument->AnnounceSelection(element, static_cast<const void*>(this));
}

BOOL CExplorerPane::IsSender(const void* sender) const
{
    return sender != nullptr && sender == static_cast<const void*>(this);
}

void CExplorerPane::OnTreeFocused()
{
    // The sheet follows the explorer as soon as it has the focus.
    NotifySelection(GetSelectedElement());
}

void CExplorerPane::OnItemDoubleClicked(TreeItem item)
{
    // The sheet is told the element double-clicked, whatever it heard last:
    // after a drop, a paste or an undo the caret may already stand on it, so
    // no change of the caret tells anyone.
    if (item == nullptr)
        item = m_tree->GetCaretItem();
    CFormElement* element = m_tree->GetItemElement(item);
    if (element != nullptr && m_pDocument != nullptr && m_pDocument->ContainsElement(element)) {
        if (m_tree->GetCaretItem() != item)
            m_tree->SelectCaret(item);
        if (m_pSelected != element)
            OnSelChanged(item);
        else
            NotifySelection(element);
    }
    PostActivatePropertiesSheet();
}

void CExplorerPane::PostActivatePropertiesSheet()
{
    QWidget* target = m_frameWindow != nullptr ? m_frameWindow : window();
    QCoreApplication::postEvent(target,
                                new CRegisteredMessageEvent(RegisteredMessages::ActivatePropertiesSheet(), 0, 0));
}

// ---------------------------------------------------------------- renaming

BOOL CExplorerPane::OnEndLabelEdit(TreeItem item, const QString& text)
{
    CFormElement* element = m_tree->GetItemElement(item);
    if (m_pDocument == nullptr || element == nullptr)
        return FALSE;
    CDocChangeGuard guard(m_pDocument);
    if (!CFormElement::SetDescription(text, element))
        return FALSE;
    element->SetAutoDescription(FALSE);
    if (m_pFrame != nullptr && m_pFrame->IsPropertySheetShown())
        m_pFrame->RefreshPropertySheet();
    return TRUE;
}

// ---------------------------------------------------------------- window

void CExplorerPane::OnChangeVisualStyle()
{
    const PictureColours colours = PaneColours();
    for (QAction* action : m_toolBar->actions()) {
        const UINT id = action->data().toUInt();
        if (id != 0)
            action->setIcon(CommandIcon(kDesignerPictures, id, colours));
    }
    m_tree->SetImageList(LoadExplorerImageList(colours));
}

void CExplorerPane::AdjustLayout()
{
    const QRect client = rect();
    const int barHeight = m_toolBar->sizeHint().height();
    m_toolBar->setGeometry(client.left(), client.top(), client.width(), barHeight);
    m_tree->setGeometry(client.left() + 1, client.top() + barHeight + 1, std::max(0, client.width() - 2),
                        std::max(0, client.height() - barHeight - 2));
    m_tree->viewport()->update();
}

void CExplorerPane::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    AdjustLayout();
}

void CExplorerPane::paintEvent(QPaintEvent*)
{
    // One pixel of the button shadow colour around the tree.
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Dark));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(m_tree->geometry().adjusted(-1, -1, 0, 0));
}

void CExplorerPane::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    m_tree->setFocus();
}

void CExplorerPane::mouseDoubleClickEvent(QMouseEvent* event)
{
    QWidget::mouseDoubleClickEvent(event);
    PostActivatePropertiesSheet();
}

bool CExplorerPane::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_tree->viewport() && FilterDragEvent(event))
        return true;
    if (watched == m_tree && event->type() == QEvent::ContextMenu) {
        auto* menuEvent = static_cast<QContextMenuEvent*>(event);
        ShowContextMenu(menuEvent->globalPos(), menuEvent->reason() == QContextMenuEvent::Keyboard);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void CExplorerPane::Beep()
{
    Prompts().MessageBeep(MB_ICONEXCLAMATION);
}
