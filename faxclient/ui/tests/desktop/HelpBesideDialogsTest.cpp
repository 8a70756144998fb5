// The client's dialogs beside its help, swept (tests/support/HelpBesideDialogs.h):
// every dialog the queue window's menus open, with help none, asked for in
// it, open before it and asked for in a dialog over it (Info's Advanced
// entry dialog; the program's message box elsewhere), and the user's
// search, click on a contents entry or Escape in help. The shipped help
// page is used. Nothing a key meant for help did may reach the host. F1 in
// a window without a Help button (About, Select Font, Print Setup, a box, a
// chooser) opens the topic of the dialog under it, else of the command.

#include "tests/support/HelpBesideDialogs.h"
#include "faxclient/ui/AdvancedDirDlg.h"
#include "faxclient/ui/ClientCommandIds.h"
#include "faxclient/ui/ClientHelp.h"
#include "faxclient/ui/MainFrame.h"
#include "faxclient/ui/SendQueueEntryDlg.h"
#include "faxclient/ui/tests/ClientHostFixture.h"
#include "platform/ui/PromptHelpers.h"
#include "platform/ui/qt/QtPromptService.h"
#include "tests/support/DialogControlFinder.h"
#include "tests/support/QtApplicationEnvironment.h"
#include "tests/support/ScopedPrompts.h"

#include <QMenuBar>
#include <QPushButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

class ClientHelpBesideDialogs : public InDesktopLaneFixture<ClientProgramWithHost>
{
protected:
    // A received fax too, which Notify tells other users of. The host
    // program stays up however long the rows without a host request take
    // (every cell of About and Options passes its usual idle end), so
    // that each Info cell meets a host that answers, whatever ran before.
    QByteArray QueueFixture() const override
    {
        QByteArray queue = ClientProgramWithHost::QueueFixture();
        const qsizetype end = queue.lastIndexOf("]}");
        queue.insert(end, R"(,
            {"fields": {"Ref": "F00104", "Status": "R", "User": "ALICE", "Queued Date": "2026-12-12",
                        "Queued Time": "09:05:00", "Destination": "0171 555 0104", "Attention": "Accounts"}})");
        queue.insert(queue.lastIndexOf('}'), R"(, "idleSeconds": 1800)");
        return queue;
    }
};

TEST_F(ClientHelpBesideDialogs, EveryDialogOfTheMenusKeepsItsFieldsAndHelpTakesTheUsersKeys)
{
    const ScopedPromptService qtPrompts(std::make_shared<QtPromptService>());
    CClientApp app;
    CQFrmWnd* window = StartWithSettledQueue(app);
    ASSERT_NE(window, nullptr);
    CQueueListCtrl& list = window->View()->List();
    const auto rowOf = [&list](const char* ref) {
        for (int row = 0; row < list.model()->rowCount(); ++row)
            if (list.RecordAt(row)->GetField(7) == ref)
                return row;
        return -1;
    };
    // Info and Advanced on a queued fax, Notify on the received one.
    const int queued = rowOf("F00101");
    const int received = rowOf("F00104");
    ASSERT_GE(queued, 0);
    ASSERT_GE(received, 0) << "the received fax is not listed";
    list.setCurrentIndex(list.model()->index(queued, 0));
    ASSERT_EQ(list.GetSelectedRecord()->GetField(7), "F00101");

    std::vector<help_sweep::DialogRow> rows = help_sweep::DialogRowsOfMenus(
        app.MainFrame()->menuBar(), [&app](UINT id) { app.MainFrame()->ExecuteCommand(id); },
        // Fax... opens the entry's fax window, no dialog.
        {QStringLiteral("Fax...")});
    ASSERT_FALSE(rows.empty()) << "no menu item opens a dialog";
    for (help_sweep::DialogRow& row : rows) {
        // Notify is for a received fax: the user picks one first.
        if (row.name.endsWith(QLatin1String("Notify..."))) {
            row.open = [&app, &list, received, queued] {
                list.setCurrentIndex(list.model()->index(received, 0));
                app.MainFrame()->ExecuteCommand(ID_QUEUE_NOTIFY);
                list.setCurrentIndex(list.model()->index(queued, 0));
            };
        }
        if (row.name.endsWith(QLatin1String("Info...")))
            row.openNested = [](QWidget* dialog) {
                if (auto* advanced = RequireDialogControl<QPushButton>(dialog, CSendQueueEntryDlg::IDC_ADVANCED))
                    advanced->click();
            };
    }
    // Windows the dialogs open over themselves: the directory over an
    // entry, the file chooser over the advanced directory dialog.
    const auto nestedRow = [&rows](const char* dialog, const char* what, int button) {
        const auto of = std::find_if(rows.begin(), rows.end(), [dialog](const help_sweep::DialogRow& row) {
            return row.name.endsWith(QLatin1String(dialog));
        });
        EXPECT_NE(of, rows.end()) << "no " << dialog << " in the menus";
        if (of == rows.end())
            return;
        help_sweep::DialogRow row = *of;
        row.name += QLatin1String(" > ") + QLatin1String(what);
        row.nestedOnly = true;
        row.openNested = [button](QWidget* dialog) {
            if (auto* opens = RequireDialogControl<QPushButton>(dialog, button))
                opens->click();
        };
        rows.push_back(row);
    };
    nestedRow("Info...", "Directory", CSendQueueEntryDlg::IDC_DIR);
    nestedRow("Directory...", "Browse", CAdvancedDirDlg::IDC_BROWSE);
    help_sweep::Program program;
    program.mainWindow = app.MainFrame();
    program.f1AlwaysReachesATopic = true;
    program.commandContext = [](UINT command) { return 0x10000u + command; };
    // Info's dialog comes with the host's answer, however loaded the host.
    program.waitingForPeer = [&app] { return app.Conversation().PendingRequests() > 0; };
    program.messageBox = [] {
        AfxMessageBox(QStringLiteral("The value is out of range."), MB_OK | MB_ICONEXCLAMATION);
    };
    // A box over Info, whose inner dialog elsewhere is Advanced.
    nestedRow("Info...", "a box", 0);
    rows.back().openNested = [&program](QWidget*) { program.messageBox(); };
    // F1 on a field opens the field's own topic where the help page has one.
    program.controlTopic = help_sweep::FieldTopicsIn(ClientHelpFilePath());
    help_sweep::RunHelpSweep(program, rows);

    // Cancel tells the host with flag N; a change is flag Y.
    const QStringList changes = LogLines(QStringLiteral("request code=01")).filter(QStringLiteral("flag=Y"));
    EXPECT_TRUE(changes.isEmpty()) << "an entry was changed on the host: " << changes.join(u'\n').toStdString();
    app.MainFrame()->close();
    app.ExitInstance();
}

} // namespace
