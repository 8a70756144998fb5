#include "platform/app/StartupTuning.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMainWindow>
#include <QPointer>
#include <QThreadPool>
#include <QTimer>

#include <utility>
#include <vector>

namespace {

class FirstPaintWatch;

QPointer<FirstPaintWatch>& CurrentWatch()
{
    static QPointer<FirstPaintWatch> watch;
    return watch;
}

// The application's one filter for the first paint; it goes once it has
// told everything that waited.
class FirstPaintWatch : public QObject
{
public:
    explicit FirstPaintWatch(QCoreApplication* application) : QObject(application)
    {
        setObjectName(QStringLiteral("FirstPaintWatch"));
        application->installEventFilter(this);
        // A loop that ends before any main window painted ends the wait.
        connect(application, &QCoreApplication::aboutToQuit, this, [this] { End(false); });
    }

    void Add(std::function<void(bool)> run) { m_waiting.push_back(std::move(run)); }

    void End(bool painted)
    {
        if (m_ended)
            return;
        m_ended = true;
        setObjectName(QString());
        // Whoever waits from now on waits for the next first paint.
        if (CurrentWatch() == this)
            CurrentWatch().clear();
        if (QCoreApplication* application = QCoreApplication::instance())
            application->removeEventFilter(this);
        // A waiter may end the process: the list is taken first.
        const std::vector<std::function<void(bool)>> waiting = std::exchange(m_waiting, {});
        deleteLater();
        for (const auto& run : waiting)
            run(painted);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!m_seen && !m_ended && event->type() == QEvent::Paint && qobject_cast<QMainWindow*>(watched) != nullptr) {
            m_seen = true;
            // The window's children paint in the same pass; the waiters run
            // once that pass is over.
            QTimer::singleShot(0, this, [this] { End(true); });
        }
        return false;
    }

private:
    std::vector<std::function<void(bool)>> m_waiting;
    bool m_seen = false;
    bool m_ended = false;
};

} // namespace

void AfterFirstPaint(std::function<void(bool painted)> run)
{
    QCoreApplication* application = QCoreApplication::instance();
    if (application == nullptr || !run)
        return;
    QPointer<FirstPaintWatch>& watch = CurrentWatch();
    if (watch.isNull())
        watch = new FirstPaintWatch(application);
    watch->Add(std::move(run));
}

void FirstPaintWillNotCome()
{
    if (FirstPaintWatch* watch = CurrentWatch().data())
        watch->End(false);
}

void HoldPaintHelpersUntilFirstPaint()
{
    if (QCoreApplication::instance() == nullptr)
        return;
    QThreadPool* pool = QThreadPool::globalInstance();
    const int size = pool->maxThreadCount();
    if (size <= 1)
        return;
    pool->setMaxThreadCount(1);
    AfterFirstPaint([size](bool) { QThreadPool::globalInstance()->setMaxThreadCount(size); });
}
