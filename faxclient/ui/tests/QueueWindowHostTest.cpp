// The queue window on a list that arrives from the fake host fax program:
// the list-complete light and the progress in the status bar's first pane.

#include "faxclient/ClientStrings.h"
#include "faxclient/FaxClientClasses.h"
#include "faxclient/Qrecord.h"
#include "faxclient/QueueDoc.h"
#include "faxclient/tests/ConversationFixture.h"
#include "faxclient/ui/ClientIcons.h"
#include "faxclient/ui/MainFrame.h"
#include "faxclient/ui/QFrmWnd.h"
#include "faxclient/ui/QueueListCtrl.h"
#include "faxclient/ui/QueueView.h"
#include "faxclient/ui/tests/ClientUiTestSupport.h"
#include "tests/support/QtApplicationEnvironment.h"

#include <QDeadlineTimer>
#include <QLabel>

namespace {

class QueueWindowWithHost : public Conversation
{
protected:
    void SetUp() override
    {
        Conversation::SetUp();
        ASSERT_TRUE(m_data.isValid());
        m_xdg.Set(m_data.path());
        RegisterFaxClientClasses();
        RegisterClientStrings();
        CQrecord::ResetShared();
    }
    void TearDown() override
    {
        CQrecord::ResetShared();
        Conversation::TearDown();
    }

    ScopedRegistryFolder m_registry;
    QTemporaryDir m_data;
    ScopedEnv m_xdg{"XDG_DATA_HOME"};
};

TEST_F(QueueWindowWithHost, LightAndStatusPaneFollowTheListAsItArrives)
{
    RegisterFake(R"({"version": "3.10", "entries": [
        {"fields": {"7": "REF001", "8": "Q", "25": "Sales"}},
        {"fields": {"7": "REF002", "8": "S", "25": "Stores"}},
        {"fields": {"7": "REF003", "8": "R", "25": "Accounts"}}]})");
    auto app = StartApp();
    CQrecord::Shared().conversation = app.get();
    CMainFrame mainFrame(app.get());
    ASSERT_TRUE(mainFrame.OnCreate());
    app->SetFrame(&mainFrame);
    mainFrame.show();
    auto document = std::make_unique<CQueueDoc>(*app, mainFrame.Settings(), mainFrame, nullptr);
    std::unique_ptr<CQFrmWnd> window(static_cast<CQFrmWnd*>(CreateQueueWindow(*document, mainFrame)));
    window->show();
    ASSERT_TRUE(document->OnOpenDocument(mainFrame.Settings().DataFilePath + QStringLiteral("QUEUE.DVQ")));

    EXPECT_FALSE(window->LightShowsComplete());
    EXPECT_EQ(window->Light()->pixmap().toImage(), ClientIcon(kListArrivingIcon, 20).toImage());

    const QDeadlineTimer deadline(20000);
    long count = 0;
    while (document->RecordsReceived() == 0 && !deadline.hasExpired())
        app->OnIdle(count++);
    EXPECT_EQ(mainFrame.StatusPane(0)->text(), QStringLiteral("Receiving Queue: 1 records"));
    EXPECT_FALSE(window->LightShowsComplete());

    ASSERT_TRUE(IdleUntilSettled(*app));
    EXPECT_TRUE(window->LightShowsComplete());
    EXPECT_EQ(window->Light()->pixmap().toImage(), ClientIcon(kListCompleteIcon, 20).toImage());
    EXPECT_TRUE(mainFrame.StatusPane(0)->text().isEmpty());
    EXPECT_EQ(window->View()->List().model()->rowCount(), 3);

    document->OnCloseDocument();
    window.reset();
}

} // namespace
