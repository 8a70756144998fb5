#include "platform/app/ScreenFit.h"

#include <QScreen>
#include <QWidget>

#include <algorithm>

QPoint FitWithin(const QRect& available, QSize size, QPoint place)
{
    place.setX(
        std::clamp(place.x(), available.left(), std::max(available.left(), available.right() + 1 - size.width())));
    place.setY(
        std::clamp(place.y(), available.top(), std::max(available.top(), available.bottom() + 1 - size.height())));
    return place;
}

void KeepWithinScreen(QWidget& window)
{
    const QScreen* screen = window.screen();
    if (screen == nullptr || !window.isVisible())
        return;
    const QRect frame = window.frameGeometry();
    const QPoint fitted = FitWithin(screen->availableGeometry(), frame.size(), frame.topLeft());
    // move() places the frame's corner, as frameGeometry() reports it.
    if (fitted != frame.topLeft())
        window.move(fitted);
}
