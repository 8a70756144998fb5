// Every number field of the element pages, under a real window manager:
// a value above the field's range, below it and at each bound, typed and
// left with Tab. What the field shows then is what the element holds, and
// neither the main window taking the activation (which selects the element
// again, as the designer's explorer does) nor the sheet taking it back
// changes the field again.

#include "designer/views/pages/ui/tests/desktop/SheetOverMainWindow.h"

#include "designer/elements/FormAddressElement.h"
#include "designer/elements/FormConditionalElement.h"
#include "designer/views/pages/AddressPropPage.h"
#include "designer/views/pages/ConditionalPropPage.h"
#include "designer/views/pages/ExitProgramPropPages.h"
#include "designer/views/pages/LoopPropPage.h"
#include "designer/views/pages/SourceTextPropPages.h"
#include "designer/views/pages/VariablePropPage.h"
#include "designer/views/pages/XmlPropPages.h"
#include "designer/views/pages/ui/ElementPropertySheetWnd.h"
#include "platform/ui/qt/UpDownControl.h"
#include "tests/support/DesktopLane.h"
#include "tests/support/DialogControlFinder.h"
#include "tests/support/RealDialogs.h"
#include "tests/support/RowNames.h"

#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace number_field_test {

namespace {

struct NumberFieldCase
{
    const char* name;
    int type; // an Image on the output page, any other kind drawn on the input page
    int page; // 0 the General page, 1 the element's own
    int field;
    int clickedFirst = 0; // a control that turns the field on
};

void PrintTo(const NumberFieldCase& c, std::ostream* os)
{
    *os << c.name;
}

using G = CGeneralPropPage;

const NumberFieldCase kNumberFields[] = {
    {"general_column", FormElementType::Image, 0, G::IDC_COLUMN},
    {"general_column_offset", FormElementType::Image, 0, G::IDC_COLUMN_OFFSET},
    {"general_line", FormElementType::Image, 0, G::IDC_LINE},
    {"general_line_offset", FormElementType::Image, 0, G::IDC_LINE_OFFSET},
    {"general_width", FormElementType::Image, 0, G::IDC_WIDTH},
    {"general_height", FormElementType::Image, 0, G::IDC_HEIGHT},
    {"source_column", FormElementType::Source, 1, CSourcePropPage::IDC_COLUMN},
    {"source_line", FormElementType::Source, 1, CSourcePropPage::IDC_LINE},
    {"source_width", FormElementType::Source, 1, CSourcePropPage::IDC_WIDTH},
    {"source_height", FormElementType::Source, 1, CSourcePropPage::IDC_HEIGHT},
    {"image_column", FormElementType::Image, 1, CImagePropPage::IDC_COLUMN, CImagePropPage::IDC_POSITION_RADIO},
    {"image_line", FormElementType::Image, 1, CImagePropPage::IDC_LINE, CImagePropPage::IDC_POSITION_RADIO},
    {"image_width", FormElementType::Image, 1, CImagePropPage::IDC_WIDTH, CImagePropPage::IDC_POSITION_RADIO},
    {"loop_start_line", FormElementType::Loop, 1, CLoopPropPage::IDC_START_LINE},
    {"loop_height", FormElementType::Loop, 1, CLoopPropPage::IDC_HEIGHT},
    {"conditional_column", FormElementType::Conditional, 1, CConditionalPropPage::IDC_COLUMN},
    {"conditional_line", FormElementType::Conditional, 1, CConditionalPropPage::IDC_LINE},
    {"conditional_width", FormElementType::Conditional, 1, CConditionalPropPage::IDC_WIDTH},
    // The position block the Variable, Exit Parameter, Barcode and XML
    // pages share: all of it on two of them, the column on the others.
    {"variable_column", FormElementType::Variable, 1, CVariablePropPage::IDC_COLUMN},
    {"variable_line", FormElementType::Variable, 1, CVariablePropPage::IDC_LINE},
    {"variable_width", FormElementType::Variable, 1, CVariablePropPage::IDC_WIDTH},
    {"xml_element_column", FormElementType::XmlElement, 1, CXmlElementPropPage::IDC_COLUMN},
    {"xml_element_line", FormElementType::XmlElement, 1, CXmlElementPropPage::IDC_LINE},
    {"xml_element_width", FormElementType::XmlElement, 1, CXmlElementPropPage::IDC_WIDTH},
    {"exit_parameter_column", FormElementType::ExitParam, 1, CExitParamPropPage::IDC_COLUMN},
    {"barcode_column", FormElementType::Barcode, 1, CBarcodePropPage::IDC_COLUMN},
    {"xml_attribute_column", FormElementType::XmlAttribute, 1, CXmlAttributePropPage::IDC_COLUMN},
    {"xml_comment_column", FormElementType::XmlComment, 1, CXmlCommentPropPage::IDC_COLUMN},
    // A source Address, whose page does not cut its numbers.
    {"address_column", FormElementType::Address, 1, CAddressPropPage::IDC_COLUMN},
    {"address_line", FormElementType::Address, 1, CAddressPropPage::IDC_LINE},
    {"address_width", FormElementType::Address, 1, CAddressPropPage::IDC_WIDTH},
};

class NumberFieldInTheLane : public SheetOverMainWindowTest, public ::testing::WithParamInterface<NumberFieldCase>
{
protected:
    NumberFieldInTheLane() { main->installEventFilter(&reselect); }
    ~NumberFieldInTheLane() override { main->removeEventFilter(&reselect); }

    // The main window taking the activation selects the element again, as
    // the designer's explorer does when it gets the focus back.
    class Reselect : public QObject
    {
    public:
        std::function<void()> onActivation;

    protected:
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::WindowActivate && onActivation)
                onActivation();
            return QObject::eventFilter(watched, event);
        }
    };

    // What the element holds, as a page made for it now shows it.
    QString Stored(int field)
    {
        sheet.SetElement(element);
        CElementPropPage* page = sheet.GetPage(GetParam().page);
        if (page == nullptr)
            return QStringLiteral("(no page)");
        page->OnInitDialog();
        const QString text = page->Control(field).text;
        sheet.SetElement(nullptr);
        return text;
    }

    QLineEdit* Field() { return FindDialogControl<QLineEdit>(Window().PageView(GetParam().page), GetParam().field); }

    Reselect reselect;
    CFormElement* element = nullptr;
};

TEST_P(NumberFieldInTheLane, ShowsWhatTheElementHoldsAfterTabAndAfterTheActivationMoves)
{
    const NumberFieldCase& c = GetParam();
    ASSERT_TRUE(InDesktopLane()) << "run through tests/desktop/run-in-desktop";
    element = c.type == FormElementType::Image
                  ? FixedImage()
                  : Make(c.type, In(4, 3, 12, c.type == FormElementType::Loop ? 9 : 4), nullptr, PaneSide::Input);
    ASSERT_NE(element, nullptr);
    if (auto* address = dynamic_cast<CFormAddressElement*>(element)) {
        CDocChangeGuard change(&Doc());
        address->SetKind(AddressKind::Source);
    }
    reselect.onActivation = [this] { shown->SetElement(element); };
    main->show();
    ASSERT_TRUE(WaitUntilActive(main.get())) << "the window manager never activated the main window";
    bait->setFocus();
    QWidget* view = ShowPage(element, c.page);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(WaitUntilActive(&Window())) << "the window manager never activated the sheet";
    if (!shown->IsPinned())
        shown->TogglePin();

    if (c.clickedFirst != 0)
        if (auto* first = RequireDialogControl<QWidget>(view, c.clickedFirst))
            ClickAsUser(first, QPoint(8, first->height() / 2)); // on the button, not beyond its text
    QPointer<QLineEdit> field = Field();
    ASSERT_FALSE(field.isNull());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !field.isNull() && field->isEnabled(); }, 3000)) << "the field stays off";
    auto* upDown = [&]() -> CUpDownControl* {
        for (CUpDownControl* candidate : view->findChildren<CUpDownControl*>())
            if (candidate->Buddy() == field.data())
                return candidate;
        return nullptr;
    }();
    ASSERT_NE(upDown, nullptr) << "the field has no up-down";
    const int minimum = upDown->Minimum();
    const int maximum = upDown->Maximum();
    ASSERT_LT(minimum, maximum);

    std::vector<QString> entries{QStringLiteral("99999"), QString::number(maximum), QString::number(minimum)};
    if (minimum > 0)
        entries.push_back(QString::number(minimum - 1));

    const RealDialogs dialogs;
    for (const QString& typed : entries) {
        SCOPED_TRACE("typed " + typed.toStdString());
        field = Field();
        ASSERT_FALSE(field.isNull());
        ClickAsUser(field);
        ASSERT_EQ(WidgetWithKeyboard(), field.data()) << Describe(WidgetWithKeyboard());
        ASSERT_TRUE(PressKey(QStringLiteral("ctrl+a")).delivered);
        ASSERT_TRUE(TypeText(typed).delivered);
        ASSERT_TRUE(PressKey(QStringLiteral("Tab")).delivered);
        ASSERT_FALSE(field.isNull());
        const QString afterTab = field->text();
        const QString stored = Stored(c.field);
        EXPECT_EQ(afterTab.toStdString(), stored.toStdString()) << "after Tab the field shows what is not stored";
        const int value = stored.toInt();
        EXPECT_GE(value, minimum);
        EXPECT_LE(value, maximum);

        // The user turns to the main window, then back to the sheet.
        ASSERT_NO_FATAL_FAILURE(ClickMainWindow());
        ASSERT_TRUE(WaitUntilActive(main.get())) << "the main window never got the activation";
        ASSERT_TRUE(Window().isVisible()) << "the pinned sheet went";
        field = Field();
        ASSERT_FALSE(field.isNull());
        EXPECT_EQ(field->text().toStdString(), afterTab.toStdString()) << "the main window's activation changed it";
        ClickAsUser(field);
        ASSERT_TRUE(WaitUntilActive(&Window())) << "the sheet never got the activation back";
        field = Field();
        ASSERT_FALSE(field.isNull());
        EXPECT_EQ(field->text().toStdString(), afterTab.toStdString()) << "the sheet's activation changed it";
        EXPECT_EQ(Stored(c.field).toStdString(), stored.toStdString()) << "the element changed meanwhile";
    }
    EXPECT_EQ(dialogs.Count(), 0) << "a value in or beyond the range is taken or cut, never refused";
}

INSTANTIATE_TEST_SUITE_P(EveryNumberField, NumberFieldInTheLane, ::testing::ValuesIn(kNumberFields), NamedByRow);

} // namespace

} // namespace number_field_test
