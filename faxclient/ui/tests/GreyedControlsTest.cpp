// Greyed controls across the fax client's dialogs, swept in the running
// program on the fake host (tests/support/DisabledControls.h): every dialog
// the queue window's menus open, with an entry picked, and the dialogs
// their "..." buttons open. Each greyed control must look greyed and a
// click on it must not leave the user's keys with another field.

#include "faxclient/ui/ClientCommandIds.h"
#include "faxclient/ui/MainFrame.h"
#include "faxclient/ui/tests/ClientHostFixture.h"
#include "platform/ui/qt/QtPromptService.h"
#include "tests/support/DisabledControls.h"
#include "tests/support/QtApplicationEnvironment.h"
#include "tests/support/ScopedPrompts.h"

#include <QMenuBar>

#include <gtest/gtest.h>

#include <memory>

namespace {

class ClientGreyedControls : public ClientProgramWithHost
{};

TEST_F(ClientGreyedControls, LookGreyedAndTakeNoKeysInEveryDialog)
{
    const ScopedPromptService qtPrompts(std::make_shared<QtPromptService>());
    CClientApp app;
    CQFrmWnd* window = StartWithSettledQueue(app);
    ASSERT_NE(window, nullptr);
    CQueueListCtrl& list = window->View()->List();
    ASSERT_GT(list.model()->rowCount(), 0);
    list.setCurrentIndex(list.model()->index(0, 0));

    greyed_controls::Sweep sweep;
    // Fax... opens the entry's fax window, no dialog.
    sweep.Rows(app.MainFrame(), help_sweep::DialogRowsOfMenus(app.MainFrame()->menuBar(),
                                                              [&app](UINT id) { app.MainFrame()->ExecuteCommand(id); },
                                                              {QStringLiteral("Fax...")}));
    sweep.ExpectNoFaults();

    app.MainFrame()->close();
    app.ExitInstance();
}

} // namespace
