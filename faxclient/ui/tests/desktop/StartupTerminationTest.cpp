// A logout or a kill that comes while the client's start shows a box: the
// program itself is run, each box of its start brought up by what its
// profile and files hold, and the signal sent while the box is on the
// screen. The box goes, the start ends there with the exit steps (the
// profile and CLIENT.DAT written), and no window of the program comes up
// after it; a second request ends the process whatever the first left.

#include "faxclient/ui/tests/ClientUiTestSupport.h"
#include "platform/clientaccess/HostSetup.h"
#include "platform/clientaccess/hostfolders/HostFolders.h"
#include "platform/registry/RegistryStore.h"
#include "tests/support/DesktopLane.h"
#include "tests/support/ProgramRequests.h"
#include "tests/support/QtApplicationEnvironment.h"
#include "tests/support/RowNames.h"
#include "tests/support/ScopedEmuhostStore.h"
#include "tests/support/ScopedEnvironment.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSet>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

namespace {

using kwvd::RegistryValue;

constexpr char kDataFolder[] = "/Qorvane/Darvel Client/";

void WriteFile(const QString& path, const QByteArray& bytes)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath())) << path.toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

// A system the emulated host knows, with the client's shared folder, and
// the profile that names it as the saved one.
void SaveReachableSystem()
{
    QString error;
    kwvd::clientaccess::HostSystem system;
    system.name = QStringLiteral("KWVDSYS");
    system.ccsid = 285;
    system.userId = QStringLiteral("FAXUSER");
    ASSERT_TRUE(kwvd::clientaccess::AddSystem(system, true, &error)) << error.toStdString();
    ASSERT_TRUE(kwvd::clientaccess::AddLibrary(system.name, QStringLiteral("KWVD"), &error)) << error.toStdString();
    ASSERT_TRUE(kwvd::clientaccess::AddHostFolder(system.name, QStringLiteral("QDLS/DARVEL"), &error))
        << error.toStdString();
    PutProfileValue("ClientAccess", "Library", RegistryValue::Text(u"KWVD"));
    PutProfileValue("ClientAccess", "RemoteProgram", RegistryValue::Text(u"FAXPGM"));
    PutProfileValue("ClientAccess", "Folder", RegistryValue::Text(u"DARVEL"));
    PutProfileValue("ClientAccess", "ImageFolder", RegistryValue::Text(u"IMAGES"));
    PutProfileValue("ClientAccess", "SystemName", RegistryValue::Text(u"KWVDSYS"));
    PutProfileValue("ClientAccess", "SharedFolder", RegistryValue::Text(u"\\\\KWVDSYS\\QDLS\\DARVEL\\"));
    PutProfileValue("ClientAccess", "ImageFilePath", RegistryValue::Text(u"\\\\KWVDSYS\\QDLS\\DARVEL\\IMAGES\\"));
}

// A saved system this computer does not know: the start asks whether to
// select another.
void SaveUnknownSystem()
{
    PutProfileValue("ClientAccess", "Folder", RegistryValue::Text(u"DARVEL"));
    PutProfileValue("ClientAccess", "ImageFolder", RegistryValue::Text(u"IMAGES"));
    PutProfileValue("ClientAccess", "SystemName", RegistryValue::Text(u"FAXSYS"));
    PutProfileValue("ClientAccess", "SharedFolder", RegistryValue::Text(u"\\\\FAXSYS\\QDLS\\DARVEL\\"));
    PutProfileValue("ClientAccess", "ImageFilePath", RegistryValue::Text(u"\\\\FAXSYS\\QDLS\\DARVEL\\IMAGES\\"));
}

struct StartBox
{
    const char* name;
    // What the profile and the files hold so that the start shows the box
    // (and, were the start to go on after it, more).
    std::function<void(const QString& dataFolder)> arrange;
    const char* title;
    // The main window is up under the box.
    bool underTheFrame;
};

const StartBox kStartBoxes[] = {
    {"DamagedClientDat",
     [](const QString& data) {
         WriteFile(data + QStringLiteral("CLIENT.DAT"), QByteArray("\x01\x00\x05"
                                                                   "AL",
                                                                   5));
         // After it the start would ask about the saved system.
         SaveUnknownSystem();
     },
     "Client", false},
    {"SavedSystemQuestion",
     [](const QString&) {
         SaveUnknownSystem();
         PutProfileValue("Options", "AutoLoadQueue", RegistryValue::Number(1));
     },
     "Client", true},
    {"DamagedUniqueNameFile",
     [](const QString&) {
         SaveReachableSystem();
         PutProfileValue("Options", "AutoLoadQueue", RegistryValue::Number(1));
         const QString folder = kwvd::hostfolders::LocalPathOfHostPath(QStringLiteral("\\\\KWVDSYS\\QDLS\\DARVEL\\"));
         ASSERT_FALSE(folder.isEmpty());
         WriteFile(QDir(folder).filePath(QStringLiteral("REGPCUSR.LOG")), "PC3,AA;");
     },
     "Error", true},
};

void PrintTo(const StartBox& box, std::ostream* os)
{
    *os << box.name;
}

struct Request
{
    const char* name;
    // Signals sent while the box is up; two are sent to a stopped process,
    // so the second comes before the first could have been taken.
    std::vector<int> sent;
};

const Request kRequests[] = {
    {"SIGTERM", {SIGTERM}},
    {"SIGHUP", {SIGHUP}},
    {"SIGTERMThenSIGHUP", {SIGTERM, SIGHUP}},
};

void PrintTo(const Request& request, std::ostream* os)
{
    *os << request.name;
}

class TerminationDuringAStartBox : public ::testing::TestWithParam<std::tuple<StartBox, Request>>
{
protected:
    void SetUp() override { ASSERT_TRUE(InDesktopLane()) << "run through tests/desktop/run-in-desktop"; }

    QString DataFolder() const { return m_place.DataPath() + QLatin1String(kDataFolder); }

    ScopedRegistryFolder m_registry;
    ScopedEmuhostStore m_host;
    LaneClientPlace m_place;
};

TEST_P(TerminationDuringAStartBox, ClosesTheBoxAndEndsTheStartWithTheExitSteps)
{
    const auto& [box, request] = GetParam();
    box.arrange(DataFolder());
    if (HasFatalFailure())
        return;
    ASSERT_FALSE(StoredProfileValue("WindowSize", "Rect"));

    QProcess client;
    client.setProcessChannelMode(QProcess::MergedChannels);
    client.start(QStringLiteral(KWVD_CLIENT_PROGRAM), {});
    ASSERT_TRUE(client.waitForStarted(10000));
    const qint64 pid = client.processId();
    const auto output = [&client] { return client.readAll().toStdString(); };

    // The box on the screen, over the main window where the start showed it.
    QString dialog;
    QStringList before;
    QElapsedTimer waited;
    waited.start();
    while (dialog.isEmpty() && client.state() == QProcess::Running && waited.elapsed() < 20000) {
        before = VisibleWindowsOf(pid, QStringLiteral("."));
        for (const QString& window : before) {
            if (IsDialogWindow(window))
                dialog = window;
        }
        client.waitForFinished(50);
    }
    ASSERT_FALSE(dialog.isEmpty()) << "no box came up; " << output();
    EXPECT_EQ(WindowTitle(dialog), QString::fromLatin1(box.title));
    EXPECT_EQ(before.size(), box.underTheFrame ? 2 : 1) << before.join(u' ').toStdString();

    SendRequests(pid, request.sent);
    // Until it ends, no window comes up that was not there before.
    const QSet<QString> cameUp = WindowsUntilItEnds(client, before);
    if (client.state() != QProcess::NotRunning) {
        client.kill();
        client.waitForFinished();
        FAIL() << "the client went on after the request; " << output();
    }
    EXPECT_TRUE(cameUp.isEmpty()) << "windows came up after the request: "
                                  << QStringList(cameUp.values()).join(u' ').toStdString();

    if (request.sent.size() > 1) {
        // The second request ended the process as the signal does.
        EXPECT_EQ(client.exitStatus(), QProcess::CrashExit) << output();
        return;
    }
    EXPECT_EQ(client.exitStatus(), QProcess::NormalExit) << output();
    EXPECT_EQ(client.exitCode(), 0) << output();
    // The exit steps ran: the frame's profile and CLIENT.DAT were written.
    EXPECT_TRUE(StoredProfileValue("WindowSize", "Rect")) << output();
    QFile clientData(DataFolder() + QStringLiteral("CLIENT.DAT"));
    ASSERT_TRUE(clientData.open(QIODevice::ReadOnly)) << output();
    EXPECT_NE(clientData.readAll(), QByteArray("\x01\x00\x05"
                                               "AL",
                                               5));
}

INSTANTIATE_TEST_SUITE_P(Boxes, TerminationDuringAStartBox,
                         ::testing::Combine(::testing::ValuesIn(kStartBoxes), ::testing::ValuesIn(kRequests)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

} // namespace
