// The Address, Exit Program and Exit Program Parameter pages in the sheet's
// window: the library box's rules and the Address page's disabled place.
// That every control is there is PageViewsShowTheirControlsTest's.

#include "designer/views/pages/ui/tests/KindSheetWindowFixture.h"

#include "designer/elements/FormAddressElement.h"
#include "designer/elements/FormExitParamElement.h"
#include "designer/elements/FormExitProgramElement.h"
#include "designer/views/pages/AddressPropPage.h"
#include "designer/views/pages/ElementPropertySheet.h"
#include "designer/views/pages/ExitProgramPropPages.h"
#include "designer/views/pages/ui/AddressExitPagesView.h"
#include "designer/views/pages/ui/ElementPropertySheetWnd.h"
#include "designer/views/pages/ui/tests/SheetTestFrame.h"
#include "platform/ui/qt/UpDownControl.h"
#include "shared/controls/SelectiveComboBox.h"
#include "shared/controls/SelectiveEdit.h"
#include "tests/support/DialogControlFinder.h"
#include "tests/support/QtApplicationEnvironment.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <ostream>

namespace address_exit_pages_view_test {

namespace {

using AddressExitViewTest = KindSheetWindowTest;

TEST_F(AddressExitViewTest, LibraryTypedInLowerCaseIsStoredUpperCaseAndALeadingDigitRefused)
{
    auto* program = dynamic_cast<CFormExitProgramElement*>(Make(FormElementType::ExitProgram, {}));
    ASSERT_NE(program, nullptr);
    auto* view = dynamic_cast<CExitProgramPropPageView*>(ShowKindPage(program));
    ASSERT_NE(view, nullptr);
    CSelectiveComboBox* library = view->LibraryBox();
    library->setFocus();
    env.env.prompts->ClearRecorded();

    QTest::keyClicks(library->lineEdit(), QStringLiteral("1my-lib"));
    EXPECT_EQ(library->currentText(), QStringLiteral("MYLIB"));
    EXPECT_EQ(env.env.prompts->Beeps().size(), 2u) << "the leading digit and the dash";
    EXPECT_TRUE(program->Libraries().IsEmpty()) << "typing alone adds nothing";

    QTest::mouseClick(RequireDialogControl<QPushButton>(view, CExitProgramPropPage::IDC_ADD), Qt::LeftButton);
    ASSERT_EQ(program->Libraries().GetSize(), 1);
    EXPECT_EQ(program->Libraries().GetAt(0), QStringLiteral("MYLIB"));
    EXPECT_EQ(library->count(), 1);
    EXPECT_EQ(library->currentText(), QStringLiteral("MYLIB"));

    // The program name is upper case as well, and applied on leaving it.
    CSelectiveEdit* name = view->ProgramEdit();
    name->setFocus();
    QTest::keyClicks(name, QStringLiteral("payroll"));
    library->setFocus();
    EXPECT_EQ(program->GetProgramName(), QStringLiteral("PAYROLL"));
}

// A program name the host cannot hold, typed key by key into the real
// page: the field takes ten characters in upper case, and leaving it by Tab
// or Enter gives one box, keeps the sheet and the keys in the field, and
// leaves the element's name as it was.
TEST_F(AddressExitViewTest, ProgramNameTheHostCannotHoldIsRefusedAndTheFieldKept)
{
    for (const Qt::Key way : {Qt::Key_Tab, Qt::Key_Return}) {
        SCOPED_TRACE(way == Qt::Key_Tab ? "Tab" : "Return");
        auto* program = dynamic_cast<CFormExitProgramElement*>(Make(FormElementType::ExitProgram, {}));
        ASSERT_NE(program, nullptr);
        auto* view = dynamic_cast<CExitProgramPropPageView*>(ShowKindPage(program));
        ASSERT_NE(view, nullptr);
        CSelectiveEdit* name = view->ProgramEdit();
        name->setFocus();
        QTest::keyClicks(name, QStringLiteral("payroll"));
        view->LibraryBox()->setFocus();
        ASSERT_EQ(program->GetProgramName(), QStringLiteral("PAYROLL"));
        env.env.prompts->ClearRecorded();

        name->setFocus();
        name->selectAll();
        QTest::keyClicks(name, QStringLiteral("bad name!/x"));
        EXPECT_EQ(name->text(), QStringLiteral("BAD NAME!/"));
        QTest::keyClick(name, way);
        QCoreApplication::processEvents();

        ASSERT_EQ(env.env.prompts->Recorded().size(), 1u);
        EXPECT_TRUE(env.env.prompts->Recorded().front().text.contains(QStringLiteral("BAD NAME!/")));
        EXPECT_EQ(program->GetProgramName(), QStringLiteral("PAYROLL")) << "a refused name is not stored";
        EXPECT_TRUE(Window().isVisible()) << "the sheet went with a refused name";
        EXPECT_TRUE(name->hasFocus()) << "the keys went on past a refused name";
        EXPECT_EQ(name->text(), QStringLiteral("BAD NAME!/")) << "what the user typed stays to correct";

        // Corrected, it is taken without another box.
        name->selectAll();
        QTest::keyClicks(name, QStringLiteral("pay_2"));
        view->LibraryBox()->setFocus();
        QCoreApplication::processEvents();
        EXPECT_EQ(program->GetProgramName(), QStringLiteral("PAY_2"));
        EXPECT_EQ(env.env.prompts->Recorded().size(), 1u);
    }
}

TEST_F(AddressExitViewTest, AddressDestinationKindShowsItsPlaceDisabled)
{
    auto* address = dynamic_cast<CFormAddressElement*>(
        Make(FormElementType::Address, SourceCells(3, 5, 9, 6), nullptr, PaneSide::Input));
    ASSERT_NE(address, nullptr);
    ASSERT_EQ(address->GetKind(), AddressKind::Dest);
    QWidget* view = ShowKindPage(address);
    for (const int id : {CAddressPropPage::IDC_COLUMN, CAddressPropPage::IDC_LINE, CAddressPropPage::IDC_WIDTH})
        EXPECT_FALSE(RequireDialogControl<QLineEdit>(view, id)->isEnabled()) << id;
    auto* type = RequireDialogControl<QComboBox>(view, CAddressPropPage::IDC_TYPE);
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->currentText(), QStringLiteral("Destination"));
    EXPECT_FALSE(RequireDialogControl<QCheckBox>(view, CAddressPropPage::IDC_DELETE)->isEnabled());
}

} // namespace

} // namespace address_exit_pages_view_test
