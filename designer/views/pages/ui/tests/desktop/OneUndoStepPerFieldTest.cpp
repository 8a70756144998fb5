// Every field of the element pages that applies as the user types, under a
// real window manager: a value typed and the field left (Tab, Enter, a click
// on another field, the main window taking the activation, the sheet's close
// box) is one undo step, whose undo gives back the value from before; typing
// the old value again takes no step.

#include "designer/views/pages/ui/tests/desktop/SheetOverMainWindow.h"

#include "designer/elements/FormAddressElement.h"
#include "designer/views/pages/AddressPropPage.h"
#include "designer/views/pages/ConditionalPropPage.h"
#include "designer/views/pages/ExitProgramPropPages.h"
#include "designer/views/pages/LoopPropPage.h"
#include "designer/views/pages/RemarkPropPage.h"
#include "designer/views/pages/SourceTextPropPages.h"
#include "designer/views/pages/VariablePropPage.h"
#include "designer/views/pages/XmlPropPages.h"
#include "designer/views/pages/ui/ElementPropertySheetWnd.h"
#include "tests/support/DesktopLane.h"
#include "tests/support/DialogControlFinder.h"
#include "tests/support/RealDialogs.h"
#include "tests/support/RowNames.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace one_undo_step_test {

namespace {

enum class Leave {
    Tab,
    Enter,
    OtherField,
    MainWindow,
    CloseBox,
};

struct TypedFieldCase
{
    const char* name;
    int type; // an Image on the output page, any other kind drawn on the input page
    int page; // 0 the General page, 1 the element's own
    int field;
    const char* typed;
    Leave leave;
    int clickedFirst = 0; // a control that turns the field on
};

void PrintTo(const TypedFieldCase& c, std::ostream* os)
{
    *os << c.name;
}

using G = CGeneralPropPage;
using T = FormElementType;

// Each field once, the ways of leaving it dealt in turn; a several-line text
// takes Enter as a new line and is left otherwise.
const TypedFieldCase kTypedFields[] = {
    {"general_column", T::Image, 0, G::IDC_COLUMN, "12", Leave::Tab},
    {"general_column_offset", T::Image, 0, G::IDC_COLUMN_OFFSET, "35", Leave::Enter},
    {"general_line", T::Image, 0, G::IDC_LINE, "14", Leave::OtherField},
    {"general_line_offset", T::Image, 0, G::IDC_LINE_OFFSET, "25", Leave::MainWindow},
    {"general_width", T::Image, 0, G::IDC_WIDTH, "11", Leave::CloseBox},
    {"general_height", T::Image, 0, G::IDC_HEIGHT, "13", Leave::Tab},
    {"source_column", T::Source, 1, CSourcePropPage::IDC_COLUMN, "21", Leave::Enter},
    {"source_line", T::Source, 1, CSourcePropPage::IDC_LINE, "17", Leave::OtherField},
    {"source_width", T::Source, 1, CSourcePropPage::IDC_WIDTH, "23", Leave::MainWindow},
    {"source_height", T::Source, 1, CSourcePropPage::IDC_HEIGHT, "12", Leave::CloseBox},
    {"text_text", T::Text, 1, CTextPropPage::IDC_TEXT, "Net amount", Leave::Tab},
    {"image_column", T::Image, 1, CImagePropPage::IDC_COLUMN, "15", Leave::Enter, CImagePropPage::IDC_POSITION_RADIO},
    {"image_line", T::Image, 1, CImagePropPage::IDC_LINE, "16", Leave::OtherField, CImagePropPage::IDC_POSITION_RADIO},
    {"image_width", T::Image, 1, CImagePropPage::IDC_WIDTH, "14", Leave::MainWindow,
     CImagePropPage::IDC_POSITION_RADIO},
    {"loop_start_line", T::Loop, 1, CLoopPropPage::IDC_START_LINE, "12", Leave::CloseBox},
    {"loop_height", T::Loop, 1, CLoopPropPage::IDC_HEIGHT, "11", Leave::Tab},
    {"conditional_column", T::Conditional, 1, CConditionalPropPage::IDC_COLUMN, "18", Leave::Enter},
    {"conditional_line", T::Conditional, 1, CConditionalPropPage::IDC_LINE, "19", Leave::OtherField},
    {"conditional_width", T::Conditional, 1, CConditionalPropPage::IDC_WIDTH, "13", Leave::MainWindow},
    {"remark_text", T::Remark, 1, CRemarkPropPage::IDC_REMARK, "Check totals", Leave::MainWindow},
    {"variable_column", T::Variable, 1, CVariablePropPage::IDC_COLUMN, "22", Leave::CloseBox},
    {"variable_line", T::Variable, 1, CVariablePropPage::IDC_LINE, "15", Leave::OtherField},
    {"variable_width", T::Variable, 1, CVariablePropPage::IDC_WIDTH, "12", Leave::Enter},
    {"variable_data", T::Variable, 1, CVariablePropPage::IDC_DATA, "Total", Leave::Tab,
     CVariablePropPage::IDC_DATA_RADIO},
    {"exit_parameter_column", T::ExitParam, 1, CExitParamPropPage::IDC_COLUMN, "24", Leave::MainWindow},
    {"exit_parameter_data", T::ExitParam, 1, CExitParamPropPage::IDC_DATA, "Parm", Leave::CloseBox,
     CExitParamPropPage::IDC_DATA_RADIO},
    {"barcode_column", T::Barcode, 1, CBarcodePropPage::IDC_COLUMN, "25", Leave::Tab},
    {"barcode_data", T::Barcode, 1, CBarcodePropPage::IDC_DATA, "4006381", Leave::Enter,
     CBarcodePropPage::IDC_DATA_RADIO},
    {"xml_element_name", T::XmlElement, 1, CXmlElementPropPage::IDC_NAME, "Invoice", Leave::OtherField},
    {"xml_element_column", T::XmlElement, 1, CXmlElementPropPage::IDC_COLUMN, "26", Leave::MainWindow},
    {"xml_element_line", T::XmlElement, 1, CXmlElementPropPage::IDC_LINE, "13", Leave::CloseBox},
    {"xml_element_width", T::XmlElement, 1, CXmlElementPropPage::IDC_WIDTH, "15", Leave::Tab},
    {"xml_element_data", T::XmlElement, 1, CXmlElementPropPage::IDC_DATA, "Amount", Leave::Enter,
     CXmlElementPropPage::IDC_DATA_RADIO},
    {"xml_attribute_name", T::XmlAttribute, 1, CXmlAttributePropPage::IDC_NAME, "currency", Leave::OtherField},
    {"xml_attribute_column", T::XmlAttribute, 1, CXmlAttributePropPage::IDC_COLUMN, "27", Leave::MainWindow},
    {"xml_attribute_data", T::XmlAttribute, 1, CXmlAttributePropPage::IDC_DATA, "EUR", Leave::CloseBox,
     CXmlAttributePropPage::IDC_DATA_RADIO},
    {"xml_comment_column", T::XmlComment, 1, CXmlCommentPropPage::IDC_COLUMN, "28", Leave::Tab},
    {"xml_comment_data", T::XmlComment, 1, CXmlCommentPropPage::IDC_DATA, "Note", Leave::Enter,
     CXmlCommentPropPage::IDC_DATA_RADIO},
    {"xml_instruction_name", T::XmlInstruction, 1, CXmlInstructionPropPage::IDC_NAME, "render", Leave::Tab},
    {"address_column", T::Address, 1, CAddressPropPage::IDC_COLUMN, "29", Leave::MainWindow},
    {"address_line", T::Address, 1, CAddressPropPage::IDC_LINE, "12", Leave::CloseBox},
    {"address_width", T::Address, 1, CAddressPropPage::IDC_WIDTH, "16", Leave::Tab},
};

class TypedFieldInTheLane : public SheetOverMainWindowTest, public ::testing::WithParamInterface<TypedFieldCase>
{
protected:
    // What the element holds, as a page made for it now shows it.
    QString Stored()
    {
        const TypedFieldCase& c = GetParam();
        sheet.SetElement(element);
        CElementPropPage* page = sheet.GetPage(c.page);
        if (page == nullptr)
            return QStringLiteral("(no page)");
        page->OnInitDialog();
        const QString text = page->Control(c.field).text;
        sheet.SetElement(nullptr);
        return text;
    }

    QWidget* Field() const { return FindDialogControl<QWidget>(Window().PageView(GetParam().page), GetParam().field); }

    // The sheet on the element's page, active, pinned, with the field on.
    void ShowField()
    {
        const TypedFieldCase& c = GetParam();
        if (!Window().isVisible()) {
            QWidget* view = ShowPage(element, c.page);
            ASSERT_NE(view, nullptr);
            // A sheet shown anew takes the keys and puts them on its page
            // when the window manager activates it: the user's click on a
            // field comes after that, never before.
            ASSERT_TRUE(WaitUntilActive(&Window())) << "the window manager never activated the sheet";
        } else {
            shown->SetActivePageIndex(c.page);
        }
        // The sheet puts the focus on its page once it is in; the user's
        // next click comes after that.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        if (!shown->IsPinned())
            shown->TogglePin();
        // Pages a new element replaced go once their deletion is delivered.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QPointer<QWidget> field = Field();
        ASSERT_FALSE(field.isNull());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !field.isNull() && field->isEnabled(); }, 3000))
            << "the field stays off";
    }

    // Into the field with a click, its text replaced by typing, then left
    // the row's way.
    void TypeAndLeave(const QString& text)
    {
        const TypedFieldCase& c = GetParam();
        ASSERT_NO_FATAL_FAILURE(ShowField());
        QPointer<QWidget> field = Field();
        ClickAsUser(field);
        ASSERT_TRUE(WaitUntilActive(&Window())) << "the click never activated the sheet";
        // A page the sheet built again for the element may hold the field now.
        QWidget* keyboard = WidgetWithKeyboard();
        ASSERT_TRUE(keyboard != nullptr && keyboard->objectName() == QString::number(c.field)
                    && Window().isAncestorOf(keyboard))
            << Describe(keyboard);
        field = keyboard;
        ASSERT_TRUE(PressKey(QStringLiteral("ctrl+a")).delivered);
        ASSERT_TRUE(TypeText(text).delivered);
        switch (c.leave) {
        case Leave::Tab:
            ASSERT_TRUE(PressKey(QStringLiteral("Tab")).delivered);
            break;
        case Leave::Enter:
            ASSERT_TRUE(PressKey(QStringLiteral("Return")).delivered);
            break;
        case Leave::OtherField: {
            QWidget* other = nullptr;
            for (auto* edit : Window().PageView(c.page)->findChildren<QLineEdit*>())
                if (edit != field.data() && edit->isEnabled() && edit->isVisible() && !edit->isReadOnly()
                    && qobject_cast<QComboBox*>(edit->parentWidget()) == nullptr)
                    other = edit;
            ASSERT_NE(other, nullptr) << "the page has no other field";
            ClickAsUser(other);
            ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == other; }, 3000));
            break;
        }
        case Leave::MainWindow:
            ASSERT_NO_FATAL_FAILURE(ClickMainWindow());
            ASSERT_TRUE(WaitUntilActive(main.get())) << "the main window never got the activation";
            break;
        case Leave::CloseBox:
            CloseBoxAsUser(&Window());
            ASSERT_TRUE(QTest::qWaitFor([&] { return !Window().isVisible(); }, 5000)) << "the sheet stays";
            break;
        }
    }

    qsizetype UndoSteps() const { return Doc().GetUndoList().GetCount(); }

    // An undo or redo reads the document anew: the sheet lets go of the
    // element first, as the designer's frame has it, and takes the new one.
    void Restore(void (CDesignerDoc::*step)())
    {
        shown->SetElement(nullptr);
        (Doc().*step)();
        element = nullptr;
        for (CObject* object : Doc().GetElementList())
            if (auto* e = static_cast<CFormElement*>(object); e->GetType() == GetParam().type)
                element = e;
        ASSERT_NE(element, nullptr);
        shown->SetElement(element);
    }

    CFormElement* element = nullptr;
};

TEST_P(TypedFieldInTheLane, AnEditLeftIsOneUndoStep)
{
    const TypedFieldCase& c = GetParam();
    ASSERT_TRUE(InDesktopLane()) << "run through tests/desktop/run-in-desktop";
    element = c.type == T::Image ? FixedImage()
                                 : Make(c.type, In(4, 3, 12, c.type == T::Loop ? 9 : 4), nullptr, PaneSide::Input);
    ASSERT_NE(element, nullptr);
    if (auto* address = dynamic_cast<CFormAddressElement*>(element)) {
        CDocChangeGuard change(&Doc());
        address->SetKind(AddressKind::Source);
    }
    main->show();
    ASSERT_TRUE(WaitUntilActive(main.get())) << "the window manager never activated the main window";
    bait->setFocus();
    ASSERT_NE(ShowPage(element, c.page), nullptr);
    ASSERT_TRUE(WaitUntilActive(&Window())) << "the window manager never activated the sheet";
    if (c.clickedFirst != 0) {
        QWidget* view = Window().PageView(c.page);
        if (auto* first = RequireDialogControl<QWidget>(view, c.clickedFirst))
            ClickAsUser(first, QPoint(8, first->height() / 2)); // on the button, not beyond its text
    }
    const RealDialogs dialogs;
    const QString before = Stored();
    const qsizetype stepsBefore = UndoSteps();

    ASSERT_NO_FATAL_FAILURE(TypeAndLeave(QString::fromLatin1(c.typed)));
    const QString after = Stored();
    ASSERT_NE(after.toStdString(), before.toStdString()) << "the typed value changed nothing";
    EXPECT_EQ(UndoSteps(), stepsBefore + 1) << "one edit, one undo step";
    ASSERT_NO_FATAL_FAILURE(Restore(&CDesignerDoc::OnEditUndo));
    EXPECT_EQ(Stored().toStdString(), before.toStdString()) << "the undo does not give back the value before";
    ASSERT_NO_FATAL_FAILURE(Restore(&CDesignerDoc::OnEditRedo));
    ASSERT_EQ(Stored().toStdString(), after.toStdString());

    // The old value typed again over the new one: back where it started,
    // however many keys that took.
    const qsizetype stepsAfter = UndoSteps();
    ASSERT_NO_FATAL_FAILURE(TypeAndLeave(after));
    EXPECT_EQ(UndoSteps(), stepsAfter) << "the same value typed again took a step";
    EXPECT_EQ(Stored().toStdString(), after.toStdString());
    EXPECT_EQ(dialogs.Count(), 0);
}

INSTANTIATE_TEST_SUITE_P(EveryTypedField, TypedFieldInTheLane, ::testing::ValuesIn(kTypedFields), NamedByRow);

} // namespace

} // namespace one_undo_step_test
