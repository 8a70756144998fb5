// The Variable and XML pages in the sheet's window: the name box's rules,
// the comment's radios and the element's styles. That every control is
// there is PageViewsShowTheirControlsTest's.

#include "designer/views/pages/ui/tests/KindSheetWindowFixture.h"

#include "designer/elements/FormVariableElement.h"
#include "designer/elements/FormXmlAttributeElement.h"
#include "designer/elements/FormXmlCommentElement.h"
#include "designer/elements/FormXmlElement.h"
#include "designer/elements/FormXmlInstructionElement.h"
#include "designer/elements/VariableStrings.h"
#include "designer/elements/XmlName.h"
#include "designer/views/pages/ElementPropertySheet.h"
#include "designer/views/pages/VariablePropPage.h"
#include "designer/views/pages/XmlPropPages.h"
#include "designer/views/pages/ui/ElementPropertySheetWnd.h"
#include "designer/views/pages/ui/VariablePropPageView.h"
#include "designer/views/pages/ui/tests/SheetTestFrame.h"
#include "platform/ui/qt/UpDownControl.h"
#include "shared/controls/SelectiveComboBox.h"
#include "tests/support/DialogControlFinder.h"
#include "tests/support/QtApplicationEnvironment.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include <ostream>
#include <string_view>

namespace {

class PagesViewTest : public KindSheetWindowTest
{
protected:
    PagesViewTest()
    {
        RegisterVariableStrings();
        RegisterXmlNameStrings();
    }

    // The variable's page shown, its name box emptied by the user's keys
    // and the keyboard in it; null when the page is not there.
    CSelectiveComboBox* EmptiedNameBox(CFormElement* variable)
    {
        auto* view = dynamic_cast<CVariablePropPageView*>(ShowKindPage(variable));
        if (view == nullptr)
            return nullptr;
        CSelectiveComboBox* name = view->NameBox();
        name->setFocus();
        name->lineEdit()->selectAll();
        QTest::keyClick(name->lineEdit(), Qt::Key_Backspace);
        env.env.prompts->ClearRecorded();
        return name;
    }
};

TEST_F(PagesViewTest, VariableNameRefusesBlanksQuestionMarksAndAnEleventhCharacter)
{
    CFormElement* variable = Make(FormElementType::Variable, SourceCells(3, 3, 9, 4), nullptr, PaneSide::Input);
    CSelectiveComboBox* name = EmptiedNameBox(variable);
    ASSERT_NE(name, nullptr);

    QTest::keyClicks(name->lineEdit(), QStringLiteral("A B?CDEFGHIJK"));
    EXPECT_EQ(name->currentText(), QStringLiteral("ABCDEFGHIJ"));
    EXPECT_EQ(env.env.prompts->Beeps().size(), 3u) << "the blank, the question mark, the eleventh character";
    EXPECT_EQ(name->lineEdit()->cursorPosition(), 10) << "the caret stays at the end while typing";
    QTest::keyClick(name->lineEdit(), Qt::Key_Tab);
    EXPECT_EQ(static_cast<CFormVariableElement*>(variable)->GetVariableName(), QStringLiteral("ABCDEFGHIJ"));
}

// Typed key by key into the real page, then left with Tab or applied with
// Enter: a name that only begins with a reserved one is taken; a reserved
// one gives the box once, then, and the element keeps its name.
TEST_F(PagesViewTest, VariableNameIsCheckedWhenTheBoxIsLeftOrEntered)
{
    struct Case
    {
        const char* name;
        QString typed;
        QString taken;
        bool box;
    };
    const Case cases[] = {
        {"PAGENO", QStringLiteral("PAGENO"), QStringLiteral("PAGENO"), false},
        {"PAGES", QStringLiteral("PAGES"), QStringLiteral("PAGES"), false},
        {"PARM10", QStringLiteral("PARM10"), QStringLiteral("PARM10"), false},
        {"POSITION2", QStringLiteral("POSITION2"), QStringLiteral("POSITION2"), false},
        {"PAGE", QStringLiteral("PAGE"), QStringLiteral("OLD"), true},
        {"POSITION", QStringLiteral("POSITION"), QStringLiteral("OLD"), true},
    };
    for (const Case& c : cases) {
        for (const Qt::Key way : {Qt::Key_Tab, Qt::Key_Return, Qt::Key_Enter}) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(way == Qt::Key_Tab ? "Tab" : way == Qt::Key_Return ? "Return" : "keypad Enter");
            auto* variable = static_cast<CFormVariableElement*>(
                Make(FormElementType::Variable, SourceCells(3, 3, 9, 4), nullptr, PaneSide::Input));
            {
                CDocChangeGuard change(&Doc());
                variable->SetName(QStringLiteral("OLD"));
            }
            CSelectiveComboBox* name = EmptiedNameBox(variable);
            ASSERT_NE(name, nullptr);

            QTest::keyClicks(name->lineEdit(), c.typed);
            EXPECT_EQ(variable->GetVariableName(), QStringLiteral("OLD")) << "nothing is taken while typing";
            EXPECT_TRUE(env.env.prompts->Recorded().empty()) << "no box while typing";
            EXPECT_EQ(name->currentText(), c.typed);

            QTest::keyClick(name->lineEdit(), way, way == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
            QCoreApplication::processEvents();
            // A refused name calls the keys back to the box, for the user to
            // put it right; Enter leaves the keys there in any case.
            EXPECT_EQ(name->hasFocus(), c.box || way != Qt::Key_Tab)
                << (c.box ? "the keys went on past a refused name" : "Tab left the box");
            EXPECT_EQ(variable->GetVariableName(), c.taken);
            ASSERT_EQ(env.env.prompts->Recorded().size(), c.box ? 1u : 0u);
            if (c.box) {
                EXPECT_TRUE(
                    env.env.prompts->Recorded().front().text.startsWith(QStringLiteral("Reserved variable name.")));
            }
        }
    }
}

// The XML name fields, typed key by key into the real page: a name on its
// way (here "my element" through "my ") is taken at each keystroke only
// while it is an XML name, and no box interrupts the typing; leaving the
// field with a name that is no XML name gives one box and calls the keys
// back to the field.
TEST_F(PagesViewTest, XmlNamesAreCheckedWhenTheFieldIsLeftOrEntered)
{
    struct Case
    {
        const char* name;
        int type;
        int field;
        QString typed;
        QString taken;
        bool box;
    };
    const Case cases[] = {
        {"element name with a space", FormElementType::XmlElement, CXmlElementPropPage::IDC_NAME,
         QStringLiteral("my element"), QStringLiteral("my"), true},
        {"attribute name with a digit first", FormElementType::XmlAttribute, CXmlAttributePropPage::IDC_NAME,
         QStringLiteral("2nd"), QStringLiteral("OLD"), true},
        {"instruction target with <", FormElementType::XmlInstruction, CXmlInstructionPropPage::IDC_NAME,
         QStringLiteral("a<b"), QStringLiteral("a"), true},
        {"element name good", FormElementType::XmlElement, CXmlElementPropPage::IDC_NAME, QStringLiteral("line-item"),
         QStringLiteral("line-item"), false},
    };
    auto nameOf = [](CFormElement* e) {
        if (auto* x = dynamic_cast<CFormXmlElement*>(e))
            return x->GetName();
        if (auto* x = dynamic_cast<CFormXmlAttributeElement*>(e))
            return x->GetName();
        return static_cast<CFormXmlInstructionElement*>(e)->GetName();
    };
    for (const Case& c : cases) {
        for (const Qt::Key way : {Qt::Key_Tab, Qt::Key_Return}) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(way == Qt::Key_Tab ? "Tab" : "Return");
            CFormElement* element = c.type == FormElementType::XmlInstruction
                                        ? Make(c.type, {})
                                        : Make(c.type, SourceCells(3, 3, 9, 4), nullptr, PaneSide::Input);
            ASSERT_NE(element, nullptr);
            QWidget* view = ShowKindPage(element);
            ASSERT_NE(view, nullptr);
            auto* name = RequireDialogControl<QLineEdit>(view, c.field);
            name->setFocus();
            name->selectAll();
            QTest::keyClicks(name, QStringLiteral("OLD"));
            ASSERT_EQ(nameOf(element), QStringLiteral("OLD"));
            name->selectAll();
            env.env.prompts->ClearRecorded();

            QTest::keyClicks(name, c.typed);
            EXPECT_TRUE(env.env.prompts->Recorded().empty()) << "no box while typing";
            EXPECT_EQ(nameOf(element), c.taken) << "the last XML name typed on the way";

            QTest::keyClick(name, way);
            QCoreApplication::processEvents();
            EXPECT_EQ(name->hasFocus(), c.box || way != Qt::Key_Tab)
                << (c.box ? "the keys went on past a refused name" : "Tab left the field");
            EXPECT_EQ(nameOf(element), c.taken);
            ASSERT_EQ(env.env.prompts->Recorded().size(), c.box ? 1u : 0u);
            if (c.box) {
                EXPECT_TRUE(env.env.prompts->Recorded().front().text.contains(c.typed));
                EXPECT_EQ(name->text(), c.typed) << "what the user typed stays to correct";
            }
        }
    }
}

TEST_F(PagesViewTest, VariableNameTypedReservedIsReportedAndOneIsPickedFromTheList)
{
    auto* total = static_cast<CFormVariableElement*>(
        Make(FormElementType::Variable, SourceCells(3, 6, 9, 7), nullptr, PaneSide::Input));
    {
        CDocChangeGuard change(&Doc());
        total->SetName(QStringLiteral("TOTAL"));
    }
    auto* variable = static_cast<CFormVariableElement*>(
        Make(FormElementType::Variable, SourceCells(3, 3, 9, 4), nullptr, PaneSide::Input));
    CSelectiveComboBox* name = EmptiedNameBox(variable);
    ASSERT_NE(name, nullptr);
    ASSERT_GE(name->findText(QStringLiteral("TOTAL")), 0);

    QTest::keyClicks(name->lineEdit(), QStringLiteral("PAGE"));
    QTest::keyClick(name->lineEdit(), Qt::Key_Tab);
    ASSERT_EQ(env.env.prompts->Recorded().size(), 1u);
    EXPECT_TRUE(env.env.prompts->Recorded().front().text.startsWith(QStringLiteral("Reserved variable name.")));

    // Chosen from the list: the entry's name.
    const int index = name->findText(QStringLiteral("TOTAL"));
    name->setCurrentIndex(index);
    emit name->activated(index);
    EXPECT_EQ(variable->GetVariableName(), QStringLiteral("TOTAL"));
    EXPECT_EQ(name->currentText(), QStringLiteral("TOTAL"));
}

TEST_F(PagesViewTest, CommentSwitchedToPositionEnablesItsPlace)
{
    CFormElement* comment = Make(FormElementType::XmlComment, {}, nullptr, PaneSide::Output);
    QWidget* view = ShowKindPage(comment);
    ASSERT_NE(view, nullptr);
    auto* text = RequireDialogControl<QLineEdit>(view, CXmlCommentPropPage::IDC_DATA);
    auto* column = RequireDialogControl<QLineEdit>(view, CXmlCommentPropPage::IDC_COLUMN);
    auto* position = RequireDialogControl<QRadioButton>(view, CXmlCommentPropPage::IDC_POSITION_RADIO);
    ASSERT_TRUE(text && column && position);
    EXPECT_TRUE(text->isEnabled());
    EXPECT_FALSE(column->isEnabled());

    QTest::mouseClick(position, Qt::LeftButton, {}, QPoint(8, position->height() / 2));
    EXPECT_FALSE(static_cast<CFormXmlCommentElement*>(comment)->GetConstantDataFlag());
    EXPECT_FALSE(text->isEnabled());
    for (const int id :
         {CXmlCommentPropPage::IDC_COLUMN, CXmlCommentPropPage::IDC_LINE, CXmlCommentPropPage::IDC_WIDTH})
        EXPECT_TRUE(RequireDialogControl<QLineEdit>(view, id)->isEnabled()) << id;
    EXPECT_TRUE(position->isChecked());
    EXPECT_FALSE(RequireDialogControl<QRadioButton>(view, CXmlCommentPropPage::IDC_DATA_RADIO)->isChecked());
}

TEST_F(PagesViewTest, XmlElementInALoopShowsItsStylesAndRelativePosition)
{
    CFormElement* loop = Make(FormElementType::Loop, Cells(1, 1, 60, 30));
    auto* element = static_cast<CFormXmlElement*>(
        Make(FormElementType::XmlElement, SourceCells(4, 5, 14, 6), loop, PaneSide::Input));
    ASSERT_NE(element, nullptr);
    {
        CDocChangeGuard change(&Doc());
        element->SetName(QStringLiteral("Invoice"));
        element->SetMinOccurs(QStringLiteral("0"));
        element->SetMaxOccurs(QStringLiteral("*"));
    }
    QWidget* view = ShowKindPage(element);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(RequireDialogControl<QLabel>(view, CXmlElementPropPage::IDC_STYLES)->text(),
              QStringLiteral("Occurs = \t0 - *"));
    EXPECT_EQ(RequireDialogControl<QGroupBox>(view, CXmlElementPropPage::IDC_POSITION_GROUP)->title(),
              QStringLiteral("Position (Relative)"));
    EXPECT_TRUE(RequireDialogControl<QCheckBox>(view, CXmlElementPropPage::IDC_FORCE_ABSOLUTE)->isEnabled());

    ASSERT_TRUE(QDir().mkpath(QStringLiteral(KWVD_SCREENSHOT_DIR)));
    const QImage picture = Window().grab().toImage();
    EXPECT_TRUE(picture.save(QStringLiteral(KWVD_SCREENSHOT_DIR "/element-sheet-XmlElement-in-loop.png")));
}

} // namespace
