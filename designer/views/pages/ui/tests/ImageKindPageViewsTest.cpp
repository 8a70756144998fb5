// The Image, Barcode and Resource pages in the real sheet window,
// offscreen: what using their widgets does to the element. That every
// control is there is PageViewsShowTheirControlsTest's.

#include "designer/views/pages/ui/tests/ImageKindSheetFixture.h"
#include "designer/views/pages/ui/tests/RefusedValueCases.h"

#include "designer/views/pages/ui/ElementPropertySheetWnd.h"
#include "platform/ui/qt/UpDownControl.h"
#include "tests/support/ComboChoices.h"
#include "tests/support/DialogControlFinder.h"
#include "tests/support/RealDialogs.h"
#include "tests/support/RowNames.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include <algorithm>
#include <functional>
#include <ostream>
#include <tuple>

namespace image_kind_page_views_test {

namespace {

using Image = CImagePropPage;
using Barcode = CBarcodePropPage;
using Resource = CResourcePropPage;
using General = CGeneralPropPage;

// ---------------------------------------------------------------- notifications

TEST_F(ImageKindSheetTest, ImageWidgetsReachTheElement)
{
    auto* image = static_cast<CFormImageElement*>(FixedImage());
    QWidget* view = ShowOwnPage(image);
    auto* name = RequireDialogControl<QLineEdit>(view, Image::IDC_FILE_NAME);
    EXPECT_EQ(name->text(), this->image);
    auto* format = RequireDialogControl<QComboBox>(view, Image::IDC_FORMAT);
    auto* quality = RequireDialogControl<QLineEdit>(view, Image::IDC_QUALITY);
    EXPECT_EQ(format->count(), 5);
    EXPECT_EQ(quality->alignment() & Qt::AlignRight, Qt::AlignRight);

    // Choosing JPEG in the list reaches the image and turns the quality on.
    format->setCurrentIndex(2);
    emit format->activated(2);
    EXPECT_EQ(image->GetImageFormat(), 2);
    EXPECT_TRUE(quality->isEnabled());

    RequireDialogControl<QRadioButton>(view, Image::IDC_POSITION_RADIO)->click();
    EXPECT_FALSE(image->IsFixed());
    EXPECT_FALSE(name->isEnabled());
    EXPECT_FALSE(format->isEnabled());
    EXPECT_TRUE(RequireDialogControl<QLineEdit>(view, Image::IDC_COLUMN)->isEnabled());
    EXPECT_TRUE(RequireDialogControl<QPushButton>(view, Image::IDC_RELOAD)->isEnabled());
    EXPECT_EQ(RequireDialogControl<CUpDownControl>(view, Image::IDC_LINE_SPIN)->Maximum(),
              Input().GetPixelHeight() / Input().GetCellHeight());
}

TEST_F(ImageKindSheetTest, BarcodeListSelectionReachesTheElement)
{
    auto* barcode = static_cast<CFormBarcodeElement*>(BarcodeOn("ZIP"));
    const int code = Doc().GetBarcodeManager()->Add(CBarcode(QStringLiteral("CODE")));
    QWidget* view = ShowOwnPage(barcode);
    auto* list = RequireDialogControl<QComboBox>(view, Barcode::IDC_BARCODE_LIST);
    const int entry = list->findText(QStringLiteral("CODE"));
    ASSERT_GE(entry, 0);
    list->setCurrentIndex(entry);
    emit list->activated(entry);
    EXPECT_EQ(barcode->GetBarcodeIndex(), code);
    EXPECT_EQ(list->currentText(), QStringLiteral("CODE"));
    RequireDialogControl<QRadioButton>(view, Barcode::IDC_POSITION_RADIO)->click();
    EXPECT_FALSE(RequireDialogControl<QLineEdit>(view, Barcode::IDC_DATA)->isEnabled());
    EXPECT_TRUE(RequireDialogControl<QLineEdit>(view, Barcode::IDC_WIDTH)->isEnabled());
}

TEST_F(ImageKindSheetTest, ResourceQualityLeavingTheEditReachesTheResource)
{
    auto* element = static_cast<CFormResourceElement*>(ResourceOnNewFile("form.bmp"));
    QWidget* view = ShowOwnPage(element);
    Window().activateWindow();
    (void)QTest::qWaitForWindowActive(&Window());
    auto* format = RequireDialogControl<QComboBox>(view, Resource::IDC_FORMAT);
    format->setCurrentIndex(2);
    emit format->activated(2);
    auto* quality = RequireDialogControl<QLineEdit>(view, Resource::IDC_QUALITY);
    ASSERT_TRUE(quality->isEnabled());
    quality->setFocus();
    quality->selectAll();
    QTest::keyClicks(quality, QStringLiteral("33"));
    RequireDialogControl<QComboBox>(view, Resource::IDC_RESOURCE_LIST)->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(element->GetResource()->GetQuality(), 33);
}

// ---------------------------------------------------------------- refused values

// Offscreen, where the test driver activates the window under a closed box
// itself: the box, what is stored and what typing over the selection does.
// Where the user's keys land after the box is the desktop lane's
// (tests/desktop/RefusedValueTest.cpp).

class RefusedValueTest : public ImageKindSheetTest,
                         public ::testing::WithParamInterface<std::tuple<RefusedValueCase, BoxAnswer>>
{};

TEST_P(RefusedValueTest, OneBoxThenTypingReplacesTheValueAndIsApplied)
{
    const auto& [c, boxAnswer] = GetParam();
    CFormElement* element = c.make(*this);
    QWidget* view = ShowPage(element, c.page);
    Window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Window()));
    if (c.jpegList != 0) {
        auto* list = RequireDialogControl<QComboBox>(view, c.jpegList);
        ChooseInList(list, list->itemText(2), ComboRoad::ArrowKeys);
    }
    auto* field = RequireDialogControl<QLineEdit>(view, c.field);
    ASSERT_TRUE(field->isEnabled());
    const int before = c.stored(*this, element);

    RealDialogs dialogs;
    dialogs.Answer(boxAnswer.answer());
    QTest::mouseClick(field, Qt::LeftButton);
    field->selectAll();
    switch (c.entry) {
    case Entry::TypedThenTab:
        QTest::keyClicks(field, c.refused);
        QTest::keyClick(field, Qt::Key_Tab);
        break;
    case Entry::TypedThenEnter:
        QTest::keyClicks(field, c.refused);
        QTest::keyClick(field, Qt::Key_Return);
        break;
    case Entry::TypedThenClick:
        QTest::keyClicks(field, c.refused);
        QTest::mouseClick(RequireDialogControl<QWidget>(view, c.clicked), Qt::LeftButton);
        break;
    case Entry::Pasted:
        QApplication::clipboard()->setText(c.refused);
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        break;
    }
    dialogs.Settle();
    shown->SetElement(element);
    dialogs.Settle();
    EXPECT_EQ(dialogs.Texts().join(QLatin1Char('\n')).toStdString(), c.message.toStdString());
    EXPECT_EQ(c.stored(*this, element), before) << "a refused value is not stored";
    EXPECT_EQ(QApplication::focusWidget(), field) << "the refused field has the focus again";
    EXPECT_FALSE(field->text().isEmpty());
    EXPECT_EQ(field->selectedText(), field->text()) << "the whole field is selected";

    QTest::keyClicks(field, c.corrected);
    EXPECT_EQ(field->text(), c.corrected) << "each key adds to what was typed";
    QTest::keyClick(field, Qt::Key_Tab);
    dialogs.Settle();
    EXPECT_EQ(c.stored(*this, element), c.corrected.toInt());
    EXPECT_EQ(field->text(), c.corrected);
    EXPECT_NE(QApplication::focusWidget(), field) << "a taken value does not call the focus back";
    EXPECT_EQ(dialogs.Count(), 1) << "no box for the value taken";
}

INSTANTIATE_TEST_SUITE_P(InTheSheet, RefusedValueTest,
                         ::testing::Combine(::testing::ValuesIn(kRefusedValueCases), ::testing::ValuesIn(kBoxAnswers)),
                         NamedBy([](const auto& row) {
                             return std::string(std::get<0>(row).name) + "_" + std::get<1>(row).name;
                         }));

// ---------------------------------------------------------------- lists

// Every list of these pages answers the entry chosen, whichever way the
// user chose it.
struct ListChoiceCase
{
    const char* name;
    std::function<CFormElement*(ImageKindSheetTest&)> make;
    int list;
    int entry; // the entry chosen
    std::function<int(CFormElement*)> stored;
    std::function<int(ImageKindSheetTest&)> expected;
};

void PrintTo(const ListChoiceCase& c, std::ostream* os)
{
    *os << c.name;
}

class ListChoiceTest : public ImageKindSheetTest,
                       public ::testing::WithParamInterface<std::tuple<ListChoiceCase, ComboRoad>>
{};

TEST_P(ListChoiceTest, TheElementTakesTheEntryChosen)
{
    const auto& [c, road] = GetParam();
    CFormElement* element = c.make(*this);
    QWidget* view = ShowOwnPage(element);
    Window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Window()));
    auto* list = RequireDialogControl<QComboBox>(view, c.list);
    ASSERT_NE(list->currentIndex(), c.entry) << "the entry is a new choice";

    ChooseInList(list, list->itemText(c.entry), road);
    EXPECT_EQ(c.stored(element), c.expected(*this));
}

const ListChoiceCase kListChoiceCases[] = {
    {"image_format", [](ImageKindSheetTest& t) { return t.FixedImage(); }, Image::IDC_FORMAT, 2,
     [](CFormElement* e) { return static_cast<CFormImageElement*>(e)->GetImageFormat(); },
     [](ImageKindSheetTest&) { return 2; }},
    {"resource_format", [](ImageKindSheetTest& t) { return t.ResourceOnNewFile("form.bmp"); }, Resource::IDC_FORMAT, 2,
     [](CFormElement* e) { return static_cast<CFormResourceElement*>(e)->GetResource()->GetFormat(); },
     [](ImageKindSheetTest&) { return 2; }},
    {"barcode_definition", [](ImageKindSheetTest& t) { return t.BarcodeWithASecondDefinition(); },
     Barcode::IDC_BARCODE_LIST, 0,
     [](CFormElement* e) { return static_cast<CFormBarcodeElement*>(e)->GetBarcodeIndex(); },
     [](ImageKindSheetTest& t) { return t.secondCode; }},
};

INSTANTIATE_TEST_SUITE_P(InTheSheet, ListChoiceTest,
                         ::testing::Combine(::testing::ValuesIn(kListChoiceCases), AllComboRoads()), ListAndRoadName());

} // namespace

} // namespace image_kind_page_views_test
