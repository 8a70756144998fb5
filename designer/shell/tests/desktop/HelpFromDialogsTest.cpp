// The designer's help as its user meets it under a real window manager:
// help asked for in a dialog (the Help button, F1) takes the user's click
// into its Find field, the text and Enter, and the dialog gets none of them;
// closing the main window with help open ends the program and its help.

#include "designer/output/OutputClasses.h"
#include "designer/output/OutputDevice.h"
#include "designer/output/ui/OutputDeviceSettingsDspDialog.h"
#include "designer/output/ui/OutputDeviceSettingsDspDialogView.h"
#include "designer/shell/MainFrame.h"
#include "designer/shell/WVDDesignerApp.h"
#include "designer/shell/tests/desktop/DesignerOnTheDesktop.h"
#include "platform/ui/HelpPrompt.h"
#include "platform/ui/PromptHelpers.h"
#include "platform/ui/qt/DialogBinder.h"
#include "platform/ui/qt/QtPromptService.h"
#include "shared/controls/TaskDialogPrompts.h"
#include "shared/controls/XTaskDialog.h"
#include "tests/support/DesktopLane.h"
#include "tests/support/HelpPagesShown.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

class DesignerHelpFromDialogs : public DesignerOnTheDesktop
{
protected:
    void SetUp() override
    {
        const QString helpFile = env.folder.filePath(QStringLiteral("help/index.html"));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(helpFile).absolutePath()));
        QFile file(helpFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<html><head><title>Designer Help</title></head><body><h1 id=\"contents\">Designer Help</h1>"
                   "<p>Designs for invoices and faxes.</p><h2 id=\"topic-131209\">Display device</h2>"
                   "<p>Where the fax or display output goes.</p></body></html>");
        file.close();
        Start(helpFile);
    }
};

// Runs open (which shows a modal dialog and returns once it is answered);
// once the window manager made the dialog active, user runs with it.
void WithModalDialog(const std::function<void()>& open, const std::function<void(QWidget*)>& user)
{
    bool ran = false;
    QTimer::singleShot(0, qApp, [&] {
        QWidget* dialog = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] { return (dialog = QApplication::activeModalWidget()) != nullptr; }, 5000));
        EXPECT_TRUE(WaitUntilActive(dialog)) << "the window manager never activated the dialog";
        user(dialog);
        ran = true;
    });
    open();
    EXPECT_TRUE(ran) << "the dialog ended before the user was done";
}

TEST_F(DesignerHelpFromDialogs, HelpFromADialogTakesTheUsersSearchAndTheDialogNone)
{
    const ScopedPromptService qtPrompts(std::make_shared<QtPromptService>());
    const QtPromptService::CommandLinkHook previousHook =
        QtPromptService::SetCommandLinkHook(&RunCommandLinkTaskDialog);
    RegisterOutputStrings();

    struct Case
    {
        const char* name;
        // Shows the dialog modally; what it answered, as text.
        std::function<QString()> open;
        // What the user does in it to ask for help.
        std::function<void(QWidget*)> askForHelp;
        // The dialog's state that keys must not change; how the user ends it.
        std::function<QString(QWidget*)> state;
        std::function<void(QWidget*)> end;
        const char* answer;
    };
    COutputDevice device{5, QStringLiteral("SCREEN1"), QStringLiteral("Display")};
    device.SetDisplayDocument(QStringLiteral("INVOICES"));
    const Case cases[] = {
        {"display device settings: the Help button",
         [&] {
             COutputDeviceSettingsDspDialogView view;
             EXPECT_TRUE(view.Model().SetDevice(&device));
             return QString::number(view.exec());
         },
         [](QWidget* dialog) {
             ClickAsUser(FindDialogControl<QLineEdit>(dialog, COutputDeviceSettingsDspDialog::IDC_DOCUMENT));
             ClickAsUser(FindDialogControl<QAbstractButton>(dialog, COutputDeviceSettingsDspDialog::IDC_HELP));
         },
         [](QWidget* dialog) {
             return FindDialogControl<QLineEdit>(dialog, COutputDeviceSettingsDspDialog::IDC_DOCUMENT)->text();
         },
         [](QWidget* dialog) {
             FindDialogControl<QAbstractButton>(dialog, COutputDeviceSettingsDspDialog::IDC_CANCEL)->click();
         },
         "0"},
        {"a question as the task dialog: F1",
         [] {
             return QString::number(AskCommandLinkChoice(
                 QStringLiteral("Missing image"), QStringLiteral("The image logo.bmp was not found."),
                 QStringLiteral("&Browse for it"), QStringLiteral("&Ignore it")));
         },
         [](QWidget*) { PressKey(QStringLiteral("F1")); },
         [](QWidget* dialog) { return dialog->isVisible() ? QStringLiteral("open") : QStringLiteral("closed"); },
         [](QWidget* dialog) { qobject_cast<QPushButton*>(static_cast<CXTaskDialog*>(dialog)->Control(542))->click(); },
         "2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HelpPagesShown help;
        HelpSearch search;
        QString before;
        QString after;
        bool openAfter = false;
        QString answer;
        WithModalDialog([&] { answer = c.open(); },
                        [&](QWidget* dialog) {
                            before = c.state(dialog);
                            c.askForHelp(dialog);
                            search = SearchInHelpAsUser(QStringLiteral("fax"));
                            openAfter = dialog->isVisible();
                            if (!openAfter)
                                return;
                            after = c.state(dialog);
                            c.end(dialog);
                        });
        ExpectHelpSearched(search, QStringLiteral("fax"));
        EXPECT_TRUE(openAfter) << "Enter in help answered the dialog";
        EXPECT_EQ(after.toStdString(), before.toStdString()) << "a key meant for help reached the dialog";
        EXPECT_EQ(answer.toStdString(), c.answer);
    }
    EXPECT_EQ(device.GetDisplayDocument().toStdString(), "INVOICES");
    QtPromptService::SetCommandLinkHook(previousHook);
}

TEST_F(DesignerHelpFromDialogs, ClosingTheMainWindowWithHelpOpenEndsTheProgram)
{
    HelpPagesShown help;
    app->ShowHelp(0, HELP_CONTENTS);
    ASSERT_NE(kwvd::ShownHelpWindow(), nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(kwvd::ShownHelpWindow()));

    EXPECT_TRUE(EventLoopEndsWithin([this] { app->GetMainFrame()->close(); }, 10000))
        << "the designer went on running after its main window closed";
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(ShownWindows(), std::vector<std::string>{});
}

} // namespace
