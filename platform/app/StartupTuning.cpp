#include "platform/app/StartupTuning.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMainWindow>
#include <QThreadPool>
#include <QTimer>

namespace {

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
