// Every file chooser of the designer, opened through its own command as a
// user opens it, over a folder that holds each of the programs' own file
// kinds: its title, its file types, the folder it starts in, and a list a
// user can read, at its first size and when it comes again (after a file
// it refused, or the command run once more).

#include "designer/commands/CommandIds.h"
#include "designer/elements/FormElement.h"
#include "designer/shell/options/OptionsAS400PropPage.h"
#include "designer/shell/options/OptionsDirectoryPropPage.h"
#include "designer/shell/options/OptionsSheet.h"
#include "designer/shell/tests/ProgramTestFixture.h"
#include "designer/views/explorer/ExplorerPane.h"
#include "designer/views/explorer/ExplorerTreeCtrl.h"
#include "designer/views/pages/ElementPropertySheet.h"
#include "designer/views/pages/ResourcePropPage.h"
#include "tests/support/ChooserChecks.h"
#include "tests/support/DialogControlFinder.h"
#include "tests/support/DialogSteps.h"
#include "tests/support/RealDialogs.h"
#include "tests/support/RowNames.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace choosers_through_commands_test {

namespace {

// A file the command refuses, chosen so that its chooser comes again.
struct Refused
{
    const char* name;
    QByteArray bytes;
};

struct Row
{
    const char* name;
    UINT command;
    const char* title;
    QStringList filters;
    // The preference naming the folder the chooser starts in, set to the
    // test's folder; none: the chooser starts in the document's folder.
    std::function<void(CPreferences&, const QString&)> startIn;
    // How many entries the test's folder shows through the first filter;
    // 0 for a chooser that starts wherever a chooser was last (no folder of
    // its own): what it shows there is checked as it comes.
    int rows;
    std::optional<Refused> refused;
    int docType = 0; // 1: the command belongs to an XML design
    // A chooser behind a button of an Options page: the page and the button.
    int optionsPage = -1;
    int button = 0;
    // A chooser behind a button of an element's own page of the property
    // sheet: the element's kind (the command is Properties).
    int elementKind = -1;
};

QStringList ExportFilters()
{
    QStringList filters{QStringLiteral("WVD Export Files (*.jvx)")};
    for (int version = 27; version >= 5; --version)
        filters << QStringLiteral("WVD Export Files (Version %1) (*.jvx)").arg(version);
    return filters << QStringLiteral("All Files (*)");
}

const QString kAllFiles = QStringLiteral("All Files (*)");

// The folder holds a subfolder and INVOICE.WVD, INVOICE.JVX, fonts.fef,
// schema.xdr, notes.txt, logo.png and scan.tif.
const Row kRows[] = {
    {"File Open",
     ID_FILE_OPEN,
     "Open",
     {QStringLiteral("WVD Files (*.WVD)"), kAllFiles},
     [](CPreferences& p, const QString& f) { p.DefaultDocDirectory = f; },
     2,
     std::nullopt},
    {"File Save As", ID_FILE_SAVE_AS, "Save As", {QStringLiteral("WVD Files (*.WVD)")}, nullptr, 2, std::nullopt},
    {"File Import WVD",
     ID_FILE_IMPORT_WVD,
     "Import WVD",
     {QStringLiteral("WVD Export Files (*.jvx)"), kAllFiles},
     [](CPreferences& p, const QString& f) { p.SetDefaultExportPath(f); },
     2,
     Refused{"BROKEN.JVX", QByteArray("not an export file\r\n")}},
    {"File Export WVD", ID_FILE_EXPORT_WVD, "Export WVD", ExportFilters(),
     [](CPreferences& p, const QString& f) { p.SetDefaultExportPath(f); }, 2, std::nullopt},
    {"Edit Import an XML File",
     ID_EDIT_IMPORT_XML,
     "Import an XML File",
     {QStringLiteral("XML Files (*.xml *.xdr)"), QStringLiteral("Schema Files (*.xdr)"), kAllFiles},
     nullptr,
     0,
     Refused{"broken.xml", QByteArray("<form><unclosed>")},
     1},
    {"Load Spooled File from PC",
     ID_EDIT_OPEN_LOCAL_SPOOLED_FILE,
     "Open Spooled File",
     {},
     [](CPreferences& p, const QString& f) { p.DefaultSpooledFileDirectory = f; },
     8,
     std::nullopt},
    {"Insert Image Element",
     ID_INSERT_IMAGE,
     "Open Image",
     {},
     [](CPreferences& p, const QString& f) { p.DefaultImageDirectory = f; },
     2,
     Refused{"broken.png", QByteArray("\x89PNG not an image")}},
    {"Options Directories documents Browse",
     ID_VIEW_OPTIONS,
     "Select Directory",
     {},
     [](CPreferences& p, const QString& f) { p.DefaultDocDirectory = f; },
     1,
     std::nullopt,
     0,
     1,
     COptionsDirectoryPropPage::IDC_BROWSE_DOC},
    {"Options Directories images Browse",
     ID_VIEW_OPTIONS,
     "Select Directory",
     {},
     [](CPreferences& p, const QString& f) { p.DefaultImageDirectory = f; },
     1,
     std::nullopt,
     0,
     1,
     COptionsDirectoryPropPage::IDC_BROWSE_IMAGE},
    {"Options Directories spooled files Browse",
     ID_VIEW_OPTIONS,
     "Select Directory",
     {},
     [](CPreferences& p, const QString& f) { p.DefaultSpooledFileDirectory = f; },
     1,
     std::nullopt,
     0,
     1,
     COptionsDirectoryPropPage::IDC_BROWSE_SPOOLED_FILE},
    // The export path's browser starts with no folder of its own.
    {"Options Server export path Browse",
     ID_VIEW_OPTIONS,
     "Select Directory",
     {},
     nullptr,
     0,
     std::nullopt,
     0,
     2,
     COptionsAS400PropPage::IDC_BROWSE_EXPORT_PATH},
    {"Resource page Browse",
     ID_EDIT_PROPERTIES,
     "Open Resource",
     {},
     [](CPreferences& p, const QString& f) { p.DefaultImageDirectory = f; },
     2,
     Refused{"broken.png", QByteArray("\x89PNG not an image")},
     0,
     -1,
     CResourcePropPage::IDC_BROWSE,
     FormElementType::Resource},
};

void PrintTo(const Row& row, std::ostream* os)
{
    *os << row.name;
}

class ChoosersThroughCommands : public ProgramTest, public ::testing::WithParamInterface<Row>
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(StartProgram({}, QSize(1100, 700), QStringLiteral(KWVD_MERROW2_STUB_DIR)));
        app->GetPreferences().DefaultSystem = QStringLiteral("SYS");
        if (GetParam().docType != 0) {
            RealDialogs dialogs;
            app->OnFileNew(GetParam().docType);
            dialogs.Settle();
            doc = app->GetDocument();
            ASSERT_EQ(doc->GetDocType(), GetParam().docType);
        }
        folder = env.folder.filePath(QStringLiteral("kinds"));
        ASSERT_TRUE(QDir().mkpath(QDir(folder).filePath(QStringLiteral("Archive"))));
        // The document itself is the .WVD file, so that Save As starts by it.
        ASSERT_TRUE(doc->DoSave(Path(QStringLiteral("INVOICE.WVD")), TRUE));
        for (const auto& [name, bytes] :
             {std::pair{"INVOICE.JVX", 1536000}, std::pair{"fonts.fef", 2048}, std::pair{"schema.xdr", 300},
              std::pair{"notes.txt", 12}, std::pair{"scan.tif", 90000}}) {
            QFile file(Path(QString::fromLatin1(name)));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            ASSERT_TRUE(file.resize(bytes));
        }
        QImage logo(32, 16, QImage::Format_RGB32);
        logo.fill(Qt::darkBlue);
        ASSERT_TRUE(logo.save(Path(QStringLiteral("logo.png"))));
        if (GetParam().startIn)
            GetParam().startIn(app->GetPreferences(), folder);
        if (GetParam().refused) {
            QFile file(Path(QString::fromLatin1(GetParam().refused->name)));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(GetParam().refused->bytes);
        }
    }

    QString Path(const QString& name) const { return QDir(folder).filePath(name); }

    // The chooser checked as it came up; then what the user does in it.
    DialogAnswer Check(const char* showing, std::function<void(QWidget*)> then)
    {
        return DialogAnswer::Do(
            [this, showing, then = std::move(then)](QWidget* dialog) {
                SCOPED_TRACE(showing);
                auto* chooser = qobject_cast<QFileDialog*>(dialog);
                EXPECT_NE(chooser, nullptr) << "not a file chooser: " << dialog->windowTitle().toStdString();
                if (chooser != nullptr) {
                    ExpectChooserReadable(chooser, GetParam().rows);
                }
                then(dialog);
            },
            QString::fromLatin1(showing));
    }

    static void Cancel(QWidget* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); }

    // For a chooser of an Options page: the page chosen, its button clicked,
    // and the Options closed with Escape once the chooser is answered.
    void AnswerOptionsFirst(RealDialogs& dialogs)
    {
        const Row& row = GetParam();
        if (row.optionsPage < 0)
            return;
        dialogs.Answer(DialogAnswer::Do(
            [&row](QWidget* dialog) {
                auto* sheet = dynamic_cast<COptionsSheet*>(dialog);
                ASSERT_NE(sheet, nullptr) << dialog->windowTitle().toStdString();
                ClickRow(sheet->NavigationList(), row.optionsPage);
                auto* button = FindDialogControl<QPushButton>(sheet->GetPageView(row.optionsPage), row.button);
                ASSERT_NE(button, nullptr);
                QTest::mouseClick(button, Qt::LeftButton);
                QTest::keyClick(dialog, Qt::Key_Escape);
            },
            QStringLiteral("Options page button")));
    }

    // The row's command; for a page of the property sheet, the element made
    // and picked, Properties, its own page and a click on the page's button.
    void RunCommand()
    {
        const Row& row = GetParam();
        if (row.elementKind < 0) {
            ASSERT_TRUE(frame->ExecuteCommand(row.command));
            return;
        }
        if (element == nullptr) {
            CDocChangeGuard change(doc);
            element = doc->CreateNewElement(row.elementKind, PaneSide::Output, kwvd::Rect(8, 16, 80, 48), nullptr);
            ASSERT_NE(element, nullptr);
        }
        auto* explorer = dynamic_cast<CExplorerPane*>(frame->GetExplorerPane());
        ASSERT_NE(explorer, nullptr);
        explorer->GetTree()->setFocus();
        explorer->GetTree()->SelectCaret(explorer->FindItem(element));
        ASSERT_TRUE(frame->ExecuteCommand(ID_EDIT_PROPERTIES));
        CElementPropertySheet* sheet = dynamic_cast<CElementPropertySheet*>(frame->ElementPropertySheet());
        ASSERT_NE(sheet, nullptr);
        ASSERT_EQ(sheet->GetElement(), element);
        sheet->SetActivePageIndex(1);
        auto* tabs = sheet->GetWidget()->findChild<QTabWidget*>();
        ASSERT_NE(tabs, nullptr);
        auto* button = RequireDialogControl<QPushButton>(tabs->currentWidget(), row.button);
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
    }

    void ExpectShownAsTheCommandGives(const ShownDialog& shown)
    {
        const Row& row = GetParam();
        EXPECT_EQ(shown.kind, QStringLiteral("QFileDialog"));
        EXPECT_EQ(shown.title.toStdString(), row.title);
        if (!row.filters.isEmpty()) {
            EXPECT_EQ(shown.nameFilters.join(u'|').toStdString(), row.filters.join(u'|').toStdString());
        }
        if (row.startIn || row.command == ID_FILE_SAVE_AS) {
            EXPECT_EQ(QDir(shown.folder), QDir(folder)) << shown.folder.toStdString();
        }
    }

    QString folder;
    CFormElement* element = nullptr;
};

TEST_P(ChoosersThroughCommands, ShowsItsTitleTypesFolderAndWholeColumnsEachTime)
{
    const Row& row = GetParam();
    RealDialogs dialogs;
    if (row.refused) {
        const QString refused = Path(QString::fromLatin1(row.refused->name));
        AnswerOptionsFirst(dialogs);
        dialogs.Answer(Check("first showing", [refused](QWidget* d) { DialogAnswer::ChooseFile(refused).Run(d); }));
        // Whatever boxes tell of the refusal are answered with Enter; the
        // chooser that comes again is checked and cancelled.
        dialogs.OtherwiseAnswer(DialogAnswer::Do([this](QWidget* d) {
            if (qobject_cast<QFileDialog*>(d) != nullptr)
                Check("after the refusal", Cancel).Run(d);
            else
                QTest::keyClick(d, Qt::Key_Return);
        }));
        ASSERT_NO_FATAL_FAILURE(RunCommand());
        dialogs.Settle();
    } else {
        AnswerOptionsFirst(dialogs);
        dialogs.Answer(Check("first showing", Cancel));
        ASSERT_NO_FATAL_FAILURE(RunCommand());
        dialogs.Settle();
        AnswerOptionsFirst(dialogs);
        dialogs.Answer(Check("shown again", Cancel));
        ASSERT_NO_FATAL_FAILURE(RunCommand());
        dialogs.Settle();
    }
    const std::vector<ShownDialog> shown = dialogs.Shown();
    std::vector<ShownDialog> choosers;
    for (const ShownDialog& one : shown)
        if (one.kind == QStringLiteral("QFileDialog") || one.kind == QStringLiteral("CExportToAS400Dialog"))
            choosers.push_back(one);
    ASSERT_EQ(choosers.size(), 2u) << ::testing::PrintToString(shown);
    for (const ShownDialog& chooser : choosers) {
        ShownDialog asChooser = chooser;
        asChooser.kind = QStringLiteral("QFileDialog");
        ExpectShownAsTheCommandGives(asChooser);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryCommand, ChoosersThroughCommands, ::testing::ValuesIn(kRows), NamedByRow);

} // namespace

} // namespace choosers_through_commands_test
