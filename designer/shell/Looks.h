#pragma once
// The application looks of the View menu as Qt styles and palettes, and the
// toolbar pictures each look uses.

#include "platform/framework/Types.h"

#include <QColor>
#include <QPalette>
#include <QString>

struct LookChoice
{
    UINT look = 0;     // the command id (an unknown stored value stays)
    QString styleName; // a Qt style that Qt always has
    BOOL highColourIcons = TRUE;
    BOOL smartDocking = TRUE;
    UINT toolsBitmap = 0;    // 384 high colour, 366 otherwise
    UINT standardBitmap = 0; // 408 high colour, 128 otherwise
};

inline constexpr UINT DEFAULT_APPLICATION_LOOK = 33319;

// What the look means on a screen of the given depth in bits per pixel.
LookChoice ChooseLook(UINT look, int screenDepth);

// The colours of the look; the text on a highlight is black or white,
// whichever reads better on it.
QPalette LookPalette(UINT look);

// Gives the whole application the look's Qt style and palette. A style or
// palette already in place is kept: a change polishes every window again.
void ApplyLookStyle(UINT look, const QString& styleName);

// The contrast ratio of two colours, 1 (the same) to 21 (black on white),
// from their relative luminance.
double ContrastRatio(const QColor& a, const QColor& b);
