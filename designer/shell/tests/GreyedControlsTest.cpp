// Greyed controls across the designer's dialogs, swept in the running
// program (tests/support/DisabledControls.h): every dialog its menus open,
// in a design and in an XML design, each with the dialogs its "..."
// buttons open, and the font dialogs, whose Add Font greys the fields of
// the kind of font it is not. Each greyed control must look greyed and a
// click on it must not leave the user's keys with another field.

#include "designer/commands/CommandIds.h"
#include "designer/document/DesignerDoc.h"
#include "designer/document/Page.h"
#include "designer/resources/fonts/FontManager.h"
#include "designer/resources/ui/AS400FontAddDialogView.h"
#include "designer/resources/ui/AS400FontDialogView.h"
#include "designer/shell/tests/InProgramSupport.h"
#include "designer/shell/tests/ProgramTestFixture.h"
#include "designer/views/DDestView.h"
#include "designer/views/pages/ElementPropertySheet.h"
#include "platform/ui/qt/DialogBinder.h"
#include "tests/support/DisabledControls.h"

#include <QCheckBox>
#include <QMenuBar>

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

class GreyedControls : public ProgramTest
{
protected:
    // The property sheet's pages of one element of each kind the document
    // holds, the sheet pinned beside the main window as the user keeps it.
    void SweepPropertyPages(greyed_controls::Sweep& sweep)
    {
        auto* sheet = dynamic_cast<CElementPropertySheet*>(frame->ElementPropertySheet());
        ASSERT_NE(sheet, nullptr);
        auto* output = dynamic_cast<CDDestView*>(frame->GetPaneView(1));
        ASSERT_NE(output, nullptr);
        std::set<std::string> kinds;
        for (CObject* object : app->GetDocument()->GetElementList()) {
            auto* element = static_cast<CFormElement*>(object);
            const std::string kind = element->GetRuntimeClass()->className;
            if (!kinds.insert(kind).second)
                continue;
            output->setFocus();
            output->SelectOnly(element);
            if (!frame->ExecuteCommand(ID_EDIT_PROPERTIES))
                continue;
            if (!sheet->IsPinned())
                sheet->TogglePin();
            QWidget* window = sheet->GetWidget()->window();
            window->activateWindow();
            if (!QTest::qWaitForWindowActive(window, 2000))
                continue;
            sweep.WindowAndOpened(window, "Properties of " + kind);
        }
        EXPECT_GT(kinds.size(), 1u) << "the document shows one kind of element only";
    }
};

TEST_F(GreyedControls, LookGreyedAndTakeNoKeysInEveryDialog)
{
    ASSERT_NO_FATAL_FAILURE(StartProgram({kSampleDocument}, QSize(1100, 700), QStringLiteral(KWVD_MERROW2_STUB_DIR)));
    // Mail goes to the desktop's mail program; Properties is a sheet beside
    // the main window, not a dialog.
    const QStringList skipped{QStringLiteral("Send..."), QStringLiteral("Send to Qorvane..."),
                              QStringLiteral("Properties...")};
    const auto run = [this](UINT id) { frame->ExecuteCommand(id); };
    greyed_controls::Sweep sweep;
    sweep.Rows(frame, help_sweep::DialogRowsOfMenus(frame->menuBar(), run, skipped));

    // The font dialogs, opened from a page's font button or Page Setup.
    CFontManager* fonts = doc->GetOutputPage()->GetFontManager();
    ASSERT_NE(fonts, nullptr);
    for (const bool dbcs : {false, true}) {
        CAS400FontAddDialogView add(frame);
        add.Model().fontManager = fonts;
        greyed_controls::WithModal(
            frame, [&add] { add.exec(); },
            [&](QWidget* dialog) {
                if (dbcs)
                    FindDialogControl<QCheckBox>(dialog, CAS400FontAddDialog::IDC_DBCS)->click();
                sweep.WindowAndOpened(dialog, dbcs ? "Add Font, DBCS on" : "Add Font, DBCS off");
            });
    }
    CAS400FontDialogView fontDialog(frame);
    fontDialog.Model().fontManager = fonts;
    greyed_controls::WithModal(
        frame, [&fontDialog] { fontDialog.exec(); }, [&](QWidget* dialog) { sweep.WindowAndOpened(dialog, "Font"); });

    SweepPropertyPages(sweep);

    // An XML design: the dialogs only it offers.
    doc->SetModifiedFlag(FALSE);
    ASSERT_TRUE(frame->ExecuteCommand(ID_FILE_NEW_XML));
    sweep.Rows(frame, help_sweep::DialogRowsOfMenus(frame->menuBar(), run, skipped));

    sweep.ExpectNoFaults();
}

} // namespace
