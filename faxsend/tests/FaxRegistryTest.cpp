// The caller's key in the settings store's machine root: keys made by
// reading, each value only from its own type, texts whole and 8-bit.

#include "faxsend/FaxRegistry.h"

#include "platform/registry/RegistryStore.h"
#include "tests/support/ScopedEnvironment.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

using kwvd::RegistryStore;
using kwvd::RegistryValue;

class FaxRegistryTest : public ::testing::Test
{
protected:
    // Writes a value straight into the store, as a caller prepares its key.
    void Put(const char* section, const char* name, const RegistryValue& value)
    {
        const auto key = RegistryStore::Instance().CreateKey(HKEY_LOCAL_MACHINE, m_registry.SectionPath(section));
        ASSERT_TRUE(key);
        ASSERT_EQ(RegistryStore::Instance().WriteValue(*key, QString::fromLatin1(name), value),
                  kwvd::RegistryStatus::Ok);
    }

    std::optional<RegistryValue> Stored(const char* section, const char* name)
    {
        const auto key = RegistryStore::Instance().OpenKey(HKEY_LOCAL_MACHINE, m_registry.SectionPath(section));
        return key ? RegistryStore::Instance().ReadValue(*key, QString::fromLatin1(name)) : std::nullopt;
    }

    ScopedRegistryFolder m_folder;
    CFaxRegistry m_registry{"FAXTEST"};
};

TEST_F(FaxRegistryTest, ReadingMakesTheKeyBelowTheMachineRoot)
{
    EXPECT_EQ(m_registry.SectionPath(faxreg::kSettings), QStringLiteral("Software\\Qorvane\\FAXTEST\\Settings"));
    EXPECT_FALSE(RegistryStore::Instance().KeyExists(HKEY_LOCAL_MACHINE, QStringLiteral("Software\\Qorvane\\FAXTEST")));

    EXPECT_EQ(m_registry.ReadText(faxreg::kDialogSettings, faxreg::kCPformat, "Y"), "Y");
    EXPECT_EQ(m_registry.ReadNumber(faxreg::kAutomation, faxreg::kActive, 0), 0u);

    for (const char* section : {faxreg::kDialogSettings, faxreg::kAutomation})
        EXPECT_TRUE(RegistryStore::Instance().KeyExists(HKEY_LOCAL_MACHINE, m_registry.SectionPath(section)))
            << section;
    EXPECT_FALSE(RegistryStore::Instance().KeyExists(HKEY_CURRENT_USER, QStringLiteral("Software\\Qorvane\\FAXTEST")));
    EXPECT_FALSE(QFile::exists(m_folder.FilePath(QStringLiteral("user.reg"))));
}

TEST_F(FaxRegistryTest, EachValueComesOnlyFromItsOwnType)
{
    Put(faxreg::kSettings, faxreg::kUser, RegistryValue::Number(7));
    Put(faxreg::kSettings, faxreg::kLogo, RegistryValue::Binary(QByteArray("LOGO")));
    Put(faxreg::kDialogSettings, faxreg::kCoverPage, RegistryValue::Text(u"1"));
    Put(faxreg::kDialogSettings, faxreg::kConfirmations, RegistryValue::Number(0));

    EXPECT_EQ(m_registry.ReadText(faxreg::kSettings, faxreg::kUser, "fallback"), "fallback") << "a number";
    EXPECT_EQ(m_registry.ReadText(faxreg::kSettings, faxreg::kLogo, "fallback"), "fallback") << "binary";
    EXPECT_EQ(m_registry.ReadNumber(faxreg::kDialogSettings, faxreg::kCoverPage, 0), 0u) << "a text";
    EXPECT_EQ(m_registry.ReadNumber(faxreg::kDialogSettings, faxreg::kConfirmations, 1), 0u);
}

TEST_F(FaxRegistryTest, TextsAndNumbersAreReadWhole)
{
    const std::string longPath = "/srv/fax/" + std::string(300, 'p') + "/";
    Put(faxreg::kSettings, faxreg::kFilePath, RegistryValue::TextUtf8(longPath));
    Put(faxreg::kAutomation, faxreg::kCpText, RegistryValue::TextUtf8(std::string(150, 'c')));
    Put(faxreg::kAutomation, faxreg::kReference, RegistryValue::TextUtf8(std::string("INV\0tail", 8)));
    Put(faxreg::kAutomation, faxreg::kDeliveryYear, RegistryValue::Number(0xFFFFFFFFu));

    EXPECT_EQ(m_registry.ReadPath(faxreg::kSettings, faxreg::kFilePath), QString::fromStdString(longPath));
    EXPECT_EQ(m_registry.ReadText(faxreg::kAutomation, faxreg::kCpText), std::string(150, 'c'));
    EXPECT_EQ(m_registry.ReadText(faxreg::kAutomation, faxreg::kReference), "INV") << "a string value ends at NUL";
    EXPECT_EQ(m_registry.ReadNumber(faxreg::kAutomation, faxreg::kDeliveryYear, 0), 0xFFFFFFFFu);
}

TEST_F(FaxRegistryTest, TextsAreWindows1252InTheDialogAndUnicodeInTheStore)
{
    Put(faxreg::kSettings, faxreg::kUser, RegistryValue::Text(u"Zoë €"));
    EXPECT_EQ(m_registry.ReadText(faxreg::kSettings, faxreg::kUser), "Zo\xeb \x80");

    ASSERT_TRUE(m_registry.WriteText(faxreg::kDialogSettings, faxreg::kFrom, "Caf\xe9"));
    EXPECT_EQ(Stored(faxreg::kDialogSettings, faxreg::kFrom), RegistryValue::Text(u"Café"));
    ASSERT_TRUE(m_registry.WriteNumber(faxreg::kLogoMaker, faxreg::kLogoHeight, 125));
    EXPECT_EQ(Stored(faxreg::kLogoMaker, faxreg::kLogoHeight), RegistryValue::Number(125));
}

TEST_F(FaxRegistryTest, AKeyThatCannotBeHadGivesTheDefaults)
{
    // A folder in place of the machine root's file: the store refuses it.
    ASSERT_TRUE(QDir(m_folder.Path()).mkpath(QStringLiteral("machine.reg")));
    EXPECT_EQ(m_registry.ReadText(faxreg::kPcs, faxreg::kSendInfoFile, "send.txt"), "send.txt");
    EXPECT_EQ(m_registry.ReadNumber(faxreg::kDialogSettings, faxreg::kConfirmations, 1), 1u);
    EXPECT_FALSE(m_registry.WriteText(faxreg::kSettings, faxreg::kQFilePath, "/tmp/send.txt"));
}

TEST(FaxRegistryKeyName, AnEmptyKeyNameLeavesTheSectionsBelowTheMakersKey)
{
    EXPECT_EQ(CFaxRegistry("").SectionPath(faxreg::kPcs), QStringLiteral("Software\\Qorvane\\pcs"));
}

} // namespace
