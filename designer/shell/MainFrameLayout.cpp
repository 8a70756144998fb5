// How the main frame lays out its panes and bars, and its full screen.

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

// ---------------------------------------------------------------- layout

void CMainFrame::SendSerializeLayout(BOOL save)
{
    const QEvent::Type type = RegisteredMessages::SerializeLayout();
    std::vector<QWidget*> receivers = {GetPaneView(0), GetPaneView(1)};
    if (m_propertySheet)
        receivers.push_back(m_propertySheet->GetWidget());
    for (QWidget* receiver : receivers) {
        if (!receiver)
            continue;
        CRegisteredMessageEvent event(type, save ? 1 : 0, 0);
        QCoreApplication::sendEvent(receiver, &event);
    }
}

void CMainFrame::SerializeSplitter(BOOL save)
{
    kwvd::RegistryStore& store = kwvd::RegistryStore::Instance();
    if (save) {
        if (const auto key = OpenStateSection(m_stateSection + QStringLiteral("\\Splitter"), true)) {
            auto [w0, w1] = GetColumnWidths();
            // The output pane an XML design hid is kept for the ordinary
            // design the next start may show.
            if (m_outputShareBeforeXml) {
                const int total = w0 + w1;
                w1 = int(total * *m_outputShareBeforeXml);
                w0 = total - w1;
            }
            store.WriteValue(*key, u"pane0", kwvd::RegistryValue::Number(std::uint32_t(w0)));
            store.WriteValue(*key, u"pane1", kwvd::RegistryValue::Number(std::uint32_t(w1)));
        }
    } else if (const auto key = OpenStateSection(m_stateSection + QStringLiteral("\\Splitter"), false)) {
        // A stored width is never trusted beyond the screen's size.
        auto width = [&](QStringView name) {
            const std::uint32_t value = store.ReadNumber(*key, name).value_or(0);
            return int(std::min<std::uint32_t>(value, 1u << 16));
        };
        SetColumnWidths(width(u"pane0"), width(u"pane1"));
        // Under an XML design the widths loaded are the ones to give back.
        if (m_outputShareBeforeXml) {
            m_outputShareBeforeXml.reset();
            FollowDocTypeInPanes();
        }
    }
    SendSerializeLayout(save);
}

void CMainFrame::SaveWorkspaceState()
{
    const auto key = OpenStateSection(m_stateSection, true);
    if (!key)
        return;
    kwvd::RegistryStore& store = kwvd::RegistryStore::Instance();
    m_userToolBars->Save(*key);
    store.WriteValue(*key, u"WindowState", kwvd::RegistryValue::Binary(saveState()));
    store.WriteValue(*key, u"WindowGeometry", kwvd::RegistryValue::Binary(saveGeometry()));
    SerializeSplitter(TRUE);
}

BOOL CMainFrame::LoadWorkspaceState()
{
    const auto key = OpenStateSection(m_stateSection, false);
    if (!key)
        return FALSE;
    kwvd::RegistryStore& store = kwvd::RegistryStore::Instance();
    // The user bars first: the window state places them by name.
    m_userToolBars->Load(*key);
    bool placed = false;
    if (const auto geometry = store.ReadBinary(*key, u"WindowGeometry"))
        placed = restoreGeometry(*geometry);
    if (const auto state = store.ReadBinary(*key, u"WindowState"))
        restoreState(*state);
    if (!m_explorer && m_explorerDock)
        m_explorerDock->setVisible(false);
    // The bars take their places now, so the splitter has its final width
    // before the column widths go in.
    if (layout())
        layout()->activate();
    SerializeSplitter(FALSE);
    return placed ? TRUE : FALSE;
}

void CMainFrame::ApplyLayoutSlot(int slot, BOOL save)
{
    if (slot < 0 || slot >= LAYOUT_SLOT_COUNT)
        return;
    // The slot holds the sheet's place and state as the workspace does.
    ElementPropertySheet();
    setUpdatesEnabled(false);
    const QString remembered = m_stateSection;
    m_stateSection = LayoutSlotSection(slot);
    if (save)
        SaveWorkspaceState();
    else
        LoadWorkspaceState();
    m_stateSection = remembered;
    setUpdatesEnabled(true);
}

// ---------------------------------------------------------------- full screen

void CMainFrame::ToggleFullScreen()
{
    const double ratio = ColumnRatio();
    const int active = m_activeColumn;
    setUpdatesEnabled(false);
    m_fullScreen = !m_fullScreen;
    if (m_fullScreen) {
        menuBar()->hide();
        showFullScreen();
    } else {
        menuBar()->show();
        showNormal();
    }
    ApplyColumnRatio(ratio);
    SetActivePaneColumn(active);
    setUpdatesEnabled(true);
    update();
}
