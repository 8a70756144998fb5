// The queue window on a list that arrives from the fake host fax program:
// the list-complete light and the progress in the status bar's first pane.

#include "faxclient/ClientStrings.h"
#include "faxclient/FaxClientClasses.h"
#include "faxclient/Qrecord.h"
#include "faxclient/QueueDoc.h"
#include "faxclient/ui/ClientCommandIds.h"
#include "faxclient/ui/ClientDocTemplate.h"
#include "faxclient/ui/ClientIcons.h"
#include "faxclient/ui/MainFrame.h"
#include "faxclient/ui/QFrmWnd.h"
#include "faxclient/ui/QueueListCtrl.h"
#include "faxclient/ui/QueueView.h"
#include "faxclient/ui/tests/ClientHostFixture.h"
#include "faxclient/ui/tests/ClientUiTestSupport.h"
#include "tests/support/QtApplicationEnvironment.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace {

class QueueWindowWithHost : public ClientWithHost
{
protected:
    // The queue template as the program sets it up.
    void UseQueueTemplate(CQorClientApp& app, CMainFrame& mainFrame)
    {
        queueTemplate.SetFactories(
            [&]() -> std::unique_ptr<CDocument> {
                auto document =
                    std::make_unique<CQueueDoc>(app.Conversation(), mainFrame.Settings(), mainFrame, nullptr);
                CQueueDoc* opened = document.get();
                opened->SetCloseHandler([this, opened] { queueTemplate.CloseDocument(opened); });
                return document;
            },
            &CreateQueueWindow);
    }

    CClientDocTemplate queueTemplate{IDR_QUEUETYPE, QStringLiteral(".dvq")};
};

TEST_F(QueueWindowWithHost, LightAndStatusPaneFollowTheListAsItArrives)
{
    RegisterFake(R"({"version": "3.10", "entries": [
        {"fields": {"7": "REF001", "8": "Q", "25": "Sales"}},
        {"fields": {"7": "REF002", "8": "S", "25": "Stores"}},
        {"fields": {"7": "REF003", "8": "R", "25": "Accounts"}}]})");
    auto app = StartApp();
    CMainFrame mainFrame(app.get());
    ASSERT_TRUE(mainFrame.OnCreate());
    app->SetFrame(&mainFrame);
    mainFrame.show();
    auto document = std::make_unique<CQueueDoc>(app->Conversation(), mainFrame.Settings(), mainFrame, nullptr);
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

// The program ends in the middle of an answer with the list whole: the list
// is still complete (green), and the status pane and the light's tip both
// say that the program ended.
TEST_F(QueueWindowWithHost, LightAndStatusPaneAgreeAfterTheProgramEnded)
{
    RegisterFake(R"({"version": "3.10", "entries": [
        {"fields": {"7": "REF001", "8": "Q"}}, {"fields": {"7": "REF002", "8": "S"}}],
        "faults": [{"request": 10, "exitAfter": 0}]})");
    auto app = StartApp();
    CMainFrame mainFrame(app.get());
    ASSERT_TRUE(mainFrame.OnCreate());
    app->SetFrame(&mainFrame);
    mainFrame.show();
    auto document = std::make_unique<CQueueDoc>(app->Conversation(), mainFrame.Settings(), mainFrame, nullptr);
    std::unique_ptr<CQFrmWnd> window(static_cast<CQFrmWnd*>(CreateQueueWindow(*document, mainFrame)));
    window->show();
    ASSERT_TRUE(document->OnOpenDocument(mainFrame.Settings().DataFilePath + QStringLiteral("QUEUE.DVQ")));
    ASSERT_TRUE(IdleUntilSettled(*app));
    ASSERT_TRUE(window->LightShowsComplete());
    EXPECT_TRUE(window->Light()->toolTip().isEmpty());

    document->RequestDetails(document->Records().front().get());
    ASSERT_TRUE(IdleUntilSettled(*app));
    ASSERT_FALSE(app->Conversation().HostProgramRunning());
    long count = 0;
    app->OnIdle(count++);
    EXPECT_EQ(mainFrame.StatusPane(0)->text(), QStringLiteral("The host fax program has ended"));
    EXPECT_EQ(window->Light()->toolTip(), mainFrame.StatusPane(0)->text());
    EXPECT_EQ(window->LightShown(), kListCompleteIcon);

    document->OnCloseDocument();
    window.reset();
}

TEST_F(QueueWindowWithHost, ClosingTheWindowClosesTheQueueWhichKeepsItsCache)
{
    RegisterFake(R"({"version": "3.10", "entries": [{"fields": {"7": "REF001", "8": "Q"}}]})");
    auto app = StartApp();
    CMainFrame mainFrame(app.get());
    ASSERT_TRUE(mainFrame.OnCreate());
    mainFrame.Settings().Filter = QStringLiteral("CLERK");
    UseQueueTemplate(*app, mainFrame);
    const QString cache = mainFrame.Settings().DataFilePath + QStringLiteral("QUEUE.DVQ");

    CDocument* queue = queueTemplate.OpenDocumentFile(cache, mainFrame);
    ASSERT_NE(queue, nullptr);
    EXPECT_EQ(app->Conversation().QueueDocument(), dynamic_cast<CQueueDoc*>(queue));
    ASSERT_TRUE(IdleUntilSettled(*app));
    mainFrame.Settings().Filter.clear();

    queueTemplate.WindowsOf(queue).front()->close();
    QApplication::processEvents();

    EXPECT_TRUE(queueTemplate.Documents().empty());
    EXPECT_EQ(app->Conversation().QueueDocument(), nullptr);
    EXPECT_TRUE(QFile::exists(cache));
    EXPECT_EQ(mainFrame.Settings().Filter, QStringLiteral("CLERK"));
}

TEST_F(QueueWindowWithHost, HostErrorClosesTheQueueAndItsWindow)
{
    RegisterFake(R"({"version": "3.10", "faults": [{"request": 11, "reply": 80}]})");
    auto app = StartApp();
    CMainFrame mainFrame(app.get());
    ASSERT_TRUE(mainFrame.OnCreate());
    UseQueueTemplate(*app, mainFrame);
    ASSERT_NE(
        queueTemplate.OpenDocumentFile(mainFrame.Settings().DataFilePath + QStringLiteral("QUEUE.DVQ"), mainFrame),
        nullptr);

    IdleUntilSettled(*app);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_TRUE(queueTemplate.Documents().empty());
    EXPECT_TRUE(mainFrame.MdiArea()->subWindowList().isEmpty());
    EXPECT_EQ(prompts.Texts(), QStringList{QStringLiteral("Error reported by AS/400, Closing Document.")});
}

} // namespace
