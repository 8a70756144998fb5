// The document's commands of the File and Edit menus, asked while each
// window or pane the user may work in has the keys: the output pane, the
// input pane, the explorer and a field of the property sheet. A command of
// the whole document is offered alike wherever the keys are; Print and
// Print Preview print the output pane, so the input pane and the explorer,
// which print nothing, grey them while they have the keys.

#include "designer/commands/CommandIds.h"
#include "designer/document/DesignerDoc.h"
#include "designer/elements/FormElement.h"
#include "designer/shell/tests/ProgramTestFixture.h"
#include "designer/views/explorer/ExplorerPane.h"
#include "designer/views/explorer/ExplorerTreeCtrl.h"
#include "designer/views/pages/ElementPropertySheet.h"
#include "platform/app/CommandRouter.h"
#include "tests/support/DesktopLane.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <functional>
#include <map>
#include <ostream>
#include <string>

namespace commands_wherever_the_keys_are_test {

namespace {

struct Command
{
    const char* name;
    UINT id;
};

const Command kCommands[] = {
    {"New", ID_FILE_NEW},
    {"New XML", ID_FILE_NEW_XML},
    {"Open", ID_FILE_OPEN},
    {"Save", ID_FILE_SAVE},
    {"Save As", ID_FILE_SAVE_AS},
    {"Import WVD", ID_FILE_IMPORT_WVD},
    {"Export WVD", ID_FILE_EXPORT_WVD},
    {"Send", ID_FILE_SEND_MAIL},
    {"Send to maker", ID_FILE_SEND_TO_MAKER},
    {"Page Setup", ID_FILE_PAGE_SETUP},
    {"Print", ID_FILE_PRINT},
    {"Print Preview", ID_FILE_PRINT_PREVIEW},
    {"Print Setup", ID_FILE_PRINT_SETUP},
    {"Execute a WVD", ID_FILE_EXECUTE_WVD},
    {"Undo", ID_EDIT_UNDO},
    {"Redo", ID_EDIT_REDO},
    {"Select All", ID_EDIT_SELECT_ALL},
    {"Find", ID_EDIT_FIND},
};

struct Holder
{
    const char* name;
    // The widget the user clicks to work there.
    std::function<QWidget*(CMainFrame&)> widget;
    // Print and Print Preview are the output pane's: greyed while this has
    // the keys.
    bool greysPrinting = false;
};

void PrintTo(const Holder& holder, std::ostream* os)
{
    *os << holder.name;
}

// The sheet on an element the user clicked in the explorer, and its first
// field that takes typing.
QWidget* SheetField(CMainFrame& frame)
{
    auto* explorer = dynamic_cast<CExplorerPane*>(frame.GetExplorerPane());
    CDesignerDoc* doc = frame.GetDocument();
    if (explorer == nullptr || doc == nullptr || doc->GetElementList().IsEmpty())
        return nullptr;
    auto* element = static_cast<CFormElement*>(doc->GetElementList().GetHead());
    CExplorerTreeCtrl* tree = explorer->GetTree();
    tree->expandAll();
    ClickAsUser(tree->viewport(),
                tree->visualItemRect(CExplorerTreeCtrl::FromItem(explorer->FindItem(element))).center());
    frame.ShowPropertySheet();
    IElementPropertySheet* sheet = frame.ElementPropertySheet();
    if (sheet == nullptr)
        return nullptr;
    // The sheet's page is made once the sheet is shown.
    QLineEdit* field = nullptr;
    QTest::qWaitFor(
        [&] {
            for (QLineEdit* edit : sheet->GetWidget()->findChildren<QLineEdit*>())
                if (edit->isVisible() && edit->isEnabled() && !edit->isReadOnly())
                    field = edit;
            return field != nullptr;
        },
        5000);
    return field;
}

const Holder kHolders[] = {
    // The input pane has no printing.
    {"input_pane", [](CMainFrame& frame) { return frame.GetPaneView(0); }, true},
    {"explorer",
     [](CMainFrame& frame) -> QWidget* {
         auto* explorer = dynamic_cast<CExplorerPane*>(frame.GetExplorerPane());
         return explorer != nullptr ? explorer->GetTree() : nullptr;
     },
     true},
    {"property_sheet_field", &SheetField},
};

class CommandsWhereverTheKeysAre : public ProgramTest, public ::testing::WithParamInterface<Holder>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(InDesktopLane()) << "run through tests/desktop/run-in-desktop";
        ASSERT_NO_FATAL_FAILURE(StartProgram({QStringLiteral(KWVD_SOURCE_DIR "/samples/sample.wvd")}, QSize(1100, 700),
                                             QStringLiteral(KWVD_MERROW2_STUB_DIR)));
        ASSERT_TRUE(WaitUntilActive(frame));
        // One change, so that Undo and Save have something to do.
        ASSERT_TRUE(frame->ExecuteCommand(ID_EDIT_SELECT_ALL));
    }

    // The user clicks into the widget; once it has the keys, each command
    // as the menus would show it.
    std::map<UINT, bool> EnabledWith(QWidget* widget)
    {
        std::map<UINT, bool> enabled;
        EXPECT_NE(widget, nullptr);
        if (widget == nullptr)
            return enabled;
        ClickAsUser(widget, QPoint(widget->width() - 4, widget->height() - 4));
        const bool there = QTest::qWaitFor(
            [widget] {
                QWidget* focus = QApplication::focusWidget();
                return focus != nullptr && (focus == widget || widget->isAncestorOf(focus));
            },
            5000);
        EXPECT_TRUE(there) << "the keys went to " << Describe(QApplication::focusWidget());
        for (const Command& command : kCommands)
            enabled[command.id] = frame->Router().Query(command.id).IsEnabled();
        return enabled;
    }
};

TEST_P(CommandsWhereverTheKeysAre, OfferTheDocumentsCommandsAsTheOutputPaneDoes)
{
    const std::map<UINT, bool> output = EnabledWith(frame->GetPaneView(1));
    ASSERT_TRUE(output.at(ID_FILE_PRINT)) << "the output pane prints";
    const std::map<UINT, bool> here = EnabledWith(GetParam().widget(*frame));
    ASSERT_EQ(here.size(), output.size());
    for (const Command& command : kCommands) {
        const bool printing = command.id == ID_FILE_PRINT || command.id == ID_FILE_PRINT_PREVIEW;
        const bool expected = printing && GetParam().greysPrinting ? false : output.at(command.id);
        EXPECT_EQ(here.at(command.id), expected) << command.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Holders, CommandsWhereverTheKeysAre, ::testing::ValuesIn(kHolders),
                         [](const ::testing::TestParamInfo<Holder>& info) { return std::string(info.param.name); });

} // namespace

} // namespace commands_wherever_the_keys_are_test
