// "Goto Page": the page typed is kept within 1 and the total.

#include "designer/document/ui/PageSelectDlg.h"

#include "tests/support/DialogSteps.h"
#include "tests/support/QtApplicationEnvironment.h"
#include "tests/support/RealDialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QLineEdit>

namespace {

TEST(PageSelectDlg, ClampsAsTheTextChanges)
{
    // A whole text comes at once when pasted over the page shown; typed,
    // it is clamped at every key; retyped, the page shown is taken back
    // with Backspace first.
    enum class Road {
        Pasted,
        Typed,
        Retyped
    };
    struct Case
    {
        const char* name;
        int total;
        Road road;
        const char* text;
        const char* shown;
        int page;
    };
    const Case cases[] = {
        {"within", 12, Road::Pasted, "7", "7", 7},
        {"above the total", 12, Road::Pasted, "40", "12", 12},
        {"zero", 12, Road::Pasted, "0", "1", 1},
        {"leading zeros kept", 12, Road::Pasted, "007", "007", 7},
        {"too long for a number", 12, Road::Pasted, "99999999999", "12", 12},
        {"emptied: page 1", 12, Road::Typed, "", "", 1},
        {"no pages", 0, Road::Pasted, "5", "1", 1},
        {"typed within", 12, Road::Typed, "11", "11", 11},
        {"typed above the total", 12, Road::Typed, "40", "12", 12},
        {"retyped within", 12, Road::Retyped, "7", "7", 7},
        {"retyped above the total", 12, Road::Retyped, "15", "12", 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CPageSelectDlg dialog(3, c.total);
        ASSERT_NO_FATAL_FAILURE(ShowActive(&dialog));
        const QString text = QString::fromLatin1(c.text);
        if (c.road == Road::Typed) {
            TypeOver(dialog.PageEdit(), text);
        } else if (c.road == Road::Retyped) {
            QTest::mouseClick(dialog.PageEdit(), Qt::LeftButton);
            QTest::keyClick(dialog.PageEdit(), Qt::Key_End);
            QTest::keyClick(dialog.PageEdit(), Qt::Key_Backspace);
            EXPECT_EQ(dialog.PageEdit()->text(), QString());
            QTest::keyClicks(dialog.PageEdit(), text);
        } else {
            QApplication::clipboard()->setText(text);
            QTest::mouseClick(dialog.PageEdit(), Qt::LeftButton);
            QTest::keyClick(dialog.PageEdit(), Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(dialog.PageEdit(), Qt::Key_V, Qt::ControlModifier);
        }
        EXPECT_EQ(dialog.PageEdit()->text(), QString::fromLatin1(c.shown));
        EXPECT_EQ(dialog.GetPage(), c.page);
    }
}

TEST(PageSelectDlg, ShowsTheCurrentPageAndTotal)
{
    CPageSelectDlg dialog(3, 12);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Goto Page"));
    EXPECT_EQ(dialog.PageEdit()->text(), QStringLiteral("3"));
    EXPECT_EQ(dialog.TotalText()->text(), QStringLiteral("12"));

    dialog.resize(220, 110);
    dialog.show();
    ASSERT_TRUE(QDir().mkpath(QStringLiteral(KWVD_SCREENSHOT_DIR)));
    EXPECT_TRUE(dialog.grab().toImage().save(QStringLiteral(KWVD_SCREENSHOT_DIR "/PageSelectDlg.png")));
}

TEST(PageSelectDlg, RunGivesThePageOnOkAndNoneOnCancel)
{
    struct Case
    {
        const char* name;
        const char* button;
        int page;
    };
    const Case cases[] = {{"OK", "OK", 7}, {"Cancel", "Cancel", 0}};
    for (const Case& c : cases) {
        RealDialogs dialogs;
        // The page is typed over the current one, then the button pressed.
        dialogs.Answer(DialogAnswer::Do(
                           [](QWidget* dialog) {
                               auto* page = dynamic_cast<CPageSelectDlg*>(dialog);
                               ASSERT_NE(page, nullptr);
                               EXPECT_EQ(page->PageEdit()->text(), QStringLiteral("2"));
                               TypeOver(page->PageEdit(), QStringLiteral("7"));
                           },
                           QStringLiteral("type 7"))
                           .ThenButton(QString::fromLatin1(c.button)));
        EXPECT_EQ(RunPageSelectDialog(2, 10), c.page) << c.name;
        dialogs.Settle();
        ASSERT_EQ(dialogs.Count(), 1) << c.name;
        EXPECT_EQ(dialogs.Shown().front().title, QStringLiteral("Goto Page")) << c.name;
        // The page field has the focus when the dialog comes up.
        EXPECT_TRUE(dialogs.Shown().front().focus.startsWith(QStringLiteral("QLineEdit"))) << c.name;
    }
}

} // namespace
