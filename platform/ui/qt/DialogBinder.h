#pragma once
// Binds a CDialogModel to the widgets of a dialog: each control is the child
// whose objectName is its id in decimal. Line and multi-line edits carry
// text, combo boxes items, selection and (editable) text, buttons their
// check, list widgets items and selection, every widget its enabled state.
//
// Number edits stay plain line edits: a spin box or a validator would refuse
// or clamp what the user typed and swallow the data exchange's message.

#include "platform/ui/DialogModel.h"

#include <QString>
#include <QWidget>

class QFocusEvent;
class QLineEdit;

// The control of the id as the type asked for, or null when the dialog has
// no such control of that type. A class without a meta-object of its own
// (the up-down control) is looked up as its Qt base: the C++ type decides.
template <class Widget = QWidget>
Widget* FindDialogControl(const QWidget* dialog, int id)
{
    return dynamic_cast<Widget*>(dialog->findChild<Widget*>(QString::number(id)));
}

// A click on a greyed control of dialog (a dialog, a page or a control of
// either) takes the keys from the field that had them, to the window:
// typing after it changes no field, as the greyed one takes none. Keeps
// Alt keys from text fields too (below).
void KeepKeysFromDisabledControls(QWidget* dialog);

// From the first call on, a key with Alt or Meta that no shortcut took types
// nothing into any text field of the program (it beeps), as a mnemonic the
// window lacks; AltGr's characters type. A program calls it as it starts,
// before any chooser of Qt's; the dialog-control builder calls it as well.
void KeepAltKeysFromTextFields();

// Names the widget with its control id, for the lookups above; greyed, it
// keeps the keys from other fields.
template <class Widget>
Widget* NameDialogControl(Widget* widget, int id)
{
    widget->setObjectName(QString::number(id));
    KeepKeysFromDisabledControls(widget);
    return widget;
}

// Model to widgets (after CDialogModel::Push) and widgets to model (before
// CDialogModel::Pull).
void ShowDialogModel(const CDialogModel& model, QWidget* dialog);
void ReadDialogModel(CDialogModel& model, QWidget* dialog);

// The framework's UpdateData: true pushes, false reads, pulls and, on a
// failure, focuses the control named with its text selected.
bool UpdateData(CDialogModel& model, QWidget* dialog, bool saveAndValidate);

// After a box refused the control's value: the focus on the control of the
// id, its text selected, and its window the active one, so that the keys
// the user types next replace the value. The window manager may give the
// activation to another window when the box closes, even after the program
// asked for the control's: for a moment the program asks it back. Nothing
// for an id no control has.
void FocusDialogControl(QWidget* dialog, int id);

// After a modal window opened from control closed: the focus back on the
// control and its window the active one, asked back for a moment as after
// a refusal, so that the keys typed next reach it and no other window.
void ReturnFocusAfterDialog(QWidget* control);

// Every modal window opened while window is the active one: once it is
// gone, ReturnFocusAfterDialog on the control that had window's focus when
// it opened (the button clicked), or on window when that control is gone.
// One watch per window; it goes with the window.
void ReturnFocusAfterDialogs(QWidget* window);

// While the refused control of window waits for the activation to come
// back to it: the window is not left when another takes the activation.
bool AwaitsActivationAfterRefusal(const QWidget* window);

// Whether a focus-out of the control is the user leaving it, when its value
// is checked and applied: not a list or menu popping up over it, nor a box
// of the program taking the activation (the box reports the value of
// another control, or this one's, and closing it brings the focus back: a
// second check would bring a second box).
bool LeavesControl(const QFocusEvent& event, const QWidget* control);
// After a failed pull: the focus on the control named, its text selected.
void FocusFailedControl(const CDialogModel& model, QWidget* dialog);

// Typed characters other than digits are refused with a beep.
void SetDigitsOnly(QLineEdit* edit);

// Limits what the user types or pastes to maxChars; a longer text set by the
// program stays whole (QLineEdit::setMaxLength would cut it), so the data
// exchange can refuse it with its message.
void LimitTypedLength(QLineEdit* edit, int maxChars);
