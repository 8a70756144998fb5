#pragma once
// What a picture of a window must show, for the tests that take one: every
// control laid out inside the window with its text whole, and ink where a
// control was drawn (an area of more than one colour); a field's text and a
// list's rows drawn where they stand, and a button's picture found in its
// place. A picture saved for a person to look at
// goes under KWVD_SCREENSHOT_DIR.

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRect>
#include <QStyle>
#include <QTreeView>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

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

// The width a control needs to show its one-line text whole: its size hint,
// but a push button's text alone and the button's frame, since a style may
// give every push button with a text a least width that a small "..."
// button does not need.
inline int WidthForText(const QWidget* control)
{
    const auto* button = qobject_cast<const QPushButton*>(control);
    if (button == nullptr || !button->icon().isNull())
        return control->sizeHint().width();
    const QStyle* style = button->style();
    const int text = button->fontMetrics().size(Qt::TextShowMnemonic, button->text()).width();
    const int frame = style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button)
                      + 2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
    return std::min(control->sizeHint().width(), text + frame);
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
            EXPECT_GE(control->width(), WidthForText(control)) << name.toStdString() << " cuts its text";
        }
    }
}

// Each visible column of a detailed list past its first (the name, which
// may be long and scrolls) wide enough for its heading and for the text of
// every row under the view's root: the text's advance and the cell's
// margins on both sides. The failures name the column and the cut text.
inline void ExpectColumnsWhole(const QTreeView* view)
{
    const QAbstractItemModel* model = view->model();
    const QHeaderView* header = view->header();
    const QStyle* style = view->style();
    const int margins = 2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
    const QModelIndex root = view->rootIndex();
    for (int column = 1; column < header->count(); ++column) {
        if (header->isSectionHidden(column))
            continue;
        const QString heading = model->headerData(column, Qt::Horizontal).toString();
        EXPECT_GE(header->sectionSize(column), header->sectionSizeHint(column))
            << "the heading \"" << heading.toStdString() << "\" is cut";
        for (int row = 0; row < model->rowCount(root); ++row) {
            const QString text = model->index(row, column, root).data().toString();
            const int needed = view->fontMetrics().horizontalAdvance(text) + margins;
            EXPECT_GE(header->sectionSize(column), needed)
                << "column \"" << heading.toStdString() << "\" cuts \"" << text.toStdString() << "\"";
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

// Whether the area of the shot holds the picture somewhere: every opaque
// pixel of the picture at its place, alike within a step of rounding. The
// picture's translucent pixels mix with what lies under them, so they are
// left out.
inline bool HoldsPicture(const QImage& shot, const QRect& area, const QImage& picture)
{
    const QImage seen = shot.convertToFormat(QImage::Format_ARGB32);
    const QImage drawn = picture.convertToFormat(QImage::Format_ARGB32);
    std::vector<QPoint> opaque;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            if (qAlpha(drawn.pixel(x, y)) == 255)
                opaque.emplace_back(x, y);
    const QRect inside = area & seen.rect();
    if (opaque.empty() || inside.width() < drawn.width() || inside.height() < drawn.height())
        return false;
    const auto near = [](QRgb a, QRgb b) {
        return std::abs(qRed(a) - qRed(b)) <= 2 && std::abs(qGreen(a) - qGreen(b)) <= 2
               && std::abs(qBlue(a) - qBlue(b)) <= 2;
    };
    for (int top = inside.top(); top + drawn.height() <= inside.bottom() + 1; ++top) {
        for (int left = inside.left(); left + drawn.width() <= inside.right() + 1; ++left) {
            if (std::all_of(opaque.begin(), opaque.end(), [&](const QPoint& at) {
                    return near(seen.pixel(left + at.x(), top + at.y()), drawn.pixel(at));
                }))
                return true;
        }
    }
    return false;
}

// Whether window's picture shows, in area, what remove takes away: the
// window drawn again after remove differs there. restore puts it back.
inline bool DrawnThere(QWidget* window, const QImage& picture, const QRect& area, const std::function<void()>& remove,
                       const std::function<void()>& restore)
{
    remove();
    QApplication::processEvents();
    const QImage without = window->grab().toImage();
    restore();
    QApplication::processEvents();
    return !area.isEmpty() && without.copy(area) != picture.copy(area);
}

// Each visible one-line field with a text shows it where it stands: the
// field emptied looks otherwise. The text goes back into the field after.
inline void ExpectFieldTextsDrawn(QWidget* window, const QImage& picture)
{
    for (QLineEdit* field : window->findChildren<QLineEdit*>()) {
        if (!field->isVisibleTo(window) || field->window() != window || field->text().isEmpty())
            continue;
        const QString text = field->text();
        EXPECT_TRUE(DrawnThere(
            window, picture, PlaceInWindow(field, window), [field] { field->clear(); },
            [field, text] { field->setText(text); }))
            << "the text \"" << text.toStdString() << "\" is not drawn in its field";
    }
}

// Each row of the list with a text shows ink where the list lays it out, in
// the part of the list the window shows. Returns the rows seen, so a test
// can ask for a name.
inline QStringList ExpectRowsDrawn(QAbstractItemView* list, QWidget* window, const QImage& picture)
{
    QStringList seen;
    const QAbstractItemModel* model = list->model();
    if (model == nullptr)
        return seen;
    const QRect shown = PlaceInWindow(list->viewport(), window);
    for (int row = 0; row < model->rowCount(list->rootIndex()); ++row) {
        const QModelIndex index = model->index(row, 0, list->rootIndex());
        const QString text = index.data().toString();
        QRect place = list->visualRect(index);
        if (text.isEmpty() || place.isEmpty())
            continue;
        place = QRect(list->viewport()->mapTo(window, place.topLeft()), place.size()) & shown;
        if (place.isEmpty())
            continue;
        EXPECT_TRUE(HasInk(picture, place)) << "the row \"" << text.toStdString() << "\" is not drawn";
        seen << text;
    }
    return seen;
}
