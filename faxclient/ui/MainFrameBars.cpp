// The main frame's bars and window menu: the menus and their actions, the
// window list and the cascade of new child windows, the toolbar of each kind
// of view, the status bar's panes and the progress drawn over them.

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
#include "platform/framework/Clock.h"
#include "platform/framework/Cp1252.h"
#include "platform/help/HtmlHelp.h"
#include "platform/registry/RegistryStore.h"
#include "platform/ui/PromptHelpers.h"
#include "platform/ui/StringTable.h"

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

// ---------------------------------------------------------------- bars

QAction* CMainFrame::EnsureAction(UINT id)
{
    if (QAction* action = m_actions.value(id))
        return action;
    auto* action = new QAction(this);
    action->setObjectName(QStringLiteral("Command-%1").arg(id));
    // The keys work whichever menu is shown: the window holds every action.
    addAction(action);
    m_router->Bind(action, id);
    m_actions.insert(id, action);
    // The prompt goes to pane 0 while the item is under the pointer, the
    // text after the line break is the button's tooltip.
    if (const std::optional<QString> text = StringTable::Find(id)) {
        const QStringList parts = text->split(u'\n');
        action->setStatusTip(parts.front());
        if (parts.size() > 1)
            action->setToolTip(parts[1]);
    }
    return action;
}

void CMainFrame::BuildMenus()
{
    for (const ClientAccelerator& entry : ClientAccelerators()) {
        QAction* action = EnsureAction(entry.id);
        QList<QKeySequence> keys = action->shortcuts();
        keys.append(entry.key);
        action->setShortcuts(keys);
    }
    menuBar()->setObjectName(QStringLiteral("MenuBar"));
    SetMenuResource(IDR_MAINFRAME);
}

void CMainFrame::SetMenuResource(UINT resourceId)
{
    if (resourceId == m_menuResource || ClientMenu(resourceId).empty())
        return;
    m_menuResource = resourceId;
    QMenuBar* bar = menuBar();
    bar->clear();
    // The menus of the menu shown before go once the event that switched
    // may have come from one of them is done.
    for (QMenu* old : bar->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly)) {
        old->setObjectName(QString());
        old->deleteLater();
    }
    std::function<void(QMenu*, const std::vector<ClientMenuNode>&)> fill =
        [&](QMenu* menu, const std::vector<ClientMenuNode>& nodes) {
            for (const ClientMenuNode& node : nodes) {
                switch (node.kind) {
                case ClientMenuNode::Kind::Separator:
                    menu->addSeparator();
                    break;
                case ClientMenuNode::Kind::Item: {
                    QAction* action = EnsureAction(node.id);
                    action->setText(QString::fromUtf8(node.text));
                    menu->addAction(action);
                    break;
                }
                case ClientMenuNode::Kind::Popup:
                    fill(menu->addMenu(QString::fromUtf8(node.text)), node.children);
                    break;
                }
            }
        };
    m_windowList.clear();
    m_windowMenu = nullptr;
    for (const ClientMenuNode& top : ClientMenu(resourceId)) {
        auto* menu = new QMenu(QString::fromUtf8(top.text), bar);
        menu->setObjectName(QString::fromUtf8(top.text).remove(u'&'));
        bar->addMenu(menu);
        fill(menu, top.children);
        connect(menu, &QMenu::aboutToShow, this, [this] { UpdateCommandUI(); });
        if (menu->objectName() == u"Window") {
            m_windowMenu = menu;
            connect(menu, &QMenu::aboutToShow, this, [this] { UpdateWindowList(); });
        }
    }
    UpdateWindowList();
}

void CMainFrame::UpdateWindowList()
{
    for (QAction* action : std::as_const(m_windowList)) {
        if (m_windowMenu != nullptr)
            m_windowMenu->removeAction(action);
        action->deleteLater();
    }
    m_windowList.clear();
    if (m_windowMenu == nullptr)
        return;
    // As the framework's list: the first nine windows in the order they were
    // made, numbered, the active one checked.
    constexpr int kListed = 9;
    const QMdiSubWindow* active = m_mdiArea->activeSubWindow();
    // Windows of one title (views of one document) are told apart as
    // "Title:1", "Title:2" in the order they were made.
    QHash<QString, int> sameTitle;
    for (const QMdiSubWindow* window : m_mdiArea->subWindowList())
        if (!window->isHidden())
            ++sameTitle[window->windowTitle()];
    QHash<QString, int> titleNumber;
    int number = 0;
    for (QMdiSubWindow* window : m_mdiArea->subWindowList()) {
        if (window->isHidden() || number == kListed)
            continue;
        if (number++ == 0)
            m_windowList.append(m_windowMenu->addSeparator());
        QString title = window->windowTitle();
        if (sameTitle.value(title) > 1)
            title += QStringLiteral(":%1").arg(++titleNumber[window->windowTitle()]);
        auto* item = new QAction(QStringLiteral("&%1 %2").arg(number).arg(title), m_windowMenu);
        item->setObjectName(QStringLiteral("WindowListItem"));
        item->setCheckable(true);
        item->setChecked(window == active);
        connect(item, &QAction::triggered, this, [this, child = QPointer<QMdiSubWindow>(window)] {
            if (child == nullptr)
                return;
            if (child->isMinimized())
                child->showNormal();
            m_mdiArea->setActiveSubWindow(child);
        });
        m_windowMenu->addAction(item);
        m_windowList.append(item);
    }
}

QList<QAction*> CMainFrame::WindowListActions() const
{
    QList<QAction*> items;
    for (QAction* action : m_windowList)
        if (!action->isSeparator())
            items.append(action);
    return items;
}

int CMainFrame::ShownChildWindows() const
{
    int shown = 0;
    for (const QMdiSubWindow* child : m_mdiArea->subWindowList())
        if (!child->isHidden() && !child->isMinimized())
            ++shown;
    return shown;
}

QPoint CMainFrame::CascadePlace(const QMdiSubWindow* window, QSize size, int others) const
{
    const QSize area = m_mdiArea->viewport()->size();
    const int step = std::max(1, window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window));
    const int steps =
        std::max(1, std::min((area.width() - size.width()) / step, (area.height() - size.height()) / step) + 1);
    const int offset = (others % steps) * step;
    return {offset, offset};
}

void CMainFrame::AddChildWindow(QMdiSubWindow* window)
{
    const int others = ShownChildWindows();
    m_mdiArea->addSubWindow(window);
    const QSize area = m_mdiArea->viewport()->size();
    const QSize size = (area * 3 / 4).expandedTo(QSize(1, 1)).boundedTo(area);
    window->setGeometry(QRect(CascadePlace(window, size, others), size));
}

void CMainFrame::CascadeNewWindow(QMdiSubWindow* window)
{
    int others = ShownChildWindows();
    if (!window->isHidden() && !window->isMinimized())
        --others;
    if (others <= 0)
        return;
    // A window as tall or wide as the area gives up one step of it, so
    // that the step shows.
    const int step = std::max(1, window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window));
    const QSize size =
        window->size().boundedTo(m_mdiArea->viewport()->size() - QSize(step, step)).expandedTo(QSize(1, 1));
    window->setGeometry(QRect(CascadePlace(window, size, others), size));
}

void CMainFrame::ArrangeIcons()
{
    const int bottom = m_mdiArea->viewport()->height();
    int left = 0;
    for (QMdiSubWindow* child : m_mdiArea->subWindowList()) {
        if (child->isHidden() || !child->isMinimized())
            continue;
        child->move(left, bottom - child->height());
        left += child->width();
    }
}

void CMainFrame::BuildToolBar()
{
    m_toolBar = new QToolBar(QStringLiteral("Toolbar"), this);
    m_toolBar->setObjectName(QStringLiteral("ToolBar"));
    m_toolBar->setProperty("controlBarId", AFX_IDW_TOOLBAR);
    m_toolBar->setIconSize(QSize(kToolbarPictureSize, kToolbarPictureSize));
    m_toolBar->setMovable(false);
    addToolBar(Qt::TopToolBarArea, m_toolBar);
    // Every button's picture, whichever layout shows it.
    const PictureColours colours = ScreenPictureColours();
    for (ToolbarLayout layout : {ToolbarLayout::Default, ToolbarLayout::Queue, ToolbarLayout::Fax})
        for (const ToolbarButton& button : ToolbarButtons(layout))
            if (button.id != 0)
                EnsureAction(button.id)->setIcon(CommandIcon(kClientPictures, button.id, colours));
    m_toolbarLayout = ToolbarLayout::Queue; // so the default is set below
    m_toolbarView = nullptr;
    SetToolbarForView(this, true);
}

void CMainFrame::SetToolbarForView(QObject* view, bool activating)
{
    if (!activating || (view == m_toolbarView && m_toolbarView != nullptr) || m_toolBar == nullptr)
        return;
    m_toolbarLayout = LayoutOf(view, this);
    m_toolBar->clear();
    for (const ToolbarButton& button : ToolbarButtons(m_toolbarLayout)) {
        if (button.id != 0) {
            m_toolBar->addAction(EnsureAction(button.id));
            continue;
        }
        auto* gap = new QWidget(m_toolBar);
        gap->setFixedWidth(button.separator);
        m_toolBar->addWidget(gap);
    }
    m_toolBar->update();
    m_toolbarView = view;
}

void CMainFrame::BuildStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar"));
    bar->setProperty("controlBarId", AFX_IDW_STATUS_BAR);
    m_statusPanes.clear();
    auto* message = new MessagePane(bar);
    message->setObjectName(QStringLiteral("MessagePane"));
    bar->addWidget(message, 1);
    m_statusPanes.push_back(message);
    for (UINT id : {ID_INDICATOR_PAGE, ID_INDICATOR_BUSY, ID_INDICATOR_CLOCK}) {
        auto* pane = new QLabel(bar);
        pane->setObjectName(QStringLiteral("Indicator-%1").arg(id));
        // As wide as the pane's template text.
        pane->setMinimumWidth(pane->fontMetrics().horizontalAdvance(LoadResString(id)) + 8);
        pane->setAlignment(Qt::AlignCenter);
        pane->setFrameShape(QFrame::Panel);
        pane->setFrameShadow(QFrame::Sunken);
        bar->addPermanentWidget(pane);
        m_statusPanes.push_back(pane);
    }
    UpdateStatusPanes();
}

QLabel* CMainFrame::StatusPane(int index) const
{
    return index >= 0 && index < int(m_statusPanes.size()) ? m_statusPanes[size_t(index)] : nullptr;
}

void CMainFrame::UpdateStatusPanes()
{
    if (m_statusPanes.size() != 4)
        return;
    QLabel* page = m_statusPanes[1];
    const bool pageShown = m_pageNumber != 0;
    QString pageText;
    if (pageShown && m_pageCountKnown)
        pageText = QString::asprintf(" Page %d of %d", int(m_pageNumber), int(m_pageCount));
    else if (pageShown)
        pageText = QString::asprintf(" Page %d of ?", int(m_pageNumber));
    page->setText(pageText);
    page->setEnabled(pageShown);
    QLabel* busy = m_statusPanes[2];
    const bool pending = m_app != nullptr && m_app->Conversation().PendingRequests() != 0;
    busy->setText(pending ? LoadResString(ID_INDICATOR_BUSY) : QString());
    busy->setEnabled(pending);
    const QDateTime hostTime = kwvd::Clock::Now().addSecs(m_hostTimeOffset).toLocalTime();
    m_statusPanes[3]->setText(hostTime.toString(QStringLiteral(" HH:mm ")));
}

void CMainFrame::DrawProgress(int percent)
{
    MessagePane* pane = PaneZero(m_statusPanes);
    if (pane == nullptr)
        return;
    if (percent == 100) {
        pane->SetProgress(-1);
        statusBar()->repaint();
        return;
    }
    pane->setText(QString());
    pane->SetProgress(percent);
}

int ToolkitProgressCallback(int, int percent, void*)
{
    if (CMainFrame* frame = CMainFrame::Instance())
        frame->DrawProgress(percent);
    return 1;
}
