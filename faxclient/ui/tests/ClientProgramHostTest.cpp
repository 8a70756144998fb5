// The client as the program starts it, against the emulated host and the
// fake host fax program: the queue opens at start-up and shows the host's
// entries, one is edited through Info and the entry dialog, the program
// ends, and the next start shows the cached rows before the host answers.

#include "faxclient/Qrecord.h"
#include "faxclient/QueueDoc.h"
#include "faxclient/tests/ConversationFixture.h"
#include "faxclient/ui/ClientApp.h"
#include "faxclient/ui/ClientCommandIds.h"
#include "faxclient/ui/ClientDocTemplate.h"
#include "faxclient/ui/ClientOptionsSheet.h"
#include "faxclient/ui/MainFrame.h"
#include "faxclient/ui/QFrmWnd.h"
#include "faxclient/ui/QueueListCtrl.h"
#include "faxclient/ui/QueueView.h"
#include "faxclient/ui/SendQueueEntryDlg.h"
#include "faxclient/ui/tests/ClientHostFixture.h"
#include "faxclient/ui/tests/ClientUiTestSupport.h"
#include "platform/ui/PromptService.h"
#include "tests/support/ComboChoices.h"
#include "tests/support/DialogControlFinder.h"
#include "tests/support/QtApplicationEnvironment.h"
#include "tests/support/RealDialogs.h"
#include "tests/support/RowNames.h"

#include "faxclient/ClientMessages.h"
#include "faxclient/ui/ClientIcons.h"
#include "platform/clientaccess/HostSetup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <optional>
#include <set>

namespace {

using kwvd::RegistryValue;

TEST_F(ClientProgramWithHost, TheQueueOpensAtStartAnEntryIsEditedAndTheNextStartShowsTheCachedRows)
{
    {
        CClientApp app;
        CQFrmWnd* window = StartWithSettledQueue(app);
        ASSERT_NE(window, nullptr);
        // Queued Date latest first; no question was asked on the way.
        EXPECT_EQ(Destinations(*window), (QStringList{u"0171 555 0101"_qs, u"0161 555 0177"_qs, u"0121 555 0199"_qs}));
        EXPECT_TRUE(prompts.Texts().isEmpty()) << prompts.Texts().join(u'|').toStdString();
        SaveScreenshot(app.MainFrame(), QStringLiteral("client-program-queue.png"));

        // Info on the queued entry (a sent one is locked); the entry dialog
        // opens when the details arrive, and the user gives it a new
        // destination.
        CQueueListCtrl& list = window->View()->List();
        list.setCurrentIndex(list.model()->index(0, 0));
        ASSERT_EQ(list.GetSelectedRecord()->GetField(7), "F00101");
        {
            RealDialogs dialogs;
            dialogs.Answer(DialogAnswer::Do(
                               [](QWidget* dialog) {
                                   QLineEdit* destination =
                                       RequireDialogControl<QLineEdit>(dialog, CSendQueueEntryDlg::IDC_DESTINATION);
                                   QTest::mouseClick(destination, Qt::LeftButton);
                                   QTest::keyClick(destination, Qt::Key_A, Qt::ControlModifier);
                                   QTest::keyClicks(destination, QStringLiteral("0171 555 0000"));
                               },
                               QStringLiteral("a new destination"))
                               .ThenButton(QStringLiteral("OK")));
            app.MainFrame()->ExecuteCommand(ID_QUEUE_INFO);
            ASSERT_TRUE(IdleUntilSettled(app));
            dialogs.Settle();
            EXPECT_EQ(dialogs.Titles(), QStringList{QStringLiteral("Send Queue Entry  - F00101")});
        }
        const QStringList updates = LogLines(QStringLiteral("request code=01"));
        ASSERT_EQ(updates.size(), 1);
        EXPECT_TRUE(updates.front().contains(QStringLiteral("key=\"F00101\" flag=Y"))) << updates.front().toStdString();
        EXPECT_EQ(Destinations(*window), (QStringList{u"0171 555 0000"_qs, u"0161 555 0177"_qs, u"0121 555 0199"_qs}));

        app.MainFrame()->close();
        app.ExitInstance();
        // The conversation ended with the frame.
        EXPECT_TRUE(WaitFor([this] { return LogLines(QStringLiteral("request code=99")).size() == 1; }));
    }

    // The host program is not started again until the first request goes
    // out; the cache fills the window first.
    CClientApp again;
    ASSERT_TRUE(again.InitInstance());
    CQFrmWnd* window = QueueWindow(again);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Destinations(*window), (QStringList{u"0171 555 0000"_qs, u"0161 555 0177"_qs, u"0121 555 0199"_qs}));
    ASSERT_TRUE(IdleUntilSettled(again));
    again.MainFrame()->close();
    again.ExitInstance();
    EXPECT_TRUE(prompts.Texts().isEmpty()) << prompts.Texts().join(u'|').toStdString();
}

// Options while the queue is open: monitoring switched on polls the host at
// once, the user name becomes the queue's filter, and the exit keeps them.
TEST_F(ClientProgramWithHost, OptionsReachTheOpenQueueAndTheExitKeepsThem)
{
    CClientApp app;
    ASSERT_TRUE(app.InitInstance());
    ASSERT_NE(QueueWindow(app), nullptr);
    ASSERT_TRUE(IdleUntilSettled(app));
    ASSERT_TRUE(LogLines(QStringLiteral("request code=60")).isEmpty());
    {
        RealDialogs dialogs;
        dialogs.Answer(DialogAnswer::Do(
                           [](QWidget* dialog) {
                               auto* sheet = dynamic_cast<CClientOptionsSheet*>(dialog);
                               ASSERT_NE(sheet, nullptr);
                               QWidget* page = sheet->GetPageView(0);
                               auto* monitor = RequireDialogControl<QCheckBox>(page, 1085);
                               monitor->setFocus();
                               QTest::keyClick(monitor, Qt::Key_Space);
                               EXPECT_TRUE(monitor->isChecked());
                               EXPECT_TRUE(RequireDialogControl<QLineEdit>(page, 1087)->isEnabled());
                               for (const auto& [id, text] : {std::pair{1087, "30"}, std::pair{1050, "brian"}}) {
                                   auto* edit = RequireDialogControl<QLineEdit>(page, id);
                                   edit->setFocus();
                                   edit->selectAll();
                                   QTest::keyClicks(edit, QString::fromLatin1(text));
                               }
                           },
                           QStringLiteral("monitoring on every 30 seconds, user brian"))
                           .ThenButton(QStringLiteral("OK")));
        app.MainFrame()->ExecuteCommand(ID_VIEW_OPTIONS);
        dialogs.Settle();
        EXPECT_EQ(dialogs.Shown().size(), 1u);
    }
    EXPECT_TRUE(WaitFor([this] { return LogLines(QStringLiteral("request code=60")).size() == 1; }));
    EXPECT_TRUE(WaitFor([this] { return LogLines(QStringLiteral("field=\"BRIAN")).size() == 1; }))
        << LogLines(QStringLiteral("request code=11")).join(u'\n').toStdString();
    ASSERT_TRUE(IdleUntilSettled(app));
    auto* queue = dynamic_cast<CQueueDoc*>(app.QueueTemplate().Documents().front());
    ASSERT_NE(queue, nullptr);
    EXPECT_EQ(queue->Filter(), "BRIAN");
    EXPECT_EQ(queue->MonitorInterval(), 30);

    app.MainFrame()->close();
    app.ExitInstance();
    EXPECT_EQ(StoredProfileValue("Options", "MsgMonitoring"), RegistryValue::Number(1));
    EXPECT_EQ(StoredProfileValue("Options", "MsgMonSecs"), RegistryValue::Number(30));
    EXPECT_EQ(StoredProfileValue("Queue", "Filter"), RegistryValue::Text(u"BRIAN"));
}

// The queue bar set to user ANN and Receive, then Options: the Queue page
// shows the queue's user and type, and OK changes the queue only where the
// user changed a value there.
struct OptionsOverBarRow
{
    const char* name;
    bool monitoring;     // monitoring on in the settings at start
    const char* user;    // typed over the page's user, or null
    const char* type;    // chosen in the page's type list, or null
    bool imagePage;      // a value of the Image page changed
    bool monitorClicked; // the page's monitoring box clicked
    std::string filter;  // the queue's afterwards
    int typeCode;
};

void PrintTo(const OptionsOverBarRow& row, std::ostream* os)
{
    *os << row.name;
}

const OptionsOverBarRow kOptionsOverBar[] = {
    {"bar_changed_sheet_untouched", false, nullptr, nullptr, false, false, "ANN", 12},
    {"only_the_image_page_changed", false, nullptr, nullptr, true, false, "ANN", 12},
    {"monitoring_on_sheet_untouched", true, nullptr, nullptr, false, false, "ANN", 12},
    {"monitoring_switched_on", false, nullptr, nullptr, false, true, "ANN", 12},
    {"monitoring_switched_off", true, nullptr, nullptr, false, true, "ANN", 12},
    {"sheets_user_changed", false, "brian", nullptr, false, false, "BRIAN", 12},
    {"type_changed", false, nullptr, "Send Log", false, false, "ANN", 21},
};

class OptionsOverTheQueueBar : public ClientProgramWithHost, public ::testing::WithParamInterface<OptionsOverBarRow>
{};

TEST_P(OptionsOverTheQueueBar, OkChangesOnlyWhatTheUserChanged)
{
    const OptionsOverBarRow& row = GetParam();
    PutProfileValue("Options", "MsgMonitoring", RegistryValue::Number(row.monitoring ? 1 : 0));
    PutProfileValue("Options", "MsgMonSecs", RegistryValue::Number(30));
    CClientApp app;
    CQFrmWnd* window = StartWithSettledQueue(app);
    ASSERT_NE(window, nullptr);
    QLineEdit* barUser = window->UserBox()->lineEdit();
    ASSERT_NE(barUser, nullptr);
    barUser->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(barUser, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(barUser, QStringLiteral("ann"));
    ChooseInList(window->TypeBox(), QStringLiteral("Receive"), ComboRoad::ArrowKeys);
    window->OnRefresh();
    ASSERT_TRUE(IdleUntilSettled(app));
    auto* queue = dynamic_cast<CQueueDoc*>(app.QueueTemplate().Documents().front());
    ASSERT_NE(queue, nullptr);
    ASSERT_EQ(queue->Filter(), "ANN");
    ASSERT_EQ(queue->QueueType(), 12);
    // The list requests: codes 11 to 13 and 21 to 23.
    const auto listRequests = [this] {
        return LogLines(QStringLiteral("request code=")).filter(QRegularExpression(QStringLiteral("code=[12][123] ")));
    };
    const qsizetype listsBefore = listRequests().size();

    QString pageUser;
    QString pageType;
    {
        RealDialogs dialogs;
        dialogs.Answer(DialogAnswer::Do(
                           [&](QWidget* dialog) {
                               auto* sheet = dynamic_cast<CClientOptionsSheet*>(dialog);
                               ASSERT_NE(sheet, nullptr);
                               QWidget* page = sheet->GetPageView(0);
                               auto* user = RequireDialogControl<QLineEdit>(page, 1050);
                               auto* type = RequireDialogControl<QComboBox>(page, 1057);
                               pageUser = user->text();
                               pageType = type->currentText();
                               if (row.user) {
                                   user->setFocus(Qt::MouseFocusReason);
                                   QTest::keyClick(user, Qt::Key_A, Qt::ControlModifier);
                                   QTest::keyClicks(user, QString::fromLatin1(row.user));
                               }
                               if (row.type)
                                   ChooseInList(type, QString::fromLatin1(row.type), ComboRoad::ArrowKeys);
                               if (row.monitorClicked) {
                                   auto* monitor = RequireDialogControl<QCheckBox>(page, 1085);
                                   monitor->setFocus(Qt::MouseFocusReason);
                                   QTest::keyClick(monitor, Qt::Key_Space);
                               }
                               if (row.imagePage) {
                                   QListWidget* pages = sheet->NavigationList();
                                   const QList<QListWidgetItem*> image =
                                       pages->findItems(QStringLiteral("Image"), Qt::MatchExactly);
                                   ASSERT_EQ(image.size(), 1);
                                   QTest::mouseClick(pages->viewport(), Qt::LeftButton, {},
                                                     pages->visualItemRect(image.front()).center());
                                   auto* maxNew = RequireDialogControl<QCheckBox>(sheet->GetPageView(1), 1023);
                                   maxNew->setFocus(Qt::MouseFocusReason);
                                   QTest::keyClick(maxNew, Qt::Key_Space);
                               }
                           },
                           QString::fromLatin1(row.name))
                           .ThenButton(QStringLiteral("OK")));
        app.MainFrame()->ExecuteCommand(ID_VIEW_OPTIONS);
        dialogs.Settle();
        EXPECT_EQ(dialogs.Titles(), QStringList{QStringLiteral("Options")});
    }
    ASSERT_TRUE(IdleUntilSettled(app));

    EXPECT_EQ(pageUser.toStdString(), "ANN");
    EXPECT_EQ(pageType.toStdString(), "Receive");
    EXPECT_EQ(queue->Filter(), row.filter);
    EXPECT_EQ(queue->QueueType(), row.typeCode);
    EXPECT_EQ(window->TypeBox()->currentText().toStdString(), row.type ? row.type : "Receive");
    const QStringList lists = listRequests().mid(listsBefore);
    const bool changed = row.user || row.type;
    EXPECT_EQ(lists.size(), changed ? 1 : 0) << lists.join(u'\n').toStdString();
    if (changed && lists.size() == 1) {
        EXPECT_TRUE(lists.front().contains(QStringLiteral("code=%1").arg(row.typeCode))
                    && lists.front().contains(QString::fromStdString("field=\"" + row.filter)))
            << lists.front().toStdString();
    }
    app.MainFrame()->close();
    app.ExitInstance();
}

INSTANTIATE_TEST_SUITE_P(Rows, OptionsOverTheQueueBar, ::testing::ValuesIn(kOptionsOverBar), NamedByRow);

TEST_F(ClientProgramWithHost, AHostThatCannotBeReachedAtStartLeavesTheCachedRowsAndRefreshReconnects)
{
    {
        CClientApp app;
        ASSERT_TRUE(app.InitInstance());
        ASSERT_TRUE(IdleUntilSettled(app));
        app.MainFrame()->close();
        app.ExitInstance();
        ASSERT_TRUE(WaitFor([this] { return LogLines(QStringLiteral("request code=99")).size() == 1; }));
    }
    QString error;
    ASSERT_TRUE(kwvd::clientaccess::SetSystemFaults(QString::fromLatin1(kSystem), false, false, &error));

    RealDialogs dialogs;
    // The start first offers to choose another system; the user keeps this one.
    // The user keeps this system knowing it cannot be reached: no second box says so.
    dialogs.Answer(DialogAnswer::Button(QStringLiteral("No")).ForText(QStringLiteral("Select the AS/400")));
    CClientApp app;
    ASSERT_TRUE(app.InitInstance());
    dialogs.Settle();
    EXPECT_EQ(dialogs.Texts(),
              QStringList{
                  QStringLiteral("The system KWVDSYS cannot be reached.\n\nSelect the AS/400 system to connect to?")});
    CQFrmWnd* window = QueueWindow(app);
    ASSERT_NE(window, nullptr) << "the queue window opens on QUEUE.DVQ";
    EXPECT_EQ(Destinations(*window), (QStringList{u"0171 555 0101"_qs, u"0161 555 0177"_qs, u"0121 555 0199"_qs}));
    EXPECT_EQ(window->LightShown(), kListOfflineIcon);
    app.MainFrame()->UpdateStatusPanes();
    EXPECT_TRUE(app.MainFrame()->StatusPane(0)->text().startsWith(QStringLiteral("Not connected")));
    EXPECT_TRUE(app.MainFrame()->StatusPane(2)->text().isEmpty()) << "not BUSY";
    SaveScreenshot(app.MainFrame(), QStringLiteral("client-program-not-connected.png"));

    ASSERT_TRUE(kwvd::clientaccess::SetSystemFaults(QString::fromLatin1(kSystem), true, false, &error));
    window->OnRefresh();
    ASSERT_TRUE(IdleUntilSettled(app));
    window->SyncLight();
    EXPECT_EQ(window->LightShown(), kListCompleteIcon);
    EXPECT_TRUE(app.MainFrame()->StatusPane(0)->text().isEmpty());
    dialogs.Settle();
    EXPECT_EQ(dialogs.Shown().size(), 1u) << "the question at start and no box after it";
    app.MainFrame()->close();
    app.ExitInstance();
}

// The client against a host whose store is on a memory file system when
// there is one. The client's queues are forced to disk, as it asks the
// host: on a disk each reply costs the disk two trips (the entry, then the
// folder naming it), 10 to 16 ms here, which for thousands of replies is
// minutes of the disk's time and says nothing of the rows.
class ClientProgramWithLargeQueue : public ClientProgramWithHost
{
protected:
    void SetUp() override
    {
        if (QFileInfo(QStringLiteral("/dev/shm")).isDir()) {
            m_memory.emplace(QStringLiteral("/dev/shm/kwvd-large-queue-XXXXXX"));
            if (m_memory->isValid())
                m_store.Set(m_memory->path());
        }
        ClientProgramWithHost::SetUp();
    }

    std::optional<QTemporaryDir> m_memory;
    ScopedEnv m_store{"KWVD_EMUHOST"};
};

// A queue of 10,000 entries, as a busy fax server lists it, loaded at start
// in blocks of the default size: the document holds every entry once, in
// the host's order, each field as the host listed it, and the window shows
// each of them in a row of its own.
TEST_F(ClientProgramWithLargeQueue, TenThousandEntriesArriveRowByRowAsTheHostListedThem)
{
    constexpr int kEntries = 10000;
    struct Listed
    {
        QString ref, status, user, destination, attention;
        int group, retries;
        QDateTime queued;
    };
    const QDate firstDay(2026, 1, 1);
    std::vector<Listed> listed;
    QJsonArray entries;
    for (int i = 0; i < kEntries; ++i) {
        Listed entry{QStringLiteral("F%1").arg(i + 1, 5, 10, QLatin1Char('0')),
                     QString(QLatin1Char("QSRAW"[i % 5])),
                     QStringLiteral("USER%1").arg(i % 37),
                     QStringLiteral("0171 555 %1").arg(i, 4, 10, QLatin1Char('0')),
                     QStringLiteral("Department %1").arg(i % 101),
                     i % 1000,
                     i % 100,
                     QDateTime(firstDay.addDays(i % 300), QTime(0, 0).addSecs(i * 7 % 86400))};
        QJsonObject fields{{u"Ref"_qs, entry.ref},
                           {u"Status"_qs, entry.status},
                           {u"User"_qs, entry.user},
                           {u"Destination"_qs, entry.destination},
                           {u"Attention"_qs, entry.attention},
                           {u"Group"_qs, entry.group},
                           {u"Retry Count"_qs, entry.retries},
                           {u"Queued Date"_qs, entry.queued.date().toString(Qt::ISODate)},
                           {u"Queued Time"_qs, entry.queued.time().toString(u"HH:mm:ss"_qs)}};
        entries.append(QJsonObject{{u"fields"_qs, fields}});
        listed.push_back(entry);
    }
    RegisterFake(QJsonDocument(QJsonObject{{u"version"_qs, u"3.10"_qs},
                                           {u"hostTime"_qs, u"2026-12-12T09:30:00"_qs},
                                           {u"marker"_qs, u"#"_qs},
                                           {u"entries"_qs, entries}})
                     .toJson(QJsonDocument::Compact));

    CClientApp app;
    ASSERT_TRUE(app.InitInstance());
    CQFrmWnd* window = QueueWindow(app);
    ASSERT_NE(window, nullptr);
    auto* queue = dynamic_cast<CQueueDoc*>(app.QueueTemplate().Documents().front());
    ASSERT_NE(queue, nullptr);
    ASSERT_TRUE(IdleUntilSettled(app, 60)) << queue->RecordsReceived() << " entries arrived";
    EXPECT_TRUE(queue->IsListComplete());
    EXPECT_TRUE(prompts.Texts().isEmpty()) << prompts.Texts().join(u'|').toStdString();

    // Numbers show as the sign and every digit the field holds.
    const auto number = [](int value, int digits) {
        return "0" + QString::number(value).rightJustified(digits, u'0').toStdString();
    };
    const std::vector<std::unique_ptr<CQrecord>>& records = queue->Records();
    ASSERT_EQ(records.size(), listed.size());
    for (std::size_t i = 0; i < listed.size(); ++i) {
        CQrecord& record = *records[i];
        const Listed& entry = listed[i];
        SCOPED_TRACE(entry.ref.toStdString());
        ASSERT_EQ(record.GetField(7), entry.ref.toStdString()) << "row " << i << " out of the host's order";
        EXPECT_EQ(record.GetField(8), entry.status.toStdString());
        EXPECT_EQ(record.GetField(4), entry.user.toStdString());
        EXPECT_EQ(record.GetField(23), entry.destination.toStdString());
        EXPECT_EQ(record.GetField(25), entry.attention.toStdString());
        EXPECT_EQ(record.GetField(6), number(entry.group, 5));
        EXPECT_EQ(record.GetField(18), number(entry.retries, 3));
        EXPECT_EQ(record.GetDateTime(12), entry.queued);
    }

    // Every record in a row of its own, none left out.
    CQueueListCtrl& list = window->View()->List();
    ASSERT_EQ(list.model()->rowCount(), kEntries);
    std::set<const CQrecord*> shown;
    for (int row = 0; row < kEntries; ++row)
        shown.insert(list.RecordAt(row));
    std::set<const CQrecord*> held;
    for (const auto& record : records)
        held.insert(record.get());
    EXPECT_EQ(shown, held);

    app.MainFrame()->close();
    app.ExitInstance();
}

} // namespace
