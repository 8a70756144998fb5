#include "designer/shell/SaveChooserFolder.h"
#include "designer/commands/CommandIds.h"
#include "designer/shell/tests/AppTestEnvironment.h"
#include "designer/shell/tests/ProgramTestFixture.h"
#include "platform/ui/DocumentPrompts.h"
#include "tests/support/RealDialogs.h"
#include "tests/support/RowNames.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <ostream>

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

namespace {

// Where the program's real save chooser opens, what it proposes and the
// types it offers, for each road to it.
struct ChooserCase
{
    const char* name;
    UINT command;
    const char* savedIn;         // the folder the document was saved in; null: never saved
    bool savedFolderGoes;        // that folder is removed before the command
    const char* documentsFolder; // the preference: a folder of the test's, "gone" for a missing one, "" none
    const char* opensIn;         // "home" for the user's documents folder
    const char* proposed;
};

void PrintTo(const ChooserCase& c, std::ostream* os)
{
    *os << c.name;
}

class SaveChooserInProgram : public ProgramTest, public ::testing::WithParamInterface<ChooserCase>
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(StartProgram({}, QSize(900, 600), QStringLiteral(KWVD_MERROW2_STUB_DIR)));
        for (const char* name : {"reports", "documents", "elsewhere", "home/Documents"})
            ASSERT_TRUE(QDir(env.folder.path()).mkpath(QString::fromLatin1(name)));
    }

    QString Folder(const char* name) const
    {
        return name == QByteArrayView("home") ? env.folder.filePath(QStringLiteral("home/Documents"))
                                              : env.folder.filePath(QString::fromLatin1(name));
    }
};

TEST_P(SaveChooserInProgram, OpensInTheRightFolderWithTheNameAndTypes)
{
    const ChooserCase& c = GetParam();
    app->GetPreferences().DefaultDocDirectory =
        QByteArrayView(c.documentsFolder).empty() ? QString() : Folder(c.documentsFolder);
    if (c.savedIn != nullptr) {
        ASSERT_TRUE(QDir(env.folder.path()).mkpath(QString::fromLatin1(c.savedIn)));
        const QString path = QDir(Folder(c.savedIn)).filePath(QStringLiteral("invoice.wvd"));
        ASSERT_TRUE(doc->DoSave(path, TRUE));
        if (c.savedFolderGoes) {
            ASSERT_TRUE(QDir(Folder(c.savedIn)).removeRecursively());
        }
    }
    doc->SetModifiedFlag(TRUE);
    const QString before = doc->GetPathName();
    // A chooser earlier in the run left the current folder elsewhere.
    QDir::setCurrent(Folder("elsewhere"));

    RealDialogs dialogs;
    dialogs.Answer(DialogAnswer::Key(Qt::Key_Escape));
    EXPECT_TRUE(frame->ExecuteCommand(c.command));
    dialogs.Settle();

    ASSERT_EQ(dialogs.Count(), 1) << ::testing::PrintToString(dialogs.Shown());
    const ShownDialog chooser = dialogs.Shown().front();
    EXPECT_EQ(chooser.kind, QStringLiteral("QFileDialog"));
    EXPECT_EQ(chooser.title, QStringLiteral("Save As"));
    EXPECT_EQ(QDir(chooser.folder), QDir(Folder(c.opensIn))) << chooser.folder.toStdString();
    EXPECT_EQ(chooser.fileName, QString::fromLatin1(c.proposed));
    EXPECT_EQ(chooser.nameFilters, QStringList{QStringLiteral("WVD Files (*.WVD)")})
        << chooser.nameFilters.join(u'|').toStdString();
    EXPECT_EQ(chooser.selectedNameFilter, QStringLiteral("WVD Files (*.WVD)"));
    // Cancelled: the document is as it was.
    EXPECT_EQ(doc->GetPathName(), before);
    EXPECT_TRUE(doc->IsModified());
}

const ChooserCase kChooserCases[] = {
    {"Save As of a saved document: its folder", ID_FILE_SAVE_AS, "reports", false, "documents", "reports",
     "invoice.wvd"},
    {"Save of a new document: the documents folder", ID_FILE_SAVE, nullptr, false, "documents", "documents",
     "Untitled.wvd"},
    {"Save As of a document whose folder went: the documents folder", ID_FILE_SAVE_AS, "old", true, "documents",
     "documents", "invoice.wvd"},
    {"Save of a new document without its documents folder: the user's", ID_FILE_SAVE, nullptr, false, "gone", "home",
     "Untitled.wvd"},
    {"Save As with no documents folder set: the user's", ID_FILE_SAVE_AS, nullptr, false, "", "home", "Untitled.wvd"},
};

INSTANTIATE_TEST_SUITE_P(Roads, SaveChooserInProgram, ::testing::ValuesIn(kChooserCases), NamedByRow);

} // namespace
