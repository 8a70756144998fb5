// The client's start-up and exit as the program runs them: a fresh profile,
// the one instance per user and display (a second program brought forward
// and ended, a dead run's socket taken over), the window's placement as saved (how it comes up is the desktop lane's), the
// queue template opening one queue and closing it with its window or the
// frame, and an exit that leaves DARVEL.DAT alone when the directory was
// never used.

#include "faxclient/ui/ClientApp.h"
#include "faxclient/ClientSettings.h"
#include "faxclient/FaxClientClasses.h"
#include "faxclient/ui/AdvancedDirDlg.h"
#include "faxclient/ui/ClientCommandIds.h"
#include "faxclient/ui/ClientDocTemplate.h"
#include "faxclient/ui/MainFrame.h"
#include "faxclient/ui/SelectSystemDlg.h"
#include "faxclient/ui/SingleInstance.h"
#include "faxclient/ui/ThumbnailWnd.h"
#include "faxclient/ui/tests/ClientUiTestSupport.h"
#include "faxclient/ui/tests/InstanceSocketPeer.h"
#include "faxclient/ui/tests/StandInQueue.h"
#include "platform/app/CmdUI.h"
#include "platform/app/imaging/ImagingToolkit.h"
#include "platform/clientaccess/HostSetup.h"
#include "platform/framework/Document.h"
#include "platform/registry/RegistryStore.h"
#include "shared/faxdirectory/QorDir.h"
#include "tests/support/CrashHelper.h"
#include "tests/support/DialogControlFinder.h"
#include "tests/support/QtApplicationEnvironment.h"
#include "tests/support/RealDialogs.h"
#include "tests/support/ScopedEmuhostStore.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/ScopedPrompts.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

#include <unistd.h>

#include <csignal>
#include <memory>

namespace {

// The window's normal rectangle with the frame's corner, as Rect keeps it
// (a window that restores to maximised was never shown with its frame).
QRect FrameNormalRect(const QWidget& window)
{
    if (window.windowState() & Qt::WindowMaximized)
        return window.normalGeometry();
    return window.normalGeometry().translated(window.frameGeometry().topLeft() - window.geometry().topLeft());
}

using kwvd::RegistryStore;
using kwvd::RegistryValue;

class ClientAppTest : public ::testing::Test
{
protected:
    void SetUp() override { StandInDocument::Reset(); }

    static bool CommandEnabled(CClientApp& app, UINT id)
    {
        CCmdUI ui(id);
        return app.OnUpdateCmdUI(ui) && ui.IsEnabled();
    }

    // Runs the program as a second start and waits, answering it, until it
    // ends: its exit code, or -1 when it did not end in time.
    static int RunSecondStart()
    {
        QProcess second;
        second.start(QStringLiteral(KWVD_CLIENT_PROGRAM), {});
        if (!second.waitForStarted(10000))
            return -1;
        QElapsedTimer waited;
        waited.start();
        while (second.state() != QProcess::NotRunning && waited.elapsed() < 20000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            second.waitForFinished(20);
        }
        if (second.state() != QProcess::NotRunning) {
            second.kill();
            second.waitForFinished();
            return -1;
        }
        return second.exitStatus() == QProcess::NormalExit ? second.exitCode() : -1;
    }

    ScopedRegistryFolder m_registry;
    ScopedEmuhostStore m_host;
    ScopedPromptAnswers m_prompts;
    // Each test its own data folder, instance name and socket folder; a
    // program started from the test inherits them.
    ScopedClientPlace m_place;
};

TEST_F(ClientAppTest, AFreshProfileStartsWithoutABoxAtItsDefaultsAndClosingSavesThePlacement)
{
    CClientApp app;
    ASSERT_TRUE(app.InitInstance());
    CMainFrame* frame = app.MainFrame();
    ASSERT_NE(frame, nullptr);
    QApplication::processEvents();

    EXPECT_TRUE(m_prompts.Texts().isEmpty()) << m_prompts.Texts().join(u'|').toStdString();
    EXPECT_TRUE(frame->isVisible());
    EXPECT_FALSE(frame->isMaximized());
    EXPECT_EQ(FrameNormalRect(*frame), QRect(10, 10, 490, 390));
    EXPECT_TRUE(frame->ToolBar()->isVisible());
    EXPECT_TRUE(frame->statusBar()->isVisible());
    const ClientSettings& settings = frame->Settings();
    EXPECT_EQ(settings.ShowMessages, 1);
    EXPECT_EQ(settings.Queue_Toolbar, 1);
    EXPECT_EQ(settings.MsgMonitoring, 0);
    EXPECT_EQ(settings.MaxQRecords, 50);
    EXPECT_EQ(settings.MaxIdle, 500);
    EXPECT_FALSE(app.AutoLoadQueue());
    EXPECT_EQ(app.Conversation().PendingRequests(), 0);
    // The conversation starts with the frame's data folder.
    EXPECT_EQ(app.DataFilePath(), settings.DataFilePath);
    EXPECT_TRUE(QDir(app.DataFilePath()).exists());
    // The queue template makes the queue document and its window.
    EXPECT_TRUE(CommandEnabled(app, ID_QUEUE_OPEN));
    SaveScreenshot(frame, QStringLiteral("client-main-window.png"));

    frame->resize(600, 450);
    frame->move(40, 30);
    frame->close();
    EXPECT_EQ(app.ExitInstance(), 0);
    EXPECT_EQ(StoredProfileValue("WindowSize", "Rect"), RegistryValue::Text(u"0040 0030 0640 0480"));
    // The directory was never used: nothing was written for it.
    EXPECT_FALSE(QFile::exists(settings.DataFilePath + QStringLiteral("DARVEL.DAT")));
    EXPECT_TRUE(m_prompts.Texts().isEmpty());
}

TEST_F(ClientAppTest, TheImagingToolkitLivesFromStartToExitAndTheFrameHasItsThumbnail)
{
    CClientApp app;
    ASSERT_TRUE(app.InitInstance());
    ASSERT_NE(app.Toolkit(), nullptr);
    EXPECT_EQ(ImagingToolkit::Instance(), app.Toolkit());
    EXPECT_EQ(app.Toolkit()->ProgressCallback(), &ToolkitProgressCallback);
    auto* thumbnail = dynamic_cast<CThumbnailWnd*>(app.MainFrame()->ThumbnailWindow());
    ASSERT_NE(thumbnail, nullptr);
    EXPECT_EQ(thumbnail->windowTitle(), QStringLiteral("Thumbnail"));
    EXPECT_FALSE(thumbnail->isVisible());
    EXPECT_TRUE(app.FaxTemplate().IsAvailable());

    app.MainFrame()->close();
    EXPECT_EQ(app.ExitInstance(), 0);
    EXPECT_EQ(ImagingToolkit::Instance(), nullptr);
}

TEST_F(ClientAppTest, ASecondStartInAnotherProcessBringsTheFirstForwardAndEnds)
{
    CClientApp app;
    ASSERT_TRUE(app.InitInstance());
    CMainFrame* frame = app.MainFrame();
    frame->showMinimized();
    QApplication::processEvents();
    ASSERT_TRUE(frame->isMinimized());

    EXPECT_EQ(RunSecondStart(), 0);
    EXPECT_FALSE(frame->isMinimized());
    EXPECT_TRUE(frame->isVisible());

    // Still the one instance: a third start finds it again.
    frame->showMinimized();
    QApplication::processEvents();
    EXPECT_EQ(RunSecondStart(), 0);
    EXPECT_FALSE(frame->isMinimized());
    frame->close();
    app.ExitInstance();
}

TEST_F(ClientAppTest, TheSocketOfARunThatCrashedIsTakenOver)
{
    const QString name = CSingleInstance::ServerName(QString::fromLatin1(CClientApp::kWindowClass));
    const QString path = CSingleInstance::SocketPath(name);
    ASSERT_TRUE(LeaveDeadSocketFile(path));
    ASSERT_TRUE(QFile::exists(path));

    CClientApp app;
    ASSERT_TRUE(app.InitInstance());
    EXPECT_FALSE(app.RaisedOtherInstance());
    app.MainFrame()->showMinimized();
    QApplication::processEvents();
    EXPECT_EQ(RunSecondStart(), 0);
    EXPECT_FALSE(app.MainFrame()->isMinimized());
    app.MainFrame()->close();
    app.ExitInstance();
}

TEST_F(ClientAppTest, ASignalToEndRunsTheExitStepsOfTheProgram)
{
    for (const auto& [name, signal] : {std::pair{"SIGTERM", SIGTERM}, std::pair{"SIGHUP", SIGHUP}}) {
        SCOPED_TRACE(name);
        QFile::remove(m_registry.FilePath(QStringLiteral("user.reg")));
        QProcess client;
        client.start(QStringLiteral(KWVD_CLIENT_PROGRAM), {});
        ASSERT_TRUE(client.waitForStarted(10000));
        // Running once it answers on its instance's name.
        const QString instance = CSingleInstance::ServerName(QString::fromLatin1(CClientApp::kWindowClass));
        QElapsedTimer waited;
        waited.start();
        bool running = false;
        while (!running && client.state() == QProcess::Running && waited.elapsed() < 20000) {
            running = InstancePeer(CSingleInstance::SocketPath(instance)).Connected();
            client.waitForFinished(20);
        }
        ASSERT_TRUE(running) << client.readAllStandardError().toStdString();

        ::kill(static_cast<pid_t>(client.processId()), signal);
        EXPECT_TRUE(client.waitForFinished(20000));
        EXPECT_EQ(client.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(client.exitCode(), 0);
        // The frame saved the profile and CLIENT.DAT on its way out.
        EXPECT_EQ(StoredProfileValue("WindowSize", "Rect"), RegistryValue::Text(u"0010 0010 0500 0400"));
        EXPECT_TRUE(QFile::exists(m_place.DataPath() + QStringLiteral("/Qorvane/Darvel Client/CLIENT.DAT")));
    }
}

struct PlacementCase
{
    const char* name;
    int iconic;
    int maximised;
    UINT flags;
    UINT showCmd;
};

void PrintTo(const PlacementCase& c, std::ostream* os)
{
    *os << c.name;
}

// The saved values as the placement: how the window is shown and its
// rectangle. How the window then comes up, and where, is the desktop lane's.
class WindowPlacementTest : public ::testing::TestWithParam<PlacementCase>
{};

TEST_P(WindowPlacementTest, IconicAndMaximisedChooseHowTheWindowIsShown)
{
    const PlacementCase& c = GetParam();
    ClientSettings settings;
    settings.Rect = kwvd::Rect(20, 30, 420, 330);
    settings.Iconic = c.iconic;
    settings.Maximised = c.maximised;
    const WindowPlacement placement = BuildWindowPlacement(settings);
    EXPECT_EQ(placement.length, 44u);
    EXPECT_EQ(placement.flags, c.flags);
    EXPECT_EQ(placement.showCmd, c.showCmd);
    EXPECT_EQ(placement.minPosition, QPoint(0, 0));
    EXPECT_EQ(placement.normalPosition, settings.Rect);
}

INSTANTIATE_TEST_SUITE_P(Placements, WindowPlacementTest,
                         ::testing::Values(PlacementCase{"normal", 0, 0, 0, WindowPlacement::SW_SHOWNORMAL},
                                           PlacementCase{"maximised", 0, 1, WindowPlacement::WPF_RESTORETOMAXIMIZED,
                                                         WindowPlacement::SW_SHOWMAXIMIZED},
                                           PlacementCase{"minimised", 1, 0, 0, WindowPlacement::SW_SHOWMINNOACTIVE},
                                           PlacementCase{"minimised from maximised", 1, 1,
                                                         WindowPlacement::WPF_RESTORETOMAXIMIZED,
                                                         WindowPlacement::SW_SHOWMINNOACTIVE}),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             for (char& ch : name)
                                 if (ch == ' ')
                                     ch = '_';
                             return name;
                         });

TEST_F(ClientAppTest, AutoLoadQueueOpensTheQueueOnceAndItClosesWithItsWindowOrTheFrame)
{
    PutProfileValue("Options", "AutoLoadQueue", RegistryValue::Number(1));
    CClientApp app;
    UseStandInQueue(app);
    EXPECT_TRUE(CommandEnabled(app, ID_QUEUE_OPEN));
    ASSERT_TRUE(app.InitInstance());
    CMainFrame* frame = app.MainFrame();
    EXPECT_EQ(StandInDocument::opened, 1);
    EXPECT_EQ(StandInDocument::lastPath, frame->Settings().DataFilePath + QStringLiteral("QUEUE.DVQ"));
    ASSERT_EQ(app.QueueTemplate().Documents().size(), 1u);
    CDocument* queue = app.QueueTemplate().Documents().front();

    // Queue again: the open queue's window comes forward, no second queue.
    QMdiSubWindow* other = frame->MdiArea()->addSubWindow(new QWidget);
    other->show();
    frame->MdiArea()->setActiveSubWindow(other);
    frame->ExecuteCommand(ID_QUEUE_OPEN);
    EXPECT_EQ(StandInDocument::opened, 1);
    ASSERT_EQ(app.QueueTemplate().WindowsOf(queue).size(), 1u);
    EXPECT_EQ(frame->MdiArea()->activeSubWindow(), app.QueueTemplate().WindowsOf(queue).front());

    // Its window closed, the queue closes.
    app.QueueTemplate().WindowsOf(queue).front()->close();
    QApplication::processEvents();
    EXPECT_EQ(StandInDocument::closed, 1);
    EXPECT_TRUE(app.QueueTemplate().Documents().empty());

    // Opened again, File Close closes it; with no child window Close is off.
    app.OpenQueue();
    ASSERT_EQ(app.QueueTemplate().Documents().size(), 1u);
    frame->MdiArea()->setActiveSubWindow(
        app.QueueTemplate().WindowsOf(app.QueueTemplate().Documents().front()).front());
    ASSERT_TRUE(CommandEnabled(app, ID_FILE_CLOSE));
    frame->ExecuteCommand(ID_FILE_CLOSE);
    EXPECT_EQ(StandInDocument::closed, 2);
    EXPECT_TRUE(app.QueueTemplate().Documents().empty());
    QApplication::processEvents();
    delete other;
    QApplication::processEvents();
    EXPECT_FALSE(CommandEnabled(app, ID_FILE_CLOSE));

    // Opened again, it closes with the frame, before the settings are saved.
    app.OpenQueue();
    EXPECT_EQ(StandInDocument::opened, 3);
    ASSERT_EQ(app.QueueTemplate().Documents().size(), 1u);
    frame->close();
    EXPECT_EQ(StandInDocument::closed, 3);
    EXPECT_EQ(StoredProfileValue("Queue", "Filter"), RegistryValue::Text(u"CLOSED3"));
    app.ExitInstance();
}

TEST_F(ClientAppTest, AQueueThatDoesNotOpenLeavesNeitherDocumentNorWindow)
{
    CClientApp app;
    UseStandInQueue(app);
    ASSERT_TRUE(app.InitInstance());
    StandInDocument::failOpen = true;
    app.OpenQueue();
    QApplication::processEvents();
    EXPECT_EQ(StandInDocument::opened, 1);
    EXPECT_TRUE(app.QueueTemplate().Documents().empty());
    EXPECT_TRUE(app.MainFrame()->MdiArea()->subWindowList().isEmpty());
    app.MainFrame()->close();
    app.ExitInstance();
}

TEST_F(ClientAppTest, AnExitWithoutTheDirectoryUsedLeavesDarvelDatAsItWas)
{
    const QString dataFolder = m_place.DataPath() + QStringLiteral("/fax/");
    ASSERT_TRUE(QDir().mkpath(dataFolder));
    PutProfileValue("Options", "DataFilePath", RegistryValue::Text(dataFolder));
    const QByteArray bytes("\x01\x00\x05"
                           "ALICE"
                           "not a directory at all",
                           31);
    QFile darvel(dataFolder + QStringLiteral("DARVEL.DAT"));
    ASSERT_TRUE(darvel.open(QIODevice::WriteOnly));
    darvel.write(bytes);
    darvel.close();

    CClientApp app;
    ASSERT_TRUE(app.InitInstance());
    EXPECT_EQ(app.DataFilePath(), dataFolder);
    app.MainFrame()->close();
    app.ExitInstance();
    ASSERT_TRUE(darvel.open(QIODevice::ReadOnly));
    EXPECT_EQ(darvel.readAll(), bytes);
    EXPECT_TRUE(m_prompts.Texts().isEmpty());
}

// The application's directory switched to another file in the directory
// dialog and confirmed with OK: a kill right after loses nothing, the next
// start opens that file. The client runs in a child, this program's
// ClientAppCrashChild.SwitchesTheDirectoryAndOks.
TEST_F(ClientAppTest, ADirectorySwitchConfirmedWithOkOutlivesAKill)
{
    RegisterFaxClientClasses();
    const QString dataFolder = m_place.DataPath() + QStringLiteral("/fax/");
    ASSERT_TRUE(QDir().mkpath(dataFolder));
    PutProfileValue("Options", "DataFilePath", RegistryValue::Text(dataFolder));
    const QString sales = dataFolder + QStringLiteral("sales.dir");
    {
        CQorDir made(DirVariant::Client);
        made.SetValidFaxChars("0123456789 ");
        made.SetCurrentPath(sales);
        ASSERT_TRUE(made.LoadDirectory());
        ASSERT_TRUE(made.AddEntry("ACME", "Acme Ltd", "0123 456", "Sales"));
        ASSERT_TRUE(made.Save());
        made.Close();
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("KWVD_PARENT_SWITCH_TO"), sales);

    const ChildRun run = RunTestCaseToCrashPoint(QStringLiteral("ClientAppCrashChild.SwitchesTheDirectoryAndOks"),
                                                 QStringLiteral("dialog-ok:Advanced Directory Control"), environment);

    ASSERT_EQ(run.end, ChildEnd::KilledAtPoint) << run;
    CClientApp app;
    ASSERT_TRUE(app.InitInstance());
    const CQorDir& directory = app.GetDirectory();
    EXPECT_EQ(directory.CurrentPath().toStdString(), sales.toStdString());
    EXPECT_EQ(directory.EntryCount(), 1u);
    const QStringList recent(directory.RecentFiles().begin(), directory.RecentFiles().end());
    EXPECT_TRUE(recent.contains(sales)) << recent.join(u'|').toStdString();
    EXPECT_TRUE(m_prompts.Texts().isEmpty()) << m_prompts.Texts().join(u'|').toStdString();
    app.MainFrame()->close();
    app.ExitInstance();
}

TEST(ClientAppCrashChild, SwitchesTheDirectoryAndOks)
{
    if (!RunsAsCrashChild())
        GTEST_SKIP() << "the child of ClientAppTest.ADirectorySwitchConfirmedWithOkOutlivesAKill";
    const QString switchTo = qEnvironmentVariable("KWVD_PARENT_SWITCH_TO");
    RealDialogs dialogs;
    CClientApp app;
    ASSERT_TRUE(app.InitInstance());
    // Browse with the application's side active, the file typed into the
    // real chooser, then OK.
    dialogs
        .Answer(DialogAnswer::Do(
                    [](QWidget* dialog) {
                        QTest::mouseClick(RequireDialogControl<QPushButton>(dialog, CAdvancedDirDlg::IDC_BROWSE),
                                          Qt::LeftButton);
                    },
                    QStringLiteral("Browse"))
                    .ThenButton(QStringLiteral("OK")))
        .Answer(DialogAnswer::ChooseFile(switchTo));
    // The command from the program's event loop, as the menu gives it.
    QEventLoop loop;
    QTimer::singleShot(0, app.MainFrame(), [&app] { app.MainFrame()->ExecuteCommand(ID_DIRECTORY); });
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    loop.exec();
    ADD_FAILURE() << "still running 30 s after the command";
}

} // namespace

namespace {

using kwvd::clientaccess::HostSystem;

struct SavedSystemCase
{
    const char* name;
    QString savedSystem;   // empty: none saved
    bool reachable;        // of FAXSYS
    bool sharedFolderMade; // \\FAXSYS\QDLS\DARVEL\ on the host
    const char* problem;   // empty: none
};

void PrintTo(const SavedSystemCase& c, std::ostream* os)
{
    *os << c.name;
}

class SavedSystemTest : public ::testing::TestWithParam<SavedSystemCase>
{
protected:
    ScopedRegistryFolder m_registry;
    ScopedEmuhostStore m_host;
};

TEST_P(SavedSystemTest, TheReasonTheSavedSystemCannotBeUsed)
{
    const SavedSystemCase& c = GetParam();
    QString error;
    HostSystem system;
    system.name = QStringLiteral("FAXSYS");
    ASSERT_TRUE(kwvd::clientaccess::AddSystem(system, true, &error)) << error.toStdString();
    if (c.sharedFolderMade) {
        ASSERT_TRUE(kwvd::clientaccess::AddHostFolder(QStringLiteral("FAXSYS"), QStringLiteral("QDLS/DARVEL"), &error));
    }
    ASSERT_TRUE(kwvd::clientaccess::SetSystemFaults(QStringLiteral("FAXSYS"), c.reachable, false, &error));

    ClientSettings settings;
    if (!c.savedSystem.isEmpty()) {
        settings.SystemName = c.savedSystem;
        settings.SharedFolder = QStringLiteral("\\\\%1\\QDLS\\DARVEL\\").arg(c.savedSystem);
    }
    EXPECT_EQ(SavedSystemProblem(settings), QString::fromUtf8(c.problem)) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Systems, SavedSystemTest,
    ::testing::Values(
        SavedSystemCase{"NoneSaved", {}, false, false, ""},
        SavedSystemCase{"Usable", QStringLiteral("FAXSYS"), true, true, ""},
        SavedSystemCase{"NotConfigured", QStringLiteral("GONE"), true, true,
                        "The system GONE is not configured on this computer."},
        SavedSystemCase{"Unreachable", QStringLiteral("FAXSYS"), false, true, "The system FAXSYS cannot be reached."},
        SavedSystemCase{"NoSharedFolder", QStringLiteral("FAXSYS"), true, false,
                        "The shared folder \\\\FAXSYS\\QDLS\\DARVEL\\ of the system FAXSYS cannot be read."}),
    [](const auto& info) { return std::string(info.param.name); });

// A saved system that cannot be reached: the start says why and offers the
// selection again, the saved system picked at first; the user picks another.
TEST_F(ClientAppTest, AnUnreachableSavedSystemIsToldAndTheSelectionOfferedAgain)
{
    QString error;
    for (const char* name : {"FAXSYS", "OTHER"}) {
        HostSystem system;
        system.name = QString::fromLatin1(name);
        system.ccsid = 285;
        ASSERT_TRUE(kwvd::clientaccess::AddSystem(system, false, &error)) << error.toStdString();
        ASSERT_TRUE(kwvd::clientaccess::AddHostFolder(system.name, QStringLiteral("QDLS/DARVEL"), &error));
    }
    ASSERT_TRUE(kwvd::clientaccess::SetSystemFaults(QStringLiteral("FAXSYS"), false, false, &error));
    PutProfileValue("ClientAccess", "Folder", RegistryValue::Text(u"DARVEL"));
    PutProfileValue("ClientAccess", "ImageFolder", RegistryValue::Text(u"IMAGES"));
    PutProfileValue("ClientAccess", "SystemName", RegistryValue::Text(u"FAXSYS"));
    PutProfileValue("ClientAccess", "SharedFolder", RegistryValue::Text(u"\\\\FAXSYS\\QDLS\\DARVEL\\"));
    PutProfileValue("ClientAccess", "ImageFilePath", RegistryValue::Text(u"\\\\FAXSYS\\QDLS\\DARVEL\\\\IMAGES\\"));

    CClientApp app;
    QString preselected;
    bool okEnabled = false;
    {
        RealDialogs dialogs;
        dialogs.Answer(DialogAnswer::Button(QStringLiteral("Yes")).ForText(QStringLiteral("cannot be reached")));
        dialogs.Answer(DialogAnswer::Do(
                           [&](QWidget* dialog) {
                               auto* list =
                                   RequireDialogControl<QListWidget>(dialog, CSelectSystemDlg::IDC_SYSTEM_LIST);
                               preselected = list->currentItem() != nullptr ? list->currentItem()->text() : QString();
                               okEnabled = RequireDialogControl<QPushButton>(dialog, IDOK)->isEnabled();
                               const QList<QListWidgetItem*> other = list->findItems(u"OTHER"_qs, Qt::MatchExactly);
                               ASSERT_EQ(other.size(), 1);
                               QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                                                 list->visualItemRect(other.front()).center());
                           },
                           QStringLiteral("pick OTHER"))
                           .ThenButton(QStringLiteral("OK")));
        ASSERT_TRUE(app.InitInstance());
        dialogs.Settle();
        ASSERT_EQ(dialogs.Shown().size(), 2u);
        EXPECT_EQ(dialogs.Shown()[0].text,
                  QStringLiteral("The system FAXSYS cannot be reached.\n\nSelect the AS/400 system to connect to?"));
        EXPECT_EQ(dialogs.Shown()[1].title, QStringLiteral("Select AS/400"));
    }
    EXPECT_EQ(preselected, QStringLiteral("FAXSYS"));
    EXPECT_TRUE(okEnabled);
    EXPECT_EQ(app.MainFrame()->Settings().SystemName, QStringLiteral("OTHER"));
    EXPECT_EQ(app.MainFrame()->Settings().SharedFolder, QStringLiteral("\\\\OTHER\\QDLS\\DARVEL\\"));
    app.MainFrame()->close();
    app.ExitInstance();
    EXPECT_EQ(StoredProfileValue("ClientAccess", "SystemName"), RegistryValue::Text(u"OTHER"));
}

struct UnreachableAnswer
{
    const char* name;
    std::vector<DialogAnswer> answers; // the question's, then the selection's
};

void PrintTo(const UnreachableAnswer& row, std::ostream* os)
{
    *os << row.name;
}

class UnreachableSavedSystem : public ClientAppTest, public ::testing::WithParamInterface<UnreachableAnswer>
{};

// The user keeps the system that cannot be reached (No, a cancelled
// selection, the same one picked again): the queue that opens at the start
// does not say again what the question just said.
TEST_P(UnreachableSavedSystem, IsToldInOneBoxWhenTheUserKeepsIt)
{
    QString error;
    HostSystem system;
    system.name = QStringLiteral("FAXSYS");
    system.ccsid = 285;
    ASSERT_TRUE(kwvd::clientaccess::AddSystem(system, false, &error)) << error.toStdString();
    ASSERT_TRUE(kwvd::clientaccess::AddHostFolder(system.name, QStringLiteral("QDLS/DARVEL"), &error));
    ASSERT_TRUE(kwvd::clientaccess::SetSystemFaults(system.name, false, false, &error));
    PutProfileValue("ClientAccess", "Folder", RegistryValue::Text(u"DARVEL"));
    PutProfileValue("ClientAccess", "ImageFolder", RegistryValue::Text(u"IMAGES"));
    PutProfileValue("ClientAccess", "SystemName", RegistryValue::Text(u"FAXSYS"));
    PutProfileValue("ClientAccess", "SharedFolder", RegistryValue::Text(u"\\\\FAXSYS\\QDLS\\DARVEL\\"));
    PutProfileValue("ClientAccess", "ImageFilePath", RegistryValue::Text(u"\\\\FAXSYS\\QDLS\\DARVEL\\IMAGES\\"));
    PutProfileValue("Options", "AutoLoadQueue", RegistryValue::Number(1));

    CClientApp app;
    {
        RealDialogs dialogs;
        for (const DialogAnswer& answer : GetParam().answers)
            dialogs.Answer(answer);
        // A second "cannot be reached" finds no answer and fails the test.
        ASSERT_TRUE(app.InitInstance());
        dialogs.Settle();
        EXPECT_EQ(dialogs.Shown().size(), GetParam().answers.size());
        int told = 0;
        for (const ShownDialog& shown : dialogs.Shown())
            told += shown.text.contains(QStringLiteral("cannot be reached")) ? 1 : 0;
        EXPECT_EQ(told, 1);
    }
    EXPECT_EQ(app.MainFrame()->Settings().SystemName, QStringLiteral("FAXSYS"));
    app.MainFrame()->close();
    app.ExitInstance();
}

INSTANTIATE_TEST_SUITE_P(Answers, UnreachableSavedSystem,
                         ::testing::Values(UnreachableAnswer{"No", {DialogAnswer::Button(QStringLiteral("No"))}},
                                           UnreachableAnswer{"YesThenCancel",
                                                             {DialogAnswer::Button(QStringLiteral("Yes")),
                                                              DialogAnswer::Button(QStringLiteral("Cancel"))}},
                                           UnreachableAnswer{"YesThenTheSameSystem",
                                                             {DialogAnswer::Button(QStringLiteral("Yes")),
                                                              DialogAnswer::Button(QStringLiteral("OK"))}}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
