#include "designer/shell/host/ServerAccess.h"
#include "designer/shell/tests/AppTestEnvironment.h"

#include "designer/document/WvdCrtRequest.h"
#include "hostaccess/api/Translator.h"
#include "tests/support/ScopedEmuhostStore.h"
#include "tests/support/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace {

const QString kStubFolder = QStringLiteral(KWVD_MERROW2_STUB_DIR);

TEST(ServerAccess, MissingLibraryIsReportedByTheLoadAndGivesNoTranslator)
{
    AppTestEnvironment env;
    ServerAccess access;
    EXPECT_FALSE(access.Load({env.folder.path(), QString()}));
    EXPECT_FALSE(access.IsLoaded());
    EXPECT_EQ(access.CreateTranslator(2, QStringLiteral("SYS")), nullptr);
    CrtWvdRequest request;
    EXPECT_EQ(access.CallCRTWVD(&request), 0);
    // A missing library says nothing here; start-up reports it once.
    EXPECT_TRUE(env.MessageTexts().isEmpty());
}

// A build tree keeps the program in bin/ and the library in lib/, as an
// installed prefix does: the program finds it there without being told.
TEST(ServerAccess, FindsTheLibraryInTheLibFolderBesideTheProgramsFolder)
{
    AppTestEnvironment env;
    ScopedEnv libraryPath("KWVD_LIBRARY_PATH");
    libraryPath.Unset();
    const QDir prefix(env.folder.path());
    ASSERT_TRUE(prefix.mkpath(QStringLiteral("bin")));
    ASSERT_TRUE(prefix.mkpath(QStringLiteral("lib")));
    const QString installed = prefix.filePath(QStringLiteral("lib/libMerrow2.so"));
    ASSERT_TRUE(QFile::copy(QDir(kStubFolder).filePath(QStringLiteral("libMerrow2.so")), installed));

    ServerAccess access;
    ASSERT_TRUE(access.Load(ServerAccess::SearchFoldersFor(prefix.filePath(QStringLiteral("bin")))));
    EXPECT_EQ(access.LoadedPath(), installed);
    EXPECT_EQ(ServerAccess::DefaultSearchFolders(),
              ServerAccess::SearchFoldersFor(QCoreApplication::applicationDirPath()));
}

TEST(ServerAccess, LibraryWithoutCreateTranslatorGivesMessage278)
{
    AppTestEnvironment env;
    ServerAccess access;
    ASSERT_TRUE(access.Load({env.folder.path(), kStubFolder}));
    ASSERT_TRUE(access.IsLoaded());
    EXPECT_EQ(access.LoadedPath(), QDir(kStubFolder).filePath(QStringLiteral("libMerrow2.so")));
    EXPECT_EQ(access.CreateTranslator(3, QStringLiteral("SYS")), nullptr);
    EXPECT_EQ(env.MessageTexts(), QStringList{QStringLiteral("Failed to establish contact with Server.")});
}

TEST(ServerAccess, CallCrtWvdPassesTheRequestUnderTheWaitCursor)
{
    AppTestEnvironment env;
    ServerAccess access;
    ASSERT_TRUE(access.Load({kStubFolder}));
    using CountProc = int (*)();
    using LastProc = void* (*)();
    const auto count = reinterpret_cast<CountProc>(access.FindEntryPoint("Merrow2StubCallCount"));
    const auto last = reinterpret_cast<LastProc>(access.FindEntryPoint("Merrow2StubLastRequest"));
    ASSERT_NE(count, nullptr);
    ASSERT_NE(last, nullptr);
    const int before = count();
    CrtWvdRequest request;
    EXPECT_EQ(access.CallCRTWVD(&request), 1);
    EXPECT_EQ(count(), before + 1);
    EXPECT_EQ(last(), &request);
    EXPECT_EQ(env.prompts->WaitCursorShowCount(), 1);
    EXPECT_EQ(env.prompts->WaitCursorDepth(), 0);
}

// The model runs host programs through the library the program loaded: the
// call reaches its "CallRemoteProgram" as given and gives back whether the
// program ran; without a library nothing is called and nothing is said, and
// the program did not run.
TEST(ServerAccess, HostProgramCallsReachTheLoadedLibrary)
{
    AppTestEnvironment env;
    ScopedEmuhostStore host;
    ServerAccess access;
    const IHostLibrary& library = access;
    const QString system = QStringLiteral("SYS");
    const QString program = QStringLiteral("KWVD/PCWVDCL");
    const QString parameters = QStringLiteral("REPORT7 KWVD");
    const RemoteProgramResult withoutLibrary = library.CallRemoteProgram(system, program, parameters);
    EXPECT_FALSE(withoutLibrary.ran);
    EXPECT_EQ(withoutLibrary.reason, QStringLiteral("the host access library is not loaded"));
    EXPECT_TRUE(env.MessageTexts().isEmpty());

    ASSERT_TRUE(access.Load({kStubFolder}));
    using CountProc = int (*)();
    using LastProc = const QString* (*)();
    const auto count = reinterpret_cast<CountProc>(library.FindEntryPoint("Merrow2StubRemoteCallCount"));
    const auto last = reinterpret_cast<LastProc>(library.FindEntryPoint("Merrow2StubLastRemoteCall"));
    ASSERT_NE(count, nullptr);
    ASSERT_NE(last, nullptr);
    const int before = count();
    // The emulated host has no system SYS: the library says the call failed.
    const RemoteProgramResult refused = library.CallRemoteProgram(system, program, parameters);
    EXPECT_EQ(count(), before + 1);
    EXPECT_EQ(*last(), QStringLiteral("SYS|KWVD/PCWVDCL|REPORT7 KWVD"));
    EXPECT_FALSE(refused.ran);
    EXPECT_TRUE(refused.reason.isEmpty()) << "the library tells its own reasons";
}

TEST(ServerAccess, FreeUnloadsAndLoadingAgainWorks)
{
    AppTestEnvironment env;
    ServerAccess access;
    ASSERT_TRUE(access.Load({kStubFolder}));
    access.Free();
    EXPECT_FALSE(access.IsLoaded());
    EXPECT_EQ(access.FindEntryPoint("CallCRTWVD"), nullptr);
    EXPECT_TRUE(access.Load({kStubFolder}));
    EXPECT_NE(access.FindEntryPoint("CallCRTWVD"), nullptr);
}

// A translator whose mode cannot be set must not reach the caller.
class RefusingTranslator : public ITranslator
{
public:
    explicit RefusingTranslator(bool* deleted) : m_deleted(deleted) {}
    ~RefusingTranslator() override { *m_deleted = true; }
    int SetMode(int) override { return 0; }
    int SetHostCCSID(int) override { return 1; }
    void Write(const void*, unsigned int, CFile*) override {}
    unsigned int Read(void*, unsigned int, CFile*) override { return 0; }
    int SetStripShift(int) override { return 0; }

private:
    bool* m_deleted;
};

} // namespace

namespace {

bool g_deleted = false;
QString g_system;
int g_mode = -1;

class RecordingTranslator : public RefusingTranslator
{
public:
    RecordingTranslator() : RefusingTranslator(&g_deleted) {}
    int SetMode(int mode) override
    {
        g_mode = mode;
        return 1;
    }
};

ITranslator* CreateRefusing(const QString* system)
{
    g_system = *system;
    return new RefusingTranslator(&g_deleted);
}

ITranslator* CreateRecording(const QString* system)
{
    g_system = *system;
    return new RecordingTranslator;
}

ITranslator* CreateNone(const QString*)
{
    return nullptr;
}

TEST(ServerAccess, TranslatorIsSetToTheModeOrDropped)
{
    g_deleted = false;
    EXPECT_EQ(ServerAccess::CreateTranslatorWith(&CreateRefusing, 2, QStringLiteral("SYSA")), nullptr);
    EXPECT_TRUE(g_deleted);
    EXPECT_EQ(g_system, QStringLiteral("SYSA"));

    EXPECT_EQ(ServerAccess::CreateTranslatorWith(&CreateNone, 2, QStringLiteral("SYSA")), nullptr);

    g_deleted = false;
    ITranslator* translator = ServerAccess::CreateTranslatorWith(&CreateRecording, 3, QStringLiteral("SYSB"));
    ASSERT_NE(translator, nullptr);
    EXPECT_EQ(g_mode, 3);
    EXPECT_EQ(g_system, QStringLiteral("SYSB"));
    EXPECT_FALSE(g_deleted);
    delete translator;
    EXPECT_TRUE(g_deleted);
}

} // namespace
