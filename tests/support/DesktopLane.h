#pragma once
// A user's keys and clicks in the desktop lane (tests/desktop/run-in-desktop:
// a virtual X display with a real window manager). They go through the X
// server (XTEST, by xdotool), so they land where the window manager and the
// X server send a user's: in the window that holds the keyboard, on the
// window under the pointer. A test then checks where they landed, not only
// which box was shown.
//
// Each call ends with a marker key (XF86Launch9, which no window of ours takes and the virtual display's keymap has) and
// returns once the marker has been delivered, so every key before it has
// been handled; the marker never reaches a widget. When the keyboard is held
// by no window of this process the marker never comes: the call gives up
// after its bound and says so. Keys and clicks that bring up a modal window
// have calls of their own (PressKeysOpeningAModal, ClickAsUserOpeningAModal):
// a marker behind them reaches the window the modal one blocks, where Qt
// drops it.

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPointer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

// True when the test runs on the desktop lane's display.
inline bool InDesktopLane()
{
    return qEnvironmentVariableIntValue("KWVD_DESKTOP_LANE") == 1
           && QGuiApplication::platformName() == QLatin1String("xcb");
}

// A fixture of the tests that runs only in the lane: its own set-up after
// the check.
template <class Fixture>
class InDesktopLaneFixture : public Fixture
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(InDesktopLane()) << "run through tests/desktop/run-in-desktop";
        Fixture::SetUp();
    }
};

// Text on the clipboard for a paste the user makes, given up again when the
// scope ends. While a test process owns the clipboard, every program on the
// display that asks what it holds (to offer Paste) waits for this process to
// answer; a test then blocked on a program it started (QProcess, xdotool)
// answers nothing, and that program takes neither keys nor clicks in time.
class ScopedClipboardText
{
public:
    explicit ScopedClipboardText(const QString& text) { QApplication::clipboard()->setText(text); }
    ~ScopedClipboardText() { QApplication::clipboard()->clear(); }
    ScopedClipboardText(const ScopedClipboardText&) = delete;
    ScopedClipboardText& operator=(const ScopedClipboardText&) = delete;
};

// Where each key of one call landed: the widget that got its release first
// (the focus widget of the window holding the keyboard), in order.
struct LandedKeys
{
    std::vector<QPointer<QWidget>> widgets; // one per key released, the marker excluded
    bool delivered = false;                 // the marker arrived: the keyboard is held by a window of ours
    QPointer<QWidget> markerWidget;         // where the marker itself landed

    // Where the last key (or, for a call with none, the marker) landed.
    QWidget* Last() const { return widgets.empty() ? markerWidget.data() : widgets.back().data(); }
};

namespace desktop_lane_detail {

// Watches the process's spontaneous key releases (those the window system
// delivered) until the marker's.
class KeyWatcher : public QObject
{
public:
    KeyWatcher() { qApp->installEventFilter(this); }
    ~KeyWatcher() override { qApp->removeEventFilter(this); }
    KeyWatcher(const KeyWatcher&) = delete;
    KeyWatcher& operator=(const KeyWatcher&) = delete;

    LandedKeys landed;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if ((type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride)
            || !event->spontaneous())
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        const bool marker = key->key() == Qt::Key_Launch9;
        // The window system's event reaches the QWindow first, which hands
        // the widget with the focus an event of its own.
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget == nullptr)
            return false;
        if (type != QEvent::KeyRelease)
            return marker; // the marker reaches no widget
        // A release not taken is passed to the parents; only its first
        // receiver is where the key landed.
        const bool sameEvent = key == m_lastEvent && key->timestamp() == m_lastTimestamp && m_lastWidget
                               && m_lastWidget != widget && widget->isAncestorOf(m_lastWidget);
        m_lastEvent = key;
        m_lastTimestamp = key->timestamp();
        m_lastWidget = widget;
        if (sameEvent || key->isAutoRepeat())
            return marker;
        if (marker) {
            landed.delivered = true;
            landed.markerWidget = widget;
            return true;
        }
        if (key->key() != Qt::Key_Shift && key->key() != Qt::Key_Control && key->key() != Qt::Key_Alt
            && key->key() != Qt::Key_Meta)
            landed.widgets.emplace_back(widget);
        return false;
    }

private:
    const QKeyEvent* m_lastEvent = nullptr;
    quint64 m_lastTimestamp = 0;
    QPointer<QWidget> m_lastWidget;
};

// xdotool on the lane's display, also while a test names another DISPLAY
// for what it starts (a program's single-instance socket is named after it).
inline void StartOnLaneDisplay(QProcess& process, const QString& program, const QStringList& arguments)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (const QString display = qEnvironmentVariable("KWVD_DESKTOP_DISPLAY"); !display.isEmpty())
        environment.insert(QStringLiteral("DISPLAY"), display);
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
}

inline void StartXdotool(QProcess& xdotool, const QStringList& arguments)
{
    StartOnLaneDisplay(xdotool, QStringLiteral("xdotool"), arguments);
}

inline bool RunXdotool(const QStringList& arguments)
{
    QProcess xdotool;
    StartXdotool(xdotool, arguments);
    if (!xdotool.waitForFinished(10000) || xdotool.exitStatus() != QProcess::NormalExit || xdotool.exitCode() != 0) {
        ADD_FAILURE() << "xdotool " << arguments.join(QLatin1Char(' ')).toStdString()
                      << " failed: " << xdotool.readAllStandardError().toStdString();
        return false;
    }
    return true;
}

// Notes that a modal window of this process was shown.
class ModalWatcher : public QObject
{
public:
    ModalWatcher() { qApp->installEventFilter(this); }
    ~ModalWatcher() override { qApp->removeEventFilter(this); }
    ModalWatcher(const ModalWatcher&) = delete;
    ModalWatcher& operator=(const ModalWatcher&) = delete;

    bool shown = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            const auto* widget = static_cast<QWidget*>(watched);
            if (widget->isWindow() && widget->windowModality() != Qt::NonModal)
                shown = true;
        }
        return false;
    }
};

// The window answering the modal one runs inside the wait (its nested event
// loop), so the wait ends once the window was shown, open or answered.
inline bool SendThenModal(const QStringList& arguments, int boundMs)
{
    ModalWatcher watcher;
    if (!RunXdotool(arguments))
        return false;
    QElapsedTimer clock;
    clock.start();
    while (!watcher.shown && clock.elapsed() < boundMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return watcher.shown;
}

// xdotool's arguments for a left click at global. Its --sync waits for the
// pointer to move and never returns when it is already there (a second click
// on the same widget): it is moved a pixel aside first.
inline QStringList ClickAt(QPoint global)
{
    return {QStringLiteral("mousemove"), QString::number(global.x() + 1), QString::number(global.y() + 1),
            QStringLiteral("mousemove"), QStringLiteral("--sync"),        QString::number(global.x()),
            QString::number(global.y()), QStringLiteral("click"),         QStringLiteral("1")};
}

inline QPoint GlobalPoint(const QWidget* widget, QPoint at)
{
    return widget->mapToGlobal(at.x() < 0 ? widget->rect().center() : at);
}

// A window and the windows the window manager framed it in, up to the
// root's child.
inline std::vector<WId> FramesOf(WId window)
{
    std::vector<WId> chain{window};
    static const QRegularExpression ids(
        QStringLiteral("Root window id: (0x[0-9a-f]+).*\\n.*Parent window id: (0x[0-9a-f]+)"));
    for (int depth = 0; depth < 4; ++depth) {
        QProcess xwininfo;
        StartOnLaneDisplay(xwininfo, QStringLiteral("xwininfo"),
                           {QStringLiteral("-tree"), QStringLiteral("-id"), QString::number(chain.back())});
        if (!xwininfo.waitForFinished(10000) || xwininfo.exitCode() != 0)
            break;
        const QRegularExpressionMatch match = ids.match(QString::fromLatin1(xwininfo.readAllStandardOutput()));
        if (!match.hasMatch() || match.captured(1) == match.captured(2))
            break;
        chain.push_back(static_cast<WId>(match.captured(2).toULongLong(nullptr, 16)));
    }
    return chain;
}

// Moves the pointer to global and says which top-level X window is under
// it (the frame the window manager drew around a client), 0 when unknown.
inline WId MovePointerTo(QPoint global)
{
    QStringList arguments = ClickAt(global).mid(0, 7);
    arguments << QStringLiteral("getmouselocation") << QStringLiteral("--shell");
    QProcess xdotool;
    StartXdotool(xdotool, arguments);
    if (!xdotool.waitForFinished(10000) || xdotool.exitCode() != 0)
        return 0;
    static const QRegularExpression window(QStringLiteral("WINDOW=(\\d+)"));
    const QRegularExpressionMatch match = window.match(QString::fromLatin1(xdotool.readAllStandardOutput()));
    return match.hasMatch() ? static_cast<WId>(match.captured(1).toULongLong()) : 0;
}

// Rests the pointer where the user sees widget. A window just shown may
// still be moved by the window manager, and Qt learns its place only when
// the move is reported: until the pointer is over the widget's own window,
// the place is asked again. A widget that stays covered is pointed at all
// the same once the bound has passed, as a user would click on what covers
// it.
inline void PointAt(const QWidget* widget, QPoint at, int boundMs = 2000)
{
    // A window keeps its frame while it is shown: looked up again only when
    // the pointer is over neither.
    static std::map<WId, std::vector<WId>> frames;
    QElapsedTimer clock;
    clock.start();
    for (bool looked = false;;) {
        const WId client = widget->window()->winId();
        const WId under = MovePointerTo(GlobalPoint(widget, at));
        std::vector<WId>& own = frames[client];
        const auto isOwn = [&] { return std::find(own.begin(), own.end(), under) != own.end(); };
        if (under == client || under == 0 || isOwn())
            return;
        if (!looked) {
            looked = true;
            own = FramesOf(client);
            if (isOwn())
                return;
        }
        if (clock.elapsed() >= boundMs)
            return;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
}

inline LandedKeys SendThenMarker(const QStringList& arguments, int boundMs)
{
    KeyWatcher watcher;
    if (!arguments.isEmpty() && !RunXdotool(arguments))
        return watcher.landed;
    if (!RunXdotool({QStringLiteral("key"), QStringLiteral("XF86Launch9")}))
        return watcher.landed;
    QElapsedTimer clock;
    clock.start();
    while (!watcher.landed.delivered && clock.elapsed() < boundMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return watcher.landed;
}

} // namespace desktop_lane_detail

// Keys pressed as a user presses them, in xdotool's names: "Delete", "Tab",
// "Return", "Escape", "ctrl+f", "alt+h", "F1".
inline LandedKeys PressKeys(const QStringList& keys, int boundMs = 5000)
{
    QStringList arguments{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("20")};
    arguments += keys;
    return desktop_lane_detail::SendThenMarker(arguments, boundMs);
}

inline LandedKeys PressKey(const QString& key, int boundMs = 5000)
{
    return PressKeys(QStringList{key}, boundMs);
}

// Keys that bring up a modal window, which the test answers as it comes
// (RealDialogs): true once one was shown, false when none came within
// boundMs.
inline bool PressKeysOpeningAModal(const QStringList& keys, int boundMs = 5000)
{
    QStringList arguments{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("20")};
    arguments += keys;
    return desktop_lane_detail::SendThenModal(arguments, boundMs);
}

// Text typed as a user types it.
inline LandedKeys TypeText(const QString& text, int boundMs = 5000)
{
    return desktop_lane_detail::SendThenMarker(
        {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), text}, boundMs);
}

// The widget the user's next key goes to (the marker alone is sent), or
// null when the keyboard is held by no window of this process.
inline QWidget* WidgetWithKeyboard(int boundMs = 3000)
{
    const LandedKeys landed = desktop_lane_detail::SendThenMarker({}, boundMs);
    return landed.delivered ? landed.markerWidget.data() : nullptr;
}

// The window the user's next key goes to, or null.
inline QWidget* WindowWithKeyboard(int boundMs = 3000)
{
    QWidget* widget = WidgetWithKeyboard(boundMs);
    return widget != nullptr ? widget->window() : nullptr;
}

// A click of the left button where the user points at widget (its centre
// unless at is given), through the X server: the window manager raises and
// activates the window as for a user's click.
inline void ClickAsUser(QWidget* widget, QPoint at = QPoint(-1, -1))
{
    ASSERT_NE(widget, nullptr);
    desktop_lane_detail::PointAt(widget, at);
    ASSERT_TRUE(desktop_lane_detail::RunXdotool({QStringLiteral("click"), QStringLiteral("1")}));
    // The click is delivered once the marker that follows it is.
    (void)desktop_lane_detail::SendThenMarker({}, 3000);
}

// A click that brings up a modal window, as for PressKeysOpeningAModal.
inline bool ClickAsUserOpeningAModal(QWidget* widget, QPoint at = QPoint(-1, -1), int boundMs = 5000)
{
    if (widget == nullptr)
        return false;
    desktop_lane_detail::PointAt(widget, at);
    return desktop_lane_detail::SendThenModal({QStringLiteral("click"), QStringLiteral("1")}, boundMs);
}

// A click on the close box the window manager draws in window's title bar
// (at its right end), as a user's. The frame's extents are the window
// manager's word (_NET_FRAME_EXTENTS), which Qt may not have taken in yet.
inline void CloseBoxAsUser(QWidget* window)
{
    ASSERT_NE(window, nullptr);
    QWidget* top = window->window();
    QList<int> extents; // left, right, top, bottom
    const auto readExtents = [&] {
        QProcess xprop;
        desktop_lane_detail::StartOnLaneDisplay(
            xprop, QStringLiteral("xprop"),
            {QStringLiteral("-id"), QString::number(top->winId()), QStringLiteral("_NET_FRAME_EXTENTS")});
        if (!xprop.waitForFinished(5000))
            return false;
        const QString text = QString::fromLatin1(xprop.readAllStandardOutput());
        const qsizetype equals = text.indexOf(QLatin1Char('='));
        extents.clear();
        for (const QString& part : text.mid(equals + 1).split(QLatin1Char(','))) {
            bool ok = false;
            const int value = part.trimmed().toInt(&ok);
            if (ok)
                extents << value;
        }
        return equals >= 0 && extents.size() == 4 && extents[2] > 0;
    };
    ASSERT_TRUE(QTest::qWaitFor(readExtents, 3000)) << "the window manager drew no title bar";
    const QRect client(top->mapToGlobal(QPoint(0, 0)), top->size());
    const QPoint box(client.right() + extents[1] - extents[2] / 2, client.top() - extents[2] / 2);
    ASSERT_TRUE(desktop_lane_detail::RunXdotool(desktop_lane_detail::ClickAt(box)));
    (void)desktop_lane_detail::SendThenMarker({}, 3000);
}

// Waits, with a bound, until the window manager has made window active.
inline bool WaitUntilActive(QWidget* window, int boundMs = 5000)
{
    return QTest::qWaitFor([window] { return window != nullptr && QApplication::activeWindow() == window->window(); },
                           boundMs);
}

// A readable name for a widget in a failing check: class, object name and window title.
inline std::string Describe(const QWidget* widget)
{
    if (widget == nullptr)
        return "no window of this process";
    return std::string(widget->metaObject()->className()) + " \"" + widget->objectName().toStdString() + "\" in \""
           + widget->window()->windowTitle().toStdString() + "\"";
}

// The window manager minimises window as for a user's click on its minimise
// button, and activates it again as a user's pick from a task list does
// (openbox restores a minimised window it activates).
inline void MinimiseAsUser(QWidget* window)
{
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(desktop_lane_detail::RunXdotool(
        {QStringLiteral("windowminimize"), QStringLiteral("--sync"), QString::number(window->window()->winId())}));
}

inline void ActivateAsUser(QWidget* window)
{
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(desktop_lane_detail::RunXdotool(
        {QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(window->window()->winId())}));
}

// Another process's windows on the lane's display, found by their whole
// title. The keys for such a window are sent without a marker: they land
// where the window manager gives the keyboard, and the test checks what
// the other process did with them.
namespace desktop_lane_detail {

inline QString TitlePattern(const QString& title)
{
    return QLatin1Char('^') + QRegularExpression::escape(title) + QLatin1Char('$');
}

// xdotool's output, or nothing when it failed or did not end within boundMs.
inline std::optional<QByteArray> XdotoolOutput(const QStringList& arguments, int boundMs = 10000)
{
    QProcess xdotool;
    StartXdotool(xdotool, arguments);
    if (!xdotool.waitForFinished(boundMs)) {
        xdotool.kill();
        xdotool.waitForFinished();
        return std::nullopt;
    }
    if (xdotool.exitStatus() != QProcess::NormalExit || xdotool.exitCode() != 0)
        return std::nullopt;
    return xdotool.readAllStandardOutput().trimmed();
}

} // namespace desktop_lane_detail

// The X id of the first visible window titled title, once one is shown
// (xdotool search --sync), or empty when none came within boundMs.
inline QString WaitForWindowTitled(const QString& title, int boundMs = 15000)
{
    const std::optional<QByteArray> found = desktop_lane_detail::XdotoolOutput(
        {QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
         desktop_lane_detail::TitlePattern(title)},
        boundMs);
    return found ? QString::fromLatin1(found->split('\n').front()) : QString();
}

// Waits, with a bound, until no visible window is titled title.
inline bool WaitUntilNoWindowTitled(const QString& title, int boundMs = 15000)
{
    return QTest::qWaitFor(
        [&title] {
            return !desktop_lane_detail::XdotoolOutput({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                        QStringLiteral("--name"),
                                                        desktop_lane_detail::TitlePattern(title)});
        },
        boundMs);
}

// The X id and the title of the window the window manager made active, or
// empty ones when none is.
inline QString ActiveWindowId()
{
    return QString::fromLatin1(
        desktop_lane_detail::XdotoolOutput({QStringLiteral("getactivewindow")}).value_or(QByteArray()));
}

inline QString ActiveWindowTitle()
{
    return QString::fromUtf8(
        desktop_lane_detail::XdotoolOutput({QStringLiteral("getactivewindow"), QStringLiteral("getwindowname")})
            .value_or(QByteArray()));
}

// Keys pressed and text typed for whichever window holds the keyboard, with
// no marker (for another process's window).
inline bool SendKeys(const QStringList& keys)
{
    return desktop_lane_detail::RunXdotool(
        QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("20")} + keys);
}

inline bool SendText(const QString& text)
{
    return desktop_lane_detail::RunXdotool(
        {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), text});
}

// Runs the event loop as a program's main does (QApplication::exec), with
// whileRunning called from inside it, until the loop ends by itself (the
// last window closed) or boundMs pass: whether it ended by itself.
inline bool EventLoopEndsWithin(const std::function<void()>& whileRunning, int boundMs = 15000)
{
    bool timedOut = false;
    QTimer bound;
    bound.setSingleShot(true);
    QObject::connect(&bound, &QTimer::timeout, [&timedOut] {
        timedOut = true;
        QCoreApplication::quit();
    });
    QTimer::singleShot(0, qApp, whileRunning);
    bound.start(boundMs);
    QApplication::exec();
    bound.stop();
    return !timedOut;
}

// The program's top-level windows still shown, described for a failing check.
inline std::vector<std::string> ShownWindows()
{
    std::vector<std::string> shown;
    for (const QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible())
            shown.push_back(Describe(widget));
    return shown;
}

// The visible windows of process pid whose title matches the regular
// expression titlePattern, as X window ids.
inline QStringList VisibleWindowsOf(qint64 pid, const QString& titlePattern)
{
    const QString found =
        QString::fromLatin1(desktop_lane_detail::XdotoolOutput(
                                {QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("--onlyvisible"),
                                 QStringLiteral("--pid"), QString::number(pid), QStringLiteral("--name"), titlePattern})
                                .value_or(QByteArray()));
    return found.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Waits, with a bound, until process pid shows exactly count visible windows
// whose title matches titlePattern; returns them (whatever was there at the
// bound when the count never came).
inline QStringList WaitForWindowsOf(qint64 pid, const QString& titlePattern, int count, int boundMs = 10000)
{
    QStringList windows;
    (void)QTest::qWaitFor(
        [&] {
            windows = VisibleWindowsOf(pid, titlePattern);
            return windows.size() == count;
        },
        boundMs);
    return windows;
}

// A click of the left button at at in window (an X window id; a negative
// coordinate counts from the right or bottom edge), as a user's.
inline bool ClickInWindowAsUser(const QString& window, QPoint at)
{
    if (at.x() < 0 || at.y() < 0) {
        const QString shape = QString::fromLatin1(
            desktop_lane_detail::XdotoolOutput({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window})
                .value_or(QByteArray()));
        int width = 0;
        int height = 0;
        for (const QString& line : shape.split(QLatin1Char('\n'))) {
            if (line.startsWith(QLatin1String("WIDTH=")))
                width = line.mid(6).toInt();
            else if (line.startsWith(QLatin1String("HEIGHT=")))
                height = line.mid(7).toInt();
        }
        if (at.x() < 0)
            at.setX(width + at.x());
        if (at.y() < 0)
            at.setY(height + at.y());
    }
    return desktop_lane_detail::RunXdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), window,
                                            QString::number(at.x()), QString::number(at.y()), QStringLiteral("click"),
                                            QStringLiteral("1")});
}

// Another process's window (an X window id) brought to the front with the
// keys, as a user's click on its title would.
inline bool ActivateWindowAsUser(const QString& window)
{
    return desktop_lane_detail::RunXdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), window})
           && QTest::qWaitFor([&window] { return ActiveWindowId() == window; }, 5000);
}
