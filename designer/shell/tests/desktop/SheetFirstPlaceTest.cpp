// A first start on a screen of 1280 by 1024 (the lane's): the main window
// takes its default place, and the element property sheet, shown for the
// first time, comes beside it rather than over the explorer, the tool bars
// and the input page. With the main window enlarged to the screen there is
// no room beside it: the sheet comes over the panes' right, clear of the
// menu bar, the tool bars and the explorer, and follows the window when it
// is made small again.

#include "designer/shell/MainFrame.h"
#include "designer/shell/tests/ProgramTestFixture.h"
#include "designer/views/pages/ElementPropertySheet.h"
#include "tests/support/DesktopLane.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include <QMenuBar>
#include <QScreen>
#include <QTest>
#include <QToolBar>

namespace {

class SheetFirstPlace : public ProgramTest
{};

TEST_F(SheetFirstPlace, SheetComesBesideTheMainWindow)
{
    ASSERT_TRUE(InDesktopLane()) << "run through tests/desktop/run-in-desktop";
    // Hidden at first: the frame keeps the place a first start gives it.
    ASSERT_NO_FATAL_FAILURE(StartProgram({}, QSize(), QStringLiteral(KWVD_MERROW2_STUB_DIR)));
    ASSERT_NE(frame->screen(), nullptr);
    ASSERT_EQ(frame->screen()->size(), QSize(1280, 1024));
    frame->show();
    ASSERT_TRUE(WaitUntilActive(frame));

    frame->ShowPropertySheet();
    ASSERT_NE(frame->ElementPropertySheet(), nullptr);
    QWidget* sheet = frame->ElementPropertySheet()->GetWidget();
    ASSERT_TRUE(QTest::qWaitFor([sheet] { return sheet->isVisible(); }, 5000));
    // The window manager has framed both once the sheet is exposed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet));

    const QRect main = frame->frameGeometry();
    const QRect beside = sheet->frameGeometry();
    EXPECT_FALSE(main.intersects(beside))
        << "main window " << main.x() << "," << main.y() << " " << main.width() << "x" << main.height() << ", sheet "
        << beside.x() << "," << beside.y() << " " << beside.width() << "x" << beside.height();
    EXPECT_TRUE(frame->screen()->availableGeometry().contains(beside));
    // The main window is still one to work in.
    EXPECT_GE(main.width(), 760);
}

// The global rectangles of what the sheet must leave in sight.
std::vector<std::pair<std::string, QRect>> Uncovered(CMainFrame* frame)
{
    std::vector<std::pair<std::string, QRect>> parts;
    const auto global = [](const QWidget* widget) { return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()); };
    parts.emplace_back("menu bar", global(frame->menuBar()));
    for (const QToolBar* bar : frame->findChildren<QToolBar*>())
        if (bar->isVisible())
            parts.emplace_back("tool bar " + bar->windowTitle().toStdString(), global(bar));
    if (const auto* explorer = frame->findChild<const QWidget*>(QStringLiteral("Explorer"));
        explorer && explorer->isVisible())
        parts.emplace_back("explorer", global(explorer));
    return parts;
}

void ExpectClear(CMainFrame* frame, QWidget* sheet, const char* when)
{
    const QRect covering = sheet->frameGeometry();
    for (const auto& [name, rect] : Uncovered(frame))
        EXPECT_FALSE(rect.intersects(covering)) << when << ": the sheet covers the " << name;
    EXPECT_TRUE(frame->screen()->availableGeometry().contains(covering)) << when;
}

TEST_F(SheetFirstPlace, OverAnEnlargedFrameTheSheetLeavesItsBarsAndExplorer)
{
    ASSERT_TRUE(InDesktopLane()) << "run through tests/desktop/run-in-desktop";
    ASSERT_NO_FATAL_FAILURE(StartProgram({}, QSize(), QStringLiteral(KWVD_MERROW2_STUB_DIR)));
    frame->showMaximized();
    ASSERT_TRUE(WaitUntilActive(frame));
    const QSize screen = frame->screen()->availableGeometry().size();
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame->frameGeometry().width() >= screen.width() - 2; }, 5000));

    frame->ShowPropertySheet();
    QWidget* sheet = frame->ElementPropertySheet()->GetWidget();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet));
    ExpectClear(frame, sheet, "enlarged");

    // Made small again: the place given for the large window follows it.
    frame->showNormal();
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame->frameGeometry().width() < screen.width() - 100; }, 5000));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            for (const auto& part : Uncovered(frame))
                if (part.second.intersects(sheet->frameGeometry()))
                    return false;
            return true;
        },
        5000));
    ExpectClear(frame, sheet, "made small again");
}

} // namespace
