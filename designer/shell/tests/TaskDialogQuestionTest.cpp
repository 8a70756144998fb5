// The designer's command-link questions as the task dialog, and F1 opening
// the topic of the help context a dialog sets.

#include "designer/commands/CommandIds.h"
#include "designer/document/SpooledFile.h"
#include "designer/document/SpooledFileStrings.h"
#include "designer/elements/ImageElementStrings.h"
#include "designer/shell/WVDDesignerApp.h"
#include "designer/shell/tests/AppTestEnvironment.h"
#include "platform/ui/HelpPrompt.h"
#include "platform/ui/MessageFormat.h"
#include "platform/ui/PromptHelpers.h"
#include "platform/ui/StringTable.h"
#include "platform/ui/qt/QtPromptService.h"
#include "shared/controls/TaskDialogPrompts.h"
#include "shared/controls/XTaskDialog.h"
#include "tests/support/RealDialogs.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(TaskDialogQuestion, MissingImageQuestionShowsAsTheTaskDialog)
{
    EnsureQtApplication<QApplication>();
    RegisterImageElementStrings();
    RegisterTaskDialogStrings();
    RealDialogs dialogs;
    const QtPromptService::CommandLinkHook previousHook =
        QtPromptService::SetCommandLinkHook(&RunCommandLinkTaskDialog);

    // The user reads the question and clicks the second link.
    QImage shot;
    QString instruction;
    dialogs.Answer(DialogAnswer::Do(
        [&](QWidget* window) {
            auto* dialog = qobject_cast<CXTaskDialog*>(window);
            ASSERT_NE(dialog, nullptr) << window->metaObject()->className();
            instruction = dialog->Layout().Find(dialog->Layout().mainInstructionId)->text;
            shot = dialog->grab().toImage();
            QTest::mouseClick(dialog->Control(542), Qt::LeftButton);
        },
        QStringLiteral("second link clicked")));
    const int answer =
        AskCommandLinkChoice(LoadResString(IDS_IMAGE_ELEMENT_MISSING_TITLE),
                             FormatResMessage(IDS_IMAGE_ELEMENT_NOT_FOUND, QStringLiteral("logo<2>.bmp")),
                             LoadResString(IDS_IMAGE_ELEMENT_BROWSE), LoadResString(IDS_IMAGE_ELEMENT_IGNORE));
    dialogs.Settle();
    QtPromptService::SetCommandLinkHook(previousHook);
    EXPECT_EQ(dialogs.Count(), 1);

    EXPECT_EQ(answer, 2);
    EXPECT_TRUE(instruction.contains(QStringLiteral("logo<2>.bmp")));
    ASSERT_FALSE(shot.isNull());
    // Kept beside the test programs' folder for a person to look at.
    const QString path = QDir(QCoreApplication::applicationDirPath())
                             .absoluteFilePath(QStringLiteral("../task-dialog-missing-image.png"));
    EXPECT_TRUE(shot.save(path));
}

TEST(TaskDialogQuestion, PasteQuestionAnsweredThroughTheTaskDialog)
{
    EnsureQtApplication<QApplication>();
    RegisterSpooledFileStrings();
    RealDialogs dialogs;
    const QtPromptService::CommandLinkHook previousHook =
        QtPromptService::SetCommandLinkHook(&RunCommandLinkTaskDialog);

    CSpooledFile file;
    PageList pages(new CObList);
    auto* first = new CStringArray;
    first->Add(QString());
    first->Add(QStringLiteral("first"));
    pages->AddTail(first);
    file.ReplacePageList(std::move(pages));
    ASSERT_TRUE(file.SetCurrentPage(1));
    QGuiApplication::clipboard()->setText(QStringLiteral("pasted"));

    // The user reads the second link and takes it with its key, Alt+A.
    QString secondLink;
    dialogs.Answer(DialogAnswer::Do(
                       [&](QWidget* window) {
                           auto* dialog = qobject_cast<CXTaskDialog*>(window);
                           ASSERT_NE(dialog, nullptr) << window->metaObject()->className();
                           secondLink = dialog->Layout().Find(542)->text;
                       },
                       QStringLiteral("read"))
                       .ThenKey(Qt::Key_A, Qt::AltModifier));
    const BOOL pasted = file.PastePageFromClipboard();
    dialogs.Settle();
    QtPromptService::SetCommandLinkHook(previousHook);
    EXPECT_EQ(dialogs.Count(), 1);

    EXPECT_TRUE(pasted);
    EXPECT_TRUE(secondLink.startsWith(QStringLiteral("&Add a new page\n")));
    ASSERT_EQ(file.GetPageCount(), 2);
    EXPECT_EQ(file.GetPage(2)->GetAt(1), QStringLiteral("pasted"));
    EXPECT_EQ(file.GetPage(1)->GetAt(1), QStringLiteral("first"));
}

TEST(TaskDialogQuestion, F1OpensTheTopicOfTheHelpContext)
{
    AppTestEnvironment env;
    const QString helpFile = env.folder.filePath(QStringLiteral("help/index.html"));
    QDir().mkpath(QFileInfo(helpFile).absolutePath());
    QFile file(helpFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<h1 id=\"contents\">x</h1><p id=\"topic-131200\">w</p><p id=\"topic-196613\">t</p>");
    file.close();
    CWVDDesignerApp::Environment e;
    e.helpFile = helpFile;
    e.serverLibraryFolders = QStringList{};
    CWVDDesignerApp app(e);
    RegisterAppStrings();

    struct Case
    {
        const char* name;
        DWORD context;
        const char* fragment;
    };
    const Case cases[] = {
        {"no context: the main window's topic", 0, "topic-131200"},
        {"a dialog's context: its topic", 0x30005, "topic-196613"},
    };
    for (const Case& c : cases) {
        env.help.pages.clear();
        const HelpPromptContextScope context(c.context);
        app.OnCmdMsg(ID_HELP);
        ASSERT_EQ(env.help.pages.size(), 1u) << c.name;
        EXPECT_EQ(env.help.pages[0].fragment(), QString::fromLatin1(c.fragment)) << c.name;
    }
}

} // namespace
