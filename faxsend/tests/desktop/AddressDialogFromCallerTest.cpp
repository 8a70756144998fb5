// The fax address dialog as a program outside the system meets it: a
// caller in C loads the library and asks for an address on the lane's
// display; the dialog comes up active in the caller's process, the user's
// keys land in its first field (To), Escape ends the call with 0 and the
// request cancelled, and the caller then ends; Enter after Add, from the
// Send to box or elsewhere, presses OK: 1 and the send-info file.

#include "faxsend/FaxAddressDlg.h"
#include "faxsend/tests/FaxAddressTestFixture.h"
#include "platform/registry/RegistryStore.h"
#include "tests/support/CallerProcess.h"
#include "tests/support/DesktopLane.h"
#include "tests/support/RowNames.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

namespace {

using namespace faxreg;

const QString kDialogTitle = QStringLiteral("Darvel Windows Fax Interface");

struct CallerCase
{
    const char* name;
    QStringList keys; // after the typed number: what the user presses
    const char* result;
    bool written; // the send-info file and its path
};

void PrintTo(const CallerCase& c, std::ostream* os)
{
    *os << c.name;
}

class AddressDialogFromCaller : public FaxAddressFixture, public ::testing::WithParamInterface<CallerCase>
{
protected:
    void SetUp() override { ASSERT_TRUE(InDesktopLane()) << "run through tests/desktop/run-in-desktop"; }

    std::optional<kwvd::RegistryValue> Stored(const char* section, const char* name)
    {
        const auto key = kwvd::RegistryStore::Instance().OpenKey(HKEY_LOCAL_MACHINE, Registry().SectionPath(section));
        return key ? kwvd::RegistryStore::Instance().ReadValue(*key, QString::fromLatin1(name)) : std::nullopt;
    }

    // The caller in C on the lane's display, standing in a folder of its own.
    void StartCaller(QProcess& caller, const QString& folder)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("KWVD_LIBRARY_PATH"), QStringLiteral(DARVEL_SEND_LIBRARY_DIR));
        environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        caller.setProcessEnvironment(environment);
        caller.start(QStringLiteral(DARVEL_STATE_CALLER_PROGRAM), {QString::fromLatin1(kKey), folder});
        ASSERT_TRUE(caller.waitForStarted(10000));
    }
};

TEST_P(AddressDialogFromCaller, TheDialogIsActiveTakesTheKeysAndEndsTheCallWithTheResult)
{
    const CallerCase& c = GetParam();
    Registry().WriteNumber(kAutomation, kActive, 0);
    QTemporaryDir standing;
    QProcess caller;
    ASSERT_NO_FATAL_FAILURE(StartCaller(caller, standing.path()));

    const QString dialog = WaitForWindowTitled(kDialogTitle);
    ASSERT_FALSE(dialog.isEmpty()) << "no dialog came up: " << caller.readAllStandardError().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&dialog] { return ActiveWindowId() == dialog; }, 10000))
        << "the dialog is not the active window; active: \"" << ActiveWindowTitle().toStdString() << "\"";

    // Typed into the first field, then what the user ends with, as quickly
    // as a user types: the caller's dialog takes each key in turn, so the
    // last one lands only after those before it were done.
    ASSERT_TRUE(SendText(QStringLiteral("0123 456")));
    ASSERT_TRUE(SendKeys(c.keys));
    ASSERT_TRUE(WaitUntilNoWindowTitled(kDialogTitle)) << "the dialog stayed";
    ASSERT_TRUE(CallerEnded(caller, 20000)) << "the caller did not end";
    EXPECT_EQ(caller.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(caller.exitCode(), 0);
    EXPECT_EQ(caller.readAllStandardOutput(), c.result)
        << "nothing else of the caller changed; " << caller.readAllStandardError().toStdString();

    if (c.written) {
        EXPECT_EQ(Stored(kSettings, kQFilePath), kwvd::RegistryValue::Text(FilePath(QStringLiteral("send.txt"))));
        EXPECT_TRUE(SendInfo().contains("0123 456"))
            << "the typed number is not the recipient's: " << SendInfo().toStdString();
    } else {
        EXPECT_FALSE(QFile::exists(FilePath(QStringLiteral("send.txt"))));
        EXPECT_EQ(Stored(kAutomation, kActive), kwvd::RegistryValue::Number(0));
        EXPECT_EQ(Stored(kLogoMaker, kLogoHeight), kwvd::RegistryValue::Text(u""));
    }
    EXPECT_EQ(QDir(standing.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{});
}

const CallerCase kEndings[] = {
    {"escape", {QStringLiteral("Escape")}, "result=0\n", false},
    // Alt+A clicks Add before the Enter typed behind it comes.
    {"alt_a_then_enter_in_send_to", {QStringLiteral("alt+a"), QStringLiteral("Return")}, "result=1\n", true},
    {"space_on_add_then_enter_in_send_to",
     {QStringLiteral("Tab"), QStringLiteral("space"), QStringLiteral("shift+Tab"), QStringLiteral("Return")},
     "result=1\n",
     true},
    {"space_on_add_then_enter_in_reference",
     {QStringLiteral("Tab"), QStringLiteral("space"), QStringLiteral("alt+e"), QStringLiteral("Return")},
     "result=1\n",
     true},
};

INSTANTIATE_TEST_SUITE_P(Endings, AddressDialogFromCaller, ::testing::ValuesIn(kEndings), NamedByRow);

} // namespace
