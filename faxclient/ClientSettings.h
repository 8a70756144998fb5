#pragma once
// The fax client's settings: the registry profile "Darvel Client" under the
// user's "Software\Qorvane" key, one subkey per section, and DARVEL.INI's
// valid fax characters. The main frame holds one ClientSettings, loads it
// when its window is made and saves it when the window goes or the options
// change. Values the table marks as not saved (the conversation's queue
// names and program, the data folder) are only ever read.
//
// Fields are named as the profile's keys.

#include "platform/framework/Rect.h"
#include "platform/framework/Types.h"
#include "platform/registry/RegistryValue.h"
#include "platform/ui/SettingBinding.h"

#include <QString>

#include <limits>
#include <optional>
#include <span>
#include <string>

// Every value but the window rectangle takes its default from its row of
// the table below (ClientSettingRows), where each setting is declared once.
struct ClientSettings
{
    ClientSettings();

    // ClientAccess
    QString SystemName;
    QString Library;
    QString SendDQ;
    QString ReceiveDQ;
    QString RemoteProgram; // Library, "/" and the program's name
    QString SharedFolder;  // "\\SYSTEM\QDLS\FOLDER\"
    QString ImageFilePath; // SharedFolder, "\", the image folder and "\"

    // WindowSize
    kwvd::Rect Rect{10, 10, 500, 400}; // the normal window rectangle
    int Iconic;
    int Maximised;
    int Toolbar;
    int Statusbar;
    int Queue_Toolbar;
    int ShowMessages;

    // Queue
    int DQWaitTime;
    int Type;
    QString Filter;

    // Options
    int AutoLoadQueue;
    int MaxQRecords;
    int AutoSizeQueue;
    int MaxIdle;
    int CacheQueue;
    int AutoSizeCols;
    int MaxNewImage;
    int RetainAspect;
    int DefaultMagnification; // 0: fit to the window
    int EnabledTextClr;
    int DisabledTextClr;
    int DisplayFormattedText;
    int DisplayTextControlChars;
    int DisplayInlineImages;
    int DefaultRotation; // 0, 90, 180 or 270
    UINT DefaultFont;
    UINT LinesPerInch; // the fax document divides by it
    UINT Margin;
    int MsgMonMins;
    int MsgMonSecs;
    int MsgMonitoring;
    // Ends with a separator: the names of the data files follow it directly.
    QString DataFilePath;

    // Not in the profile.
    std::string ValidFaxChars;     // DARVEL.INI [Common], at most 49 characters
    QString DirectorySettingsPath; // DataFilePath + "DARVEL.DAT"

    friend bool operator==(const ClientSettings&, const ClientSettings&) = default;

    // Every value from the profile; a missing one, or a number outside its
    // row's range, at its default. Then the valid fax characters and the
    // directory settings path.
    void Load();
    // The saved values in one locked replace of the profile, which stays as
    // it was when nothing changed. False when the store could not be written.
    bool Save() const;

    // SystemName and the two host folders derived from it, with the
    // profile's ClientAccess Folder and ImageFolder as they are now.
    void SetSystemName(const QString& systemName);
};

// One value of a section of the profile, for values kept by a window
// rather than in ClientSettings; nothing when missing.
std::optional<QString> ReadProfileText(const char* section, const char* key);
std::optional<int> ReadProfileInt(const char* section, const char* key);
bool WriteProfileValue(const char* section, const char* key, const kwvd::RegistryValue& value);

// "Software\Qorvane\Darvel Client".
QString ClientProfileKeyPath();

// Each setting declared once: its key, kind, default, range, place in the
// save and the Options sheet's control that edits it. The table is in the
// profile's load order.
struct ClientSettingRow
{
    enum class Kind {
        Text,
        Int,
        Word, // 16-bit
        Rect, // "%04d %04d %04d %04d"
    };
    // How the Options sheet edits the setting: a check box, a number edit
    // held to the range, a text edit of at most maxChars, or a control the
    // page fills itself (a list, the zoom dialog).
    using Control = SettingControl;
    const char* section;
    const char* key;
    Kind kind;
    // The field of the row's kind; the Rect row has none (ClientSettings::Rect).
    QString ClientSettings::*text = nullptr;
    int ClientSettings::*number = nullptr;
    UINT ClientSettings::*word = nullptr;
    bool upperCased = false;
    // Numbers: the default, and the values the setting may take (lowest to
    // highest in steps); any other reads as the default. Texts are empty by
    // default.
    int byDefault = 0;
    int lowest = std::numeric_limits<int>::min();
    int highest = std::numeric_limits<int>::max();
    int step = 1;
    // Its place in the save, 1 first; 0 for a value only ever read.
    int savedAt = 0;
    // The Options sheet's page (its dialog id) and control; page 0: not in
    // the sheet.
    UINT page = 0;
    int controlId = 0;
    Control control = Control::None;
    int maxChars = 0;

    bool Saved() const { return savedAt > 0; }
    // A number this setting may hold.
    bool Holds(long long value) const { return value >= lowest && value <= highest && (value - lowest) % step == 0; }
};
std::span<const ClientSettingRow> ClientSettingRows();
// The setting the control of the Options sheet's page edits; null for none.
const ClientSettingRow* ClientSettingOfControl(UINT page, int controlId);
// The values the Options sheet edits, from one settings into another.
void CopySheetSettings(const ClientSettings& from, ClientSettings& into);

// The Rect text: each coordinate held within -999..9999 so that it keeps
// its four characters.
QString FormatWindowRect(const kwvd::Rect& rect);
// The numbers at 0, 5, 10 and 15, held within the same range; a text too
// short to reach the fourth gives fallback.
kwvd::Rect ParseWindowRect(const QString& text, const kwvd::Rect& fallback);

// The client's data folder when DataFilePath is empty: the XDG data folder
// and "Qorvane/Darvel Client/", made when missing.
QString DefaultClientDataFolder();
