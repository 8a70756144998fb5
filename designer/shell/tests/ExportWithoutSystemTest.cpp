// Export WVD and Import WVD in the running designer before a Server is set
// up, with the real host access library over the test's emulated host and
// the real boxes and choosers: the box says which setting is missing, the
// chooser opens in the documents folder and never in the program's current
// folder, and the status line names no empty system.

#include "designer/commands/CommandIds.h"
#include "designer/document/DesignerDoc.h"
#include "designer/shell/MainFrame.h"
#include "designer/shell/WVDDesignerApp.h"
#include "designer/shell/tests/ProgramTestFixture.h"
#include "platform/clientaccess/HostSetup.h"
#include "platform/clientaccess/HostStore.h"
#include "tests/support/RealDialogs.h"
#include "tests/support/RowNames.h"
#include "tests/support/ScopedEmuhostStore.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>

#include <ostream>
#include <string>

namespace export_without_system_test {

namespace {

const QString kSystem = QStringLiteral("KWVDSYS");

const QString kNoServerNoPath =
    QStringLiteral("You do not have a valid export path, and no Server is set.  Enter the Server's System Name on the "
                   "Server page of Options (View menu), or browse to the KWVD/PCIN folder located on the Server "
                   "before you export your WVD file.");

class ExportWithoutSystemTest : public ProgramTest
{
protected:
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(kwvd::clientaccess::InitialiseHost(kSystem, &error)) << error.toStdString();
        ASSERT_NO_FATAL_FAILURE(StartProgram({}, QSize(1100, 700), QStringLiteral(KWVD_MERROW2_DIR)));
        ASSERT_TRUE(app->GetServerAccess().IsLoaded());
        CPreferences& prefs = app->GetPreferences();
        prefs.ExportUsingSockets = FALSE;
        prefs.DefaultSystem.clear();
        prefs.DefaultLibrary = QStringLiteral("KWVD");
        prefs.SetDefaultExportPath(QString());
        ASSERT_TRUE(QDir().mkpath(documents));
        prefs.DefaultDocDirectory = documents;
        doc->SetTitle(QStringLiteral("report 7"));

        // The program runs in a folder of its own, which no chooser may offer.
        ASSERT_TRUE(QDir().mkpath(runFolder));
        m_previousFolder = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(runFolder));
    }

    void TearDown() override
    {
        QDir::setCurrent(m_previousFolder);
        ProgramTest::TearDown();
    }

    static std::string Canonical(const QString& folder) { return QDir(folder).canonicalPath().toStdString(); }

    QString StatusLine() const { return frame->GetStatusPane(0)->text(); }

    static QString JobLog()
    {
        QFile log(kwvd::clientaccess::JobLogPath(kSystem));
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
    }

    // The host library's step, shown as a box's whole text.
    static bool NamesAFunction(const ShownDialog& shown)
    {
        return shown.text.contains(QStringLiteral("CreateSystemHandle"));
    }

    ScopedEmuhostStore store;
    const QString documents = env.folder.filePath(QStringLiteral("documents"));
    const QString runFolder = env.folder.filePath(QStringLiteral("run"));

private:
    QString m_previousFolder;
};

TEST_F(ExportWithoutSystemTest, NoServerSetSaysWhichSettingIsMissingAndAsksNoHost)
{
    const QString path = QDir(documents).filePath(QStringLiteral("REPORT7.jvx"));
    const QString notImported = QStringLiteral(
        "WVD REPORT7 was exported, but it cannot be imported automatically: no Server is set.  Enter "
        "the Server's System Name on the Server page of Options (View menu), then export the WVD again.");
    {
        RealDialogs dialogs;
        // Auto Import is left ticked, as it is offered.
        dialogs.Answer(DialogAnswer::Button(QStringLiteral("OK")).ForText(QStringLiteral("valid export path")))
            .Answer(DialogAnswer::ChooseFile(path))
            .Answer(DialogAnswer::Button(QStringLiteral("OK")).ForText(QStringLiteral("imported automatically")));
        EXPECT_TRUE(frame->ExecuteCommand(ID_FILE_EXPORT_WVD));
        dialogs.Settle();

        ASSERT_EQ(dialogs.Count(), 3) << dialogs.Texts().join(u'|').toStdString();
        const std::vector<ShownDialog> shown = dialogs.Shown();
        EXPECT_EQ(shown[0].text.toStdString(), kNoServerNoPath.toStdString());
        EXPECT_EQ(shown[0].icon, QMessageBox::Information);
        EXPECT_EQ(shown[1].kind.toStdString(), "CExportToAS400Dialog");
        EXPECT_EQ(Canonical(shown[1].folder), Canonical(documents));
        EXPECT_EQ(shown[2].text.toStdString(), notImported.toStdString());
        EXPECT_EQ(shown[2].icon, QMessageBox::Warning);
        for (const ShownDialog& box : shown)
            EXPECT_FALSE(NamesAFunction(box)) << box.title.toStdString() << ": " << box.text.toStdString();
    }
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_TRUE(QDir(runFolder).isEmpty()) << QDir(runFolder).entryList(QDir::Files).join(u' ').toStdString();
    EXPECT_EQ(StatusLine().toStdString(),
              QStringLiteral("WVD REPORT7 (version 28) exported to %1; not imported: no Server is set.")
                  .arg(path)
                  .toStdString());
    EXPECT_FALSE(JobLog().contains(QStringLiteral("PCWVDCL"))) << JobLog().toStdString();
}

// A Server that is named but not configured: the host library's box says
// so in words, under the step's name.
TEST_F(ExportWithoutSystemTest, ServerNotConfiguredIsNamedInTheLibrarysBox)
{
    CPreferences& prefs = app->GetPreferences();
    prefs.DefaultSystem = QStringLiteral("NOSUCH");
    prefs.SetDefaultExportPath(documents);
    const QString path = QDir(documents).filePath(QStringLiteral("REPORT7.jvx"));
    {
        RealDialogs dialogs;
        dialogs.Answer(DialogAnswer::ChooseFile(path))
            .Answer(DialogAnswer::Button(QStringLiteral("OK")).ForText(QStringLiteral("NOSUCH")));
        EXPECT_TRUE(frame->ExecuteCommand(ID_FILE_EXPORT_WVD));
        dialogs.Settle();

        ASSERT_EQ(dialogs.Count(), 2) << dialogs.Texts().join(u'|').toStdString();
        const ShownDialog box = dialogs.Shown()[1];
        EXPECT_EQ(box.title.toStdString(), "CreateSystemHandle");
        EXPECT_EQ(box.text.toStdString(), "System NOSUCH is not configured.");
        EXPECT_EQ(box.icon, QMessageBox::Critical);
    }
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_TRUE(StatusLine().endsWith(QStringLiteral("; its import on NOSUCH failed."))) << StatusLine().toStdString();
}

enum class Command {
    Export,
    Import
};

struct FolderCase
{
    const char* name;
    Command command;
    const char* system;
    const char* exportPath; // in the test's folder; "" for none
    const char* told;       // the box before the chooser; null for none
    const char* opensIn;    // "documents", "pcin" (the host's folder as reached here)
};

void PrintTo(const FolderCase& c, std::ostream* os)
{
    *os << c.name;
}

const FolderCase kFolderCases[] = {
    {"NoSystemExport", Command::Export, "", "", "no Server is set", "documents"},
    {"BlankSystemExport", Command::Export, "   ", "", "no Server is set", "documents"},
    {"NoSystemImport", Command::Import, "", "", "no Server is set", "documents"},
    {"UnknownSystemTellsItsName", Command::Export, "NOSUCH", "",
     "You need to browse to the KWVD/PCIN folder located on the Server \"NOSUCH\"", "documents"},
    {"ExportPathGone", Command::Export, "", "gone", nullptr, "documents"},
    {"ExportPathGoneImport", Command::Import, "", "gone", nullptr, "documents"},
    {"HostFolderReached", Command::Export, "KWVDSYS", "", nullptr, "pcin"},
};

class ChooserFolder : public ExportWithoutSystemTest, public ::testing::WithParamInterface<FolderCase>
{};

TEST_P(ChooserFolder, OpensInTheExportFolderOrTheDocumentsFolder)
{
    const FolderCase& c = GetParam();
    CPreferences& prefs = app->GetPreferences();
    prefs.DefaultSystem = QString::fromLatin1(c.system);
    prefs.SetDefaultExportPath(*c.exportPath ? env.folder.filePath(QString::fromLatin1(c.exportPath)) : QString());
    const QString expected = qstrcmp(c.opensIn, "pcin") == 0
                                 ? kwvd::clientaccess::IfsFolder(kSystem) + QStringLiteral("/QDLS/KWVD/PCIN")
                                 : documents;

    RealDialogs dialogs;
    if (c.told)
        dialogs.Answer(DialogAnswer::Button(QStringLiteral("OK")).ForText(QString::fromUtf8(c.told)));
    dialogs.Answer(DialogAnswer::Key(Qt::Key_Escape));
    EXPECT_TRUE(frame->ExecuteCommand(c.command == Command::Export ? ID_FILE_EXPORT_WVD : ID_FILE_IMPORT_WVD));
    dialogs.Settle();

    const int boxes = c.told ? 1 : 0;
    ASSERT_EQ(dialogs.Count(), boxes + 1) << dialogs.Texts().join(u'|').toStdString();
    const std::vector<ShownDialog> shown = dialogs.Shown();
    if (c.told) {
        EXPECT_EQ(shown[0].icon, QMessageBox::Information);
    }
    EXPECT_EQ(Canonical(shown[boxes].folder), Canonical(expected));
}

INSTANTIATE_TEST_SUITE_P(Rows, ChooserFolder, ::testing::ValuesIn(kFolderCases), NamedByRow);

} // namespace

} // namespace export_without_system_test
