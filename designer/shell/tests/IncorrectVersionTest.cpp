#include "designer/document/DesignerDoc.h"
#include "designer/shell/HyperStatic.h"
#include "designer/shell/IncorrectVersionDlg.h"
#include "designer/shell/ProgramServices.h"
#include "designer/shell/host/ServerAccess.h"
#include "designer/shell/tests/AppTestEnvironment.h"
#include "platform/ui/StringTable.h"
#include "tests/support/RealDialogs.h"

#include <gtest/gtest.h>

namespace {

TEST(IncorrectVersion, MessageNamesTheDocumentAndTheLinkPointsAtTheSetup)
{
    AppTestEnvironment env;
    CIncorrectVersionDlg dialog;
    dialog.SetFileName(QStringLiteral("/home/ann/forms/new.wvd"));
    EXPECT_EQ(dialog.GetMessageText(), QStringLiteral("Cannot read document \"/home/ann/forms/new.wvd\".  "
                                                      "Document was created by a newer version of KWVD Designer."));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Incorrect Version"));
    EXPECT_EQ(dialog.GetLink()->text(), QStringLiteral("Click here to download the Latest Version of KWVD Designer."));
    EXPECT_EQ(dialog.GetLink()->GetLink(), LoadResString(AppString::DownloadAddress));
    EXPECT_TRUE(dialog.GetLink()->GetLink().startsWith(QStringLiteral("https://")));
}

TEST(IncorrectVersion, TheProgramShowsItBehindTheDocumentReader)
{
    AppTestEnvironment env;
    const ServerAccess noLibrary;
    ProgramServices program(noLibrary);

    // The reader's call shows the dialog modally with the document's name;
    // the user reads it and clicks OK.
    QString shown;
    RealDialogs dialogs;
    dialogs.Answer(DialogAnswer::Do(
                       [&shown](QWidget* window) {
                           auto* dialog = qobject_cast<CIncorrectVersionDlg*>(window);
                           ASSERT_NE(dialog, nullptr) << window->metaObject()->className();
                           shown = dialog->GetMessageText();
                       },
                       QStringLiteral("read"))
                       .ThenButton(QStringLiteral("OK")));
    EXPECT_TRUE(program.ShowIncorrectVersion(QStringLiteral("/tmp/newer.wvd")));
    dialogs.Settle();
    EXPECT_EQ(dialogs.Titles(), QStringList{QStringLiteral("Incorrect Version")});
    EXPECT_TRUE(shown.contains(QStringLiteral("\"/tmp/newer.wvd\"")));
}

} // namespace
