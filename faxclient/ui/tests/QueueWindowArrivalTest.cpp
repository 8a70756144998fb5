// The queue window while a list arrives one reply per pass of the event
// loop, as the client's idle passes hand the replies over: the list is not
// laid out and painted again for each reply (every kind of stream, new rows
// and replaced ones, shown or below the shown rows), yet it catches up on
// its own, and a click or a key always meets the rows as the document holds
// them. The seeded walk mixes replies with clicks, keys and column clicks;
// KWVD_QUEUE_ARRIVAL_SEED=n replays one seed, KWVD_QUEUE_ARRIVAL_SEEDS=n
// walks seeds 1 to n.

#include "faxclient/ui/tests/QueueWindowTestSupport.h"

#include <QElapsedTimer>
#include <QScrollBar>

#include <cstdio>
#include <random>

namespace {

// Queued dates that grow with n: day, then month, then year.
std::string QueuedDate(int n)
{
    char text[16];
    std::snprintf(text, sizeof text, "%02d/%02d/%02d", 1 + n % 28, 1 + n / 28 % 12, (10 + n / 336) % 100);
    return text;
}

std::string RefOf(int n)
{
    return "R" + std::to_string(10000 + n);
}

class PaintCount : public QObject
{
public:
    explicit PaintCount(QWidget* watched) { watched->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

class QueueWindowArrival : public QueueWindowTest
{
public:
    void ArriveEntry(int ref, int dateKey, const std::string& attention = "Sales")
    {
        Arrive({{7, RefOf(ref)}, {12, QueuedDate(dateKey)}, {8, "Q"}, {4, "CLERK"}, {25, attention}});
    }

protected:
    // What the list shows once laid out afresh: the scroll range and the
    // row under the top-left of the rows.
    std::pair<int, QModelIndex> Shown() const
    {
        return {List().verticalScrollBar()->maximum(), List().indexAt(QPoint(2, 2))};
    }
    // Each Ref once, and the document's Refs those the list holds.
    void ExpectListHoldsTheDocument(const std::string& where) const
    {
        std::vector<std::string> listed = Refs();
        std::vector<std::string> held;
        std::size_t position = document.GetFirstRecordPosition();
        while (position != 0)
            held.push_back(document.GetNextRecord(position)->GetField(QueueRecord::kRefField));
        std::sort(listed.begin(), listed.end());
        std::sort(held.begin(), held.end());
        EXPECT_EQ(listed, held) << where;
    }
};

// A reply stream into a window that already lists kBase entries, more than
// it shows.
constexpr int kBase = 200;
constexpr int kStream = 200;

struct StreamCase
{
    const char* name;
    // The n-th reply of the stream (0 to kStream - 1).
    void (*reply)(QueueWindowArrival& test, int n);
    // Whether its rows land among the rows shown, or move them.
    bool reachesShownRows;
};

void PrintTo(const StreamCase& c, std::ostream* os)
{
    *os << c.name;
}

class QueueWindowStream : public QueueWindowArrival, public ::testing::WithParamInterface<StreamCase>
{};

// The base rows' dates are 1000 + 2i, latest first.
const StreamCase kStreams[] = {
    {"NewRowsEachLandingOnTop", [](QueueWindowArrival& t, int n) { t.ArriveEntry(kBase + n, 5000 + n); }, true},
    {"NewRowsEachLandingBelowTheShownOnes", [](QueueWindowArrival& t, int n) { t.ArriveEntry(kBase + n, 900 - n); },
     false},
    {"NewRowsInNoOrder", [](QueueWindowArrival& t, int n) { t.ArriveEntry(kBase + n, 1000 + (n * 137) % (2 * kBase)); },
     true},
    // The latest entries, at the top.
    {"ShownRowsReplaced",
     [](QueueWindowArrival& t, int n) {
         const int ref = kBase - 1 - n % 10;
         t.ArriveEntry(ref, 1000 + 2 * ref, "Reply " + std::to_string(n));
     },
     true},
    // The earliest, at the bottom.
    {"RowsBelowTheShownOnesReplaced",
     [](QueueWindowArrival& t, int n) {
         const int ref = n % 100;
         t.ArriveEntry(ref, 1000 + 2 * ref, "Reply " + std::to_string(n));
     },
     false},
};

TEST_P(QueueWindowStream, IsNotPaintedForEachReplyAndCatchesUpOnItsOwn)
{
    for (int i = 0; i < kBase; ++i)
        ArriveEntry(i, 1000 + 2 * i);
    OpenWindow();
    List().grab();
    PaintCount count(List().viewport());
    QElapsedTimer elapsed;
    elapsed.start();

    for (int n = 0; n < kStream; ++n) {
        GetParam().reply(*this, n);
        QApplication::processEvents();
    }

    // At most one paint for each refresh interval the stream took, and one
    // more for the last replies.
    const int bound = 2 + static_cast<int>(elapsed.elapsed() / CQueueListCtrl::kRefreshIntervalMs);
    EXPECT_LE(count.paints, bound) << kStream << " replies in " << elapsed.elapsed() << " ms";
    ExpectListHoldsTheDocument("after the stream");

    // Left alone, the list refreshes once more, painted again only where
    // the stream reached the rows shown, and then shows what a fresh layout
    // shows (the scroll range too).
    const bool reached = GetParam().reachesShownRows;
    const int paintsAtEnd = count.paints;
    QElapsedTimer settle;
    settle.start();
    while ((List().RefreshPending() || (reached && count.paints == paintsAtEnd)) && settle.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    QApplication::processEvents();
    if (reached)
        EXPECT_GT(count.paints, paintsAtEnd) << "the last replies are never painted";
    else
        EXPECT_EQ(count.paints, paintsAtEnd) << "rows out of sight were painted";
    const auto caughtUp = Shown();
    List().doItemsLayout();
    EXPECT_EQ(caughtUp, Shown());
    EXPECT_EQ(List().indexAt(QPoint(2, 2)).row(), 0);
}

INSTANTIATE_TEST_SUITE_P(Streams, QueueWindowStream, ::testing::ValuesIn(kStreams),
                         [](const auto& info) { return std::string(info.param.name); });

class QueueWindowWalk : public QueueWindowArrival, public ::testing::WithParamInterface<int>
{};

// Replies, clicks on shown rows, keys and column clicks in a seeded order,
// some with a pass of the event loop between them and some without. After
// a click the record selected is the one the document's order puts under
// the pointer; a key moves from the row the model holds; a reply or a sort
// leaves the selected entry selected.
TEST_P(QueueWindowWalk, ClicksAndKeysMeetTheRowsAsTheDocumentHoldsThem)
{
    std::printf("KWVD_QUEUE_ARRIVAL_SEED=%d\n", GetParam());
    OpenWindow();
    std::mt19937 random(static_cast<unsigned>(GetParam()));
    const auto pick = [&random](int below) { return static_cast<int>(random() % static_cast<unsigned>(below)); };
    const auto selectedRef = [this] {
        CQrecord* selected = List().GetSelectedRecord();
        return selected != nullptr ? selected->GetField(QueueRecord::kRefField) : std::string();
    };
    int next = 0;
    for (int step = 0; step < 120 && !HasFailure(); ++step) {
        const std::string where = "step " + std::to_string(step);
        const int rows = List().model()->rowCount();
        const std::string selectedBefore = selectedRef();
        bool userMoved = false;
        switch (pick(6)) {
        case 0:
        case 1: // a new entry anywhere in the order
            ArriveEntry(next, pick(400));
            ++next;
            break;
        case 2: // an entry again, with another queued date
            if (next > 0)
                ArriveEntry(pick(next), pick(400), "Again");
            break;
        case 3: { // a click on a shown row
            if (rows == 0)
                break;
            userMoved = true;
            const int top = List().indexAt(QPoint(2, 2)).row();
            const int row = std::min(rows - 1, std::max(0, top) + pick(10));
            QTest::mouseClick(List().viewport(), Qt::LeftButton, {},
                              List().visualRect(List().model()->index(row, 1)).center());
            ASSERT_NE(List().GetSelectedRecord(), nullptr) << where;
            EXPECT_EQ(List().GetSelectedRecord(), List().RecordAt(row)) << where;
            break;
        }
        case 4: { // Home, End or Down
            if (rows == 0)
                break;
            userMoved = true;
            const int current = List().currentIndex().isValid() ? List().currentIndex().row() : -1;
            const int which = pick(3);
            QTest::keyClick(&List(), which == 0 ? Qt::Key_Home : which == 1 ? Qt::Key_End : Qt::Key_Down);
            // With no current row any key starts on the first.
            const int expected = current < 0  ? 0
                                 : which == 0 ? 0
                                 : which == 1 ? rows - 1
                                              : std::min(current + 1, rows - 1);
            EXPECT_EQ(List().currentIndex().row(), expected)
                << where << ", key " << which << " from row " << current << " of " << rows;
            break;
        }
        case 5: // a column click sorts again
            ClickHeading(pick(3));
            break;
        }
        if (pick(2) == 0)
            QApplication::processEvents();
        if (!userMoved) {
            EXPECT_EQ(selectedRef(), selectedBefore) << where;
        }
        ExpectListHoldsTheDocument(where);
        if (List().model()->rowCount() > 0) {
            const QModelIndex first = List().model()->index(0, 0);
            EXPECT_EQ(List().indexAt(List().visualRect(first).center()), first) << where;
        }
    }
}

std::vector<int> WalkSeeds()
{
    if (const QByteArray one = qgetenv("KWVD_QUEUE_ARRIVAL_SEED"); !one.isEmpty())
        return {one.toInt()};
    const int count = qEnvironmentVariableIntValue("KWVD_QUEUE_ARRIVAL_SEEDS");
    std::vector<int> seeds;
    for (int seed = 1; seed <= (count > 0 ? count : 3); ++seed)
        seeds.push_back(seed);
    return seeds;
}

INSTANTIATE_TEST_SUITE_P(Seeds, QueueWindowWalk, ::testing::ValuesIn(WalkSeeds()));

} // namespace
