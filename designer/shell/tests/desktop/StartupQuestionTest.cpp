// A document named on the command line that asks something as it opens
// (the sample copied without its logo): the main window is up first, the
// question comes over it and has the keyboard, and once it is answered the
// keyboard is back in the main window.

#include "designer/shell/MainFrame.h"
#include "designer/shell/tests/ProgramTestFixture.h"
#include "tests/support/DesktopLane.h"
#include "tests/support/RealDialogs.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTest>

namespace {

const QString kSampleWithoutItsLogo = QStringLiteral(KWVD_SOURCE_DIR "/samples/sample.wvd");

class StartupQuestion : public ProgramTest
{};

TEST_F(StartupQuestion, MissingImageIsAskedOverTheShownMainWindow)
{
    ASSERT_TRUE(InDesktopLane()) << "run through tests/desktop/run-in-desktop";
    const QString alone = QDir(env.folder.path()).filePath(QStringLiteral("alone"));
    ASSERT_TRUE(QDir().mkpath(alone));
    const QString copy = QDir(alone).filePath(QStringLiteral("sample.wvd"));
    ASSERT_TRUE(QFile::copy(kSampleWithoutItsLogo, copy));

    // What the user sees when the question comes up.
    bool frameShown = false;
    QPointer<QWidget> questionParent;
    QPointer<QWidget> activeAtQuestion;
    RealDialogs dialogs;
    dialogs.Answer(DialogAnswer::Do(
                       [&](QWidget* box) {
                           CMainFrame* main = app ? app->GetMainFrame() : nullptr;
                           frameShown = main != nullptr && main->isVisible();
                           questionParent = box->parentWidget();
                           activeAtQuestion = QApplication::activeWindow();
                       },
                       QStringLiteral("look"))
                       .Then(
                           [](QWidget* box) {
                               // The placeholder: the document opens without the logo.
                               for (QAbstractButton* button : real_dialogs_detail::VisibleButtons(box))
                                   if (button->text().startsWith(QStringLiteral("Don't worry")))
                                       QTest::mouseClick(button, Qt::LeftButton);
                           },
                           QStringLiteral("Don't worry about it")));
    ASSERT_NO_FATAL_FAILURE(StartProgram({copy}, QSize(1000, 700), QStringLiteral(KWVD_MERROW2_STUB_DIR)));
    dialogs.Settle();

    const std::vector<ShownDialog> shown = dialogs.Shown();
    ASSERT_EQ(shown.size(), 1u) << ::testing::PrintToString(shown);
    EXPECT_TRUE(frameShown) << "the question came before the main window";
    EXPECT_EQ(questionParent.data(), static_cast<QWidget*>(frame)) << Describe(questionParent);
    EXPECT_TRUE(shown[0].active) << "the question was not the active window; active: " << Describe(activeAtQuestion);

    // The user's next key goes to the main window, once the window manager
    // has handed it back; on a loaded machine that came after five seconds.
    ASSERT_TRUE(WaitUntilActive(frame, 20000)) << Describe(WindowWithKeyboard());
    const LandedKeys landed = PressKey(QStringLiteral("Escape"));
    ASSERT_TRUE(landed.delivered);
    ASSERT_NE(landed.Last(), nullptr);
    EXPECT_EQ(landed.Last()->window(), static_cast<QWidget*>(frame)) << Describe(landed.Last());
}

} // namespace
