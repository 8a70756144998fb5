#pragma once
// F1 in a dialog or on a sheet's page asks for what the dialog's Help button
// opens: the key presses the button. A window's own answer to F1 comes
// first (a help shortcut of its, a task dialog's own key); a dialog
// without a Help button goes to the program's help with the id of the
// dialog or page that has the keyboard (DialogIdAt). One watcher for the
// process, installed by the program.

#include "platform/framework/Types.h"

#include <functional>

class QAbstractButton;
class QWidget;

// Shows the program's help for window, which has no Help button; dialogId
// is the dialog or page where the keyboard is, 0 when none is known.
using DialogHelp = std::function<void(QWidget* window, UINT dialogId)>;

// Installs the watcher, with the program's help for dialogs without a Help
// button; returns the help installed before. Empty takes the watcher away
// (a library leaves its caller's event handling as it found it).
DialogHelp InstallDialogHelpKey(DialogHelp withoutButton);

// Shift+F1 in a dialog starts the program's context help there (the next
// click on a control opens that control's topic), as in its main window,
// whose key does not reach a modal dialog. Returns the one installed
// before; empty takes it away.
using DialogContextHelp = std::function<void(QWidget* window)>;
DialogContextHelp InstallDialogContextHelpKey(DialogContextHelp start);

// The visible, enabled Help button of window, or null.
QAbstractButton* DialogHelpButton(QWidget* window);
// Presses it; false when window has none.
bool PressDialogHelpButton(QWidget* window);

// The id of the dialog or page that holds widget (the one its controls were
// made for, see DialogControls.h), 0 when none.
UINT DialogIdAt(const QWidget* widget);
