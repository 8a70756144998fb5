#pragma once
// Each preference declared once (kPreferenceRows in Preferences.cpp): its
// section, key, kind, field, default, range, how it is saved and the
// Options sheet's control that edits it. Loading and saving walk the rows,
// and so do the copies into and out of the sheet.

#include "designer/preferences/Preferences.h"
#include "platform/ui/SettingBinding.h"

#include <climits>
#include <span>

struct PreferenceRow
{
    using P = CPreferences;

    // How a preference is stored. Flags read as numbers and go back from
    // their low 16 bits only; colours and zooms are texts of three-digit
    // numbers; a NumberText is a number kept as its decimal text.
    enum class Kind {
        Text,
        Flag,
        Number,
        NumberText,
        Colour,
        Zoom,
    };

    enum class Saving {
        Never,
        Always,
        // The default is what an absent value means, so it is removed rather
        // than kept.
        UnlessDefault,
    };

    const QString& section;
    const char* key;
    Kind kind;
    QString P::*text = nullptr;
    int P::*number = nullptr;  // flags and numbers
    DWORD P::*dword = nullptr; // number texts and colours
    ZoomPair P::*zoom = nullptr;
    const char* defaultText = "";
    long long byDefault = 0;
    Saving saving = Saving::Always;
    // The values a number may hold. One read outside them becomes
    // outOfRange, unless readAsStored: then it is kept as stored and the
    // Options page refuses it until it is corrected. The sheet's OK takes a
    // number only within them.
    int lowest = INT_MIN;
    int highest = INT_MAX;
    int outOfRange = 0;
    bool readAsStored = false;
    bool underDocuments = false;       // the default is the documents folder's + defaultText
    QString P::*defaultFrom = nullptr; // the default is that field's value
    bool trimmed = false;
    bool closingSeparator = false; // a folder kept with its closing separator, unless empty
    // The Options sheet's page (its dialog id) and control; page 0: not in
    // the sheet. The sheet shows shownAs() rather than the field when set.
    UINT page = 0;
    int controlId = 0;
    SettingControl control = SettingControl::None;
    int maxChars = 0;
    QString (P::*shownAs)() const = nullptr;

    bool Holds(long long value) const { return value >= lowest && value <= highest; }
};

std::span<const PreferenceRow> PreferenceRows();
// The preference the control of the Options sheet's page edits; null for none.
const PreferenceRow* PreferenceOfControl(UINT page, int controlId);
// The control bound to the preference it edits, in the sheet's copy.
void BindPreferenceControl(CDialogModel& page, int controlId, CPreferences& sheet);

// Every declared preference at its default, as a store without values
// reads; the folders below the documents folder without it.
CPreferences DeclaredDefaults();

// The values the Options sheet edits, from the preferences into its copy
// (as the sheet shows them), and back after OK with the rows' rules. The
// colours are edited in ElementColourTable() and are left to the sheet.
void FillSheetPreferences(const CPreferences& preferences, CPreferences& sheet);
void TakeSheetPreferences(const CPreferences& sheet, CPreferences& preferences);
