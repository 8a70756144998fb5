#include "platform/app/StartupTuning.h"
#include "tests/support/QtApplicationEnvironment.h"

#include <QDialog>
#include <QMainWindow>
#include <QTest>
#include <QThreadPool>
#include <QTimer>

#include <gtest/gtest.h>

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
