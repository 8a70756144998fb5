// The test driver for real dialogs, tried on the prompt service's own boxes
// and choosers: each answer reaches the dialog a user would see, and a
// dialog nobody expected, one left open, or a chain that never ends fails
// the test instead of hanging it.

#include "tests/support/RealDialogs.h"
#include "platform/ui/PromptService.h"
#include "tests/support/QtApplicationEnvironment.h"

#include <QCloseEvent>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QScreen>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

TEST(RealDialogs, AnswersEachBoxByButtonOrKeyAndRecordsWhatWasShown)
{
    struct Case
    {
        const char* name;
        DialogAnswer answer;
        int expected;
    };
    const Case cases[] = {
        {"Yes clicked", DialogAnswer::Button(QStringLiteral("&Yes")), IDYES},
        {"No clicked", DialogAnswer::Button(QStringLiteral("No")), IDNO},
        {"Escape is Cancel", DialogAnswer::Key(Qt::Key_Escape), IDCANCEL},
        {"Enter takes the default", DialogAnswer::Key(Qt::Key_Return), IDNO},
    };
    for (const Case& c : cases) {
        RealDialogs dialogs;
        dialogs.Answer(c.answer);
        const int result = Prompts().MessageBox(QStringLiteral("Save the changes?"), QStringLiteral("KWVD"),
                                                MB_YESNOCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2);
        EXPECT_EQ(result, c.expected) << c.name;
        dialogs.Settle();
        ASSERT_EQ(dialogs.Count(), 1) << c.name;
        const ShownDialog shown = dialogs.Shown().front();
        EXPECT_EQ(shown.kind, QStringLiteral("QMessageBox")) << c.name;
        EXPECT_EQ(shown.title, QStringLiteral("KWVD")) << c.name;
        EXPECT_EQ(shown.text, QStringLiteral("Save the changes?")) << c.name;
        EXPECT_EQ(shown.buttons, (QStringList{"Yes", "No", "Cancel"})) << c.name;
        EXPECT_EQ(shown.icon, QMessageBox::Question) << c.name;
        EXPECT_TRUE(shown.expected) << c.name;
    }
}

TEST(RealDialogs, FileChooserTakesATypedPath)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString existing = folder.filePath(QStringLiteral("old.dir"));
    {
        QFile file(existing);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    RealDialogs dialogs;
    dialogs.Answer(DialogAnswer::ChooseFile(existing));
    FileDialogRequest open;
    open.title = QStringLiteral("Open Directory");
    open.initialFolder = folder.path();
    open.filter = QStringLiteral("Directories (*.dir)|*.dir||");
    EXPECT_EQ(Prompts().GetOpenFileName(open), existing);

    const QString fresh = folder.filePath(QStringLiteral("new.dir"));
    dialogs.Answer(DialogAnswer::ChooseFile(fresh));
    FileDialogRequest save = open;
    save.title = QStringLiteral("Save Directory");
    EXPECT_EQ(Prompts().GetSaveFileName(save), fresh);

    dialogs.Settle();
    ASSERT_EQ(dialogs.Count(), 2);
    EXPECT_EQ(dialogs.Titles(), (QStringList{"Open Directory", "Save Directory"}));
    EXPECT_EQ(dialogs.Shown()[0].kind, QStringLiteral("QFileDialog"));
    EXPECT_EQ(QDir(dialogs.Shown()[0].folder), QDir(folder.path()));
    EXPECT_EQ(dialogs.Shown()[0].nameFilters, QStringList{"Directories (*.dir)"});
}

TEST(RealDialogs, AnAnswerForAnotherTextFailsAndTheBoxIsClosed)
{
    RealDialogs dialogs;
    dialogs.Answer(DialogAnswer::Button(QStringLiteral("OK")).ForText(QStringLiteral("saved")));
    int result = 0;
    EXPECT_NONFATAL_FAILURE(result = Prompts().MessageBox(QStringLiteral("File not found."), {}, MB_OKCANCEL),
                            "no answer was given for");
    EXPECT_EQ(result, IDCANCEL);
    ASSERT_EQ(dialogs.Count(), 1);
    EXPECT_FALSE(dialogs.Shown().front().expected);
    // The answer waits for the box it was meant for.
    EXPECT_EQ(Prompts().MessageBox(QStringLiteral("File saved."), {}, MB_OKCANCEL), IDOK);
}

TEST(RealDialogs, AnUnansweredBoxFailsTheTestInsteadOfHangingIt)
{
    RealDialogs dialogs;
    int result = 0;
    EXPECT_NONFATAL_FAILURE(result = Prompts().MessageBox(QStringLiteral("Unexpected"), {}, MB_YESNO),
                            "no answer was given for");
    EXPECT_EQ(result, IDNO);
    EXPECT_EQ(dialogs.Texts(), QStringList{"Unexpected"});
}

TEST(RealDialogs, ADialogThatStaysOpenAfterItsAnswerIsClosedAndFails)
{
    RealDialogs::Bounds bounds;
    bounds.openAfterAnswerMs = 100;
    RealDialogs dialogs(RealDialogs::Prompts::Install, bounds);
    QDialog stubborn;
    stubborn.setWindowTitle(QStringLiteral("Stubborn"));
    auto* layout = new QVBoxLayout(&stubborn);
    auto* field = new QLineEdit(&stubborn);
    layout->addWidget(field);
    dialogs.Answer(DialogAnswer::Type(QStringLiteral("abc")));
    EXPECT_NONFATAL_FAILURE(stubborn.exec(), "stayed open");
    EXPECT_EQ(field->text(), QStringLiteral("abc"));
}

TEST(RealDialogs, ABoxThatAnAnswerOpensIsAnsweredInItsTurn)
{
    RealDialogs dialogs;
    QDialog outer;
    outer.setWindowTitle(QStringLiteral("Outer"));
    dialogs
        .Answer(DialogAnswer::Do(
            [](QWidget* dialog) {
                const int inner = Prompts().MessageBox(QStringLiteral("Inner"), {}, MB_OKCANCEL);
                static_cast<QDialog*>(dialog)->done(inner == IDOK ? 7 : 8);
            },
            QStringLiteral("a box from the dialog")))
        .Answer(DialogAnswer::Button(QStringLiteral("OK")));
    EXPECT_EQ(outer.exec(), 7);
    dialogs.Settle();
    EXPECT_EQ(dialogs.Titles(), (QStringList{"Outer", AfxGetAppName()}));
}

TEST(RealDialogs, ABoxOfManyLinesScrollsItsTextAndKeepsItsButtonsOnScreen)
{
    QStringList lines;
    for (int i = 1; i <= 300; ++i)
        lines << QStringLiteral("Line %1 of page 2 was dropped.").arg(i);
    const QString text = lines.join(QLatin1Char('\n'));
    int boxHeight = 0;
    bool scrolls = false;
    RealDialogs dialogs;
    dialogs.Answer(DialogAnswer::Do(
                       [&](QWidget* dialog) {
                           boxHeight = dialog->height();
                           scrolls = dialog->findChild<QScrollArea*>() != nullptr;
                       },
                       QStringLiteral("look"))
                       .ThenButton(QStringLiteral("OK")));
    EXPECT_EQ(Prompts().MessageBox(text, {}, MB_OK | MB_ICONWARNING), IDOK);
    dialogs.Settle();
    EXPECT_TRUE(scrolls);
    EXPECT_LE(boxHeight, QGuiApplication::primaryScreen()->availableGeometry().height());
    EXPECT_EQ(dialogs.Texts(), QStringList{text}) << "the whole text is there to scroll through";
}

TEST(RealDialogs, AnEndlessChainOfBoxesIsCutOff)
{
    RealDialogs::Bounds bounds;
    bounds.chainLimit = 5;
    RealDialogs dialogs(RealDialogs::Prompts::Install, bounds);
    for (int i = 0; i < 5; ++i)
        dialogs.Answer(DialogAnswer::Key(Qt::Key_Return));
    int shown = 0;
    // A box that brings itself back whatever the user answers.
    EXPECT_NONFATAL_FAILURE(
        {
            while (shown < 100) {
                ++shown;
                Prompts().MessageBox(QStringLiteral("Enter an integer between 0 and 100."));
                if (dialogs.Count() > 8)
                    break;
            }
        },
        "dialogs in a row");
    EXPECT_LE(shown, 9);
}

// A dialog that takes neither Escape nor its close box (a task dialog
// without a Cancel button) is still ended: the test fails instead of hanging.
TEST(RealDialogs, ADialogThatCannotBeCancelledStillEnds)
{
    class Stubborn : public QDialog
    {
    public:
        void reject() override {}

    protected:
        void closeEvent(QCloseEvent* event) override { event->ignore(); }
    };
    RealDialogs dialogs;
    Stubborn stubborn;
    stubborn.setWindowTitle(QStringLiteral("Missing file"));
    int result = -1;
    EXPECT_NONFATAL_FAILURE(result = stubborn.exec(), "no answer was given for");
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_FALSE(stubborn.isVisible());
}

TEST(RealDialogs, AnAnswerNoDialogCameForFailsAtTheEndOfTheScope)
{
    EXPECT_NONFATAL_FAILURE(
        {
            RealDialogs dialogs;
            dialogs.Answer(DialogAnswer::Button(QStringLiteral("OK")));
        },
        "no dialog came for");
}

} // namespace
