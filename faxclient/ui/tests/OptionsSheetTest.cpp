// The client's Options sheet with its Queue and Image pages: values refused
// with the client's messages keep the page open, the list mappings of queue
// type and rotation, the monitoring controls, the zoom dialog from the image
// page, and what the sheet is (caption, buttons, help). The sheet is up and
// active as the frame shows it, its pages chosen in its list, its fields
// typed over and OK pressed with the mouse; the boxes are the real ones.

#include "faxclient/ui/ClientOptionsSheet.h"
#include "faxclient/ui/ImageOptionsPage.h"
#include "faxclient/ui/QueueOptionsPage.h"
#include "faxclient/ui/ZoomDlg.h"
#include "faxclient/ui/tests/ClientUiTestSupport.h"
#include "platform/ui/HelpPrompt.h"
#include "tests/support/DialogControlFinder.h"
#include "tests/support/NavigationSheetShown.h"
#include "tests/support/QtApplicationEnvironment.h"
#include "tests/support/RealDialogs.h"
#include "tests/support/RowNames.h"
#include "tests/support/ScopedPrompts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <limits>

namespace {

using Queue = CQueueOptionsPage;
using Image = CImageOptionsPage;

constexpr int kQueuePage = 0;
constexpr int kImagePage = 1;

class OptionsSheet : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A profile as the frame would fill it.
        ClientSettings& values = sheet.Values();
        values.Filter = QStringLiteral("JSMITH");
        values.Type = 12;
        values.MaxQRecords = 50;
        values.DQWaitTime = 1;
        values.CacheQueue = 1;
        values.LinesPerInch = 6;
        values.DefaultFont = 1;
        values.Margin = 6;
        values.DefaultMagnification = 100;
    }

    // The page chosen in the list of the sheet, up and active; its view.
    QWidget* Open(int page)
    {
        if (!sheet.isVisible())
            ShowActive(&sheet);
        ClickRow(sheet.NavigationList(), page);
        EXPECT_EQ(sheet.GetActiveIndex(), page);
        return sheet.GetPageView(page);
    }

    template <class Widget>
    Widget* ControlOf(int page, int id)
    {
        return RequireDialogControl<Widget>(sheet.GetPageView(page), id);
    }

    // The control clicked with the mouse, each box it shows answered with
    // OK in turn; the boxes' texts are kept in boxes.
    void Press(QAbstractButton* button, const QStringList& expectedBoxes = {})
    {
        if (!sheet.isVisible())
            ShowActive(&sheet);
        // Shown before the scope, the sheet is none of its dialogs.
        RealDialogs dialogs;
        for (const QString& box : expectedBoxes)
            dialogs.Answer(DialogAnswer::Button(QStringLiteral("OK")).ForText(box));
        QTest::mouseClick(button, Qt::LeftButton);
        dialogs.Settle();
        boxes = dialogs.Texts();
    }

    // OK as the user presses it: whether the sheet closed.
    bool PressOk(const QStringList& expectedBoxes = {})
    {
        Press(sheet.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), expectedBoxes);
        return !sheet.isVisible() && sheet.result() == QDialog::Accepted;
    }

    // A box outside a press (none is expected) is recorded, never left open.
    void TearDown() override
    {
        EXPECT_TRUE(m_elsewhere.Texts().isEmpty()) << m_elsewhere.Texts().join(u'|').toStdString();
    }

    ScopedPromptAnswers m_elsewhere;
    CClientOptionsSheet sheet;
    QStringList boxes; // the texts of the boxes the last press showed
};

struct EntryCase
{
    const char* name;
    int page;
    int control;
    const char* typed;
    const char* message; // empty: accepted
    std::function<bool(const CClientOptionsSheet&)> stored;
};

void PrintTo(const EntryCase& c, std::ostream* os)
{
    *os << c.name;
}

class OptionsEntry : public OptionsSheet, public ::testing::WithParamInterface<EntryCase>
{};

TEST_P(OptionsEntry, RefusedWithTheClientsMessageOrStored)
{
    const EntryCase& c = GetParam();
    Open(c.page);
    auto* field = ControlOf<QLineEdit>(c.page, c.control);
    TypeOver(field, QString::fromUtf8(c.typed));
    const QString message = QString::fromUtf8(c.message);
    const bool closed = PressOk(message.isEmpty() ? QStringList() : QStringList{message});
    if (message.isEmpty()) {
        EXPECT_TRUE(closed) << c.name;
        EXPECT_TRUE(boxes.isEmpty()) << c.name << ": " << boxes.join(u'|').toStdString();
        EXPECT_TRUE(c.stored(sheet)) << c.name;
        return;
    }
    EXPECT_FALSE(closed) << c.name;
    EXPECT_EQ(boxes, QStringList{message}) << c.name;
    EXPECT_EQ(sheet.GetActiveIndex(), c.page) << c.name;
    const auto* model = dynamic_cast<const CDialogModel*>(sheet.GetPage(c.page));
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->FailedControl(), c.control) << c.name;
    // The user's next key goes to the value refused.
    EXPECT_EQ(NextKeyTarget(&sheet), field) << c.name;
}

const EntryCase kEntryCases[] = {
    {"Grouping40000Refused",
     kQueuePage,
     Queue::IDC_GROUPING,
     "40000",
     "Please enter an integer between 0 and 32767.",
     {}},
    {"Grouping0Accepted", kQueuePage, Queue::IDC_GROUPING, "0", "",
     [](const CClientOptionsSheet& s) { return s.Values().MaxQRecords == 0; }},
    {"Grouping32767Accepted", kQueuePage, Queue::IDC_GROUPING, "32767", "",
     [](const CClientOptionsSheet& s) { return s.Values().MaxQRecords == 32767; }},
    {"WaitTimeEmptyRefused", kQueuePage, Queue::IDC_WAIT_TIME, "", "Please enter an integer.", {}},
    {"WaitTimeBeyondIntRefused", kQueuePage, Queue::IDC_WAIT_TIME, "2147483648", "Please enter an integer.", {}},
    {"WaitTimeLargestAccepted", kQueuePage, Queue::IDC_WAIT_TIME, "2147483647", "",
     [](const CClientOptionsSheet& s) { return s.Values().DQWaitTime == 2147483647; }},
    {"UserNameWithABlankCutAndUpperCased", kQueuePage, Queue::IDC_FILTER, "jb sales", "",
     [](const CClientOptionsSheet& s) { return s.Values().Filter == QStringLiteral("JB"); }},
    // No more than ten are typed (the profile's longer name: below).
    {"UserNameOfElevenTypedAsTen", kQueuePage, Queue::IDC_FILTER, "ABCDEFGHIJK", "",
     [](const CClientOptionsSheet& s) { return s.Values().Filter == QStringLiteral("ABCDEFGHIJ"); }},
    {"LinesPerInch0Refused",
     kImagePage,
     Image::IDC_LINES_PER_INCH,
     "0",
     "Please enter an integer between 1 and 100.",
     {}},
    {"LinesPerInch101Refused",
     kImagePage,
     Image::IDC_LINES_PER_INCH,
     "101",
     "Please enter an integer between 1 and 100.",
     {}},
    {"LinesPerInchNegativeRefused",
     kImagePage,
     Image::IDC_LINES_PER_INCH,
     "-3",
     "Please enter a positive integer.",
     {}},
    {"LinesPerInch100Accepted", kImagePage, Image::IDC_LINES_PER_INCH, "100", "",
     [](const CClientOptionsSheet& s) { return s.Values().LinesPerInch == 100; }},
    {"DefaultFont3Refused", kImagePage, Image::IDC_DEFAULT_FONT, "3", "Please enter an integer between 0 and 2.", {}},
    {"MarginTextRefused", kImagePage, Image::IDC_MARGIN, "six", "Please enter a positive integer.", {}},
    {"Margin201Refused", kImagePage, Image::IDC_MARGIN, "201", "Please enter an integer between 0 and 200.", {}},
    {"Magnification1001Refused",
     kImagePage,
     Image::IDC_MAGNIFICATION,
     "1001",
     "Please enter an integer between 0 and 1000.",
     {}},
    {"MagnificationNegativeRefused",
     kImagePage,
     Image::IDC_MAGNIFICATION,
     "-1",
     "Please enter an integer between 0 and 1000.",
     {}},
    {"MagnificationTextRefused", kImagePage, Image::IDC_MAGNIFICATION, "big", "Please enter an integer.", {}},
    {"Magnification1000Accepted", kImagePage, Image::IDC_MAGNIFICATION, "1000", "",
     [](const CClientOptionsSheet& s) { return s.Values().DefaultMagnification == 1000; }},
};

INSTANTIATE_TEST_SUITE_P(Values, OptionsEntry, ::testing::ValuesIn(kEntryCases), NamedByRow);

// Every setting the sheet edits, through the control declared for it: a
// number at the top of its range is taken and one beyond refused with the
// range's message; a check box clicked sets its setting.
struct DeclaredCase
{
    const ClientSettingRow* row;
    bool beyond;
};

void PrintTo(const DeclaredCase& c, std::ostream* os)
{
    *os << c.row->key << (c.beyond ? "Beyond" : "");
}

std::vector<DeclaredCase> DeclaredCases()
{
    std::vector<DeclaredCase> cases;
    for (const ClientSettingRow& row : ClientSettingRows()) {
        if (row.control == ClientSettingRow::Control::Check)
            cases.push_back({&row, false});
        if (row.control != ClientSettingRow::Control::Number)
            continue;
        cases.push_back({&row, false});
        if (row.highest < std::numeric_limits<int>::max())
            cases.push_back({&row, true});
    }
    return cases;
}

class DeclaredSettings : public OptionsSheet, public ::testing::WithParamInterface<DeclaredCase>
{};

TEST_P(DeclaredSettings, EditedThroughTheirControl)
{
    const ClientSettingRow& row = *GetParam().row;
    const auto held = [&row](const ClientSettings& s) -> long long {
        return row.number ? s.*row.number : static_cast<long long>(s.*row.word);
    };
    ClientSettings& values = sheet.Values();
    values.MsgMonitoring = 1; // the monitoring interval's edits enabled
    const int page = row.page == Queue::IDD ? kQueuePage : kImagePage;
    ASSERT_TRUE(row.page == Queue::IDD || row.page == Image::IDD) << row.key;

    if (row.control == ClientSettingRow::Control::Check) {
        values.*row.number = row.number == &ClientSettings::MsgMonitoring ? 1 : 0;
        const int before = values.*row.number;
        Open(page);
        ClickOnText(ControlOf<QCheckBox>(page, row.controlId));
        ASSERT_TRUE(PressOk());
        EXPECT_EQ(values.*row.number, before == 0 ? 1 : 0);
        return;
    }
    Open(page);
    auto* field = ControlOf<QLineEdit>(page, row.controlId);
    if (!GetParam().beyond) {
        TypeOver(field, QString::number(row.highest));
        ASSERT_TRUE(PressOk()) << boxes.join(u'|').toStdString();
        EXPECT_EQ(held(values), row.highest);
        return;
    }
    TypeOver(field, QString::number(row.highest + 1LL));
    const QString message =
        QStringLiteral("Please enter an integer between %1 and %2.").arg(row.lowest).arg(row.highest);
    EXPECT_FALSE(PressOk({message}));
    EXPECT_EQ(boxes, QStringList{message});
}

INSTANTIATE_TEST_SUITE_P(Rows, DeclaredSettings, ::testing::ValuesIn(DeclaredCases()),
                         [](const ::testing::TestParamInfo<DeclaredCase>& info) {
                             return std::string(info.param.row->key) + (info.param.beyond ? "Beyond" : "");
                         });

// A name longer than the field from the profile is shown whole and refused
// on OK, never cut unseen.
TEST_F(OptionsSheet, AProfilesUserNameOfElevenIsRefusedOnOk)
{
    sheet.Values().Filter = QStringLiteral("ABCDEFGHIJK");
    Open(kQueuePage);
    auto* field = ControlOf<QLineEdit>(kQueuePage, Queue::IDC_FILTER);
    EXPECT_EQ(field->text(), QStringLiteral("ABCDEFGHIJK"));
    const QString message = QStringLiteral("Please enter no more than 10 characters.");
    EXPECT_FALSE(PressOk({message}));
    EXPECT_EQ(boxes, QStringList{message});
    EXPECT_EQ(NextKeyTarget(&sheet), field);
}

TEST_F(OptionsSheet, LeavingAPageWithABadValueKeepsIt)
{
    Open(kQueuePage);
    TypeOver(ControlOf<QLineEdit>(kQueuePage, Queue::IDC_GROUPING), QStringLiteral("40000"));
    const QString message = QStringLiteral("Please enter an integer between 0 and 32767.");
    {
        RealDialogs dialogs;
        dialogs.Answer(DialogAnswer::Button(QStringLiteral("OK")).ForText(message));
        ClickRow(sheet.NavigationList(), kImagePage);
        dialogs.Settle();
        EXPECT_EQ(dialogs.Texts(), QStringList{message});
    }
    EXPECT_EQ(sheet.GetActiveIndex(), kQueuePage);
    EXPECT_EQ(sheet.NavigationList()->currentRow(), kQueuePage);
}

struct TypeCase
{
    const char* name;
    int stored;
    const char* shown;
    int saved;
};

void PrintTo(const TypeCase& c, std::ostream* os)
{
    *os << c.name;
}

class QueueType : public OptionsSheet, public ::testing::WithParamInterface<TypeCase>
{};

TEST_P(QueueType, StoredCodeShownAsItsEntryAndSavedAsACode)
{
    const TypeCase& c = GetParam();
    sheet.Values().Type = c.stored;
    Open(kQueuePage);
    EXPECT_EQ(ControlOf<QComboBox>(kQueuePage, Queue::IDC_TYPE)->currentText(), QString::fromUtf8(c.shown)) << c.name;
    ASSERT_TRUE(PressOk()) << c.name;
    EXPECT_EQ(sheet.Values().Type, c.saved) << c.name;
}

const TypeCase kTypeCases[] = {
    {"ZeroShownAsSendSavedAs11", 0, "Send", 11},  {"Receive", 12, "Receive", 12},
    {"SendAndReceive", 13, "Send & Receive", 13}, {"SendLog", 21, "Send Log", 21},
    {"ReceiveLog", 22, "Receive Log", 22},        {"SendAndReceiveLog", 23, "Send & Receive Log", 23},
    {"UnknownShownAsSend", 99, "Send", 11},
};

INSTANTIATE_TEST_SUITE_P(Codes, QueueType, ::testing::ValuesIn(kTypeCases), NamedByRow);

TEST_F(OptionsSheet, ChoosingAQueueTypeSavesItsCode)
{
    Open(kQueuePage);
    auto* type = ControlOf<QComboBox>(kQueuePage, Queue::IDC_TYPE);
    ChooseInList(type, type->itemText(4), ComboRoad::Mouse);
    ASSERT_TRUE(PressOk());
    EXPECT_EQ(sheet.Values().Type, 22);
}

TEST_F(OptionsSheet, ComesUpAtTheSizeOfItsQueuePageWithMonitoringAsItsValue)
{
    for (const int monitoring : {0, 1}) {
        SCOPED_TRACE(monitoring);
        CClientOptionsSheet shown;
        shown.Values().MsgMonitoring = monitoring;
        ExpectShownAtTheSizeOfItsFirstPage(shown);
        ExpectPageEnabledAs(shown, kQueuePage,
                            {{Queue::IDC_MONITOR_MINUTES, monitoring != 0},
                             {Queue::IDC_MONITOR_SECONDS, monitoring != 0},
                             {Queue::IDC_EVERY_LABEL, monitoring != 0},
                             {Queue::IDC_MINUTES_LABEL, monitoring != 0},
                             {Queue::IDC_SECONDS_LABEL, monitoring != 0},
                             {Queue::IDC_MONITOR, true}});
    }
}

TEST_F(OptionsSheet, MonitoringOffDisablesItsFiveControlsAndKeepsTheirValues)
{
    ClientSettings& values = sheet.Values();
    values.MsgMonitoring = 1;
    values.MsgMonMins = 5;
    values.MsgMonSecs = 30;
    QWidget* view = Open(kQueuePage);
    view->show();
    const int monitored[] = {Queue::IDC_MONITOR_MINUTES, Queue::IDC_MONITOR_SECONDS, Queue::IDC_EVERY_LABEL,
                             Queue::IDC_MINUTES_LABEL, Queue::IDC_SECONDS_LABEL};
    for (const int id : monitored)
        EXPECT_TRUE(ControlOf<QWidget>(kQueuePage, id)->isEnabled()) << id;
    EXPECT_EQ(ControlOf<QLabel>(kQueuePage, Queue::IDC_EVERY_LABEL)->text(), QStringLiteral("Every :"));

    ClickOnText(ControlOf<QCheckBox>(kQueuePage, Queue::IDC_MONITOR));
    for (const int id : monitored)
        EXPECT_FALSE(ControlOf<QWidget>(kQueuePage, id)->isEnabled()) << id;
    EXPECT_EQ(ControlOf<QLineEdit>(kQueuePage, Queue::IDC_MONITOR_MINUTES)->text(), QStringLiteral("5"));

    ASSERT_TRUE(PressOk());
    EXPECT_EQ(values.MsgMonitoring, 0);
    EXPECT_EQ(values.MsgMonMins, 5);
    EXPECT_EQ(values.MsgMonSecs, 30);
}

TEST_F(OptionsSheet, MonitoringOnEnablesItsControls)
{
    Open(kQueuePage)->show();
    EXPECT_FALSE(ControlOf<QWidget>(kQueuePage, Queue::IDC_MONITOR_SECONDS)->isEnabled());
    ClickOnText(ControlOf<QCheckBox>(kQueuePage, Queue::IDC_MONITOR));
    EXPECT_TRUE(ControlOf<QWidget>(kQueuePage, Queue::IDC_MONITOR_SECONDS)->isEnabled());
    EXPECT_TRUE(ControlOf<QWidget>(kQueuePage, Queue::IDC_SECONDS_LABEL)->isEnabled());
}

TEST_F(OptionsSheet, TheUserNameTurnsToCapitalsAsItIsTyped)
{
    Open(kQueuePage)->show();
    QLineEdit* filter = ControlOf<QLineEdit>(kQueuePage, Queue::IDC_FILTER);
    filter->clear();
    QTest::keyClicks(filter, QStringLiteral("abc de"));
    EXPECT_EQ(filter->text(), QStringLiteral("ABC DE"));
    QTest::keyClicks(filter, QStringLiteral("fghij"));
    EXPECT_EQ(filter->text(), QStringLiteral("ABC DEFGHI")); // ten at most
}

struct RotationCase
{
    const char* name;
    int stored;
    const char* shown;
    int chosen; // entry chosen, -1: left as shown
    int saved;
};

void PrintTo(const RotationCase& c, std::ostream* os)
{
    *os << c.name;
}

class Rotation : public OptionsSheet, public ::testing::WithParamInterface<RotationCase>
{};

TEST_P(Rotation, ShownClockwiseStoredCounterClockwise)
{
    const RotationCase& c = GetParam();
    sheet.Values().DefaultRotation = c.stored;
    Open(kImagePage);
    QComboBox* list = ControlOf<QComboBox>(kImagePage, Image::IDC_ROTATION);
    EXPECT_EQ(list->currentText(), QString::fromUtf8(c.shown)) << c.name;
    if (c.chosen >= 0)
        ChooseInList(list, list->itemText(c.chosen), ComboRoad::ArrowKeys);
    ASSERT_TRUE(PressOk()) << c.name;
    EXPECT_EQ(sheet.Values().DefaultRotation, c.saved) << c.name;
}

const RotationCase kRotationCases[] = {
    {"Stored270Shown90Kept", 270, "90", -1, 270}, {"Stored90Shown270Kept", 90, "270", -1, 90},
    {"Stored180Kept", 180, "180", -1, 180},       {"Choosing270Stores90", 0, "0", 3, 90},
    {"Choosing90Stores270", 0, "0", 1, 270},      {"NoEntryStores0", 45, "", -1, 0},
};

INSTANTIATE_TEST_SUITE_P(Angles, Rotation, ::testing::ValuesIn(kRotationCases), NamedByRow);

TEST_F(OptionsSheet, FitToWindowStoresZeroWhateverTheEditHolds)
{
    Open(kImagePage);
    EXPECT_EQ(ControlOf<QLineEdit>(kImagePage, Image::IDC_MAGNIFICATION)->text(), QStringLiteral("100"));
    TypeOver(ControlOf<QLineEdit>(kImagePage, Image::IDC_MAGNIFICATION), QStringLiteral("150"));
    ClickToCheck(ControlOf<QCheckBox>(kImagePage, Image::IDC_FIT_TO_WINDOW), true);
    ASSERT_TRUE(PressOk());
    EXPECT_EQ(sheet.Values().DefaultMagnification, 0);
    EXPECT_EQ(sheet.ImagePage().FitToWindow, 1);
}

TEST_F(OptionsSheet, AFitMagnificationOpensWithTheBoxCheckedAndZeroShown)
{
    sheet.Values().DefaultMagnification = 0;
    sheet.ImagePage().FitToWindow = 1;
    Open(kImagePage);
    EXPECT_TRUE(ControlOf<QCheckBox>(kImagePage, Image::IDC_FIT_TO_WINDOW)->isChecked());
    EXPECT_EQ(ControlOf<QLineEdit>(kImagePage, Image::IDC_MAGNIFICATION)->text(), QStringLiteral("0"));
}

struct ZoomChangeCase
{
    const char* name;
    int startMagnification;
    int chosenControl; // the zoom dialog's radio button
    bool aspectChecked;
    int magnification;
    bool fit;
};

void PrintTo(const ZoomChangeCase& c, std::ostream* os)
{
    *os << c.name;
}

class ZoomFromImagePage : public OptionsSheet, public ::testing::WithParamInterface<ZoomChangeCase>
{};

TEST_P(ZoomFromImagePage, TheZoomDialogsChoiceComesBack)
{
    const ZoomChangeCase& c = GetParam();
    sheet.Values().DefaultMagnification = c.startMagnification;
    sheet.ImagePage().FitToWindow = c.startMagnification == 0;
    Open(kImagePage);
    sheet.show();
    {
        RealDialogs dialogs;
        dialogs.Answer(DialogAnswer::Do(
                           [&c](QWidget* zoom) {
                               const int opened = CZoomDlg::ChoiceControl(CZoomDlg::ChoiceOf(c.startMagnification));
                               EXPECT_TRUE(RequireDialogControl<QRadioButton>(zoom, opened)->isChecked()) << c.name;
                               ClickOnText(RequireDialogControl<QRadioButton>(zoom, c.chosenControl));
                               auto* aspect = RequireDialogControl<QCheckBox>(zoom, CZoomDlg::IDC_ASPECT);
                               if (aspect->isChecked() != c.aspectChecked)
                                   ClickOnText(aspect);
                           },
                           QStringLiteral("choose"))
                           .ThenButton(QStringLiteral("OK")));
        QTest::mouseClick(ControlOf<QPushButton>(kImagePage, Image::IDC_CHANGE_ZOOM), Qt::LeftButton);
        dialogs.Settle();
        EXPECT_EQ(dialogs.Titles(), QStringList{QStringLiteral("Zoom")}) << c.name;
    }
    EXPECT_EQ(ControlOf<QCheckBox>(kImagePage, Image::IDC_FIT_TO_WINDOW)->isChecked(), c.fit) << c.name;
    EXPECT_EQ(ControlOf<QLineEdit>(kImagePage, Image::IDC_MAGNIFICATION)->text(), QString::number(c.magnification))
        << c.name;
    ASSERT_TRUE(PressOk()) << c.name;
    EXPECT_EQ(sheet.Values().DefaultMagnification, c.magnification) << c.name;
    EXPECT_EQ(sheet.Values().RetainAspect, c.aspectChecked ? 1 : 0) << c.name;
}

const ZoomChangeCase kZoomChangeCases[] = {
    {"FitChosenChecksTheBox", 100, CZoomDlg::IDC_FIT, true, 0, true},
    {"PercentChosenUnchecksTheBox", 0, CZoomDlg::IDC_FIRST_PERCENT + 7, false, 150, false},
};

INSTANTIATE_TEST_SUITE_P(Choices, ZoomFromImagePage, ::testing::ValuesIn(kZoomChangeCases), NamedByRow);

TEST_F(OptionsSheet, ChangeWithABadMagnificationRefusesBeforeTheZoomDialog)
{
    Open(kImagePage);
    TypeOver(ControlOf<QLineEdit>(kImagePage, Image::IDC_MAGNIFICATION), QStringLiteral("2000"));
    const QString message = QStringLiteral("Please enter an integer between 0 and 1000.");
    // The box, and no zoom dialog after it.
    Press(ControlOf<QPushButton>(kImagePage, Image::IDC_CHANGE_ZOOM), {message});
    EXPECT_EQ(boxes, QStringList{message});
    EXPECT_EQ(ControlOf<QLineEdit>(kImagePage, Image::IDC_MAGNIFICATION)->text(), QStringLiteral("2000"));
}

TEST_F(OptionsSheet, APageNeverShownKeepsItsValues)
{
    ClientSettings& values = sheet.Values();
    values.DefaultRotation = 270;
    values.DefaultMagnification = 250;
    values.LinesPerInch = 8;
    Open(kQueuePage);
    ASSERT_TRUE(PressOk());
    EXPECT_EQ(sheet.GetPageView(kImagePage), nullptr);
    EXPECT_EQ(values.DefaultRotation, 270);
    EXPECT_EQ(values.DefaultMagnification, 250);
    EXPECT_EQ(values.LinesPerInch, 8u);
    EXPECT_EQ(sheet.Values().Type, 12);
}

TEST_F(OptionsSheet, CaptionPagesButtonsAndHelp)
{
    EXPECT_EQ(sheet.windowTitle(), QStringLiteral("Options"));
    ASSERT_EQ(sheet.GetPageCount(), 2);
    EXPECT_EQ(sheet.GetPage(kQueuePage)->Title(), QStringLiteral("Queue"));
    EXPECT_EQ(sheet.GetPage(kImagePage)->Title(), QStringLiteral("Image"));
    const auto* buttons = sheet.findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    EXPECT_EQ(buttons->standardButtons(), QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help);

    std::vector<DWORD> asked;
    const HelpRequestHandler previous =
        SetHelpRequestHandler([&asked](const HelpRequest& request) { asked.push_back(request.contextId); });
    Open(kImagePage);
    sheet.HelpButton()->click();
    SetHelpRequestHandler(previous);
    EXPECT_EQ(asked, std::vector<DWORD>{0x20000u + 104});
}

// The pictures of both pages as the frame opens the sheet over a profile with
// monitoring on: each page shows the profile's values, the monitoring
// controls enabled, every text whole and found in the string table.
TEST_F(OptionsSheet, ThePicturesShowTheProfilesValuesOnBothPages)
{
    sheet.Values().MsgMonitoring = 1;
    sheet.Values().MsgMonMins = 2;
    sheet.Values().DefaultRotation = 270;
    sheet.show();
    Open(kQueuePage);
    sheet.adjustSize();
    EXPECT_EQ(ControlOf<QLineEdit>(kQueuePage, Queue::IDC_FILTER)->text(), QStringLiteral("JSMITH"));
    EXPECT_EQ(ControlOf<QComboBox>(kQueuePage, Queue::IDC_TYPE)->currentText(), QStringLiteral("Receive"));
    EXPECT_EQ(ControlOf<QLineEdit>(kQueuePage, Queue::IDC_GROUPING)->text(), QStringLiteral("50"));
    EXPECT_EQ(ControlOf<QLineEdit>(kQueuePage, Queue::IDC_WAIT_TIME)->text(), QStringLiteral("1"));
    EXPECT_TRUE(ControlOf<QCheckBox>(kQueuePage, Queue::IDC_CACHE)->isChecked());
    EXPECT_FALSE(ControlOf<QCheckBox>(kQueuePage, Queue::IDC_AUTOLOAD)->isChecked());
    EXPECT_TRUE(ControlOf<QCheckBox>(kQueuePage, Queue::IDC_MONITOR)->isChecked());
    EXPECT_EQ(ControlOf<QLineEdit>(kQueuePage, Queue::IDC_MONITOR_MINUTES)->text(), QStringLiteral("2"));
    for (const int id : {int(Queue::IDC_MONITOR_MINUTES), int(Queue::IDC_MONITOR_SECONDS), int(Queue::IDC_EVERY_LABEL),
                         int(Queue::IDC_MINUTES_LABEL), int(Queue::IDC_SECONDS_LABEL)}) {
        EXPECT_TRUE(ControlOf<QWidget>(kQueuePage, id)->isEnabled()) << id;
        EXPECT_TRUE(ControlOf<QWidget>(kQueuePage, id)->isVisible()) << id;
    }
    ExpectControlsWhole(&sheet);
    SaveScreenshot(&sheet, QStringLiteral("client-options-queue-106.png"));

    Open(kImagePage);
    EXPECT_EQ(ControlOf<QComboBox>(kImagePage, Image::IDC_ROTATION)->currentText(), QStringLiteral("90"));
    EXPECT_EQ(ControlOf<QLineEdit>(kImagePage, Image::IDC_MAGNIFICATION)->text(), QStringLiteral("100"));
    EXPECT_FALSE(ControlOf<QCheckBox>(kImagePage, Image::IDC_FIT_TO_WINDOW)->isChecked());
    EXPECT_EQ(ControlOf<QLineEdit>(kImagePage, Image::IDC_LINES_PER_INCH)->text(), QStringLiteral("6"));
    EXPECT_EQ(ControlOf<QLineEdit>(kImagePage, Image::IDC_DEFAULT_FONT)->text(), QStringLiteral("1"));
    EXPECT_EQ(ControlOf<QLineEdit>(kImagePage, Image::IDC_MARGIN)->text(), QStringLiteral("6"));
    EXPECT_TRUE(ControlOf<QPushButton>(kImagePage, Image::IDC_CHANGE_ZOOM)->isEnabled());
    EXPECT_FALSE(ControlOf<QWidget>(kQueuePage, Queue::IDC_FILTER)->isVisible()) << "one page at a time";
    ExpectControlsWhole(&sheet);
    SaveScreenshot(&sheet, QStringLiteral("client-options-image-104.png"));
    for (const QWidget* view : {sheet.GetPageView(kQueuePage), sheet.GetPageView(kImagePage)})
        for (const QLabel* label : view->findChildren<QLabel*>())
            EXPECT_FALSE(label->text().contains(QStringLiteral("???")));
}

} // namespace
