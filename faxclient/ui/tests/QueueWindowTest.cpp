// The queue window driven offscreen: its columns, its own order (column
// clicks, sorted arrivals, rows kept when replaced), columns widening to
// their texts, the fitting of its frame, and the dialog bar.

#include "faxclient/ui/tests/QueueWindowTestSupport.h"

#include "faxclient/ui/ClientCommandIds.h"
#include "faxclient/ui/ClientIcons.h"
#include "faxclient/ui/ColumnsDlg.h"
#include "platform/app/CommandRouter.h"
#include "platform/ui/StringTable.h"
#include "tests/support/DialogControlFinder.h"
#include "tests/support/RealDialogs.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMdiArea>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>

namespace {

TEST_F(QueueWindowTest, NewListShowsTheEightDefaultColumnsLatestQueuedFirst)
{
    Arrive({{7, "OLDEST"},
            {12, "01/02/26"},
            {8, "Q"},
            {4, "ANNE"},
            {16, "02/02/26"},
            {17, "09:30:00"},
            {11, "2"},
            {26, "Acme Ltd"},
            {23, "0123 456"},
            {25, "Sales"}});
    Arrive({{7, "LATEST"},
            {12, "03/03/26"},
            {8, "S"},
            {4, "BOB"},
            {11, "3"},
            {26, "Northwind"},
            {23, "0987 654"},
            {25, "Accounts"}});
    Arrive({{7, "MIDDLE"}, {12, "15/02/26"}, {8, "R"}, {4, "CLERK"}, {26, "Fabrikam"}, {25, "Stores"}});

    OpenWindow();

    const auto& columns = frame->ClientData().columns;
    ASSERT_EQ(columns.size(), kDefaultColumnFields.size());
    const QFontMetrics metrics = List().fontMetrics();
    for (size_t i = 0; i < columns.size(); ++i) {
        EXPECT_EQ(columns[i]->field, kDefaultColumnFields[i]) << i;
        EXPECT_EQ(List().model()->headerData(static_cast<int>(i), Qt::Horizontal).toString(),
                  LoadResString(QueueRecord::kFieldNameBase + static_cast<UINT>(kDefaultColumnFields[i])));
        EXPECT_EQ(columns[i]->width, metrics.horizontalAdvance(kwvd::FromCp1252(columns[i]->title)) + 12) << i;
    }
    EXPECT_EQ(Refs(), (std::vector<std::string>{"LATEST", "MIDDLE", "OLDEST"}));
    EXPECT_EQ(ColumnTexts(7), (std::vector<std::string>{"Accounts", "Stores", "Sales"}));
    EXPECT_EQ(document.GetTitle(), QStringLiteral("Queue"));
    List().grab(); // the columns widen to what they showed
    QApplication::processEvents();
    SaveScreenshot(frame.get(), QStringLiteral("client-queue-window.png"));
}

// Window, New Window on the queue: the second window one cascade step
// from the first, and the Window list telling the two apart.
TEST_F(QueueWindowTest, ASecondWindowLiesOneStepFromTheFirstAndTheListNumbersBoth)
{
    OpenWindow();
    // As the template's New Window makes it.
    std::unique_ptr<CQFrmWnd> second(static_cast<CQFrmWnd*>(CreateQueueWindow(document, *frame)));
    ASSERT_NE(second, nullptr);
    frame->CascadeNewWindow(second.get());
    second->show();
    frame->MdiArea()->setActiveSubWindow(second.get());
    QApplication::processEvents();

    const int step = second->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, second.get());
    EXPECT_EQ(second->x(), window->x() + step);
    EXPECT_EQ(second->y(), window->y() + step);
    QStringList listed;
    for (const QAction* action : frame->WindowListActions())
        listed << action->text();
    ASSERT_EQ(listed.size(), 2);
    EXPECT_TRUE(listed[0].startsWith(QStringLiteral("&1 ")) && listed[0].endsWith(QStringLiteral(":1")))
        << listed.join(u'|').toStdString();
    EXPECT_TRUE(listed[1].startsWith(QStringLiteral("&2 ")) && listed[1].endsWith(QStringLiteral(":2")))
        << listed.join(u'|').toStdString();
    EXPECT_EQ(listed[0].mid(3).chopped(2), listed[1].mid(3).chopped(2)) << "one title";
    second.reset();
}

TEST_F(QueueWindowTest, ColumnClicksSortLargestFirstThenReverse)
{
    // Both fields compare as the words shown: Active, Queued, Sent; and the
    // priorities Low, High, Normal.
    Arrive({{7, "AAA"}, {8, "A"}, {11, "1"}});
    Arrive({{7, "QQQ"}, {8, "Q"}, {11, "3"}});
    Arrive({{7, "SSS"}, {8, "S"}, {11, "2"}});
    OpenWindow();
    const int status = 1;   // the default columns: User, Status, ...
    const int priority = 4; // ..., Retry Date, Retry Time, Priority

    ClickHeading(status);
    EXPECT_EQ(Refs(), (std::vector<std::string>{"SSS", "QQQ", "AAA"}));
    EXPECT_EQ(List().SortField(), 8);

    ClickHeading(status);
    EXPECT_EQ(Refs(), (std::vector<std::string>{"AAA", "QQQ", "SSS"}));
    EXPECT_FALSE(List().LargestFirst());

    ClickHeading(priority);
    EXPECT_EQ(Refs(), (std::vector<std::string>{"SSS", "AAA", "QQQ"}));
    EXPECT_TRUE(List().LargestFirst());
    EXPECT_EQ(List().SortField(), 11);
}

TEST_F(QueueWindowTest, RecordArrivingUnderNumericSortLandsInPlaceAfterEqualKeys)
{
    UseColumns({7, 18});
    OpenWindow();
    ClickHeading(1); // Retry Count, largest first

    Arrive({{7, "TWO"}, {18, "2"}});
    Arrive({{7, "TEN"}, {18, "10"}});
    Arrive({{7, "SEVEN"}, {18, "7"}});
    Arrive({{7, "SEVEN2"}, {18, "7"}});

    EXPECT_EQ(Refs(), (std::vector<std::string>{"TEN", "SEVEN", "SEVEN2", "TWO"}));

    ClickHeading(1); // smallest first
    Arrive({{7, "EIGHT"}, {18, "8"}});
    EXPECT_EQ(Refs(), (std::vector<std::string>{"TWO", "SEVEN", "SEVEN2", "EIGHT", "TEN"}));
}

TEST_F(QueueWindowTest, ReplacedRecordKeepsItsRowUntilTheNextRefresh)
{
    UseColumns({7, 18});
    OpenWindow();
    ClickHeading(1);
    Arrive({{7, "A"}, {18, "3"}});
    Arrive({{7, "B"}, {18, "2"}});
    Arrive({{7, "C"}, {18, "1"}});

    Arrive({{7, "C"}, {18, "9"}});

    EXPECT_EQ(Refs(), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(ColumnTexts(1), (std::vector<std::string>{"0003", "0002", "0009"}));

    document.UpdateAllViews(nullptr);
    EXPECT_EQ(Refs(), (std::vector<std::string>{"C", "A", "B"}));
}

TEST_F(QueueWindowTest, LongTextWidensItsColumnWhichNeverNarrows)
{
    UseColumns({7, 25});
    OpenWindow();
    const int before = List().ColumnWidth(1);
    const std::string attention = "For the whole accounts department";

    Arrive({{7, "LONG"}, {25, attention}});
    List().grab(); // the list asks for its texts as it paints
    QApplication::processEvents();

    const QString shown = QString::fromStdString(ColumnTexts(1).front());
    EXPECT_TRUE(shown.startsWith(QStringLiteral("For the whole")));
    const int wide = List().fontMetrics().horizontalAdvance(shown) + 12;
    EXPECT_GT(wide, before);
    EXPECT_EQ(List().ColumnWidth(1), wide);

    Arrive({{7, "LONG"}, {25, "Short"}});
    document.UpdateAllViews(nullptr);
    List().grab();
    QApplication::processEvents();
    EXPECT_EQ(List().ColumnWidth(1), wide);

    // With auto-size off the column stays as it is.
    List().SetAutoSize(false);
    List().header()->resizeSection(1, 40);
    Arrive({{7, "LONG2"}, {25, attention}});
    List().grab();
    QApplication::processEvents();
    EXPECT_EQ(List().ColumnWidth(1), 40);
}

// The width a text needs is measured in the list's font of the moment: a
// larger font widens the column again to the same text.
TEST_F(QueueWindowTest, LargerFontWidensTheColumnToItsText)
{
    UseColumns({7, 25});
    OpenWindow();
    Arrive({{7, "LONG"}, {25, "For the whole accounts department"}});
    List().grab();
    QApplication::processEvents();
    const int inTheFirstFont = List().ColumnWidth(1);

    QFont larger = List().font();
    larger.setPixelSize(2 * QFontInfo(larger).pixelSize());
    View().SetViewFont(larger);
    List().grab();
    QApplication::processEvents();
    const QString shown = QString::fromStdString(ColumnTexts(1).front());
    EXPECT_GT(List().ColumnWidth(1), inTheFirstFont);
    EXPECT_EQ(List().ColumnWidth(1), List().fontMetrics().horizontalAdvance(shown) + 12);
}

struct FitCase
{
    const char* name;
    void (*arrange)(CMainFrame& frame, CQFrmWnd& window);
    bool fitted;
};

void PrintTo(const FitCase& c, std::ostream* os)
{
    *os << c.name;
}

class QueueWindowFit : public QueueWindowTest, public ::testing::WithParamInterface<FitCase>
{};

TEST_P(QueueWindowFit, FitsItsFrameAfterTheMainFrameResizedOnlyWhenNeitherIsMaximisedOrMinimised)
{
    const FitCase& c = GetParam();
    MakeFrame().Settings().AutoSizeQueue = 1;
    UseColumns({7, 25});
    OpenWindow();
    window->setGeometry(30, 40, 300, 200);
    c.arrange(*frame, *window);
    QApplication::processEvents();
    const QRect before = window->geometry();

    CFrameSizedEvent resized(CFrameSizedEvent::SIZE_RESTORED);
    QCoreApplication::sendEvent(&View(), &resized);

    kwvd::Rect client;
    frame->GetMDIClientRect(client);
    const QRect fitted(0, 0, std::max(List().GetIdealWidth(), 485), client.Height() - 4);
    if (c.fitted)
        EXPECT_EQ(window->geometry(), fitted) << c.name;
    else
        EXPECT_EQ(window->geometry(), before) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    States, QueueWindowFit,
    ::testing::Values(
        FitCase{"BothNormal", [](CMainFrame&, CQFrmWnd&) {}, true},
        FitCase{"MainFrameMaximised", [](CMainFrame& frame, CQFrmWnd&) { frame.showMaximized(); }, false},
        FitCase{"QueueWindowMaximised", [](CMainFrame&, CQFrmWnd& window) { window.showMaximized(); }, false},
        FitCase{"QueueWindowMinimised", [](CMainFrame&, CQFrmWnd& window) { window.showMinimized(); }, false}),
    [](const ::testing::TestParamInfo<FitCase>& info) { return std::string(info.param.name); });

TEST_F(QueueWindowTest, ResizeNoticeFitsNothingWhileAutoSizeQueueIsOff)
{
    MakeFrame().Settings().AutoSizeQueue = 0;
    OpenWindow();
    window->setGeometry(30, 40, 300, 200);

    CFrameSizedEvent resized(CFrameSizedEvent::SIZE_RESTORED);
    QCoreApplication::sendEvent(&View(), &resized);

    EXPECT_EQ(window->geometry(), QRect(30, 40, 300, 200));
}

struct RefreshCase
{
    const char* name;
    const char* typed;
    int typeIndex;
    const char* filter;
    int type;
};

void PrintTo(const RefreshCase& c, std::ostream* os)
{
    *os << c.name;
}

class QueueWindowRefresh : public QueueWindowTest, public ::testing::WithParamInterface<RefreshCase>
{};

TEST_P(QueueWindowRefresh, ChoosesTheListTheBarNames)
{
    const RefreshCase& c = GetParam();
    OpenWindow();
    Arrive({{7, "KEEP"}});

    window->UserBox()->setFocus();
    window->UserBox()->lineEdit()->clear();
    QTest::keyClicks(window->UserBox()->lineEdit(), QString::fromLatin1(c.typed));
    window->TypeBox()->setCurrentIndex(c.typeIndex);
    QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("1056")), Qt::LeftButton);

    EXPECT_EQ(document.Filter(), c.filter) << c.name;
    EXPECT_EQ(document.QueueType(), c.type) << c.name;
    const auto& names = frame->UserNames();
    EXPECT_NE(std::find(names.begin(), names.end(), std::string(c.filter)), names.end()) << c.name;
    EXPECT_NE(window->UserBox()->findText(QString::fromLatin1(c.filter), Qt::MatchExactly), -1) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Typed, QueueWindowRefresh,
                         ::testing::Values(RefreshCase{"TwoWordsTakeTheFirstUpperCased", "john smith", 1, "JOHN", 12},
                                           RefreshCase{"TenCharactersWhole", "abcdefghij", 5, "ABCDEFGHIJ", 23},
                                           RefreshCase{"LongerNameCutToTen", "abcdefghijkl", 3, "ABCDEFGHIJ", 21}),
                         [](const ::testing::TestParamInfo<RefreshCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(QueueWindowTest, DialogBarShowsTheDocumentsChoiceAndSortedUsers)
{
    MakeFrame().AddUserName(QStringLiteral("ZED"));
    frame->AddUserName(QStringLiteral("ANNE"));
    document.SetFilterAndType("mary jones", 22);

    OpenWindow();

    QStringList shown;
    for (int i = 0; i < window->UserBox()->count(); ++i)
        shown << window->UserBox()->itemText(i);
    EXPECT_EQ(shown, (QStringList{"ANNE", "MARY", "ZED"}));
    EXPECT_EQ(window->UserBox()->currentText(), QStringLiteral("MARY"));
    EXPECT_EQ(window->TypeBox()->currentIndex(), 4);
    // The document reaches no host: the light says so.
    EXPECT_FALSE(window->LightShowsComplete());
    EXPECT_EQ(window->LightShown(), kListOfflineIcon);
    EXPECT_EQ(window->Light()->pixmap().toImage(), ClientIcon(kListOfflineIcon, 20).toImage());

    // F5 refreshes as the button does.
    frame->MdiArea()->setActiveSubWindow(window.get());
    window->UserBox()->setEditText(QStringLiteral("anne"));
    ASSERT_TRUE(frame->ExecuteCommand(IDC_QUEUE_REFRESH));
    EXPECT_EQ(document.Filter(), "ANNE");
}

TEST_F(QueueWindowTest, QueueToolbarCommandTogglesTheBarWithItsCheckAndIsKept)
{
    MakeFrame().Settings().Queue_Toolbar = 1;
    OpenWindow();
    frame->MdiArea()->setActiveSubWindow(window.get());
    ASSERT_TRUE(window->DialogBar()->isVisible());

    ASSERT_TRUE(frame->ExecuteCommand(ID_VIEW_QUEUE_TOOLBAR));
    EXPECT_FALSE(window->DialogBar()->isVisible());
    EXPECT_EQ(frame->Router().Query(ID_VIEW_QUEUE_TOOLBAR).GetCheck(), std::optional<int>(0));

    ASSERT_TRUE(frame->ExecuteCommand(ID_VIEW_QUEUE_TOOLBAR));
    EXPECT_EQ(frame->Router().Query(ID_VIEW_QUEUE_TOOLBAR).GetCheck(), std::optional<int>(1));
    ASSERT_TRUE(frame->ExecuteCommand(ID_VIEW_QUEUE_TOOLBAR));

    window.reset();
    EXPECT_EQ(frame->Settings().Queue_Toolbar, 0);
}

TEST_F(QueueWindowTest, ClosingHandsWidthsSortAndAutoSizeBackToTheFrame)
{
    MakeFrame().Settings().AutoSizeCols = 1;
    UseColumns({7, 18});
    OpenWindow();
    ClickHeading(1);
    ClickHeading(1);
    List().header()->resizeSection(0, 123);
    List().SetAutoSize(false);

    document.OnCloseDocument();

    EXPECT_EQ(frame->ClientData().sortField, 18);
    EXPECT_EQ(frame->ClientData().sortDirection, 0);
    EXPECT_EQ(frame->Settings().AutoSizeCols, 0);
    EXPECT_EQ(frame->ClientData().columns[0]->width, 123);
    // The view holds nothing of the frame's columns any more.
    EXPECT_EQ(List().ColumnList(), nullptr);
}

TEST_F(QueueWindowTest, QueueCommandsReachTheDocumentWithTheSelectedRecord)
{
    Arrive({{7, "DELETED"}, {8, "D"}});
    OpenWindow();
    frame->MdiArea()->setActiveSubWindow(window.get());

    ASSERT_TRUE(frame->ExecuteCommand(ID_QUEUE_FAX)); // nothing selected: nothing happens
    EXPECT_TRUE(prompts.Texts().isEmpty());
    List().setCurrentIndex(List().model()->index(0, 0));
    ASSERT_TRUE(frame->ExecuteCommand(ID_QUEUE_FAX));
    EXPECT_EQ(prompts.Texts(), QStringList{QStringLiteral("Cannot display deleted faxes (Status - D).")});

    const QRect row = List().visualRect(List().model()->index(0, 1));
    QTest::mouseClick(List().viewport(), Qt::LeftButton, {}, row.center());
    QTest::mouseDClick(List().viewport(), Qt::LeftButton, {}, row.center());
    EXPECT_EQ(prompts.Texts().size(), 2);

    ASSERT_TRUE(frame->ExecuteCommand(ID_QUEUE_NOTIFY));
    EXPECT_EQ(prompts.Texts().back(), QStringLiteral("You can only Notify Received faxes"));
}

TEST_F(QueueWindowTest, ColumnsCommandRunsTheColumnsDialogOverTheCurrentColumns)
{
    MakeFrame().Settings().AutoSizeCols = 1;
    UseColumns({7, 25});
    OpenWindow();
    frame->MdiArea()->setActiveSubWindow(window.get());
    Arrive({{7, "ROW1"}, {18, "4"}, {25, "Sales"}});
    QStringList shown;
    RealDialogs dialogs;
    // Retry Count clicked among the available columns and added; the
    // automatic sizing switched off.
    dialogs.Answer(DialogAnswer::Do(
                       [&](QWidget* dialog) {
                           auto* displayed = RequireDialogControl<QListWidget>(dialog, CColumnsDlg::IDC_DISPLAYED);
                           for (int row = 0; row < displayed->count(); ++row)
                               shown << displayed->item(row)->text();
                           auto* available = RequireDialogControl<QListWidget>(dialog, CColumnsDlg::IDC_AVAILABLE);
                           const QList<QListWidgetItem*> found =
                               available->findItems(QStringLiteral("Retry Count"), Qt::MatchExactly);
                           ASSERT_EQ(found.size(), 1);
                           available->scrollToItem(found.front());
                           QTest::mouseClick(available->viewport(), Qt::LeftButton, {},
                                             available->visualItemRect(found.front()).center());
                           QTest::mouseClick(RequireDialogControl<QPushButton>(dialog, CColumnsDlg::IDC_ADD),
                                             Qt::LeftButton);
                           ClickOnText(RequireDialogControl<QCheckBox>(dialog, CColumnsDlg::IDC_AUTO_SIZE));
                       },
                       QStringLiteral("Retry Count added, sizing off"))
                       .ThenButton(QStringLiteral("OK")));

    ASSERT_TRUE(frame->ExecuteCommand(ID_VIEW_COLUMNS));
    dialogs.Settle();

    EXPECT_EQ(dialogs.Titles(), QStringList{QStringLiteral("Columns")});
    EXPECT_EQ(shown, (QStringList{"Ref", "Attention"}));
    const auto& columns = frame->ClientData().columns;
    ASSERT_EQ(columns.size(), 3u);
    EXPECT_EQ(columns[2]->field, 18);
    EXPECT_EQ(List().model()->columnCount(), 3);
    EXPECT_EQ(ColumnTexts(2), std::vector<std::string>{"0004"});
    EXPECT_FALSE(List().AutoSize());
}

TEST_F(QueueWindowTest, FocusOnTheListSetsTheQueueToolbar)
{
    OpenWindow();
    frame->SetToolbarForView(nullptr, true);
    ASSERT_EQ(frame->CurrentToolbarLayout(), ToolbarLayout::Default);

    QFocusEvent focus(QEvent::FocusIn, Qt::OtherFocusReason);
    QCoreApplication::sendEvent(&List(), &focus);

    EXPECT_EQ(frame->CurrentToolbarLayout(), ToolbarLayout::Queue);
}

// The entry of that text clicked, in whichever list of the dialog offers it.
void ClickListEntry(QWidget* dialog, const QString& text)
{
    for (auto* list : dialog->findChildren<QListView*>()) {
        const QModelIndexList found =
            list->model()->match(list->model()->index(0, 0), Qt::DisplayRole, text, 1, Qt::MatchExactly);
        if (found.isEmpty() || !list->isVisible())
            continue;
        list->scrollTo(found.front());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(found.front()).center());
        return;
    }
    ADD_FAILURE() << "no list offers " << text.toStdString();
}

TEST_F(QueueWindowTest, FontChosenIsShownAndKeptForTheNextWindow)
{
    OpenWindow();
    frame->MdiArea()->setActiveSubWindow(window.get());
    // In the platform's font dialog the user clicks DejaVu Sans among the
    // families, Bold among its styles, types 13 as the size and presses
    // Enter.
    RealDialogs dialogs;
    dialogs.Answer(DialogAnswer::Do(
                       [](QWidget* dialog) {
                           for (const QString& entry : {QStringLiteral("DejaVu Sans"), QStringLiteral("Bold")})
                               ClickListEntry(dialog, entry);
                           TypeFontSize(dialog, QStringLiteral("13"));
                       },
                       QStringLiteral("Bold, 13"))
                       .ThenKey(Qt::Key_Return));

    ASSERT_TRUE(frame->ExecuteCommand(ID_VIEW_FONT));
    dialogs.Settle();
    EXPECT_EQ(dialogs.Titles(), QStringList{QStringLiteral("Select Font")});
    EXPECT_EQ(List().font().pointSize(), 13);

    const QueueFontSettings kept = View().FontSettings();
    EXPECT_LT(kept.height, 0);
    EXPECT_GE(kept.weight, static_cast<int>(QFont::Bold));
    EXPECT_TRUE(List().font().bold());
    document.OnCloseDocument();
    EXPECT_EQ(QueueFontSettings::Load(), kept);
}

TEST_F(QueueWindowTest, FontIsKeptInTheProfile)
{
    OpenWindow();
    QFont chosen(QStringLiteral("DejaVu Sans"));
    chosen.setPixelSize(15);
    chosen.setItalic(true);
    View().SetViewFont(chosen);
    const QueueFontSettings kept = QueueFontSettings::FromFont(chosen);
    EXPECT_EQ(kept.height, -15);
    EXPECT_EQ(kept.italic, 1);

    QueueFontSettings stored = kept;
    stored.Save();
    EXPECT_EQ(QueueFontSettings::Load(), stored);
    const QFont back = stored.ToFont(QApplication::font());
    EXPECT_EQ(back.pixelSize(), 15);
    EXPECT_TRUE(back.italic());
}

} // namespace
