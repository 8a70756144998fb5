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

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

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

    // The caller program run offscreen, as a process of its own.
    struct CallerRun
    {
        bool finished = false;
        int exitCode = -1;
        QByteArray output;
        QByteArray errors;
    };
    static CallerRun RunCallerOffscreen()
    {
        QProcess caller;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        caller.setProcessEnvironment(environment);
        caller.start(QStringLiteral(DARVEL_SEND_CALL_PROGRAM), {QString::fromLatin1(kKey)});
        CallerRun run;
        run.finished = caller.waitForFinished(60000);
        run.exitCode = caller.exitStatus() == QProcess::NormalExit ? caller.exitCode() : -1;
        run.output = caller.readAllStandardOutput();
        run.errors = caller.readAllStandardError();
        return run;
    }
};

// The caller program runs as a process of its own, as the program outside
// the system would: it has no Qt, so the library makes the application.
TEST_F(GetFaxAddressTest, AnOutsideProgramGetsTheRequestInAutomationMode)
{
    PrepareAutomation();
    const CallerRun run = RunCallerOffscreen();
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_EQ(run.output, "result=1\n") << run.errors.toStdString();
    CheckAutomatedRequestWritten();
}

// Without a screen a damaged directory file is told on standard error, and
// the automated request goes on instead of waiting on a box nobody sees.
TEST_F(GetFaxAddressTest, WithoutAScreenADamagedDirectoryIsToldOnStandardError)
{
    PrepareAutomation();
    QFile directory(FilePath(QStringLiteral("Darvel.dir")));
    ASSERT_TRUE(directory.open(QIODevice::WriteOnly));
    directory.write("not a directory");
    directory.close();
    const CallerRun run = RunCallerOffscreen();
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_EQ(run.output, "result=1\n") << run.errors.toStdString();
    EXPECT_TRUE(run.errors.contains("Not a Darvel Directory File")) << run.errors.toStdString();
}

TEST_F(GetFaxAddressTest, TheCallersPromptsHelpAndNameStay)
{
    PrepareAutomation();
    // A directory file that is none: its message is shown during the call.
    QFile damaged(FilePath(QStringLiteral("Darvel.dir")));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("not a directory");
    damaged.close();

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

} // namespace
