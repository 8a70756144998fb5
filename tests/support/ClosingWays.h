#pragma once
// Every way a user closes a dialog or sheet, as real events on it: OK
// clicked, Enter and Alt+O on the widget with the keyboard, Escape, and the
// window manager's close box (through the platform window). A table of
// refused values walks these for each field, so that no way of accepting
// is left out of the check.

#include "tests/support/DialogControlFinder.h"
#include "tests/support/DialogSteps.h"
#include "tests/support/RealDialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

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

// The window's button that accepts it, or null: the accepting button of its
// button box, else its default button (a window whose buttons stand in a
// column of their own).
inline QPushButton* DialogOkButton(QWidget* window)
{
    for (auto* buttons : window->findChildren<QDialogButtonBox*>()) {
        for (QAbstractButton* button : buttons->buttons()) {
            if (buttons->buttonRole(button) == QDialogButtonBox::AcceptRole)
                return qobject_cast<QPushButton*>(button);
        }
    }
    for (auto* button : window->findChildren<QPushButton*>()) {
        if (button->isDefault() && button->window() == window)
            return button;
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

// What the user met after one way of closing with a refused value typed.
struct RefusalSeen
{
    bool accepts = false; // the way reached OK
    bool stayedOpen = false;
    QWidget* focusAfterBox = nullptr; // compared only: gone with the window
    std::string focusName;            // its class and name then
};

// The user closes window one way with a refused value still typed; a way
// that reaches OK gets the box with message, answered with OK. A window the
// refusal kept open is then given up with Escape.
inline RefusalSeen CloseWithRefusedValue(RealDialogs& dialogs, QWidget* window, const ClosingWayRow& way,
                                         const QString& message)
{
    RefusalSeen seen;
    seen.accepts = ReachesOk(way, window);
    if (seen.accepts)
        dialogs.Answer(DialogAnswer::Button(QStringLiteral("OK")).ForText(message));
    CloseAsUser(window, way.way);
    AwaitWindowBack(window);
    seen.stayedOpen = window->isVisible();
    seen.focusAfterBox = QApplication::focusWidget();
    if (seen.focusAfterBox != nullptr)
        seen.focusName = std::string(seen.focusAfterBox->metaObject()->className()) + " "
                         + seen.focusAfterBox->objectName().toStdString();
    if (window->isVisible())
        QTest::keyClick(real_dialogs_detail::KeyTarget(window), Qt::Key_Escape);
    return seen;
}

// One row of a refusal table as the user meets it: open brings the window
// up and returns once it is gone; when the window comes, user acts on it
// (types the refused value and closes it one way, filling the row's seen
// and refusedField).
struct RefusalRow
{
    bool ran = false; // the window came
    RefusalSeen seen;
    QWidget* refusedField = nullptr;
    QStringList boxes; // the boxes shown over the window, in order
};

inline RefusalRow RunRefusalRow(const std::function<void(RealDialogs&, QWidget* window, RefusalRow&)>& user,
                                const std::function<void()>& open)
{
    RefusalRow row;
    RealDialogs dialogs;
    dialogs.Answer(DialogAnswer::Do(
        [&](QWidget* window) {
            row.ran = true;
            user(dialogs, window, row);
        },
        QStringLiteral("the user's part")));
    open();
    dialogs.Settle();
    row.boxes = dialogs.Texts().mid(1);
    return row;
}

// The user types otherValue over the field other of view (a page of
// window, or window itself), then the refused value into field, and closes
// window one way; the refused field and what the user met come back.
inline void TypeRefusedAndClose(RealDialogs& dialogs, QWidget* window, QWidget* view, int other,
                                const QString& otherValue, int field, const QString& refused, const ClosingWayRow& way,
                                const QString& message, RefusalSeen& seen, QWidget*& refusedField)
{
    auto* otherField = RequireDialogControl<QWidget>(view, other);
    refusedField = RequireDialogControl<QLineEdit>(view, field);
    ASSERT_NE(otherField, nullptr);
    ASSERT_NE(refusedField, nullptr);
    ASSERT_TRUE(otherField->isEnabled() && refusedField->isEnabled());
    TypeOver(otherField, otherValue);
    TypeOver(refusedField, refused);
    seen = CloseWithRefusedValue(dialogs, window, way, message);
}

// The same, with what the user met kept in the row.
inline void TypeRefusedAndClose(RealDialogs& dialogs, QWidget* window, QWidget* view, int other,
                                const QString& otherValue, int field, const QString& refused, const ClosingWayRow& way,
                                const QString& message, RefusalRow& row)
{
    TypeRefusedAndClose(dialogs, window, view, other, otherValue, field, refused, way, message, row.seen,
                        row.refusedField);
}

// The name of a row of a table of refused fields (each with a name) times
// the ways of closing.
template <class Param>
std::string RefusalRowName(const ::testing::TestParamInfo<Param>& info)
{
    return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
}

// What the user meets after a refused value and one way of closing: a way
// that accepts shows the box once and leaves the window open with the keys
// in the refused field; Alt+O where no button has the letter does nothing;
// a way of giving up closes the window with no box.
inline void ExpectRefusalOutcome(const ClosingWayRow& way, const RefusalSeen& seen, const QStringList& boxes,
                                 const QString& message, const QWidget* refusedField)
{
    const std::string focus = seen.focusAfterBox != nullptr ? seen.focusName : std::string("none");
    if (seen.accepts) {
        ASSERT_EQ(boxes.size(), 1) << boxes.join(u'|').toStdString();
        EXPECT_TRUE(boxes.front().contains(message)) << boxes.front().toStdString();
        EXPECT_TRUE(seen.stayedOpen) << "the refusal closed the window";
        EXPECT_EQ(seen.focusAfterBox, refusedField) << "after the box the keys go to " << focus;
    } else if (way.accepts) {
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'|').toStdString();
        EXPECT_TRUE(seen.stayedOpen);
        EXPECT_EQ(seen.focusAfterBox, refusedField) << "the keys go to " << focus;
    } else {
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'|').toStdString();
        EXPECT_FALSE(seen.stayedOpen) << "the window stayed after the user gave it up";
    }
}

// The same for a row run by RunRefusalRow; a window that never came fails.
inline void ExpectRefusalOutcome(const ClosingWayRow& way, const RefusalRow& row, const QString& message)
{
    ASSERT_TRUE(row.ran) << "the window never came";
    ExpectRefusalOutcome(way, row.seen, row.boxes, message, row.refusedField);
}
