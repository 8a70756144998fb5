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

#include <QString>

#include <optional>
#include <span>
#include <string>

struct ClientSettings
{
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
    int Iconic = 0;
    int Maximised = 0;
    int Toolbar = 1;
    int Statusbar = 1;
    int Queue_Toolbar = 1;
    int ShowMessages = 1;

    // Queue
    int DQWaitTime = 1;
    int Type = 0;
    QString Filter;

    // Options
    int AutoLoadQueue = 0;
    int MaxQRecords = 50;
    int AutoSizeQueue = 0;
    int MaxIdle = 500;
    int CacheQueue = 1;
    int AutoSizeCols = 1;
    int MaxNewImage = 0;
    int RetainAspect = 0;
    int DefaultMagnification = 100; // 0: fit to the window
    int EnabledTextClr = 0;
    int DisabledTextClr = 0;
    int DisplayFormattedText = 0;
    int DisplayTextControlChars = 0;
    int DisplayInlineImages = 0;
    int DefaultRotation = 0; // 0, 90, 180 or 270
    WORD DefaultFont = 1;
    WORD LinesPerInch = 6; // 1 to 100: the fax document divides by it
    WORD Margin = 6;
    int MsgMonMins = 0;
    int MsgMonSecs = 0;
    int MsgMonitoring = 0;
    // Ends with a separator: the names of the data files follow it directly.
    QString DataFilePath;

    // Not in the profile.
    std::string ValidFaxChars;     // DARVEL.INI [Common], at most 49 characters
    QString DirectorySettingsPath; // DataFilePath + "DARVEL.DAT"

    friend bool operator==(const ClientSettings&, const ClientSettings&) = default;

    // Every value from the profile, missing ones at their defaults; then the
    // valid fax characters and the directory settings path.
    void Load();
    // The saved values, in the profile's order. False when the store could
    // not be written.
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

// The profile's table, in load order.
struct ClientSettingRow
{
    enum class Kind {
        Text,
        Int,
        Word, // 16-bit
        Rect, // "%04d %04d %04d %04d"
    };
    const char* section;
    const char* key;
    Kind kind;
    bool saved;
    bool upperCased;
    // The field of the row's kind; the Rect row has none (ClientSettings::Rect).
    QString ClientSettings::*text = nullptr;
    int ClientSettings::*number = nullptr;
    WORD ClientSettings::*word = nullptr;
};
std::span<const ClientSettingRow> ClientSettingRows();

// The Rect text: each coordinate held within -999..9999 so that it keeps
// its four characters.
QString FormatWindowRect(const kwvd::Rect& rect);
// The numbers at 0, 5, 10 and 15, held within the same range; a text too
// short to reach the fourth gives fallback.
kwvd::Rect ParseWindowRect(const QString& text, const kwvd::Rect& fallback);

// The client's data folder when DataFilePath is empty: the XDG data folder
// and "Qorvane/Darvel Client/", made when missing.
QString DefaultClientDataFolder();
