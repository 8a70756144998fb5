// The host program answers a list past its bound while a modal window of the
// client is up: the conversation's own box about the silence, the entry
// dialog of Record > Info, Options, the fax directory. Each window is the
// program's own, opened as the user opens it and answered with real events.
// The late answer is read while the window is still up: the list given up at
// the bound takes it after all, the light turns green under the window, and
// the list is not asked again.

#include "faxclient/ClientMessages.h"
#include "faxclient/QueueDoc.h"
#include "faxclient/ui/ClientApp.h"
#include "faxclient/ui/ClientCommandIds.h"
#include "faxclient/ui/ClientIcons.h"
#include "faxclient/ui/MainFrame.h"
#include "faxclient/ui/QFrmWnd.h"
#include "faxclient/ui/QueueListCtrl.h"
#include "faxclient/ui/QueueView.h"
#include "faxclient/ui/tests/ClientHostFixture.h"
#include "tests/support/QtApplicationEnvironment.h"
#include "tests/support/RealDialogs.h"
#include "tests/support/RowNames.h"

#include <QTest>

namespace {

constexpr std::chrono::milliseconds kBound{600};
// The Refresh's list is answered this long after it was asked.
constexpr int kLateMs = 2500;

// The fixture with the Refresh's list (the second 11) answered kLateMs late:
// silentMs reading on meanwhile, delayMs busy.
QByteArray WithLateRefresh(QByteArray fixture, const char* how)
{
    fixture.chop(1);
    return fixture + R"(, "faults": [{"request": 11, "skip": 1, "times": 1, ")" + how
           + "\": " + QByteArray::number(kLateMs) + "}]}";
}

struct ModalRow
{
    const char* name;
    // The command that opens the window after the silence box was
    // answered; 0: the silence box itself is the window.
    UINT command;
    // How the user leaves the window once the answer was read.
    const char* leaveWith;
};

void PrintTo(const ModalRow& row, std::ostream* os)
{
    *os << row.name;
}

class LateAnswerUnderModal : public ClientProgramWithHost, public ::testing::WithParamInterface<ModalRow>
{
protected:
    // The opening list is answered at once, the Refresh's list late.
    QByteArray QueueFixture() const override
    {
        return WithLateRefresh(ClientProgramWithHost::QueueFixture(), "silentMs");
    }
};

TEST_P(LateAnswerUnderModal, TheAnswerIsReadWhileTheWindowIsUp)
{
    const ModalRow& row = GetParam();
    CClientApp app;
    app.Conversation().SetRequestBound(kBound);
    CQFrmWnd* window = StartWithSettledQueue(app);
    ASSERT_NE(window, nullptr);
    CQueueListCtrl& list = window->View()->List();
    list.setCurrentIndex(list.model()->index(0, 0));

    const QString silence = QString::fromLatin1(kMsgProgramSilent).section(u'%', 1, 1).mid(1);
    bool readUnderWindow = false;
    bool lightUnderWindow = false;
    const DialogAnswer waitForTheAnswer = DialogAnswer::Do(
        [&](QWidget*) {
            // The program's idle passes go on under the window, as the user
            // waits.
            const auto listEnds = [&] { return LogLines(QStringLiteral("reply code=98 key=\"QUEUE1\"")).size(); };
            if (!QTest::qWaitFor([&] { return listEnds() == 2; }, kLateMs + 6000))
                return;
            // Then a read finds the receive queue empty.
            const long reads = app.Conversation().IdleReads();
            readUnderWindow = QTest::qWaitFor(
                [&] { return app.Conversation().IdleReads() > reads && !app.Conversation().LastIdleReadTookMessage(); },
                3000);
            // The list takes the late answer: green under the window, with
            // no second ask.
            window->SyncLight();
            lightUnderWindow = window->LightShown() == kListCompleteIcon;
        },
        QStringLiteral("wait for the late answer"));
    RealDialogs::Bounds bounds;
    // The answer waits under the window for as long as the user would.
    bounds.openAfterAnswerMs = kLateMs + 8000;
    RealDialogs dialogs(RealDialogs::Prompts::Install, bounds);
    if (row.command == 0) {
        dialogs.Answer(DialogAnswer(waitForTheAnswer).ThenButton(QStringLiteral("OK")).ForText(silence));
    } else {
        dialogs.Answer(DialogAnswer::Button(QStringLiteral("OK")).ForText(silence));
        dialogs.Answer(DialogAnswer(waitForTheAnswer).ThenButton(QString::fromLatin1(row.leaveWith)));
    }
    window->OnRefresh();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return dialogs.Count() >= 1 && QApplication::activeModalWidget() == nullptr; }, kLateMs));
    if (row.command != 0) {
        ASSERT_EQ(LogLines(QStringLiteral("reply code=98 key=\"QUEUE1\"")).size(), 1) << "the late answer came early";
        // Info opens the entry dialog when the details arrive; the others
        // open at once.
        app.MainFrame()->ExecuteCommand(row.command);
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialogs.Count() >= 2; }, kLateMs));
    }
    dialogs.Settle();
    EXPECT_TRUE(readUnderWindow) << "the late answer waited until the window was closed";
    EXPECT_TRUE(lightUnderWindow) << "the light was not green under the window after the late answer came whole";
    EXPECT_EQ(dialogs.Count(), row.command == 0 ? 1 : 2) << dialogs.Texts().join(u'|').toStdString();

    // The list the silence cut is asked again, and comes whole.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            auto* queue = dynamic_cast<CQueueDoc*>(app.QueueTemplate().Documents().front());
            return queue != nullptr && queue->IsListComplete() && app.Conversation().PendingRequests() == 0;
        },
        kLateMs + 6000));
    window->SyncLight();
    EXPECT_EQ(window->LightShown(), kListCompleteIcon);
    EXPECT_EQ(LogLines(QStringLiteral("request code=11")).size(), 2)
        << "the list was asked again after its answer came";
    app.MainFrame()->close();
    app.ExitInstance();
}

const ModalRow kModalRows[] = {
    {"TheSilenceBox", 0, "OK"},
    {"TheEntryDialogOfInfo", ID_QUEUE_INFO, "Cancel"},
    {"Options", ID_VIEW_OPTIONS, "Cancel"},
    {"TheFaxDirectory", ID_DIRECTORY, "Cancel"},
};

INSTANTIATE_TEST_SUITE_P(Windows, LateAnswerUnderModal, ::testing::ValuesIn(kModalRows), NamedByRow);

// The program is busy past the bound of a list, and Refresh asks again: the
// box that says the new list waits closes by itself once the program is free
// and the list goes out, as the user would expect of a box whose news is
// stale.
class BusyProgramWaitBox : public ClientProgramWithHost
{
protected:
    QByteArray QueueFixture() const override
    {
        return WithLateRefresh(ClientProgramWithHost::QueueFixture(), "delayMs");
    }
};

TEST_F(BusyProgramWaitBox, TheWaitsBoxClosesOnceTheListGoesOut)
{
    CClientApp app;
    app.Conversation().SetRequestBound(kBound);
    CQFrmWnd* window = StartWithSettledQueue(app);
    ASSERT_NE(window, nullptr);

    const QString silence = QString::fromLatin1(kMsgProgramSilent).section(u'%', 1, 1).mid(1);
    const QString waits = QString::fromLatin1(kMsgRequestWaits).section(u'%', 1, 1).mid(1).left(30);
    bool closedByItself = false;
    RealDialogs::Bounds bounds;
    bounds.openAfterAnswerMs = kLateMs + 4000;
    RealDialogs dialogs(RealDialogs::Prompts::Install, bounds);
    dialogs.Answer(DialogAnswer::Button(QStringLiteral("OK")).ForText(silence));
    dialogs.Answer(
        DialogAnswer::Do(
            [&](QWidget* box) { closedByItself = QTest::qWaitFor([&] { return !box->isVisible(); }, kLateMs + 3000); },
            QStringLiteral("wait for the program"))
            .ForText(waits));
    window->OnRefresh();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return dialogs.Count() >= 1 && QApplication::activeModalWidget() == nullptr; }, kLateMs));
    window->OnRefresh();
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogs.Count() >= 2; }, kLateMs + 3000)) << "no box said the list waits";
    dialogs.Settle();
    EXPECT_TRUE(closedByItself) << "the box stayed open after the list it spoke of went out";
    EXPECT_EQ(dialogs.Count(), 2) << dialogs.Texts().join(u'|').toStdString();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            auto* queue = dynamic_cast<CQueueDoc*>(app.QueueTemplate().Documents().front());
            return queue != nullptr && queue->IsListComplete() && app.Conversation().PendingRequests() == 0;
        },
        kLateMs + 6000));
    app.MainFrame()->close();
    app.ExitInstance();
}

} // namespace
