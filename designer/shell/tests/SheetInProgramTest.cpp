#include "designer/commands/CommandIds.h"
#include "designer/document/DesignerDoc.h"
#include "designer/elements/FormElement.h"
#include "designer/shell/LayoutSlots.h"
#include "designer/shell/MainFrame.h"
#include "designer/shell/WVDDesignerApp.h"
#include "designer/shell/tests/InProgramSupport.h"
#include "designer/shell/tests/ProgramTestFixture.h"
#include "designer/views/DDestView.h"
#include "designer/views/pages/ElementPropertySheet.h"
#include "platform/app/CommandRouter.h"
#include "platform/registry/RegistryStore.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QDockWidget>
#include <QImage>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <QToolBar>

#include <algorithm>
#include <functional>

namespace {

// Starts of the program one after another in one test, each with the
// sheet's state as the last run saved it.
class SheetMadeOnFirstUse : public ProgramTest
{
protected:
    void StartWithSavedSheet(std::uint32_t active, std::uint32_t pinned)
    {
        if (app) {
            app->ExitInstance();
            app.reset();
        }
        const auto key = OpenStateSection(QStringLiteral("Workspace\\PropertySheet"), true);
        ASSERT_TRUE(key);
        kwvd::RegistryStore::Instance().WriteValue(*key, u"Active", kwvd::RegistryValue::Number(active));
        kwvd::RegistryStore::Instance().WriteValue(*key, u"Pinned", kwvd::RegistryValue::Number(pinned));
        ASSERT_NO_FATAL_FAILURE(StartProgram({kSampleDocument}, QSize(1280, 860)));
    }
};

class SheetInProgram : public ProgramTest
{
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(StartProgram({kSampleDocument}, QSize(1280, 860))); }
};

TEST_F(SheetInProgram, TheProgramMakesTheSheetAndEnablesItsCommands)
{
    auto* sheet = dynamic_cast<CElementPropertySheet*>(frame->ElementPropertySheet());
    ASSERT_NE(sheet, nullptr);
    EXPECT_FALSE(sheet->IsShown());
    EXPECT_TRUE(frame->Router().Query(ID_EXPLORER_VIEW_PROPERTIES).IsEnabled());
    // Properties: the frame's, once the focused pane has an element to show.
    auto* output = dynamic_cast<CDDestView*>(frame->GetPaneView(1));
    ASSERT_NE(output, nullptr);
    output->setFocus();
    CFormElement* first = static_cast<CFormElement*>(app->GetDocument()->GetElementList().GetHead());
    output->SelectOnly(first);
    EXPECT_TRUE(frame->Router().Query(ID_EDIT_PROPERTIES).IsEnabled());
    ASSERT_TRUE(frame->ExecuteCommand(ID_EDIT_PROPERTIES));
    EXPECT_TRUE(sheet->IsShown());
    EXPECT_EQ(sheet->GetElement(), first);
}

TEST_F(SheetInProgram, DoubleClickInAPaneShowsTheSheetOnThatElement)
{
    auto* sheet = dynamic_cast<CElementPropertySheet*>(frame->ElementPropertySheet());
    ASSERT_NE(sheet, nullptr);
    auto* output = dynamic_cast<CDDestView*>(frame->GetPaneView(1));
    ASSERT_NE(output, nullptr);
    // The first element drawn in the output pane.
    CFormElement* target = nullptr;
    for (CObject* object : app->GetDocument()->GetElementList()) {
        auto* element = static_cast<CFormElement*>(object);
        if (!element->GetDestRect().IsNull() && element->GetDestRect().Width() > 4 && !element->HasParent()) {
            target = element;
            break;
        }
    }
    ASSERT_NE(target, nullptr);
    const kwvd::Rect r = target->GetDestRect();
    output->ScrollToPosition(QPoint(0, 0));
    const QPoint inside = output->DocToClientPoint(QPoint(r.left + 2, r.top + 2));
    QTest::mouseDClick(output->viewport(), Qt::LeftButton, Qt::NoModifier, inside);
    EXPECT_TRUE(sheet->IsShown());
    EXPECT_EQ(sheet->GetElement(), target);
    EXPECT_EQ(frame->Router().Query(ID_EXPLORER_VIEW_PROPERTIES).GetCheck().value_or(-1), 1);
}

// The sheet is made when first needed: by whichever way it is first asked
// for, it shows the element selected before it existed.
TEST_F(SheetMadeOnFirstUse, ShowsTheElementSelectedBeforeIt)
{
    struct Case
    {
        const char* name;
        std::function<void(CMainFrame*, CDDestView*, CFormElement*)> open;
    };
    const Case cases[] = {
        {"Properties",
         [](CMainFrame* frame, CDDestView*, CFormElement*) { frame->ExecuteCommand(ID_EDIT_PROPERTIES); }},
        {"the explorer's Properties",
         [](CMainFrame* frame, CDDestView*, CFormElement*) { frame->ExecuteCommand(ID_EXPLORER_VIEW_PROPERTIES); }},
        {"a double-click",
         [](CMainFrame*, CDDestView* output, CFormElement* element) {
             const kwvd::Rect r = element->GetDestRect();
             output->ScrollToPosition(QPoint(0, 0));
             QTest::mouseDClick(output->viewport(), Qt::LeftButton, Qt::NoModifier,
                                output->DocToClientPoint(QPoint(r.left + 2, r.top + 2)));
         }},
    };
    for (const Case& c : cases) {
        ASSERT_NO_FATAL_FAILURE(StartWithSavedSheet(0, 1));
        ASSERT_EQ(frame->findChild<QWidget*>(QStringLiteral("PropertySheet")), nullptr)
            << c.name << ": a hidden sheet is not made at the start";
        EXPECT_TRUE(frame->Router().Query(ID_EXPLORER_VIEW_PROPERTIES).IsEnabled()) << c.name;

        auto* output = dynamic_cast<CDDestView*>(frame->GetPaneView(1));
        ASSERT_NE(output, nullptr);
        // A top-level element drawn in the output pane, not the first one.
        CFormElement* target = nullptr;
        int drawn = 0;
        for (CObject* object : app->GetDocument()->GetElementList()) {
            auto* element = static_cast<CFormElement*>(object);
            if (!element->GetDestRect().IsNull() && element->GetDestRect().Width() > 4 && !element->HasParent()
                && ++drawn == 2) {
                target = element;
                break;
            }
        }
        ASSERT_NE(target, nullptr) << c.name;
        output->setFocus();
        output->SelectOnly(target);
        c.open(frame, output, target);

        auto* sheet = dynamic_cast<CElementPropertySheet*>(frame->ElementPropertySheet());
        ASSERT_NE(sheet, nullptr) << c.name;
        EXPECT_TRUE(sheet->IsShown()) << c.name;
        EXPECT_EQ(sheet->GetElement(), target) << c.name;
        EXPECT_EQ(frame->Router().Query(ID_EXPLORER_VIEW_PROPERTIES).GetCheck().value_or(-1), 1) << c.name;
    }
}

// A sheet the last run left shown is made and shown at the start, pinned or
// not as it was; one left hidden waits for its first use.
TEST_F(SheetMadeOnFirstUse, TheLastRunsShownSheetComesBackAsItWas)
{
    struct Case
    {
        const char* name;
        std::uint32_t active;
        std::uint32_t pinned;
    };
    const Case cases[] = {
        {"shown, pinned", 1, 1},
        {"shown, not pinned", 1, 0},
        {"hidden", 0, 0},
    };
    for (const Case& c : cases) {
        ASSERT_NO_FATAL_FAILURE(StartWithSavedSheet(c.active, c.pinned));
        QWidget* made = frame->findChild<QWidget*>(QStringLiteral("PropertySheet"));
        EXPECT_EQ(made != nullptr, c.active != 0) << c.name;
        EXPECT_EQ(made != nullptr && made->isVisible(), c.active != 0) << c.name;
        EXPECT_EQ(frame->Router().Query(ID_EXPLORER_VIEW_PROPERTIES).GetCheck().value_or(-1), int(c.active)) << c.name;
        if (c.active != 0) {
            auto* sheet = dynamic_cast<CElementPropertySheet*>(frame->ElementPropertySheet());
            ASSERT_NE(sheet, nullptr) << c.name;
            EXPECT_EQ(sheet->IsPinned(), c.pinned != 0) << c.name;
        }
    }
}

QWidget* SheetWindow(CMainFrame* frame)
{
    return frame->ElementPropertySheet() ? frame->ElementPropertySheet()->GetWidget() : nullptr;
}

// Shown first where it covers neither pane's work: beside the frame when
// the screen has room there, else over the panes' right, never over the
// menus, the tool bars or the explorer.
TEST_F(SheetInProgram, FirstShownBesideTheFrameOrOverThePanes)
{
    QWidget* window = SheetWindow(frame);
    ASSERT_NE(window, nullptr);
    QDockWidget* explorer = frame->GetExplorerDock();
    ASSERT_NE(explorer, nullptr);
    const QRect available = frame->screen()->availableGeometry();
    ASSERT_GT(frame->frameGeometry().width(), available.width() / 2) << "the frame leaves room at its side";

    // A frame as wide as the screen leaves no room beside it: the sheet
    // comes over the panes, clear of the bars and the explorer.
    frame->ShowPropertySheet();
    ASSERT_TRUE(window->isVisible());
    const QRect sheet = window->frameGeometry();
    const QRect menus(frame->menuBar()->mapToGlobal(QPoint(0, 0)), frame->menuBar()->size());
    const QRect explorerRect(explorer->mapToGlobal(QPoint(0, 0)), explorer->size());
    const QRect panes(frame->centralWidget()->mapToGlobal(QPoint(0, 0)), frame->centralWidget()->size());
    EXPECT_FALSE(sheet.intersects(menus)) << "over the menus";
    for (const QToolBar* bar : frame->findChildren<QToolBar*>()) {
        if (bar->isVisible()) {
            EXPECT_FALSE(sheet.intersects(QRect(bar->mapToGlobal(QPoint(0, 0)), bar->size())))
                << "over the tool bar " << bar->windowTitle().toStdString();
        }
    }
    EXPECT_FALSE(sheet.intersects(explorerRect)) << "over the explorer";
    EXPECT_TRUE(panes.contains(sheet.topLeft())) << "not over the panes";

    QApplication::processEvents();
    QImage shot = frame->grab().toImage();
    {
        QPainter painter(&shot);
        painter.drawImage(sheet.topLeft() - frame->geometry().topLeft(), window->grab().toImage());
    }
    ASSERT_TRUE(QDir().mkpath(QStringLiteral(KWVD_SCREENSHOT_DIR)));
    EXPECT_TRUE(shot.save(QStringLiteral(KWVD_SCREENSHOT_DIR "/property-sheet-first-shown.png")));
}

TEST_F(SheetInProgram, FirstShownBesideAFrameThatLeavesRoom)
{
    QWidget* window = SheetWindow(frame);
    ASSERT_NE(window, nullptr);
    const QRect available = frame->screen()->availableGeometry();
    // The frame pushed off the screen's left edge, most of it: the screen
    // has room at its right.
    frame->move(available.left() - frame->frameGeometry().width() + 120, available.top());
    QApplication::processEvents();
    const QRect outer = frame->frameGeometry();
    ASSERT_LT(outer.right(), available.left() + 200);
    frame->ShowPropertySheet();
    ASSERT_TRUE(window->isVisible());
    const QRect sheet = window->frameGeometry();
    EXPECT_GT(sheet.left(), outer.right()) << "over the frame";
    EXPECT_TRUE(available.contains(sheet)) << "off the screen";
}

// The user's place comes back when the sheet is shown again, in this run
// and in the next.
TEST_F(SheetInProgram, KeepsItsPlaceBetweenHideAndShowAndBetweenRuns)
{
    QWidget* window = SheetWindow(frame);
    ASSERT_NE(window, nullptr);
    frame->ShowPropertySheet();
    // A place of the user's own, away from the one the program gives, and
    // on the screen, where a kept place comes back unchanged.
    const QPoint place = window->screen()->availableGeometry().topLeft() + QPoint(60, 40);
    ASSERT_NE(window->pos(), place);
    window->move(place);
    ASSERT_EQ(window->pos(), place);

    ASSERT_TRUE(frame->ExecuteCommand(ID_EXPLORER_VIEW_PROPERTIES));
    ASSERT_FALSE(window->isVisible());
    frame->ShowPropertySheet();
    ASSERT_TRUE(window->isVisible());
    EXPECT_EQ(window->pos(), place) << "shown again";

    // Hidden at exit, shown in the next run: still the user's place. The
    // user closes the window, which keeps the workspace.
    ASSERT_TRUE(frame->ExecuteCommand(ID_EXPLORER_VIEW_PROPERTIES));
    ASSERT_TRUE(frame->close());
    app->ExitInstance();
    app.reset();
    ASSERT_NO_FATAL_FAILURE(StartProgram({kSampleDocument}, QSize(1280, 860)));
    window = SheetWindow(frame);
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->isVisible());
    frame->ShowPropertySheet();
    EXPECT_EQ(window->pos(), place) << "the next run";

    // Shown at exit: the next run shows it there at once, before the main
    // window takes the screen.
    ASSERT_TRUE(frame->close());
    app->ExitInstance();
    app.reset();
    ASSERT_NO_FATAL_FAILURE(StartProgram({kSampleDocument}, QSize()));
    window = SheetWindow(frame);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(frame->IsPropertySheetShown());
    EXPECT_EQ(window->pos(), place) << "shown from the start";
}

// While the window manager moves or resizes the sheet by its frame no
// window of the program is active; only another window of the program
// hides an unpinned sheet.
TEST_F(SheetInProgram, HiddenOnlyWhenAnotherWindowOfTheProgramIsActivated)
{
    auto* sheet = dynamic_cast<CElementPropertySheet*>(frame->ElementPropertySheet());
    ASSERT_NE(sheet, nullptr);
    ASSERT_FALSE(sheet->IsPinned());
    QWidget* window = sheet->GetWidget();
    frame->ShowPropertySheet();
    QApplication::setActiveWindow(window);
    ASSERT_TRUE(window->isActiveWindow());

    QApplication::setActiveWindow(nullptr);
    EXPECT_TRUE(sheet->IsShown()) << "moved by its title bar";
    EXPECT_TRUE(window->isVisible());

    QApplication::setActiveWindow(window);
    QApplication::setActiveWindow(frame);
    EXPECT_FALSE(sheet->IsShown()) << "the user went back to the frame";
    EXPECT_FALSE(window->isVisible());
}

} // namespace
