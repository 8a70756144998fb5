// Profile files as programs and users write them: what reads back, and what a
// write leaves of everything else in the file.

#include "platform/registry/IniFile.h"
#include "platform/registry/tests/RegistryTestSupport.h"
#include "tests/support/FileSizeLimit.h"

#include <QDir>

#include <gtest/gtest.h>

using kwvd::IniFile;

namespace {

const QByteArray kWinIni = "; written by hand\r\n"
                           "[windows]\r\n"
                           "load=\r\n"
                           "Beep=yes\r\n"
                           "\r\n"
                           "[intl]\r\n"
                           "sCountry=United Kingdom\r\n"
                           "  sDate = - \r\n"
                           "sShortDate=\"dd-MM-yy\"\r\n"
                           "not a key line\r\n"
                           "; sTime=:\r\n"
                           "\r\n"
                           "[Ports]\r\n"
                           "LPT1:=\r\n"
                           "sDate=wrong section\r\n";

IniFile Parsed(const QByteArray& bytes)
{
    IniFile ini;
    ini.FromBytes(bytes);
    return ini;
}

TEST(IniFile, ValuesReadAsTheProfileFunctionsReadThem)
{
    struct Row
    {
        const char* section;
        const char* key;
        const char* expected; // nullptr: no such value
    };
    const Row rows[] = {
        {"intl", "sCountry", "United Kingdom"},
        {"INTL", "SCOUNTRY", "United Kingdom"},
        {"intl", "sDate", "-"},
        {"intl", "sShortDate", "dd-MM-yy"},
        {"windows", "load", ""},
        {"Ports", "LPT1:", ""},
        {"Ports", "sDate", "wrong section"},
        {"intl", "sTime", nullptr},
        {"intl", "not a key line", nullptr},
        {"intl", "LPT1:", nullptr},
        {"nosuch", "sDate", nullptr},
    };
    const IniFile ini = Parsed(kWinIni);
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.section) + "/" + row.key);
        EXPECT_EQ(ini.HasValue(row.section, row.key), row.expected != nullptr);
        EXPECT_EQ(ini.Value(row.section, row.key, "fallback"), row.expected ? row.expected : "fallback");
    }
}

TEST(IniFile, ReadsBackEveryByteItWasGiven)
{
    const QByteArray mixed = "[a]\nk=\xe9\xff\r\n\n[b]\r\nx=1"; // 8-bit text, mixed endings, no final one
    EXPECT_EQ(Parsed(kWinIni).ToBytes(), kWinIni);
    EXPECT_EQ(Parsed(mixed).ToBytes(), mixed);
    EXPECT_EQ(Parsed(mixed).Value("A", "K"), QByteArray("\xe9\xff"));
}

TEST(IniFile, WritesChangeOnlyWhatTheyWereAskedTo)
{
    struct Case
    {
        const char* name;
        QByteArray before;
        const char* section;
        const char* key;
        const char* value;
        QByteArray after;
    };
    const Case cases[] = {
        {"existing key keeps its line, case and place", "[Intl]\r\nsDate=/\r\nsTime=:\r\n", "intl", "SDATE", "-",
         "[Intl]\r\nsDate=-\r\nsTime=:\r\n"},
        {"blanks before = stay", "[intl]\r\n  sDate = /\r\n", "intl", "sDate", ".", "[intl]\r\n  sDate =.\r\n"},
        {"new key goes after the section's last line, before the blank", "[intl]\r\nsDate=/\r\n\r\n[Ports]\r\n", "intl",
         "sShortDate", "d/M/yy", "[intl]\r\nsDate=/\r\nsShortDate=d/M/yy\r\n\r\n[Ports]\r\n"},
        {"unknown lines of the section stay before the new key", "[intl]\r\nnonsense\r\n; note\r\n[x]\r\n", "intl",
         "sDate", "/", "[intl]\r\nnonsense\r\n; note\r\nsDate=/\r\n[x]\r\n"},
        {"new key of an empty section follows its heading", "[intl]\r\n\r\n[x]\r\n", "intl", "sDate", "/",
         "[intl]\r\nsDate=/\r\n\r\n[x]\r\n"},
        {"new section goes at the end", "[windows]\r\nload=\r\n", "intl", "sDate", "/",
         "[windows]\r\nload=\r\n[intl]\r\nsDate=/\r\n"},
        {"a last line without ending gets one", "[windows]\nload=", "windows", "run", "x", "[windows]\nload=\nrun=x\n"},
        {"a file of LF lines gets LF lines", "[a]\nk=1\n", "b", "k", "2", "[a]\nk=1\n[b]\nk=2\n"},
        {"an empty file gets CR LF lines", "", "intl", "sDate", "/", "[intl]\r\nsDate=/\r\n"},
        {"the first of two sections of a name takes the key", "[intl]\r\na=1\r\n[x]\r\n[intl]\r\nb=2\r\n", "intl", "c",
         "3", "[intl]\r\na=1\r\nc=3\r\n[x]\r\n[intl]\r\nb=2\r\n"},
        {"a key of the second section of a name is found", "[intl]\r\na=1\r\n[intl]\r\nb=2\r\n", "intl", "b", "4",
         "[intl]\r\na=1\r\n[intl]\r\nb=4\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IniFile ini = Parsed(c.before);
        EXPECT_TRUE(ini.SetValue(c.section, c.key, c.value)) << c.name;
        EXPECT_EQ(ini.ToBytes(), c.after) << c.name;
        EXPECT_EQ(ini.Value(c.section, c.key), QByteArray(c.value)) << c.name;
    }
}

TEST(IniFile, WhatALineCannotHoldIsRefused)
{
    struct Row
    {
        const char* name;
        QByteArray section;
        QByteArray key;
        QByteArray value;
    };
    const Row rows[] = {
        {"empty section", "", "k", "v"},
        {"empty key", "s", "", "v"},
        {"line break in the value", "s", "k", "v\r\n[evil]"},
        {"NUL in the value", "s", "k", QByteArray("v\0w", 3)},
        {"line break in the key", "s", "k\nx", "v"},
        {"= in the key", "s", "k=x", "v"},
        {"key that reads as a section", "s", "[k", "v"},
        {"key that reads as a comment", "s", ";k", "v"},
        {"blank around the key", "s", " k", "v"},
        {"] in the section", "s]x", "k", "v"},
        {"line break in the section", "s\n", "k", "v"},
    };
    for (const Row& row : rows) {
        IniFile ini = Parsed(kWinIni);
        EXPECT_FALSE(ini.SetValue(row.section, row.key, row.value)) << row.name;
        EXPECT_EQ(ini.ToBytes(), kWinIni) << row.name;
    }
}

class WinIni : public RegistryFixture
{
protected:
    QString IniPath() const { return m_dir.filePath(QStringLiteral("WIN.INI")); }
};

TEST_F(WinIni, LiesInTheRegistryFolder)
{
    EXPECT_EQ(kwvd::WinIniPath(), IniPath());
}

TEST_F(WinIni, MissingFileReadsEmptyAndIsMadeByTheFirstWrite)
{
    EXPECT_EQ(kwvd::ReadWinIniValue("intl", "sDate", "/"), QByteArray("/"));
    IniFile ini;
    EXPECT_TRUE(ini.Load(IniPath()));
    EXPECT_TRUE(ini.ToBytes().isEmpty());

    EXPECT_TRUE(kwvd::WriteWinIniValue("intl", "sDate", "."));
    EXPECT_EQ(ReadFile(IniPath()), QByteArray("[intl]\r\nsDate=.\r\n"));
    EXPECT_EQ(kwvd::ReadWinIniValue("INTL", "sdate", "/"), QByteArray("."));
}

TEST_F(WinIni, WriteKeepsUnknownSectionsAndKeyOrder)
{
    WriteFile(IniPath(), kWinIni);
    EXPECT_TRUE(kwvd::WriteWinIniValue("intl", "sDate", "."));
    EXPECT_TRUE(kwvd::WriteWinIniValue("Mail", "MAPI", "1"));
    QByteArray expected = kWinIni;
    expected.replace("  sDate = - \r\n", "  sDate =.\r\n");
    expected += "[Mail]\r\nMAPI=1\r\n";
    EXPECT_EQ(ReadFile(IniPath()), expected);
}

TEST_F(WinIni, FolderIsMadeWhenMissing)
{
    ScopedRegistryFolder nested(m_dir.filePath(QStringLiteral("deeper/registry")));
    EXPECT_TRUE(kwvd::WriteWinIniValue("intl", "sDate", "/"));
    EXPECT_EQ(ReadFile(nested.FilePath(QStringLiteral("WIN.INI"))), QByteArray("[intl]\r\nsDate=/\r\n"));
}

TEST_F(WinIni, FileThatCannotBeReadIsNeverWrittenOver)
{
    // A folder in the file's place: reading fails, so nothing is replaced.
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("WIN.INI")));
    IniFile ini;
    EXPECT_FALSE(ini.Load(IniPath()));
    EXPECT_EQ(kwvd::ReadWinIniValue("intl", "sDate", "/"), QByteArray("/"));
    EXPECT_FALSE(kwvd::WriteWinIniValue("intl", "sDate", "."));
    EXPECT_TRUE(QFileInfo(IniPath()).isDir());
}

TEST_F(WinIni, SaveFailureLeavesTheOldFile)
{
    WriteFile(IniPath(), kWinIni);
    IniFile ini;
    ASSERT_TRUE(ini.Load(IniPath()));
    ASSERT_TRUE(ini.SetValue("intl", "sDate", "."));
    {
        FileSizeLimitScope full(16);
        EXPECT_FALSE(ini.Save(IniPath()));
    }
    EXPECT_EQ(ReadFile(IniPath()), kWinIni);
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("WIN.INI")});
}

} // namespace
