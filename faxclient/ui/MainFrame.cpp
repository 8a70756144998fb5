#include "faxclient/ui/MainFrame.h"
#include "faxclient/ui/MainFrameShared.h"

#include "faxclient/ClientStrings.h"
#include "faxclient/FaxClientClasses.h"
#include "faxclient/QorClientApp.h"
#include "faxclient/QueueDoc.h"
#include "faxclient/ui/ClientCommandIds.h"
#include "faxclient/ui/ClientDialogSupport.h"
#include "faxclient/ui/ClientHelp.h"
#include "faxclient/ui/ClientOptionsSheet.h"
#include "faxclient/ui/ClientPictures.h"
#include "faxclient/ui/MessageWnd.h"
#include "faxclient/ui/SelectSystemDlg.h"
#include "platform/app/CommandRouter.h"
#include "platform/app/DialogHelpKey.h"
#include "platform/app/MenuCommandHelp.h"
#include "platform/app/Printing.h"
#include "platform/framework/Clock.h"
#include "platform/framework/Cp1252.h"
#include "platform/help/HtmlHelp.h"
#include "platform/registry/RegistryStore.h"
#include "platform/ui/PromptHelpers.h"
#include "platform/ui/StringTable.h"
#include "platform/ui/qt/DialogBinder.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWindowStateChangeEvent>

#include <algorithm>
#include <functional>
#include <utility>

namespace {

CMainFrame* g_mainFrame = nullptr;

// The view a child window shows: its widget, or the first window inside it
// that says what kind of view it is.
QObject* ViewOf(QMdiSubWindow* child)
{
    if (child == nullptr || child->widget() == nullptr)
        return nullptr;
    QWidget* widget = child->widget();
    if (dynamic_cast<CClientViewKind*>(widget) != nullptr)
        return widget;
    for (QWidget* inner : widget->findChildren<QWidget*>())
        if (dynamic_cast<CClientViewKind*>(inner) != nullptr)
            return inner;
    return widget;
}

// The help topics of commands and of the main window.
constexpr DWORD kCommandHelpBase = 0x10000;
constexpr DWORD kWindowHelpBase = 0x20000;

// A child window's topic is that of its kind of window; outside one, the
// main window's.
DWORD WindowHelpContext(QMdiSubWindow* child, const QObject* frame)
{
    switch (child != nullptr ? LayoutOf(ViewOf(child), frame) : ToolbarLayout::Default) {
    case ToolbarLayout::Queue:
        return kWindowHelpBase + IDR_QUEUETYPE;
    case ToolbarLayout::Fax:
        return kWindowHelpBase + IDR_FAXTYPE;
    case ToolbarLayout::Default:
        break;
    }
    return kWindowHelpBase + IDR_MAINFRAME;
}

// Takes the application's events while a mode lasts.
class ModeFilter : public QObject
{
public:
    using Handler = std::function<bool(QObject*, QEvent*)>;
    ModeFilter(QObject* parent, Handler handler) : QObject(parent), m_handler(std::move(handler))
    {
        qApp->installEventFilter(this);
    }
    ~ModeFilter() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override { return m_handler(watched, event); }

private:
    Handler m_handler;
};

bool IsToggled(const QWidget* bar)
{
    return bar != nullptr && !bar->isHidden();
}

} // namespace

CMainFrame::CMainFrame(CQorClientApp* app) : m_app(app)
{
    RegisterFaxClientClasses();
    RegisterClientStrings();
    RegisterClientDataClasses();
    RegisterCommandPrompts();
    g_mainFrame = this;
    setObjectName(QStringLiteral("MainFrame"));
    setWindowTitle(QStringLiteral("Client"));
    m_hostTimeOffset = app != nullptr ? app->Conversation().HostTimeOffset() : 0;
    m_router = std::make_unique<CCommandRouter>([this] { return RouteTargets(); });
    m_mdiArea = new QMdiArea(this);
    m_mdiArea->setObjectName(QStringLiteral("MdiArea"));
    setCentralWidget(m_mdiArea);
    connect(m_mdiArea, &QMdiArea::subWindowActivated, this, [this] { OnSubWindowActivated(); });
    m_toolbarView = this;
    m_previousHelpHandler = SetHelpRequestHandler(&CMainFrame::ShowHelpFor);
    // F1 in a box or chooser without a Help button: its topic, else the one
    // of what opened it.
    ProgramHelpTopics topics;
    topics.show = [](DWORD context) { ShowClientHelp(context); };
    topics.hasTopic = [](DWORD context) { return kwvd::HelpHasTopic(ClientHelpFilePath(), context); };
    topics.dialogBase = kDialogHelpBase;
    topics.commandContext = [](UINT command) { return kCommandHelpBase + command; };
    topics.windowContext = [](QWidget*) {
        const CMainFrame* frame = CMainFrame::Instance();
        return WindowHelpContext(frame != nullptr ? frame->m_mdiArea->currentSubWindow() : nullptr, frame);
    };
    // Alt keys type into no field, Qt's choosers' included: one may open
    // before any dialog of ours.
    KeepAltKeysFromTextFields();
    InstallDialogHelpKey(TopicOfWhatOpenedIt(std::move(topics)));
    RegisterHandlers();
}

CMainFrame::~CMainFrame()
{
    // The MDI area outlives this body and tells of its windows going while
    // Qt tears the children down: nothing of this frame may answer then.
    if (m_mdiArea != nullptr)
        m_mdiArea->disconnect(this);
    EndContextHelpMode();
    if (m_created && !m_destroyed)
        OnDestroy();
    SetHelpRequestHandler(m_previousHelpHandler);
    if (g_mainFrame == this)
        g_mainFrame = nullptr;
}

CMainFrame* CMainFrame::Instance()
{
    return g_mainFrame;
}

// ---------------------------------------------------------------- creation

QPrinter* CMainFrame::Printer() const
{
    if (!m_printer && m_created)
        m_printer = kwvd::MakePrinterOrSayWhyNot();
    return m_printer.get();
}

BOOL CMainFrame::OnCreate()
{
    LoadSettings();
    BuildMenus();
    BuildToolBar();
    BuildStatusBar();
    if (m_toolBar == nullptr || m_statusPanes.size() != 4)
        return FALSE;
    m_toolBar->setVisible(m_settings.Toolbar != 0);
    statusBar()->setVisible(m_settings.Statusbar != 0);
    m_created = true;
    UpdateCommandUI();
    // The bars and panes follow the program between user actions too, as
    // the menus do when they open.
    auto* idle = new QTimer(this);
    connect(idle, &QTimer::timeout, this, [this] { UpdateCommandUI(); });
    idle->start(250);
    return TRUE;
}

void CMainFrame::OnDestroy()
{
    if (m_destroyed || !m_created)
        return;
    m_destroyed = true;
    WriteKeptState();
    if (m_app != nullptr)
        m_app->Conversation().StopHostConversation();
    delete m_thumbnail.data();
    delete m_messageWnd;
    m_messageWnd = nullptr;
    m_clientData.columns.clear();
}

void CMainFrame::SaveKeptState()
{
    if (m_created && !m_destroyed)
        WriteKeptState();
}

void CMainFrame::WriteKeptState()
{
    // A frame never shown (the program ended during a start-up box) has no
    // place of its own: the one the user left stays.
    if (m_everShown)
        WriteWindowPlace();
    m_settings.Toolbar = IsToggled(m_toolBar) ? 1 : 0;
    m_settings.Statusbar = IsToggled(statusBar()) ? 1 : 0;
    SaveSettings();
}

void CMainFrame::WriteWindowPlace()
{
    const Qt::WindowStates state = windowState();
    if (state & Qt::WindowMinimized) {
        m_settings.Iconic = 1;
        // Minimised from maximised: it restores to maximised.
        m_settings.Maximised = (state & Qt::WindowMaximized) ? 1 : 0;
    } else {
        m_settings.Iconic = 0;
        m_settings.Maximised = (state & Qt::WindowMaximized) ? 1 : 0;
    }
    QRect normal = normalGeometry().isValid() ? normalGeometry() : geometry();
    // Kept with the frame's corner, as the placement puts it back. A window
    // that restores to maximised keeps the rectangle it was given, unless it
    // was shown normal since: then its normal rectangle is the inside's.
    if (!(state & Qt::WindowMaximized))
        normal.translate(frameGeometry().topLeft() - geometry().topLeft());
    else if (m_normalFrameOffset)
        normal.translate(-*m_normalFrameOffset);
    m_settings.Rect = kwvd::Rect::FromQRect(normal);
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    if (m_closeDocuments)
        m_closeDocuments();
    // Each remaining window is asked; one that stays keeps the frame.
    m_mdiArea->closeAllSubWindows();
    const QList<QMdiSubWindow*> left = m_mdiArea->subWindowList();
    if (std::any_of(left.begin(), left.end(), [](const QMdiSubWindow* window) { return window->isVisible(); })) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
    if (event->isAccepted())
        OnDestroy();
}

// ---------------------------------------------------------------- settings

void CMainFrame::LoadSettings()
{
    m_settings.Load();
    SerializeClientData("load");
}

void CMainFrame::SaveSettings()
{
    // A profile that cannot be written (a read-only or full settings folder)
    // would come back as it was at the next start: the user is told once.
    if (!m_settings.Save()) {
        const QString where = QStringLiteral("HKEY_CURRENT_USER\\") + ClientProfileKeyPath();
        AfxMessageBox(QStringLiteral("The settings could not be saved under %1 (%2).")
                          .arg(where, kwvd::RegistryStore::Instance().FilePath(kwvd::RegistryRoot::CurrentUser)),
                      MB_ICONEXCLAMATION);
    }
    SerializeClientData("store");
}

void CMainFrame::SerializeClientData(const char* request)
{
    const QString path = ClientDataPath(m_settings.DataFilePath);
    if (qstrcmp(request, "load") == 0)
        m_clientDataFile.Load(path, m_clientData);
    else if (qstrcmp(request, "store") == 0)
        m_clientDataFile.Store(path, m_clientData);
}

void CMainFrame::AddUserName(const QString& name)
{
    const std::string narrow = kwvd::ToCp1252(name);
    std::vector<std::string>& names = m_clientData.userNames;
    if (std::find(names.begin(), names.end(), narrow) == names.end())
        names.push_back(narrow);
}

void CMainFrame::SetSystemName(const QString& systemName)
{
    m_settings.SetSystemName(systemName);
}

std::optional<QString> CMainFrame::SelectSystem()
{
    return CSelectSystemDlg::ChooseSystem(this);
}

// ---------------------------------------------------------------- messages

CMessageWnd* CMainFrame::MessageWindow()
{
    if (m_messageWnd == nullptr && m_created && !m_destroyed)
        m_messageWnd = new CMessageWnd(this);
    return m_messageWnd;
}

void CMainFrame::ShowMessage(const QString& text, int icon)
{
    m_messageText = text;
    if (m_settings.ShowMessages != 0 && m_created && !m_destroyed) {
        if (!text.isEmpty())
            MessageWindow()->ShowText(text, icon);
        else if (m_messageWnd != nullptr)
            m_messageWnd->HideText();
        return;
    }
    if (MessagePane* pane = PaneZero(m_statusPanes)) {
        pane->setTextClearingBar(text);
        m_prompting = false;
        statusBar()->repaint();
    }
}

void CMainFrame::SetPaneZeroText(const QString& text)
{
    MessagePane* pane = PaneZero(m_statusPanes);
    if (pane == nullptr)
        return;
    if (m_prompting)
        m_textBeforePrompt = text;
    else
        pane->setText(text);
}

bool CMainFrame::event(QEvent* event)
{
    if (event->type() != QEvent::StatusTip)
        return QMainWindow::event(event);
    MessagePane* pane = PaneZero(m_statusPanes);
    if (pane == nullptr)
        return true;
    const QString tip = static_cast<QStatusTipEvent*>(event)->tip();
    if (!tip.isEmpty()) {
        if (!m_prompting)
            m_textBeforePrompt = pane->text();
        m_prompting = true;
        pane->setText(tip);
    } else if (m_prompting) {
        m_prompting = false;
        pane->setText(m_textBeforePrompt);
    }
    return true;
}

void CMainFrame::ToggleMessageWindow()
{
    m_settings.ShowMessages = m_settings.ShowMessages != 0 ? 0 : 1;
    // A text left in the window would stay there: the clearing call that
    // follows goes to the status bar.
    if (m_settings.ShowMessages == 0 && m_messageWnd != nullptr)
        m_messageWnd->HideText();
}

void CMainFrame::SetPageIndicator(WORD page, WORD count, bool whole, const QObject* owner)
{
    m_pageNumber = page;
    m_pageCount = count;
    m_pageCountKnown = whole;
    m_pageIndicatorOwner = page != 0 ? owner : nullptr;
    UpdateStatusPanes();
}

void CMainFrame::ForgetPageIndicator(const QObject* owner)
{
    if (owner != nullptr && owner == m_pageIndicatorOwner)
        SetPageIndicator(0, 0);
}

// ---------------------------------------------------------------- windows

void CMainFrame::GetMDIClientRect(kwvd::Rect& rect) const
{
    int height = this->height();
    // The menu bar lies outside the client area of the system's frames.
    if (menuWidget() != nullptr && !menuWidget()->isHidden())
        height -= menuWidget()->height();
    if (IsToggled(statusBar()))
        height -= statusBar()->height();
    if (IsToggled(m_toolBar))
        height -= m_toolBar->height();
    rect = kwvd::Rect(0, 0, width(), height);
}

void CMainFrame::ShowMainWindow()
{
    // Minimised from maximised it comes back maximised.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

void CMainFrame::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange)
        return;
    const auto* change = static_cast<QWindowStateChangeEvent*>(event);
    if (isMinimized())
        OnSize(CFrameSizedEvent::SIZE_MINIMIZED);
    else if (change->oldState() & Qt::WindowMinimized)
        OnSize(isMaximized() ? CFrameSizedEvent::SIZE_MAXIMIZED : CFrameSizedEvent::SIZE_RESTORED);
    if (m_messageWnd != nullptr)
        m_messageWnd->FollowFrame(isVisible() && !isMinimized());
}

void CMainFrame::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    m_everShown = true;
    if (m_messageWnd != nullptr)
        m_messageWnd->FollowFrame(!isMinimized());
}

void CMainFrame::hideEvent(QHideEvent* event)
{
    QMainWindow::hideEvent(event);
    if (m_messageWnd != nullptr)
        m_messageWnd->FollowFrame(false);
}

void CMainFrame::NoteNormalFrame()
{
    if (isVisible() && !(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)))
        m_normalFrameOffset = geometry().topLeft() - frameGeometry().topLeft();
}

void CMainFrame::moveEvent(QMoveEvent* event)
{
    QMainWindow::moveEvent(event);
    NoteNormalFrame();
}

void CMainFrame::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    NoteNormalFrame();
    if (!isMinimized())
        OnSize(isMaximized() ? CFrameSizedEvent::SIZE_MAXIMIZED : CFrameSizedEvent::SIZE_RESTORED);
}

void CMainFrame::OnSize(int sizeType)
{
    if (sizeType == CFrameSizedEvent::SIZE_MINIMIZED) {
        if (m_thumbnail != nullptr)
            m_thumbnail->hide();
        return;
    }
    // Windows made or closed by a receiver are not reached in this pass.
    const QList<QPointer<QWidget>> windows = [this] {
        QList<QPointer<QWidget>> list;
        for (QWidget* widget : findChildren<QWidget*>())
            list.append(widget);
        return list;
    }();
    for (const QPointer<QWidget>& widget : windows) {
        if (widget == nullptr)
            continue;
        CFrameSizedEvent sized(sizeType);
        QCoreApplication::sendEvent(widget, &sized);
    }
}

void CMainFrame::OnSubWindowActivated()
{
    UpdateWindowList();
    QMdiSubWindow* current = m_mdiArea->currentSubWindow();
    if (QMdiSubWindow* active = m_mdiArea->activeSubWindow())
        SetToolbarForView(ViewOf(active), true);
    switch (current != nullptr ? LayoutOf(ViewOf(current), this) : ToolbarLayout::Default) {
    case ToolbarLayout::Queue:
        SetMenuResource(IDR_QUEUETYPE);
        break;
    case ToolbarLayout::Fax:
        SetMenuResource(IDR_FAXTYPE);
        break;
    case ToolbarLayout::Default:
        SetMenuResource(IDR_MAINFRAME);
        break;
    }
}

// ---------------------------------------------------------------- commands

std::vector<CCmdTarget*> CMainFrame::RouteTargets() const
{
    std::vector<CCmdTarget*> targets;
    if (QMdiSubWindow* child = m_mdiArea->currentSubWindow()) {
        if (auto* view = dynamic_cast<CCmdTarget*>(ViewOf(child)))
            targets.push_back(view);
        if (auto* frame = dynamic_cast<CCmdTarget*>(child))
            targets.push_back(frame);
    }
    targets.push_back(const_cast<CMainFrame*>(this));
    if (m_application != nullptr)
        targets.push_back(m_application);
    return targets;
}

BOOL CMainFrame::ExecuteCommand(UINT id)
{
    return m_router->Execute(id);
}

void CMainFrame::UpdateCommandUI()
{
    m_router->UpdateAll();
    UpdateStatusPanes();
}

void CMainFrame::RegisterHandlers()
{
    OnCommand(ID_VIEW_TOOLBAR, [this] {
        if (m_toolBar != nullptr) {
            m_toolBar->setVisible(m_toolBar->isHidden());
            m_settings.Toolbar = IsToggled(m_toolBar) ? 1 : 0;
        }
    });
    OnUpdate(ID_VIEW_TOOLBAR, [this](CCmdUI& ui) {
        ui.Enable(m_toolBar != nullptr);
        ui.SetCheck(IsToggled(m_toolBar) ? 1 : 0);
    });
    OnCommand(ID_VIEW_STATUS_BAR, [this] {
        statusBar()->setVisible(statusBar()->isHidden());
        m_settings.Statusbar = IsToggled(statusBar()) ? 1 : 0;
    });
    OnUpdate(ID_VIEW_STATUS_BAR, [this](CCmdUI& ui) {
        ui.Enable(TRUE);
        ui.SetCheck(IsToggled(statusBar()) ? 1 : 0);
    });
    OnCommand(ID_VIEW_MESSAGE_WINDOW, [this] { ToggleMessageWindow(); });
    OnUpdate(ID_VIEW_MESSAGE_WINDOW, [this](CCmdUI& ui) {
        ui.Enable(TRUE);
        ui.SetCheck(m_settings.ShowMessages != 0 ? 1 : 0);
    });
    OnCommand(ID_VIEW_OPTIONS, [this] { OnOptions(); });
    OnCommand(ID_FILE_PRINT_SETUP, [this] { OnFilePrintSetup(); });
    OnCommand(ID_APP_EXIT, [this] { close(); });

    OnCommand(ID_HELP, [this] { OnHelp(); });
    new CMenuCommandHelp(this, [](UINT command) { ShowClientHelp(kCommandHelpBase + command); });
    OnCommand(ID_CONTEXT_HELP, [this] { EnterContextHelpMode(); });
    OnUpdate(ID_CONTEXT_HELP, [this](CCmdUI& ui) {
        ui.Enable(TRUE);
        ui.SetCheck(m_contextHelp != nullptr ? 1 : 0);
    });
    OnCommand(ID_HELP_INDEX, [] { ShowClientHelp(0); });
    OnCommand(ID_HELP_USING, [] { ShowClientHelp(0); });

    // Reaches the frame only while no fax view is active: a thumbnail left
    // on the screen goes.
    OnUpdate(ID_FAX_THUMBNAIL, [this](CCmdUI& ui) {
        if (m_thumbnail != nullptr && m_thumbnail->isVisible())
            m_thumbnail->hide();
        ui.Enable(FALSE);
    });

    OnCommand(ID_WINDOW_CASCADE, [this] { m_mdiArea->cascadeSubWindows(); });
    OnCommand(ID_WINDOW_TILE_HORZ, [this] { m_mdiArea->tileSubWindows(); });
    OnCommand(ID_WINDOW_ARRANGE, [this] { ArrangeIcons(); });
    for (UINT id : {ID_WINDOW_CASCADE, ID_WINDOW_TILE_HORZ, ID_WINDOW_ARRANGE})
        OnUpdate(id, [this](CCmdUI& ui) { ui.Enable(!m_mdiArea->subWindowList().isEmpty()); });
    OnCommand(ID_NEXT_PANE, [this] { m_mdiArea->activateNextSubWindow(); });
    OnCommand(ID_PREV_PANE, [this] { m_mdiArea->activatePreviousSubWindow(); });
}

void CMainFrame::OnFilePrintSetup()
{
    if (QPrinter* printer = Printer())
        kwvd::Printing()->RunPageSetupDialog(*printer, this, QStringLiteral("PrintSetup"));
}

void CMainFrame::OnOptions()
{
    CClientOptionsSheet sheet(this);
    ClientSettings& values = sheet.Values();
    values = m_settings;
    // The open queue's user and type, as its bar last set them: the settings
    // hold them only from its opening, and OK must not undo the bar.
    if (auto* openQueue =
            m_app != nullptr ? dynamic_cast<CQueueDoc*>(m_app->Conversation().QueueDocument()) : nullptr) {
        values.Filter = kwvd::FromCp1252(openQueue->Filter());
        values.Type = openQueue->QueueType();
    }
    if (!sheet.DoModal())
        return;
    CopySheetSettings(values, m_settings);
    SaveSettings();
    // The open queue works with these values from now on; its close then
    // writes back what the user set here.
    // Asked again: the queue may have closed while the sheet was up.
    if (auto* queue = m_app != nullptr ? dynamic_cast<CQueueDoc*>(m_app->Conversation().QueueDocument()) : nullptr)
        queue->TakeOptions();
}

// ---------------------------------------------------------------- help

void CMainFrame::OnHelp()
{
    QWidget* focus = QApplication::focusWidget();
    bool numbered = false;
    const int id = focus != nullptr ? focus->objectName().toInt(&numbered) : 0;
    if (numbered && id > 0) {
        HelpRequest request;
        request.contextType = HELPINFO_WINDOW;
        request.controlId = id;
        request.item = focus;
        request.owner = this;
        request.contextId = kControlHelpBase + DWORD(id);
        request.mousePos = QCursor::pos();
        SendHelpRequest(request);
        return;
    }
    const DWORD context = HelpPromptContext();
    ShowClientHelp(context != 0 ? context : WindowHelpContext(m_mdiArea->currentSubWindow(), this));
}

void CMainFrame::ShowHelpFor(const HelpRequest& request)
{
    if (AskDialogHelpForControl(request,
                                [](DWORD context) { return kwvd::HelpHasTopic(ClientHelpFilePath(), context); }))
        return;
    if (request.contextType == HELPINFO_WINDOW && request.controlId > 0)
        ShowClientHelp(kControlHelpBase + DWORD(request.controlId));
    else
        ShowClientHelp(request.contextId != 0 ? request.contextId : HelpPromptContext());
}

DWORD CMainFrame::HelpContextAt(QWidget* widget, const QPoint& globalPos) const
{
    for (QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
        if (auto* menu = qobject_cast<QMenu*>(w)) {
            const QAction* action = menu->actionAt(menu->mapFromGlobal(globalPos));
            if (action != nullptr && action->menu() == nullptr && CommandIdOf(action) != 0)
                return kCommandHelpBase + CommandIdOf(action);
        }
        if (auto* button = qobject_cast<QToolButton*>(w))
            if (button->defaultAction() != nullptr && CommandIdOf(button->defaultAction()) != 0)
                return kCommandHelpBase + CommandIdOf(button->defaultAction());
        bool numbered = false;
        const int id = w->objectName().toInt(&numbered);
        if (numbered && id > 0)
            return kControlHelpBase + DWORD(id);
        if (auto* child = qobject_cast<QMdiSubWindow*>(w))
            return WindowHelpContext(child, this);
    }
    return kWindowHelpBase + IDR_MAINFRAME;
}

void CMainFrame::EnterContextHelpMode()
{
    if (m_contextHelp != nullptr)
        return;
    QApplication::setOverrideCursor(Qt::WhatsThisCursor);
    m_contextHelp = new ModeFilter(this, [this](QObject* watched, QEvent* event) {
        switch (event->type()) {
        case QEvent::ShortcutOverride:
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape)
                return false;
            if (event->type() == QEvent::KeyPress)
                EndContextHelpMode();
            event->accept();
            return true;
        case QEvent::MouseButtonPress: {
            auto* widget = qobject_cast<QWidget*>(watched);
            // Menus open as usual so that their items can be reached.
            if (widget == nullptr || qobject_cast<QMenuBar*>(widget) != nullptr)
                return false;
            auto* mouse = static_cast<QMouseEvent*>(event);
            const bool help = mouse->button() != Qt::RightButton;
            const DWORD context = HelpContextAt(widget, mouse->globalPosition().toPoint());
            while (QWidget* popup = QApplication::activePopupWidget())
                popup->close();
            EndContextHelpMode();
            if (help)
                ShowClientHelp(context);
            return true;
        }
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            return qobject_cast<QMenuBar*>(watched) == nullptr && qobject_cast<QWidget*>(watched) != nullptr;
        default:
            return false;
        }
    });
}

void CMainFrame::EndContextHelpMode()
{
    if (m_contextHelp == nullptr)
        return;
    QObject* filter = std::exchange(m_contextHelp, nullptr);
    qApp->removeEventFilter(filter);
    filter->deleteLater();
    QApplication::restoreOverrideCursor();
}
