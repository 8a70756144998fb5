#pragma once
// The settings a caller of GetFaxAddress shares with the library: every
// value lies in the settings store's machine root under
// Software\Qorvane\<key name>\<section>. Each access creates the keys it
// does not find, so a first call leaves the key and its sections behind. A
// missing value, a value of another type or a key that cannot be had gives
// the default. Texts come only from text values and are read whole, up to a
// NUL as a string value ends there; numbers are 32-bit. Texts the dialog
// holds are 8-bit (Windows-1252); paths stay as the store keeps them.

#include "faxsend/api/Darvel_Send.h"
#include "platform/framework/Types.h"

#include <QString>

#include <optional>
#include <string>

namespace faxreg {

// Sections.
inline constexpr char kDialogSettings[] = DARVEL_DIALOG_SETTINGS;
inline constexpr char kSettings[] = DARVEL_SETTINGS;
inline constexpr char kPcs[] = DARVEL_PCS;
inline constexpr char kAutomation[] = DARVEL_AUTOMATION;
inline constexpr char kLogoMaker[] = DARVEL_LOGO_MAKER;

// DialogSettings
inline constexpr char kCoverPage[] = DARVEL_COVER_PAGE;
inline constexpr char kCPformat[] = DARVEL_CP_FORMAT;
inline constexpr char kTo[] = DARVEL_TO;
inline constexpr char kFrom[] = DARVEL_FROM;
inline constexpr char kConfirmations[] = DARVEL_CONFIRMATIONS;
// Settings
inline constexpr char kValidFaxChars[] = DARVEL_VALID_FAX_CHARS;
inline constexpr char kFilePath[] = DARVEL_FILEPATH;
inline constexpr char kLogo[] = DARVEL_LOGO;
inline constexpr char kSignature[] = DARVEL_SIGNATURE;
inline constexpr char kUser[] = DARVEL_USER;
inline constexpr char kQFilePath[] = DARVEL_QFILEPATH;
// pcs
inline constexpr char kSendInfoFile[] = DARVEL_SENDINFOFILE;
inline constexpr char kSystem[] = DARVEL_SYSTEM;
inline constexpr char kPath[] = DARVEL_PATH;
// Automation
inline constexpr char kActive[] = DARVEL_ACTIVE;
inline constexpr char kUseDefaults[] = DARVEL_USE_DEFAULTS;
inline constexpr char kDirCode[] = DARVEL_DIR_CODE;
inline constexpr char kAutoTo[] = DARVEL_AUTO_TO;
inline constexpr char kAttention[] = DARVEL_ATTENTION;
inline constexpr char kFaxNumber[] = DARVEL_FAX_NUMBER;
inline constexpr char kAutoFrom[] = DARVEL_AUTO_FROM;
inline constexpr char kReference[] = DARVEL_REFERENCE;
inline constexpr char kPriority[] = DARVEL_PRIORITY;
inline constexpr char kAuthority[] = DARVEL_AUTHORITY;
inline constexpr char kCpText[] = DARVEL_CP_TEXT;
inline constexpr char kDeliveryYear[] = DARVEL_DELIVERY_YEAR;
inline constexpr char kDeliveryMonth[] = DARVEL_DELIVERY_MONTH;
inline constexpr char kDeliveryDay[] = DARVEL_DELIVERY_DAY;
inline constexpr char kDeliveryHour[] = DARVEL_DELIVERY_HOUR;
inline constexpr char kDeliveryMinute[] = DARVEL_DELIVERY_MINUTE;
// LogoMaker
inline constexpr char kLogoHeight[] = DARVEL_LOGO_HEIGHT;
inline constexpr char kResize[] = DARVEL_RESIZE;

// The Automation texts that an automated OK empties, in the table's order.
inline constexpr const char* kAutomationTexts[] = {kDirCode,   kAutoTo,    kAttention, kFaxNumber, kAutoFrom, kLogo,
                                                   kSignature, kReference, kPriority,  kAuthority, kCpText};
inline constexpr const char* kDeliveryValues[] = {kDeliveryYear, kDeliveryMonth, kDeliveryDay, kDeliveryHour,
                                                  kDeliveryMinute};

} // namespace faxreg

// The folder of the library's files for the caller's filepath, ending with
// a separator: a relative one is taken from the caller's current folder,
// and one without a final separator gets one, so the three files lie in one
// folder. Unset, it is the library's data folder $XDG_DATA_HOME/Darvel_Send/,
// made when missing; a relative XDG_DATA_HOME is ignored, as the base
// directory rules say, for $HOME/.local/share. Nothing when neither names an
// absolute folder: a library must not scatter files wherever its caller
// stands, nor at the root.
std::optional<QString> DarvelFileFolder(const QString& filePath);

class CFaxRegistry
{
public:
    // keyName: the caller's key, 8-bit text.
    explicit CFaxRegistry(const std::string& keyName);

    // "Software\Qorvane\<key name>\<section>" below the machine root.
    QString SectionPath(const char* section) const;

    QString ReadPath(const char* section, const char* name, const QString& fallback = {}) const;
    std::string ReadText(const char* section, const char* name, const std::string& fallback = {}) const;
    DWORD ReadNumber(const char* section, const char* name, DWORD fallback) const;

    // False when the store could not write the value (it logged why).
    bool WritePath(const char* section, const char* name, const QString& text) const;
    bool WriteText(const char* section, const char* name, const std::string& text) const;
    bool WriteNumber(const char* section, const char* name, DWORD number) const;

private:
    std::optional<QString> Read(const char* section, const char* name) const;

    QString m_keyName;
};
