// The designer's dialogs beside its help, swept (tests/support/HelpBesideDialogs.h):
// every dialog its menus open, with help none, asked for in it, open
// before it and asked for in a dialog over it, and the user's search, click
// on a contents entry or Escape in help. The shipped help page is used, so
// F1 is held to the topics the program has. The program runs on the sample
// document with an element selected and the host access library loaded (on
// an emulated host of the test's own), then on a new XML document, so that
// every menu item that opens a dialog is enabled in one of the two.

#include "tests/support/HelpBesideDialogs.h"
#include "designer/commands/CommandIds.h"
#include "designer/document/DesignerDoc.h"
#include "designer/document/SpooledFile.h"
#include "designer/document/ui/PageSetupSheet.h"
#include "designer/output/OutputClasses.h"
#include "designer/output/OutputDevice.h"
#include "designer/output/ui/OutputDeviceSettingsDspDialogView.h"
#include "designer/shell/MainFrame.h"
#include "designer/shell/WVDDesignerApp.h"
#include "designer/shell/tests/InProgramSupport.h"
#include "designer/shell/tests/desktop/DesignerOnTheDesktop.h"
#include "designer/views/explorer/ExplorerPane.h"
#include "designer/views/explorer/ExplorerTreeCtrl.h"
#include "designer/views/find/FindReplaceDlg.h"
#include "designer/views/pages/ElementPropertySheet.h"
#include "designer/views/pages/SourceTextPropPages.h"
#include "platform/ui/PromptHelpers.h"
#include "platform/ui/qt/QtPromptService.h"
#include "shared/controls/TaskDialogPrompts.h"
#include "tests/support/DialogControlFinder.h"
#include "tests/support/ScopedPrompts.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QProcess>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>

namespace {

class DesignerHelpBesideDialogs : public DesignerOnTheDesktop
{
protected:
    void SetUp() override
    {
        // The emulated host the host access library's dialogs talk with.
        QProcess emuhost;
        emuhost.start(QStringLiteral(KWVD_EMUHOST_PROGRAM), {QStringLiteral("init")});
        ASSERT_TRUE(emuhost.waitForFinished(30000));
        ASSERT_EQ(emuhost.exitCode(), 0) << emuhost.readAllStandardError().toStdString();
        Start(QStringLiteral(KWVD_SOURCE_DIR "/designer/shell/help/index.html"), {kSampleDocument},
              QStringLiteral(KWVD_MERROW2_DIR));
    }
};

// The page named title of a sheet shown, clicked as the user does: its tab
// or its entry in the page list.
void ClickPageAsUser(QWidget* sheet, const QString& title)
{
    for (QTabBar* tabs : sheet->findChildren<QTabBar*>())
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->isVisible() && tabs->tabText(i).remove(u'&') == title) {
                ClickAsUser(tabs, tabs->tabRect(i).center());
                return;
            }
    for (QListWidget* list : sheet->findChildren<QListWidget*>())
        for (const QListWidgetItem* item : list->findItems(title, Qt::MatchExactly))
            if (list->isVisible()) {
                ClickAsUser(list->viewport(), list->visualItemRect(item).center());
                return;
            }
    ADD_FAILURE() << "no page \"" << title.toStdString() << "\" in " << Describe(sheet);
}

TEST_F(DesignerHelpBesideDialogs, EveryDialogOfTheMenusKeepsItsFieldsAndHelpTakesTheUsersKeys)
{
    const ScopedPromptService qtPrompts(std::make_shared<QtPromptService>());
    const QtPromptService::CommandLinkHook previousHook =
        QtPromptService::SetCommandLinkHook(&RunCommandLinkTaskDialog);
    CMainFrame* frame = app->GetMainFrame();
    ASSERT_TRUE(app->GetServerAccess().IsLoaded()) << "the host access library did not load";
    CDesignerDoc* doc = app->GetDocument();
    ASSERT_FALSE(doc->GetElementList().IsEmpty());
    // An element selected, as the user picks it in the explorer.
    auto* explorer = dynamic_cast<CExplorerPane*>(frame->GetExplorerPane());
    ASSERT_NE(explorer, nullptr);
    explorer->GetTree()->setFocus();
    explorer->GetTree()->SelectCaret(explorer->FindItem(static_cast<CFormElement*>(doc->GetElementList().GetHead())));
    auto* sheet = dynamic_cast<CElementPropertySheet*>(frame->ElementPropertySheet());
    ASSERT_NE(sheet, nullptr);
    ASSERT_NE(sheet->GetElement(), nullptr);

    // The sample's spooled file named as an import from the host names it,
    // so that Spooled File Info has what to show.
    ASSERT_NE(doc->GetSpooledFile(), nullptr);
    doc->GetSpooledFile()->GetLoadedIdentity().SetFileName(QStringLiteral("QSYSPRT"));

    const auto run = [frame](UINT id) { frame->ExecuteCommand(id); };
    // Sending a mail starts the desktop's mail program, which shows no
    // dialog of ours.
    const QStringList mail{QStringLiteral("Send..."), QStringLiteral("Send to Qorvane...")};
    std::vector<help_sweep::DialogRow> rows = help_sweep::DialogRowsOfMenus(frame->menuBar(), run, mail);
    ASSERT_FALSE(rows.empty()) << "no menu item opens a dialog";
    // The property sheet stays beside the main window; pinned, it stays
    // while the user is in help.
    // Unpinned, it stays too while the user reads help asked for from it.
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].name.endsWith(QLatin1String("Properties..."))) {
            help_sweep::DialogRow unpinned = rows[i];
            rows[i].open = [frame, sheet] {
                if (!sheet->IsPinned())
                    sheet->TogglePin();
                frame->ExecuteCommand(ID_EDIT_PROPERTIES);
            };
            rows[i].modelessWindow = [sheet] { return sheet->GetWidget(); };
            unpinned.name += QLatin1String(" unpinned");
            unpinned.open = [frame, sheet] {
                if (sheet->IsPinned())
                    sheet->TogglePin();
                frame->ExecuteCommand(ID_EDIT_PROPERTIES);
            };
            unpinned.modelessWindow = rows[i].modelessWindow;
            unpinned.helpFromItOnly = true;
            rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(i) + 1, std::move(unpinned));
            break;
        }
    const auto rowEndingWith = [&rows](const char* text) -> std::optional<help_sweep::DialogRow> {
        const auto found = std::find_if(rows.begin(), rows.end(), [text](const help_sweep::DialogRow& row) {
            return row.name.endsWith(QLatin1String(text));
        });
        if (found == rows.end())
            return std::nullopt;
        return *found;
    };
    const std::optional<help_sweep::DialogRow> pageSetup = rowEndingWith("Page Setup...");
    ASSERT_TRUE(pageSetup.has_value()) << "no Page Setup in the menus";
    const std::optional<help_sweep::DialogRow> properties = rowEndingWith("Properties...");
    ASSERT_TRUE(properties.has_value()) << "no Properties in the menus";
    // Page Setup's check of a width out of range: its box over the sheet,
    // brought up as the user does, Width typed over and Enter.
    help_sweep::DialogRow widthBox = *pageSetup;
    widthBox.name += QLatin1String(" > a width out of range");
    widthBox.nestedOnly = true;
    widthBox.openNested = [](QWidget* sheet) {
        auto* width = RequireDialogControl<QLineEdit>(sheet, CPageSizePropPage::IDC_WIDTH);
        if (width == nullptr)
            return;
        ClickAsUser(width);
        (void)PressKeys({QStringLiteral("ctrl+a")});
        (void)TypeText(QStringLiteral("999"));
        EXPECT_TRUE(PressKeysOpeningAModal({QStringLiteral("Return")})) << "no box for a width of 999";
    };
    rows.push_back(widthBox);
    // The font chooser, which has no Help button, opened from a sheet's page
    // as the user does: the page clicked, then the button.
    const auto fontChooser = [](help_sweep::DialogRow row, const QString& page, int button) {
        row.name += QLatin1String(" > ") + page + QLatin1String(" > Font");
        row.nestedOnly = true;
        row.openNested = [page, button](QWidget* sheet) {
            ClickPageAsUser(sheet, page);
            if (auto* control = RequireDialogControl<QWidget>(sheet, button))
                EXPECT_TRUE(ClickAsUserOpeningAModal(control)) << "no font chooser from " << page.toStdString();
        };
        return row;
    };
    rows.push_back(fontChooser(*pageSetup, QStringLiteral("Language"), CPageLanguagePropPage::IDC_CHOOSE_FONT));
    help_sweep::DialogRow textFont = fontChooser(*properties, QStringLiteral("Text"), CTextPropPage::IDC_FONT);
    // The sample's static text, whose Text page has the Font button.
    textFont.open = [doc, explorer, openSheet = properties->open] {
        for (CObject* object : doc->GetElementList())
            if (auto* element = static_cast<CFormElement*>(object);
                element->GetDescription() == QLatin1String("Company name"))
                explorer->GetTree()->SelectCaret(explorer->FindItem(element));
        openSheet();
    };
    rows.push_back(textFont);
    // Execute a WVD opens its dialog, though its menu text has no "...".
    rows.push_back({QStringLiteral("File > Execute a WVD (by hand)"), [run] { run(ID_FILE_EXECUTE_WVD); }, {}, {}});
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
                    {},
                    {}});
    help_sweep::Program program;
    program.mainWindow = frame;
    program.f1AlwaysReachesATopic = true;
    program.commandContext = &CMainFrame::CommandHelpContext;
    program.messageBox = [] {
        AfxMessageBox(QStringLiteral("The value is out of range."), MB_OK | MB_ICONEXCLAMATION);
    };
    help_sweep::RunHelpSweep(program, rows);

    // A new XML document: the items only it enables.
    doc->SetModifiedFlag(FALSE);
    ASSERT_TRUE(frame->ExecuteCommand(ID_FILE_NEW_XML));
    ASSERT_TRUE(app->GetDocument()->IsXmlDocument());
    std::vector<help_sweep::DialogRow> xmlRows;
    for (help_sweep::DialogRow& row : help_sweep::DialogRowsOfMenus(frame->menuBar(), run, mail))
        if (std::none_of(rows.begin(), rows.end(),
                         [&row](const help_sweep::DialogRow& seen) { return seen.name == row.name; }))
            xmlRows.push_back(std::move(row));
    ASSERT_FALSE(xmlRows.empty()) << "an XML document enables no dialog of its own";
    help_sweep::RunHelpSweep(program, xmlRows, rows.size());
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

// Find/Replace stays open beside the main window once its command is done:
// F1 in it opens its own topic, not the main window's.
TEST_F(DesignerHelpBesideDialogs, F1InFindReplaceOpensItsTopic)
{
    HelpPagesShown help;
    CMainFrame* frame = app->GetMainFrame();
    ActivateAsUser(frame);
    ASSERT_TRUE(WaitUntilActive(frame));
    ASSERT_TRUE(frame->ExecuteCommand(ID_EDIT_FIND));
    QWidget* find = nullptr;
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return (find = QApplication::activeWindow()) != nullptr && find != frame; }, 5000))
        << "Find/Replace never took the keyboard";
    const LandedKeys f1 = PressKey(QStringLiteral("F1"));
    EXPECT_TRUE(f1.delivered) << "F1 went to no window of ours";
    ExpectHelpShowsTopic(QStringLiteral("topic-%1").arg(CWVDDesignerApp::kDialogHelpBase + CFindReplaceDlg::IDD));
    find->close();
}

} // namespace
