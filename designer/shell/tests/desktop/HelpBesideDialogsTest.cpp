// The designer's dialogs beside its help, swept (tests/support/HelpBesideDialogs.h):
// every dialog its menus open, with help none, asked for in it, open
// before it and asked for in a dialog over it, and the user's search, click
// on a contents entry or Escape in help. The shipped help page is used, so
// F1 is held to the topics the program has.

#include "tests/support/HelpBesideDialogs.h"
#include "designer/output/OutputClasses.h"
#include "designer/output/OutputDevice.h"
#include "designer/output/ui/OutputDeviceSettingsDspDialogView.h"
#include "designer/shell/MainFrame.h"
#include "designer/shell/WVDDesignerApp.h"
#include "designer/shell/tests/desktop/DesignerOnTheDesktop.h"
#include "platform/ui/PromptHelpers.h"
#include "platform/ui/qt/QtPromptService.h"
#include "shared/controls/TaskDialogPrompts.h"
#include "tests/support/ScopedPrompts.h"

#include <QMenuBar>

#include <gtest/gtest.h>

#include <memory>

namespace {

class DesignerHelpBesideDialogs : public DesignerOnTheDesktop
{
protected:
    void SetUp() override { Start(QStringLiteral(KWVD_SOURCE_DIR "/designer/shell/help/index.html")); }
};

TEST_F(DesignerHelpBesideDialogs, EveryDialogOfTheMenusKeepsItsFieldsAndHelpTakesTheUsersKeys)
{
    const ScopedPromptService qtPrompts(std::make_shared<QtPromptService>());
    const QtPromptService::CommandLinkHook previousHook =
        QtPromptService::SetCommandLinkHook(&RunCommandLinkTaskDialog);
    CMainFrame* frame = app->GetMainFrame();
    // Sending a mail starts the desktop's mail program, which shows no
    // dialog of ours.
    std::vector<help_sweep::DialogRow> rows =
        help_sweep::DialogRowsOfMenus(frame->menuBar(), [frame](UINT id) { frame->ExecuteCommand(id); },
                                      {QStringLiteral("Send..."), QStringLiteral("Send to Qorvane...")});
    ASSERT_FALSE(rows.empty()) << "no menu item opens a dialog";
    // The display device's settings open from an Output element's page or
    // Page Setup's, not from a menu.
    RegisterOutputStrings();
    COutputDevice device{5, QStringLiteral("SCREEN1"), QStringLiteral("Display")};
    device.SetDisplayDocument(QStringLiteral("INVOICES"));
    rows.push_back({QStringLiteral("Display device settings (by hand)"),
                    [&device] {
                        COutputDeviceSettingsDspDialogView view;
                        EXPECT_TRUE(view.Model().SetDevice(&device));
                        view.exec();
                    },
                    {}});
    help_sweep::Program program;
    program.mainWindow = frame;
    program.messageBox = [] {
        AfxMessageBox(QStringLiteral("The value is out of range."), MB_OK | MB_ICONEXCLAMATION);
    };
    help_sweep::RunHelpSweep(program, rows);
    QtPromptService::SetCommandLinkHook(previousHook);
}

} // namespace

namespace {

// F1 in the main window opens the main window's topic, not the page's top.
TEST_F(DesignerHelpBesideDialogs, F1InTheMainWindowOpensItsTopic)
{
    HelpPagesShown help;
    ActivateAsUser(app->GetMainFrame());
    ASSERT_TRUE(WaitUntilActive(app->GetMainFrame()));
    const LandedKeys f1 = PressKey(QStringLiteral("F1"));
    EXPECT_TRUE(f1.delivered) << "F1 went to no window of ours";
    ExpectHelpShowsTopic(QStringLiteral("topic-131200"));
}

} // namespace
