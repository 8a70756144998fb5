// Alt with a letter that is no mnemonic of the window, pressed in the text
// fields of every dialog the client's menus open, on a queue the emulated
// host serves: nothing is typed and the keys stay in the field.

#include "tests/support/AltKeysInFields.h"
#include "faxclient/ui/MainFrame.h"
#include "faxclient/ui/tests/ClientHostFixture.h"
#include "tests/support/HelpBesideDialogs.h"

#include <QMenuBar>

#include <gtest/gtest.h>

namespace {

class ClientAltKeysInFields : public InDesktopLaneFixture<ClientProgramWithHost>
{};

TEST_F(ClientAltKeysInFields, TypeNothingInTheDialogsOfTheMenus)
{
    CClientApp app;
    CQFrmWnd* window = StartWithSettledQueue(app);
    ASSERT_NE(window, nullptr);
    // Fax... opens the entry's fax window, no dialog.
    const std::vector<help_sweep::DialogRow> rows = help_sweep::DialogRowsOfMenus(
        app.MainFrame()->menuBar(), [&app](UINT id) { app.MainFrame()->ExecuteCommand(id); },
        {QStringLiteral("Fax...")});
    ASSERT_FALSE(rows.empty());
    int shown = 0;
    int tried = 0;
    for (const help_sweep::DialogRow& row : rows) {
        SCOPED_TRACE(row.name.toStdString());
        if (alt_keys::InModal(row.open,
                              [&](QWidget* dialog) { tried += alt_keys::SweepWindow(dialog, row.name).tried; }))
            ++shown;
    }
    EXPECT_GT(shown, 0) << "no dialog of the menus came up";
    EXPECT_GT(tried, 0) << "no text field was reached";
}

} // namespace
