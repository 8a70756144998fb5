// The designer's context help under a real window manager, with its shipped
// help page: F1 on a highlighted menu command, Shift+F1 and a click on a
// toolbar button, and F1 in the Options sheet each open the help at their
// topic, scrolled into view.

#include "designer/commands/CommandIds.h"
#include "designer/shell/MainFrame.h"
#include "designer/shell/WVDDesignerApp.h"
#include "designer/shell/options/OptionsSheet.h"
#include "designer/shell/tests/desktop/DesignerOnTheDesktop.h"
#include "platform/app/CommandRouter.h"
#include "tests/support/DesktopLane.h"
#include "tests/support/HelpPagesShown.h"

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QMenu>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

QString Topic(DWORD context)
{
    return QStringLiteral("topic-%1").arg(context);
}

class DesignerContextHelp : public DesignerOnTheDesktop
{
protected:
    void SetUp() override { Start(QStringLiteral(KWVD_SOURCE_DIR "/designer/shell/help/index.html")); }
};

TEST_F(DesignerContextHelp, F1OnAHighlightedMenuCommandOpensItsTopic)
{
    HelpPagesShown help;
    PressKeys({QStringLiteral("alt+f")});
    QMenu* menu = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())); }, 5000))
        << "the File menu did not open";
    QAction* open = nullptr;
    for (QAction* action : menu->actions())
        if (CommandIdOf(action) == ID_FILE_OPEN)
            open = action;
    ASSERT_NE(open, nullptr);
    // The item under the pointer, as a hover leaves it.
    menu->setActiveAction(open);

    const LandedKeys f1 = PressKey(QStringLiteral("F1"));
    EXPECT_TRUE(f1.delivered) << "F1 went to no window of ours";
    ExpectHelpShowsTopic(Topic(0x10000 + ID_FILE_OPEN));
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "the menu stayed open over the help";
}

TEST_F(DesignerContextHelp, ContextHelpOnAToolbarButtonOpensItsTopic)
{
    QToolButton* open = nullptr;
    for (QToolButton* button : app->GetMainFrame()->findChildren<QToolButton*>())
        if (button->isVisible() && button->defaultAction() != nullptr
            && CommandIdOf(button->defaultAction()) == ID_FILE_OPEN)
            open = button;
    ASSERT_NE(open, nullptr) << "no Open button on a toolbar";

    HelpPagesShown help;
    PressKeys({QStringLiteral("shift+F1")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return app->GetMainFrame()->IsInContextHelpMode(); }, 5000));
    ClickAsUser(open);
    ExpectHelpShowsTopic(Topic(0x10000 + ID_FILE_OPEN));
}

TEST_F(DesignerContextHelp, F1InTheOptionsSheetOpensThePageShown)
{
    HelpPagesShown help;
    bool ran = false;
    QTimer::singleShot(0, qApp, [&] {
        QWidget* modal = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] { return (modal = QApplication::activeModalWidget()) != nullptr; }, 5000));
        auto* sheet = dynamic_cast<COptionsSheet*>(modal);
        ASSERT_NE(sheet, nullptr);
        EXPECT_TRUE(WaitUntilActive(sheet));

        const struct
        {
            int page;
            UINT dialog;
        } pages[] = {{0, 134}, {1, 133}, {2, 132}, {3, 135}};
        for (const auto& page : pages) {
            SCOPED_TRACE(page.page);
            // The user closes the help of the page before, then picks the next.
            delete kwvd::ShownHelpWindow();
            EXPECT_TRUE(WaitUntilActive(sheet));
            ClickAsUser(sheet->NavigationList());
            sheet->NavigationList()->setCurrentRow(page.page);
            ASSERT_EQ(sheet->GetActiveIndex(), page.page);
            const LandedKeys f1 = PressKey(QStringLiteral("F1"));
            EXPECT_TRUE(f1.delivered);
            ExpectHelpShowsTopic(Topic(0x20000 + page.dialog));
        }
        ran = true;
        sheet->reject();
    });
    app->GetMainFrame()->ExecuteCommand(ID_VIEW_OPTIONS);
    EXPECT_TRUE(ran) << "the sheet ended before the user was done";
}

} // namespace
