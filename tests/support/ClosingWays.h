#pragma once
// Every way a user closes a dialog or sheet, as real events on it: OK
// clicked, Enter and Alt+O on the widget with the keyboard, Escape, and the
// window manager's close box (through the platform window). A table of
// refused values walks these for each field, so that no way of accepting
// is left out of the check.

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <ostream>

enum class ClosingWay {
    OkClick,
    Enter,
    AltO,
    Escape,
    CloseBox,
};

struct ClosingWayRow
{
    const char* name;
    ClosingWay way;
    bool accepts; // a way of accepting, which a refused value must stop
};

inline void PrintTo(const ClosingWayRow& w, std::ostream* os)
{
    *os << w.name;
}

inline const ClosingWayRow kClosingWays[] = {
    {"ok_click", ClosingWay::OkClick, true},    {"enter", ClosingWay::Enter, true},
    {"alt_o", ClosingWay::AltO, true},          {"escape", ClosingWay::Escape, false},
    {"close_box", ClosingWay::CloseBox, false},
};

// The window's button that accepts it, or null.
inline QPushButton* DialogOkButton(QWidget* window)
{
    for (auto* buttons : window->findChildren<QDialogButtonBox*>()) {
        for (QAbstractButton* button : buttons->buttons()) {
            if (buttons->buttonRole(button) == QDialogButtonBox::AcceptRole)
                return qobject_cast<QPushButton*>(button);
        }
    }
    return nullptr;
}

// Whether the way reaches OK: Alt+O only where OK's text gives the letter;
// elsewhere it does nothing, and a refused value must stay unstored all the
// same.
inline bool ReachesOk(const ClosingWayRow& way, QWidget* window)
{
    if (way.way != ClosingWay::AltO)
        return way.accepts;
    QPushButton* ok = DialogOkButton(window);
    return ok != nullptr && ok->text().contains(QStringLiteral("&O"), Qt::CaseInsensitive);
}

// What the user does to close the window, on the widget with the keyboard.
inline void CloseAsUser(QWidget* window, ClosingWay way)
{
    QWidget* focus = QApplication::focusWidget();
    QWidget* keys = focus != nullptr && window->isAncestorOf(focus) ? focus : window;
    switch (way) {
    case ClosingWay::OkClick:
        QTest::mouseClick(DialogOkButton(window), Qt::LeftButton);
        break;
    case ClosingWay::Enter:
        QTest::keyClick(keys, Qt::Key_Return);
        break;
    case ClosingWay::AltO:
        QTest::keyClick(keys, Qt::Key_O, Qt::AltModifier);
        break;
    case ClosingWay::Escape:
        QTest::keyClick(keys, Qt::Key_Escape);
        break;
    case ClosingWay::CloseBox:
        // As the window manager's close box asks: through the platform window.
        window->windowHandle()->close();
        break;
    }
}

// After a box over window closed: the window active again (made so by the
// window manager, or offscreen by tests/support/RealDialogs), or gone.
inline void AwaitWindowBack(QWidget* window)
{
    (void)QTest::qWaitFor([window] { return !window->isVisible() || QApplication::activeWindow() == window; }, 3000);
}

// What the user meets after a refused value and one way of closing: a way
// that accepts shows the box once and leaves the window open with the keys
// in the refused field; Alt+O where no button has the letter does nothing;
// a way of giving up closes the window with no box.
inline void ExpectRefusalOutcome(const ClosingWayRow& way, bool accepts, const QStringList& boxes,
                                 const QString& message, bool stayedOpen, const QWidget* focusAfterBox,
                                 const QWidget* refusedField)
{
    if (accepts) {
        ASSERT_EQ(boxes.size(), 1) << boxes.join(u'|').toStdString();
        EXPECT_TRUE(boxes.front().contains(message)) << boxes.front().toStdString();
        EXPECT_TRUE(stayedOpen) << "the refusal closed the window";
        EXPECT_EQ(focusAfterBox, refusedField)
            << "after the box the keys go to " << (focusAfterBox ? focusAfterBox->objectName().toStdString() : "none");
    } else if (way.accepts) {
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'|').toStdString();
        EXPECT_TRUE(stayedOpen);
        EXPECT_EQ(focusAfterBox, refusedField);
    } else {
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'|').toStdString();
        EXPECT_FALSE(stayedOpen) << "the window stayed after the user gave it up";
    }
}
