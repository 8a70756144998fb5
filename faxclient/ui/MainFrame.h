#pragma once
// The fax client's main window: a multiple-document frame whose client is a
// QMdiArea holding the queue window and the fax views. It owns the client's
// settings (loaded when the frame is made, saved when it goes and after the
// options change), the queue window's state kept in CLIENT.DAT, the toolbar
// whose buttons follow the kind of the active view, the status bar (message,
// page, busy and host-clock panes) and the message window in which progress
// texts are shown. The conversation reaches it as its CConversationFrame.

#include "faxclient/ClientData.h"
#include "faxclient/ClientSettings.h"
#include "faxclient/ConversationPeers.h"
#include "faxclient/ui/ClientMenus.h"
#include "faxclient/ui/UserNameList.h"
#include "platform/app/CmdTarget.h"
#include "platform/framework/Rect.h"
#include "platform/ui/HelpPrompt.h"

#include <QEvent>
#include <QHash>
#include <QMainWindow>
#include <QPointer>

#include <functional>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class CCommandRouter;
class CMessageWnd;
class CQorClientApp;
class QAction;
class QLabel;
class QMdiArea;
class QMenu;
class QMdiSubWindow;
class QPrinter;
class QToolBar;

// What a view tells the frame of its kind, so the toolbar and the menu
// follow it; the queue and fax views implement it.
class CClientViewKind
{
public:
    virtual ~CClientViewKind() = default;
    virtual ToolbarLayout ViewLayout() const = 0;
};

// Sent by the frame to every window inside it after each resize that is not
// a minimise: the queue view may fit its frame.
class CFrameSizedEvent : public QEvent
{
public:
    static constexpr QEvent::Type kType = static_cast<QEvent::Type>(QEvent::User + 100);
    enum SizeType {
        SIZE_RESTORED = 0,
        SIZE_MINIMIZED = 1,
        SIZE_MAXIMIZED = 2,
    };
    explicit CFrameSizedEvent(int sizeType) : QEvent(kType), m_sizeType(sizeType) {}
    int SizeType() const { return m_sizeType; }

private:
    int m_sizeType;
};

class CMainFrame : public QMainWindow, public CCmdTarget, public CConversationFrame, public IUserNameList
{
public:
    // The application's host state (pending requests, time offset) is read
    // from app, which may be null in tests.
    explicit CMainFrame(CQorClientApp* app = nullptr);
    ~CMainFrame() override;

    // The process's main frame while one exists (the toolkit's progress
    // callback draws into it).
    static CMainFrame* Instance();

    // Loads the settings and CLIENT.DAT, then makes the bars and the message
    // window. FALSE when a bar cannot be made.
    BOOL OnCreate();
    // Saves the settings, ends the host conversation and lets go of the
    // windows it owns; runs once, when the window closes.
    void OnDestroy();
    // What OnDestroy saves (the placement, the bars, the settings and
    // CLIENT.DAT), saved while the window stays.
    void SaveKeptState();

    // ---- settings
    ClientSettings& Settings() { return m_settings; }
    const ClientSettings& Settings() const { return m_settings; }
    void LoadSettings();
    void SaveSettings();
    // "load" or "store"; any other request does nothing.
    void SerializeClientData(const char* request);
    CClientData& ClientData() { return m_clientData; }
    const std::vector<std::string>& UserNames() const override { return m_clientData.userNames; }
    void AddUserName(const QString& name) override;

    // ---- CConversationFrame
    void ShowMessage(const QString& text, int icon) override;
    QString CurrentMessage() const override { return m_messageText; }
    // Pane 0's own text (the queue's state): kept under a command's prompt
    // and shown again when the prompt goes.
    void SetPaneZeroText(const QString& text);
    void SetSystemName(const QString& systemName) override;
    QString SharedFolder() const override { return m_settings.SharedFolder; }
    void SetHostTimeOffset(qint64 seconds) override { m_hostTimeOffset = seconds; }
    std::optional<QString> SelectSystem() override;

    qint64 HostTimeOffset() const { return m_hostTimeOffset; }

    // ---- the fax view's page indicator (0 and 0: no page shown)
    // whole false: the fax was cut, its page count is not known.
    // owner: the view that shows it, so that its going clears it.
    void SetPageIndicator(WORD page, WORD count, bool whole = true, const QObject* owner = nullptr);
    // The view goes: what it showed goes with it.
    void ForgetPageIndicator(const QObject* owner);

    // ---- windows
    QMdiArea* MdiArea() const { return m_mdiArea; }
    // The client rectangle less the visible status bar and toolbar.
    void GetMDIClientRect(kwvd::Rect& rect) const;
    // Shown as it is when maximised, else restored.
    void ShowMainWindow();
    // A new child window added to the MDI area at the next cascade position,
    // three quarters of the area in size and wholly inside it.
    void AddChildWindow(QMdiSubWindow* window);
    // A window added and sized by its view, moved to the next cascade step
    // when others are shown, so that a second window of a document never
    // lies exactly over the first.
    void CascadeNewWindow(QMdiSubWindow* window);
    // The minimised child windows in a row along the bottom of the area.
    void ArrangeIcons();
    // The Window menu's list of the open windows ("&1 title" ..., the active
    // one checked), as the menu shows it now.
    QList<QAction*> WindowListActions() const;
    // The message window, made when first asked for (most starts show it no
    // text); null before the frame is created and after it is destroyed.
    CMessageWnd* MessageWindow();
    // The fax view's thumbnail window, made by the fax view's code.
    void SetThumbnailWindow(QWidget* thumbnail) { m_thumbnail = thumbnail; }
    QWidget* ThumbnailWindow() const { return m_thumbnail; }
    // The frame's printer, made at its first use once the frame is made:
    // making one asks the print system for its printers, which the start
    // need not wait for.
    QPrinter* Printer() const;

    // ---- toolbar and menus
    // Nothing when not activating or for the view the layout was last set
    // for; otherwise the layout of the view's kind (the default one for none,
    // the frame itself or a view of another kind).
    void SetToolbarForView(QObject* view, bool activating);
    ToolbarLayout CurrentToolbarLayout() const { return m_toolbarLayout; }
    QToolBar* ToolBar() const { return m_toolBar; }
    // The menu of resource 2, 3 or 4 on the menu bar.
    void SetMenuResource(UINT resourceId);
    UINT MenuResource() const { return m_menuResource; }
    QAction* GetAction(UINT id) const { return m_actions.value(id); }

    // ---- status bar
    QLabel* StatusPane(int index) const;
    // Page, busy and clock panes from the current state.
    void UpdateStatusPanes();
    // The black progress bar in pane 0; percent 100 repaints the bar.
    void DrawProgress(int percent);

    // ---- command layer
    CCommandRouter& Router() const { return *m_router; }
    BOOL ExecuteCommand(UINT id);
    // The application's commands, the last of the route.
    void SetApplicationTarget(CCmdTarget* target) { m_application = target; }
    // Closes every document before the frame goes, so that what a document
    // writes back into the settings when it closes is saved with them.
    void SetDocumentCloser(std::function<void()> closer) { m_closeDocuments = std::move(closer); }
    void UpdateCommandUI();

    // ---- help
    // F1: a control with the focus (named by its id) asks for its pop-up,
    // anything else gets the help's contents.
    void OnHelp();
    // The help of the request: a control's pop-up (0x50000 + its id) or the
    // contents.
    static void ShowHelpFor(const HelpRequest& request);
    // Shift+F1: the next click on a button, menu item or control opens its
    // help; Escape or the right button leaves without help.
    void EnterContextHelpMode();
    bool IsInContextHelpMode() const { return m_contextHelp != nullptr; }
    // The help context of what lies at the global position in widget: a
    // command (0x10000 + id), a control (0x50000 + id), else the frame's.
    DWORD HelpContextAt(QWidget* widget, const QPoint& globalPos) const;

    void OnOptions();
    void OnFilePrintSetup();

protected:
    // A command's prompt (its status tip) goes to pane 0 while it is pointed
    // at; the pane's text before it comes back after.
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // Iconic, Maximised and Rect from the window as it stands.
    void WriteWindowPlace();
    void hideEvent(QHideEvent* event) override;

private:
    // The placement and the bars into the settings, which are saved.
    void WriteKeptState();
    void RegisterHandlers();
    void BuildMenus();
    void BuildToolBar();
    void BuildStatusBar();
    QAction* EnsureAction(UINT id);
    std::vector<CCmdTarget*> RouteTargets() const;
    // Tells every window inside the frame of the new size, as a resize message.
    void OnSize(int sizeType);
    void OnSubWindowActivated();
    void UpdateWindowList();
    int ShownChildWindows() const;
    // Where a window of size goes when others are shown: one title bar
    // further down and right for each, back to the corner before it leaves
    // the area.
    QPoint CascadePlace(const QMdiSubWindow* window, QSize size, int others) const;
    void ToggleMessageWindow();

    CQorClientApp* m_app = nullptr;
    CCmdTarget* m_application = nullptr;
    std::function<void()> m_closeDocuments;
    std::unique_ptr<CCommandRouter> m_router;
    QHash<UINT, QAction*> m_actions;

    ClientSettings m_settings;
    CClientData m_clientData;
    ClientDataFile m_clientDataFile;
    qint64 m_hostTimeOffset = 0;
    WORD m_pageNumber = 0;
    WORD m_pageCount = 0;
    bool m_pageCountKnown = true;
    const QObject* m_pageIndicatorOwner = nullptr;

    QMdiArea* m_mdiArea = nullptr;
    QToolBar* m_toolBar = nullptr;
    std::vector<QLabel*> m_statusPanes;
    CMessageWnd* m_messageWnd = nullptr;
    QPointer<QWidget> m_thumbnail;
    mutable std::unique_ptr<QPrinter> m_printer;

    ToolbarLayout m_toolbarLayout = ToolbarLayout::Default;
    // The view the layout was last set for; the frame itself at first.
    const QObject* m_toolbarView = nullptr;
    UINT m_menuResource = 0;
    QPointer<QMenu> m_windowMenu;
    QString m_messageText; // what ShowMessage was last told
    bool m_prompting = false;
    QString m_textBeforePrompt;
    QList<QAction*> m_windowList;

    void EndContextHelpMode();

    HelpRequestHandler m_previousHelpHandler;
    QObject* m_contextHelp = nullptr;
    bool m_created = false;
    // Shown at least once: only then is its place the user's.
    bool m_everShown = false;
    bool m_destroyed = false;
    // How far the inside lies from the frame's corner while the window is
    // neither maximised nor minimised (the window manager's decorations);
    // unknown until it has been shown so.
    std::optional<QPoint> m_normalFrameOffset;
    void NoteNormalFrame();
    int m_lastSizeType = -1;
};

// The imaging toolkit core's progress callback: a black bar in pane 0 of the
// main frame's status bar, cleared at 100 per cent. Always 1 (go on).
int ToolkitProgressCallback(int first, int percent, void* third);
