#include "platform/app/StartupTuning.h"
#include "tests/support/QtApplicationEnvironment.h"

#include <QDialog>
#include <QMainWindow>
#include <QTest>
#include <QThreadPool>
#include <QTimer>

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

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

#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
namespace {

// The flags of the mapping that holds the address, from /proc/self/smaps.
std::string MappingFlags(const void* address)
{
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    std::ifstream smaps("/proc/self/smaps");
    std::string line;
    bool inside = false;
    while (std::getline(smaps, line)) {
        std::uintptr_t from = 0;
        std::uintptr_t to = 0;
        if (std::sscanf(line.c_str(), "%lx-%lx ", &from, &to) == 2 && line.find(':') > line.find(' '))
            inside = from <= at && at < to;
        else if (inside && line.rfind("VmFlags:", 0) == 0)
            return line;
    }
    return {};
}

} // namespace
#endif

TEST(StartupHeap, GrowsOnceAdvisedForLargePagesAndKeepsImagesInIt)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a sanitizer's allocator keeps its own heap";
#else
    const char* before = static_cast<const char*>(sbrk(0));
    PrepareStartupHeap();
    const char* end = static_cast<const char*>(sbrk(0));
    EXPECT_GE(end - before, 16 << 20) << "the heap did not grow";
    EXPECT_NE(MappingFlags(end - 1).find(" hg"), std::string::npos) << MappingFlags(end - 1);

    // A backing store's worth comes from that room, not a mapping of its own.
    void* volatile image = std::malloc(2 << 20);
    ASSERT_NE(image, nullptr);
    EXPECT_LT(static_cast<const char*>(image), end);
    std::free(image);
    EXPECT_EQ(static_cast<const char*>(sbrk(0)), end) << "the room was given back at once";
#endif
}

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
