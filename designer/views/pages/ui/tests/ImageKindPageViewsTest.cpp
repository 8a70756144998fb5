// The Image, Barcode and Resource pages in the real sheet window,
// offscreen: what using their widgets does to the element. That every
// control is there is PageViewsShowTheirControlsTest's.

#include "designer/views/pages/ui/tests/OwnPageSheetFixture.h"

#include "designer/elements/FormBarcodeElement.h"
#include "designer/elements/FormImageElement.h"
#include "designer/elements/FormResourceElement.h"
#include "designer/resources/barcodes/Barcode.h"
#include "designer/resources/barcodes/BarcodeManager.h"
#include "designer/resources/images/Resource.h"
#include "designer/resources/images/ResourceManager.h"
#include "designer/views/pages/BarcodePropPage.h"
#include "designer/views/pages/ImagePropPage.h"
#include "designer/views/pages/ResourcePropPage.h"
#include "designer/views/pages/ui/ElementPropertySheetWnd.h"
#include "platform/ui/qt/UpDownControl.h"
#include "tests/support/ComboChoices.h"
#include "tests/support/DialogControlFinder.h"
#include "tests/support/RowNames.h"

#include <QApplication>
#include <QCheckBox>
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

namespace {

using Image = CImagePropPage;
using Barcode = CBarcodePropPage;
using Resource = CResourcePropPage;

class ImageKindSheetTest : public OwnPageSheetTest
{
public:
    CFormElement* FixedImage() { return Make(FormElementType::Image, Cells(3, 3, 10, 8)); }

    CFormElement* BarcodeOn(const char* name)
    {
        const int slot = Doc().GetBarcodeManager()->Add(CBarcode(QString::fromLatin1(name)));
        auto* element = static_cast<CFormBarcodeElement*>(
            Make(FormElementType::Barcode, In(3, 2, 12, 3), nullptr, PaneSide::Input));
        CDocChangeGuard change(&Doc());
        element->SetBarcodeIndex(slot);
        return element;
    }

    // On ZIP, with CODE defined as well; secondCode is CODE's slot.
    CFormElement* BarcodeWithASecondDefinition()
    {
        CFormElement* element = BarcodeOn("ZIP");
        secondCode = Doc().GetBarcodeManager()->Add(CBarcode(QStringLiteral("CODE")));
        return element;
    }
    int secondCode = -1;

    CFormElement* ResourceOn(const QString& file)
    {
        auto* element = static_cast<CFormResourceElement*>(Make(FormElementType::Resource, kwvd::Rect()));
        env.env.prompts->AnswerFile(file);
        CDocChangeGuard change(&Doc());
        ResourcePageData data;
        data.resourceIndex = Doc().GetResourceManager()->BrowseAndAdd(nullptr);
        element->ApplyPage(data, ResourcePageData::ResourceIndex);
        return element;
    }

    CFormElement* ResourceOnNewFile(const char* name)
    {
        return ResourceOn(env.WriteImage(env.Folder(QStringLiteral("images")), QString::fromLatin1(name), 64, 32));
    }
};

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

// A value the page refuses focuses its field once with the text selected;
// what the user types next replaces it and is what the element gets.
struct RefusedValueCase
{
    const char* name;
    std::function<CFormElement*(ImageKindSheetTest&)> make;
    int jpegList;  // the format list to set to JPEG, which turns the quality on
    int field;     // the edit applied on leaving it
    int elsewhere; // a control to leave it for
    std::function<unsigned(CFormElement*)> stored;
};

void PrintTo(const RefusedValueCase& c, std::ostream* os)
{
    *os << c.name;
}

class RefusedValueTest : public ImageKindSheetTest, public ::testing::WithParamInterface<RefusedValueCase>
{};

TEST_P(RefusedValueTest, TypingAfterTheRefusalReplacesTheValueAndIsApplied)
{
    const RefusedValueCase& c = GetParam();
    CFormElement* element = c.make(*this);
    QWidget* view = ShowOwnPage(element);
    Window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Window()));
    auto* format = RequireDialogControl<QComboBox>(view, c.jpegList);
    format->setCurrentIndex(2);
    emit format->activated(2);
    auto* field = RequireDialogControl<QLineEdit>(view, c.field);
    QWidget* elsewhere = RequireDialogControl<QWidget>(view, c.elsewhere);
    ASSERT_TRUE(field->isEnabled());
    const unsigned before = c.stored(element);

    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("101"));
    env.env.prompts->ClearRecorded();
    elsewhere->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(env.env.prompts.Texts(), QStringList{DialogCheckText(DialogCheckMessage::IntegerRange,
                                                                   QStringLiteral("0"), QStringLiteral("100"))});
    EXPECT_EQ(c.stored(element), before) << "a refused value is not stored";
    EXPECT_TRUE(field->hasFocus()) << "the refused field has the focus again";
    EXPECT_FALSE(field->text().isEmpty());
    EXPECT_EQ(field->selectedText(), field->text()) << "the whole field is selected";

    QTest::keyClicks(field, QStringLiteral("75"));
    EXPECT_EQ(field->text(), QStringLiteral("75")) << "each key adds to what was typed";
    elsewhere->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(c.stored(element), 75u);
    EXPECT_EQ(field->text(), QStringLiteral("75"));
    EXPECT_FALSE(field->hasFocus()) << "a taken value does not call the focus back";
}

const RefusedValueCase kRefusedValueCases[] = {
    {"image_quality", [](ImageKindSheetTest& t) { return t.FixedImage(); }, Image::IDC_FORMAT, Image::IDC_QUALITY,
     Image::IDC_FILE_NAME, [](CFormElement* e) { return static_cast<CFormImageElement*>(e)->GetImageQuality(); }},
    {"resource_quality", [](ImageKindSheetTest& t) { return t.ResourceOnNewFile("form.bmp"); }, Resource::IDC_FORMAT,
     Resource::IDC_QUALITY, Resource::IDC_RESOURCE_LIST,
     [](CFormElement* e) { return unsigned(static_cast<CFormResourceElement*>(e)->GetResource()->GetQuality()); }},
};

INSTANTIATE_TEST_SUITE_P(InTheSheet, RefusedValueTest, ::testing::ValuesIn(kRefusedValueCases), NamedByRow);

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
