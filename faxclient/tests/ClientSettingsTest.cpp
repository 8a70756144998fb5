// The client's settings in the registry profile "Darvel Client": defaults of
// a fresh profile, what is saved and what is only read, the rules applied
// while reading, the window rectangle's text and DARVEL.INI.

#include "faxclient/ClientSettings.h"
#include "faxclient/ClientStrings.h"
#include "platform/registry/RegistryStore.h"
#include "tests/support/RowNames.h"
#include "tests/support/ScopedEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <limits>
#include <variant>

#include <sys/stat.h>

namespace {

using kwvd::RegistryStore;
using kwvd::RegistryValue;

class ClientSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterClientStrings();
        ASSERT_TRUE(m_data.isValid());
        m_xdg.Set(m_data.path());
    }

    static void Put(const char* section, const char* key, const RegistryValue& value)
    {
        const auto opened = RegistryStore::Instance().CreateKey(HKEY_CURRENT_USER, ClientProfileKeyPath() + u'\\'
                                                                                       + QLatin1String(section));
        ASSERT_TRUE(opened);
        ASSERT_EQ(RegistryStore::Instance().WriteValue(*opened, QString::fromLatin1(key), value),
                  kwvd::RegistryStatus::Ok);
    }

    static std::vector<QString> KeysIn(const char* section)
    {
        std::vector<QString> keys;
        const auto opened = RegistryStore::Instance().OpenKey(HKEY_CURRENT_USER,
                                                              ClientProfileKeyPath() + u'\\' + QLatin1String(section));
        if (opened)
            for (const auto& [name, value] : RegistryStore::Instance().EnumValues(*opened))
                keys.push_back(name);
        return keys;
    }

    static std::vector<QString> Names(std::initializer_list<const char*> names)
    {
        std::vector<QString> list;
        for (const char* name : names)
            list.push_back(QString::fromLatin1(name));
        return list;
    }

    ScopedRegistryFolder m_registry;
    QTemporaryDir m_data;
    ScopedEnv m_xdg{"XDG_DATA_HOME"};
};

TEST_F(ClientSettingsTest, AFreshProfileGivesTheDefaultsAndWritesNothing)
{
    ClientSettings settings;
    settings.Load();
    EXPECT_EQ(settings.Rect.ToQRect(), QRect(QPoint(10, 10), QPoint(499, 399)));
    EXPECT_EQ(settings.Iconic, 0);
    EXPECT_EQ(settings.Maximised, 0);
    EXPECT_EQ(settings.Toolbar, 1);
    EXPECT_EQ(settings.Statusbar, 1);
    EXPECT_EQ(settings.Queue_Toolbar, 1);
    EXPECT_EQ(settings.ShowMessages, 1);
    EXPECT_EQ(settings.MsgMonitoring, 0);
    EXPECT_EQ(settings.MaxQRecords, 50);
    EXPECT_EQ(settings.MaxIdle, 500);
    EXPECT_EQ(settings.DQWaitTime, 1);
    EXPECT_EQ(settings.CacheQueue, 1);
    EXPECT_EQ(settings.AutoSizeCols, 1);
    EXPECT_EQ(settings.DefaultMagnification, 100);
    EXPECT_EQ(settings.DefaultFont, 1u);
    EXPECT_EQ(settings.LinesPerInch, 6u);
    EXPECT_EQ(settings.Margin, 6u);
    EXPECT_TRUE(settings.SystemName.isEmpty());
    EXPECT_EQ(settings.RemoteProgram, QStringLiteral("/"));
    EXPECT_TRUE(settings.ValidFaxChars.empty());
    // The client's data folder, made for it, and the directory's settings
    // file in it.
    const QString dataFolder = m_data.path() + QStringLiteral("/Qorvane/Darvel Client/");
    EXPECT_EQ(settings.DataFilePath, dataFolder);
    EXPECT_TRUE(QFileInfo(dataFolder).isDir());
    EXPECT_EQ(settings.DirectorySettingsPath, dataFolder + QStringLiteral("DARVEL.DAT"));
    EXPECT_FALSE(QFile::exists(m_registry.FilePath(QStringLiteral("user.reg"))));
}

TEST_F(ClientSettingsTest, SavesEverySavedValueInItsSectionAndOrderAndNoOther)
{
    ClientSettings().Save();
    EXPECT_EQ(KeysIn("WindowSize"),
              Names({"Rect", "Iconic", "Maximised", "Toolbar", "Statusbar", "Queue_Toolbar", "ShowMessages"}));
    EXPECT_EQ(KeysIn("Options"), Names({"AutoLoadQueue",        "MaxIdle",
                                        "MaxQRecords",          "AutoSizeQueue",
                                        "CacheQueue",           "AutoSizeCols",
                                        "MaxNewImage",          "RetainAspect",
                                        "DefaultMagnification", "DefaultRotation",
                                        "EnabledTextClr",       "DisabledTextClr",
                                        "DisplayFormattedText", "DisplayTextControlChars",
                                        "DisplayInlineImages",  "DefaultFont",
                                        "LinesPerInch",         "Margin",
                                        "MsgMonMins",           "MsgMonSecs",
                                        "MsgMonitoring"}));
    EXPECT_EQ(KeysIn("Queue"), Names({"DQWaitTime", "Filter", "Type"}));
    EXPECT_EQ(KeysIn("ClientAccess"), Names({"SystemName", "ImageFilePath", "SharedFolder"}));
}

TEST_F(ClientSettingsTest, EverySavedValueReadsBackAndTheReadOnlyOnesStayAsTheyWere)
{
    // What another program set up, which the client only reads.
    Put("ClientAccess", "Library", RegistryValue::Text(u"KWVD"));
    Put("ClientAccess", "SendDQ", RegistryValue::Text(u"SENDQ"));
    Put("ClientAccess", "ReceiveDQ", RegistryValue::Text(u"RECVQ"));
    Put("ClientAccess", "RemoteProgram", RegistryValue::Text(u"FAXPGM"));
    Put("Options", "DataFilePath", RegistryValue::Text(m_data.path() + u'/'));

    ClientSettings saved;
    saved.Load();
    int next = 2;
    for (const ClientSettingRow& row : ClientSettingRows()) {
        if (!row.Saved())
            continue;
        switch (row.kind) {
        case ClientSettingRow::Kind::Text:
            saved.*row.text = QStringLiteral("VALUE%1").arg(next++);
            break;
        case ClientSettingRow::Kind::Int:
        case ClientSettingRow::Kind::Word: {
            // A value of its range, other than its default where it can be.
            const int value = row.Holds(next) ? next : row.highest;
            ++next;
            if (row.number)
                saved.*row.number = value;
            else
                saved.*row.word = static_cast<UINT>(value);
            break;
        }
        case ClientSettingRow::Kind::Rect:
            saved.Rect = kwvd::Rect(-12, 34, 5678, 9012);
            break;
        }
    }
    saved.DefaultRotation = 180; // the one value with a rule of its own
    saved.EnabledTextClr = -1;
    ASSERT_TRUE(saved.Save());

    ClientSettings loaded;
    loaded.Load();
    EXPECT_EQ(loaded, saved);
    EXPECT_EQ(loaded.RemoteProgram, QStringLiteral("KWVD/FAXPGM"));
    EXPECT_EQ(loaded.SendDQ, QStringLiteral("SENDQ"));
    EXPECT_EQ(KeysIn("ClientAccess"), Names({"Library", "SendDQ", "ReceiveDQ", "RemoteProgram", "SystemName",
                                             "ImageFilePath", "SharedFolder"}));
    const auto program = RegistryStore::Instance().ReadText(
        *RegistryStore::Instance().OpenKey(HKEY_CURRENT_USER,
                                           ClientProfileKeyPath() + QStringLiteral("\\ClientAccess")),
        u"RemoteProgram");
    EXPECT_EQ(program, QStringLiteral("FAXPGM"));
}

// Each declared number read at the ends of its range and just beyond them:
// the ends are kept, the others read as the row's default, which is what a
// new ClientSettings holds.
TEST_F(ClientSettingsTest, EachDeclaredNumberKeepsItsRangeAndReadsAnyOtherAsItsDefault)
{
    const ClientSettings fresh;
    for (const ClientSettingRow& row : ClientSettingRows()) {
        if (!row.number && !row.word)
            continue;
        SCOPED_TRACE(row.key);
        const auto held = [&row](const ClientSettings& s) -> long long {
            return row.number ? s.*row.number : static_cast<long long>(s.*row.word);
        };
        EXPECT_EQ(held(fresh), row.byDefault);
        EXPECT_TRUE(row.Holds(row.byDefault));

        std::vector<std::pair<long long, bool>> tries = {{row.lowest, true}, {row.highest, true}};
        if (row.lowest > std::numeric_limits<int>::min())
            tries.push_back({row.lowest - 1LL, false});
        if (row.highest < std::numeric_limits<int>::max())
            tries.push_back({row.highest + 1LL, false});
        if (row.step > 1)
            tries.push_back({row.lowest + row.step / 2, false});
        for (const auto& [stored, kept] : tries) {
            Put(row.section, row.key, RegistryValue::Number(static_cast<std::uint32_t>(stored)));
            ClientSettings read;
            read.Load();
            EXPECT_EQ(held(read), kept ? stored : row.byDefault) << stored;
        }
    }
}

// One save is one replace of the profile; the same values again leave the
// file as it was, not even replaced.
TEST_F(ClientSettingsTest, SavingTheSameValuesAgainLeavesTheProfileAsItWas)
{
    ClientSettings settings;
    settings.Load();
    ASSERT_TRUE(settings.Save());
    const QString path = m_registry.FilePath(QStringLiteral("user.reg"));
    const auto content = [&path] {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    };
    struct stat before
    {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &before), 0);
    const QByteArray first = content();

    ASSERT_TRUE(settings.Save());
    struct stat again
    {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &again), 0);
    EXPECT_EQ(again.st_ino, before.st_ino) << "replaced though nothing changed";
    EXPECT_EQ(content(), first);

    settings.MaxQRecords = 75;
    settings.Filter = QStringLiteral("JSMITH");
    ASSERT_TRUE(settings.Save());
    ClientSettings read;
    read.Load();
    EXPECT_EQ(read.MaxQRecords, 75);
    EXPECT_EQ(read.Filter, QStringLiteral("JSMITH"));
}

struct ReadCase
{
    const char* name;
    std::vector<std::tuple<const char*, const char*, RegistryValue>> profile;
    std::function<void(const ClientSettings&)> check;
};
void PrintTo(const ReadCase& c, std::ostream* os)
{
    *os << c.name;
}

class ClientSettingsReading : public ClientSettingsTest, public ::testing::WithParamInterface<ReadCase>
{};

TEST_P(ClientSettingsReading, AppliesTheRulesOfTheProfile)
{
    for (const auto& [section, key, value] : GetParam().profile)
        Put(section, key, value);
    ClientSettings settings;
    settings.Load();
    GetParam().check(settings);
}

RegistryValue N(int value)
{
    return RegistryValue::Number(static_cast<std::uint32_t>(value));
}
RegistryValue T(const char* text)
{
    return RegistryValue::Text(QString::fromLatin1(text));
}

const auto kHostPaths = std::vector<std::tuple<const char*, const char*, RegistryValue>>{
    {"ClientAccess", "SharedFolder", T("\\\\SYS\\QDLS\\KWVD\\")},
    {"ClientAccess", "ImageFilePath", T("\\\\SYS\\QDLS\\KWVD\\\\IMAGES\\")},
};

std::vector<std::tuple<const char*, const char*, RegistryValue>>
WithHostPaths(std::vector<std::tuple<const char*, const char*, RegistryValue>> values)
{
    values.insert(values.end(), kHostPaths.begin(), kHostPaths.end());
    return values;
}

INSTANTIATE_TEST_SUITE_P(
    Rules, ClientSettingsReading,
    ::testing::Values(ReadCase{"RotationFortyFiveReadsAsNone",
                               {{"Options", "DefaultRotation", N(45)}},
                               [](const ClientSettings& s) { EXPECT_EQ(s.DefaultRotation, 0); }},
                      ReadCase{"RotationTwoHundredSeventyStays",
                               {{"Options", "DefaultRotation", N(270)}},
                               [](const ClientSettings& s) { EXPECT_EQ(s.DefaultRotation, 270); }},
                      ReadCase{"LinesPerInchZeroReadsAsSix",
                               {{"Options", "LinesPerInch", N(0)}},
                               [](const ClientSettings& s) { EXPECT_EQ(s.LinesPerInch, 6u); }},
                      ReadCase{"LinesPerInchOverAHundredReadsAsSix",
                               {{"Options", "LinesPerInch", N(101)}},
                               [](const ClientSettings& s) { EXPECT_EQ(s.LinesPerInch, 6u); }},
                      ReadCase{"LinesPerInchOfSixteenBitsOverflowReadsAsSix",
                               {{"Options", "LinesPerInch", N(65536 + 8)}},
                               [](const ClientSettings& s) { EXPECT_EQ(s.LinesPerInch, 6u); }},
                      ReadCase{"LinesPerInchAHundredStays",
                               {{"Options", "LinesPerInch", N(100)}},
                               [](const ClientSettings& s) { EXPECT_EQ(s.LinesPerInch, 100u); }},
                      ReadCase{"SystemAndQueueNamesInCapitals",
                               WithHostPaths({{"ClientAccess", "SystemName", T("sys1")},
                                              {"ClientAccess", "Library", T("kwvd")},
                                              {"ClientAccess", "SendDQ", T("sq")},
                                              {"ClientAccess", "ReceiveDQ", T("rq")},
                                              {"ClientAccess", "RemoteProgram", T("faxpgm")}}),
                               [](const ClientSettings& s) {
                                   EXPECT_EQ(s.SystemName, QStringLiteral("SYS1"));
                                   EXPECT_EQ(s.Library, QStringLiteral("KWVD"));
                                   EXPECT_EQ(s.SendDQ, QStringLiteral("SQ"));
                                   EXPECT_EQ(s.ReceiveDQ, QStringLiteral("RQ"));
                                   EXPECT_EQ(s.RemoteProgram, QStringLiteral("KWVD/faxpgm"));
                               }},
                      ReadCase{"SystemWithoutImagePathIsChosenAgain",
                               {{"ClientAccess", "SystemName", T("SYS")},
                                {"ClientAccess", "SharedFolder", T("\\\\SYS\\QDLS\\KWVD\\")}},
                               [](const ClientSettings& s) { EXPECT_TRUE(s.SystemName.isEmpty()); }},
                      ReadCase{"SystemWithoutSharedFolderIsChosenAgain",
                               {{"ClientAccess", "SystemName", T("SYS")},
                                {"ClientAccess", "ImageFilePath", T("\\\\SYS\\QDLS\\KWVD\\\\IMAGES\\")}},
                               [](const ClientSettings& s) { EXPECT_TRUE(s.SystemName.isEmpty()); }},
                      ReadCase{"DataFolderGetsItsFinalSeparator",
                               {{"Options", "DataFilePath", T("/srv/fax")}},
                               [](const ClientSettings& s) {
                                   EXPECT_EQ(s.DataFilePath, QStringLiteral("/srv/fax/"));
                                   EXPECT_EQ(s.DirectorySettingsPath, QStringLiteral("/srv/fax/DARVEL.DAT"));
                               }},
                      ReadCase{"DataFolderWithItsSeparatorStays",
                               {{"Options", "DataFilePath", T("/srv/fax/")}},
                               [](const ClientSettings& s) { EXPECT_EQ(s.DataFilePath, QStringLiteral("/srv/fax/")); }},
                      ReadCase{"NumberStoredAsTextTakesTheDefault",
                               {{"Options", "MaxIdle", T("12")}},
                               [](const ClientSettings& s) { EXPECT_EQ(s.MaxIdle, 500); }},
                      ReadCase{"RectAtItsFourPlaces",
                               {{"WindowSize", "Rect", T("0020 0030 0640 0480")}},
                               [](const ClientSettings& s) { EXPECT_EQ(s.Rect.ToQRect(), QRect(20, 30, 620, 450)); }},
                      ReadCase{"RectWithNegativeAndWideCoordinates",
                               {{"WindowSize", "Rect", T("-999 -050 9999 1234")}},
                               [](const ClientSettings& s) {
                                   EXPECT_EQ(s.Rect.left, -999);
                                   EXPECT_EQ(s.Rect.top, -50);
                                   EXPECT_EQ(s.Rect.right, 9999);
                                   EXPECT_EQ(s.Rect.bottom, 1234);
                               }},
                      ReadCase{"RectWithoutBlanksIsHeldInRange",
                               {{"WindowSize", "Rect", T("99999999999999999999")}},
                               [](const ClientSettings& s) {
                                   EXPECT_EQ(s.Rect.left, 9999);
                                   EXPECT_EQ(s.Rect.bottom, 9999);
                               }},
                      ReadCase{"RectTooShortForFourNumbersKeepsTheDefault",
                               {{"WindowSize", "Rect", T("0020 0030 0640")}},
                               [](const ClientSettings& s) { EXPECT_EQ(s.Rect.ToQRect(), QRect(10, 10, 490, 390)); }}),
    NamedByRow);

TEST(WindowRectText, KeepsFourCharactersPerCoordinate)
{
    struct Case
    {
        const char* name;
        kwvd::Rect rect;
        const char* text;
    } cases[] = {
        {"Default", {10, 10, 500, 400}, "0010 0010 0500 0400"},
        {"Negative", {-5, -999, 0, 12}, "-005 -999 0000 0012"},
        {"HeldWithin", {-2000, -1000, 10000, 123456}, "-999 -999 9999 9999"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatWindowRect(c.rect), QLatin1String(c.text)) << c.name;
        const kwvd::Rect back = ParseWindowRect(FormatWindowRect(c.rect), {});
        EXPECT_EQ(FormatWindowRect(back), QLatin1String(c.text)) << c.name;
    }
}

TEST_F(ClientSettingsTest, ValidFaxCharactersComeFromDarvelIniAtMostFortyNine)
{
    const QByteArray chars = "0123456789+-() ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnop";
    ASSERT_GT(chars.size(), 49);
    QFile ini(QDir(m_registry.Path()).filePath(QStringLiteral("DARVEL.INI")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Other]\r\nValidFaxChars=X\r\n[Common]\r\nValidFaxChars=" + chars + "\r\n");
    ini.close();
    ClientSettings settings;
    settings.Load();
    EXPECT_EQ(settings.ValidFaxChars, chars.left(49).toStdString());
}

TEST_F(ClientSettingsTest, TheSystemNameGivesTheSharedFolderAndTheImagePathWithinIt)
{
    Put("ClientAccess", "Folder", T("KWVD"));
    Put("ClientAccess", "ImageFolder", T("IMAGES"));
    ClientSettings settings;
    settings.SetSystemName(QStringLiteral("SYS"));
    EXPECT_EQ(settings.SystemName, QStringLiteral("SYS"));
    EXPECT_EQ(settings.SharedFolder, QStringLiteral("\\\\SYS\\QDLS\\KWVD\\"));
    EXPECT_EQ(settings.ImageFilePath, QStringLiteral("\\\\SYS\\QDLS\\KWVD\\\\IMAGES\\"));
    // Read from the profile at the moment it is called.
    Put("ClientAccess", "Folder", T("OTHER"));
    settings.SetSystemName(QStringLiteral("SYS2"));
    EXPECT_EQ(settings.SharedFolder, QStringLiteral("\\\\SYS2\\QDLS\\OTHER\\"));
}

} // namespace
