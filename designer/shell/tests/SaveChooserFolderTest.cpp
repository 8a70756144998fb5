#include "designer/shell/SaveChooserFolder.h"
#include "designer/shell/tests/AppTestEnvironment.h"
#include "platform/ui/DocumentPrompts.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace {

TEST(SaveChooserFolder, TheDocumentsFolderElseTheUsersNeverTheProgramsOrTheLastChoosers)
{
    AppTestEnvironment env;
    const QDir root(env.folder.path());
    ASSERT_TRUE(root.mkpath(QStringLiteral("reports")));
    ASSERT_TRUE(root.mkpath(QStringLiteral("documents")));
    const QString reports = root.filePath(QStringLiteral("reports"));
    const QString documents = root.filePath(QStringLiteral("documents"));
    const QString missing = root.filePath(QStringLiteral("gone"));
    QString users = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (users.isEmpty() || !QDir(users).exists())
        users = QDir::homePath();
    // A chooser earlier in the run left the current folder here.
    QDir::setCurrent(root.filePath(QStringLiteral("reports")));

    struct Case
    {
        const char* name;
        QString documentPath;
        QString documentsFolder;
        QString expected;
    };
    const Case cases[] = {
        {"a saved document: its folder", reports + QStringLiteral("/invoice.wvd"), documents, reports},
        {"a new document: the documents folder", QString(), documents, documents},
        {"a document whose folder went: the documents folder", missing + QStringLiteral("/a.wvd"), documents,
         documents},
        {"no documents folder: the user's", QString(), missing, users},
        {"no documents folder set: the user's", QString(), QString(), users},
    };
    for (const Case& c : cases) {
        const QString folder = SaveChooserFolderScope::FolderFor(c.documentPath, c.documentsFolder);
        EXPECT_EQ(QDir(folder), QDir(c.expected)) << c.name << ": " << folder.toStdString();
        EXPECT_NE(QDir(folder), QDir(QCoreApplication::applicationDirPath())) << c.name;
    }
}

// Only the proposal changes: a name the user's answer or another
// question gives passes as it is.
TEST(SaveChooserFolder, TheScopePutsTheProposalIntoTheFolderForItsLifetime)
{
    AppTestEnvironment env;
    InstallDocumentPrompts();
    const QString folder = env.folder.path();
    env.prompts->AnswerFile(QStringLiteral("/chosen/a.wvd"));
    {
        const SaveChooserFolderScope scope(folder);
        EXPECT_EQ(DocumentPrompts().ChooseSavePath(QStringLiteral("a.wvd"), QString(), QStringLiteral("WVD")),
                  QStringLiteral("/chosen/a.wvd"));
    }
    ASSERT_EQ(env.prompts->Recorded().size(), 1u);
    EXPECT_EQ(env.prompts->Recorded()[0].file.fileName, QDir(folder).filePath(QStringLiteral("a.wvd")));

    env.prompts->ClearRecorded();
    env.prompts->AnswerFile(QString());
    DocumentPrompts().ChooseSavePath(QStringLiteral("b.wvd"), QString(), QStringLiteral("WVD"));
    ASSERT_EQ(env.prompts->Recorded().size(), 1u);
    EXPECT_EQ(env.prompts->Recorded()[0].file.fileName, QStringLiteral("b.wvd")) << "the scope has gone";
    SetDocumentPrompter(nullptr);
}

} // namespace
