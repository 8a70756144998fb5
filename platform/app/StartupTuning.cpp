#include "platform/app/StartupTuning.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMainWindow>
#include <QThreadPool>
#include <QTimer>

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

namespace {

constexpr int kHeapImageLimit = 32 << 20; // the allocator's own largest threshold
constexpr int kHeapTrimLimit = 64 << 20;  // twice that, as its own adjustment sets it
constexpr int kStartupHeap = 32 << 20;    // virtual room; pages come when touched
constexpr int kDefaultTopPad = 128 << 10; // the allocator's default
constexpr std::uintptr_t kLargePage = 2 << 20;

class PaintHelperHold : public QObject
{
public:
    PaintHelperHold(int size, QObject* parent) : QObject(parent), m_size(size) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!m_released && event->type() == QEvent::Paint && qobject_cast<QMainWindow*>(watched) != nullptr) {
            m_released = true;
            // The window's children paint in the same pass; the pool grows
            // back once that pass is over.
            QTimer::singleShot(0, this, [this] {
                QThreadPool::globalInstance()->setMaxThreadCount(m_size);
                deleteLater();
            });
        }
        return false;
    }

private:
    int m_size;
    bool m_released = false;
};

} // namespace

void PrepareStartupHeap()
{
    char* const current = static_cast<char*>(sbrk(0));
    if (current == reinterpret_cast<char*>(-1))
        return;
    if (mallopt(M_MMAP_THRESHOLD, kHeapImageLimit) == 0 || mallopt(M_TRIM_THRESHOLD, kHeapTrimLimit) == 0)
        return;
    // The room's first large page starts one page above where the
    // allocator's top begins: the header the allocator writes there touches
    // only that page, and the large pages above stay untouched until used.
    // What is left of the current large page below stays unused.
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto at = reinterpret_cast<std::uintptr_t>(current);
    const std::uintptr_t from = (at + page + kLargePage - 1) & ~(kLargePage - 1);
    if (sbrk(static_cast<intptr_t>(from - page - at)) == reinterpret_cast<void*>(-1))
        return;
    // One growth of the heap by the whole room: a block larger than what is
    // left at its top makes the allocator ask for it and the pad together.
    mallopt(M_TOP_PAD, kStartupHeap);
    void* volatile block = std::malloc(kStartupHeap / 2);
    std::free(block);
    mallopt(M_TOP_PAD, kDefaultTopPad);

    const auto after = reinterpret_cast<std::uintptr_t>(sbrk(0));
    if (after > from)
        madvise(reinterpret_cast<void*>(from), after - from, MADV_HUGEPAGE);
}

void HoldPaintHelpersUntilFirstPaint()
{
    QCoreApplication* application = QCoreApplication::instance();
    if (application == nullptr)
        return;
    QThreadPool* pool = QThreadPool::globalInstance();
    const int size = pool->maxThreadCount();
    if (size <= 1)
        return;
    pool->setMaxThreadCount(1);
    application->installEventFilter(new PaintHelperHold(size, application));
}
