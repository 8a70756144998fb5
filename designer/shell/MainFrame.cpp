#include "designer/shell/MainFrame.h"

#include "designer/commands/CommandIds.h"
#include "designer/commands/DesignerPictures.h"
#include "designer/document/RegisteredMessages.h"
#include "designer/elements/FormElement.h"
#include "designer/preferences/Preferences.h"
#include "designer/shell/AppStrings.h"
#include "designer/shell/CustomizeDlg.h"
#include "designer/shell/KeypadAccelerators.h"
#include "designer/shell/LayoutSlots.h"
#include "designer/shell/Looks.h"
#include "designer/shell/SaveChooserFolder.h"
#include "designer/shell/ShellResources.h"
#include "designer/shell/UserToolBars.h"
#include "designer/shell/WVDDesignerApp.h"
#include "designer/views/DesignView.h"
#include "platform/app/CommandRouter.h"
#include "platform/registry/RegistryStore.h"
#include "platform/ui/StringTable.h"
#include "platform/ui/WaitCursor.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QWindowStateChangeEvent>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// The element property sheet's width with its margin and both windows'
// borders, and the narrowest first width that still leaves room for it.
constexpr int kSheetRoom = 520;
constexpr int kNarrowestDefaultWidth = 760;

enum class ToolRule {
    Always,
    AnyDocument,
    SpooledFileDocument,
    XmlDocument
};

struct ToolDef
{
    UINT id;
    WORD tool;
    ToolRule rule;
};

constexpr ToolDef kTools[] = {
    {ID_TOOL_SELECT, 0, ToolRule::Always},
    {ID_TOOL_SPOOLED_FILE, 1, ToolRule::SpooledFileDocument},
    {ID_TOOL_LOOP, 2, ToolRule::AnyDocument},
    {ID_TOOL_CONDITIONAL, 3, ToolRule::AnyDocument},
    {ID_TOOL_IMAGE, 4, ToolRule::SpooledFileDocument},
    {ID_TOOL_STATIC_TEXT, 5, ToolRule::SpooledFileDocument},
    {ID_TOOL_EXIT_PARAMETER, 6, ToolRule::AnyDocument},
    {ID_TOOL_VARIABLE, 7, ToolRule::AnyDocument},
    {ID_TOOL_ADDRESS, 8, ToolRule::AnyDocument},
    {ID_TOOL_ERASER, 9, ToolRule::SpooledFileDocument},
    {ID_TOOL_BARCODE, 10, ToolRule::SpooledFileDocument},
    {ID_TOOL_XML_ELEMENT, 16, ToolRule::XmlDocument},
    {ID_TOOL_XML_ATTRIBUTE, 26, ToolRule::XmlDocument},
    {ID_TOOL_XML_COMMENT, 27, ToolRule::XmlDocument},
};

const ToolDef* FindTool(UINT id)
{
    for (const ToolDef& def : kTools)
        if (def.id == id)
            return &def;
    return nullptr;
}

const QString kApplicationLook = QStringLiteral("ApplicationLook");

bool IsAncestorOrSelf(const QWidget* ancestor, const QWidget* widget)
{
    return ancestor && widget && (ancestor == widget || ancestor->isAncestorOf(widget));
}

} // namespace

CMainFrame::CMainFrame(CCmdTarget* application)
    : m_application(application), m_stateSection(QString::fromLatin1(WORKSPACE_SECTION))
{
    RegisterShellResources();
    RegisterDesignerMessages();
    ToolLock = Preferences().StickyTools ? TRUE : FALSE;
    m_router = std::make_unique<CCommandRouter>([this] { return RouteTargets(); });
    m_userToolBars = std::make_unique<CUserToolBars>(
        *this, [this](UINT id) { return GetAction(id); },
        [this](QAction* action, UINT id) { m_router->Bind(action, id); });
    m_userToolBars->SetBarCreatedHook([](QToolBar* bar) { bar->setFloatable(true); });

    m_applicationLook = SavedApplicationLook(m_stateSection);

    setObjectName(QStringLiteral("MainFrame"));
    // A menu opened from the keyboard takes the focus to the menu bar; its
    // commands still serve the pane the user was in.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        // A menu of the bar may take the keyboard straight from the pane
        // (the bar then has it afterwards): a menu or the bar handing the
        // keyboard on is never where the user was.
        const auto isMenu = [](const QWidget* w) {
            return qobject_cast<const QMenuBar*>(w) != nullptr || qobject_cast<const QMenu*>(w) != nullptr;
        };
        // A menu closing hands the keyboard to the bar, which may no longer
        // be in its keyboard mode.
        if (qobject_cast<QMenu*>(old) != nullptr && qobject_cast<QMenuBar*>(now) != nullptr)
            QTimer::singleShot(0, this, [this] { KeyboardBackFromMenuBar(); });
        if (old == nullptr || !isMenu(now) || isMenu(old))
            return;
        m_focusBeforeMenuBar = old;
        // A label editor closes as it loses the keyboard: its view keeps it.
        m_focusBeforeMenuBarOwner = nullptr;
        for (QWidget* w = old->parentWidget(); w != nullptr && !w->isWindow(); w = w->parentWidget())
            if (w->focusPolicy() != Qt::NoFocus) {
                m_focusBeforeMenuBarOwner = w;
                break;
            }
    });
    // The bar gives the keyboard back when it leaves its keyboard mode; when
    // the widget it took it from has gone meanwhile, it keeps the keyboard
    // and the commands would serve no pane.
    connect(menuBar(), &QMenuBar::triggered, this,
            [this] { QTimer::singleShot(0, this, [this] { KeyboardBackFromMenuBar(); }); });
    RegisterHandlers();
}

CMainFrame::~CMainFrame()
{
    if (m_pDocument)
        m_pDocument->RemoveChangeListener(this);
    m_findDialog.reset();
    m_propertySheet.reset();
    m_explorer.reset();
}

UINT CMainFrame::SavedApplicationLook(const QString& stateSection)
{
    if (const auto section = OpenStateSection(stateSection, false))
        if (const auto look = kwvd::RegistryStore::Instance().ReadNumber(*section, kApplicationLook))
            return *look;
    return DEFAULT_APPLICATION_LOOK;
}

// ---------------------------------------------------------------- creation

BOOL CMainFrame::LoadFrame()
{
    UpdateFrameTitle();
    // The actions' pictures are made in the colours of the saved look at
    // once, so applying the look does not make them again.
    m_highColourIcons = ChooseLook(m_applicationLook, ScreenDepth()).highColourIcons;
    m_actionIconsHighColour = m_highColourIcons;
    BuildClient();
    BuildMenus();
    BuildToolBars();
    BuildStatusBar();
    BuildExplorerDock();
    if (!m_splitter || !m_toolsBar || !m_standardBar || !m_explorerDock || m_statusPanes.empty())
        return FALSE;
    OnPaneCommand(ID_VIEW_BOTH_PANES);
    SetApplicationLook(m_applicationLook);
    if (!LoadWorkspaceState())
        ApplyDefaultGeometry();
    UpdateCommandUI();
    // The toolbars and keys follow the state of the program between user
    // actions too, as the menus do when they open.
    m_idleUpdate = new QTimer(this);
    connect(m_idleUpdate, &QTimer::timeout, this, [this] { UpdateCommandUI(); });
    m_idleUpdate->start(250);
    // A key is matched against the commands' states as they are when it is
    // pressed, not at the last idle pass: Del right after Ctrl+A deletes.
    qApp->installEventFilter(this);
    return TRUE;
}

void CMainFrame::ReleaseCommandUI()
{
    if (m_commandUIHolds == 0 || --m_commandUIHolds > 0 || !m_commandUIStale)
        return;
    UpdateCommandUI();
    // A pass has just run: the next idle one a full period later.
    if (m_idleUpdate)
        m_idleUpdate->start();
}

QAction* CMainFrame::EnsureAction(UINT id)
{
    if (QAction* action = m_actions.value(id))
        return action;
    auto* action = new QAction(this);
    const QString text = StringTable::Find(MenuTextId(id)).value_or(QString());
    action->setText(text.section(u'\t', 0, 0));
    const QString tip = CommandTip(id);
    if (!tip.isEmpty())
        action->setToolTip(tip);
    action->setIcon(CommandIcon(kDesignerPictures, id, DesignerPictureColours(m_highColourIcons)));
    action->setObjectName(QStringLiteral("Command-%1").arg(id));
    // The keys work without the menu shown: the window holds every action.
    addAction(action);
    m_router->Bind(action, id);
    m_actions.insert(id, action);
    return action;
}

QAction* CMainFrame::GetAction(UINT id)
{
    if (QAction* action = m_actions.value(id))
        return action;
    if (!m_menuCommands.contains(id))
        return nullptr;
    QAction* action = EnsureAction(id);
    // Made between two passes: it shows the state a pass would give it.
    if (m_commandUIHolds == 0)
        m_router->Update(id);
    else
        m_commandUIStale = true;
    return action;
}

void CMainFrame::BuildMenus()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MenuBar"));
    bar->clear();
    // The menus of an earlier build (another language) go later: the command
    // that rebuilds them may have come from one of them.
    for (QMenu* old : bar->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly)) {
        old->setObjectName(QString());
        for (QMenu* sub : old->findChildren<QMenu*>())
            sub->setObjectName(QString());
        old->deleteLater();
    }

    // A command with keys or a button has its action from the start; the
    // other commands of the menus get theirs with the drop-down's items and
    // submenus, made when it first opens, as most are not opened soon after
    // the start, or when first asked for.
    m_unbuiltMenus.clear();
    m_menuCommands.clear();
    for (MenuNode& top : LoadMenuResource(IDR_MAINFRAME)) {
        QMenu* menu = bar->addMenu(LoadResString(top.textId));
        menu->setObjectName(top.name);
        NoteMenuCommands(top.children);
        m_unbuiltMenus.emplace_back(menu, std::move(top.children));
        connect(menu, &QMenu::aboutToShow, this, [this, menu] { BuildMenuContents(menu); });
        ConnectMenu(menu);
    }

    if (EnsureAction(ID_VIEW_APPLOOK_WIN_2000)->actionGroup() == nullptr) {
        auto* looks = new QActionGroup(this);
        for (UINT id = ID_VIEW_APPLOOK_WIN_2000; id <= ID_VIEW_APPLOOK_OFF_2007_AQUA; ++id) {
            QAction* action = EnsureAction(id);
            action->setCheckable(true);
            looks->addAction(action);
        }
    }
    AttachLanguageMenu();
    LoadAccelerators();
}

void CMainFrame::NoteMenuCommands(const std::vector<MenuNode>& nodes)
{
    for (const MenuNode& node : nodes) {
        if (node.kind == MenuNode::Kind::Item)
            m_menuCommands.insert(node.id);
        else if (node.kind == MenuNode::Kind::Popup)
            NoteMenuCommands(node.children);
    }
}

void CMainFrame::BuildMenuContents(QMenu* menu)
{
    const auto unbuilt = std::find_if(m_unbuiltMenus.begin(), m_unbuiltMenus.end(),
                                      [menu](const auto& entry) { return entry.first == menu; });
    if (unbuilt == m_unbuiltMenus.end())
        return;
    const std::vector<MenuNode> nodes = std::move(unbuilt->second);
    m_unbuiltMenus.erase(unbuilt);
    FillMenu(menu, nodes, [this](QMenu* into, const MenuNode& node) { into->addAction(EnsureAction(node.id)); });
    for (QMenu* sub : menu->findChildren<QMenu*>())
        ConnectMenu(sub);
}

void CMainFrame::BuildAllMenuContents()
{
    if (m_unbuiltMenus.empty())
        return;
    while (!m_unbuiltMenus.empty())
        BuildMenuContents(m_unbuiltMenus.front().first);
    // What the state takes out of the menus (or renames) goes as when they
    // open; an opening menu runs this pass itself.
    UpdateCommandUI();
}

void CMainFrame::ConnectMenu(QMenu* menu)
{
    // Every menu brings its items up to date when it opens.
    connect(menu, &QMenu::aboutToShow, this, [this] { UpdateCommandUI(); });
    if (menu->objectName() != QLatin1String("Toolbars"))
        return;
    connect(menu, &QMenu::aboutToShow, this, [this, menu] {
        menu->clear();
        // The frame's own bars: a pane's inner toolbar has no name of its
        // own and is no entry.
        for (QToolBar* tb : findChildren<QToolBar*>(Qt::FindDirectChildrenOnly))
            if (!tb->windowTitle().isEmpty())
                menu->addAction(tb->toggleViewAction());
        if (m_explorerDock)
            menu->addAction(m_explorerDock->toggleViewAction());
        menu->addSeparator();
        menu->addAction(EnsureAction(ID_VIEW_CUSTOMIZE));
    });
}

void CMainFrame::LoadAccelerators()
{
    // Keys of the accelerator table; several keys can carry one command. A
    // key no longer in the table must not keep its command.
    for (QAction* action : std::as_const(m_actions))
        action->setShortcuts({});
    QHash<UINT, QList<QKeySequence>> keys;
    QHash<QKeyCombination, unsigned> keypad;
    for (const AccelEntry& entry : LoadAcceleratorTable(IDR_MAINFRAME)) {
        keys[entry.id].append(entry.key);
        EnsureAction(entry.id);
        if (entry.key[0].keyboardModifiers() & Qt::KeypadModifier)
            keypad.insert(entry.key[0], entry.id);
    }
    for (auto it = keys.begin(); it != keys.end(); ++it)
        EnsureAction(it.key())->setShortcuts(it.value());
    if (!m_keypad)
        m_keypad = std::make_unique<CKeypadAccelerators>(*this, [this](unsigned id) { return GetAction(id); });
    m_keypad->SetKeys(keypad);
}

void CMainFrame::BuildToolBars()
{
    auto makeBar = [this](UINT titleId, const QString& objectName) {
        auto* bar = new QToolBar(LoadResString(titleId), this);
        bar->setObjectName(objectName);
        bar->setIconSize(QSize(16, 16));
        addToolBar(Qt::TopToolBarArea, bar);
        return bar;
    };
    m_standardBar = makeBar(IDS_TOOLBAR_STANDARD, QStringLiteral("Standard"));
    m_toolsBar = makeBar(IDS_TOOLBAR_TOOLS, QStringLiteral("Tools"));
    for (UINT id : LoadToolBarResource(IDR_MAINFRAME))
        id == 0 ? (void)m_standardBar->addSeparator() : m_standardBar->addAction(EnsureAction(id));
    for (UINT id : LoadToolBarResource(IDR_TOOLS))
        id == 0 ? (void)m_toolsBar->addSeparator() : m_toolsBar->addAction(EnsureAction(id));
    for (const ToolDef& def : kTools)
        EnsureAction(def.id)->setCheckable(true);
    EnsureAction(ID_TOOL_LOCK)->setCheckable(true);
}

QMenu* CMainFrame::createPopupMenu()
{
    QMenu* menu = QMainWindow::createPopupMenu();
    if (menu == nullptr)
        menu = new QMenu(this);
    menu->addSeparator();
    menu->addAction(EnsureAction(ID_VIEW_CUSTOMIZE));
    return menu;
}

void CMainFrame::BuildStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar"));
    m_statusPanes.clear();
    auto* message = new QLabel(LoadResString(IDS_IDLE_MESSAGE), bar);
    message->setObjectName(QStringLiteral("MessagePane"));
    bar->addWidget(message, 1);
    m_statusPanes.push_back(message);
    for (UINT id : {ID_INDICATOR_PAGE, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL}) {
        auto* pane = new QLabel(bar);
        pane->setObjectName(QStringLiteral("Indicator-%1").arg(id));
        // Sized for the longest text the pane shows.
        pane->setMinimumWidth(pane->fontMetrics().horizontalAdvance(LoadResString(id)) + 8);
        pane->setAlignment(Qt::AlignCenter);
        if (id != ID_INDICATOR_PAGE) {
            // The desktop does not tell us the lock keys' state: the
            // indicators stay greyed.
            pane->setText(LoadResString(id));
            pane->setEnabled(false);
        }
        bar->addPermanentWidget(pane);
        m_statusPanes.push_back(pane);
    }
    EnsureAction(ID_VIEW_STATUS_BAR)->setCheckable(true);
}

void CMainFrame::ShowStatusMessage(const QString& text)
{
    if (QLabel* message = GetStatusPane(0))
        message->setText(text);
}

void CMainFrame::ShowIdleMessage()
{
    ShowStatusMessage(LoadResString(IDS_IDLE_MESSAGE));
}

QLabel* CMainFrame::GetStatusPane(int index) const
{
    return index >= 0 && index < int(m_statusPanes.size()) ? m_statusPanes[size_t(index)] : nullptr;
}

void CMainFrame::BuildClient()
{
    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->setObjectName(QStringLiteral("Splitter"));
    m_splitter->setChildrenCollapsible(true);
    for (int column = 0; column < 2; ++column) {
        auto* pane = new QWidget(m_splitter);
        pane->setObjectName(column == 0 ? QStringLiteral("InputPane") : QStringLiteral("OutputPane"));
        pane->setAutoFillBackground(true);
        QPalette palette = pane->palette();
        palette.setColor(QPalette::Window, Qt::white);
        pane->setPalette(palette);
        m_splitter->addWidget(pane);
    }
    setCentralWidget(m_splitter);
    m_splitterReady = TRUE;
    m_activeColumn = 1;
}

void CMainFrame::BuildExplorerDock()
{
    m_explorerDock = new QDockWidget(LoadResString(IDS_EXPLORER), this);
    m_explorerDock->setObjectName(QStringLiteral("Explorer"));
    m_explorerDock->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable
                                | QDockWidget::DockWidgetFloatable);
    auto* placeholder = new QWidget(m_explorerDock);
    placeholder->setMinimumSize(200, 200);
    m_explorerDock->setWidget(placeholder);
    addDockWidget(Qt::LeftDockWidgetArea, m_explorerDock);
    // Without the explorer's own code the dock has nothing to show.
    m_explorerDock->setVisible(m_explorer != nullptr);
    if (m_explorer)
        m_explorerDock->setWidget(m_explorer->GetWidget());
    EnsureAction(ID_VIEW_EXPLORER)->setCheckable(true);
}

// ---------------------------------------------------------------- document

void CMainFrame::SetDocument(CDesignerDoc* doc)
{
    if (m_pDocument == doc)
        return;
    if (m_pDocument)
        m_pDocument->RemoveChangeListener(this);
    m_pDocument = doc;
    if (doc) {
        doc->AddChangeListener(this);
        FrameDocType = doc->GetDocType();
        // A new document posts no type message when it is an ordinary one.
        if (FrameDocType != 1)
            FollowDocTypeInPanes();
    }
    for (int column = 0; column < 2; ++column)
        if (auto* pane = dynamic_cast<CDesignView*>(GetPaneView(column)))
            pane->SetDocument(doc);
    if (m_explorer)
        m_explorer->SetDocument(doc);
    if (m_findDialog) {
        m_findDialog->SetDocument(doc);
        m_findDocument = doc;
    }
    UpdateFrameTitle();
    UpdateCommandUI();
}

void CMainFrame::OnTitleChanged(CDesignerDoc* doc)
{
    if (doc != m_pDocument)
        return;
    UpdateFrameTitle();
    if (m_explorer)
        m_explorer->OnTitleChanged(doc->GetTitle());
}

void CMainFrame::UpdateFrameTitle()
{
    const QString program = LoadResString(AppString::AppTitle);
    const QString title = m_pDocument ? m_pDocument->GetTitle() : QString();
    // The program's name alone while the document has none.
    setWindowTitle(title.isEmpty() ? program : title + QStringLiteral(" - ") + program);
}

namespace {

// A step told as one whose tree changed: an element the sheet shows may
// have gone without its own hint.
bool RemovedElementsHeldBack(LPARAM hint, CObject* object)
{
    const auto* change = dynamic_cast<const CElementsChange*>(object);
    return hint == DocumentHint::ElementsChanged && (change == nullptr || change->TreeChanged());
}

} // namespace

void CMainFrame::OnDocumentChanged(LPARAM hint, const void* sender, CObject* element)
{
    if (m_findDialog)
        m_findDialog->OnDocumentHint(hint, element);
    if (m_explorer && !m_explorer->IsSender(sender))
        m_explorer->OnDocumentHint(element, hint);
    if (m_propertySheet && !m_propertySheet->IsSender(sender)) {
        if (hint == DocumentHint::SelectionChanged)
            m_propertySheet->SetElement(dynamic_cast<CFormElement*>(element));
        else if (hint == DocumentHint::RestoreEnds || RemovedElementsHeldBack(hint, element))
            // The explorer has put back the selection of the snapshot, or
            // kept it where it remains; the sheet shows what it shows.
            m_propertySheet->SetElement(m_explorer ? m_explorer->GetSelectedElement() : nullptr);
        else if (hint == DocumentHint::NewOrOpenDone)
            m_propertySheet->SetElement(nullptr);
        else if (hint == DocumentHint::ElementRemoved)
            m_propertySheet->OnElementRemoved(dynamic_cast<CFormElement*>(element));
    }
}

void CMainFrame::OnSetDocType(CView*, int docType, CDesignerDoc* doc)
{
    // The type message is handled later, as the document posts it.
    QCoreApplication::postEvent(this,
                                new CRegisteredMessageEvent(RegisteredMessages::SetDocType(), std::uintptr_t(docType),
                                                            reinterpret_cast<std::intptr_t>(doc)));
}

void CMainFrame::OnSetDocTypeMessage(std::intptr_t lParam)
{
    // Only the frame's own document is trusted: the number may name a
    // document that closed since the message was posted.
    auto* doc = reinterpret_cast<CDesignerDoc*>(lParam);
    if (!doc || doc != m_pDocument)
        return;
    FrameDocType = doc->GetDocType();
    FollowDocTypeInPanes();
    UpdateCommandUI();
}

void CMainFrame::FollowDocTypeInPanes()
{
    const auto [w0, w1] = GetColumnWidths();
    const int total = w0 + w1;
    if (FrameDocType == 1) {
        if (!m_outputShareBeforeXml && total > 0)
            m_outputShareBeforeXml = double(w1) / total;
        SetColumnWidths(total, 0);
    } else if (m_outputShareBeforeXml) {
        const int output = int(total * *m_outputShareBeforeXml);
        m_outputShareBeforeXml.reset();
        SetColumnWidths(total - output, output);
    }
}

void CMainFrame::OnElementsRevalidated(CDesignerDoc*)
{
    RefreshPropertySheet();
}

void CMainFrame::OnDocumentClosing(CDesignerDoc* doc)
{
    if (m_findDialog)
        m_findDialog.reset();
    if (doc == m_pDocument)
        SetDocument(nullptr);
}

// ---------------------------------------------------------------- spooled file
void CMainFrame::TurnSpooledPage(bool next)
{
    // A page turn marks the document modified but is no undo step.
    if (m_pDocument)
        next ? m_pDocument->OnNextSpooledPage() : m_pDocument->OnPrevSpooledPage();
}

// ---------------------------------------------------------------- saving

void CMainFrame::OnFileSave()
{
    if (!m_pDocument)
        return;
    // An untitled document's save chooser starts in the documents' folder.
    const QString folder = Preferences().DefaultDocDirectory;
    if (!folder.isEmpty())
        QDir::setCurrent(folder);
    const QString before = m_pDocument->GetPathName();
    const SaveChooserFolderScope chooser(SaveChooserFolderScope::FolderFor(before, folder));
    const BOOL saved = m_pDocument->DoFileSave();
    if (saved && m_pDocument->GetPathName() != before)
        RememberSavedDocument();
}

void CMainFrame::OnFileSaveAs()
{
    if (!m_pDocument)
        return;
    const SaveChooserFolderScope chooser(
        SaveChooserFolderScope::FolderFor(m_pDocument->GetPathName(), Preferences().DefaultDocDirectory));
    if (m_pDocument->DoSave(QString(), TRUE))
        RememberSavedDocument();
}

void CMainFrame::RememberSavedDocument()
{
    // A name the user chose is one to come back to, as one opened is.
    if (auto* app = CWVDDesignerApp::Instance(); app != nullptr && m_pDocument != nullptr)
        app->AddToRecentFileList(m_pDocument->GetPathName());
}

BOOL CMainFrame::CanCloseFrame()
{
    return !m_pDocument || m_pDocument->SaveModified();
}

void CMainFrame::ApplyDefaultGeometry()
{
    const QScreen* where = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!where)
        return;
    const QRect available = where->availableGeometry();
    QRect frame(QPoint(0, 0), available.size() * 3 / 4);
    frame.moveCenter(available.center());
    // The element property sheet first comes beside the window, where it
    // covers none of its work: room at the right for it, as long as the
    // window keeps a width to work in.
    const auto roomAtRight = [&] { return available.right() - frame.right(); };
    if (roomAtRight() < kSheetRoom)
        frame.moveLeft(std::max(available.left(), available.right() + 1 - frame.width() - kSheetRoom));
    if (roomAtRight() < kSheetRoom && available.width() - kSheetRoom >= kNarrowestDefaultWidth)
        frame.setWidth(available.width() - kSheetRoom);
    resize(frame.size());
    move(frame.topLeft());
}

// ---------------------------------------------------------------- tools

void CMainFrame::BroadcastSetTool(WORD tool)
{
    const QEvent::Type type = RegisteredMessages::SetTool();
    for (QWidget* child : findChildren<QWidget*>()) {
        CRegisteredMessageEvent event(type, 0, tool);
        QCoreApplication::sendEvent(child, &event);
    }
    emit toolChanged(tool);
}

void CMainFrame::SetCurrentTool(WORD tool)
{
    CurrentTool = tool;
    BroadcastSetTool(tool);
}

void CMainFrame::ResetToolUnlessLocked()
{
    if (ToolLock)
        return;
    SetCurrentTool(0);
}

void CMainFrame::OnToolCommand(UINT id)
{
    if (const ToolDef* def = FindTool(id))
        SetCurrentTool(def->tool);
}

void CMainFrame::OnUpdateTool(CCmdUI& ui)
{
    const ToolDef* def = FindTool(ui.m_nID);
    if (!def)
        return;
    bool enabled = true;
    switch (def->rule) {
    case ToolRule::Always:
        break;
    case ToolRule::AnyDocument:
        enabled = m_pDocument != nullptr;
        break;
    case ToolRule::SpooledFileDocument:
        enabled = m_pDocument && m_pDocument->GetDocType() == 0;
        break;
    case ToolRule::XmlDocument:
        enabled = m_pDocument && m_pDocument->GetDocType() == 1;
        break;
    }
    ui.Enable(enabled);
    if (!enabled && CurrentTool == def->tool)
        SetCurrentTool(0);
    ui.SetCheck(CurrentTool == def->tool ? 1 : 0);
}

// ---------------------------------------------------------------- handlers

void CMainFrame::RegisterHandlers()
{
    OnCommandRange(ID_TOOL_FIRST, ID_TOOL_LAST, [this](UINT id) {
        if (id == ID_TOOL_LOCK)
            ToolLock = !ToolLock;
        else
            OnToolCommand(id);
    });
    OnUpdateRange(ID_TOOL_FIRST, ID_TOOL_LAST, [this](CCmdUI& ui) {
        if (ui.m_nID == ID_TOOL_LOCK)
            ui.SetCheck(ToolLock ? 1 : 0);
        else if (FindTool(ui.m_nID))
            OnUpdateTool(ui);
        else
            ui.Enable(FALSE); // the unused numbers inside the range
    });

    OnCommandRange(ID_VIEW_BOTH_PANES, ID_VIEW_INPUT_PANE, [this](UINT id) { OnPaneCommand(id); });
    OnUpdateRange(ID_VIEW_BOTH_PANES, ID_VIEW_INPUT_PANE, [this](CCmdUI& ui) { ui.Enable(FrameDocType != 1); });

    OnCommand(ID_VIEW_EXPLORER, [this] {
        if (m_explorer && m_explorerDock)
            m_explorerDock->setVisible(!m_explorerDock->isVisible());
    });
    OnUpdate(ID_VIEW_EXPLORER, [this](CCmdUI& ui) {
        ui.Enable(m_explorer != nullptr);
        ui.SetCheck(m_explorer && m_explorerDock && m_explorerDock->isVisible() ? 1 : 0);
    });

    OnCommand(ID_EDIT_PROPERTIES, [this] { ShowPropertySheet(); });
    OnUpdate(ID_EDIT_PROPERTIES, [this](CCmdUI& ui) { ui.Enable(HasPropertySheet()); });
    OnCommand(ID_EXPLORER_VIEW_PROPERTIES, [this] { TogglePropertySheet(); });
    OnUpdate(ID_EXPLORER_VIEW_PROPERTIES, [this](CCmdUI& ui) {
        ui.Enable(HasPropertySheet());
        ui.SetCheck(IsPropertySheetShown() ? 1 : 0);
    });

    OnCommand(ID_EDIT_FIND, [this] { ShowFindReplace(m_pDocument); });
    OnUpdate(ID_EDIT_FIND, [this](CCmdUI& ui) { ui.Enable(m_pDocument && (m_findDialog || m_findFactory)); });

    OnCommand(ID_VIEW_FULL_SCREEN, [this] { ToggleFullScreen(); });
    OnUpdate(ID_VIEW_FULL_SCREEN, [this](CCmdUI& ui) { ui.SetCheck(m_fullScreen ? 1 : 0); });

    OnCommandRange(ID_VIEW_APPLOOK_WIN_2000, ID_VIEW_APPLOOK_OFF_2007_AQUA,
                   [this](UINT id) { SetApplicationLook(id); });
    OnUpdateRange(ID_VIEW_APPLOOK_WIN_2000, ID_VIEW_APPLOOK_OFF_2007_AQUA,
                  [this](CCmdUI& ui) { ui.SetRadio(m_applicationLook == ui.m_nID); });

    OnCommand(ID_VIEW_CUSTOMIZE, [this] {
        CCustomizeDlg dialog(*this);
        dialog.exec();
    });

    OnCommand(ID_VIEW_STATUS_BAR, [this] { statusBar()->setVisible(!statusBar()->isVisible()); });
    OnUpdate(ID_VIEW_STATUS_BAR, [this](CCmdUI& ui) { ui.SetCheck(statusBar()->isVisible() ? 1 : 0); });

    OnCommand(ID_VIEW_NEXT_PAGE, [this] { TurnSpooledPage(true); });
    OnUpdate(ID_VIEW_NEXT_PAGE, [this](CCmdUI& ui) { ui.Enable(m_pDocument && m_pDocument->CanNextSpooledPage()); });
    OnCommand(ID_VIEW_PREV_PAGE, [this] { TurnSpooledPage(false); });
    OnUpdate(ID_VIEW_PREV_PAGE, [this](CCmdUI& ui) { ui.Enable(m_pDocument && m_pDocument->CanPrevSpooledPage()); });
    OnCommand(ID_FILE_SAVE, [this] { OnFileSave(); });
    OnUpdate(ID_FILE_SAVE, [this](CCmdUI& ui) { ui.Enable(m_pDocument && m_pDocument->IsModified()); });
    OnCommand(ID_FILE_SAVE_AS, [this] { OnFileSaveAs(); });
    OnUpdate(ID_FILE_SAVE_AS, [this](CCmdUI& ui) { ui.Enable(m_pDocument && m_pDocument->IsReady()); });
    OnCommand(ID_EDIT_UNDO, [this] {
        if (m_pDocument)
            m_pDocument->OnEditUndo();
    });
    OnUpdate(ID_EDIT_UNDO, [this](CCmdUI& ui) { ui.Enable(m_pDocument && m_pDocument->CanUndo()); });
    OnCommand(ID_EDIT_REDO, [this] {
        if (m_pDocument)
            m_pDocument->OnEditRedo();
    });
    OnUpdate(ID_EDIT_REDO, [this](CCmdUI& ui) { ui.Enable(m_pDocument && m_pDocument->CanRedo()); });
    // A document's own handler of the page pane comes first on the route.
    OnUpdate(ID_INDICATOR_PAGE, [this](CCmdUI& ui) {
        ui.Enable(m_pDocument != nullptr);
        ui.SetText(m_pDocument ? m_pDocument->GetSpooledPageIndicator() : QString());
    });
    RegisterWindowAndHelpHandlers();
    RegisterLanguageHandlers();
}

std::vector<CCmdTarget*> CMainFrame::RouteTargets() const
{
    std::vector<CCmdTarget*> chain;
    const QWidget* focus = QApplication::focusWidget();
    if (qobject_cast<const QMenuBar*>(focus) != nullptr || qobject_cast<const QMenu*>(focus) != nullptr)
        focus = FocusBeforeMenuBar();
    if (m_explorer && m_explorerDock && IsAncestorOrSelf(m_explorerDock, focus))
        chain.push_back(m_explorer->GetCmdTarget());
    if (m_activeColumn >= 0 && m_activeColumn < 2)
        chain.push_back(m_paneTargets[m_activeColumn]);
    if (m_pDocument)
        chain.push_back(m_documentTarget);
    chain.push_back(const_cast<CMainFrame*>(this));
    chain.push_back(m_application);
    return chain;
}

BOOL CMainFrame::ExecuteCommand(UINT id)
{
    const BOOL handled = m_router->Execute(id);
    UpdateCommandUI();
    return handled;
}

void CMainFrame::UpdateCommandUI()
{
    if (m_commandUIHolds > 0) {
        m_commandUIStale = true;
        return;
    }
    m_commandUIStale = false;
    const WORD toolBefore = CurrentTool;
    m_router->UpdateAll();
    // A tool that fell back to Select during the pass: the items already
    // passed show the old tool.
    if (CurrentTool != toolBefore)
        for (UINT id = ID_TOOL_FIRST; id <= ID_TOOL_LAST; ++id)
            m_router->Update(id);
    // The status panes are no actions: their texts come from the same pass.
    if (QLabel* page = GetStatusPane(1)) {
        const CCmdUI ui = m_router->Query(ID_INDICATOR_PAGE);
        page->setText(ui.GetText().value_or(QString()));
        page->setEnabled(ui.IsEnabled());
    }
}

QMenu* CMainFrame::GetMenu(const QString& objectName)
{
    BuildAllMenuContents();
    return menuBar()->findChild<QMenu*>(objectName);
}

// ---------------------------------------------------------------- looks

void CMainFrame::SetApplicationLook(UINT look)
{
    CWaitCursor wait;
    setUpdatesEnabled(false);
    m_applicationLook = look;
    if (const auto key = OpenStateSection(m_stateSection, true))
        kwvd::RegistryStore::Instance().WriteValue(*key, kApplicationLook, kwvd::RegistryValue::Number(look));

    const LookChoice choice = ChooseLook(look, ScreenDepth());
    m_highColourIcons = choice.highColourIcons;
    m_smartDocking = choice.smartDocking;
    m_toolsBitmap = choice.toolsBitmap;
    m_standardBitmap = choice.standardBitmap;

    ApplyLookStyle(look, choice.styleName);

    if (!m_userToolBars->HasUserImages() && !Preferences().ApplicationDataDirectory.isEmpty())
        m_userToolBars->LoadUserImages(Preferences().ApplicationDataDirectory + QStringLiteral("/UserImages.bmp"));

    // A picture depends on the look only through its colours.
    if (m_actionIconsHighColour != m_highColourIcons) {
        m_actionIconsHighColour = m_highColourIcons;
        for (auto it = m_actions.begin(); it != m_actions.end(); ++it)
            it.value()->setIcon(CommandIcon(kDesignerPictures, it.key(), DesignerPictureColours(m_highColourIcons)));
    }
    if (m_explorer)
        m_explorer->OnChangeVisualStyle();
    setUpdatesEnabled(true);
    update();
}

int CMainFrame::ScreenDepth() const
{
    if (m_screenDepthOverride != 0)
        return m_screenDepthOverride;
    // The screen a window not yet shown will open on, asked without
    // QWidget::screen(), which sets the window's top-level data up early.
    const QScreen* where = windowHandle() != nullptr ? screen() : QGuiApplication::screenAt(geometry().center());
    if (where == nullptr)
        where = QGuiApplication::primaryScreen();
    return where != nullptr ? where->depth() : 32;
}

// ---------------------------------------------------------------- events

bool CMainFrame::event(QEvent* e)
{
    if (e->type() == RegisteredMessages::SetDocType()) {
        OnSetDocTypeMessage(static_cast<CRegisteredMessageEvent*>(e)->LParam());
        return true;
    }
    if (e->type() == RegisteredMessages::ActivatePropertiesSheet()) {
        ShowPropertySheet();
        return true;
    }
    if (e->type() == QEvent::KeyPress && m_fullScreen && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
        ToggleFullScreen();
        return true;
    }
    return QMainWindow::event(e);
}

QWidget* CMainFrame::FocusBeforeMenuBar() const
{
    return m_focusBeforeMenuBar ? m_focusBeforeMenuBar.data() : m_focusBeforeMenuBarOwner.data();
}

void CMainFrame::KeyboardBackFromMenuBar()
{
    QMenuBar* bar = menuBar();
    // Still in its keyboard mode (a title marked) or a menu open: the bar's.
    if (QApplication::focusWidget() != bar || bar->activeAction() != nullptr
        || QApplication::activePopupWidget() != nullptr)
        return;
    if (QWidget* back = FocusBeforeMenuBar(); back != nullptr && back->isVisible())
        back->setFocus(Qt::OtherFocusReason);
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* e)
{
    if ((e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease) && watched == menuBar())
        QTimer::singleShot(0, this, [this] { KeyboardBackFromMenuBar(); });
    // Every key reaches the focus widget as a shortcut override before the
    // program's keys are matched.
    if (e->type() == QEvent::ShortcutOverride && watched->isWidgetType()
        && static_cast<QWidget*>(watched)->window() == this)
        UpdateCommandUI();
    return QMainWindow::eventFilter(watched, e);
}

void CMainFrame::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::WindowStateChange) {
        std::vector<QWidget*> windows;
        if (IsPropertySheetShown())
            windows.push_back(m_propertySheet->GetWidget());
        if (m_findDialog)
            windows.push_back(m_findDialog->GetWidget());
        if (isMinimized()) {
            for (QWidget* window : windows) {
                if (window && window->isVisible()) {
                    window->hide();
                    window->setProperty("kwvdHiddenByMinimise", true);
                }
            }
        } else {
            for (QWidget* window : windows) {
                if (window && window->property("kwvdHiddenByMinimise").toBool()) {
                    window->setProperty("kwvdHiddenByMinimise", false);
                    window->show();
                }
            }
        }
    }
    QMainWindow::changeEvent(e);
}

void CMainFrame::resizeEvent(QResizeEvent* e)
{
    const double ratio = ColumnRatio();
    QMainWindow::resizeEvent(e);
    if (m_splitterReady && !isMinimized() && m_splitter) {
        // The splitter takes its new width at once, so the ratio is put
        // back on what it now has.
        m_splitter->resize(centralWidget() ? centralWidget()->size() : m_splitter->size());
        ApplyColumnRatio(ratio);
    }
}

void CMainFrame::closeEvent(QCloseEvent* e)
{
    // The close box, Alt+F4, Exit and the end of the session all come here:
    // a modified document is never dropped without the question.
    if (!CanCloseFrame()) {
        e->ignore();
        return;
    }
    m_findDialog.reset();
    SaveWorkspaceState();
    QMainWindow::closeEvent(e);
}
