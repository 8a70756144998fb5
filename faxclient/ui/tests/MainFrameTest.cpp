// The client's main frame offscreen: a fresh profile, what closing writes,
// the message window and the status panes, the toolbar and menus following
// the active view, resizing, help, Print Setup, the Options sheet and the
// toolkit's progress bar.

#include "faxclient/ui/MainFrame.h"
#include "faxclient/ClientStrings.h"
#include "faxclient/FaxDoc.h"
#include "faxclient/ui/ClientCommandIds.h"
#include "faxclient/ui/ClientOptionsSheet.h"
#include "faxclient/ui/ClientPictures.h"
#include "faxclient/ui/ImageOptionsPage.h"
#include "faxclient/ui/MessageWnd.h"
#include "faxclient/ui/QueueOptionsPage.h"
#include "faxclient/ui/ZoomDlg.h"
#include "faxclient/ui/tests/ClientHostFixture.h"
#include "faxclient/ui/tests/ClientUiTestSupport.h"
#include "platform/app/CommandRouter.h"
#include "platform/app/DialogHelpKey.h"
#include "platform/framework/Clock.h"
#include "platform/registry/RegistryStore.h"
#include "tests/support/CommandPictureLooks.h"
#include "tests/support/CrashHelper.h"
#include "tests/support/DialogControlFinder.h"
#include "tests/support/HelpPagesShown.h"
#include "tests/support/QtApplicationEnvironment.h"
#include "tests/support/RealDialogs.h"
#include "tests/support/RowNames.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/ScopedPrompts.h"

#include <QCheckBox>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QShowEvent>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QUrl>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <ostream>
#include <set>

namespace {

using kwvd::RegistryStore;
using kwvd::RegistryValue;

// A view that says what kind it is, as the queue and fax views do.
class KindView : public QWidget, public CClientViewKind
{
public:
    explicit KindView(ToolbarLayout layout) : m_layout(layout) {}
    ToolbarLayout ViewLayout() const override { return m_layout; }

private:
    ToolbarLayout m_layout;
};

class MainFrameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_data.isValid());
        m_xdg.Set(m_data.path());
    }

    // A frame made as the application makes it, placed from its settings.
    std::unique_ptr<CMainFrame> MakeFrame(CQorClientApp* app = nullptr)
    {
        auto frame = std::make_unique<CMainFrame>(app);
        EXPECT_TRUE(frame->OnCreate());
        // As the program places it: the rectangle's corner is the frame's.
        const QRect rect = frame->Settings().Rect.ToQRect();
        frame->resize(rect.size());
        frame->move(rect.topLeft());
        return frame;
    }

    static QMdiSubWindow* AddView(CMainFrame& frame, QWidget* view)
    {
        QMdiSubWindow* child = frame.MdiArea()->addSubWindow(view);
        child->show();
        frame.MdiArea()->setActiveSubWindow(child);
        QApplication::processEvents();
        return child;
    }

    static std::vector<UINT> ToolbarIds(const CMainFrame& frame)
    {
        std::vector<UINT> ids;
        for (const QAction* action : frame.ToolBar()->actions())
            ids.push_back(CommandIdOf(action));
        return ids;
    }

    static std::set<UINT> MenuIds(const CMainFrame& frame)
    {
        std::set<UINT> ids;
        std::function<void(const QMenu*)> walk = [&](const QMenu* menu) {
            for (const QAction* action : menu->actions()) {
                if (action->menu() != nullptr)
                    walk(action->menu());
                else if (!action->isSeparator())
                    ids.insert(CommandIdOf(action));
            }
        };
        for (const QAction* top : frame.menuBar()->actions())
            if (top->menu() != nullptr)
                walk(top->menu());
        return ids;
    }

    ScopedRegistryFolder m_registry;
    QTemporaryDir m_data;
    ScopedEnv m_xdg{"XDG_DATA_HOME"};
    ScopedPromptAnswers prompts;
    HelpPagesShown m_help;
    std::vector<QUrl>& opened = m_help.pages;
};

TEST_F(MainFrameTest, AFreshProfileOpensWithTheDefaultsAndNoBox)
{
    auto frame = MakeFrame();
    EXPECT_TRUE(prompts->Recorded().empty());
    EXPECT_EQ(frame->geometry(), QRect(10, 10, 490, 390));
    EXPECT_FALSE(frame->ToolBar()->isHidden());
    EXPECT_FALSE(frame->statusBar()->isHidden());
    EXPECT_EQ(frame->Settings().Queue_Toolbar, 1);
    EXPECT_EQ(frame->Settings().ShowMessages, 1);
    EXPECT_EQ(frame->Settings().MsgMonitoring, 0);
    EXPECT_EQ(frame->Settings().MaxQRecords, 50);
    EXPECT_EQ(frame->Settings().MaxIdle, 500);
    ASSERT_NE(frame->MessageWindow(), nullptr);
    EXPECT_FALSE(frame->MessageWindow()->isVisible());
    EXPECT_EQ(frame->MenuResource(), IDR_MAINFRAME);
    // Reading the profile wrote nothing.
    EXPECT_FALSE(QFile::exists(m_registry.FilePath(QStringLiteral("user.reg"))));
    frame->show();
    SaveScreenshot(frame.get(), QStringLiteral("client-main-frame.png"));
}

TEST_F(MainFrameTest, ClosingSavesThePlacementTheBarsAndClientDat)
{
    {
        auto frame = MakeFrame();
        frame->show();
        frame->ExecuteCommand(ID_VIEW_TOOLBAR);
        frame->AddUserName(QStringLiteral("JSMITH"));
        EXPECT_TRUE(frame->close());
    }
    EXPECT_EQ(StoredProfileValue("WindowSize", "Rect"), RegistryValue::Text(u"0010 0010 0500 0400"));
    EXPECT_EQ(StoredProfileValue("WindowSize", "Toolbar"), RegistryValue::Number(0));
    EXPECT_EQ(StoredProfileValue("WindowSize", "Iconic"), RegistryValue::Number(0));
    EXPECT_FALSE(StoredProfileValue("ClientAccess", "Library"));
    EXPECT_TRUE(QFile::exists(m_data.filePath(QStringLiteral("Qorvane/Darvel Client/CLIENT.DAT"))));

    // The next start keeps the toolbar hidden and knows the user.
    auto again = MakeFrame();
    EXPECT_TRUE(again->ToolBar()->isHidden());
    EXPECT_EQ(again->UserNames(), std::vector<std::string>{"JSMITH"});
    EXPECT_TRUE(prompts->Recorded().empty());
}

TEST_F(MainFrameTest, CoordinatesOutsideTheRectTextAreHeldWithinIt)
{
    auto frame = MakeFrame();
    // Told it was shown (a frame never shown keeps the saved place), with a
    // place no screen reaches.
    QShowEvent shown;
    QApplication::sendEvent(frame.get(), &shown);
    frame->setGeometry(QRect(-1500, 20, 12000, 300));
    frame->OnDestroy();
    EXPECT_EQ(StoredProfileValue("WindowSize", "Rect"), RegistryValue::Text(u"-999 0020 9999 0320"));
}

TEST_F(MainFrameTest, ADamagedClientDatIsReportedOnceAndNeverStopsTheWindow)
{
    const QString folder = m_data.filePath(QStringLiteral("Qorvane/Darvel Client"));
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile damaged(folder + QStringLiteral("/CLIENT.DAT"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("\x01\x00\x05"
                  "AL");
    damaged.close();

    auto frame = MakeFrame();
    ASSERT_EQ(prompts->Recorded().size(), 1u);
    EXPECT_EQ(prompts->Recorded()[0].text, QStringLiteral("Cannot create or read Data File"));
    EXPECT_TRUE(frame->UserNames().empty());
    EXPECT_EQ(frame->ClientData().sortField, 12);
    EXPECT_TRUE(frame->close());
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/CLIENT.DAT.damaged")));
    EXPECT_EQ(prompts->Recorded().size(), 1u);
}

// The program ended (SIGTERM, SIGHUP) while the damaged CLIENT.DAT box
// stood, before its window was ever shown: the place the user left stays.
TEST_F(MainFrameTest, AFrameNeverShownLeavesTheSavedPlaceAsItWas)
{
    {
        auto frame = MakeFrame();
        frame->show();
        frame->setGeometry(QRect(100, 120, 700, 500));
        frame->showMaximized();
        QApplication::processEvents();
        EXPECT_TRUE(frame->close());
    }
    const std::optional<RegistryValue> rect = StoredProfileValue("WindowSize", "Rect");
    ASSERT_TRUE(rect.has_value());
    ASSERT_EQ(StoredProfileValue("WindowSize", "Maximised"), RegistryValue::Number(1));

    const QString folder = m_data.filePath(QStringLiteral("Qorvane/Darvel Client"));
    QFile damaged(folder + QStringLiteral("/CLIENT.DAT"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
    damaged.write("\x01\x00\x05AL");
    damaged.close();
    auto frame = MakeFrame();
    ASSERT_EQ(prompts->Recorded().size(), 1u);
    frame->OnDestroy();

    EXPECT_EQ(StoredProfileValue("WindowSize", "Rect"), rect);
    EXPECT_EQ(StoredProfileValue("WindowSize", "Maximised"), RegistryValue::Number(1));
    EXPECT_EQ(StoredProfileValue("WindowSize", "Iconic"), RegistryValue::Number(0));
}

TEST_F(MainFrameTest, ADataFolderThatIsNotThereGivesMessage24690AndTheClientStillCloses)
{
    PutProfileValue("Options", "DataFilePath", RegistryValue::Text(m_data.filePath(QStringLiteral("gone/"))));
    auto frame = MakeFrame();
    EXPECT_TRUE(prompts->Recorded().empty());
    EXPECT_TRUE(frame->close());
    ASSERT_EQ(prompts->Recorded().size(), 1u);
    EXPECT_EQ(prompts->Recorded()[0].text, QStringLiteral("Cannot create or read Data File"));
    EXPECT_EQ(StoredProfileValue("WindowSize", "Rect"), RegistryValue::Text(u"0010 0010 0500 0400"));
}

TEST_F(MainFrameTest, AProfileThatCannotBeWrittenAtExitGivesOneBoxNamingTheSettingsKey)
{
    auto frame = MakeFrame();
    frame->show();
    // A folder where the profile's file would go: nothing can be written.
    const QString profile = m_registry.FilePath(QStringLiteral("user.reg"));
    ASSERT_TRUE(QDir().mkpath(profile));
    RealDialogs dialogs;
    dialogs.Answer(DialogAnswer::Button(QStringLiteral("OK")));
    EXPECT_TRUE(frame->close());
    dialogs.Settle();
    ASSERT_EQ(dialogs.Shown().size(), 1u);
    EXPECT_EQ(dialogs.Shown()[0].text,
              QStringLiteral("The settings could not be saved under HKEY_CURRENT_USER\\Software\\Qorvane\\Darvel "
                             "Client (%1).")
                  .arg(profile));
    EXPECT_EQ(dialogs.Shown()[0].icon, QMessageBox::Warning);
    // CLIENT.DAT is written all the same.
    EXPECT_TRUE(QFile::exists(m_data.filePath(QStringLiteral("Qorvane/Darvel Client/CLIENT.DAT"))));
}

// The queue's state changes while a command's prompt covers pane 0 (a box
// opened with the mouse on a toolbar button): once the prompt goes, the
// pane says the new state, not the text from before the prompt.
TEST_F(MainFrameTest, PaneZeroTextSetUnderAPromptShowsWhenThePromptGoes)
{
    auto frame = MakeFrame();
    frame->show();
    QLabel* pane = frame->StatusPane(0);
    frame->SetPaneZeroText(QString());
    QStatusTipEvent prompt(QStringLiteral("Show the pages of the selected fax"));
    QApplication::sendEvent(frame.get(), &prompt);
    EXPECT_EQ(pane->text(), QStringLiteral("Show the pages of the selected fax"));
    frame->SetPaneZeroText(QStringLiteral("The queue list is not complete"));
    EXPECT_EQ(pane->text(), QStringLiteral("Show the pages of the selected fax")) << "the prompt stays while shown";
    QStatusTipEvent gone{QString()};
    QApplication::sendEvent(frame.get(), &gone);
    EXPECT_EQ(pane->text(), QStringLiteral("The queue list is not complete"));
}

TEST_F(MainFrameTest, TheMessageWindowItemChoosesWhereProgressTextsGo)
{
    auto frame = MakeFrame();
    frame->show();
    QLabel* pane = frame->StatusPane(0);
    frame->ShowMessage(QStringLiteral("Creating DataQueues"), 111);
    EXPECT_TRUE(frame->MessageWindow()->isVisible());
    EXPECT_EQ(frame->MessageWindow()->GetText(), QStringLiteral("Creating DataQueues"));
    EXPECT_TRUE(pane->text().isEmpty());

    // Off: the shown text goes with it, the next ones go to pane 0.
    frame->ExecuteCommand(ID_VIEW_MESSAGE_WINDOW);
    frame->UpdateCommandUI();
    EXPECT_FALSE(frame->GetAction(ID_VIEW_MESSAGE_WINDOW)->isChecked());
    EXPECT_FALSE(frame->MessageWindow()->isVisible());
    frame->ShowMessage(QStringLiteral("Starting Remote Program"), 111);
    EXPECT_EQ(pane->text(), QStringLiteral("Starting Remote Program"));
    EXPECT_FALSE(frame->MessageWindow()->isVisible());
    frame->ShowMessage(QString(), 0);
    EXPECT_TRUE(pane->text().isEmpty());

    // On again: the window.
    frame->ExecuteCommand(ID_VIEW_MESSAGE_WINDOW);
    frame->UpdateCommandUI();
    EXPECT_TRUE(frame->GetAction(ID_VIEW_MESSAGE_WINDOW)->isChecked());
    frame->ShowMessage(QStringLiteral("Requesting Image"), 111);
    EXPECT_TRUE(frame->MessageWindow()->isVisible());
    EXPECT_TRUE(pane->text().isEmpty());
    frame->ShowMessage(QString(), 0);
    EXPECT_FALSE(frame->MessageWindow()->isVisible());
}

TEST_F(MainFrameTest, TheClockPaneShowsTheHostsTime)
{
    const kwvd::FixedClock clock(QDateTime(QDate(2026, 1, 15), QTime(9, 58, 30), Qt::LocalTime));
    auto frame = MakeFrame();
    frame->UpdateStatusPanes();
    EXPECT_EQ(frame->StatusPane(3)->text(), QStringLiteral(" 09:58 "));
    frame->SetHostTimeOffset(62 * 60);
    frame->UpdateStatusPanes();
    EXPECT_EQ(frame->StatusPane(3)->text(), QStringLiteral(" 11:00 "));
    frame->SetHostTimeOffset(-10 * 60);
    frame->UpdateStatusPanes();
    EXPECT_EQ(frame->StatusPane(3)->text(), QStringLiteral(" 09:48 "));
}

TEST_F(MainFrameTest, ThePagePaneShowsAPageOnlyWhileOneIsShown)
{
    auto frame = MakeFrame();
    QLabel* pane = frame->StatusPane(1);
    EXPECT_TRUE(pane->text().isEmpty());
    EXPECT_FALSE(pane->isEnabled());
    frame->SetPageIndicator(2, 7);
    EXPECT_EQ(pane->text(), QStringLiteral(" Page 2 of 7"));
    EXPECT_TRUE(pane->isEnabled());
    frame->SetPageIndicator(0, 0);
    EXPECT_TRUE(pane->text().isEmpty());
    EXPECT_FALSE(pane->isEnabled());
}

TEST_F(MainFrameTest, TheToolbarFollowsTheKindOfTheActiveView)
{
    auto frame = MakeFrame();
    const std::vector<UINT> defaults = {ID_QUEUE_OPEN, 0, ID_DIRECTORY, 0, ID_HELP, ID_CONTEXT_HELP};
    EXPECT_EQ(ToolbarIds(*frame), defaults);

    auto* queue = new KindView(ToolbarLayout::Queue);
    QMdiSubWindow* queueChild = AddView(*frame, queue);
    EXPECT_EQ(ToolbarIds(*frame), (std::vector<UINT>{ID_QUEUE_OPEN, 0, ID_QUEUE_INFO, ID_QUEUE_FAX, ID_QUEUE_NOTIFY, 0,
                                                     ID_DIRECTORY, 0, ID_HELP, ID_CONTEXT_HELP}));
    EXPECT_EQ(frame->MenuResource(), IDR_QUEUETYPE);

    auto* fax = new KindView(ToolbarLayout::Fax);
    QMdiSubWindow* faxChild = AddView(*frame, fax);
    EXPECT_EQ(ToolbarIds(*frame), (std::vector<UINT>{ID_QUEUE_OPEN,
                                                     0,
                                                     ID_QUEUE_INFO,
                                                     ID_QUEUE_FAX,
                                                     ID_QUEUE_NOTIFY,
                                                     0,
                                                     ID_EDIT_COPY,
                                                     0,
                                                     ID_FAX_PREVIOUS_PAGE,
                                                     ID_FAX_NEXT_PAGE,
                                                     0,
                                                     ID_FAX_SCALE,
                                                     ID_FAX_FULL_SIZE,
                                                     ID_FAX_FIT_TO_WINDOW,
                                                     0,
                                                     ID_FAX_ROTATE_90,
                                                     ID_FAX_FLIP,
                                                     ID_FAX_ROTATE_270,
                                                     0,
                                                     ID_FAX_THUMBNAIL,
                                                     0,
                                                     ID_DIRECTORY,
                                                     0,
                                                     ID_FILE_PRINT,
                                                     0,
                                                     ID_HELP,
                                                     ID_CONTEXT_HELP}));
    EXPECT_EQ(frame->MenuResource(), IDR_FAXTYPE);
    frame->show();
    SaveScreenshot(frame.get(), QStringLiteral("client-main-frame-fax-toolbar.png"));

    // Not activating, or the same view again: nothing changes.
    frame->SetToolbarForView(queue, false);
    EXPECT_EQ(frame->CurrentToolbarLayout(), ToolbarLayout::Fax);
    frame->SetToolbarForView(fax, true);
    EXPECT_EQ(frame->CurrentToolbarLayout(), ToolbarLayout::Fax);

    // Another view gets the focus: its layout.
    frame->MdiArea()->setActiveSubWindow(queueChild);
    QApplication::processEvents();
    EXPECT_EQ(frame->CurrentToolbarLayout(), ToolbarLayout::Queue);
    EXPECT_EQ(frame->MenuResource(), IDR_QUEUETYPE);
    faxChild->close();

    // A window of another kind gets the default layout.
    AddView(*frame, new QWidget);
    EXPECT_EQ(ToolbarIds(*frame), defaults);
}

TEST_F(MainFrameTest, ClosingTheLastViewKeepsItsToolbarUntilAnotherIsActive)
{
    auto frame = MakeFrame();
    QMdiSubWindow* faxChild = AddView(*frame, new KindView(ToolbarLayout::Fax));
    EXPECT_EQ(frame->CurrentToolbarLayout(), ToolbarLayout::Fax);
    faxChild->close();
    delete faxChild;
    QApplication::processEvents();
    EXPECT_EQ(frame->CurrentToolbarLayout(), ToolbarLayout::Fax);
    // No document open: the menu of none.
    EXPECT_EQ(frame->MenuResource(), IDR_MAINFRAME);
    AddView(*frame, new KindView(ToolbarLayout::Queue));
    EXPECT_EQ(frame->CurrentToolbarLayout(), ToolbarLayout::Queue);
}

// Every button of every layout, under no icon theme, under Adwaita and at
// 16 colours: a picture of its own, never the same enabled as disabled; the
// fax layout's bar is saved under build/screenshots/toolbars.
class ToolbarPicturesTest : public MainFrameTest, public ::testing::WithParamInterface<PictureLook>
{};

TEST_P(ToolbarPicturesTest, EveryButtonHasAPictureOfItsOwn)
{
    PictureLookScope look(GetParam());
    if (!look.Available())
        GTEST_SKIP() << "the Adwaita icon theme is not installed (scripts/install-deps installs it)";
    auto frame = MakeFrame();
    std::map<UINT, QImage> seen;
    for (ToolbarLayout layout : {ToolbarLayout::Default, ToolbarLayout::Queue, ToolbarLayout::Fax}) {
        for (const ToolbarButton& button : ToolbarButtons(layout)) {
            if (button.id == 0 || seen.count(button.id) != 0)
                continue;
            const QIcon icon = frame->GetAction(button.id)->icon();
            const std::vector<std::string> faults = PictureFaults(icon);
            EXPECT_TRUE(faults.empty()) << "button " << button.id << ": " << Describe(faults);
            const QImage image = icon.pixmap(16).toImage();
            for (const auto& [other, picture] : seen)
                EXPECT_NE(image, picture) << "button " << button.id << " looks like " << other;
            seen.emplace(button.id, image);
        }
    }
    EXPECT_EQ(seen.size(), std::size(kClientPictures));

    AddView(*frame, new KindView(ToolbarLayout::Fax));
    frame->resize(900, 300);
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
    EXPECT_TRUE(
        SaveToolBarsPicture({frame->ToolBar()}, QStringLiteral("client-") + QString::fromLatin1(LookName(GetParam()))));
}

TEST(ClientPictures, KeepToSixteenColoursWhereAsked)
{
    const std::vector<std::string> faults = SixteenColourFaults();
    EXPECT_TRUE(faults.empty()) << Describe(faults);
}

INSTANTIATE_TEST_SUITE_P(Looks, ToolbarPicturesTest, ::testing::ValuesIn(kPictureLooks),
                         [](const auto& info) { return std::string(LookName(info.param)); });

// Each command of the frame's menus, in the state in which its menu is up
// (no document open, or a queue window open): it is in the menu, enabled,
// and choosing it does what it is for. The commands the program's own
// windows answer (Queue, Directory, About, Close, New Window, Fax, Info,
// Notify, Font, Columns, Queue Toolbar) are rows of the program's table
// below.
struct MenuCommandCase
{
    const char* name;
    UINT id;
    bool queueOpen;
    // The dialog it brings up (its class or its title), answered with
    // Escape; null for none.
    const char* dialog;
    // What choosing it changes; null when the dialog is all.
    std::function<QString(const CMainFrame&, const std::vector<QUrl>& opened)> observe;
    // What the user did before, in that state; null for nothing.
    std::function<void(CMainFrame&)> prepare = nullptr;
};

void PrintTo(const MenuCommandCase& c, std::ostream* os)
{
    *os << c.name;
}

// The entry of the frame's menus that carries the command, as the user finds it.
QAction* MenuEntry(const CMainFrame& frame, UINT id)
{
    QAction* found = nullptr;
    std::function<void(const QMenu*)> walk = [&](const QMenu* menu) {
        for (QAction* action : menu->actions()) {
            if (action->menu() != nullptr)
                walk(action->menu());
            else if (!action->isSeparator() && CommandIdOf(action) == id)
                found = action;
        }
    };
    for (const QAction* top : frame.menuBar()->actions())
        if (top->menu() != nullptr)
            walk(top->menu());
    return found;
}

class MenuCommandTest : public MainFrameTest, public ::testing::WithParamInterface<MenuCommandCase>
{};

TEST_P(MenuCommandTest, IsEnabledAndChoosingItRunsIt)
{
    const MenuCommandCase& c = GetParam();
    auto frame = MakeFrame();
    frame->show();
    if (c.queueOpen) {
        AddView(*frame, new KindView(ToolbarLayout::Queue));
        AddView(*frame, new KindView(ToolbarLayout::Queue));
        frame->MdiArea()->subWindowList().front()->resize(120, 90);
        frame->MdiArea()->subWindowList().back()->resize(120, 90);
    }
    EXPECT_EQ(frame->MenuResource(), c.queueOpen ? IDR_QUEUETYPE : IDR_MAINFRAME);
    if (c.prepare)
        c.prepare(*frame);
    QAction* entry = MenuEntry(*frame, c.id);
    ASSERT_NE(entry, nullptr) << "in the menu";
    frame->UpdateCommandUI();
    EXPECT_TRUE(entry->isEnabled());

    RealDialogs dialogs;
    if (c.dialog != nullptr)
        dialogs.Answer(DialogAnswer::Key(Qt::Key_Escape));
    const QString before = c.observe ? c.observe(*frame, opened) : QString();
    entry->trigger();
    dialogs.Settle();
    if (c.dialog != nullptr) {
        ASSERT_EQ(dialogs.Count(), 1);
        const ShownDialog shown = dialogs.Shown().front();
        EXPECT_TRUE(shown.kind == QLatin1String(c.dialog) || shown.title == QLatin1String(c.dialog))
            << shown.kind.toStdString() << " \"" << shown.title.toStdString() << "\"";
    } else {
        EXPECT_EQ(dialogs.Count(), 0);
    }
    if (c.observe) {
        EXPECT_NE(c.observe(*frame, opened), before);
    }
}

QString Geometries(const CMainFrame& frame)
{
    QStringList places;
    for (const QMdiSubWindow* child : frame.MdiArea()->subWindowList()) {
        const QRect r = child->geometry();
        places << QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    }
    return places.join(QLatin1Char(' '));
}

// Whether the minimised windows lie side by side from the left along the
// bottom of the area.
QString IconRow(const CMainFrame& frame)
{
    const int bottom = frame.MdiArea()->viewport()->height();
    int x = 0;
    bool lined = true;
    for (const QMdiSubWindow* child : frame.MdiArea()->subWindowList()) {
        lined = lined && child->isMinimized() && child->x() == x && child->geometry().bottom() + 1 == bottom;
        x += child->width();
    }
    return lined ? QStringLiteral("lined up along the bottom") : QStringLiteral("where they were left");
}

const MenuCommandCase kMenuCommandCases[] = {
    {"toolbar", ID_VIEW_TOOLBAR, false, nullptr,
     [](const CMainFrame& f, const auto&) { return QString::number(f.ToolBar()->isVisible()); }},
    {"status_bar", ID_VIEW_STATUS_BAR, false, nullptr,
     [](const CMainFrame& f, const auto&) { return QString::number(f.statusBar()->isVisible()); }},
    {"message_window", ID_VIEW_MESSAGE_WINDOW, false, nullptr,
     [](const CMainFrame& f, const auto&) { return QString::number(f.Settings().ShowMessages); }},
    {"print_setup", ID_FILE_PRINT_SETUP, false, "QPageSetupDialog", nullptr},
    {"options", ID_VIEW_OPTIONS, false, "Options", nullptr},
    {"help_index", ID_HELP_INDEX, false, nullptr,
     [](const CMainFrame&, const auto& opened) { return QString::number(opened.size()); }},
    {"help_using", ID_HELP_USING, false, nullptr,
     [](const CMainFrame&, const auto& opened) { return QString::number(opened.size()); }},
    {"toolbar_with_the_queue", ID_VIEW_TOOLBAR, true, nullptr,
     [](const CMainFrame& f, const auto&) { return QString::number(f.ToolBar()->isVisible()); }},
    {"cascade", ID_WINDOW_CASCADE, true, nullptr, [](const CMainFrame& f, const auto&) { return Geometries(f); }},
    {"tile", ID_WINDOW_TILE_HORZ, true, nullptr, [](const CMainFrame& f, const auto&) { return Geometries(f); }},
    // Both windows minimised and left where the user dropped them: lined up
    // along the bottom.
    {"arrange_icons", ID_WINDOW_ARRANGE, true, nullptr, [](const CMainFrame& f, const auto&) { return IconRow(f); },
     [](CMainFrame& f) {
         int x = 30;
         for (QMdiSubWindow* child : f.MdiArea()->subWindowList()) {
             child->showMinimized();
             child->move(x, 20);
             x += 50;
         }
     }},
    {"exit", ID_APP_EXIT, false, nullptr,
     [](const CMainFrame& f, const auto&) {
         return QStringLiteral("visible %1, rect %2")
             .arg(f.isVisible())
             .arg(StoredProfileValue("WindowSize", "Rect") ? QStringLiteral("saved") : QStringLiteral("none"));
     }},
};

INSTANTIATE_TEST_SUITE_P(FrameMenus, MenuCommandTest, ::testing::ValuesIn(kMenuCommandCases), NamedByRow);

TEST_F(MainFrameTest, KeysCarryTheirCommands)
{
    auto frame = MakeFrame();
    struct Key
    {
        QKeySequence key;
        UINT id;
    } keys[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_Q), ID_QUEUE_OPEN},
        {QKeySequence(Qt::CTRL | Qt::Key_D), ID_DIRECTORY},
        {QKeySequence(Qt::Key_F5), IDC_QUEUE_REFRESH},
        {QKeySequence(Qt::Key_F1), ID_HELP},
        {QKeySequence(Qt::SHIFT | Qt::Key_F1), ID_CONTEXT_HELP},
        {QKeySequence(Qt::CTRL | Qt::Key_Insert), ID_EDIT_COPY},
        {QKeySequence(Qt::SHIFT | Qt::Key_Insert), ID_EDIT_PASTE},
        {QKeySequence(Qt::SHIFT | Qt::Key_Delete), ID_EDIT_CUT},
        {QKeySequence(Qt::ALT | Qt::Key_Backspace), ID_EDIT_UNDO},
        {QKeySequence(Qt::CTRL | Qt::Key_P), ID_FILE_PRINT},
        {QKeySequence(Qt::SHIFT | Qt::Key_F6), ID_PREV_PANE},
    };
    for (const Key& k : keys) {
        const QAction* action = frame->GetAction(k.id);
        ASSERT_NE(action, nullptr) << k.id;
        EXPECT_TRUE(action->shortcuts().contains(k.key)) << k.id;
    }
    // A command no one handles yet is disabled, not lost.
    frame->UpdateCommandUI();
    EXPECT_FALSE(frame->GetAction(IDC_QUEUE_REFRESH)->isEnabled());
}

TEST_F(MainFrameTest, TheMdiClientRectLeavesOutTheVisibleBars)
{
    auto frame = MakeFrame();
    frame->show();
    kwvd::Rect withBars;
    frame->GetMDIClientRect(withBars);
    EXPECT_EQ(withBars.left, 0);
    EXPECT_EQ(withBars.Width(), frame->width());
    const int status = frame->statusBar()->height();
    const int toolbar = frame->ToolBar()->height();
    ASSERT_GT(status, 0);
    ASSERT_GT(toolbar, 0);
    frame->ExecuteCommand(ID_VIEW_STATUS_BAR);
    kwvd::Rect withoutStatus;
    frame->GetMDIClientRect(withoutStatus);
    EXPECT_EQ(withoutStatus.Height(), withBars.Height() + status);
    frame->ExecuteCommand(ID_VIEW_TOOLBAR);
    kwvd::Rect withoutBars;
    frame->GetMDIClientRect(withoutBars);
    EXPECT_EQ(withoutBars.Height(), withBars.Height() + status + toolbar);
}

TEST_F(MainFrameTest, UserNamesAreAddedOnceEach)
{
    auto frame = MakeFrame();
    for (const char* name : {"JSMITH", "ADOE", "JSMITH", "jsmith"})
        frame->AddUserName(QString::fromLatin1(name));
    EXPECT_EQ(frame->UserNames(), (std::vector<std::string>{"JSMITH", "ADOE", "jsmith"}));
}

TEST_F(MainFrameTest, F1OnAControlOpensItsPopUpAndElsewhereTheContents)
{
    auto frame = MakeFrame();
    auto* holder = new QWidget;
    auto* edit = new QLineEdit(holder);
    edit->setObjectName(QStringLiteral("1079"));
    AddView(*frame, holder);
    frame->show();
    frame->activateWindow();
    edit->setFocus();
    QApplication::processEvents();

    ASSERT_EQ(QApplication::focusWidget(), edit);
    frame->ExecuteCommand(ID_HELP);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_TRUE(opened[0].isLocalFile());
    EXPECT_TRUE(opened[0].path().endsWith(QStringLiteral("/client-help/index.html")));
    EXPECT_EQ(opened[0].fragment(), QStringLiteral("topic-%1").arg(0x50000 + 1079));

    // A dialog's request for a control the page has no topic for: the
    // contents.
    HelpRequest request;
    request.controlId = 4242;
    request.contextId = 0x50000 + 4242;
    SendHelpRequest(request);
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_TRUE(opened[1].fragment().isEmpty());

    frame->ExecuteCommand(ID_HELP_INDEX);
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_TRUE(opened[2].fragment().isEmpty());
    EXPECT_TRUE(prompts->Recorded().empty());
}

TEST_F(MainFrameTest, ContextHelpOpensTheTopicOfTheNextButtonClicked)
{
    auto frame = MakeFrame();
    frame->show();
    QWidget* directory = frame->ToolBar()->widgetForAction(frame->GetAction(ID_DIRECTORY));
    ASSERT_NE(directory, nullptr);
    bool ran = false;
    frame->GetAction(ID_DIRECTORY)->setEnabled(true);
    QObject::connect(frame->GetAction(ID_DIRECTORY), &QAction::triggered, [&ran] { ran = true; });

    frame->ExecuteCommand(ID_CONTEXT_HELP);
    EXPECT_TRUE(frame->IsInContextHelpMode());
    QTest::mouseClick(directory, Qt::LeftButton);
    EXPECT_FALSE(frame->IsInContextHelpMode());
    EXPECT_FALSE(ran);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].fragment(), QStringLiteral("topic-%1").arg(0x10000 + ID_DIRECTORY));

    // Escape leaves without help.
    frame->ExecuteCommand(ID_CONTEXT_HELP);
    QTest::keyClick(frame.get(), Qt::Key_Escape);
    EXPECT_FALSE(frame->IsInContextHelpMode());
    EXPECT_EQ(opened.size(), 1u);
}

// Shift+F1 in a dialog starts context help there: the next click on one of
// its fields opens that field's topic, and the field does not take it.
TEST_F(MainFrameTest, ShiftF1InADialogOpensTheTopicOfTheFieldClickedNext)
{
    auto frame = MakeFrame();
    frame->show();
    CZoomDlg dialog(100, false, frame.get());
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.show();
    auto* aspect = RequireDialogControl<QCheckBox>(&dialog, CZoomDlg::IDC_ASPECT);
    QTest::keyClick(dialog.focusWidget(), Qt::Key_F1, Qt::ShiftModifier);
    EXPECT_EQ(DialogContextHelpWindow(), &dialog) << "Shift+F1 in the dialog did nothing";
    QTest::mouseClick(aspect, Qt::LeftButton);
    EXPECT_EQ(DialogContextHelpWindow(), nullptr);
    EXPECT_FALSE(aspect->isChecked()) << "the click meant for help changed the field";
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].fragment(), QStringLiteral("topic-%1").arg(0x50000 + CZoomDlg::IDC_ASPECT));
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(MainFrameTest, PrintSetupRunsThePageSetupDialogOverTheFramesPrinter)
{
    auto frame = MakeFrame();
    frame->show();
    QPrinter* printer = nullptr;
    RealDialogs dialogs;
    dialogs.Answer(DialogAnswer::Do(
                       [&](QWidget* dialog) {
                           auto* setup = qobject_cast<QPageSetupDialog*>(dialog);
                           ASSERT_NE(setup, nullptr);
                           printer = setup->printer();
                       },
                       QStringLiteral("look"))
                       .ThenKey(Qt::Key_Escape));
    frame->ExecuteCommand(ID_FILE_PRINT_SETUP);
    dialogs.Settle();
    EXPECT_EQ(dialogs.Count(), 1);
    EXPECT_EQ(printer, frame->Printer());
}

// The Options sheet as the user goes through it: a page chosen in its list,
// a field clicked, its text typed over.
class OptionsThroughTheSheet : public MainFrameTest
{
protected:
    static void GoToPage(QWidget* dialog, const char* title)
    {
        auto* sheet = dynamic_cast<CClientOptionsSheet*>(dialog);
        ASSERT_NE(sheet, nullptr);
        QListWidget* pages = sheet->NavigationList();
        const QList<QListWidgetItem*> found = pages->findItems(QString::fromLatin1(title), Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << title;
        QTest::mouseClick(pages->viewport(), Qt::LeftButton, {}, pages->visualItemRect(found.front()).center());
    }
    static QWidget* Page(QWidget* dialog, int index)
    {
        return dynamic_cast<CClientOptionsSheet*>(dialog)->GetPageView(index);
    }
    static void TypeOver(QWidget* page, int id, const QString& text)
    {
        auto* edit = RequireDialogControl<QLineEdit>(page, id);
        QTest::mouseClick(edit, Qt::LeftButton);
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, text);
    }
};

TEST_F(OptionsThroughTheSheet, OkCopiesEveryValueBackAndSavesAtOnce)
{
    PutProfileValue("Options", "DefaultMagnification", RegistryValue::Number(0));
    auto frame = MakeFrame();
    frame->show();
    bool fitShown = false;
    RealDialogs dialogs;
    dialogs.Answer(DialogAnswer::Do(
                       [&](QWidget* sheet) {
                           GoToPage(sheet, "Image");
                           fitShown = RequireDialogControl<QCheckBox>(Page(sheet, 1), 1015)->isChecked();
                           GoToPage(sheet, "Queue");
                           TypeOver(Page(sheet, 0), 1079, QStringLiteral("75"));
                           TypeOver(Page(sheet, 0), 1050, QStringLiteral("jsmith"));
                       },
                       QStringLiteral("Image page seen, grouping 75, user jsmith"))
                       .ThenButton(QStringLiteral("OK")));
    frame->ExecuteCommand(ID_VIEW_OPTIONS);
    dialogs.Settle();
    EXPECT_EQ(dialogs.Titles(), QStringList{QStringLiteral("Options")});
    EXPECT_EQ(dialogs.Shown().front().buttons.mid(dialogs.Shown().front().buttons.size() - 3),
              (QStringList{"OK", "Cancel", "Help"}));
    EXPECT_TRUE(fitShown);
    EXPECT_EQ(frame->Settings().MaxQRecords, 75);
    EXPECT_EQ(frame->Settings().Filter, QStringLiteral("JSMITH"));
    EXPECT_EQ(frame->Settings().DefaultMagnification, 0);
    EXPECT_EQ(StoredProfileValue("Options", "MaxQRecords"), RegistryValue::Number(75));
    EXPECT_EQ(StoredProfileValue("Queue", "Filter"), RegistryValue::Text(u"JSMITH"));
}

TEST_F(OptionsThroughTheSheet, CancelChangesNothing)
{
    auto frame = MakeFrame();
    frame->show();
    const ClientSettings before = frame->Settings();
    RealDialogs dialogs;
    dialogs.Answer(DialogAnswer::Do([](QWidget* sheet) { TypeOver(Page(sheet, 0), 1079, QStringLiteral("75")); },
                                    QStringLiteral("grouping 75"))
                       .ThenKey(Qt::Key_Escape));
    frame->ExecuteCommand(ID_VIEW_OPTIONS);
    dialogs.Settle();
    EXPECT_EQ(dialogs.Count(), 1);
    EXPECT_EQ(frame->Settings(), before);
    EXPECT_FALSE(QFile::exists(m_registry.FilePath(QStringLiteral("user.reg"))));
}

// What the user set in the sheet is in the profile once OK was taken: a
// client killed right after (a crash, a power cut) loses none of it. The
// client runs in a child, this program's ChildOksTheSheet, and is killed
// once the sheet closed with OK and the frame's code on it returned.
TEST_F(OptionsThroughTheSheet, KilledRightAfterOkKeepsWhatTheUserSet)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("KWVD_PARENT_REGISTRY"), m_registry.Path());
    environment.insert(QStringLiteral("KWVD_PARENT_DATA"), m_data.path());

    const ChildRun run = RunTestCaseToCrashPoint(QStringLiteral("OptionsThroughTheSheet.ChildOksTheSheet"),
                                                 QStringLiteral("dialog-ok:Options"), environment);

    ASSERT_EQ(run.end, ChildEnd::KilledAtPoint) << run;
    EXPECT_EQ(StoredProfileValue("Options", "MaxQRecords"), RegistryValue::Number(75));
    EXPECT_EQ(StoredProfileValue("Queue", "Filter"), RegistryValue::Text(u"JSMITH"));
}

TEST_F(OptionsThroughTheSheet, ChildOksTheSheet)
{
    if (!RunsAsCrashChild())
        GTEST_SKIP() << "the child of KilledRightAfterOkKeepsWhatTheUserSet";
    m_registry.Use(qEnvironmentVariable("KWVD_PARENT_REGISTRY"));
    m_xdg.Set(qEnvironmentVariable("KWVD_PARENT_DATA"));
    auto frame = MakeFrame();
    frame->show();
    RealDialogs dialogs;
    dialogs.Answer(DialogAnswer::Do(
                       [](QWidget* sheet) {
                           TypeOver(Page(sheet, 0), 1079, QStringLiteral("75"));
                           TypeOver(Page(sheet, 0), 1050, QStringLiteral("jsmith"));
                       },
                       QStringLiteral("grouping 75, user jsmith"))
                       .ThenButton(QStringLiteral("OK")));
    // The command from the program's event loop, as the menu gives it.
    QEventLoop loop;
    QTimer::singleShot(0, frame.get(), [&] { frame->ExecuteCommand(ID_VIEW_OPTIONS); });
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    loop.exec();
    ADD_FAILURE() << "still running 30 s after the command";
}

// A refused value: one box naming the range, the sheet stays open on the
// field, and the corrected value is taken.
TEST_F(OptionsThroughTheSheet, ARefusedValueGivesOneBoxAndTheSheetStays)
{
    auto frame = MakeFrame();
    frame->show();
    RealDialogs dialogs;
    // The box comes while the sheet's OK is pressed; the user then corrects
    // the field and presses OK again.
    dialogs
        .Answer(DialogAnswer::Do([](QWidget* sheet) { TypeOver(Page(sheet, 0), 1079, QStringLiteral("40000")); },
                                 QStringLiteral("grouping 40000"))
                    .ThenButton(QStringLiteral("OK"))
                    .Then(
                        [](QWidget* sheet) {
                            // The sheet active again once the box has gone.
                            QCoreApplication::processEvents();
                            QCoreApplication::processEvents();
                            auto* grouping = RequireDialogControl<QLineEdit>(Page(sheet, 0), 1079);
                            EXPECT_EQ(QApplication::focusWidget(), grouping);
                            EXPECT_EQ(grouping->text(), QStringLiteral("40000"));
                            TypeOver(Page(sheet, 0), 1079, QStringLiteral("60"));
                        },
                        QStringLiteral("grouping 60"))
                    .ThenButton(QStringLiteral("OK")))
        .Answer(DialogAnswer::Button(QStringLiteral("OK")).ForText(QStringLiteral("32767")));
    frame->ExecuteCommand(ID_VIEW_OPTIONS);
    dialogs.Settle();
    EXPECT_EQ(dialogs.Texts().mid(1), QStringList{QStringLiteral("Please enter an integer between 0 and 32767.")});
    EXPECT_EQ(frame->Settings().MaxQRecords, 60);
}

TEST_F(MainFrameTest, TheToolkitProgressDrawsABlackBarInPaneZero)
{
    auto frame = MakeFrame();
    frame->show();
    frame->ShowMessage(QString(), 0);
    frame->ExecuteCommand(ID_VIEW_MESSAGE_WINDOW);
    frame->ShowMessage(QStringLiteral("Requesting Image"), 111);
    QLabel* pane = frame->StatusPane(0);
    ASSERT_GT(pane->width(), 20);

    EXPECT_EQ(ToolkitProgressCallback(0, 50, nullptr), 1);
    EXPECT_TRUE(pane->text().isEmpty());
    const QImage shot = pane->grab().toImage();
    const int barWidth = (pane->width() + 1) * 50 / 100 - 3;
    const int middle = shot.height() / 2;
    const QRgb black = qRgb(0, 0, 0);
    EXPECT_EQ(shot.pixel(1, middle) & 0xFFFFFF, black & 0xFFFFFF);
    EXPECT_EQ(shot.pixel(barWidth, middle) & 0xFFFFFF, black & 0xFFFFFF);
    EXPECT_NE(shot.pixel(barWidth + 1, middle) & 0xFFFFFF, black & 0xFFFFFF);
    EXPECT_NE(shot.pixel(0, middle) & 0xFFFFFF, black & 0xFFFFFF);
    EXPECT_NE(shot.pixel(barWidth / 2, 0) & 0xFFFFFF, black & 0xFFFFFF);
    EXPECT_NE(shot.pixel(barWidth / 2, shot.height() - 1) & 0xFFFFFF, black & 0xFFFFFF);
    SaveScreenshot(frame.get(), QStringLiteral("client-main-frame-progress.png"));

    EXPECT_EQ(ToolkitProgressCallback(0, 100, nullptr), 1);
    const QImage after = pane->grab().toImage();
    EXPECT_NE(after.pixel(1, middle) & 0xFFFFFF, black & 0xFFFFFF);
}

TEST_F(MainFrameTest, TheWindowMenuListsTheOpenWindowsAndArrangeIconsLinesUpTheMinimisedOnes)
{
    auto frame = MakeFrame();
    frame->show();
    std::vector<QMdiSubWindow*> children;
    for (const char* title : {"Queue", "ABC123", "DEF456"}) {
        auto* view = new KindView(children.empty() ? ToolbarLayout::Queue : ToolbarLayout::Fax);
        view->setWindowTitle(QString::fromLatin1(title));
        children.push_back(AddView(*frame, view));
    }
    const auto listed = [&frame] {
        QStringList texts;
        for (const QAction* action : frame->WindowListActions())
            texts << action->text() + (action->isChecked() ? QStringLiteral(" *") : QString());
        return texts;
    };
    EXPECT_EQ(listed(), (QStringList{"&1 Queue", "&2 ABC123", "&3 DEF456 *"}));

    // Choosing an entry activates its window, which the list then checks.
    frame->WindowListActions().front()->trigger();
    EXPECT_EQ(frame->MdiArea()->activeSubWindow(), children[0]);
    EXPECT_EQ(listed(), (QStringList{"&1 Queue *", "&2 ABC123", "&3 DEF456"}));

    // The queue's menu lists them too.
    EXPECT_EQ(frame->MenuResource(), IDR_QUEUETYPE);
    EXPECT_EQ(listed().size(), 3);

    EXPECT_TRUE(frame->Router().Query(ID_WINDOW_ARRANGE).IsEnabled());
    children[1]->showMinimized();
    children[2]->showMinimized();
    children[1]->move(40, 40);
    children[2]->move(80, 10);
    ASSERT_TRUE(frame->ExecuteCommand(ID_WINDOW_ARRANGE));
    const int bottom = frame->MdiArea()->viewport()->height();
    EXPECT_EQ(children[1]->geometry().bottom() + 1, bottom);
    EXPECT_EQ(children[2]->geometry().bottom() + 1, bottom);
    EXPECT_EQ(children[1]->x(), 0);
    EXPECT_EQ(children[2]->x(), children[1]->width());
}

TEST_F(MainFrameTest, EveryMenuCommandHasAPromptForPaneZeroAndATooltip)
{
    auto frame = MakeFrame();
    frame->show();
    frame->ExecuteCommand(ID_VIEW_MESSAGE_WINDOW);
    frame->ShowMessage(QStringLiteral("Requesting Image"), 111);
    QLabel* pane = frame->StatusPane(0);
    ASSERT_EQ(pane->text(), QStringLiteral("Requesting Image"));

    std::function<void(const std::vector<ClientMenuNode>&)> walk = [&](const std::vector<ClientMenuNode>& nodes) {
        for (const ClientMenuNode& node : nodes) {
            if (node.kind == ClientMenuNode::Kind::Popup) {
                walk(node.children);
                continue;
            }
            if (node.kind != ClientMenuNode::Kind::Item)
                continue;
            QAction* action = frame->GetAction(node.id);
            ASSERT_NE(action, nullptr) << node.text;
            EXPECT_FALSE(action->statusTip().isEmpty()) << node.text;
            EXPECT_FALSE(action->toolTip().isEmpty()) << node.text;
        }
    };
    for (UINT menu : {IDR_MAINFRAME, IDR_QUEUETYPE, IDR_FAXTYPE}) {
        frame->SetMenuResource(menu);
        walk(ClientMenu(menu));
    }
    for (ToolbarLayout layout : {ToolbarLayout::Default, ToolbarLayout::Queue, ToolbarLayout::Fax})
        for (const ToolbarButton& button : ToolbarButtons(layout))
            if (button.id != 0) {
                EXPECT_FALSE(frame->GetAction(button.id)->toolTip().isEmpty()) << button.id;
            }

    QAction* rotate = frame->GetAction(ID_FAX_ROTATE_90);
    EXPECT_EQ(rotate->statusTip(), QStringLiteral("Rotate the fax through 90 degrees Clockwise"));
    EXPECT_EQ(rotate->toolTip(), QStringLiteral("Rotate 90"));

    // Pointed at from a menu, the prompt shows in pane 0; leaving the item
    // brings back what the pane said.
    frame->SetMenuResource(IDR_FAXTYPE);
    ASSERT_TRUE(rotate->showStatusText(frame->menuBar()));
    EXPECT_EQ(pane->text(), QStringLiteral("Rotate the fax through 90 degrees Clockwise"));
    QStatusTipEvent leave{QString()};
    QApplication::sendEvent(frame->menuBar(), &leave);
    EXPECT_EQ(pane->text(), QStringLiteral("Requesting Image"));
}

// The commands the program's own windows answer, each in the state its
// menu shows (the program started with no document, or with the queue
// window open and an entry selected) against the fake host: found in its
// menu, enabled, chosen, and the boxes and windows a user then meets.
enum class ProgramState {
    NoDocument,
    QueueOpen
};

// A modal window the command brings up: its class, its title (null: the
// program's name), a part of its text (null: not checked) and the button
// that answers it (null: Escape), or what the user does in it.
struct ExpectedDialog
{
    const char* kind;
    const char* title;
    const char* text;
    const char* button;
    DialogAnswer::Step user = nullptr;
};

// The font dialog's size typed as 20, then Enter.
void TypeSizeTwenty(QWidget* dialog)
{
    TypeFontSize(dialog, QStringLiteral("20"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
}

struct ProgramMenuCase
{
    const char* name;
    UINT id;
    ProgramState state;
    const char* selected; // the Ref of the queue entry selected first, or null
    std::vector<ExpectedDialog> dialogs;
    // What choosing it changes, before and after, as observe tells it.
    std::function<QString(CClientApp&, const QStringList& hostLog)> observe;
    const char* before;
    const char* after;
};

void PrintTo(const ProgramMenuCase& c, std::ostream* os)
{
    *os << c.name;
}

class ProgramMenuTest : public ClientProgramWithHost, public ::testing::WithParamInterface<ProgramMenuCase>
{
protected:
    // A received entry for Notify, and the pages of F00101 for Fax.
    QByteArray QueueFixture() const override
    {
        return QByteArray(R"({"version": "3.10", "hostTime": "2026-12-12T09:30:00", "marker": "#", "entries": [
            {"fields": {"Ref": "F00101", "Status": "Q", "User": "ALICE", "Queued Date": "2026-12-12",
                        "Queued Time": "08:15:02", "Destination": "0171 555 0101", "Attention": "Accounts"}},
            {"fields": {"Ref": "F00104", "Status": "R", "User": "ALICE", "Queued Date": "2026-12-11",
                        "Queued Time": "10:05:00", "Destination": "0171 555 0104", "Attention": "Sales",
                        "From": "Harbour Ltd"}}],
            "pages": {"F00101": {"stream": "Dear customer,\nyour order has shipped.\f"}}})");
    }

    static void Select(CQFrmWnd& window, const QString& ref)
    {
        CQueueListCtrl& list = window.View()->List();
        for (int row = 0; row < list.model()->rowCount(); ++row) {
            if (QString::fromStdString(list.RecordAt(row)->GetField(7)) == ref) {
                list.setCurrentIndex(list.model()->index(row, 0));
                return;
            }
        }
        ADD_FAILURE() << "no entry " << ref.toStdString();
    }
};

TEST_P(ProgramMenuTest, IsEnabledAndChoosingItRunsIt)
{
    const ProgramMenuCase& c = GetParam();
    PutProfileValue("Options", "AutoLoadQueue", RegistryValue::Number(c.state == ProgramState::QueueOpen));
    CClientApp app;
    ASSERT_TRUE(app.InitInstance());
    CMainFrame& frame = *app.MainFrame();
    ASSERT_TRUE(IdleUntilSettled(app));
    if (c.state == ProgramState::QueueOpen) {
        CQFrmWnd* window = QueueWindow(app);
        ASSERT_NE(window, nullptr);
        frame.MdiArea()->setActiveSubWindow(window);
        if (c.selected != nullptr) {
            Select(*window, QString::fromLatin1(c.selected));
        } else {
            window->View()->List().clearSelection();
            window->View()->List().setCurrentIndex(QModelIndex());
        }
    }
    EXPECT_EQ(frame.MenuResource(), c.state == ProgramState::QueueOpen ? IDR_QUEUETYPE : IDR_MAINFRAME);
    QAction* entry = MenuEntry(frame, c.id);
    ASSERT_NE(entry, nullptr) << "in the menu";
    frame.UpdateCommandUI();
    EXPECT_TRUE(entry->isEnabled());
    EXPECT_EQ(c.observe(app, LogLines()).toStdString(), c.before);

    {
        RealDialogs dialogs;
        for (const ExpectedDialog& expected : c.dialogs) {
            if (expected.user)
                dialogs.Answer(DialogAnswer::Do(expected.user, QStringLiteral("the user's part")));
            else if (expected.button != nullptr)
                dialogs.Answer(DialogAnswer::Button(QString::fromLatin1(expected.button)));
            else
                dialogs.Answer(DialogAnswer::Key(Qt::Key_Escape));
        }
        entry->trigger();
        EXPECT_TRUE(IdleUntilSettled(app));
        dialogs.Settle();
        const std::vector<ShownDialog> shown = dialogs.Shown();
        ASSERT_EQ(shown.size(), c.dialogs.size()) << dialogs.Titles().join(u'|').toStdString();
        for (std::size_t i = 0; i < shown.size(); ++i) {
            EXPECT_EQ(shown[i].kind.toStdString(), c.dialogs[i].kind);
            EXPECT_EQ(shown[i].title,
                      c.dialogs[i].title != nullptr ? QString::fromUtf8(c.dialogs[i].title) : AfxGetAppName());
            if (c.dialogs[i].text != nullptr) {
                EXPECT_TRUE(shown[i].text.contains(QString::fromUtf8(c.dialogs[i].text)))
                    << shown[i].text.toStdString();
            }
        }
    }
    // What the program does once the events the command posted have run
    // (a window closed goes at the next turn of the event loop).
    const QDeadlineTimer deadline(5000);
    while (c.observe(app, LogLines()) != QString::fromUtf8(c.after) && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_EQ(c.observe(app, LogLines()).toStdString(), c.after);

    if (app.MainFrame()->isVisible())
        app.MainFrame()->close();
    // As the program's event loop ends: the windows the close let go are
    // deleted before the exit.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    app.ExitInstance();
}

QString QueueWindows(CClientApp& app)
{
    const std::vector<CDocument*> open = app.QueueTemplate().Documents();
    if (open.empty())
        return QStringLiteral("no queue");
    return QStringLiteral("queue in %1 window(s)").arg(app.QueueTemplate().WindowsOf(open.front()).size());
}

QString FaxWindows(CClientApp& app)
{
    QStringList faxes;
    for (CDocument* document : app.FaxTemplate().Documents()) {
        auto* fax = dynamic_cast<CFaxDoc*>(document);
        faxes << QStringLiteral("%1 of %2 page(s)")
                     .arg(fax ? fax->GetKey() : QStringLiteral("?"))
                     .arg(fax ? fax->PageCount() : -1);
    }
    return faxes.isEmpty() ? QStringLiteral("no fax") : faxes.join(u' ');
}

qsizetype Requests(const QStringList& log, int code)
{
    return log.filter(QStringLiteral("request code=%1").arg(code, 2, 10, QLatin1Char('0'))).size();
}

QString QueueBar(CClientApp& app)
{
    const std::vector<CDocument*> open = app.QueueTemplate().Documents();
    if (open.empty())
        return QStringLiteral("no queue");
    auto* window = dynamic_cast<CQFrmWnd*>(app.QueueTemplate().WindowsOf(open.front()).front());
    app.MainFrame()->UpdateCommandUI();
    return QStringLiteral("bar %1, checked %2")
        .arg(window->DialogBar()->isVisible())
        .arg(app.MainFrame()->GetAction(ID_VIEW_QUEUE_TOOLBAR)->isChecked());
}

const ProgramMenuCase kProgramMenuCases[] = {
    {"queue",
     ID_QUEUE_OPEN,
     ProgramState::NoDocument,
     nullptr,
     {},
     [](CClientApp& app, const QStringList&) { return QueueWindows(app); },
     "no queue",
     "queue in 1 window(s)"},
    {"directory",
     ID_DIRECTORY,
     ProgramState::NoDocument,
     nullptr,
     {{"QDialog", "Advanced Directory Control", nullptr, "Cancel"}},
     [](CClientApp& app, const QStringList&) { return QueueWindows(app); },
     "no queue",
     "no queue"},
    {"about",
     ID_APP_ABOUT,
     ProgramState::NoDocument,
     nullptr,
     {{"QDialog", "About Client", "Client Application Version", "OK"}},
     [](CClientApp& app, const QStringList&) { return QueueWindows(app); },
     "no queue",
     "no queue"},
    {"exit",
     ID_APP_EXIT,
     ProgramState::QueueOpen,
     nullptr,
     {},
     [](CClientApp& app, const QStringList& log) {
         return QStringLiteral("frame shown %1, %2, end sent %3")
             .arg(app.MainFrame()->isVisible())
             .arg(QueueWindows(app))
             .arg(Requests(log, 99));
     },
     "frame shown 1, queue in 1 window(s), end sent 0",
     "frame shown 0, no queue, end sent 1"},
    {"close",
     ID_FILE_CLOSE,
     ProgramState::QueueOpen,
     nullptr,
     {},
     [](CClientApp& app, const QStringList&) {
         return QueueWindows(app) + QStringLiteral(", menu %1").arg(app.MainFrame()->MenuResource());
     },
     "queue in 1 window(s), menu 3",
     "no queue, menu 2"},
    {"new_window",
     ID_WINDOW_NEW,
     ProgramState::QueueOpen,
     nullptr,
     {},
     [](CClientApp& app, const QStringList&) { return QueueWindows(app); },
     "queue in 1 window(s)",
     "queue in 2 window(s)"},
    {"fax",
     ID_QUEUE_FAX,
     ProgramState::QueueOpen,
     "F00101",
     {},
     [](CClientApp& app, const QStringList&) { return FaxWindows(app); },
     "no fax",
     "F00101 of 1 page(s)"},
    // The record commands are enabled with no entry selected too: nothing
    // happens, and the user is told nothing.
    {"fax_with_no_entry_selected",
     ID_QUEUE_FAX,
     ProgramState::QueueOpen,
     nullptr,
     {},
     [](CClientApp& app, const QStringList& log) {
         return FaxWindows(app) + QStringLiteral(", pages asked %1").arg(Requests(log, 5));
     },
     "no fax, pages asked 0",
     "no fax, pages asked 0"},
    {"info_with_no_entry_selected",
     ID_QUEUE_INFO,
     ProgramState::QueueOpen,
     nullptr,
     {},
     [](CClientApp&, const QStringList& log) { return QStringLiteral("details asked %1").arg(Requests(log, 10)); },
     "details asked 0",
     "details asked 0"},
    {"info",
     ID_QUEUE_INFO,
     ProgramState::QueueOpen,
     "F00101",
     {{"QDialog", "Send Queue Entry  - F00101", nullptr, "Cancel"}},
     // Cancel still tells the host the entry is left as it was.
     [](CClientApp&, const QStringList& log) {
         const QStringList updates = log.filter(QStringLiteral("request code=01"));
         return QStringLiteral("details asked %1, left unchanged %2, changed %3")
             .arg(Requests(log, 10))
             .arg(updates.filter(QStringLiteral("flag=N")).size())
             .arg(updates.filter(QStringLiteral("flag=Y")).size());
     },
     "details asked 0, left unchanged 0, changed 0",
     "details asked 1, left unchanged 1, changed 0"},
    {"notify_a_queued_entry",
     ID_QUEUE_NOTIFY,
     ProgramState::QueueOpen,
     "F00101",
     {{"QMessageBox", nullptr, "You can only Notify Received faxes", "OK"}},
     [](CClientApp&, const QStringList& log) { return QStringLiteral("notices %1").arg(Requests(log, 9)); },
     "notices 0",
     "notices 0"},
    {"notify_with_no_entry_selected",
     ID_QUEUE_NOTIFY,
     ProgramState::QueueOpen,
     nullptr,
     {{"QMessageBox", nullptr, "You can only Notify Received faxes", "OK"}},
     [](CClientApp&, const QStringList& log) { return QStringLiteral("notices %1").arg(Requests(log, 9)); },
     "notices 0",
     "notices 0"},
    {"notify_a_received_entry",
     ID_QUEUE_NOTIFY,
     ProgramState::QueueOpen,
     "F00104",
     {{"QDialog", "Notify", nullptr, "Cancel"}},
     [](CClientApp&, const QStringList& log) { return QStringLiteral("notices %1").arg(Requests(log, 9)); },
     "notices 0",
     "notices 0"},
    {"font",
     ID_VIEW_FONT,
     ProgramState::QueueOpen,
     nullptr,
     {{"QFontDialog", "Select Font", nullptr, nullptr, &TypeSizeTwenty}},
     [](CClientApp& app, const QStringList&) {
         CQFrmWnd* window = ClientProgramWithHost::QueueWindow(app);
         return window ? QStringLiteral("list %1 pt").arg(window->View()->List().font().pointSize()) : QString();
     },
     "list 9 pt",
     "list 20 pt"},
    {"columns",
     ID_VIEW_COLUMNS,
     ProgramState::QueueOpen,
     nullptr,
     {{"QDialog", "Columns", nullptr, "Cancel"}},
     [](CClientApp& app, const QStringList&) {
         return QStringLiteral("%1 columns").arg(app.MainFrame()->ClientData().columns.size());
     },
     "8 columns",
     "8 columns"},
    {"queue_toolbar",
     ID_VIEW_QUEUE_TOOLBAR,
     ProgramState::QueueOpen,
     nullptr,
     {},
     [](CClientApp& app, const QStringList&) { return QueueBar(app); },
     "bar 1, checked 1",
     "bar 0, checked 0"},
};

INSTANTIATE_TEST_SUITE_P(ProgramMenus, ProgramMenuTest, ::testing::ValuesIn(kProgramMenuCases), NamedByRow);

} // namespace
