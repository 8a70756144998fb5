// GetFaxAddress as its callers meet it: an outside program that loads the
// library by name and reads the key afterwards, and a Qt program whose
// prompt service, help handler and application name the call must leave as
// they were.

#include "faxsend/DarvelCall.h"
#include "faxsend/tests/FaxAddressTestFixture.h"

#include "platform/registry/RegistryStore.h"
#include "platform/ui/CallerPrompts.h"
#include "platform/ui/HelpPrompt.h"
#include "platform/ui/PromptService.h"
#include "tests/support/CallerProcess.h"
#include "tests/support/RealDialogs.h"
#include "tests/support/ScopedEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <clocale>
#include <csignal>

namespace {

using namespace faxreg;

class GetFaxAddressTest : public FaxAddressFixture
{
protected:
    std::optional<kwvd::RegistryValue> Stored(const char* section, const char* name)
    {
        const auto key = kwvd::RegistryStore::Instance().OpenKey(HKEY_LOCAL_MACHINE, Registry().SectionPath(section));
        return key ? kwvd::RegistryStore::Instance().ReadValue(*key, QString::fromLatin1(name)) : std::nullopt;
    }

    void CheckAutomatedRequestWritten()
    {
        EXPECT_EQ(Stored(kSettings, kQFilePath), kwvd::RegistryValue::Text(FilePath(QStringLiteral("send.txt"))));
        EXPECT_EQ(SendInfo(), Golden("send-automation.txt"));
        for (const char* name : kAutomationTexts)
            EXPECT_EQ(Stored(kAutomation, name), kwvd::RegistryValue::Text(u"")) << name;
        EXPECT_EQ(Stored(kAutomation, kActive), kwvd::RegistryValue::Number(1));
    }

    // A caller program run as a process of its own on the platform (nullptr:
    // no display at all), bounded in time.
    using CallerRun = CallerProcessRun;
    using EnvironmentChange = CallerEnvironmentChange;
    static CallerRun RunCaller(const char* program, const QStringList& arguments, const char* platform,
                               const EnvironmentChange& adjust = {})
    {
        return RunCallerProcess(QString::fromLocal8Bit(program), arguments, platform,
                                [&adjust](QProcessEnvironment& environment) {
                                    // The environment's locale differs from the "C" the callers run in.
                                    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
                                    if (adjust)
                                        adjust(environment);
                                });
    }
    // The caller in C, standing in an empty folder of its own.
    static CallerRun RunStateCaller(const char* platform, const QString& folder, const EnvironmentChange& adjust = {})
    {
        return RunCaller(DARVEL_STATE_CALLER_PROGRAM, {QString::fromLatin1(kKey), folder}, platform, adjust);
    }

    // "Darvel.dir" in the file folder holds what no directory file holds.
    void DamageDirectory()
    {
        QFile damaged(FilePath(QStringLiteral("Darvel.dir")));
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
        damaged.write("not a directory");
    }
};

// The caller program runs as a process of its own, as the program outside
// the system would: it has no Qt, so the library makes the application.
TEST_F(GetFaxAddressTest, AnOutsideProgramGetsTheRequestInAutomationMode)
{
    PrepareAutomation();
    const CallerRun run = RunCaller(DARVEL_SEND_CALL_PROGRAM, {QString::fromLatin1(kKey)}, "offscreen");
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_EQ(run.output, "result=1\n") << run.errors.toStdString();
    CheckAutomatedRequestWritten();
}

// A caller written in C with a process state of its own, called with and
// without a display: nothing of its state changes, and a call that would
// need a window nobody can see returns 0 instead of ending the caller or
// waiting for good.
TEST_F(GetFaxAddressTest, ACallerInCKeepsItsProcessAsItWas)
{
    struct Case
    {
        const char* name;
        const char* platform; // nullptr: no display at all
        bool automation;
        const char* result;
        const char* error; // in standard error
    };
    const Case cases[] = {
        {"no display, the dialog", nullptr, false, "result=0\n", "no display could be opened"},
        {"no display, automation", nullptr, true, "result=1\n", ""},
        {"offscreen, the dialog", "offscreen", false, "result=0\n",
         "the Qt platform \"offscreen\" shows no window to anyone"},
        {"offscreen, automation", "offscreen", true, "result=1\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.automation)
            PrepareAutomation();
        else
            Registry().WriteNumber(kAutomation, kActive, 0);
        QTemporaryDir standing;
        const CallerRun run = RunStateCaller(c.platform, standing.path());
        ASSERT_TRUE(run.finished) << "the call waits";
        EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
        EXPECT_EQ(run.output, c.result) << "nothing else changed; " << run.errors.toStdString();
        EXPECT_TRUE(run.errors.contains(c.error)) << run.errors.toStdString();
        // The call says what it could not do; Qt's own lines about the
        // display or the platform are not the caller's to read.
        for (const char* qtsLine : {"qt.qpa", "Qt platform plugin", "propagateSizeHints", "QStandardPaths:"})
            EXPECT_FALSE(run.errors.contains(qtsLine)) << run.errors.toStdString();
        EXPECT_EQ(QDir(standing.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                  QStringList{});
        if (c.automation)
            CheckAutomatedRequestWritten();
    }
}

// Automation mode has no user, whatever the platform: the boxes of the call
// go to standard error with the library's caption, and an OK that cannot
// complete cancels the request, so the call always comes back.
TEST_F(GetFaxAddressTest, AnAutomatedRequestNeverWaitsForAUser)
{
    struct Case
    {
        const char* name;
        const char* platform; // nullptr: no display at all
        bool damagedDirectory;
        bool missingFolder;
    };
    const Case cases[] = {
        {"damaged directory, offscreen", "offscreen", true, false},
        {"damaged directory, no display", nullptr, true, false},
        {"missing folder, offscreen", "offscreen", false, true},
        {"missing folder, no display", nullptr, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PrepareAutomation();
        const QString missing = FilePath(QStringLiteral("missing"));
        const QString files = QFileInfo(missing).path() + u'/';
        Registry().WritePath(kSettings, kFilePath, c.missingFolder ? missing + u'/' : files);
        Registry().WriteText(kSettings, kQFilePath, "");
        if (c.damagedDirectory) {
            ASSERT_NO_FATAL_FAILURE(DamageDirectory());
        }

        QTemporaryDir standing;
        const CallerRun run = RunStateCaller(c.platform, standing.path());

        ASSERT_TRUE(run.finished) << "the call waits";
        EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
        if (c.damagedDirectory) {
            EXPECT_EQ(run.output, "result=1\n") << run.errors.toStdString();
            EXPECT_TRUE(run.errors.contains("Darvel Fax: Not a Darvel Directory File")) << run.errors.toStdString();
            CheckAutomatedRequestWritten();
        } else {
            EXPECT_EQ(run.output, "result=0\n") << run.errors.toStdString();
            EXPECT_TRUE(run.errors.contains((missing + QStringLiteral(" was not found.")).toUtf8()))
                << run.errors.toStdString();
            EXPECT_EQ(Stored(kAutomation, kActive), kwvd::RegistryValue::Number(0)) << "cancelled";
            EXPECT_EQ(Stored(kSettings, kQFilePath), kwvd::RegistryValue::Text(u"")) << "nothing written";
        }
    }
}

// The user of an interactive call reads the box about a damaged settings
// file while an automated call of another program works in the same folder:
// the box is shown with no lock of the folder's files held, so the automated
// call ends in its own time instead of waiting for that user's OK.
TEST_F(GetFaxAddressTest, AnAutomatedCallEndsWhileAnotherProgramShowsItsDamagedFileBox)
{
    SeedFiles({{"SMITH", "Smith & Co", "020 7946 0000", "Accounts"}}, {"Sales Office"});
    const QString archive = FilePath(QStringLiteral("Darvel.dat"));
    {
        // Two sender names announced, the second cut short.
        QFile damaged(archive);
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
        damaged.write(QByteArray::fromHex("0200")
                      + QByteArray("\x05"
                                   "ALICE"
                                   "\x05"
                                   "BO",
                                   9));
    }

    CallerRun automated;
    RealDialogs dialogs;
    dialogs.Answer(DialogAnswer::Do(
                       [&](QWidget*) {
                           PrepareAutomation();
                           automated = RunCaller(DARVEL_SEND_CALL_PROGRAM, {QString::fromLatin1(kKey)}, "offscreen");
                           // The interactive call goes on as it began.
                           Registry().WriteNumber(kAutomation, kActive, 0);
                       },
                       QStringLiteral("run the automated call"))
                       .ThenButton(QStringLiteral("OK")));
    CFaxAddressDlg& interactive = Open();
    dialogs.Settle();

    EXPECT_FALSE(interactive.IsAutomation());
    ASSERT_EQ(dialogs.Shown().size(), 1u);
    EXPECT_EQ(dialogs.Shown()[0].text,
              QStringLiteral("The settings file %1 could not be read. It was kept as %1.damaged.").arg(archive));
    ASSERT_TRUE(automated.finished) << "the automated call waited for the other program's user";
    EXPECT_EQ(automated.exitCode, 0) << automated.errors.toStdString();
    EXPECT_EQ(automated.output, "result=1\n") << automated.errors.toStdString();
}

// A caller with a Qt application of its own keeps its process state too.
TEST_F(GetFaxAddressTest, AQtCallersProcessStaysAsItWas)
{
    PrepareAutomation();
    QTemporaryDir standing;
    const QString folder = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(standing.path()));
    const mode_t mask = ::umask(027);
    struct sigaction usr1
    {};
    struct sigaction earlierUsr1
    {};
    usr1.sa_handler = [](int) {};
    ASSERT_EQ(::sigaction(SIGUSR1, &usr1, &earlierUsr1), 0);
    const ScopedEnv mark("DARVEL_CALLER_MARK", QStringLiteral("kept"));
    const std::string locale = std::setlocale(LC_ALL, nullptr);
    const QStringList environment = QProcessEnvironment::systemEnvironment().toStringList();

    EXPECT_EQ(RunFaxAddressRequest(kKey), 1);

    EXPECT_EQ(QDir::currentPath(), standing.path());
    EXPECT_EQ(::umask(mask), 027u);
    struct sigaction now
    {};
    ASSERT_EQ(::sigaction(SIGUSR1, &earlierUsr1, &now), 0);
    EXPECT_EQ(now.sa_handler, usr1.sa_handler);
    EXPECT_EQ(std::setlocale(LC_ALL, nullptr), locale);
    EXPECT_EQ(QProcessEnvironment::systemEnvironment().toStringList(), environment);
    QDir::setCurrent(folder);
    CheckAutomatedRequestWritten();
}

TEST_F(GetFaxAddressTest, TheCallersPromptsHelpAndNameStay)
{
    PrepareAutomation();
    // A directory file that is none: its message is shown during the call.
    ASSERT_NO_FATAL_FAILURE(DamageDirectory());

    AfxSetAppName(QStringLiteral("Caller Program"));
    int callerHelp = 0;
    const HelpRequestHandler earlier = SetHelpRequestHandler([&callerHelp](const HelpRequest&) { ++callerHelp; });
    const std::shared_ptr<PromptService> callersPrompts = SharedPrompts();

    EXPECT_EQ(RunFaxAddressRequest(kKey), 1);

    ASSERT_FALSE(m_prompts->Recorded().empty());
    EXPECT_EQ(m_prompts->Recorded()[0].caption, QStringLiteral("Darvel Fax"));
    EXPECT_EQ(AfxGetAppName(), QStringLiteral("Caller Program"));
    EXPECT_EQ(SharedPrompts(), callersPrompts);
    EXPECT_TRUE(SendHelpRequest(HelpRequest{}));
    EXPECT_EQ(callerHelp, 1);
    SetHelpRequestHandler(earlier);
    CheckAutomatedRequestWritten();
}

TEST_F(GetFaxAddressTest, WhatTheCallInstalledGoesWithIt)
{
    PrepareAutomation();
    const ScopedPromptService none(nullptr);
    const HelpRequestHandler earlier = SetHelpRequestHandler({});
    ASSERT_FALSE(PromptsInstalled());

    EXPECT_EQ(RunFaxAddressRequest(kKey), 1);

    EXPECT_FALSE(PromptsInstalled());
    EXPECT_FALSE(SendHelpRequest(HelpRequest{}));
    SetHelpRequestHandler(earlier);
    CheckAutomatedRequestWritten();
}

// Two threads of one caller: while one calls again and again, the other
// makes files and sets a variable of its own. No call opens the file mode
// mask for the other thread's files, or puts back a variable the library
// never set.
TEST_F(GetFaxAddressTest, AnotherThreadOfTheCallerKeepsItsMaskAndItsVariables)
{
    Registry().WriteNumber(kAutomation, kActive, 0);
    QTemporaryDir files;
    // Refused for want of a screen: quick calls, so that many run while the
    // other thread works.
    const CallerRun run =
        RunCaller(DARVEL_THREADS_CALLER_PROGRAM, {QString::fromLatin1(kKey), files.path(), "2000"}, "offscreen");
    ASSERT_TRUE(run.finished) << "the calls wait";
    ASSERT_EQ(run.exitCode, 0) << run.errors.left(400).toStdString();
    static const QRegularExpression report(
        QStringLiteral("^calls=2000 results=0 files=(\\d+) wider=(\\d+) reverted=(\\d+)\n$"));
    const QRegularExpressionMatch match = report.match(QString::fromLatin1(run.output));
    ASSERT_TRUE(match.hasMatch()) << run.output.toStdString();
    EXPECT_GT(match.captured(1).toLong(), 0) << "the other thread made files";
    EXPECT_EQ(match.captured(2).toLong(), 0) << "files with more permission bits than the caller's mask allows";
    EXPECT_EQ(match.captured(3).toLong(), 0) << "times the other thread's variable was put back";
}

// Where the files go, as the caller's settings and environment name it:
// always one absolute folder, never the caller's own, never the root's.
TEST_F(GetFaxAddressTest, TheFilesGoToOneAbsoluteFolder)
{
    QTemporaryDir home;
    struct Case
    {
        const char* name;
        QString filePath;         // Settings\filepath
        EnvironmentChange adjust; // the caller's environment
        const char* result;
        QString sendInfo;  // QFilePath afterwards; empty: none written
        const char* error; // in standard error
    };
    const QString files = QFileInfo(FilePath(QStringLiteral("send.txt"))).path();
    const QString dataFolder = home.path() + QStringLiteral("/.local/share/Darvel_Send/");
    const Case cases[] = {
        {"relative XDG_DATA_HOME",
         {},
         [&](QProcessEnvironment& e) {
             e.insert(QStringLiteral("XDG_DATA_HOME"), QStringLiteral("data"));
             e.insert(QStringLiteral("HOME"), home.path());
         },
         "result=1\n",
         dataFolder + QStringLiteral("send.txt"),
         ""},
        {"no HOME",
         {},
         [](QProcessEnvironment& e) {
             e.remove(QStringLiteral("XDG_DATA_HOME"));
             e.remove(QStringLiteral("HOME"));
         },
         "result=0\n",
         {},
         "HOME"},
        {"relative HOME",
         {},
         [](QProcessEnvironment& e) {
             e.remove(QStringLiteral("XDG_DATA_HOME"));
             e.insert(QStringLiteral("HOME"), QStringLiteral("home"));
         },
         "result=0\n",
         {},
         "HOME"},
        {"filepath without a final separator", files, {}, "result=1\n", FilePath(QStringLiteral("send.txt")), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PrepareAutomation();
        Registry().WritePath(kSettings, kFilePath, c.filePath);
        Registry().WriteText(kSettings, kQFilePath, "");
        QTemporaryDir standing;
        const CallerRun run = RunStateCaller("offscreen", standing.path(), c.adjust);
        ASSERT_TRUE(run.finished) << "the call waits";
        EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
        EXPECT_EQ(run.output, c.result) << "nothing else changed; " << run.errors.toStdString();
        EXPECT_TRUE(run.errors.contains(c.error)) << run.errors.toStdString();
        EXPECT_EQ(Stored(kSettings, kQFilePath), kwvd::RegistryValue::Text(c.sendInfo));
        if (!c.sendInfo.isEmpty()) {
            const QString folder = QFileInfo(c.sendInfo).path();
            EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/Darvel.dat"))) << "the three files in one folder";
            EXPECT_TRUE(QFileInfo::exists(c.sendInfo));
        }
        EXPECT_EQ(QDir(standing.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                  QStringList{});
        EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/.local/share/Darvel_Send")));
        QFile::remove(FilePath(QStringLiteral("Darvel.dat")));
    }
}

// Qt stays with what made its application: the thread of the first call,
// the process that made it. A call from elsewhere is refused at once, and
// says why.
TEST_F(GetFaxAddressTest, ACallFromAnotherThreadOrAForkedChildIsRefusedInWords)
{
    struct Case
    {
        const char* name;
        const char* order;
        const char* error;
    };
    const Case cases[] = {
        {"first from a thread, then from the main thread", "thread",
         "the Qt application an earlier call made runs on the thread of that call"},
        {"then from a child forked after the first", "fork",
         "this process is a copy (fork) of the one whose call started Qt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PrepareAutomation();
        const CallerRun run = RunCaller(DARVEL_ORDER_CALLER_PROGRAM,
                                        {QString::fromLatin1(kKey), QString::fromLatin1(c.order)}, "offscreen");
        ASSERT_TRUE(run.finished) << "a call waits";
        EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
        EXPECT_EQ(run.output, "first=1\nsecond=0\n") << run.errors.toStdString();
        EXPECT_TRUE(run.errors.contains(c.error)) << run.errors.toStdString();
    }
}

} // namespace
