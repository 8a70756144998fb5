// The client's help page answers every control the client's windows show:
// F1 on a control asks for its topic (the control's id + 0x50000), and each
// dialog has a topic of its own (its template id + 0x20000).

#include "faxclient/Qrecord.h"
#include "faxclient/ui/AdvancedDirDlg.h"
#include "faxclient/ui/AdvancedEntryDlg.h"
#include "faxclient/ui/ClientAboutDlg.h"
#include "faxclient/ui/ClientCommandIds.h"
#include "faxclient/ui/ColumnsDlg.h"
#include "faxclient/ui/MainFrame.h"
#include "faxclient/ui/MessageMonitorDlg.h"
#include "faxclient/ui/MessageWnd.h"
#include "faxclient/ui/NotifyDlg.h"
#include "faxclient/ui/SelectSystemDlg.h"
#include "faxclient/ui/SendQueueEntryDlg.h"
#include "faxclient/ui/ZoomDlg.h"
#include "shared/faxdialogs/DirControlDlg.h"
#include "tests/support/HelpPageLabels.h"
#include "tests/support/QtApplicationEnvironment.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/ScopedPrompts.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace {

std::set<QString> PageTopics()
{
    QFile file(QStringLiteral(KWVD_SOURCE_DIR "/faxclient/help/index.html"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    std::set<QString> topics;
    const QString text = QString::fromUtf8(file.readAll());
    static const QRegularExpression id(QStringLiteral("id=\"(topic-\\d+)\""));
    for (auto it = id.globalMatch(text); it.hasNext();)
        topics.insert(it.next().captured(1));
    return topics;
}

QString Topic(DWORD context)
{
    return QStringLiteral("topic-%1").arg(context);
}

// The controls of a window that F1 can reach: every child named by its id.
std::vector<int> NumberedControls(const QWidget& window)
{
    std::vector<int> ids;
    for (const QWidget* child : window.findChildren<QWidget*>()) {
        bool numbered = false;
        const int id = child->objectName().toInt(&numbered);
        if (numbered && id > 2)
            ids.push_back(id);
    }
    return ids;
}

class ClientHelpPageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_data.isValid());
        m_xdg.Set(m_data.path());
        m_frame = std::make_unique<CMainFrame>(nullptr);
        ASSERT_TRUE(m_frame->OnCreate());
    }

    ScopedRegistryFolder m_registry;
    QTemporaryDir m_data;
    ScopedEnv m_xdg{"XDG_DATA_HOME"};
    ScopedPromptAnswers m_prompts;
    std::unique_ptr<CMainFrame> m_frame;
};

TEST_F(ClientHelpPageTest, EveryDialogAndEachOfItsControlsHasATopic)
{
    const std::set<QString> topics = PageTopics();
    CQorDir directory(DirVariant::Client);
    CSendQueueEntryDlg entry;
    CAdvancedEntryDlg advanced;
    CNotifyDlg notify(*m_frame);
    CColumnsDlg columns;
    CZoomDlg zoom(100, false);
    CSelectSystemDlg system;
    CClientAboutDlg about;
    CAdvancedDirDlg advancedDirectory(directory);
    CDirControlDlg directoryControl(DirVariant::Client, directory);
    CMessageMonitorDlg monitor(nullptr, [] {});
    CMessageWnd messages(m_frame.get());
    struct Row
    {
        const char* name;
        const QWidget& window;
        UINT dialogId; // 0: a window without a template of its own
    };
    const Row rows[] = {
        {"send queue entry", entry, CSendQueueEntryDlg::IDD},
        {"advanced entry", advanced, CAdvancedEntryDlg::IDD},
        {"notify", notify, CNotifyDlg::IDD},
        {"columns", columns, CColumnsDlg::IDD},
        {"zoom", zoom, CZoomDlg::IDD},
        {"select system", system, CSelectSystemDlg::IDD},
        {"about", about, CClientAboutDlg::IDD},
        {"advanced directory", advancedDirectory, CAdvancedDirDlg::IDD},
        {"directory", directoryControl, CDirControlDlg::Ids(DirVariant::Client).dialog},
        {"message monitor", monitor, CMessageMonitorDlg::IDD},
        {"message window", messages, CMessageWnd::IDD},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_TRUE(topics.count(Topic(0x20000 + row.dialogId))) << "no topic for the dialog " << row.dialogId;
        const std::vector<int> controls = NumberedControls(row.window);
        EXPECT_FALSE(controls.empty());
        for (const int id : controls)
            EXPECT_TRUE(topics.count(Topic(0x50000 + DWORD(id)))) << "no topic for control " << id;
    }
    // The main window, and what its queue and fax windows hold.
    EXPECT_TRUE(topics.count(Topic(0x20000 + IDR_MAINFRAME)));
}

// Each dialog's topic names what the dialog shows: its labels, boxes,
// buttons and the choices of its short lists, as the string table words them.
TEST_F(ClientHelpPageTest, EachDialogsTopicNamesWhatTheDialogShows)
{
    const QString page = QStringLiteral(KWVD_SOURCE_DIR "/faxclient/help/index.html");
    CQrecord record;
    CSendQueueEntryDlg entry;
    entry.SetRecord(&record);
    CAdvancedEntryDlg advanced;
    CNotifyDlg notify(*m_frame);
    CColumnsDlg columns;
    CZoomDlg zoom(100, false);
    struct Row
    {
        const char* name;
        QWidget& window;
        UINT dialogId;
    };
    const Row rows[] = {
        {"send queue entry", entry, CSendQueueEntryDlg::IDD},
        {"advanced entry", advanced, CAdvancedEntryDlg::IDD},
        {"notify", notify, CNotifyDlg::IDD},
        {"columns", columns, CColumnsDlg::IDD},
        {"zoom", zoom, CZoomDlg::IDD},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Shown, as the user meets it: its lists are filled then.
        row.window.show();
        ExpectTopicNamesLabels(page, Topic(0x20000 + row.dialogId), row.window);
    }
}

} // namespace
