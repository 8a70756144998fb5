// The main frame's panes: the explorer, the property sheet and the find
// dialog beside the document, made, shown and kept in step with it.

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

// ---------------------------------------------------------------- panes

void CMainFrame::SetPaneView(int column, QWidget* view, CCmdTarget* target)
{
    if (!m_splitter || column < 0 || column > 1 || !view)
        return;
    const auto [w0, w1] = GetColumnWidths();
    QWidget* old = m_splitter->replaceWidget(column, view);
    if (old && old != view) {
        // A pane on its way out must not hear of the document any more.
        if (auto* pane = dynamic_cast<CDesignView*>(old))
            pane->SetDocument(nullptr);
        old->deleteLater();
    }
    if (auto* pane = dynamic_cast<CDesignView*>(view)) {
        pane->SetDesignFrame(this);
        pane->SetDocument(m_pDocument);
    }
    m_paneTargets[column] = target;
    SetColumnWidths(w0, w1);
}

void CMainFrame::InitialUpdatePanes()
{
    for (int column = 0; column < 2; ++column)
        if (auto* pane = dynamic_cast<CDesignView*>(GetPaneView(column)))
            if (pane->GetDesignerDoc())
                pane->OnInitialUpdate();
    // The output view is the active one after a document opens, so its
    // commands (Print, Print Preview) are there without a click; an XML
    // document shows the input pane alone.
    const auto [w0, w1] = GetColumnWidths();
    SetActivePaneColumn(w1 == 0 && w0 > 0 ? 0 : 1);
}

QWidget* CMainFrame::GetPaneView(int column) const
{
    return m_splitter && column >= 0 && column < 2 ? m_splitter->widget(column) : nullptr;
}

void CMainFrame::SetActivePaneColumn(int column)
{
    if (column != 0 && column != 1)
        return;
    m_activeColumn = column;
    if (QWidget* view = GetPaneView(column))
        view->setFocus();
}

void CMainFrame::SetColumnWidths(int width0, int width1)
{
    if (!m_splitter)
        return;
    m_splitter->setSizes({std::max(0, width0), std::max(0, width1)});
}

std::pair<int, int> CMainFrame::GetColumnWidths() const
{
    if (!m_splitter || m_splitter->count() < 2)
        return {0, 0};
    const QList<int> sizes = m_splitter->sizes();
    return {sizes.value(0), sizes.value(1)};
}

double CMainFrame::ColumnRatio() const
{
    const auto [w0, w1] = GetColumnWidths();
    const int total = w0 + w1;
    return total > 0 ? double(w0) / double(total) : 0.5;
}

void CMainFrame::ApplyColumnRatio(double ratio)
{
    const auto [w0, w1] = GetColumnWidths();
    const int total = w0 + w1;
    const int new0 = int(total * ratio);
    const int new1 = int(total * (1.0 - ratio));
    if (new0 != w0 || new1 != w1)
        SetColumnWidths(new0, new1);
}

void CMainFrame::OnPaneCommand(UINT id)
{
    const auto [w0, w1] = GetColumnWidths();
    const int total = w0 + w1;
    switch (id) {
    case ID_VIEW_BOTH_PANES:
        SetColumnWidths(total / 2, total - total / 2);
        break;
    case ID_VIEW_OUTPUT_PANE:
        SetColumnWidths(0, total);
        SetActivePaneColumn(1);
        break;
    case ID_VIEW_INPUT_PANE:
        SetColumnWidths(total, 0);
        SetActivePaneColumn(0);
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------- panes' side
CFormElement* CMainFrame::GetAnchorElement() const
{
    return m_explorer ? m_explorer->GetSelectedElement() : nullptr;
}

std::optional<kwvd::RegistryKey> CMainFrame::OpenLayoutKey(const QString& subsection, bool create)
{
    if (subsection.isEmpty())
        return std::nullopt;
    return OpenStateSection(m_stateSection + u'\\' + subsection, create);
}

void CMainFrame::OnPaneActivated(CDesignView* pane)
{
    // Only the route changes: the pane already has the focus.
    for (int column = 0; column < 2; ++column)
        if (pane && GetPaneView(column) == pane)
            m_activeColumn = column;
}

// ---------------------------------------------------------------- sheet, find

void CMainFrame::SetExplorerPane(std::unique_ptr<IExplorerPane> pane)
{
    m_explorer = std::move(pane);
    if (m_explorerDock) {
        if (m_explorer) {
            m_explorerDock->setWidget(m_explorer->GetWidget());
            m_explorerDock->setVisible(true);
        } else {
            m_explorerDock->setVisible(false);
        }
    }
    if (m_explorer)
        m_explorer->SetDocument(m_pDocument);
}

void CMainFrame::SetPropertySheet(std::unique_ptr<IElementPropertySheet> sheet)
{
    m_propertySheet = std::move(sheet);
    if (m_propertySheet) {
        m_propertySheet->HideSheet();
        // The workspace was loaded before the sheet was made: it takes its
        // place (and shown state) of the last run now.
        if (QWidget* window = m_propertySheet->GetWidget()) {
            CRegisteredMessageEvent event(RegisteredMessages::SerializeLayout(), 0, 0);
            QCoreApplication::sendEvent(window, &event);
        }
    }
    UpdateCommandUI();
}

void CMainFrame::SetPropertySheetFactory(PropertySheetFactory factory)
{
    m_propertySheetFactory = std::move(factory);
    UpdateCommandUI();
}

IElementPropertySheet* CMainFrame::ElementPropertySheet()
{
    if (!m_propertySheet && m_propertySheetFactory) {
        SetPropertySheet(std::exchange(m_propertySheetFactory, nullptr)());
        // It shows the selection made before it existed.
        if (m_propertySheet)
            if (CFormElement* selected = GetAnchorElement())
                m_propertySheet->SetElement(selected);
    }
    return m_propertySheet.get();
}

void CMainFrame::SetFindDialogFactory(FindDialogFactory factory)
{
    m_findFactory = std::move(factory);
}

void CMainFrame::ShowPropertySheet()
{
    if (!ElementPropertySheet())
        return;
    if (!m_propertySheet->IsShown())
        m_propertySheet->ShowSheet();
    m_propertySheet->SetActivePageIndex(1);
}

void CMainFrame::TogglePropertySheet()
{
    if (!ElementPropertySheet())
        return;
    if (m_propertySheet->IsShown())
        m_propertySheet->HideSheet();
    else
        m_propertySheet->ShowSheet();
}

BOOL CMainFrame::IsPropertySheetShown() const
{
    return m_propertySheet && m_propertySheet->IsShown() ? TRUE : FALSE;
}

void CMainFrame::RefreshPropertySheet()
{
    if (m_propertySheet && m_propertySheet->IsShown())
        m_propertySheet->RefreshPages();
}

void CMainFrame::ShowFindReplace(CDesignerDoc* doc)
{
    if (!m_findDialog) {
        if (!m_findFactory)
            return;
        m_findDialog = m_findFactory(this);
        if (!m_findDialog)
            return;
    }
    m_findDialog->SetDocument(doc);
    m_findDocument = doc;
    m_findDialog->RebuildElementList();
    if (QWidget* widget = m_findDialog->GetWidget(); widget && !widget->isVisible())
        widget->show();
}
