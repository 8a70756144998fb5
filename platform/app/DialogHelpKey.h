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

// Shift+F1 in a dialog, or on a page of a window kept beside the main one
// (a property sheet), starts context help there, as in a main window, whose
// own key does not reach a modal dialog: the next click in that window is
// taken, not acted on, and opens what F1 at the clicked control opens (its
// own topic where the window answers F1 per control); Escape or a click
// elsewhere ends it. Part of the watcher InstallDialogHelpKey installs.

// The window where Shift+F1 started context help and no click came yet;
// null when none.
QWidget* DialogContextHelpWindow();

// What a program's help knows, for the rule of TopicOfWhatOpenedIt.
struct ProgramHelpTopics
{
    // Shows the topic of context; 0 shows the contents.
    std::function<void(DWORD context)> show;
    // Whether the program's help has a topic for context.
    std::function<bool(DWORD context)> hasTopic;
    // A dialog's or page's own topic is this plus its id.
    DWORD dialogBase = 0;
    // The topic of a command; empty where commands have none.
    std::function<DWORD(UINT command)> commandContext;
    // The topic of a main window a box or chooser was opened over; empty:
    // the contents.
    std::function<DWORD(QWidget* mainWindow)> windowContext;
};

// The program's answer to F1 in a window with no Help button of its own (a
// box, a chooser, a dialog of the toolkit): the window's own topic (its
// dialog or page id), else the help context the program set, else what the
// dialog under it opens (its Help button, or this rule there), else the
// topic of the command that opened it, else the topic of the main window
// under it. One rule for every program of the family.
DialogHelp TopicOfWhatOpenedIt(ProgramHelpTopics program);

// What F1 in window does when nothing in it answers the key: presses its
// Help button, else asks the program's help for a window without one.
// False when there is no help to ask (none installed, or asked already).
bool AskDialogHelp(QWidget* window);

// The visible, enabled Help button of window, or null.
QAbstractButton* DialogHelpButton(QWidget* window);
// Presses it; false when window has none.
bool PressDialogHelpButton(QWidget* window);

// The id of the dialog or page that holds widget (the one its controls were
// made for, see DialogControls.h), 0 when none.
UINT DialogIdAt(const QWidget* widget);
