#include "designer/commands/CommandIds.h"
#include "designer/document/DesignerDoc.h"
#include "designer/document/DesignerServices.h"
#include "designer/document/HostLibrary.h"
#include "designer/shell/MainFrame.h"
#include "designer/shell/ProgramVersion.h"
#include "designer/shell/SplashScreenEx.h"
#include "designer/shell/WVDDesignerApp.h"
#include "designer/shell/host/KWVDDataDlg.h"
#include "designer/shell/tests/AppTestEnvironment.h"
#include "designer/views/explorer/ExplorerPane.h"
#include "designer/views/explorer/ExplorerTreeCtrl.h"
#include "platform/app/CmdUI.h"
#include "platform/registry/RegistryStore.h"
#include "platform/ui/qt/DialogBinder.h"
#include "tests/fakes/merrow2stub/Merrow2StubState.h"
#include "tests/support/RealDialogs.h"
#include "tests/support/ScriptedDesignerServices.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLineEdit>

namespace {

const QString kMissing219 = QStringLiteral(
    "A required component (libMerrow2.so) was not found or could not be loaded.  It is looked for beside the "
    "program, in the lib folder next to the program's folder and in the folder named by KWVD_LIBRARY_PATH.  "
    "Server access functions will be disabled.");

// A designer started in the test's own folders, with no host access library
// unless asked, help pages of the test and New Window recorded.
class StartupTest : public ::testing::Test
{
protected:
    CWVDDesignerApp::Environment Environment(bool withServerLibrary = false)
    {
        CWVDDesignerApp::Environment e;
        e.programPath = QStringLiteral("/opt/kwvd/KWVDDesigner");
        e.serverLibraryFolders =
            withServerLibrary ? QStringList{QStringLiteral(KWVD_MERROW2_STUB_DIR)} : QStringList{env.folder.path()};
        e.helpFile = env.folder.filePath(QStringLiteral("help/index.html"));
        e.startProcess = [this](const QString& program, const QStringList& arguments) {
            started.push_back({program, arguments});
            return true;
        };
        e.createImagingToolkit = true;
        return e;
    }

    void WriteHelpFile()
    {
        QDir().mkpath(env.folder.filePath(QStringLiteral("help")));
        QFile file(env.folder.filePath(QStringLiteral("help/index.html")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<html><body><h1 id=\"contents\">Contents</h1><h2 id=\"topic-98333\">Tutorial</h2></body></html>");
    }

    void SetPreference(const QString& name, std::uint32_t value)
    {
        auto& store = kwvd::RegistryStore::Instance();
        const auto key = store.CreateKey(HKEY_CURRENT_USER,
                                         kwvd::ApplicationKeyPath(u"KWVD Designer") + QStringLiteral("\\Preferences"));
        ASSERT_TRUE(key);
        store.WriteValue(*key, name, kwvd::RegistryValue::Number(value));
    }

    // A fresh designer also reports its missing master font file; these are
    // the messages about the host access library.
    QStringList ServerMessages() const
    {
        QStringList texts = env.MessageTexts();
        texts.removeIf([](const QString& text) { return text.contains(QStringLiteral("WvdFontsV2.dat")); });
        return texts;
    }

    static BOOL IsEnabled(CWVDDesignerApp& app, UINT id)
    {
        CCmdUI ui(id);
        return app.OnUpdateCmdUI(ui) && ui.IsEnabled();
    }

    // The name the program's main gives it, which its boxes carry as title.
    struct ProgramName
    {
        ProgramName() { QCoreApplication::setApplicationName(QStringLiteral("KWVD Designer")); }
        ~ProgramName() { QCoreApplication::setApplicationName(before); }
        QString before = QCoreApplication::applicationName();
    };

    AppTestEnvironment env;
    ProgramName programName;
    std::vector<std::pair<QString, QStringList>> started;
};

TEST_F(StartupTest, RunsItsStepsInOrderAndExitUndoesThem)
{
    CWVDDesignerApp app(Environment(true));
    ASSERT_TRUE(app.InitInstance({QStringLiteral("/NoSplash")}));
    EXPECT_TRUE(app.ShouldRun());
    const std::vector<QString> expected{
        "RegistryKey",    "Language",     "EnableDebugServices", "CommandLine",
        "Splash",         "ServerAccess", "Preferences",         "RemoveMailAttachments",
        "ImagingToolkit", "DocTemplate",  "ShellCommand",        "MainWindow"};
    EXPECT_EQ(app.Steps(), expected);
    ASSERT_NE(app.GetMainFrame(), nullptr);
    EXPECT_TRUE(app.GetMainFrame()->isVisible());
    ASSERT_NE(app.GetDocument(), nullptr);
    EXPECT_EQ(app.GetMainFrame()->GetDocument(), app.GetDocument());
    EXPECT_TRUE(app.GetServerAccess().IsLoaded());
    EXPECT_EQ(ServerMessages(), QStringList());

    EXPECT_EQ(app.ExitInstance(), 0);
    const std::vector<QString> exitSteps(app.Steps().begin() + expected.size(), app.Steps().end());
    EXPECT_EQ(exitSteps, (std::vector<QString>{"SavePreferences", "DeleteImagingToolkit", "FreeServerAccess"}));
    EXPECT_EQ(app.GetMainFrame(), nullptr);
}

TEST_F(StartupTest, WithoutTheServerLibraryItSaysSoOnceAndExecuteIsDisabled)
{
    RealDialogs dialogs;
    dialogs.Answer(DialogAnswer::Button(QStringLiteral("OK")));
    CWVDDesignerApp app(Environment(false));
    ASSERT_TRUE(app.InitInstance({QStringLiteral("/NoSplash")}));
    dialogs.Settle();
    ASSERT_EQ(dialogs.Texts(), QStringList{kMissing219});
    EXPECT_EQ(dialogs.Shown()[0].title, QStringLiteral("KWVD Designer"));
    EXPECT_EQ(dialogs.Shown()[0].buttons, QStringList{QStringLiteral("OK")});
    EXPECT_EQ(app.ServerAccessModule(), nullptr);
    EXPECT_FALSE(IsEnabled(app, ID_FILE_EXECUTE_WVD));
    // The JVX code asking for a translator gets none and no second message.
    EXPECT_EQ(CreateServerTranslator(2), nullptr);
    dialogs.Settle();
    EXPECT_EQ(dialogs.Count(), 1);
}

TEST_F(StartupTest, ServerLibraryWithoutCreateTranslatorGivesMessage278)
{
    CWVDDesignerApp app(Environment(true));
    ASSERT_TRUE(app.InitInstance({QStringLiteral("/NoSplash")}));
    RealDialogs dialogs;
    dialogs.Answer(DialogAnswer::Key(Qt::Key_Return));
    EXPECT_EQ(CreateServerTranslator(3), nullptr);
    dialogs.Settle();
    ASSERT_EQ(dialogs.Texts(), QStringList{QStringLiteral("Failed to establish contact with Server.")});
    EXPECT_EQ(dialogs.Shown()[0].buttons, QStringList{QStringLiteral("OK")});
}

// The program's dialogs and its host library are the model's for as long as
// the program runs; services a test installed first stay in their place.
TEST_F(StartupTest, TheProgramsServicesLastWithItAndGiveWayToATestsOwn)
{
    {
        CWVDDesignerApp app(Environment(true));
        ASSERT_TRUE(app.InitInstance({QStringLiteral("/NoSplash")}));
        EXPECT_NE(InstalledDesignerServices(), nullptr);
        EXPECT_EQ(&DesignerServices().HostLibrary(), &app.GetServerAccess());
    }
    EXPECT_EQ(InstalledDesignerServices(), nullptr);

    ScriptedDesignerServices tests;
    CWVDDesignerApp app(Environment(true));
    ASSERT_TRUE(app.InitInstance({QStringLiteral("/NoSplash")}));
    EXPECT_EQ(InstalledDesignerServices(), &tests);
}

TEST_F(StartupTest, ExecuteWvdPassesTheDefaultsThroughTheDialog)
{
    SetPreference(QStringLiteral("ShowSplashWindow"), 0);
    CWVDDesignerApp app(Environment(true));
    ASSERT_TRUE(app.InitInstance({}));
    // Start-up installs the run-parameter dialog, so the command is on while
    // the library is loaded.
    EXPECT_TRUE(IsEnabled(app, ID_FILE_EXECUTE_WVD));
    const auto get =
        reinterpret_cast<Merrow2StubGetStateProc>(app.GetServerAccess().FindEntryPoint("Merrow2StubGetState"));
    ASSERT_NE(get, nullptr);
    Merrow2StubState* stub = get();
    *stub = Merrow2StubState();

    app.GetPreferences().DefaultOutputQueue = QStringLiteral("QUEUENAME12345");
    app.GetPreferences().DefaultOutputQueueLibrary = QStringLiteral("QLIB");
    app.GetPreferences().DefaultSystem = QStringLiteral("SYSA");
    app.GetPreferences().DefaultLibrary = QStringLiteral("KWVD");
    const auto field = [](QWidget* dialog, int id) {
        QLineEdit* edit = FindDialogControl<QLineEdit>(dialog, id);
        return edit != nullptr ? edit->text() : QStringLiteral("<none>");
    };
    QStringList shown;
    const auto readDefaults = DialogAnswer::Do(
        [&](QWidget* dialog) {
            for (const int id : {CKWVDDataDlg::IDC_OUTPUT_QUEUE, CKWVDDataDlg::IDC_OUTPUT_QUEUE_LIBRARY,
                                 CKWVDDataDlg::IDC_SYSTEM, CKWVDDataDlg::IDC_WVD_LIBRARY})
                shown << field(dialog, id);
        },
        QStringLiteral("read the defaults"));

    {
        // Escape: nothing reaches the host.
        RealDialogs dialogs;
        dialogs.Answer(readDefaults.ThenKey(Qt::Key_Escape));
        app.OnCmdMsg(ID_FILE_EXECUTE_WVD);
        dialogs.Settle();
        EXPECT_EQ(dialogs.Titles(), QStringList{QStringLiteral("Execute WVD")});
        EXPECT_EQ(shown, (QStringList{"QUEUENAME1", "QLIB", "SYSA", "KWVD"}));
        EXPECT_EQ(stub->crtwvdCalls, 0);
    }
    {
        // A WVD named and OK: the defaults go to the host with it.
        RealDialogs dialogs;
        dialogs.Answer(
            DialogAnswer::Do(
                [](QWidget* dialog) {
                    FindDialogControl<QLineEdit>(dialog, CKWVDDataDlg::IDC_WVD_NAME)->setFocus(Qt::TabFocusReason);
                },
                QStringLiteral("to the WVD field"))
                .ThenType(QStringLiteral("INVOICE"))
                .ThenButton(QStringLiteral("OK")));
        app.OnCmdMsg(ID_FILE_EXECUTE_WVD);
        dialogs.Settle();
        EXPECT_EQ(dialogs.Count(), 1) << ::testing::PrintToString(dialogs.Shown());
    }
    ASSERT_EQ(stub->crtwvdCalls, 1);
    EXPECT_EQ(stub->lastRequest.GetWvdName(), QStringLiteral("INVOICE"));
    EXPECT_EQ(stub->lastRequest.GetIdentity().GetOutputQueue(), QStringLiteral("QUEUENAME1"));
    EXPECT_EQ(stub->lastRequest.GetIdentity().GetOutputQueueLibrary(), QStringLiteral("QLIB"));
    EXPECT_EQ(stub->lastRequest.GetSystem(), QStringLiteral("SYSA"));
    EXPECT_EQ(stub->lastRequest.GetLibrary(), QStringLiteral("KWVD"));
}

TEST_F(StartupTest, SplashShowsOnlyForShowSplashWindowOneWithoutNoSplash)
{
    struct Case
    {
        const char* name;
        std::uint32_t showSplashWindow;
        QStringList arguments;
        bool shown;
    };
    const Case cases[] = {
        {"default", 1, {}, true},
        {"value 2", 2, {}, false},
        {"value 0", 0, {}, false},
        {"nosplash", 1, {QStringLiteral("/nosplash")}, false},
        {"NOSPLASH", 1, {QStringLiteral("/NOSPLASH")}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetPreference(QStringLiteral("ShowSplashWindow"), c.showSplashWindow);
        CWVDDesignerApp app(Environment());
        ASSERT_TRUE(app.InitInstance(c.arguments));
        EXPECT_EQ(app.GetSplash() != nullptr, c.shown);
        app.ExitInstance();
    }
}

// Whether the start takes the splash drawn when the program was built or
// draws it, the user sees the brand picture with the version text.
TEST_F(StartupTest, TheSplashShowsTheBrandPictureWithTheVersionText)
{
    SetPreference(QStringLiteral("ShowSplashWindow"), 1);
    CWVDDesignerApp app(Environment());
    ASSERT_TRUE(app.InitInstance({}));
    CSplashScreenEx* splash = app.GetSplash();
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(splash->Text(), GetVersionText());
    EXPECT_EQ(splash->grab().toImage().convertToFormat(QImage::Format_RGB32),
              DrawSplashPicture(GetVersionText()).convertToFormat(QImage::Format_RGB32));
    app.ExitInstance();
}

TEST_F(StartupTest, TutorialOpensItsHelpTopicAfterTheMainWindow)
{
    WriteHelpFile();
    CWVDDesignerApp app(Environment());
    ASSERT_TRUE(app.InitInstance({QStringLiteral("/NoSplash"), QStringLiteral("/Tutorial")}));
    ASSERT_GE(app.Steps().size(), 2u);
    EXPECT_EQ(app.Steps()[app.Steps().size() - 2], QStringLiteral("MainWindow"));
    EXPECT_EQ(app.Steps().back(), QStringLiteral("Tutorial"));
    ASSERT_EQ(env.help.pages.size(), 1u);
    EXPECT_EQ(env.help.pages[0].fragment(), QStringLiteral("topic-98333"));
}

TEST_F(StartupTest, EmbeddingAndAutomationEndAtOnceWithSuccess)
{
    for (const char* flag : {"/Embedding", "/Automation"}) {
        SCOPED_TRACE(flag);
        CWVDDesignerApp app(Environment());
        EXPECT_TRUE(app.InitInstance({QString::fromLatin1(flag)}));
        EXPECT_FALSE(app.ShouldRun());
        EXPECT_EQ(app.GetMainFrame(), nullptr);
        EXPECT_FALSE(app.GetPreferences().IsLoaded());
        EXPECT_EQ(app.ExitInstance(), 0);
        EXPECT_EQ(std::count(app.Steps().begin(), app.Steps().end(), QStringLiteral("SavePreferences")), 0);
    }
}

TEST_F(StartupTest, OpenStartsInTheDocumentFolderAndThenInTheLastOne)
{
    CWVDDesignerApp app(Environment());
    ASSERT_TRUE(app.InitInstance({QStringLiteral("/NoSplash")}));
    const QString docs = env.folder.filePath(QStringLiteral("docs"));
    const QString elsewhere = env.folder.filePath(QStringLiteral("elsewhere"));
    ASSERT_TRUE(QDir().mkpath(docs));
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    const QString opened = QDir(elsewhere).filePath(QStringLiteral("sample.wvd"));
    for (const char* name : {"sample.wvd", "acmelogo.png"})
        ASSERT_TRUE(QFile::copy(QStringLiteral(KWVD_SOURCE_DIR "/samples/") + QLatin1String(name),
                                QDir(elsewhere).filePath(QLatin1String(name))));
    app.GetPreferences().DefaultDocDirectory = docs;

    RealDialogs dialogs;
    dialogs.Answer(DialogAnswer::Key(Qt::Key_Escape));
    app.OnCmdMsg(ID_FILE_OPEN);
    dialogs.Settle();
    ASSERT_EQ(dialogs.Count(), 1);
    const ShownDialog first = dialogs.Shown()[0];
    EXPECT_EQ(first.kind, QStringLiteral("QFileDialog"));
    EXPECT_EQ(QDir(first.folder), QDir(docs));
    EXPECT_EQ(first.title, QStringLiteral("Open"));
    EXPECT_EQ(first.nameFilters, (QStringList{"WVD Files (*.WVD)", "All Files (*)"}))
        << first.nameFilters.join(u'|').toStdString();

    // A document opened by any road moves the starting folder.
    ASSERT_NE(app.OpenDocumentFile(opened), nullptr);
    dialogs.Forget();
    dialogs.Answer(DialogAnswer::Key(Qt::Key_Escape));
    app.OnCmdMsg(ID_FILE_OPEN);
    dialogs.Settle();
    ASSERT_EQ(dialogs.Count(), 1);
    EXPECT_EQ(QDir(dialogs.Shown()[0].folder), QDir(elsewhere));
}

TEST_F(StartupTest, NewWindowStartsTheProgramWithoutSplash)
{
    CWVDDesignerApp app(Environment());
    ASSERT_TRUE(app.InitInstance({QStringLiteral("/NoSplash")}));
    app.OnCmdMsg(ID_FILE_NEW_WINDOW);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].first, QStringLiteral("/opt/kwvd/KWVDDesigner"));
    EXPECT_EQ(started[0].second, QStringList{QStringLiteral("/NoSplash")});
}

TEST_F(StartupTest, NewXmlSetsTheTypeAndACancelledSaveKeepsTheDocument)
{
    CWVDDesignerApp app(Environment());
    ASSERT_TRUE(app.InitInstance({QStringLiteral("/NoSplash")}));
    CDesignerDoc* doc = app.GetDocument();
    ASSERT_NE(doc, nullptr);
    app.OnCmdMsg(ID_FILE_NEW_XML);
    EXPECT_EQ(doc->GetDocType(), 1);
    EXPECT_EQ(doc->GetTitle(), QStringLiteral("WVD"));

    doc->SetModifiedFlag(TRUE);
    RealDialogs dialogs;
    dialogs.Answer(DialogAnswer::Button(QStringLiteral("Cancel")));
    app.OnCmdMsg(ID_FILE_NEW);
    dialogs.Settle();
    EXPECT_EQ(doc->GetDocType(), 1);
    EXPECT_TRUE(doc->IsModified());

    dialogs.Answer(DialogAnswer::Button(QStringLiteral("No")));
    app.OnCmdMsg(ID_FILE_NEW);
    dialogs.Settle();
    EXPECT_EQ(doc->GetDocType(), 0);
    EXPECT_FALSE(doc->IsModified());
    ASSERT_EQ(dialogs.Count(), 2);
    for (const ShownDialog& question : dialogs.Shown()) {
        EXPECT_EQ(question.text, QStringLiteral("Save changes to WVD?"));
        EXPECT_EQ(question.buttons, (QStringList{"Yes", "No", "Cancel"}));
        EXPECT_EQ(question.icon, QMessageBox::Warning);
    }
}

TEST_F(StartupTest, RecentFilesAreListedNewestFirstAndKeptOverARestart)
{
    const QString a = env.folder.filePath(QStringLiteral("a.wvd"));
    const QString b = env.folder.filePath(QStringLiteral("b.wvd"));
    {
        CWVDDesignerApp app(Environment());
        ASSERT_TRUE(app.InitInstance({QStringLiteral("/NoSplash")}));
        app.RecentFiles().Add(a);
        app.RecentFiles().Add(b);
        app.RecentFiles().Add(a);
        CCmdUI first(ID_FILE_MRU_FILE1);
        ASSERT_TRUE(app.OnUpdateCmdUI(first));
        EXPECT_EQ(first.GetText().value_or(QString()), QStringLiteral("&1 ") + a);
        CCmdUI third(ID_FILE_MRU_FILE1 + 2);
        ASSERT_TRUE(app.OnUpdateCmdUI(third));
        EXPECT_EQ(third.GetText().value_or(QStringLiteral("x")), QString());
        EXPECT_FALSE(third.IsEnabled());
        app.ExitInstance();
    }
    CWVDDesignerApp again(Environment());
    ASSERT_TRUE(again.InitInstance({QStringLiteral("/NoSplash")}));
    EXPECT_EQ(again.RecentFiles().Paths(), (QStringList{a, b}));
}

} // namespace

// While the start's document is still read (its Missing file question up),
// the main window's title and the explorer's root name the file being read,
// with no change mark (reading is no change of the user's), never an empty
// name; once read, both still name it.
TEST(StartupNamesTest, NoMarkOrEmptyNameWhileTheDocumentIsStillRead)
{
    AppTestEnvironment env;
    // Without its logo the sample asks about the missing file as it opens.
    const QString sample = env.folder.filePath(QStringLiteral("sample.wvd"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(KWVD_SOURCE_DIR "/samples/sample.wvd"), sample));
    CWVDDesignerApp::Environment e;
    e.serverLibraryFolders = QStringList{QStringLiteral(KWVD_MERROW2_STUB_DIR)};
    CWVDDesignerApp app(e);

    auto rootText = [&app]() -> QString {
        auto* explorer =
            app.GetMainFrame() ? dynamic_cast<CExplorerPane*>(app.GetMainFrame()->GetExplorerPane()) : nullptr;
        if (explorer == nullptr)
            return QStringLiteral("<no explorer>");
        TreeItem root = explorer->GetTree()->GetRootItem();
        return root ? explorer->GetTree()->GetItemText(root) : QStringLiteral("<no root>");
    };
    QString titleAsked;
    QString rootAsked;
    RealDialogs dialogs;
    dialogs.Answer(DialogAnswer::Do(
                       [&](QWidget*) {
                           titleAsked = app.GetMainFrame() ? app.GetMainFrame()->windowTitle() : QString();
                           rootAsked = rootText();
                       },
                       QStringLiteral("look at the main window"))
                       .ThenButton(QStringLiteral("Don't worry about it.\nA placeholder will be used instead."))
                       .ForText(QStringLiteral("acmelogo.png")));
    ASSERT_TRUE(app.InitInstance({QStringLiteral("/NoSplash"), sample}));
    dialogs.Settle();
    ASSERT_EQ(dialogs.Count(), 1) << dialogs.Texts().join(u'|').toStdString();

    EXPECT_EQ(titleAsked.toStdString(), "sample.wvd - KWVD Designer");
    EXPECT_EQ(rootAsked.toStdString(), "sample.wvd");
    // A placeholder for the missing picture changes nothing of the user's:
    // the document is as its file.
    EXPECT_EQ(app.GetMainFrame()->windowTitle().toStdString(), "sample.wvd - KWVD Designer");
    EXPECT_FALSE(app.GetDocument()->IsModified());
    EXPECT_EQ(rootText().toStdString(), app.GetDocument()->GetTitle().toStdString());
    EXPECT_TRUE(rootText().startsWith(QStringLiteral("sample.wvd"))) << rootText().toStdString();
    app.ExitInstance();
}
