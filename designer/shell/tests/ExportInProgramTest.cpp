// The file commands of a document in the running designer, through the
// dialogs a user meets: Export WVD's chooser and its questions, Import WVD
// reading the export back, Import an XML File's enabling and Print Setup's
// orientation.

#include "designer/commands/CommandIds.h"
#include "designer/document/DesignerDoc.h"
#include "designer/document/ExportChoice.h"
#include "designer/document/ExportFolder.h"
#include "designer/document/Page.h"
#include "designer/document/ui/ExportToAS400Dialog.h"
#include "designer/shell/MainFrame.h"
#include "designer/shell/WVDDesignerApp.h"
#include "designer/shell/tests/ProgramTestFixture.h"
#include "tests/support/ComboChoices.h"
#include "tests/support/RealDialogs.h"
#include "tests/support/RowNames.h"
#include "tests/support/ScriptedDesignerServices.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QRadioButton>

#include <optional>
#include <ostream>

namespace {

const QString kNoTranslator = QStringLiteral("Failed to establish contact with Server.");

class ExportInProgramTest : public ProgramTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(StartProgram({}, QSize(1100, 700), QStringLiteral(KWVD_MERROW2_STUB_DIR)));
        // A designer set up for its Server (ExportWithoutSystemTest has none).
        app->GetPreferences().DefaultSystem = QStringLiteral("SYS");
        env.prompts->ClearRecorded();
    }

    CDesignerDoc* Doc() const { return app->GetDocument(); }
    QString PathIn(const QString& name) const { return env.folder.filePath(name); }

    bool Enabled(UINT id) const
    {
        frame->UpdateCommandUI();
        const QAction* action = frame->GetAction(id);
        return action && action->isEnabled();
    }
};

// In the export chooser: the file type picked from its list, then the path
// typed and Enter.
DialogAnswer ExportAs(const QString& path, const QString& fileType)
{
    return DialogAnswer::Do(
        [path, fileType](QWidget* dialog) {
            auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
            ASSERT_NE(types, nullptr);
            ChooseInList(types, fileType, ComboRoad::ArrowKeys);
            DialogAnswer::ChooseFile(path).Run(dialog);
        },
        QStringLiteral("type \"") + fileType + QStringLiteral("\", choose \"") + path + QLatin1Char('"'));
}

TEST_F(ExportInProgramTest, ExportedFileReadsBackWithTheSamePageSettings)
{
    CPreferences& prefs = app->GetPreferences();
    prefs.SetDefaultExportPath(PathIn(QStringLiteral("pcin")));
    ASSERT_TRUE(QDir().mkpath(PathIn(QStringLiteral("pcin"))));
    Doc()->SetTitle(QStringLiteral("report 7"));
    Doc()->GetOutputPage()->SetOrientation(1);
    Doc()->GetOutputPage()->SetBorder(1234);
    const QString path = PathIn(QStringLiteral("pcin/REPORT7.jvx"));

    ASSERT_TRUE(Enabled(ID_FILE_EXPORT_WVD));
    {
        RealDialogs dialogs;
        // Any file type but a version's is the newest version. The tests'
        // host library has no translator for the texts, which the user is
        // told before they are written as they stand.
        dialogs.Answer(ExportAs(path, QStringLiteral("All Files (*)")))
            .Answer(DialogAnswer::Button(QStringLiteral("OK")).ForText(kNoTranslator));
        EXPECT_TRUE(frame->ExecuteCommand(ID_FILE_EXPORT_WVD));
        dialogs.Settle();
        ASSERT_EQ(dialogs.Count(), 2) << dialogs.Texts().join(u'|').toStdString();
        EXPECT_EQ(dialogs.Shown()[1].text, kNoTranslator);
        const ShownDialog chooser = dialogs.Shown().front();
        EXPECT_EQ(chooser.kind, QStringLiteral("CExportToAS400Dialog"));
        EXPECT_EQ(chooser.title, QStringLiteral("Export WVD"));
        EXPECT_EQ(QDir(chooser.folder), QDir(PathIn(QStringLiteral("pcin"))));
        EXPECT_EQ(chooser.fileName, QStringLiteral("REPORT7.jvx"));
        EXPECT_EQ(chooser.selectedNameFilter, QStringLiteral("WVD Export Files (*.jvx)"));
        EXPECT_EQ(chooser.nameFilters.size(), kExportFilterCount);
        for (const char* button : {"Export", "Cancel", "Auto Import", "Overwrite Existing"})
            EXPECT_TRUE(chooser.buttons.contains(QString::fromLatin1(button))) << button;
    }
    ASSERT_TRUE(QFileInfo::exists(path));
    EXPECT_EQ(prefs.DefaultJVXVersion, 28);
    // Auto Import was left ticked; the emulated host has no system SYS, so
    // the import is told as failed.
    const QString told = frame->GetStatusPane(0)->text();
    EXPECT_TRUE(told.startsWith(QStringLiteral("WVD REPORT7 (version 28) exported to "))) << told.toStdString();
    EXPECT_TRUE(told.endsWith(QStringLiteral("; its import on SYS failed."))) << told.toStdString();

    // A fresh document takes the file in; the exported one's changes go.
    {
        RealDialogs dialogs;
        dialogs.Answer(DialogAnswer::Button(QStringLiteral("No")));
        app->OnFileNew(0);
        dialogs.Settle();
        EXPECT_EQ(dialogs.Texts(), QStringList{QStringLiteral("Save changes to report 7?")});
    }
    ASSERT_EQ(Doc()->GetOutputPage()->GetOrientation(), 0);
    ASSERT_TRUE(Enabled(ID_FILE_IMPORT_WVD));
    {
        RealDialogs dialogs;
        dialogs.Answer(DialogAnswer::ChooseFile(path))
            .Answer(DialogAnswer::Button(QStringLiteral("OK")).ForText(kNoTranslator));
        EXPECT_TRUE(frame->ExecuteCommand(ID_FILE_IMPORT_WVD));
        dialogs.Settle();
        ASSERT_EQ(dialogs.Count(), 2) << dialogs.Texts().join(u'|').toStdString();
        EXPECT_EQ(dialogs.Shown().front().kind, QStringLiteral("QFileDialog"));
        EXPECT_EQ(QDir(dialogs.Shown().front().folder), QDir(PathIn(QStringLiteral("pcin"))));
    }
    EXPECT_EQ(Doc()->GetOutputPage()->GetOrientation(), 1);
    EXPECT_EQ(Doc()->GetOutputPage()->GetBorder(), 1234);
    EXPECT_EQ(Doc()->WvdName().GetValue().trimmed(), QStringLiteral("REPORT7"));
    EXPECT_TRUE(Doc()->IsModified());
}

TEST_F(ExportInProgramTest, HostFolderIsOfferedAndNoToReplaceShowsTheDialogAgain)
{
    CPreferences& prefs = app->GetPreferences();
    prefs.SetDefaultExportPath(QString());
    prefs.DefaultSystem = QStringLiteral("SYS");
    prefs.DefaultLibrary = QStringLiteral("KWVD");
    prefs.DefaultJVXVersion = 28;
    // Only the "Q" form of the system's folder can be reached.
    const QString pcin = PathIn(QStringLiteral("QSYS/QDLS/KWVD/PCIN"));
    ASSERT_TRUE(QDir().mkpath(pcin));
    std::optional<ScriptedDesignerServices> hostFolders(std::in_place);
    hostFolders->localFolderOfHostFolder = [pcin](const QString& host) {
        return host == QStringLiteral("\\\\QSYS\\QDLS\\KWVD\\PCIN\\") ? pcin : QString();
    };
    const QString path = QDir(pcin).filePath(QStringLiteral("REPORT7.jvx"));
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    Doc()->SetTitle(QStringLiteral("report 7"));
    const QString version14 = QStringLiteral("WVD Export Files (Version 14) (*.jvx)");

    RealDialogs dialogs;
    dialogs.Answer(ExportAs(path, version14))
        .Answer(DialogAnswer::Button(QStringLiteral("No")))
        .Answer(DialogAnswer::Key(Qt::Key_Escape));
    EXPECT_TRUE(frame->ExecuteCommand(ID_FILE_EXPORT_WVD));
    dialogs.Settle();
    hostFolders.reset();

    ASSERT_EQ(dialogs.Count(), 3) << dialogs.Titles().join(u'|').toStdString();
    const std::vector<ShownDialog> shown = dialogs.Shown();
    EXPECT_EQ(QDir(shown[0].folder), QDir(pcin));
    EXPECT_EQ(shown[1].text, QStringLiteral("File \"%1\" already exists.\nDo you want to replace it ?").arg(path));
    EXPECT_EQ(shown[1].buttons, (QStringList{"Yes", "No"}));
    EXPECT_EQ(shown[1].icon, QMessageBox::Warning);
    // Back in the chooser, with the file type the user had picked.
    EXPECT_EQ(shown[2].kind, QStringLiteral("CExportToAS400Dialog"));
    EXPECT_EQ(shown[2].selectedNameFilter, version14);
    EXPECT_EQ(prefs.DefaultJVXVersion, 14);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("old"));
    EXPECT_TRUE(prefs.DefaultExportPath.isEmpty()); // nothing was exported
}

// The chooser's two options: Overwrite Existing replaces a file without the
// question and is offered ticked the next time; Auto Import is offered
// ticked each time, and unticked no import is asked of the host.
TEST_F(ExportInProgramTest, TheChoosersOptionsAreTakenAndOverwriteIsKept)
{
    const QString folder = PathIn(QStringLiteral("pcin"));
    ASSERT_TRUE(QDir().mkpath(folder));
    CPreferences& prefs = app->GetPreferences();
    prefs.SetDefaultExportPath(folder);
    Doc()->SetTitle(QStringLiteral("report 7"));
    const QString path = QDir(folder).filePath(QStringLiteral("REPORT7.jvx"));
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    using CountProc = int (*)();
    const auto remoteCalls =
        reinterpret_cast<CountProc>(app->GetServerAccess().FindEntryPoint("Merrow2StubRemoteCallCount"));
    ASSERT_NE(remoteCalls, nullptr);
    const int callsBefore = remoteCalls();

    struct Ticks
    {
        bool autoImport = false;
        bool overwrite = false;
    };
    const auto look = [](Ticks* ticks) {
        return DialogAnswer::Do(
            [ticks](QWidget* dialog) {
                auto* chooser = qobject_cast<CExportToAS400Dialog*>(dialog);
                ASSERT_NE(chooser, nullptr);
                ticks->autoImport = chooser->AutoImportBox()->isChecked();
                ticks->overwrite = chooser->OverwriteBox()->isChecked();
            },
            QStringLiteral("look at the options"));
    };
    Ticks first;
    Ticks second;
    RealDialogs dialogs;
    dialogs
        .Answer(look(&first)
                    .ThenButton(QStringLiteral("Overwrite Existing"))
                    .ThenButton(QStringLiteral("Auto Import"))
                    .Then([path](QWidget* dialog) { DialogAnswer::ChooseFile(path).Run(dialog); },
                          QStringLiteral("choose the file")))
        .Answer(DialogAnswer::Button(QStringLiteral("OK")).ForText(kNoTranslator))
        .Answer(look(&second).ThenKey(Qt::Key_Escape));
    EXPECT_TRUE(frame->ExecuteCommand(ID_FILE_EXPORT_WVD));
    EXPECT_TRUE(frame->ExecuteCommand(ID_FILE_EXPORT_WVD));
    dialogs.Settle();

    // No question before the file was replaced.
    EXPECT_EQ(dialogs.Count(), 3) << dialogs.Texts().join(u'|').toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_NE(file.readAll(), QByteArray("old"));
    EXPECT_EQ(remoteCalls(), callsBefore);
    EXPECT_FALSE(frame->GetStatusPane(0)->text().contains(QStringLiteral("import")))
        << frame->GetStatusPane(0)->text().toStdString();
    EXPECT_TRUE(first.autoImport);
    EXPECT_FALSE(first.overwrite);
    // Both choices stay for the document's next export.
    EXPECT_FALSE(second.autoImport);
    EXPECT_TRUE(second.overwrite);
}

struct MemberNameCase
{
    const char* name;
    const char* button;
    bool exported;
};

void PrintTo(const MemberNameCase& c, std::ostream* os)
{
    *os << c.name;
}

class InvalidMemberName : public ExportInProgramTest, public ::testing::WithParamInterface<MemberNameCase>
{};

// A typed name the host cannot take is offered in its valid form: Yes
// exports under it, No goes back to the chooser.
TEST_P(InvalidMemberName, IsOfferedInItsValidForm)
{
    const MemberNameCase& c = GetParam();
    const QString folder = PathIn(QStringLiteral("pcin"));
    ASSERT_TRUE(QDir().mkpath(folder));
    app->GetPreferences().SetDefaultExportPath(folder);

    RealDialogs dialogs;
    dialogs.Answer(DialogAnswer::ChooseFile(QDir(folder).filePath(QStringLiteral("my report.jvx"))))
        .Answer(DialogAnswer::Button(QString::fromLatin1(c.button)).ForText(QStringLiteral("is invalid")));
    if (c.exported)
        dialogs.Answer(DialogAnswer::Button(QStringLiteral("OK")).ForText(kNoTranslator));
    else
        dialogs.Answer(DialogAnswer::Key(Qt::Key_Escape));
    EXPECT_TRUE(frame->ExecuteCommand(ID_FILE_EXPORT_WVD));
    dialogs.Settle();

    ASSERT_EQ(dialogs.Count(), 3) << dialogs.Texts().join(u'|').toStdString();
    const ShownDialog question = dialogs.Shown()[1];
    EXPECT_EQ(question.text, QStringLiteral("The Filename my report is invalid. Would you like to change it to "
                                            "MYREPORT\u00A0?\nValid names must begin with a letter and be less than 9 "
                                            "characters in length."));
    EXPECT_EQ(question.buttons, (QStringList{"Yes", "No"}));
    EXPECT_EQ(question.icon, QMessageBox::Warning);
    if (!c.exported) {
        EXPECT_EQ(dialogs.Shown()[2].kind, QStringLiteral("CExportToAS400Dialog"));
    }
    EXPECT_EQ(QFileInfo::exists(QDir(folder).filePath(QStringLiteral("MYREPORT.jvx"))), c.exported);
    EXPECT_FALSE(QFileInfo::exists(QDir(folder).filePath(QStringLiteral("my report.jvx"))));
    EXPECT_EQ(Doc()->WvdName().GetValue().trimmed() == QStringLiteral("MYREPORT"), c.exported);
}

const MemberNameCase kMemberNameCases[] = {
    {"YesExportsUnderTheValidName", "Yes", true},
    {"NoGoesBackToTheChooser", "No", false},
};

INSTANTIATE_TEST_SUITE_P(Answers, InvalidMemberName, ::testing::ValuesIn(kMemberNameCases), NamedByRow);

TEST_F(ExportInProgramTest, ImportXmlOnlyForXmlDocuments)
{
    EXPECT_FALSE(Enabled(ID_EDIT_IMPORT_XML));
    EXPECT_TRUE(Enabled(ID_FILE_IMPORT_WVD));
    EXPECT_TRUE(Enabled(ID_FILE_PRINT_SETUP));
    app->OnFileNew(1);
    ASSERT_TRUE(Doc()->IsXmlDocument());
    EXPECT_TRUE(Enabled(ID_EDIT_IMPORT_XML));

    // Cancel ends it with nothing changed.
    const DWORD build = Doc()->GetBuildId();
    RealDialogs dialogs;
    dialogs.Answer(DialogAnswer::Button(QStringLiteral("Cancel")));
    EXPECT_TRUE(frame->ExecuteCommand(ID_EDIT_IMPORT_XML));
    dialogs.Settle();
    ASSERT_EQ(dialogs.Count(), 1);
    EXPECT_EQ(dialogs.Shown()[0].kind, QStringLiteral("QFileDialog"));
    EXPECT_EQ(dialogs.Shown()[0].nameFilters,
              (QStringList{"XML Files (*.xml *.xdr)", "Schema Files (*.xdr)", "All Files (*)"}));
    EXPECT_EQ(Doc()->GetBuildId(), build);
    EXPECT_FALSE(Doc()->IsModified());
}

TEST_F(ExportInProgramTest, PrintSetupStartsFromTheOutputPagesOrientation)
{
    for (int orientation : {1, 0}) {
        SCOPED_TRACE(orientation);
        Doc()->GetOutputPage()->SetOrientation(orientation);
        bool landscapeShown = false;
        bool portraitShown = false;
        RealDialogs dialogs;
        dialogs.Answer(DialogAnswer::Do(
                           [&](QWidget* dialog) {
                               auto* landscape = dialog->findChild<QRadioButton*>(QStringLiteral("landscape"));
                               auto* portrait = dialog->findChild<QRadioButton*>(QStringLiteral("portrait"));
                               ASSERT_NE(landscape, nullptr);
                               ASSERT_NE(portrait, nullptr);
                               landscapeShown = landscape->isChecked();
                               portraitShown = portrait->isChecked();
                           },
                           QStringLiteral("look at the orientation"))
                           .ThenButton(QStringLiteral("Cancel")));
        EXPECT_TRUE(frame->ExecuteCommand(ID_FILE_PRINT_SETUP));
        dialogs.Settle();
        ASSERT_EQ(dialogs.Count(), 1);
        EXPECT_EQ(dialogs.Shown()[0].kind, QStringLiteral("QPageSetupDialog"));
        EXPECT_EQ(landscapeShown, orientation == 1);
        EXPECT_EQ(portraitShown, orientation == 0);
        EXPECT_EQ(app->GetPrinter()->pageLayout().orientation(),
                  orientation ? QPageLayout::Landscape : QPageLayout::Portrait);
    }
}

} // namespace
