#include "KelpinProcessFixture.h"

#include "faxclient/UniqueDqName.h"
#include "platform/clientaccess/Faults.h"
#include "platform/clientaccess/HostSetup.h"
#include "tests/support/RowNames.h"

#include <QDir>
#include <QFile>

using namespace kwvd::clientaccess;

namespace {

constexpr char kSystem[] = "KWVDSYS";
constexpr char kSharedFolder[] = "\\\\KWVDSYS\\QDLS\\KWVDFAX\\";

// The emulated host with its default system and the fax folder.
class HostExports : public KelpinProcessTest
{
protected:
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(InitialiseHost(QString::fromLatin1(kSystem), &error)) << error.toStdString();
        ASSERT_TRUE(AddHostFolder(QString::fromLatin1(kSystem), QStringLiteral("QDLS/KWVDFAX"), &error))
            << error.toStdString();
    }

    QString LogPath() const { return Host().FilePath(QStringLiteral("KWVDSYS/ifs/QDLS/KWVDFAX/REGPCUSR.LOG")); }

    void WriteLog(const QByteArray& bytes) const
    {
        QFile file(LogPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QByteArray ReadLog() const
    {
        QFile file(LogPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<no file>");
    }

    KelpinCallResult GetInfo(const char* folder = "KWVDFAX", const QStringList& options = {})
    {
        return Call("GetAS400Info", {},
                    QStringList(options) << QStringLiteral("--parameter") << QLatin1StringView(folder));
    }
};

} // namespace

TEST_F(HostExports, NewComputerGetsTheFirstLettersAndEveryVariable)
{
    const KelpinCallResult call = GetInfo();
    EXPECT_EQ(call.result, 0);
    EXPECT_EQ(call.Names(),
              (std::vector<std::string>{"USER_ID", "UNIQUE_NAME", "SHARED_FOLDER", "SYSTEM_NAME", "DLLERROR"}));
    EXPECT_EQ(call.Value("USER_ID"), LoginUserId().toStdString());
    EXPECT_EQ(call.Value("UNIQUE_NAME"), "AAAAAA");
    EXPECT_EQ(call.Value("SHARED_FOLDER"), kSharedFolder);
    EXPECT_EQ(call.Value("SYSTEM_NAME"), kSystem);
    EXPECT_EQ(call.Value("DLLERROR"), "");
    EXPECT_EQ(ReadLog(), "PC1,AAAAAA;");
}

TEST_F(HostExports, ListedComputerGetsItsLettersAndTheFileStaysAsItWas)
{
    const QByteArray log = "PC7,AAAAAA;PC1,AAAAAB;PC3,AAAAAC;";
    WriteLog(log);
    const KelpinCallResult call = GetInfo();
    EXPECT_EQ(call.result, 0);
    EXPECT_EQ(call.Value("UNIQUE_NAME"), "AAAAAB");
    EXPECT_EQ(ReadLog(), log);
}

TEST_F(HostExports, ComputerWhoseNameStartsAnotherRecordGetsNewLetters)
{
    WriteLog("PC10,AAAAAZ;");
    const KelpinCallResult call = GetInfo();
    EXPECT_EQ(call.result, 0);
    EXPECT_EQ(call.Value("UNIQUE_NAME"), "AAAABA");
    EXPECT_EQ(ReadLog(), "PC10,AAAAAZ;PC1,AAAABA;");
}

TEST_F(HostExports, LettersRecordedAreThoseTheFaxClientFinds)
{
    SetComputerName(QStringLiteral("FAXPC"));
    WriteLog("PC1,AAAAAA;");
    const KelpinCallResult call = GetInfo();
    ASSERT_EQ(call.result, 0);
    const QByteArray recorded = ReadLog();
    // The fax client's own road to its letters, through the host's folder.
    const QByteArray client = GetUniqueDqName(QString::fromLatin1(kSharedFolder) + QStringLiteral("REGPCUSR.LOG"));
    EXPECT_EQ(client.toStdString(), call.Value("UNIQUE_NAME"));
    EXPECT_EQ(ReadLog(), recorded);
}

TEST_F(HostExports, AllLettersUsedFailsAndWritesNothing)
{
    WriteLog("PC9,ZZZZZZ;");
    const KelpinCallResult call = GetInfo();
    EXPECT_EQ(call.result, 1);
    EXPECT_EQ(call.Names(), std::vector<std::string>{"DLLERROR"});
    EXPECT_EQ(call.Value("DLLERROR"),
              "GetUniqueDQName:- Unique file name generation error 2, Please call Qorvane Communications Immediately");
    EXPECT_EQ(ReadLog(), "PC9,ZZZZZZ;");
}

TEST_F(HostExports, RecordWithoutCommaFails)
{
    WriteLog("PC2,AAAAAA;PC1;");
    const KelpinCallResult call = GetInfo();
    EXPECT_EQ(call.result, 1);
    EXPECT_EQ(ReadLog(), "PC2,AAAAAA;PC1;");
    EXPECT_EQ(call.Value("DLLERROR"),
              "GetUniqueDQName:- Unique file name generation error 1, Please call Qorvane Communications Immediately ("
                  + std::string(kSharedFolder) + "REGPCUSR.LOG, record \"PC1\")");
}

TEST_F(HostExports, ADamagedRecordOfAnotherComputerGivesNoLetters)
{
    WriteLog("PC2,AAAAAA;PC3,AA");
    const KelpinCallResult call = GetInfo();
    EXPECT_EQ(call.result, 1);
    EXPECT_EQ(ReadLog(), "PC2,AAAAAA;PC3,AA");
    EXPECT_EQ(call.Value("DLLERROR"), "GetUniqueDQName:- A record of the unique file names is damaged, Please call "
                                      "Qorvane Communications Immediately ("
                                          + std::string(kSharedFolder) + "REGPCUSR.LOG, record \"PC3,AA\")");
}

TEST_F(HostExports, MissingSharedFolderCannotBeOpened)
{
    const KelpinCallResult call = GetInfo("NOFOLDER");
    EXPECT_EQ(call.result, 1);
    EXPECT_EQ(call.Value("DLLERROR"),
              "GetUniqueDQName:- Failed to open unique file name: \\\\KWVDSYS\\QDLS\\NOFOLDER\\REGPCUSR.LOG");
    EXPECT_FALSE(call.Has("SYSTEM_NAME"));
}

TEST_F(HostExports, RefusedSignOnGivesItsTextAndWritesNoOtherVariable)
{
    QString error;
    ASSERT_TRUE(SetSystemFaults(QString::fromLatin1(kSystem), true, true, &error));
    const KelpinCallResult call = GetInfo();
    EXPECT_EQ(call.result, 1);
    EXPECT_EQ(call.Names(), std::vector<std::string>{"DLLERROR"});
    EXPECT_EQ(call.Value("DLLERROR"), "SignOntoAS400:- Failed to create Logon to AS/400");
    EXPECT_EQ(ReadLog(), "<no file>");
}

TEST_F(HostExports, FailedUserLookupLeavesOnlyTheUserEmpty)
{
    ASSERT_TRUE(SetInjectedFault("cwbCO_GetUserID", kCwbNotFound, "", "", false));
    const KelpinCallResult call = GetInfo();
    EXPECT_EQ(call.result, 0);
    EXPECT_EQ(call.Value("USER_ID"), "");
    EXPECT_EQ(call.Value("UNIQUE_NAME"), "AAAAAA");
    EXPECT_EQ(call.Value("SYSTEM_NAME"), kSystem);
    EXPECT_EQ(call.Value("DLLERROR"), "");
}

TEST_F(HostExports, PrimarySystemNameSetsOnlyTheSystem)
{
    const KelpinCallResult call = Call("GetPrimarySystemName");
    EXPECT_EQ(call.result, 0);
    EXPECT_EQ(call.Names(), std::vector<std::string>{"SYSTEM_NAME"});
    EXPECT_EQ(call.Value("SYSTEM_NAME"), kSystem);
}

TEST_F(HostExports, CheckLibraryWritesNothing)
{
    for (const char* library : {"KWVD", "NOSUCHLIB"}) {
        const KelpinCallResult call = Call("CheckLibrary", {QStringLiteral("SYSTEM_NAME=KWVDSYS"),
                                                            QStringLiteral("LIBRARY=") + QLatin1StringView(library)});
        EXPECT_EQ(call.result, 0) << library;
        EXPECT_EQ(call.Names(), (std::vector<std::string>{"SYSTEM_NAME", "LIBRARY"})) << library;
    }
}

namespace {

// A Client Access call set to fail, and the text the export gives.
struct ClientAccessFault
{
    const char* name;
    const char* operation;
    const char* exportName;
    const char* error;
};

const ClientAccessFault kFaults[] = {
    {"ListHandle", "cwbCO_CreateSysListHandle", "GetAS400Info", "GetSystemName:- Failed to get system list handle"},
    {"ListSize", "cwbCO_GetSysListSize", "GetAS400Info", "GetSystemName:- Failed to get system list size"},
    {"DefaultName", "cwbCO_GetDefaultSysName", "GetPrimarySystemName",
     "GetSystemName:- Failed to get default system name"},
    {"SecurityObject", "cwbSY_CreateSecurityObj", "GetAS400Info", "SignOntoAS400:- Failed to create Security Handle"},
    {"SetSystem", "cwbSY_SetSys", "GetAS400Info", "SignOntoAS400:- Failed to set system name"},
    {"Logon", "cwbSY_Logon", "GetAS400Info", "SignOntoAS400:- Failed to create Logon to AS/400"},
    {"DeleteSecurityObject", "cwbSY_DeleteSecurityObj", "GetAS400Info",
     "SignOntoAS400:- Failed to delete Security Handle"},
};

void PrintTo(const ClientAccessFault& c, std::ostream* os)
{
    *os << c.name;
}

class ClientAccessFailure : public HostExports, public ::testing::WithParamInterface<ClientAccessFault>
{};

} // namespace

TEST_P(ClientAccessFailure, GivesItsTextAndNoOtherVariable)
{
    const ClientAccessFault& c = GetParam();
    ASSERT_TRUE(SetInjectedFault(c.operation, kCwbStoreError, "", "", false));
    const KelpinCallResult call = c.exportName == std::string("GetAS400Info") ? GetInfo() : Call(c.exportName);
    EXPECT_EQ(call.result, 1) << c.name;
    EXPECT_EQ(call.Names(), std::vector<std::string>{"DLLERROR"}) << c.name;
    EXPECT_EQ(call.Value("DLLERROR"), c.error) << c.name;
    EXPECT_EQ(ReadLog(), "<no file>") << c.name;
}

INSTANTIATE_TEST_SUITE_P(Table, ClientAccessFailure, ::testing::ValuesIn(kFaults), NamedByRow);

TEST_F(KelpinProcessTest, NoSystemsConfigured)
{
    for (const char* exportName : {"GetPrimarySystemName", "GetAS400Info"}) {
        const KelpinCallResult call = Call(exportName, {}, {QStringLiteral("--parameter"), QStringLiteral("KWVDFAX")});
        EXPECT_EQ(call.result, 1) << exportName;
        EXPECT_EQ(call.Value("DLLERROR"), "GetSystemName:- No systems configured") << exportName;
    }
}

namespace {

// libKelpin.so copied into a folder of its own with some group libraries,
// real or stub, and no other place to look: as on a computer whose Client
// Access is missing or damaged.
struct LibraryFolderCase
{
    const char* name;
    // Beside libKelpin.so: each file, under the name given when not null.
    std::vector<std::pair<const char*, const char*>> libraries;
    const char* exportName;
    const char* error;
};

const std::pair<const char*, const char*> kRealSV{"real:libCWBSV.so", nullptr};
const std::pair<const char*, const char*> kRealCO{"real:libCWBCO.so", nullptr};
const std::pair<const char*, const char*> kStubCO{KELPIN_STUB_CWBCO, nullptr};
const std::pair<const char*, const char*> kStubSY{KELPIN_STUB_CWBSY, nullptr};
const std::pair<const char*, const char*> kStubSV{KELPIN_STUB_CWBSV, nullptr};
// A library of another group under the service group's name.
const std::pair<const char*, const char*> kNoServiceFunctions{KELPIN_STUB_CWBSY, "libCWBSV.so"};

const LibraryFolderCase kFolders[] = {
    {"NothingBesideServiceMissing",
     {},
     "GetPrimarySystemName",
     "GetSystemName:- Failed to load Client Access DLL CWBSV.DLL\nEnsure Client Access is installed"},
    {"NothingBesideInfo",
     {},
     "GetAS400Info",
     "GetSystemName:- Failed to load Client Access DLL CWBSV.DLL\nEnsure Client Access is installed"},
    {"SystemsMissing",
     {kRealSV},
     "GetPrimarySystemName",
     "GetSystemName:- Failed to load Client Access DLL CWBCO.DLL\nEnsure Client Access is installed"},
    {"SecurityMissing",
     {kRealSV, kRealCO},
     "GetAS400Info",
     "SignOntoAS400:- Failed to load Client Access DLL CWBSY.DLL\nEnsure Client Access is installed"},
    {"ServiceWithoutItsFunctions",
     {kNoServiceFunctions, kRealCO},
     "GetPrimarySystemName",
     "GetSystemName:- Failed to gain access to Client Access DLL CWBSV.DLL"},
    {"ServiceWithoutErrorHandles", {kStubSV, kRealCO}, "GetAS400Info", "GetSystemName:- Failed to create Error Handle"},
    {"SystemsWithoutDefaultSystem",
     {kRealSV, kStubCO},
     "GetPrimarySystemName",
     "GetSystemName:- Failed to gain access to Client Access DLL CWBCO.DLL"},
    {"SecurityWithoutSignOn",
     {kRealSV, kRealCO, kStubSY},
     "GetAS400Info",
     "SignOntoAS400:- Failed to gain access to Client Access DLL CWBSY.DLL"},
};

void PrintTo(const LibraryFolderCase& c, std::ostream* os)
{
    *os << c.name;
}

class KelpinInItsOwnFolder : public HostExports, public ::testing::WithParamInterface<LibraryFolderCase>
{};

} // namespace

TEST_P(KelpinInItsOwnFolder, GivesTheClientAccessTexts)
{
    const LibraryFolderCase& c = GetParam();
    const QString libraryFolder = QString::fromUtf8(std::getenv("KWVD_LIBRARY_PATH"));
    const QString folder = Folder() + QStringLiteral("/kelpin");
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(QFile::copy(QStringLiteral(KELPIN_BUILT_LIBRARY), folder + QStringLiteral("/libKelpin.so")));
    // Our own libraries go with it, as an installed folder holds them: the
    // library finds them beside itself, never in the build tree.
    const QStringList own = QDir(libraryFolder).entryList({QStringLiteral("libkwvd_*.so")}, QDir::Files);
    ASSERT_FALSE(own.isEmpty()) << libraryFolder.toStdString();
    for (const QString& name : own)
        ASSERT_TRUE(QFile::copy(libraryFolder + u'/' + name, folder + u'/' + name)) << name.toStdString();
    for (const auto& [library, as] : c.libraries) {
        const QString from = QString::fromUtf8(library).startsWith(QStringLiteral("real:"))
                                 ? libraryFolder + u'/' + QString::fromUtf8(library + 5)
                                 : QString::fromUtf8(library);
        const QString name = as ? QString::fromUtf8(as) : QFileInfo(from).fileName();
        ASSERT_TRUE(QFile::copy(from, folder + u'/' + name)) << from.toStdString();
    }
    UnsetEnv("KWVD_LIBRARY_PATH");
    const KelpinCallResult call = Call(c.exportName, {},
                                       {QStringLiteral("--library"), folder + QStringLiteral("/libKelpin.so"),
                                        QStringLiteral("--parameter"), QStringLiteral("KWVDFAX")});
    EXPECT_EQ(call.result, 1) << c.name;
    EXPECT_EQ(call.Names(), std::vector<std::string>{"DLLERROR"}) << c.name;
    EXPECT_EQ(call.Value("DLLERROR"), c.error) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Table, KelpinInItsOwnFolder, ::testing::ValuesIn(kFolders), NamedByRow);
