// Before a logout the desktop session asks the client to save; the logout
// may still be cancelled. What the exit writes is written with everything
// still open (QUEUE.DVQ, the profile, CLIENT.DAT) and the client goes on
// with its window, its queue and its conversation; a later close still
// writes what changed since.

#include "faxclient/ui/MainFrame.h"
#include "faxclient/ui/tests/ClientHostFixture.h"
#include "tests/support/QtApplicationEnvironment.h"
#include "tests/support/SessionSaveRequest.h"

#include <QFile>
#include <QFileInfo>

namespace {

TEST_F(ClientProgramWithHost, ASessionSaveRequestWritesWhatTheExitKeepsAndTheClientGoesOn)
{
    CClientApp app;
    CQFrmWnd* window = StartWithSettledQueue(app);
    ASSERT_NE(window, nullptr);
    CMainFrame* frame = app.MainFrame();
    const QString cache = frame->Settings().DataFilePath + QStringLiteral("QUEUE.DVQ");
    const QString clientData = m_place.DataPath() + QStringLiteral("/Qorvane/Darvel Client/CLIENT.DAT");
    ASSERT_FALSE(QFile::exists(cache)) << "written before the request";
    ASSERT_FALSE(QFile::exists(clientData)) << "written before the request";
    ASSERT_FALSE(StoredProfileValue("WindowSize", "Rect").has_value()) << "written before the request";

    EXPECT_TRUE(RequestSessionSaveInRunningLoop()) << "the request ended the program";

    EXPECT_GT(QFileInfo(cache).size(), 0);
    EXPECT_TRUE(QFile::exists(clientData));
    const std::optional<kwvd::RegistryValue> saved = StoredProfileValue("WindowSize", "Rect");
    EXPECT_TRUE(saved.has_value());
    // Still running: the window, the queue with its rows, the conversation.
    EXPECT_EQ(app.MainFrame(), frame);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(QueueWindow(app), window);
    EXPECT_EQ(Destinations(*window).size(), 3);
    EXPECT_TRUE(LogLines(QStringLiteral("request code=99")).isEmpty()) << "the conversation ended";
    EXPECT_TRUE(prompts.Texts().isEmpty()) << prompts.Texts().join(u'|').toStdString();

    // The close afterwards still writes the window where it is now.
    frame->move(frame->pos() + QPoint(40, 30));
    frame->close();
    app.ExitInstance();
    EXPECT_NE(StoredProfileValue("WindowSize", "Rect"), saved);
}

} // namespace
