#pragma once
// The settings a caller of GetFaxAddress shares with the library: every
// value lies in the settings store's machine root under
// Software\Qorvane\<key name>\<section>. Each access creates the keys it
// does not find, so a first call leaves the key and its sections behind. A
// missing value, a value of another type or a key that cannot be had gives
// the default. Texts come only from text values and are read whole, up to a
// NUL as a string value ends there; numbers are 32-bit. Texts the dialog
// holds are 8-bit (Windows-1252); paths stay as the store keeps them.

#include "platform/framework/Types.h"

#include <QString>

#include <optional>
#include <string>

namespace faxreg {

// Sections.
inline constexpr char kDialogSettings[] = "DialogSettings";
inline constexpr char kSettings[] = "Settings";
inline constexpr char kPcs[] = "pcs";
inline constexpr char kAutomation[] = "Automation";
inline constexpr char kLogoMaker[] = "LogoMaker";

// DialogSettings
inline constexpr char kCoverPage[] = "CoverPage";
inline constexpr char kCPformat[] = "CPformat";
inline constexpr char kTo[] = "To";
inline constexpr char kFrom[] = "From";
inline constexpr char kConfirmations[] = "Confirmations";
// Settings
inline constexpr char kValidFaxChars[] = "ValidFaxChars";
inline constexpr char kFilePath[] = "filepath";
inline constexpr char kLogo[] = "logo";
inline constexpr char kSignature[] = "signature";
inline constexpr char kUser[] = "user";
inline constexpr char kQFilePath[] = "QFilePath";
// pcs
inline constexpr char kSendInfoFile[] = "sendinfofile";
inline constexpr char kSystem[] = "system";
inline constexpr char kPath[] = "path";
// Automation
inline constexpr char kActive[] = "active";
inline constexpr char kUseDefaults[] = "use_defaults";
inline constexpr char kDirCode[] = "dir_code";
inline constexpr char kAutoTo[] = "to";
inline constexpr char kAttention[] = "attention";
inline constexpr char kFaxNumber[] = "fax_number";
inline constexpr char kAutoFrom[] = "from";
inline constexpr char kReference[] = "reference";
inline constexpr char kPriority[] = "priority";
inline constexpr char kAuthority[] = "authority";
inline constexpr char kCpText[] = "cp_text";
inline constexpr char kDeliveryYear[] = "delivery_year";
inline constexpr char kDeliveryMonth[] = "delivery_month";
inline constexpr char kDeliveryDay[] = "delivery_day";
inline constexpr char kDeliveryHour[] = "delivery_hour";
inline constexpr char kDeliveryMinute[] = "delivery_minute";
// LogoMaker
inline constexpr char kLogoHeight[] = "logo_height";
inline constexpr char kResize[] = "Resize";

// The Automation texts that an automated OK empties, in the table's order.
inline constexpr const char* kAutomationTexts[] = {kDirCode,   kAutoTo,    kAttention, kFaxNumber, kAutoFrom, kLogo,
                                                   kSignature, kReference, kPriority,  kAuthority, kCpText};
inline constexpr const char* kDeliveryValues[] = {kDeliveryYear, kDeliveryMonth, kDeliveryDay, kDeliveryHour,
                                                  kDeliveryMinute};

} // namespace faxreg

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
