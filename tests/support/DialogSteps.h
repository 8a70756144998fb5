#pragma once
// The user's part inside a dialog, as real events on its controls: a field
// typed over, a field left with Tab, a box or radio button clicked on its
// text, an entry of a list clicked, a window brought up active. Each works
// on a window that is shown and active, as the steps of a DialogAnswer
// (tests/support/RealDialogs.h) find it, so checks that run on leaving a
// field or on pressing a button run as they do for a person.

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QString>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>

// A window shown and active, as when the user meets it.
inline void ShowActive(QWidget* window)
{
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window)) << window->windowTitle().toStdString();
}

// The line a field types into: a line edit, a spin box's or an editable
// list's own.
inline QLineEdit* TypingLine(QWidget* field)
{
    if (auto* edit = qobject_cast<QLineEdit*>(field))
        return edit;
    if (auto* box = qobject_cast<QComboBox*>(field))
        return box->lineEdit();
    if (qobject_cast<QAbstractSpinBox*>(field) != nullptr)
        return field->findChild<QLineEdit*>();
    return nullptr;
}

// Clicks into the field, selects what it holds and types text over it
// (nothing typed empties it). The field's window must be active.
inline void TypeOver(QWidget* field, const QString& text)
{
    ASSERT_NE(field, nullptr);
    QLineEdit* line = TypingLine(field);
    ASSERT_NE(line, nullptr) << field->metaObject()->className() << " takes no typing";
    ASSERT_TRUE(line->isEnabled() && line->isVisible()) << field->objectName().toStdString();
    // After a box the window is active again only once the events posted
    // meanwhile have run; a user clicks into it then.
    if (!line->window()->isActiveWindow()) {
        EXPECT_TRUE(QTest::qWaitForWindowActive(line->window())) << line->window()->windowTitle().toStdString();
    }
    QTest::mouseClick(line, Qt::LeftButton);
    EXPECT_TRUE(line->hasFocus()) << "the click left the focus elsewhere: " << field->objectName().toStdString();
    // Typed over the selection in one edit, as a person replaces a value;
    // emptied with Delete when nothing is typed.
    QTest::keyClick(line, Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty())
        QTest::keyClick(line, Qt::Key_Delete);
    else
        QTest::keyClicks(line, text);
}

// The widget the user's next key goes to in the window, once the window is
// active again (a box that closed hands the activation back after the
// events already posted).
inline QWidget* NextKeyTarget(QWidget* window)
{
    EXPECT_TRUE(QTest::qWaitForWindowActive(window)) << window->windowTitle().toStdString();
    return QApplication::focusWidget();
}

// Tab pressed in the field: the user goes on to the next control, and the
// field's checks on leaving run.
inline void LeaveWithTab(QWidget* field)
{
    QLineEdit* line = TypingLine(field);
    QTest::keyClick(line != nullptr ? static_cast<QWidget*>(line) : field, Qt::Key_Tab);
}

// A click where a user clicks a radio button or check box: on its mark and
// text. A box stretched wider than these takes no click in the rest.
inline void ClickOnText(QAbstractButton* button)
{
    const int width = std::min(button->width(), button->sizeHint().width());
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(width / 2, button->height() / 2));
}

// A check box clicked until it shows the state wanted (not at all when it
// does already).
inline void ClickToCheck(QAbstractButton* box, bool checked)
{
    ASSERT_NE(box, nullptr);
    if (box->isChecked() != checked)
        ClickOnText(box);
    EXPECT_EQ(box->isChecked(), checked) << box->text().toStdString();
}

// The row of a list view clicked with the mouse.
inline void ClickRow(QAbstractItemView* list, int row, int column = 0)
{
    ASSERT_NE(list, nullptr);
    const QModelIndex index = list->model()->index(row, column, list->rootIndex());
    ASSERT_TRUE(index.isValid()) << row;
    list->scrollTo(index);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
}
