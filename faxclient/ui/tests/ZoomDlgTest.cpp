// The zoom dialog: the button a magnification opens with, the
// magnification OK gives for each choice, and the custom value's checks,
// with the dialog run modally and answered by clicks and keys.

#include "faxclient/ui/ZoomDlg.h"
#include "faxclient/ui/tests/ClientUiTestSupport.h"
#include "platform/ui/HelpPrompt.h"
#include "tests/support/DialogControlFinder.h"
#include "tests/support/QtApplicationEnvironment.h"
#include "tests/support/RealDialogs.h"
#include "tests/support/RowNames.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

struct OpeningCase
{
    const char* name;
    int magnification;
    int checkedControl;
    const char* customText;
};

void PrintTo(const OpeningCase& c, std::ostream* os)
{
    *os << c.name;
}

class ZoomOpening : public ::testing::TestWithParam<OpeningCase>
{};

TEST_P(ZoomOpening, TheMagnificationChoosesItsButton)
{
    const OpeningCase& c = GetParam();
    CZoomDlg dialog(c.magnification, false);
    for (QRadioButton* radio : dialog.findChildren<QRadioButton*>())
        EXPECT_EQ(radio->isChecked(), radio->objectName() == QString::number(c.checkedControl))
            << c.name << " " << radio->objectName().toStdString();
    EXPECT_EQ(RequireDialogControl<QLineEdit>(&dialog, CZoomDlg::IDC_CUSTOM_PERCENT)->text(),
              QString::fromLatin1(c.customText))
        << c.name;
}

// Opened, the keyboard is on the chosen button, so the first F1 asks about
// the magnification shown, not about the first button of the group.
TEST_P(ZoomOpening, TheKeyboardStartsOnTheChosenButton)
{
    const OpeningCase& c = GetParam();
    CZoomDlg dialog(c.magnification, false);
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    QWidget* focus = dialog.focusWidget();
    ASSERT_NE(focus, nullptr);
    EXPECT_EQ(focus->objectName().toStdString(), std::to_string(c.checkedControl));
    std::vector<DWORD> asked;
    const HelpRequestHandler previous =
        SetHelpRequestHandler([&asked](const HelpRequest& request) { asked.push_back(request.contextId); });
    QTest::keyClick(focus, Qt::Key_F1);
    SetHelpRequestHandler(previous);
    EXPECT_EQ(asked, std::vector<DWORD>{0x50000u + DWORD(c.checkedControl)});
}

const OpeningCase kOpeningCases[] = {
    {"ZeroIsFit", 0, CZoomDlg::IDC_FIT, "0"},
    {"Percent25", 25, CZoomDlg::IDC_FIRST_PERCENT, "0"},
    {"Percent66", 66, CZoomDlg::IDC_FIRST_PERCENT + 3, "0"},
    {"Percent200", 200, CZoomDlg::IDC_FIRST_PERCENT + 9, "0"},
    {"OtherIsCustom", 120, CZoomDlg::IDC_CUSTOM, "120"},
    {"AboveTheListIsCustom", 1000, CZoomDlg::IDC_CUSTOM, "1000"},
};

INSTANTIATE_TEST_SUITE_P(Magnifications, ZoomOpening, ::testing::ValuesIn(kOpeningCases), NamedByRow);

struct OkCase
{
    const char* name;
    int clicked;            // radio button clicked (after the typing), 0: none
    const char* customText; // typed into the custom edit, null: left
    const char* message;    // empty: accepted
    int magnification;
};

void PrintTo(const OkCase& c, std::ostream* os)
{
    *os << c.name;
}

class ZoomOk : public ::testing::TestWithParam<OkCase>
{};

TEST_P(ZoomOk, GivesTheChosenMagnificationOrStaysOpen)
{
    const OkCase& c = GetParam();
    CZoomDlg dialog(100, true);
    const QString message = QString::fromLatin1(c.message);
    auto* custom = RequireDialogControl<QLineEdit>(&dialog, CZoomDlg::IDC_CUSTOM_PERCENT);
    DialogAnswer user = DialogAnswer::Do(
                            [&](QWidget*) {
                                if (c.customText)
                                    TypeOver(custom, QString::fromLatin1(c.customText));
                                if (c.clicked)
                                    ClickOnText(RequireDialogControl<QRadioButton>(&dialog, c.clicked));
                            },
                            QStringLiteral("choose"))
                            .ThenButton(QStringLiteral("OK"));
    if (!message.isEmpty()) {
        // Refused: the dialog stays open with the caret in the value; the
        // user gives up.
        user = user.Then(
                       [&](QWidget*) {
                           EXPECT_EQ(dialog.FailedControl(), int(CZoomDlg::IDC_CUSTOM_PERCENT));
                           EXPECT_EQ(NextKeyTarget(&dialog), custom);
                       },
                       QStringLiteral("checks"))
                   .ThenButton(QStringLiteral("Cancel"));
    }
    RealDialogs dialogs;
    dialogs.Answer(user);
    if (!message.isEmpty())
        dialogs.Answer(DialogAnswer::Button(QStringLiteral("OK")).ForText(message));
    const int result = dialog.exec();
    dialogs.Settle();
    if (message.isEmpty()) {
        EXPECT_EQ(result, QDialog::Accepted);
        EXPECT_EQ(dialogs.Count(), 1) << dialogs.Texts().join(u'|').toStdString();
        EXPECT_EQ(dialog.GetMagnification(), c.magnification);
        EXPECT_TRUE(dialog.GetRetainAspect());
    } else {
        EXPECT_EQ(result, QDialog::Rejected);
        EXPECT_EQ(dialogs.Texts().mid(1), QStringList{message});
    }
}

const OkCase kOkCases[] = {
    {"Unchanged", 0, nullptr, "", 100},
    {"FitGivesZero", CZoomDlg::IDC_FIT, nullptr, "", 0},
    {"Percent33", CZoomDlg::IDC_FIRST_PERCENT + 1, nullptr, "", 33},
    {"Percent175", CZoomDlg::IDC_FIRST_PERCENT + 8, nullptr, "", 175},
    {"Custom300", CZoomDlg::IDC_CUSTOM, "300", "", 300},
    {"CustomZero", CZoomDlg::IDC_CUSTOM, "0", "", 0},
    {"Custom1000", CZoomDlg::IDC_CUSTOM, "1000", "", 1000},
    {"Custom1001Refused", CZoomDlg::IDC_CUSTOM, "1001", "Please enter an integer between 0 and 1000.", 0},
    {"CustomEmptyRefused", CZoomDlg::IDC_CUSTOM, "", "Please enter an integer.", 0},
    // The edit is checked whatever button is chosen (typing into it chooses
    // Custom; another button is clicked after).
    {"BadCustomRefusedUnderAPercent", CZoomDlg::IDC_FIRST_PERCENT, "5000",
     "Please enter an integer between 0 and 1000.", 0},
};

INSTANTIATE_TEST_SUITE_P(Choices, ZoomOk, ::testing::ValuesIn(kOkCases), NamedByRow);

TEST(ZoomDialog, FocusOnTheCustomEditChoosesCustom)
{
    CZoomDlg dialog(50, false);
    QLineEdit* custom = RequireDialogControl<QLineEdit>(&dialog, CZoomDlg::IDC_CUSTOM_PERCENT);
    QFocusEvent focusIn(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(custom, &focusIn);
    EXPECT_TRUE(RequireDialogControl<QRadioButton>(&dialog, CZoomDlg::IDC_CUSTOM)->isChecked());
    EXPECT_FALSE(RequireDialogControl<QRadioButton>(&dialog, CZoomDlg::IDC_FIRST_PERCENT + 2)->isChecked());
}

TEST(ZoomDialog, MaintainAspectRatioComesAndGoes)
{
    CZoomDlg dialog(100, false);
    QCheckBox* aspect = RequireDialogControl<QCheckBox>(&dialog, CZoomDlg::IDC_ASPECT);
    EXPECT_FALSE(aspect->isChecked());
    EXPECT_EQ(aspect->text(), QStringLiteral("Maintain aspect ratio"));
    RealDialogs dialogs;
    dialogs.Answer(DialogAnswer::Do([aspect](QWidget*) { ClickToCheck(aspect, true); }, QStringLiteral("tick"))
                       .ThenButton(QStringLiteral("OK")));
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    dialogs.Settle();
    EXPECT_TRUE(dialog.GetRetainAspect());
}

TEST(ZoomDialog, F1OnAControlAsksForItsPopUp)
{
    CZoomDlg dialog(100, false);
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    std::vector<std::pair<int, DWORD>> asked;
    const HelpRequestHandler previous = SetHelpRequestHandler(
        [&asked](const HelpRequest& request) { asked.emplace_back(request.controlId, request.contextId); });
    for (const int id : {int(CZoomDlg::IDC_CUSTOM_PERCENT), int(CZoomDlg::IDC_ASPECT)}) {
        QWidget* control = RequireDialogControl<QWidget>(&dialog, id);
        control->setFocus();
        QTest::keyClick(control, Qt::Key_F1);
    }
    SetHelpRequestHandler(previous);
    const std::vector<std::pair<int, DWORD>> expected = {{1020, 0x50000u + 1020}, {1001, 0x50000u + 1001}};
    EXPECT_EQ(asked, expected);
}

// The picture of the dialog opened on a custom 120 with the aspect kept: the
// title, every choice's text whole, Custom chosen with 120 beside it, the
// box checked and OK and Cancel.
TEST(ZoomDialog, ThePictureShowsEveryChoiceWithCustom120Chosen)
{
    CZoomDlg dialog(120, true);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Zoom"));
    const QStringList percents = {"25%", "33%", "50%", "66%", "75%", "100%", "125%", "150%", "175%", "200%"};
    for (int choice = 0; choice < percents.size(); ++choice) {
        auto* radio = RequireDialogControl<QRadioButton>(&dialog, CZoomDlg::ChoiceControl(choice));
        EXPECT_EQ(radio->text(), percents[choice]);
        EXPECT_FALSE(radio->isChecked()) << percents[choice].toStdString();
    }
    EXPECT_EQ(RequireDialogControl<QRadioButton>(&dialog, CZoomDlg::IDC_FIT)->text(), QStringLiteral("Fit to Window"));
    EXPECT_FALSE(RequireDialogControl<QRadioButton>(&dialog, CZoomDlg::IDC_FIT)->isChecked());
    auto* custom = RequireDialogControl<QRadioButton>(&dialog, CZoomDlg::IDC_CUSTOM);
    EXPECT_EQ(custom->text(), QStringLiteral("Custom"));
    EXPECT_TRUE(custom->isChecked());
    auto* percent = RequireDialogControl<QLineEdit>(&dialog, CZoomDlg::IDC_CUSTOM_PERCENT);
    EXPECT_EQ(percent->text(), QStringLiteral("120"));
    EXPECT_TRUE(percent->isEnabled());
    // The value sits on Custom's line, to its right.
    EXPECT_LT(std::abs(percent->geometry().center().y() - custom->geometry().center().y()), custom->height());
    EXPECT_GE(percent->x(), custom->geometry().right());
    auto* aspect = RequireDialogControl<QCheckBox>(&dialog, CZoomDlg::IDC_ASPECT);
    EXPECT_TRUE(aspect->isChecked());
    QStringList buttons;
    for (const QPushButton* button : dialog.findChildren<QPushButton*>())
        buttons << button->text().remove(QLatin1Char('&'));
    EXPECT_EQ(buttons, (QStringList{"OK", "Cancel"}));
    ExpectControlsWhole(&dialog);
    SaveScreenshot(&dialog, QStringLiteral("client-zoom-102.png"));
}

} // namespace
