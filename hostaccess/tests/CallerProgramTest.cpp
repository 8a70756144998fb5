// The library as programs other than the designer meet it: a C program
// without Qt and a Qt program with and without an application object of its
// own, each loading libMerrow2.so by name and run as a process of its own,
// with a display missing or on the offscreen platform. Every call comes
// back with its failure value, the caller lives on, and what failed is said
// on standard error where no window can show it.

#include "platform/clientaccess/tests/EmulatedHostFixture.h"

#include "tests/support/CallerProcess.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

const QString kDownSystem = QStringLiteral("KWVDSYS");

class CallerProgram : public EmulatedHost
{
protected:
    void SetUp() override
    {
        Add(System(kDownSystem), true);
        QString error;
        ASSERT_TRUE(kwvd::clientaccess::SetSystemFaults(kDownSystem, false, false, &error)) << error.toStdString();
    }

    static CallerProcessRun Run(const char* program, const QStringList& arguments, const char* platform)
    {
        return RunCallerProcess(QString::fromLocal8Bit(program), arguments, platform);
    }
};

struct PlatformCase
{
    const char* name;
    const char* platform; // nullptr: no display
    const char* noWindow; // why the dialogs are refused, in standard error
};

const PlatformCase kCallerPlatforms[] = {
    {"no display", nullptr, "no display could be opened"},
    {"offscreen", "offscreen", "shows no window to anyone"},
};

// Null arguments and a host that is down, from C: each entry point gives
// its failure value (a translator still comes for a system whose code page
// is unknown), the list requests still hand out a list the caller gives
// back, and every dialog the caller cannot see is refused in words.
TEST_F(CallerProgram, ACProgramWithoutQtGetsEveryFailureValueAndLivesOn)
{
    for (const PlatformCase& c : kCallerPlatforms) {
        SCOPED_TRACE(c.name);
        const CallerProcessRun run = Run(MERROW_C_CALLER_PROGRAM, {kDownSystem}, c.platform);
        ASSERT_TRUE(run.finished) << "a call waits";
        ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
        EXPECT_EQ(QString::fromUtf8(run.output), QStringLiteral("CreateSpooledFileList2(null)=0\n"
                                                                "CreateSpooledFileList(null)=0\n"
                                                                "ExportSpooledFile(null)=0\n"
                                                                "CallRemoteProgram(null)=0\n"
                                                                "CallCRTWVD(null)=0\n"
                                                                "CreateTranslator(null)=object\n"
                                                                "DestroySpooledFileList(null)=done\n"
                                                                "CreateSpooledFileList2(system)=0\n"
                                                                "pages=list\n"
                                                                "after destroy pages=none\n"
                                                                "CreateSpooledFileList(system)=0\n"
                                                                "pages=list\n"
                                                                "returned\n"))
            << run.errors.toStdString();
        // The export with nothing to export and both list requests for
        // the system: three dialogs, each refused.
        EXPECT_EQ(QString::fromUtf8(run.errors).count(QString::fromLatin1(c.noWindow)), 3) << run.errors.toStdString();
        EXPECT_TRUE(run.errors.contains("ExportSpooledFile:")) << run.errors.toStdString();
    }
}

// A host that cannot be reached is told on standard error to a Qt program
// that shows no windows, whether it made a Qt application or not.
TEST_F(CallerProgram, AQtProgramIsToldTheHostIsDown)
{
    struct Case
    {
        const char* name;
        bool application;
        const char* platform;
        const char* output;
    };
    const Case cases[] = {
        {"no application, no display", false, nullptr,
         "CallRemoteProgram=0\nCallCRTWVD=0\nExportSpooledFile=0\nreturned\n"},
        {"no application, offscreen", false, "offscreen",
         "CallRemoteProgram=0\nCallCRTWVD=0\nExportSpooledFile=0\nreturned\n"},
        {"its own application, offscreen", true, "offscreen", "CallRemoteProgram=0\nCallCRTWVD=0\nreturned\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList arguments{kDownSystem};
        if (c.application)
            arguments.prepend(QStringLiteral("--application"));
        const CallerProcessRun run = Run(MERROW_QT_CALLER_PROGRAM, arguments, c.platform);
        ASSERT_TRUE(run.finished) << "a call waits";
        ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
        EXPECT_EQ(QString::fromUtf8(run.output), QString::fromLatin1(c.output)) << run.errors.toStdString();
        EXPECT_EQ(QString::fromUtf8(run.errors).count(QStringLiteral("KWV1003: System KWVDSYS cannot be reached.")), 2)
            << run.errors.toStdString();
    }
}

} // namespace
