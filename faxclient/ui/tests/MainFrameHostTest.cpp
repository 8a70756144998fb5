// The main frame beside a conversation with the fake host fax program: the
// BUSY pane while requests are outstanding, the host's clock after the
// handshake, and a system set without its image path asked for again.

#include "faxclient/HostProtocol.h"
#include "faxclient/ui/MainFrame.h"
#include "faxclient/ui/SelectSystemDlg.h"
#include "faxclient/ui/tests/ClientHostFixture.h"
#include "faxclient/ui/tests/ClientUiTestSupport.h"
#include "platform/framework/Clock.h"
#include "platform/registry/RegistryStore.h"
#include "tests/support/QtApplicationEnvironment.h"
#include "tests/support/RealDialogs.h"

#include <QLabel>

namespace {

using FrameWithHost = ClientWithHost;

TEST_F(FrameWithHost, BusyWhileRequestsAreOutstandingAndTheClockOnHostTime)
{
    // The host's clock runs 62 minutes ahead of this one.
    const QDateTime pcNow(QDate(2025, 3, 14), QTime(9, 18, 30), Qt::LocalTime);
    const kwvd::FixedClock clock(pcNow);
    RegisterFake(R"({"version": "3.10", "hostTime": "2025-03-14T10:20:30", "marker": "#", "idleSeconds": 60})");
    auto app = StartApp();
    CMainFrame mainFrame(app.get());
    ASSERT_TRUE(mainFrame.OnCreate());
    app->SetFrame(&mainFrame);
    QLabel* busy = mainFrame.StatusPane(2);
    QLabel* clockPane = mainFrame.StatusPane(3);
    mainFrame.UpdateStatusPanes();
    EXPECT_TRUE(busy->text().isEmpty());
    EXPECT_FALSE(busy->isEnabled());
    EXPECT_EQ(clockPane->text(), QStringLiteral(" 09:18 "));

    RecordingDocument monitor("Q1MONR");
    app->Conversation().SetQueueDocument(&monitor);
    ASSERT_TRUE(
        app->Conversation().SendHostRequest(kHostMonitorPoll, std::nullopt, QByteArray("Q1MONR"), 'N', std::nullopt));
    mainFrame.UpdateStatusPanes();
    EXPECT_EQ(busy->text(), QStringLiteral("BUSY"));
    EXPECT_TRUE(busy->isEnabled());

    ASSERT_TRUE(IdleUntilSettled(*app));
    mainFrame.UpdateStatusPanes();
    EXPECT_TRUE(busy->text().isEmpty());
    EXPECT_FALSE(busy->isEnabled());
    EXPECT_EQ(mainFrame.HostTimeOffset(), app->Conversation().HostTimeOffset());
    EXPECT_EQ(clockPane->text(),
              pcNow.addSecs(app->Conversation().HostTimeOffset()).toString(QStringLiteral(" HH:mm ")));
    EXPECT_EQ(clockPane->text(), QStringLiteral(" 10:20 "));
    app->Conversation().SetQueueDocument(nullptr);
}

TEST_F(FrameWithHost, ASystemWithoutItsImagePathIsAskedForAgainAtTheFirstRequest)
{
    kwvd::clientaccess::HostSystem other;
    other.name = QStringLiteral("OTHERSYS");
    other.ccsid = 285;
    other.userId = QStringLiteral("FAXUSER");
    QString error;
    ASSERT_TRUE(kwvd::clientaccess::AddSystem(other, false, &error)) << error.toStdString();
    kwvd::RegistryStore& store = kwvd::RegistryStore::Instance();
    const auto access = store.CreateKey(HKEY_CURRENT_USER, ClientProfileKeyPath() + QStringLiteral("\\ClientAccess"));
    ASSERT_TRUE(access);
    store.WriteValue(*access, u"SystemName", kwvd::RegistryValue::Text(QString::fromLatin1(kSystem)));
    store.WriteValue(*access, u"SharedFolder", kwvd::RegistryValue::Text(u"\\\\KWVDSYS\\QDLS\\DARVEL\\"));

    CMainFrame mainFrame;
    ASSERT_TRUE(mainFrame.OnCreate());
    EXPECT_TRUE(mainFrame.Settings().SystemName.isEmpty());
    // What start-up copies from the frame.
    ConversationSettings settings = Settings();
    settings.systemName = mainFrame.Settings().SystemName;
    auto app = std::make_unique<CQorClientApp>();
    app->SetFrame(&mainFrame);
    app->CopySettings(settings);

    RealDialogs dialogs;
    dialogs.Answer(DialogAnswer::Button(QStringLiteral("Cancel")));
    EXPECT_FALSE(
        app->Conversation().SendHostRequest(kHostMonitorPoll, std::nullopt, QByteArray("Q1MONR"), 'N', std::nullopt));
    dialogs.Settle();
    EXPECT_EQ(dialogs.Titles(), QStringList{QStringLiteral("Select AS/400")}) << "asked once, and no box after it";
}

} // namespace
