#pragma once
// What every dialog of the fax client shares: the client's own wording of
// the data exchange's messages, set on each dialog's model so the designer's
// wording stays the designer's; the dialogs' texts in the string table; and
// help on a control, which F1 asks for as the help file's context pop-up of
// the control's id + 0x50000.

#include "platform/framework/Types.h"
#include "shared/faxdialogs/FaxDialogSupport.h"

class CDialogModel;
class QWidget;

// "Please enter an integer." and the others, on this model only.
void SetClientCheckTexts(CDialogModel& model);

// The captions and control texts of the client's dialogs and pages;
// harmless again.
void RegisterClientDialogStrings();

// F1 on a control: InstallControlHelp of shared/faxdialogs, shared with the
// addressing library's dialogs.
