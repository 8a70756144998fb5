// The settings command as the run scripts use it: a value set, kept when it
// is there already, read back; bad calls refused with a reason.

#include "platform/registry/settings/SettingsCommand.h"

#include "platform/registry/RegistryStore.h"
#include "tests/support/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using kwvd::RegistryStore;
using kwvd::RegistryValue;

const QString kKey = QStringLiteral("Software\\Qorvane\\Darvel Client\\ClientAccess");

std::optional<RegistryValue> Stored(const QString& name)
{
    RegistryStore& store = RegistryStore::Instance();
    const auto key = store.OpenKey(HKEY_CURRENT_USER, kKey);
    return key ? store.ReadValue(*key, name) : std::nullopt;
}

void Put(const QString& name, const RegistryValue& value)
{
    RegistryStore& store = RegistryStore::Instance();
    const auto key = store.CreateKey(HKEY_CURRENT_USER, kKey);
    ASSERT_TRUE(key);
    ASSERT_EQ(store.WriteValue(*key, name, value), kwvd::RegistryStatus::Ok);
}

struct SetCase
{
    const char* name;
    std::optional<RegistryValue> before;
    QStringList arguments; // after "set"
    RegistryValue after;
};

void PrintTo(const SetCase& c, std::ostream* os)
{
    *os << c.name;
}

class SettingsCommandSet : public ::testing::TestWithParam<SetCase>
{
protected:
    ScopedRegistryFolder m_registry;
};

TEST_P(SettingsCommandSet, WritesOrKeepsTheValue)
{
    const SetCase& c = GetParam();
    if (c.before)
        Put(QStringLiteral("Library"), *c.before);
    const SettingsCommandResult result = RunSettingsCommand(QStringList{QStringLiteral("set")} + c.arguments);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(Stored(QStringLiteral("Library")), c.after);
}

const QStringList kIfUnsetKwvd = {QStringLiteral("--if-unset"), QStringLiteral("user"),   kKey,
                                  QStringLiteral("Library"),    QStringLiteral("--text"), QStringLiteral("KWVD")};

INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsCommandSet,
    ::testing::Values(
        SetCase{"missing value and key are made", std::nullopt, kIfUnsetKwvd, RegistryValue::Text(u"KWVD")},
        SetCase{"an empty text counts as unset", RegistryValue::Text(u""), kIfUnsetKwvd, RegistryValue::Text(u"KWVD")},
        SetCase{"a text that is there stays", RegistryValue::Text(u"MINE"), kIfUnsetKwvd, RegistryValue::Text(u"MINE")},
        SetCase{"a number that is there stays", RegistryValue::Number(0), kIfUnsetKwvd, RegistryValue::Number(0)},
        SetCase{
            "without --if-unset the value is replaced",
            RegistryValue::Text(u"MINE"),
            {QStringLiteral("user"), kKey, QStringLiteral("Library"), QStringLiteral("--text"), QStringLiteral("KWVD")},
            RegistryValue::Text(u"KWVD")},
        SetCase{
            "a number",
            std::nullopt,
            {QStringLiteral("user"), kKey, QStringLiteral("Library"), QStringLiteral("--number"), QStringLiteral("7")},
            RegistryValue::Number(7)}),
    [](const auto& info) {
        std::string name = info.param.name;
        for (char& ch : name)
            if (ch == ' ' || ch == '-')
                ch = '_';
        return name;
    });

TEST(SettingsCommand, GetPrintsTheValueAndFailsQuietlyWhenThereIsNone)
{
    ScopedRegistryFolder registry;
    const QStringList get = {QStringLiteral("get"), QStringLiteral("user"), kKey, QStringLiteral("Folder")};
    SettingsCommandResult result = RunSettingsCommand(get);
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(result.out.empty());
    Put(QStringLiteral("Folder"), RegistryValue::Text(u"DARVEL"));
    result = RunSettingsCommand(get);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "DARVEL\n");
    Put(QStringLiteral("Folder"), RegistryValue::Number(12));
    EXPECT_EQ(RunSettingsCommand(get).out, "12\n");
}

TEST(SettingsCommand, BadCallsAreRefusedWithAReasonAndWriteNothing)
{
    ScopedRegistryFolder registry;
    struct Case
    {
        const char* name;
        QStringList arguments;
        int status;
        const char* errStart;
    } cases[] = {
        {"no command", {}, 2, "usage:"},
        {"unknown command", {QStringLiteral("list")}, 2, "usage:"},
        {"unknown root",
         {QStringLiteral("set"), QStringLiteral("cloud"), kKey, QStringLiteral("Library"), QStringLiteral("--text"),
          QStringLiteral("X")},
         2,
         "usage:"},
        {"value without its kind",
         {QStringLiteral("set"), QStringLiteral("user"), kKey, QStringLiteral("Library"), QStringLiteral("X")},
         2,
         "usage:"},
        {"number that is none",
         {QStringLiteral("set"), QStringLiteral("user"), kKey, QStringLiteral("Library"), QStringLiteral("--number"),
          QStringLiteral("seven")},
         1,
         "kwvd-settings: seven is not a number"},
        {"key name with a control character",
         {QStringLiteral("set"), QStringLiteral("user"), QStringLiteral("Software\\Bad\tName"),
          QStringLiteral("Library"), QStringLiteral("--text"), QStringLiteral("X")},
         1,
         "kwvd-settings: the key"},
    };
    for (const Case& c : cases) {
        const SettingsCommandResult result = RunSettingsCommand(c.arguments);
        EXPECT_EQ(result.status, c.status) << c.name;
        EXPECT_EQ(result.err.rfind(c.errStart, 0), 0u) << c.name << ": " << result.err;
    }
    EXPECT_FALSE(Stored(QStringLiteral("Library"))) << "nothing is written by a refused call";
}

} // namespace
