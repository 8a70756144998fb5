#pragma once
// Where a window goes so that the whole of it stays within the part of its
// screen that windows may use.

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

// place moved, as little as it must, so that a frame of size at place lies
// within available (its top-left corner kept where the frame is larger).
QPoint FitWithin(const QRect& available, QSize size, QPoint place);

// Moves a shown window back within its screen when it has grown past an
// edge; a window within is left where it is.
void KeepWithinScreen(QWidget& window);
