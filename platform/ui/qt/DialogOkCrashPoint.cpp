// The crash point after a dialog's OK, for every dialog of every program in
// one place: "dialog-ok:<title>" is passed once the dialog was closed with OK
// and the code that ran on it has returned, which is when the event loop
// below the dialog's own is about to wait again. A crash there shows whether
// what the user confirmed is on disk or was only held in memory. Nothing is
// watched unless KWVD_CRASH_AT names the point.

#include "platform/framework/CrashPoint.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QThread>

#include <vector>

namespace {

class DialogOkWatcher : public QObject
{
public:
    explicit DialogOkWatcher(QObject* parent) : QObject(parent) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Hide && watched->isWidgetType()) {
            const auto* dialog = qobject_cast<const QDialog*>(watched);
            if (dialog != nullptr && dialog->isWindow() && dialog->result() == QDialog::Accepted)
                Accepted(*dialog);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    struct Pending
    {
        QString title;
        // The loop level the point waits to fall below: a dialog run by
        // exec() hides inside its own loop, which ends before its caller
        // goes on; one merely shown hides in the loop its caller runs in.
        int level;
    };

    void Accepted(const QDialog& dialog)
    {
        QString title = dialog.windowTitle();
        if (title.isEmpty())
            title = QString::fromLatin1(dialog.metaObject()->className());
        const int level = QThread::currentThread()->loopLevel();
        m_pending.push_back({title, dialog.testAttribute(Qt::WA_ShowModal) ? level : level + 1});
        if (!m_listening) {
            if (auto* dispatcher = QAbstractEventDispatcher::instance()) {
                connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &DialogOkWatcher::Waiting,
                        Qt::DirectConnection);
                m_listening = true;
            }
        }
    }

    // In the order the dialogs were accepted; a dialog OK'd inside another's
    // loop passes its point when that loop waits again.
    void Waiting()
    {
        const int level = QThread::currentThread()->loopLevel();
        std::vector<QString> passed;
        std::erase_if(m_pending, [&](const Pending& pending) {
            if (level >= pending.level)
                return false;
            passed.push_back(pending.title);
            return true;
        });
        for (const QString& title : passed)
            kwvd::CrashPoint(kwvd::crash_points::kDialogOk, title);
    }

    std::vector<Pending> m_pending;
    bool m_listening = false;
};

void WatchDialogOk()
{
    if (!kwvd::CrashPointNamed(kwvd::crash_points::kDialogOk))
        return;
    auto* app = QCoreApplication::instance();
    app->installEventFilter(new DialogOkWatcher(app));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(WatchDialogOk)
