#include "platform/app/StartupTuning.h"
#include "tests/support/QtApplicationEnvironment.h"

#include <QDialog>
#include <QMainWindow>
#include <QTest>
#include <QThreadPool>
#include <QTimer>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Restores the pool's size a test changed.
struct PoolSize
{
    int size = QThreadPool::globalInstance()->maxThreadCount();
    ~PoolSize() { QThreadPool::globalInstance()->setMaxThreadCount(size); }
};

// Counts the turns of the event loop that come after each paint of a
// window: what the paint's handlers posted for later has run by then.
class PaintsSettled : public QObject
{
public:
    explicit PaintsSettled(QWidget* window) { window->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            QTimer::singleShot(0, this, [this] { ++count; });
        return false;
    }
};

// The first-paint watches the application holds.
int Watches()
{
    return int(QCoreApplication::instance()
                   ->findChildren<QObject*>(QStringLiteral("FirstPaintWatch"), Qt::FindDirectChildrenOnly)
                   .size());
}

} // namespace

TEST(PaintHelpers, OneUntilTheFirstMainWindowIsPaintedThenTheSizeBefore)
{
    PoolSize restore;
    QThreadPool::globalInstance()->setMaxThreadCount(6);
    HoldPaintHelpersUntilFirstPaint();
    EXPECT_EQ(QThreadPool::globalInstance()->maxThreadCount(), 1);

    // A box painted first is not the start's end.
    QDialog box;
    box.resize(200, 100);
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    QCoreApplication::processEvents();
    EXPECT_EQ(QThreadPool::globalInstance()->maxThreadCount(), 1);
    box.hide();

    QMainWindow window;
    window.resize(400, 300);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_TRUE(QTest::qWaitFor([] { return QThreadPool::globalInstance()->maxThreadCount() == 6; }, 5000));

    // Later paints leave a size set afterwards alone.
    QThreadPool::globalInstance()->setMaxThreadCount(3);
    PaintsSettled paints(&window);
    window.update();
    EXPECT_TRUE(QTest::qWaitFor([&] { return paints.count > 0; }, 5000));
    EXPECT_EQ(QThreadPool::globalInstance()->maxThreadCount(), 3);
}

TEST(PaintHelpers, APoolOfOneIsLeftAsItIs)
{
    PoolSize restore;
    QThreadPool::globalInstance()->setMaxThreadCount(1);
    HoldPaintHelpersUntilFirstPaint();
    QMainWindow window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QCoreApplication::processEvents();
    EXPECT_EQ(QThreadPool::globalInstance()->maxThreadCount(), 1);
}

// Every wait on the first paint rides one watch of the application, and each
// ends once: painted after a main window's first paint, not painted when the
// program says none will come or its event loop ends first.
TEST(FirstPaintWatch, OneWatchTellsEveryWaiterOnceHowTheWaitEnded)
{
    enum class Ending {
        MainWindowPaints,
        WillNotCome,
        DialogThenWillNotCome,
        LoopEnds
    };
    struct Case
    {
        const char* name;
        Ending ending;
        bool painted;
    };
    const Case cases[] = {
        {"a main window paints", Ending::MainWindowPaints, true},
        {"the program says no main window will paint", Ending::WillNotCome, false},
        {"a box paints, then no main window will", Ending::DialogThenWillNotCome, false},
        {"the event loop ends first", Ending::LoopEnds, false},
    };
    for (const Case& c : cases) {
        std::vector<bool> first;
        std::vector<bool> second;
        AfterFirstPaint([&first](bool painted) { first.push_back(painted); });
        AfterFirstPaint([&second](bool painted) { second.push_back(painted); });
        EXPECT_EQ(Watches(), 1) << c.name;

        QMainWindow window;
        window.resize(300, 200);
        switch (c.ending) {
        case Ending::MainWindowPaints:
            window.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&window)) << c.name;
            EXPECT_TRUE(QTest::qWaitFor([&] { return !first.empty(); }, 5000)) << c.name;
            break;
        case Ending::DialogThenWillNotCome: {
            QDialog box;
            box.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&box)) << c.name;
            QCoreApplication::processEvents();
            EXPECT_TRUE(first.empty()) << c.name;
            FirstPaintWillNotCome();
            break;
        }
        case Ending::WillNotCome:
            FirstPaintWillNotCome();
            break;
        case Ending::LoopEnds:
            QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
            QCoreApplication::exec();
            break;
        }
        EXPECT_EQ(first, std::vector<bool>{c.painted}) << c.name;
        EXPECT_EQ(second, std::vector<bool>{c.painted}) << c.name;

        // Ended, the watch is gone; later paints and endings tell nobody.
        EXPECT_TRUE(QTest::qWaitFor([] { return Watches() == 0; }, 5000)) << c.name;
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window)) << c.name;
        PaintsSettled paints(&window);
        window.update();
        EXPECT_TRUE(QTest::qWaitFor([&] { return paints.count > 0; }, 5000)) << c.name;
        FirstPaintWillNotCome();
        EXPECT_EQ(first.size(), 1u) << c.name;
        EXPECT_EQ(second.size(), 1u) << c.name;
    }
}

// A start that paints no main window (a print run) gives the pool back when
// it says so, before its work.
TEST(PaintHelpers, GivenBackWhenNoMainWindowWillPaint)
{
    PoolSize restore;
    QThreadPool::globalInstance()->setMaxThreadCount(5);
    HoldPaintHelpersUntilFirstPaint();
    ASSERT_EQ(QThreadPool::globalInstance()->maxThreadCount(), 1);
    FirstPaintWillNotCome();
    EXPECT_EQ(QThreadPool::globalInstance()->maxThreadCount(), 5);
}
