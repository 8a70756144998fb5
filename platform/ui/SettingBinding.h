#pragma once
// A declared setting bound to the Options control that edits it. Each
// program declares every setting once (key, kind, default, range and the
// page control); its Options pages bind a control from that declaration
// here, so that the control's check is the declared range or length.

#include "platform/framework/Types.h"

#include <climits>

class CDialogModel;
class QString;

// How an Options page edits a setting.
enum class SettingControl {
    None,       // not on a page
    Check,      // a check box over a flag
    Number,     // a number edit held to the range
    Text,       // a text edit of at most maxChars (0: no limit)
    OwnControl, // a control the page fills and reads itself: a list, a chooser
};

// The setting's value in the values the page edits, and how it is held:
// exactly one of the fields is set.
struct SettingBinding
{
    SettingControl control = SettingControl::None;
    int* number = nullptr;
    UINT* word = nullptr;
    QString* text = nullptr;
    int lowest = INT_MIN;
    int highest = INT_MAX;
    int maxChars = 0;
};

// Binds the page's control to the value. A control the page keeps itself
// (None, OwnControl) is never bound here.
void BindSettingControl(CDialogModel& page, int controlId, const SettingBinding& binding);
