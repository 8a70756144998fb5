#pragma once
// Where help stands beside the program's windows in the desktop lane, as the
// X server and the window manager have it (Qt may not know their last word
// yet): a window's client area, frame and place in the stacking order
// (`PlaceOf`), help on the screen (`HelpOnScreen`) and at rest
// (`WaitUntilHelpAtRest`), and the check that help never covers the window
// with the keyboard (`ExpectNotCoveredByHelp`).

#include "platform/help/HelpWindow.h"
#include "tests/support/DesktopLane.h"

#include <QApplication>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <string>

namespace help_sweep::detail {

// What the window manager says of a window: where it is (its client area
// and the frame drawn around it) and its place in the stacking order.
struct XPlace
{
    QRect client;
    QRect frame;
    int stacked = -1; // bottom first; -1: not among the managed windows
};

inline QString LaneOutput(const QString& program, const QStringList& arguments)
{
    QProcess process;
    desktop_lane_detail::StartOnLaneDisplay(process, program, arguments);
    if (!process.waitForFinished(10000) || process.exitCode() != 0)
        return {};
    return QString::fromLatin1(process.readAllStandardOutput());
}

inline XPlace PlaceOf(const QWidget* window)
{
    XPlace place;
    const QString id = QString::number(window->winId());
    const QString info = LaneOutput(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id});
    const auto number = [&info](const char* label) {
        const QRegularExpression line(QStringLiteral("%1:\\s*(-?\\d+)").arg(QLatin1String(label)));
        return line.match(info).captured(1).toInt();
    };
    place.client =
        QRect(number("Absolute upper-left X"), number("Absolute upper-left Y"), number("Width"), number("Height"));
    // left, right, top, bottom
    const QString extents =
        LaneOutput(QStringLiteral("xprop"), {QStringLiteral("-id"), id, QStringLiteral("_NET_FRAME_EXTENTS")});
    QList<int> e;
    for (const QString& part : extents.section(QLatin1Char('='), 1).split(QLatin1Char(',')))
        e << part.trimmed().toInt();
    place.frame = e.size() == 4 ? place.client.adjusted(-e[0], -e[2], e[1], e[3]) : place.client;
    const QString stacking =
        LaneOutput(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING")});
    const QStringList ids = stacking.section(QLatin1Char('#'), 1).split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (int i = 0; i < ids.size(); ++i)
        if (ids[i].trimmed().toULongLong(nullptr, 16) == window->winId())
            place.stacked = i;
    return place;
}

// Help's frame clear of window's client area, as the window manager has
// them, within a bound: the window manager stacks and places a window just
// mapped or raised a moment after Qt asked. With underCounts, help stacked
// under the window is clear of it too.
inline void ExpectHelpClearOf(const QWidget* window, bool underCounts, const std::string& what)
{
    const kwvd::CHelpWindow* help = kwvd::ShownHelpWindow();
    if (window == nullptr || help == nullptr || !help->isVisible())
        return;
    XPlace at;
    XPlace over;
    const auto clear = [&] {
        at = PlaceOf(window->window());
        over = PlaceOf(help);
        return over.stacked < 0 || (underCounts && at.stacked > over.stacked) || !over.frame.intersects(at.client);
    };
    if (QTest::qWaitFor(clear, 3000))
        return;
    const auto text = [](const QRect& r) {
        return QStringLiteral("%1x%2+%3+%4").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y()).toStdString();
    };
    ADD_FAILURE() << what << ": help " << text(over.frame) << " stacked " << over.stacked << " over " << text(at.client)
                  << " stacked " << at.stacked;
}

// The window holding the keyboard is not covered by help: help is under it
// in the window manager's stacking order, or beside it. A user types into
// the fields they see.
inline void ExpectNotCoveredByHelp(QWidget* withKeyboard, const char* when)
{
    ExpectHelpClearOf(withKeyboard, true,
                      std::string(when) + ", help covers " + Describe(withKeyboard) + ", which has the keyboard");
}

// Help that belongs to a dialog stands beside it: the window manager keeps
// help above its dialog whenever it raises either.
inline void ExpectHelpBeside(const QWidget* dialog, const char* when)
{
    ExpectHelpClearOf(dialog, false, std::string(when) + ", help is over " + Describe(dialog));
}

// Help on the screen: shown, as the newest modal window's own window when
// there is one (help is mapped anew then), and viewable as the X server
// says, which Qt learns only later.
inline bool HelpOnScreen(int boundMs = 5000)
{
    return QTest::qWaitFor(
        [] {
            const kwvd::CHelpWindow* help = kwvd::ShownHelpWindow();
            if (help == nullptr || !help->isVisible() || help->windowHandle() == nullptr
                || !help->windowHandle()->isExposed())
                return false;
            const QWidget* modal = QApplication::activeModalWidget();
            if (modal != nullptr && help->parentWidget() != modal)
                return false;
            QProcess xwininfo;
            desktop_lane_detail::StartOnLaneDisplay(xwininfo, QStringLiteral("xwininfo"),
                                                    {QStringLiteral("-id"), QString::number(help->winId())});
            return xwininfo.waitForFinished(5000) && xwininfo.readAllStandardOutput().contains("IsViewable");
        },
        boundMs);
}

// Help has come to rest: the window manager and help's own placement beside
// a dialog just shown may move it a moment after it appeared, and a user
// clicks on what stands still. Its place as the X server has it is the same
// over three readings in a row, and Qt has learnt it (a click aimed by a
// place Qt has not yet taken in lands on another of help's controls),
// within the bound.
inline void WaitUntilHelpAtRest(int boundMs = 3000)
{
    const kwvd::CHelpWindow* help = kwvd::ShownHelpWindow();
    if (help == nullptr)
        return;
    QRect last;
    int same = 0;
    (void)QTest::qWaitFor(
        [&] {
            const QRect now = PlaceOf(help).client;
            same = now == last ? same + 1 : 0;
            last = now;
            return same >= 2 && now == help->geometry();
        },
        boundMs);
}

} // namespace help_sweep::detail
