// The client's Options sheet with its Queue and Image pages: values refused
// with the client's messages keep the page open, the list mappings of queue
// type and rotation, the monitoring controls, the zoom dialog from the image
// page, and what the sheet is (caption, buttons, help).

#include "faxclient/ui/ClientOptionsSheet.h"
#include "faxclient/ui/ImageOptionsPage.h"
#include "faxclient/ui/QueueOptionsPage.h"
#include "faxclient/ui/ZoomDlg.h"
#include "faxclient/ui/tests/ClientUiTestSupport.h"
#include "platform/ui/HelpPrompt.h"
#include "tests/support/DialogControlFinder.h"
#include "tests/support/QtApplicationEnvironment.h"
#include "tests/support/RealDialogs.h"
#include "tests/support/RowNames.h"
#include "tests/support/ScopedPrompts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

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
        Queue& queue = sheet.QueuePage();
        queue.Filter = QStringLiteral("JSMITH");
        queue.Type = 12;
        queue.MaxQRecords = 50;
        queue.DQWaitTime = 1;
        queue.CacheQueue = 1;
        Image& image = sheet.ImagePage();
        image.LinesPerInch = 6;
        image.DefaultFont = 1;
        image.Margin = 6;
        image.DefaultMagnification = 100;
    }

    // The page's view, made as when the user goes to it.
    QWidget* Open(int page)
    {
        EXPECT_TRUE(sheet.SetActivePage(page));
        return sheet.GetPageView(page);
    }

    template <class Widget>
    Widget* ControlOf(int page, int id)
    {
        return RequireDialogControl<Widget>(sheet.GetPageView(page), id);
    }

    // OK as the user presses it: whether the sheet closed.
    bool PressOk()
    {
        sheet.accept();
        return sheet.result() == QDialog::Accepted;
    }

    ScopedPromptAnswers prompts;
    CClientOptionsSheet sheet;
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
    ControlOf<QLineEdit>(c.page, c.control)->setText(QString::fromUtf8(c.typed));
    const bool closed = PressOk();
    const QString message = QString::fromUtf8(c.message);
    if (message.isEmpty()) {
        EXPECT_TRUE(closed) << c.name;
        EXPECT_TRUE(prompts.Texts().isEmpty()) << c.name << ": " << prompts.Texts().join(u'|').toStdString();
        EXPECT_TRUE(c.stored(sheet)) << c.name;
        return;
    }
    EXPECT_FALSE(closed) << c.name;
    EXPECT_EQ(prompts.Texts(), QStringList{message}) << c.name;
    EXPECT_EQ(sheet.GetActiveIndex(), c.page) << c.name;
    const auto* model = dynamic_cast<const CDialogModel*>(sheet.GetPage(c.page));
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->FailedControl(), c.control) << c.name;
}

const EntryCase kEntryCases[] = {
    {"Grouping40000Refused",
     kQueuePage,
     Queue::IDC_GROUPING,
     "40000",
     "Please enter an integer between 0 and 32767.",
     {}},
    {"Grouping0Accepted", kQueuePage, Queue::IDC_GROUPING, "0", "",
     [](const CClientOptionsSheet& s) { return s.QueuePage().MaxQRecords == 0; }},
    {"Grouping32767Accepted", kQueuePage, Queue::IDC_GROUPING, "32767", "",
     [](const CClientOptionsSheet& s) { return s.QueuePage().MaxQRecords == 32767; }},
    {"WaitTimeEmptyRefused", kQueuePage, Queue::IDC_WAIT_TIME, "", "Please enter an integer.", {}},
    {"WaitTimeBeyondIntRefused", kQueuePage, Queue::IDC_WAIT_TIME, "2147483648", "Please enter an integer.", {}},
    {"WaitTimeLargestAccepted", kQueuePage, Queue::IDC_WAIT_TIME, "2147483647", "",
     [](const CClientOptionsSheet& s) { return s.QueuePage().DQWaitTime == 2147483647; }},
    {"UserNameWithABlankCutAndUpperCased", kQueuePage, Queue::IDC_FILTER, "jb sales", "",
     [](const CClientOptionsSheet& s) { return s.QueuePage().Filter == QStringLiteral("JB"); }},
    {"UserNameOfElevenRefused",
     kQueuePage,
     Queue::IDC_FILTER,
     "ABCDEFGHIJK",
     "Please enter no more than 10 characters.",
     {}},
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
     [](const CClientOptionsSheet& s) { return s.ImagePage().LinesPerInch == 100; }},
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
     [](const CClientOptionsSheet& s) { return s.ImagePage().DefaultMagnification == 1000; }},
};

INSTANTIATE_TEST_SUITE_P(Values, OptionsEntry, ::testing::ValuesIn(kEntryCases), NamedByRow);

TEST_F(OptionsSheet, LeavingAPageWithABadValueKeepsIt)
{
    Open(kQueuePage);
    ControlOf<QLineEdit>(kQueuePage, Queue::IDC_GROUPING)->setText(QStringLiteral("40000"));
    EXPECT_FALSE(sheet.SetActivePage(kImagePage));
    EXPECT_EQ(sheet.GetActiveIndex(), kQueuePage);
    EXPECT_EQ(prompts.Texts(), QStringList{QStringLiteral("Please enter an integer between 0 and 32767.")});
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
    sheet.QueuePage().Type = c.stored;
    Open(kQueuePage);
    EXPECT_EQ(ControlOf<QComboBox>(kQueuePage, Queue::IDC_TYPE)->currentText(), QString::fromUtf8(c.shown)) << c.name;
    ASSERT_TRUE(PressOk()) << c.name;
    EXPECT_EQ(sheet.QueuePage().Type, c.saved) << c.name;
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
    ControlOf<QComboBox>(kQueuePage, Queue::IDC_TYPE)->setCurrentIndex(4);
    ASSERT_TRUE(PressOk());
    EXPECT_EQ(sheet.QueuePage().Type, 22);
}

TEST_F(OptionsSheet, MonitoringOffDisablesItsFiveControlsAndKeepsTheirValues)
{
    Queue& queue = sheet.QueuePage();
    queue.MsgMonitoring = 1;
    queue.MsgMonMins = 5;
    queue.MsgMonSecs = 30;
    QWidget* view = Open(kQueuePage);
    view->show();
    const int monitored[] = {Queue::IDC_MONITOR_MINUTES, Queue::IDC_MONITOR_SECONDS, Queue::IDC_EVERY_LABEL,
                             Queue::IDC_MINUTES_LABEL, Queue::IDC_SECONDS_LABEL};
    for (const int id : monitored)
        EXPECT_TRUE(ControlOf<QWidget>(kQueuePage, id)->isEnabled()) << id;
    EXPECT_EQ(ControlOf<QLabel>(kQueuePage, Queue::IDC_EVERY_LABEL)->text(), QStringLiteral("Every :"));

    QTest::mouseClick(ControlOf<QCheckBox>(kQueuePage, Queue::IDC_MONITOR), Qt::LeftButton);
    for (const int id : monitored)
        EXPECT_FALSE(ControlOf<QWidget>(kQueuePage, id)->isEnabled()) << id;
    EXPECT_EQ(ControlOf<QLineEdit>(kQueuePage, Queue::IDC_MONITOR_MINUTES)->text(), QStringLiteral("5"));

    ASSERT_TRUE(PressOk());
    EXPECT_EQ(queue.MsgMonitoring, 0);
    EXPECT_EQ(queue.MsgMonMins, 5);
    EXPECT_EQ(queue.MsgMonSecs, 30);
}

TEST_F(OptionsSheet, MonitoringOnEnablesItsControls)
{
    Open(kQueuePage)->show();
    EXPECT_FALSE(ControlOf<QWidget>(kQueuePage, Queue::IDC_MONITOR_SECONDS)->isEnabled());
    QTest::mouseClick(ControlOf<QCheckBox>(kQueuePage, Queue::IDC_MONITOR), Qt::LeftButton);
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
    sheet.ImagePage().DefaultRotation = c.stored;
    Open(kImagePage);
    QComboBox* list = ControlOf<QComboBox>(kImagePage, Image::IDC_ROTATION);
    EXPECT_EQ(list->currentText(), QString::fromUtf8(c.shown)) << c.name;
    if (c.chosen >= 0)
        list->setCurrentIndex(c.chosen);
    ASSERT_TRUE(PressOk()) << c.name;
    EXPECT_EQ(sheet.ImagePage().DefaultRotation, c.saved) << c.name;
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
    ControlOf<QLineEdit>(kImagePage, Image::IDC_MAGNIFICATION)->setText(QStringLiteral("150"));
    ControlOf<QCheckBox>(kImagePage, Image::IDC_FIT_TO_WINDOW)->setChecked(true);
    ASSERT_TRUE(PressOk());
    EXPECT_EQ(sheet.ImagePage().DefaultMagnification, 0);
    EXPECT_EQ(sheet.ImagePage().FitToWindow, 1);
}

TEST_F(OptionsSheet, AFitMagnificationOpensWithTheBoxCheckedAndZeroShown)
{
    sheet.ImagePage().DefaultMagnification = 0;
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
    sheet.ImagePage().DefaultMagnification = c.startMagnification;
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
    EXPECT_EQ(sheet.ImagePage().DefaultMagnification, c.magnification) << c.name;
    EXPECT_EQ(sheet.ImagePage().RetainAspect, c.aspectChecked ? 1 : 0) << c.name;
}

const ZoomChangeCase kZoomChangeCases[] = {
    {"FitChosenChecksTheBox", 100, CZoomDlg::IDC_FIT, true, 0, true},
    {"PercentChosenUnchecksTheBox", 0, CZoomDlg::IDC_FIRST_PERCENT + 7, false, 150, false},
};

INSTANTIATE_TEST_SUITE_P(Choices, ZoomFromImagePage, ::testing::ValuesIn(kZoomChangeCases), NamedByRow);

TEST_F(OptionsSheet, ChangeWithABadMagnificationRefusesBeforeTheZoomDialog)
{
    Open(kImagePage);
    ControlOf<QLineEdit>(kImagePage, Image::IDC_MAGNIFICATION)->setText(QStringLiteral("2000"));
    ControlOf<QPushButton>(kImagePage, Image::IDC_CHANGE_ZOOM)->click(); // no modal dialog: returns at once
    EXPECT_EQ(prompts.Texts(), QStringList{QStringLiteral("Please enter an integer between 0 and 1000.")});
    EXPECT_EQ(ControlOf<QLineEdit>(kImagePage, Image::IDC_MAGNIFICATION)->text(), QStringLiteral("2000"));
}

TEST_F(OptionsSheet, APageNeverShownKeepsItsValues)
{
    Image& image = sheet.ImagePage();
    image.DefaultRotation = 270;
    image.DefaultMagnification = 250;
    image.LinesPerInch = 8;
    Open(kQueuePage);
    ASSERT_TRUE(PressOk());
    EXPECT_EQ(sheet.GetPageView(kImagePage), nullptr);
    EXPECT_EQ(image.DefaultRotation, 270);
    EXPECT_EQ(image.DefaultMagnification, 250);
    EXPECT_EQ(image.LinesPerInch, 8u);
    EXPECT_EQ(sheet.QueuePage().Type, 12);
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
    sheet.QueuePage().MsgMonitoring = 1;
    sheet.QueuePage().MsgMonMins = 2;
    sheet.ImagePage().DefaultRotation = 270;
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
