#pragma once
// What the fax dialogs of both programs share: F1 on a control asks for the
// context help pop-up of that control, the addressing library's dialogs
// open in the middle of the desktop, and each program words the length
// check of its dialogs its own way.

#include "platform/framework/Types.h"

#include <functional>

class CDialogModel;
struct HelpRequest;
class QWidget;

enum class DirVariant;

// The pop-up's context of a control: this base plus the control's id.
inline constexpr DWORD kControlHelpBase = 0x50000u;
// A dialog's own topic is this plus its dialog id.
inline constexpr DWORD kDialogHelpBase = 0x20000u;

// F1 anywhere in the dialog sends a help request for the control that has
// the focus, else the one under the pointer (the one whose name is its id,
// looking up from there); with neither, it presses the dialog's Help button,
// or asks for the dialog's topic when it has none.
void InstallControlHelp(QWidget* dialog);

// A push button's mnemonic (Alt and its letter) clicks it at once, as its
// click by Space does, rather than a moment later: keys the user types
// behind it then come after the click, never before. For the buttons the
// dialog holds now.
void ClickButtonsOnMnemonicAtOnce(QWidget* dialog);

// A control's help request (HELPINFO_WINDOW with its id) for which the
// program's help has no topic goes where F1 in its dialog goes without a
// control: the dialog's Help button, else its topic. False when the request
// is no such one or no dialog took it; the caller then shows what it asks.
bool AskDialogHelpForControl(const HelpRequest& request, const std::function<bool(DWORD context)>& hasTopic);

// Sends the help request of the control of the id; false when no handler
// took it.
bool RequestControlHelp(QWidget* dialog, int controlId);

void CenterOnDesktop(QWidget* dialog);

// The length check's message of the program's dialogs, on the model alone.
void SetLengthCheckText(CDialogModel& model, DirVariant variant);
