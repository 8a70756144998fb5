// A first start on a screen of 1280 by 1024 (the lane's): the main window
// takes its default place, and the element property sheet, shown for the
// first time, comes beside it rather than over the explorer, the tool bars
// and the input page.

#include "designer/shell/MainFrame.h"
#include "designer/shell/tests/ProgramTestFixture.h"
#include "designer/views/pages/ElementPropertySheet.h"
#include "tests/support/DesktopLane.h"

#include <gtest/gtest.h>

#include <QScreen>
#include <QTest>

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

} // namespace
