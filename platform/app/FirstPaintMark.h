#pragma once
// A measuring hook for the start-up benchmark: with KWVD_FIRST_PAINT_MARK
// naming a file, the program writes the monotonic clock (nanoseconds) to it
// once its main window has been painted for the first time, and ends there
// without its exit steps, so a run leaves no settings behind. Without the
// variable nothing is installed. Header only, so that the bare window the
// benchmark holds up as floor uses the very same hook without linking ours.

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QMainWindow>
#include <QTimer>

#include <time.h>
#include <unistd.h>

#include <cstdio>

namespace kwvd {

class FirstPaintMark : public QObject
{
public:
    explicit FirstPaintMark(QString path, QObject* parent) : QObject(parent), m_path(std::move(path)) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!m_seen && event->type() == QEvent::Paint && qobject_cast<QMainWindow*>(watched) != nullptr) {
            m_seen = true;
            // The window's children paint in the same pass; the mark goes
            // once that pass is over.
            QTimer::singleShot(0, this, [this] { MarkAndEnd(); });
        }
        return false;
    }

private:
    void MarkAndEnd() const
    {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        const qint64 ns = qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
        QFile file(m_path);
        const bool written = file.open(QIODevice::WriteOnly | QIODevice::Truncate)
                             && file.write(QByteArray::number(ns) + '\n') > 0 && file.flush();
        std::fflush(nullptr);
        _exit(written ? 0 : 3);
    }

    QString m_path;
    bool m_seen = false;
};

// Installs the hook on the application when the variable asks for it.
inline void InstallFirstPaintMark()
{
    const QString path = qEnvironmentVariable("KWVD_FIRST_PAINT_MARK");
    if (path.isEmpty() || QCoreApplication::instance() == nullptr)
        return;
    QCoreApplication::instance()->installEventFilter(new FirstPaintMark(path, QCoreApplication::instance()));
}

} // namespace kwvd
