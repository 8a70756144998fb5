#pragma once
// Queue records for tests: host bytes built from the record's rules (EBCDIC
// written out by hand, packed decimal as hex, each field at the offset the
// host writes it at), and a fixture with a settings folder of its own (for
// WIN.INI), a known locale, the record's shared values reset and a fake
// conversation at CCSID 285.

#include "faxclient/FaxClientClasses.h"
#include "faxclient/Qrecord.h"
#include "faxclient/tests/FakeHostConversation.h"
#include "platform/registry/IniFile.h"
#include "tests/support/ArchiveBytes.h"
#include "tests/support/ScopedEnvironment.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <string>

// EBCDIC of the few characters the fixtures use, as the host code page has
// them: letters, digits, blank and "£" (0x5B at CCSID 285).
inline std::string Ebcdic(const char* text)
{
    std::string bytes;
    for (const char* p = text; *p; ++p) {
        const char c = *p;
        unsigned char e = 0x6F; // "?"
        if (c >= 'A' && c <= 'I')
            e = static_cast<unsigned char>(0xC1 + (c - 'A'));
        else if (c >= 'J' && c <= 'R')
            e = static_cast<unsigned char>(0xD1 + (c - 'J'));
        else if (c >= 'S' && c <= 'Z')
            e = static_cast<unsigned char>(0xE2 + (c - 'S'));
        else if (c >= 'a' && c <= 'i')
            e = static_cast<unsigned char>(0x81 + (c - 'a'));
        else if (c >= 'j' && c <= 'r')
            e = static_cast<unsigned char>(0x91 + (c - 'j'));
        else if (c >= 's' && c <= 'z')
            e = static_cast<unsigned char>(0xA2 + (c - 's'));
        else if (c >= '0' && c <= '9')
            e = static_cast<unsigned char>(0xF0 + (c - '0'));
        else if (c == ' ')
            e = 0x40;
        else if (c == '\xA3')
            e = 0x5B;
        else if (c == '*')
            e = 0x5C;
        bytes += static_cast<char>(e);
    }
    return bytes;
}

inline std::string HexBytes(const char* hex)
{
    const Bytes bytes = Hex(hex);
    return std::string(bytes.begin(), bytes.end());
}

// A record of blanks with bytes put at given offsets.
class HostRecord
{
public:
    explicit HostRecord(int length) : m_bytes(static_cast<size_t>(length), '\x40') {}
    HostRecord& At(int offset, const std::string& bytes)
    {
        m_bytes.replace(static_cast<size_t>(offset), bytes.size(), bytes);
        return *this;
    }
    const std::string& bytes() const { return m_bytes; }

private:
    std::string m_bytes;
};

class QrecordFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterFaxClientClasses();
        m_oldLocale = QLocale();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    }
    void TearDown() override { QLocale::setDefault(m_oldLocale); }

    // The values the first record takes: WIN.INI [intl] written first (an
    // empty text leaves a key out), then the conversation's version.
    void UseIntl(const char* shortDate, const char* separator, int hostVersion = 310)
    {
        if (*shortDate) {
            ASSERT_TRUE(kwvd::WriteWinIniValue("intl", "sShortDate", shortDate));
        }
        if (*separator) {
            ASSERT_TRUE(kwvd::WriteWinIniValue("intl", "sDate", separator));
        }
        m_conversation.hostVersion = hostVersion;
        CQrecord first(&m_conversation); // takes the shared values
    }

    // A conversation of its own for the next row: it shares no values with
    // the one before.
    void NewConversation(int hostVersion = 310) { m_conversation = FakeHostConversation(hostVersion); }

    ScopedRegistryFolder m_registry;
    FakeHostConversation m_conversation;
    QLocale m_oldLocale;
};
