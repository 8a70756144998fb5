// The fax address dialog's own dialogs beside the library's help, swept
// (tests/support/HelpBesideDialogs.h): Directory and Cover Text, opened by
// their buttons as a caller's user opens them, with help none, asked for in
// them, open before them (from the address dialog) and asked for in a box
// over them, and the user's search, click on a contents entry or Escape in
// help. The address dialog is the window they come from; a box over the
// directory and its file chooser have no Help button: F1 there opens the
// topic of the dialog under them.

#include "tests/support/HelpBesideDialogs.h"
#include "faxsend/DarvelCall.h"
#include "faxsend/DarvelHelp.h"
#include "faxsend/FaxAddressDlg.h"
#include "faxsend/FaxRegistry.h"
#include "faxsend/tests/FaxAddressTestFixture.h"
#include "platform/ui/PromptHelpers.h"
#include "platform/ui/qt/QtPromptService.h"
#include "shared/faxdialogs/ConfirmEntryDlg.h"
#include "shared/faxdialogs/CoverTextDlg.h"
#include "shared/faxdialogs/DirControlDlg.h"
#include "tests/support/DialogControlFinder.h"
#include "tests/support/ScopedPrompts.h"

#include <QAbstractButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

class DarvelHelpBesideDialogs : public FaxAddressFixture
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(InDesktopLane()) << "run through tests/desktop/run-in-desktop";
        Registry().WriteNumber(faxreg::kAutomation, faxreg::kActive, 0);
    }
};

TEST_F(DarvelHelpBesideDialogs, TheAddressDialogsOwnDialogsKeepTheirFieldsAndHelpTakesTheUsersKeys)
{
    const ScopedPromptService qtPrompts(std::make_shared<QtPromptService>());
    const CDarvelCall call(false);
    RegisterCoverTextDlgStrings();
    RegisterDirControlDlgStrings(DirVariant::Library);
    RegisterConfirmEntryDlgStrings();
    CFaxAddressDlg dialog(kKey);
    const auto button = [&dialog](int id) {
        return [&dialog, id] { RequireDialogControl<QAbstractButton>(&dialog, id)->click(); };
    };
    std::vector<help_sweep::DialogRow> rows = {
        {QStringLiteral("Directory"), button(CFaxAddressDlg::IDC_DIRECTORY), {}, {}},
        {QStringLiteral("Cover Text"), button(CFaxAddressDlg::IDC_COVER_TEXT), {}, {}},
    };
    // The file chooser Browse opens over the directory dialog.
    help_sweep::DialogRow browse = rows.front();
    browse.name += QLatin1String(" > Browse");
    browse.nestedOnly = true;
    browse.openNested = [](QWidget* directory) {
        const int id = CDirControlDlg::Ids(DirVariant::Library).browse;
        if (auto* opens = RequireDialogControl<QAbstractButton>(directory, id))
            opens->click();
    };
    rows.push_back(browse);
    bool ran = false;
    QTimer::singleShot(0, &dialog, [&] {
        EXPECT_TRUE(WaitUntilActive(&dialog)) << "the window manager never activated the address dialog";
        // Cover Text is offered with a cover page.
        auto* cover = RequireDialogControl<QAbstractButton>(&dialog, CFaxAddressDlg::IDC_COVER_PAGE);
        if (!cover->isChecked())
            cover->click();
        help_sweep::Program program;
        program.mainWindow = &dialog;
        program.f1AlwaysReachesATopic = true;
        program.messageBox = [] {
            AfxMessageBox(QStringLiteral("The value is out of range."), MB_OK | MB_ICONEXCLAMATION);
        };
        program.controlTopic = help_sweep::FieldTopicsIn(DarvelHelpFilePath());
        help_sweep::RunHelpSweep(program, rows);
        ran = true;
        dialog.reject();
    });
    dialog.exec();
    EXPECT_TRUE(ran) << "the address dialog ended before the sweep was done";
}

} // namespace
