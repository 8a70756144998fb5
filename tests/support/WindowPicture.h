#pragma once
// What a picture of a window must show, for the tests that take one: every
// control laid out inside the window with its text whole, and ink where a
// control was drawn (an area of more than one colour). A picture saved for a
// person to look at goes under KWVD_SCREENSHOT_DIR.

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QRect>
#include <QWidget>

#include <gtest/gtest.h>

// Where control lies in window's coordinates.
inline QRect PlaceInWindow(const QWidget* control, const QWidget* window)
{
    return QRect(control->mapTo(window, QPoint(0, 0)), control->size());
}

// Whether the area of the picture holds more than one colour: something was
// drawn there, not only the background.
inline bool HasInk(const QImage& picture, const QRect& area)
{
    const QRect inside = area & picture.rect();
    if (inside.isEmpty())
        return false;
    const QRgb first = picture.pixel(inside.topLeft());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (picture.pixel(x, y) != first)
                return true;
    return false;
}

// What any picture of the window must show: each visible button, label,
// edit and list inside the window, and each button's and one-line label's
// text whole (the control at least as wide as its text needs).
inline void ExpectControlsWhole(QWidget* window)
{
    QApplication::processEvents();
    const QRect inside = window->rect();
    for (QWidget* control : window->findChildren<QWidget*>()) {
        const bool button = qobject_cast<QAbstractButton*>(control) != nullptr;
        auto* label = qobject_cast<QLabel*>(control);
        const bool field = qobject_cast<QLineEdit*>(control) || qobject_cast<QComboBox*>(control)
                           || qobject_cast<QAbstractItemView*>(control);
        if (!(button || label || field) || !control->isVisibleTo(window) || control->window() != window)
            continue;
        const QString name =
            control->objectName() + QLatin1Char(' ') + QLatin1String(control->metaObject()->className());
        EXPECT_TRUE(inside.contains(PlaceInWindow(control, window)))
            << name.toStdString() << " lies outside the window";
        // A button without a text (an arrow of a spin control) has none to
        // cut.
        const bool buttonText = button && !static_cast<QAbstractButton*>(control)->text().isEmpty();
        const bool oneLineText = buttonText || (label && !label->wordWrap() && !label->text().isEmpty());
        if (oneLineText && qobject_cast<QAbstractItemView*>(control->parentWidget()) == nullptr) {
            EXPECT_GE(control->width(), control->sizeHint().width()) << name.toStdString() << " cuts its text";
        }
    }
}

// Each visible label with a text in the picture of window drawn: ink where
// it lies. Labels of pages not shown are not visible and are left out.
inline void ExpectLabelsDrawn(QWidget* window, const QImage& picture)
{
    for (QLabel* label : window->findChildren<QLabel*>()) {
        if (!label->isVisibleTo(window) || label->window() != window || label->text().trimmed().isEmpty())
            continue;
        EXPECT_TRUE(HasInk(picture, PlaceInWindow(label, window)))
            << "the label \"" << label->text().toStdString() << "\" is not drawn";
    }
}
