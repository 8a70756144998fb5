// A value refused on the property sheet, or on a device settings sheet
// opened from it, in the running designer under a real window manager:
// once the user has closed the box, the keys typed next go to the refused
// field, with its text selected, and to no other window. The property
// sheet is a tool window, to which the window manager gives no activation
// back after a box; the main window under it takes Delete as "delete the
// element" and digits as drawing tools.

#include "designer/commands/CommandIds.h"
#include "designer/document/DesignerDoc.h"
#include "designer/elements/FormElement.h"
#include "designer/elements/FormImageElement.h"
#include "designer/elements/FormOutputElement.h"
#include "designer/elements/FormVariableElement.h"
#include "designer/output/OutputDevice.h"
#include "designer/output/OutputDeviceManager.h"
#include "designer/output/ui/OutputDeviceSettingsPrintGenPropPage.h"
#include "designer/output/ui/OutputDeviceSettingsSheets.h"
#include "designer/shell/MainFrame.h"
#include "designer/shell/tests/InProgramSupport.h"
#include "designer/shell/tests/ProgramTestFixture.h"
#include "designer/views/DDestView.h"
#include "designer/views/explorer/ExplorerPane.h"
#include "designer/views/explorer/ExplorerTreeCtrl.h"
#include "designer/views/pages/BarcodePropPage.h"
#include "designer/views/pages/ElementPropertySheet.h"
#include "designer/views/pages/ExitProgramPropPages.h"
#include "designer/views/pages/GeneralPropPage.h"
#include "designer/views/pages/ImagePropPage.h"
#include "designer/views/pages/OutputPropPage.h"
#include "designer/views/pages/ResourcePropPage.h"
#include "designer/views/pages/SourceTextPropPages.h"
#include "designer/views/pages/VariablePropPage.h"
#include "platform/ui/DialogModel.h"
#include "platform/ui/StringTable.h"
#include "platform/ui/qt/DialogBinder.h"
#include "tests/support/DesktopLane.h"
#include "tests/support/DialogControlFinder.h"
#include "tests/support/RealDialogs.h"
#include "tests/support/RowNames.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <tuple>
#include <vector>

namespace {

class RefusedValueProgramTest;

// Where the refused field lives.
enum class Sheet {
    Element, // a page of the property sheet
    Device,  // the General page of the device settings sheet opened from the Output page
};

// How the user puts the refused value in.
enum class Entry {
    TypedThenTab,
    Pasted, // a field that checks as the text changes (typed digits would be cut to the largest value first)
};

struct RefusedNumberCase
{
    const char* name;
    // The element picked in the explorer, made ready for the field.
    std::function<CFormElement*(RefusedValueProgramTest&)> element;
    Sheet sheet;
    int page; // of the property sheet: 0 the General page, 1 the element's own
    int field;
    Entry entry;
    QString refused;
    QString message;
    QMessageBox::Icon icon;
    QString corrected; // typed after Delete
    // What the program holds for the field once the corrected value was taken.
    std::function<int(RefusedValueProgramTest&, CFormElement*)> stored;
};

void PrintTo(const RefusedNumberCase& c, std::ostream* os)
{
    *os << c.name;
}

struct BoxAnswer
{
    const char* name;
    std::function<DialogAnswer()> answer;
};

void PrintTo(const BoxAnswer& a, std::ostream* os)
{
    *os << a.name;
}

class RefusedValueProgramTest : public ProgramTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(InDesktopLane()) << "run through tests/desktop/run-in-desktop";
        ASSERT_NO_FATAL_FAILURE(StartProgram({kSampleDocument}, QSize(900, 700)));
        ASSERT_TRUE(WaitUntilActive(frame)) << "the window manager never activated the main window";
        explorer = dynamic_cast<CExplorerPane*>(frame->GetExplorerPane());
        ASSERT_NE(explorer, nullptr);
        sheet = dynamic_cast<CElementPropertySheet*>(frame->ElementPropertySheet());
        ASSERT_NE(sheet, nullptr);
    }

public:
    CFormElement* Described(const QString& description) const
    {
        for (CObject* object : doc->GetElementList()) {
            auto* element = static_cast<CFormElement*>(object);
            if (element->GetDescription() == description)
                return element;
        }
        ADD_FAILURE() << "the sample has no element \"" << description.toStdString() << "\"";
        return nullptr;
    }

    // The sample's logo, exported as JPEG, so its quality is editable.
    CFormElement* JpegLogo() const
    {
        auto* logo = dynamic_cast<CFormImageElement*>(Described(QStringLiteral("Logo")));
        if (logo == nullptr)
            return nullptr;
        CDocChangeGuard change(doc);
        EXPECT_TRUE(logo->SetImageFormat(2) || logo->GetImageFormat() == 2);
        return logo;
    }

    // An Output element of the document on a new *HPT device.
    CFormElement* HptOutput()
    {
        COutputDeviceManager* devices = doc->GetOutputDeviceManager();
        hptIndex = devices->AddDeviceByName(QStringLiteral("HPT01"), QStringLiteral("*HPT"));
        EXPECT_GT(hptIndex, 0);
        CDocChangeGuard change(doc);
        auto* output = dynamic_cast<CFormOutputElement*>(
            doc->CreateNewElement(FormElementType::Output, PaneSide::Output, kwvd::Rect(), nullptr));
        EXPECT_NE(output, nullptr);
        if (output != nullptr) {
            EXPECT_TRUE(output->SetOutputDevice(hptIndex));
        }
        return output;
    }

    // A new element of the kind, in the output pane.
    CFormElement* NewElement(int type)
    {
        CDocChangeGuard change(doc);
        CFormElement* element = doc->CreateNewElement(type, PaneSide::Output, kwvd::Rect(), nullptr);
        EXPECT_NE(element, nullptr) << FormElementType::DisplayName(type).toStdString();
        return element;
    }

    COutputDevice* Hpt() const { return doc->GetOutputDeviceManager()->GetDevice(hptIndex); }

    // The element picked in the explorer, the Properties command, the page
    // shown; the sheet active as the window manager makes it.
    QWidget* ShowSheetOn(CFormElement* element, int page)
    {
        explorer->GetTree()->setFocus();
        explorer->GetTree()->SelectCaret(explorer->FindItem(element));
        EXPECT_EQ(sheet->GetElement(), element);
        EXPECT_TRUE(frame->ExecuteCommand(ID_EDIT_PROPERTIES));
        sheet->SetActivePageIndex(page);
        QWidget* window = sheet->GetWidget();
        EXPECT_TRUE(WaitUntilActive(window)) << "the window manager never activated the property sheet";
        auto* tabs = window->findChild<QTabWidget*>();
        EXPECT_NE(tabs, nullptr);
        return tabs != nullptr ? tabs->currentWidget() : nullptr;
    }

    // The user's part from the click into the field to the corrected value
    // left with Tab, with the box answered as the row says. Every key goes
    // through the X server.
    void RefuseThenCorrect(const RefusedNumberCase& c, const BoxAnswer& boxAnswer, QLineEdit* field)
    {
        ASSERT_NE(field, nullptr);
        ASSERT_TRUE(field->isEnabled());
        const QPointer<QLineEdit> refusedField = field;
        RealDialogs dialogs;
        dialogs.Answer(boxAnswer.answer());
        ClickAsUser(field);
        ASSERT_EQ(WidgetWithKeyboard(), field) << Describe(WidgetWithKeyboard());
        switch (c.entry) {
        case Entry::TypedThenTab:
            ASSERT_TRUE(PressKey(QStringLiteral("ctrl+a")).delivered);
            ASSERT_TRUE(TypeText(c.refused).delivered);
            ASSERT_TRUE(PressKeysOpeningAModal({QStringLiteral("Tab")})) << "no box came";
            break;
        case Entry::Pasted: {
            const ScopedClipboardText pasted(c.refused);
            ASSERT_TRUE(PressKeysOpeningAModal({QStringLiteral("ctrl+a"), QStringLiteral("ctrl+v")})) << "no box came";
            break;
        }
        }
        dialogs.Settle();
        ASSERT_EQ(dialogs.Count(), 1) << dialogs.Texts().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(dialogs.Shown().front().text, c.message);
        EXPECT_EQ(dialogs.Shown().front().icon, c.icon);
        EXPECT_TRUE(dialogs.Shown().front().active) << "the window manager did not activate the box";

        // What the user types next, with no click in between.
        const LandedKeys removed = PressKey(QStringLiteral("Delete"));
        ASSERT_TRUE(removed.delivered) << "the keys went to no window of the program";
        EXPECT_EQ(removed.Last(), refusedField.data()) << "Delete went to " << Describe(removed.Last()) << " in "
                                                       << Describe(removed.Last() ? removed.Last()->window() : nullptr);
        const LandedKeys typed = TypeText(c.corrected);
        ASSERT_TRUE(typed.delivered);
        ASSERT_EQ(typed.widgets.size(), static_cast<std::size_t>(c.corrected.size()));
        for (const QPointer<QWidget>& landed : typed.widgets)
            EXPECT_EQ(landed.data(), refusedField.data()) << "a digit went to " << Describe(landed.data());
        ASSERT_FALSE(refusedField.isNull()) << "the field went with its page";
        EXPECT_EQ(refusedField->text(), c.corrected) << "Delete removed the refused value, the digits replaced it";
        // Tab's release reaches the next field.
        const LandedKeys left = PressKey(QStringLiteral("Tab"));
        ASSERT_TRUE(left.delivered);
        EXPECT_EQ(left.Last() != nullptr ? left.Last()->window() : nullptr, refusedField->window())
            << Describe(left.Last());
        EXPECT_NE(WidgetWithKeyboard(), refusedField.data()) << "a value taken does not call the focus back";
        dialogs.Settle();
        EXPECT_EQ(dialogs.Count(), 1) << "no box for the value taken: "
                                      << dialogs.Texts().join(QLatin1Char('\n')).toStdString();
    }

    // Clicks the Output page's Settings and runs the user's part inside the
    // device settings sheet once it is active; the user then presses Enter,
    // the sheet's OK, unless the part closed the sheet.
    void InDeviceSheet(QWidget* outputPage, const std::function<void(COutputDeviceSettingsSheet&)>& user)
    {
        auto* settings = RequireDialogControl<QPushButton>(outputPage, COutputPropPage::IDC_SETTINGS);
        ASSERT_NE(settings, nullptr);
        bool ran = false;
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* open = dynamic_cast<COutputDeviceSettingsSheet*>(QApplication::activeModalWidget());
            if (ran || open == nullptr || QApplication::activeWindow() != open)
                return;
            ran = true;
            poll.stop();
            user(*open);
            if (open->isVisible()) {
                (void)PressKey(QStringLiteral("Return"));
                (void)QTest::qWaitFor([open] { return !open->isVisible(); }, 3000);
            }
            if (open->isVisible()) {
                ADD_FAILURE() << "Enter did not close the device settings sheet";
                open->reject();
            }
        });
        poll.start();
        // The sheet's own event loop runs inside the click; the user's part
        // inside it.
        ClickAsUser(settings);
        (void)QTest::qWaitFor([&ran] { return ran; }, 5000);
        poll.stop();
        EXPECT_TRUE(ran) << "the device settings sheet never became active";
    }

    CExplorerPane* explorer = nullptr;
    CElementPropertySheet* sheet = nullptr;
    int hptIndex = 0;
};

class RefusedValueInProgram : public RefusedValueProgramTest,
                              public ::testing::WithParamInterface<std::tuple<RefusedNumberCase, BoxAnswer>>
{};

TEST_P(RefusedValueInProgram, TheKeysAfterTheBoxGoToTheRefusedField)
{
    const auto& [c, boxAnswer] = GetParam();
    CFormElement* element = c.element(*this);
    ASSERT_NE(element, nullptr);
    const qsizetype elements = doc->GetElementList().GetCount();
    const WORD tool = frame->CurrentTool;
    QWidget* page = ShowSheetOn(element, c.page);
    ASSERT_NE(page, nullptr);

    switch (c.sheet) {
    case Sheet::Element:
        RefuseThenCorrect(c, boxAnswer, RequireDialogControl<QLineEdit>(page, c.field));
        break;
    case Sheet::Device:
        InDeviceSheet(page, [&](COutputDeviceSettingsSheet& deviceSheet) {
            ASSERT_TRUE(deviceSheet.SetActivePage(0));
            RefuseThenCorrect(c, boxAnswer, RequireDialogControl<QLineEdit>(deviceSheet.GetPageView(0), c.field));
        });
        break;
    }

    EXPECT_EQ(frame->CurrentTool, tool) << "a key picked a drawing tool";
    ASSERT_EQ(doc->GetElementList().GetCount(), elements) << "an element was deleted";
    ASSERT_TRUE(doc->GetElementList().Find(element) != doc->GetElementList().end()) << "the element edited was deleted";
    EXPECT_EQ(c.stored(*this, element), c.corrected.toInt());
}

// A column beyond the page is cut, not refused: after Tab the field reads
// where the element went, and neither the main window taking the activation
// (a click on the element's row, which selects it again) nor the sheet
// taking it back changes the field.
TEST_F(RefusedValueProgramTest, AColumnBeyondThePageShowsWhereTheElementWent)
{
    CFormElement* logo = Described(QStringLiteral("Logo"));
    ASSERT_NE(logo, nullptr);
    QWidget* page = ShowSheetOn(logo, 0);
    ASSERT_NE(page, nullptr);
    if (!sheet->IsPinned())
        sheet->TogglePin();
    const QPointer<QLineEdit> field = RequireDialogControl<QLineEdit>(page, CGeneralPropPage::IDC_COLUMN);
    ASSERT_FALSE(field.isNull());
    const auto stored = [logo] {
        CGeneralPageRecord record(logo);
        logo->UpdatePage(record);
        return QString::number(record.data.column).toStdString();
    };
    RealDialogs dialogs;
    ClickAsUser(field);
    ASSERT_EQ(WidgetWithKeyboard(), field.data()) << Describe(WidgetWithKeyboard());
    ASSERT_TRUE(PressKey(QStringLiteral("ctrl+a")).delivered);
    ASSERT_TRUE(TypeText(QStringLiteral("99999")).delivered);
    ASSERT_TRUE(PressKey(QStringLiteral("Tab")).delivered);
    ASSERT_FALSE(field.isNull());
    const std::string afterTab = field->text().toStdString();
    EXPECT_EQ(afterTab, stored()) << "after Tab";

    QTreeWidget& tree = *explorer->GetTree();
    const QPoint row = tree.visualItemRect(CExplorerTreeCtrl::FromItem(explorer->FindItem(logo))).center();
    ASSERT_FALSE(sheet->GetWidget()->frameGeometry().contains(tree.viewport()->mapToGlobal(row)))
        << "the sheet covers the element's row";
    ClickAsUser(tree.viewport(), row);
    ASSERT_TRUE(WaitUntilActive(frame)) << "the main window never got the activation";
    ASSERT_FALSE(field.isNull());
    EXPECT_EQ(sheet->GetElement(), logo);
    EXPECT_EQ(field->text().toStdString(), afterTab) << "the main window's activation changed the field";
    ClickAsUser(field);
    ASSERT_TRUE(WaitUntilActive(sheet->GetWidget())) << "the sheet never got the activation back";
    ASSERT_FALSE(field.isNull());
    EXPECT_EQ(field->text().toStdString(), afterTab) << "the sheet's activation changed the field";
    EXPECT_EQ(afterTab, stored()) << "the element moved meanwhile";
    dialogs.Settle();
    EXPECT_EQ(dialogs.Count(), 0) << dialogs.Texts().join(QLatin1Char('\n')).toStdString();
}

const QString kQualityRange =
    DialogCheckText(DialogCheckMessage::IntegerRange, QStringLiteral("0"), QStringLiteral("100"));
const QString kNotAnInteger = DialogCheckText(DialogCheckMessage::Integer);

const RefusedNumberCase kCases[] = {
    {"image_jpeg_quality", [](RefusedValueProgramTest& t) { return t.JpegLogo(); }, Sheet::Element, 1,
     CImagePropPage::IDC_QUALITY, Entry::TypedThenTab, QStringLiteral("101"), kQualityRange, QMessageBox::Warning,
     QStringLiteral("75"),
     [](RefusedValueProgramTest&, CFormElement* e) {
         return int(static_cast<CFormImageElement*>(e)->GetImageQuality());
     }},
    {"general_line", [](RefusedValueProgramTest& t) { return t.Described(QStringLiteral("Logo")); }, Sheet::Element, 0,
     CGeneralPropPage::IDC_LINE, Entry::Pasted, QStringLiteral("99999999999"), kNotAnInteger, QMessageBox::Warning,
     QStringLiteral("7"),
     [](RefusedValueProgramTest&, CFormElement* e) {
         CGeneralPageRecord record(e);
         e->UpdatePage(record);
         return record.data.line;
     }},
    {"hpt_copies", [](RefusedValueProgramTest& t) { return t.HptOutput(); }, Sheet::Device, 1,
     COutputDeviceSettingsPrintGenPropPage::IDC_COPIES, Entry::TypedThenTab, QStringLiteral("1000"),
     QStringLiteral("Please enter an integer between 1 and 255."), QMessageBox::Information, QStringLiteral("75"),
     [](RefusedValueProgramTest& t, CFormElement*) { return t.Hpt() != nullptr ? t.Hpt()->GetCopies() : -1; }},
};

const BoxAnswer kBoxAnswers[] = {
    {"ok", [] { return DialogAnswer::Button(QStringLiteral("OK")); }},
    {"enter", [] { return DialogAnswer::Key(Qt::Key_Return); }},
    {"escape", [] { return DialogAnswer::Key(Qt::Key_Escape); }},
};

INSTANTIATE_TEST_SUITE_P(InTheDesigner, RefusedValueInProgram,
                         ::testing::Combine(::testing::ValuesIn(kCases), ::testing::ValuesIn(kBoxAnswers)),
                         NamedBy([](const auto& row) {
                             return std::string(std::get<0>(row).name) + "_" + std::get<1>(row).name;
                         }));

// ---------------------------------------------------------------- the way out

// How the user gives up on the device settings sheet once the box about
// the refused value is closed.
enum class DeviceWayOut {
    CancelButton,
    Escape,
    CloseBox,
};

struct DeviceWayOutCase
{
    const char* name;
    DeviceWayOut way;
    bool left; // the field left with Tab (one box) before the way out, or still in it (no box)
};

void PrintTo(const DeviceWayOutCase& w, std::ostream* os)
{
    *os << w.name;
}

class DeviceSheetWayOut : public RefusedValueProgramTest, public ::testing::WithParamInterface<DeviceWayOutCase>
{};

// *HPT Copies refused (or a bad value typed and not yet left), then the
// sheet given up: it closes with no second box, the device keeps what it
// held, and the user's next key goes to the property sheet the device sheet
// came from, not to the main window.
TEST_P(DeviceSheetWayOut, ClosesTheSheetWithNoSecondBox)
{
    const DeviceWayOutCase& way = GetParam();
    CFormElement* element = HptOutput();
    ASSERT_NE(element, nullptr);
    ASSERT_NE(Hpt(), nullptr);
    const int copies = Hpt()->GetCopies();
    const qsizetype elements = doc->GetElementList().GetCount();
    QWidget* page = ShowSheetOn(element, 1);
    ASSERT_NE(page, nullptr);
    auto* settings = RequireDialogControl<QPushButton>(page, COutputPropPage::IDC_SETTINGS);
    ASSERT_NE(settings, nullptr);

    std::optional<RealDialogs> dialogs;
    bool closed = false;
    InDeviceSheet(page, [&](COutputDeviceSettingsSheet& open) {
        const auto finish = qScopeGuard([&] { closed = QTest::qWaitFor([&open] { return !open.isVisible(); }, 3000); });
        ASSERT_TRUE(open.SetActivePage(0));
        auto* field =
            RequireDialogControl<QLineEdit>(open.GetPageView(0), COutputDeviceSettingsPrintGenPropPage::IDC_COPIES);
        ASSERT_NE(field, nullptr);
        dialogs.emplace();
        if (way.left)
            dialogs->Answer(DialogAnswer::Button(QStringLiteral("OK")));
        ClickAsUser(field);
        ASSERT_TRUE(PressKey(QStringLiteral("ctrl+a")).delivered);
        ASSERT_TRUE(TypeText(QStringLiteral("1000")).delivered);
        if (way.left) {
            ASSERT_TRUE(PressKeysOpeningAModal({QStringLiteral("Tab")})) << "no box came";
        }
        dialogs->Settle();
        ASSERT_EQ(dialogs->Count(), way.left ? 1 : 0);
        ASSERT_EQ(WidgetWithKeyboard(), field) << Describe(WidgetWithKeyboard());
        switch (way.way) {
        case DeviceWayOut::CancelButton: {
            QPushButton* cancel = nullptr;
            for (QPushButton* button : open.findChildren<QPushButton*>()) {
                if (button->text().remove(QLatin1Char('&')) == QStringLiteral("Cancel"))
                    cancel = button;
            }
            ASSERT_NE(cancel, nullptr);
            ClickAsUser(cancel);
            break;
        }
        case DeviceWayOut::Escape:
            (void)PressKey(QStringLiteral("Escape"));
            break;
        case DeviceWayOut::CloseBox:
            CloseBoxAsUser(&open);
            break;
        }
    });
    EXPECT_TRUE(closed) << "the device settings sheet stayed";
    ASSERT_TRUE(dialogs.has_value());
    dialogs->Settle();
    EXPECT_EQ(dialogs->Count(), way.left ? 1 : 0) << dialogs->Texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(Hpt()->GetCopies(), copies) << "the sheet given up, the device keeps what it held";

    // Delete, the main window's "delete the element", reaches the property sheet.
    const LandedKeys next = PressKey(QStringLiteral("Delete"));
    ASSERT_TRUE(next.delivered) << "the keys went to no window of the program";
    EXPECT_EQ(next.Last() != nullptr ? next.Last()->window() : nullptr, sheet->GetWidget())
        << "Delete went to " << Describe(next.Last());
    EXPECT_EQ(doc->GetElementList().GetCount(), elements) << "an element was deleted";
}

const DeviceWayOutCase kDeviceWaysOut[] = {
    {"cancel", DeviceWayOut::CancelButton, true},  {"escape", DeviceWayOut::Escape, true},
    {"close_box", DeviceWayOut::CloseBox, true},   {"typed_cancel", DeviceWayOut::CancelButton, false},
    {"typed_escape", DeviceWayOut::Escape, false}, {"typed_close_box", DeviceWayOut::CloseBox, false},
};

INSTANTIATE_TEST_SUITE_P(InTheDesigner, DeviceSheetWayOut, ::testing::ValuesIn(kDeviceWaysOut), NamedByRow);

// ------------------------------------------------ the dialogs of the pages

// A button of a page that opens a modal dialog, with one way of closing it.
struct PageDialogCase
{
    std::string name;
    std::function<CFormElement*(RefusedValueProgramTest&)> element;
    int page;
    int button;
    DialogAnswer answer;
};

void PrintTo(const PageDialogCase& c, std::ostream* os)
{
    *os << c.name;
}

class PageDialogKeys : public RefusedValueProgramTest, public ::testing::WithParamInterface<PageDialogCase>
{
public:
    // Where the user's next keys go: the control given, in the window
    // given, and no key deletes an element or picks a drawing tool.
    void ExpectKeysBackOn(QWidget* control, QWidget* window, qsizetype elements, CFormElement* element)
    {
        const QPointer<QWidget> guarded = control;
        EXPECT_TRUE(WaitUntilActive(window)) << "active: " << Describe(QApplication::activeWindow());
        EXPECT_EQ(WidgetWithKeyboard(), guarded.data()) << Describe(WidgetWithKeyboard());
        const WORD tool = frame->CurrentTool;
        const LandedKeys removed = PressKey(QStringLiteral("Delete"));
        ASSERT_TRUE(removed.delivered) << "the keys went to no window of the program";
        EXPECT_EQ(removed.Last() != nullptr ? removed.Last()->window() : nullptr, window)
            << "Delete went to " << Describe(removed.Last());
        const LandedKeys typed = TypeText(QStringLiteral("6"));
        ASSERT_TRUE(typed.delivered);
        EXPECT_EQ(typed.Last() != nullptr ? typed.Last()->window() : nullptr, window)
            << "a digit went to " << Describe(typed.Last());
        EXPECT_EQ(frame->CurrentTool, tool) << "a key picked a drawing tool";
        ASSERT_EQ(doc->GetElementList().GetCount(), elements) << "an element was deleted";
        EXPECT_TRUE(doc->GetElementList().Find(element) != doc->GetElementList().end())
            << "the element edited was deleted";
    }
};

// The dialog opened with a real click on the page's button and closed as
// the row says: the property sheet is active again, with the keyboard on
// the button.
TEST_P(PageDialogKeys, GoBackToTheButtonOnTheSheet)
{
    const PageDialogCase& c = GetParam();
    CFormElement* element = c.element(*this);
    ASSERT_NE(element, nullptr);
    const qsizetype elements = doc->GetElementList().GetCount();
    QWidget* page = ShowSheetOn(element, c.page);
    ASSERT_NE(page, nullptr);
    auto* button = RequireDialogControl<QPushButton>(page, c.button);
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isEnabled());

    RealDialogs dialogs;
    dialogs.Answer(c.answer);
    ClickAsUser(button);
    dialogs.Settle();
    ASSERT_EQ(dialogs.Count(), 1) << dialogs.Texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(dialogs.Shown().front().expected);

    ExpectKeysBackOn(button, sheet->GetWidget(), elements, element);
}

// Each dialog with each way out it offers.
std::vector<PageDialogCase> PageDialogCases()
{
    const auto ok = DialogAnswer::Button(QStringLiteral("OK"));
    const auto cancel = DialogAnswer::Button(QStringLiteral("Cancel"));
    const auto escape = DialogAnswer::Key(Qt::Key_Escape);
    const auto chooseLogo = DialogAnswer::ChooseFile(QStringLiteral(KWVD_SOURCE_DIR "/samples/acmelogo.png"));
    const auto kind = [](int type) { return [type](RefusedValueProgramTest& t) { return t.NewElement(type); }; };
    const auto logo = [](RefusedValueProgramTest& t) { return t.Described(QStringLiteral("Logo")); };
    const auto hpt = [](RefusedValueProgramTest& t) { return t.HptOutput(); };
    struct Opener
    {
        const char* name;
        std::function<CFormElement*(RefusedValueProgramTest&)> element;
        int button;
        std::vector<std::pair<const char*, DialogAnswer>> ways;
    };
    const Opener openers[] = {
        {"text_font",
         kind(FormElementType::Text),
         CTextPropPage::IDC_FONT,
         {{"ok", ok}, {"cancel", cancel}, {"escape", escape}}},
        {"source_font",
         kind(FormElementType::Source),
         CSourcePropPage::IDC_FONT,
         {{"ok", ok}, {"cancel", cancel}, {"escape", escape}}},
        {"barcode_font",
         kind(FormElementType::Barcode),
         CBarcodePropPage::IDC_FONT,
         {{"ok", ok}, {"cancel", cancel}, {"escape", escape}}},
        {"barcode_settings",
         kind(FormElementType::Barcode),
         CBarcodePropPage::IDC_SETTINGS,
         {{"ok", ok}, {"cancel", cancel}, {"escape", escape}}},
        {"exit_param_font",
         kind(FormElementType::ExitParam),
         CExitParamPropPage::IDC_FONT,
         {{"ok", ok}, {"cancel", cancel}, {"escape", escape}}},
        {"image_browse",
         logo,
         CImagePropPage::IDC_BROWSE,
         {{"chosen", chooseLogo}, {"cancel", cancel}, {"escape", escape}}},
        {"resource_browse",
         kind(FormElementType::Resource),
         CResourcePropPage::IDC_BROWSE,
         {{"chosen", chooseLogo}, {"cancel", cancel}, {"escape", escape}}},
        {"output_select", hpt, COutputPropPage::IDC_SELECT, {{"ok", ok}, {"cancel", cancel}, {"escape", escape}}},
        {"output_settings", hpt, COutputPropPage::IDC_SETTINGS, {{"ok", ok}, {"cancel", cancel}, {"escape", escape}}},
    };
    std::vector<PageDialogCase> cases;
    for (const Opener& opener : openers) {
        for (const auto& [way, answer] : opener.ways)
            cases.push_back({std::string(opener.name) + "_" + way, opener.element, 1, opener.button, answer});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(InTheDesigner, PageDialogKeys, ::testing::ValuesIn(PageDialogCases()), NamedByRow);

// A dialog of a device settings sheet opened from the Output page: the keys
// go back to its button on the device sheet, and once that sheet is closed
// with Enter, to the Settings button on the property sheet.
class DeviceSheetDialogKeys : public PageDialogKeys
{};

TEST_P(DeviceSheetDialogKeys, GoBackToTheButtonOnEachSheet)
{
    const PageDialogCase& c = GetParam();
    CFormElement* element = HptOutput();
    ASSERT_NE(element, nullptr);
    const qsizetype elements = doc->GetElementList().GetCount();
    QWidget* page = ShowSheetOn(element, 1);
    ASSERT_NE(page, nullptr);
    auto* settings = RequireDialogControl<QPushButton>(page, COutputPropPage::IDC_SETTINGS);
    ASSERT_NE(settings, nullptr);

    InDeviceSheet(page, [&](COutputDeviceSettingsSheet& open) {
        ASSERT_TRUE(open.SetActivePage(0));
        auto* button = RequireDialogControl<QPushButton>(open.GetPageView(0), c.button);
        ASSERT_NE(button, nullptr);
        RealDialogs dialogs;
        dialogs.Answer(c.answer);
        ClickAsUser(button);
        dialogs.Settle();
        ASSERT_EQ(dialogs.Count(), 1) << dialogs.Texts().join(QLatin1Char('\n')).toStdString();
        ExpectKeysBackOn(button, &open, elements, element);
        // Enter, the sheet's OK, reaches the sheet from the button only when
        // the button does not take it: the focus goes to a field first.
        ClickAsUser(
            RequireDialogControl<QLineEdit>(open.GetPageView(0), COutputDeviceSettingsPrintGenPropPage::IDC_COPIES));
    });
    ExpectKeysBackOn(settings, sheet->GetWidget(), elements, element);
}

const PageDialogCase kDeviceSheetDialogs[] = {
    {"hpt_offsets_ok",
     {},
     0,
     COutputDeviceSettingsPrintGenPropPage::IDC_OFFSETS,
     DialogAnswer::Button(QStringLiteral("OK"))},
    {"hpt_offsets_cancel",
     {},
     0,
     COutputDeviceSettingsPrintGenPropPage::IDC_OFFSETS,
     DialogAnswer::Button(QStringLiteral("Cancel"))},
    {"hpt_offsets_escape",
     {},
     0,
     COutputDeviceSettingsPrintGenPropPage::IDC_OFFSETS,
     DialogAnswer::Key(Qt::Key_Escape)},
};

INSTANTIATE_TEST_SUITE_P(InTheDesigner, DeviceSheetDialogKeys, ::testing::ValuesIn(kDeviceSheetDialogs), NamedByRow);

// ---------------------------------------------------------------- a reserved name left

// How the user leaves the Variable's name field with a reserved name in it.
enum class NameLeftBy {
    Tab,
    ClickOtherField,
    ClickElementInExplorer,
    ClickElementInOutputPane,
    Enter,
    CloseBox,
};

struct NameLeftRow
{
    const char* name;
    NameLeftBy way;
};

void PrintTo(const NameLeftRow& r, std::ostream* os)
{
    *os << r.name;
}

class ReservedNameLeft : public RefusedValueProgramTest, public ::testing::WithParamInterface<NameLeftRow>
{
protected:
    CFormVariableElement* NewVariable(const QString& name)
    {
        CDocChangeGuard change(doc);
        auto* variable = dynamic_cast<CFormVariableElement*>(
            doc->CreateNewElement(FormElementType::Variable, PaneSide::Input, kwvd::Rect(90, 112, 190, 128), nullptr));
        EXPECT_NE(variable, nullptr);
        if (variable != nullptr) {
            EXPECT_TRUE(variable->SetName(name));
        }
        return variable;
    }

    // The user's click on another element's row of the explorer.
    void ClickInExplorer(CFormElement* other)
    {
        QTreeWidget* tree = explorer->GetTree();
        const QList<QTreeWidgetItem*> rows =
            tree->findItems(other->GetDescription(), Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_FALSE(rows.isEmpty()) << "no row for " << other->GetDescription().toStdString();
        tree->scrollToItem(rows.front());
        ASSERT_TRUE(ClickAsUserOpeningAModal(tree->viewport(), tree->visualItemRect(rows.front()).center()))
            << "no box came";
    }

    // The user's click on another element in the output pane.
    void ClickInOutputPane(CFormElement* other)
    {
        auto* output = dynamic_cast<CDDestView*>(frame->GetPaneView(1));
        ASSERT_NE(output, nullptr);
        const QPoint at = output->DocToClientRect(other->GetDestRect()).CenterPoint();
        ASSERT_TRUE(output->viewport()->rect().contains(at)) << "the element lies outside the pane";
        ASSERT_TRUE(ClickAsUserOpeningAModal(output->viewport(), at)) << "no box came";
    }
};

// "PARM1" typed over a Variable's name and the field left or entered:
// every way applies the name and gives the reserved-name box once, the
// element keeps its name, and the sheet stays open on it with the keys in
// the name field, so that the user's next keys put a name right; closing
// the sheet applies the name first.
TEST_P(ReservedNameLeft, TheSheetStaysOnTheElementWithTheKeysInTheName)
{
    const NameLeftRow& row = GetParam();
    CFormVariableElement* variable = NewVariable(QStringLiteral("TOTAL"));
    ASSERT_NE(variable, nullptr);
    CFormElement* logo = Described(QStringLiteral("Logo"));
    ASSERT_NE(logo, nullptr);
    QWidget* page = ShowSheetOn(variable, 1);
    ASSERT_NE(page, nullptr);
    auto* name = RequireDialogControl<QComboBox>(page, CVariablePropPage::IDC_NAME);
    ASSERT_NE(name, nullptr);
    const QPointer<QLineEdit> field = name->lineEdit();
    ASSERT_NE(field.data(), nullptr);
    QWidget* window = sheet->GetWidget();

    RealDialogs dialogs;
    dialogs.Answer(DialogAnswer::Button(QStringLiteral("OK")));
    // The combo box hands its keys to its line edit.
    const auto inName = [name, field](const QWidget* widget) { return widget == name || widget == field.data(); };
    ClickAsUser(field);
    ASSERT_TRUE(inName(WidgetWithKeyboard())) << Describe(WidgetWithKeyboard());
    ASSERT_TRUE(PressKey(QStringLiteral("ctrl+a")).delivered);
    ASSERT_TRUE(TypeText(QStringLiteral("PARM1")).delivered);
    switch (row.way) {
    case NameLeftBy::Tab:
        ASSERT_TRUE(PressKeysOpeningAModal({QStringLiteral("Tab")})) << "no box came";
        break;
    case NameLeftBy::ClickOtherField:
        ASSERT_TRUE(ClickAsUserOpeningAModal(RequireDialogControl<QWidget>(page, CVariablePropPage::IDC_COLUMN)))
            << "no box came";
        break;
    case NameLeftBy::ClickElementInExplorer:
        ASSERT_NO_FATAL_FAILURE(ClickInExplorer(logo));
        break;
    case NameLeftBy::ClickElementInOutputPane:
        ASSERT_NO_FATAL_FAILURE(ClickInOutputPane(logo));
        break;
    case NameLeftBy::Enter:
        ASSERT_TRUE(PressKeysOpeningAModal({QStringLiteral("Return")})) << "no box came";
        break;
    case NameLeftBy::CloseBox:
        CloseBoxAsUser(window);
        break;
    }
    dialogs.Settle();
    EXPECT_EQ(variable->GetVariableName(), QStringLiteral("TOTAL")) << "a reserved name was taken";
    ASSERT_EQ(dialogs.Count(), 1) << dialogs.Texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(dialogs.Shown().front().text.startsWith(QStringLiteral("Reserved variable name.")))
        << dialogs.Shown().front().text.toStdString();
    EXPECT_TRUE(window->isVisible()) << "the sheet closed after the box";
    EXPECT_EQ(sheet->GetElement(), variable) << "the sheet left the element whose name was refused";
    ASSERT_TRUE(QTest::qWaitFor([window] { return !AwaitsActivationAfterRefusal(window); }, 5000))
        << "the sheet still asks for the activation";

    // The user's next keys put the name right, with no click in between.
    const LandedKeys selected = PressKey(QStringLiteral("ctrl+a"));
    ASSERT_TRUE(selected.delivered) << "the keys went to no window of the program";
    EXPECT_TRUE(inName(selected.Last())) << "the keys went to " << Describe(selected.Last());
    ASSERT_TRUE(TypeText(QStringLiteral("PARM10")).delivered);
    ASSERT_FALSE(field.isNull());
    EXPECT_EQ(field->text().toStdString(), "PARM10");
    ASSERT_TRUE(PressKey(QStringLiteral("Tab")).delivered);
    dialogs.Settle();
    EXPECT_EQ(variable->GetVariableName(), QStringLiteral("PARM10"));
    EXPECT_EQ(dialogs.Count(), 1) << dialogs.Texts().join(QLatin1Char('\n')).toStdString();
}

const NameLeftRow kNameLeftRows[] = {
    {"tab", NameLeftBy::Tab},
    {"click_other_field", NameLeftBy::ClickOtherField},
    {"click_element_in_explorer", NameLeftBy::ClickElementInExplorer},
    {"click_element_in_output_pane", NameLeftBy::ClickElementInOutputPane},
    {"enter", NameLeftBy::Enter},
    {"close_box", NameLeftBy::CloseBox},
};

INSTANTIATE_TEST_SUITE_P(InTheDesigner, ReservedNameLeft, ::testing::ValuesIn(kNameLeftRows), NamedByRow);

class RefusedNameAtExit : public ReservedNameLeft
{};

// The program ends right after a name was refused, the keys in the
// Variable's name box: the sheet goes with its document, the box reports
// nothing more, and a program started after it works.
TEST_F(RefusedNameAtExit, EndsWithTheProgramAndTheNextOneStarts)
{
    CFormVariableElement* variable = NewVariable(QStringLiteral("TOTAL"));
    ASSERT_NE(variable, nullptr);
    QWidget* page = ShowSheetOn(variable, 1);
    ASSERT_NE(page, nullptr);
    auto* name = RequireDialogControl<QComboBox>(page, CVariablePropPage::IDC_NAME);
    ASSERT_NE(name, nullptr);
    {
        RealDialogs dialogs;
        dialogs.Answer(DialogAnswer::Button(QStringLiteral("OK")));
        ClickAsUser(name->lineEdit());
        ASSERT_TRUE(PressKey(QStringLiteral("ctrl+a")).delivered);
        ASSERT_TRUE(TypeText(QStringLiteral("PARM1")).delivered);
        ASSERT_TRUE(PressKeysOpeningAModal({QStringLiteral("Tab")})) << "no box came";
        dialogs.Settle();
        ASSERT_EQ(dialogs.Count(), 1);
    }
    {
        RealDialogs atExit;
        app->ExitInstance();
        app.reset();
        atExit.Settle();
        EXPECT_EQ(atExit.Count(), 0) << atExit.Texts().join(QLatin1Char('\n')).toStdString();
    }

    ASSERT_NO_FATAL_FAILURE(StartProgram({kSampleDocument}, QSize(900, 700)));
    EXPECT_TRUE(WaitUntilActive(frame));
    ASSERT_NE(doc, nullptr);
}

} // namespace

namespace {

// ---------------------------------------------------------------- keys typed at once

// How the Variable's sheet came up before the user typed.
enum class SheetCame {
    InsertedFromTheMenu, // Insert > Variable Element through the menu's keys
    PropertiesThenClick, // Properties on a Variable, then a click into its name
};

struct TypedAtOnceRow
{
    const char* name;
    SheetCame came;
    int keyDelayMs; // between the keys xdotool sends
    // The user waits until the window manager has activated the sheet.
    bool waitsForTheSheet = false;
};

void PrintTo(const TypedAtOnceRow& r, std::ostream* os)
{
    *os << r.name;
}

class KeysTypedAtOnce : public RefusedValueProgramTest, public ::testing::WithParamInterface<TypedAtOnceRow>
{
protected:
    void TypeIntoTheName();
};

// Ctrl+A and a reserved name typed into the name field as fast as the row
// says, with no wait for the window manager: every key lands in the field,
// no other element is selected, the sheet stays on the Variable, and its
// name is checked only when Enter applies it, with the keys back in the
// name after the box.
TEST_P(KeysTypedAtOnce, StayInTheVariablesName)
{
    TypeIntoTheName();
}

void KeysTypedAtOnce::TypeIntoTheName()
{
    const TypedAtOnceRow& row = GetParam();
    CFormVariableElement* variable = nullptr;
    if (row.came == SheetCame::InsertedFromTheMenu) {
        const qsizetype before = doc->GetElementList().GetCount();
        ASSERT_TRUE(PressKeys({QStringLiteral("alt+i"), QStringLiteral("v")}).delivered);
        ASSERT_TRUE(QTest::qWaitFor([&] { return doc->GetElementList().GetCount() == before + 1; }, 5000))
            << "no Variable was inserted";
        variable = dynamic_cast<CFormVariableElement*>(sheet->GetElement());
        if (row.waitsForTheSheet) {
            ASSERT_TRUE(WaitUntilActive(sheet->GetWidget())) << "the window manager never activated the sheet";
        }
    } else {
        {
            CDocChangeGuard change(doc);
            variable = dynamic_cast<CFormVariableElement*>(doc->CreateNewElement(
                FormElementType::Variable, PaneSide::Input, kwvd::Rect(90, 112, 190, 128), nullptr));
            ASSERT_NE(variable, nullptr);
            ASSERT_TRUE(variable->SetName(QStringLiteral("TOTAL")));
        }
        QWidget* page = ShowSheetOn(variable, 1);
        ASSERT_NE(page, nullptr);
        auto* field = RequireDialogControl<QComboBox>(page, CVariablePropPage::IDC_NAME);
        ASSERT_NE(field, nullptr);
        ClickAsUser(field->lineEdit());
    }
    ASSERT_NE(variable, nullptr) << "the sheet is not on the new Variable";
    const QString name = variable->GetVariableName();
    const WORD tool = frame->CurrentTool;

    RealDialogs dialogs;
    dialogs.Answer(DialogAnswer::Button(QStringLiteral("OK")));
    const LandedKeys typed = desktop_lane_detail::SendThenMarker(
        {QStringLiteral("key"), QStringLiteral("--delay"), QString::number(row.keyDelayMs), QStringLiteral("ctrl+a"),
         QStringLiteral("P"), QStringLiteral("A"), QStringLiteral("G"), QStringLiteral("E")},
        5000);
    ASSERT_TRUE(typed.delivered) << "the keys went to no window of the program";
    // Keys typed before the window manager has activated the sheet reach
    // the frame's window and are passed on: only what they did counts.
    const bool sheetWasActive = row.came == SheetCame::PropertiesThenClick || row.waitsForTheSheet;
    for (const QPointer<QWidget>& landed : typed.widgets)
        EXPECT_TRUE(!sheetWasActive || (landed != nullptr && landed->window() == sheet->GetWidget()))
            << "a key went to " << Describe(landed);
    EXPECT_EQ(frame->CurrentTool, tool) << "a key picked a drawing tool";
    int selected = 0;
    for (CObject* object : doc->GetElementList())
        selected += static_cast<CFormElement*>(object)->IsSelected() ? 1 : 0;
    EXPECT_EQ(selected, 1) << "Ctrl+A selected elements";
    ASSERT_EQ(sheet->GetElement(), variable)
        << "the sheet shows another element: "
        << (sheet->GetElement() != nullptr ? sheet->GetElement()->GetDescription().toStdString() : "none");
    auto* tabs = sheet->GetWidget()->findChild<QTabWidget*>();
    ASSERT_NE(tabs, nullptr);
    auto* box = RequireDialogControl<QComboBox>(tabs->currentWidget(), CVariablePropPage::IDC_NAME);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->lineEdit()->text().toStdString(), "PAGE");
    EXPECT_EQ(dialogs.Count(), 0) << "a keystroke applied the name";

    // Enter checks the name: refused, the old one kept.
    ASSERT_TRUE(PressKeysOpeningAModal({QStringLiteral("Return")})) << "no box came";
    dialogs.Settle();
    ASSERT_EQ(dialogs.Count(), 1);
    EXPECT_TRUE(dialogs.Shown().front().text.startsWith(QStringLiteral("Reserved variable name.")))
        << dialogs.Shown().front().text.toStdString();
    EXPECT_EQ(variable->GetVariableName(), name);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !AwaitsActivationAfterRefusal(sheet->GetWidget()); }, 5000))
        << "the sheet still asks for the activation";

    // A name that merely begins with a reserved one is taken, and the keys
    // are still the name's after it.
    const LandedKeys again = PressKey(QStringLiteral("ctrl+a"));
    ASSERT_TRUE(again.delivered) << "the keys went to no window of the program";
    EXPECT_TRUE(again.Last() == box || again.Last() == box->lineEdit())
        << "the keys went to " << Describe(again.Last());
    ASSERT_TRUE(TypeText(QStringLiteral("PAGENO")).delivered);
    const LandedKeys entered = PressKey(QStringLiteral("Return"));
    ASSERT_TRUE(entered.delivered) << "the keys went to no window of the program";
    dialogs.Settle();
    EXPECT_EQ(variable->GetVariableName().toStdString(), "PAGENO");
    EXPECT_EQ(dialogs.Count(), 1) << dialogs.Texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(entered.Last() == box || entered.Last() == box->lineEdit()) << "Enter left the name";
}

const TypedAtOnceRow kTypedAtOnceRows[] = {
    {"properties_then_click_typed_fast", SheetCame::PropertiesThenClick, 0},
};

INSTANTIATE_TEST_SUITE_P(InTheDesigner, KeysTypedAtOnce, ::testing::ValuesIn(kTypedAtOnceRows), NamedByRow);

// Insert > Variable Element through the menu's keys, typed at once or
// once the window manager has activated the sheet.
class KeysTypedAtOnceAfterInsert : public KeysTypedAtOnce
{};

TEST_P(KeysTypedAtOnceAfterInsert, StayInTheVariablesName)
{
    TypeIntoTheName();
}

const TypedAtOnceRow kTypedAfterInsertRows[] = {
    {"inserted_from_the_menu_typed_fast", SheetCame::InsertedFromTheMenu, 0},
    {"inserted_from_the_menu_typed", SheetCame::InsertedFromTheMenu, 20},
    {"inserted_from_the_menu_typed_once_the_sheet_is_active", SheetCame::InsertedFromTheMenu, 20, true},
    {"inserted_from_the_menu_typed_fast_once_the_sheet_is_active", SheetCame::InsertedFromTheMenu, 0, true},
};

INSTANTIATE_TEST_SUITE_P(InTheDesigner, KeysTypedAtOnceAfterInsert, ::testing::ValuesIn(kTypedAfterInsertRows),
                         NamedByRow);

// ---------------------------------------------------------------- every insert command

struct InsertRow
{
    const char* name;
    QStringList keys; // after Alt+I; the menu opens on its first entry
    int kind;
};

void PrintTo(const InsertRow& r, std::ostream* os)
{
    *os << r.name;
}

class KeysAfterInsert : public RefusedValueProgramTest, public ::testing::WithParamInterface<InsertRow>
{};

// Every insert command that shows the sheet, run from the menu's keys:
// once the window manager has activated the sheet, the keys are in a field
// of the new element's page, not on the tabs, where they would do nothing
// and the frame's shortcuts would take them.
TEST_P(KeysAfterInsert, ReachTheFirstFieldOfTheSheet)
{
    const InsertRow& row = GetParam();
    const qsizetype before = doc->GetElementList().GetCount();
    ASSERT_TRUE(PressKeys(QStringList{QStringLiteral("alt+i")} + row.keys).delivered);
    ASSERT_TRUE(QTest::qWaitFor([&] { return doc->GetElementList().GetCount() == before + 1; }, 5000))
        << "nothing was inserted";
    ASSERT_NE(sheet->GetElement(), nullptr);
    EXPECT_EQ(sheet->GetElement()->GetType(), row.kind) << "another command ran";
    QWidget* window = sheet->GetWidget();
    ASSERT_TRUE(WaitUntilActive(window)) << "the window manager never activated the sheet";
    auto* tabs = window->findChild<QTabWidget*>();
    ASSERT_NE(tabs, nullptr);
    QWidget* page = tabs->currentWidget();

    // Where the next key lands, through the X server.
    QWidget* keys = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            keys = WidgetWithKeyboard();
            return keys != nullptr && page->isAncestorOf(keys);
        },
        3000))
        << "the keys went to " << Describe(keys);
    EXPECT_TRUE(keys->isEnabled());
    EXPECT_EQ(sheet->GetElement()->GetType(), row.kind);
    // What the user types replaces the text the field came with.
    auto* edit = qobject_cast<QLineEdit*>(keys);
    if (auto* box = qobject_cast<QComboBox*>(keys); box != nullptr && box->isEditable())
        edit = box->lineEdit();
    if (edit != nullptr && !edit->text().isEmpty())
        EXPECT_EQ(edit->selectedText(), edit->text()) << "typing would add to \"" << edit->text().toStdString() << '"';
}

const QString kDown = QStringLiteral("Down");

const InsertRow kInsertRows[] = {
    {"address", {QStringLiteral("a")}, FormElementType::Address},
    {"barcode", {QStringLiteral("b")}, FormElementType::Barcode},
    {"conditional", {QStringLiteral("c")}, FormElementType::Conditional},
    {"exit_parameter", {QStringLiteral("x")}, FormElementType::ExitParam},
    // The menu gives E to Eraser and Exit Program: the second press reaches it.
    {"exit_program",
     {QStringLiteral("e"), QStringLiteral("e"), QStringLiteral("Return")},
     FormElementType::ExitProgram},
    {"output_device", {QStringLiteral("o")}, FormElementType::Output},
    {"remark",
     {kDown, kDown, kDown, kDown, kDown, kDown, kDown, kDown, kDown, kDown, kDown, QStringLiteral("Return")},
     FormElementType::Remark},
    {"resource",
     {kDown, kDown, kDown, kDown, kDown, kDown, kDown, kDown, kDown, kDown, kDown, kDown, kDown,
      QStringLiteral("Return")},
     FormElementType::Resource},
    {"static_text", {QStringLiteral("t")}, FormElementType::Text},
    {"variable", {QStringLiteral("v")}, FormElementType::Variable},
};

INSTANTIATE_TEST_SUITE_P(InTheDesigner, KeysAfterInsert, ::testing::ValuesIn(kInsertRows), NamedByRow);

} // namespace
