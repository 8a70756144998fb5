// Alt with a letter that is no mnemonic of the window, pressed in the text
// fields of the running designer's windows under a real window manager:
// the device settings sheets of every device type (each page) and the
// display device's dialog, the element pages of the property sheet, and
// the dialogs the menus open. The letter goes into no field and the keys
// stay where they were; a label's mnemonic still takes them to its field.

#include "tests/support/AltKeysInFields.h"
#include "designer/commands/CommandIds.h"
#include "designer/output/OutputClasses.h"
#include "designer/output/OutputDevice.h"
#include "designer/output/OutputDeviceManager.h"
#include "designer/output/ui/OutputDeviceSettingsSheets.h"
#include "designer/shell/MainFrame.h"
#include "designer/shell/tests/InProgramSupport.h"
#include "designer/shell/tests/ProgramTestFixture.h"
#include "tests/support/DesktopLane.h"
#include "tests/support/HelpBesideDialogs.h"
#include "tests/support/RowNames.h"

#include <QApplication>
#include <QProcess>
#include <QScopeGuard>

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct DeviceCase
{
    const char* name;
    int type;
};

void PrintTo(const DeviceCase& c, std::ostream* os)
{
    *os << c.name;
}

const DeviceCase kDevices[] = {
    {"SCS", 0}, {"AFP", 1}, {"HPT", 2}, {"FAX", 3}, {"EML", 4}, {"DSP", 5}, {"FIL", 6}, {"DocStore", 7},
};

class AltKeysInFields : public ProgramTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(InDesktopLane()) << "run through tests/desktop/run-in-desktop";
        ASSERT_NO_FATAL_FAILURE(
            StartProgram({kSampleDocument}, QSize(900, 700), QStringLiteral(KWVD_MERROW2_STUB_DIR)));
        ASSERT_TRUE(WaitUntilActive(frame)) << "the window manager never activated the main window";
    }
};

class AltKeysInDeviceSettings : public AltKeysInFields, public ::testing::WithParamInterface<DeviceCase>
{};

TEST_P(AltKeysInDeviceSettings, TypeNothingOnAnyPage)
{
    RegisterOutputStrings();
    COutputDevice device{GetParam().type, QStringLiteral("DEV1"), QStringLiteral("Device")};
    COutputDeviceManager* manager = doc->GetOutputDeviceManager();
    ASSERT_NE(manager, nullptr);
    alt_keys::Swept swept;
    const bool shown = alt_keys::InModal(
        [&] { manager->EditSettings(frame, &device); },
        [&](QWidget* window) { swept = alt_keys::SweepWindow(window, QString::fromLatin1(GetParam().name)); });
    ASSERT_TRUE(shown) << "the settings never took the keyboard";
    EXPECT_GT(swept.tried, 0) << "no text field was reached";
}

INSTANTIATE_TEST_SUITE_P(Devices, AltKeysInDeviceSettings, ::testing::ValuesIn(kDevices), NamedByRow);

// The dialogs the menus open, on the sample document.
TEST_F(AltKeysInFields, TypeNothingInTheDialogsOfTheMenus)
{
    const auto run = [this](UINT id) { frame->ExecuteCommand(id); };
    const QStringList mail{QStringLiteral("Send..."), QStringLiteral("Send to Qorvane...")};
    const std::vector<help_sweep::DialogRow> rows = help_sweep::DialogRowsOfMenus(frame->menuBar(), run, mail);
    ASSERT_FALSE(rows.empty());
    int shown = 0;
    int tried = 0;
    bool mnemonic = false;
    for (const help_sweep::DialogRow& row : rows) {
        SCOPED_TRACE(row.name.toStdString());
        shown += alt_keys::InModal(row.open,
                                   [&](QWidget* window) {
                                       const alt_keys::Swept swept = alt_keys::SweepWindow(window, row.name);
                                       tried += swept.tried;
                                       mnemonic = mnemonic || swept.mnemonic;
                                   })
                     ? 1
                     : 0;
    }
    EXPECT_GT(shown, 0) << "no dialog of the menus came up";
    EXPECT_GT(tried, 0) << "no text field was reached";
    EXPECT_TRUE(mnemonic) << "no label mnemonic was tried";
}

// On a layout whose characters need AltGr (German: @ is AltGr+Q), AltGr
// still types them into a field, while Alt with the same letter does not.
TEST_F(AltKeysInFields, AltGrStillTypesOnALayoutThatNeedsIt)
{
    QProcess layout;
    layout.start(QStringLiteral("setxkbmap"), {QStringLiteral("de")});
    ASSERT_TRUE(layout.waitForFinished(10000) && layout.exitCode() == 0) << layout.readAllStandardError().toStdString();
    const auto back = qScopeGuard([] {
        QProcess us;
        us.start(QStringLiteral("setxkbmap"), {QStringLiteral("us")});
        us.waitForFinished(10000);
    });
    RegisterOutputStrings();
    COutputDevice device{5, QStringLiteral("SCREEN1"), QStringLiteral("Display")};
    COutputDeviceManager* manager = doc->GetOutputDeviceManager();
    ASSERT_NE(manager, nullptr);
    const bool shown =
        alt_keys::InModal([&] { manager->EditSettings(frame, &device); },
                          [&](QWidget* window) {
                              const auto fields = alt_keys::TypableFields(window);
                              ASSERT_FALSE(fields.empty());
                              QWidget* field = fields.front();
                              ClickAsUser(field);
                              ASSERT_TRUE(alt_keys::HoldsKeys(field, WidgetWithKeyboard()));
                              (void)PressKey(QStringLiteral("End"));
                              const QString before = alt_keys::TextOf(field);
                              (void)PressKey(QStringLiteral("ISO_Level3_Shift+q"));
                              EXPECT_EQ(alt_keys::TextOf(field).toStdString(), (before + u'@').toStdString());
                              (void)PressKey(QStringLiteral("alt+q"));
                              EXPECT_EQ(alt_keys::TextOf(field).toStdString(), (before + u'@').toStdString());
                          });
    ASSERT_TRUE(shown) << "the display device's settings never took the keyboard";
}

} // namespace
