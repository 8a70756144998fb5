// Every refusable field of the device settings windows, times every way the
// user may close the window with a bad value still in the field, driven by
// real clicks and keys offscreen. A way of accepting (OK clicked, Enter,
// Alt+O) shows the refusal once and keeps the window open with the refused
// field focused; a way of giving up (Escape, the close box) closes it with no
// box. Either way the device keeps everything it held: neither the refused
// value nor another field typed on the way is stored.

#include "designer/output/OutputClasses.h"
#include "designer/output/ui/OutputDeviceSettingsDestinationPropPage.h"
#include "designer/output/ui/OutputDeviceSettingsDspDialog.h"
#include "designer/output/ui/OutputDeviceSettingsExitPgmParmPropPages.h"
#include "designer/output/ui/OutputDeviceSettingsFaxGenPropPage.h"
#include "designer/output/ui/OutputDeviceSettingsPagePropPage.h"
#include "designer/output/ui/OutputDeviceSettingsPrintGenPropPage.h"
#include "designer/output/ui/OutputDeviceSettingsSheets.h"
#include "tests/support/ClosingWays.h"
#include "tests/support/DialogControlFinder.h"
#include "tests/support/DialogSteps.h"
#include "tests/support/OutputAddressFixture.h"
#include "tests/support/QtApplicationEnvironment.h"
#include "tests/support/RealDialogs.h"
#include "tests/support/ScriptedDesignerServices.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>

#include <ostream>
#include <string>
#include <tuple>

namespace refusal_closing_test {

namespace {

using PrintGen = COutputDeviceSettingsPrintGenPropPage;
using PageGen = COutputDeviceSettingsPagePropPage;
using Destination = COutputDeviceSettingsDestinationPropPage;
using Dsp = COutputDeviceSettingsDspDialog;
using FaxGen = COutputDeviceSettingsFaxGenPropPage;
using ExitPgm = CExitProgramParametersPage;

constexpr int kInTheDialog = -1; // the window has no pages

struct RefusableField
{
    const char* name;
    int type;
    int page;
    int field;
    QString refused;
    QString message;
    // Another field of the same page, typed over before the refused one.
    int other;
    QString otherValue;
    // What the device holds before the window opens, for a field that is
    // enabled only then.
    void (*prepare)(COutputDevice&) = nullptr;
};

void PrintTo(const RefusableField& f, std::ostream* os)
{
    *os << f.name;
}

const QString kCopiesRange = QStringLiteral("Please enter an integer between 1 and 255.");
const QString kPositionRange = QStringLiteral("Enter an integer between 0 and 999.");

const QString kHostNameCharacter = QStringLiteral("cannot hold \"a space\"");
const QString kHostNameFirst = QStringLiteral("cannot begin with \"1\"");

void NamedQueue(COutputDevice& device)
{
    device.SetOutputQueue(QStringLiteral("PRT01"));
}

void ExitProgramDestination(COutputDevice& device)
{
    device.SetDestinationTypeText(QStringLiteral("Exit Program"));
    device.SetDestinationExitProgram(QStringLiteral("DESTPGM"));
}

void FaxForm(COutputDevice& device)
{
    device.SetFaxForm(QStringLiteral("FAXFORM"));
}

const RefusableField kFields[] = {
    {"scs_copies", OutputDeviceType::Scs, 0, PrintGen::IDC_COPIES, QStringLiteral("2000"), kCopiesRange,
     PrintGen::IDC_USER_DATA, QStringLiteral("OTHER")},
    {"afp_copies", OutputDeviceType::Afp, 0, PrintGen::IDC_COPIES, QStringLiteral("2000"), kCopiesRange,
     PrintGen::IDC_USER_DATA, QStringLiteral("OTHER")},
    {"hpt_copies", OutputDeviceType::Hpt, 0, PrintGen::IDC_COPIES, QStringLiteral("0"), kCopiesRange,
     PrintGen::IDC_FORM, QStringLiteral("OTHER")},
    {"scs_page_column", OutputDeviceType::Scs, 2, PageGen::IDC_COLUMN, QStringLiteral("1000"), kPositionRange,
     PageGen::IDC_LINE, QStringLiteral("7")},
    {"fax_destination_line", OutputDeviceType::Fax, 1, Destination::IDC_LINE, QStringLiteral("1000"), kPositionRange,
     Destination::IDC_COLUMN, QStringLiteral("7")},
    {"email_page_width", OutputDeviceType::Email, 3, PageGen::IDC_WIDTH, QStringLiteral("1000"), kPositionRange,
     PageGen::IDC_LINE, QStringLiteral("7")},
    {"file_page_line", OutputDeviceType::File, 3, PageGen::IDC_LINE, QStringLiteral("1000"), kPositionRange,
     PageGen::IDC_COLUMN, QStringLiteral("7")},
    {"scs_page_height_letter", OutputDeviceType::Scs, 0, PrintGen::IDC_PAGE_HEIGHT, QStringLiteral("A"),
     QStringLiteral("Enter an integer between 0 and 255."), PrintGen::IDC_USER_DATA, QStringLiteral("OTHER")},
    {"hpt_no_print_border_letter", OutputDeviceType::Hpt, 0, PrintGen::IDC_NO_PRINT_BORDER, QStringLiteral("X"),
     QStringLiteral("Enter an integer between -1 and 2880."), PrintGen::IDC_FORM, QStringLiteral("OTHER")},
    {"dsp_port", OutputDeviceType::Display, kInTheDialog, Dsp::IDC_PORT, QStringLiteral("10000"),
     QStringLiteral("between 0 and 9999"), Dsp::IDC_FOLDER, QStringLiteral("OTHER")},
    // Every field that names a host program or library.
    {"scs_queue_library", OutputDeviceType::Scs, 0, PrintGen::IDC_LIBRARY, QStringLiteral("MY LIB"), kHostNameCharacter,
     PrintGen::IDC_USER_DATA, QStringLiteral("OTHER"), NamedQueue},
    {"hpt_queue_library", OutputDeviceType::Hpt, 0, PrintGen::IDC_LIBRARY, QStringLiteral("1LIB"), kHostNameFirst,
     PrintGen::IDC_FORM, QStringLiteral("OTHER"), NamedQueue},
    {"afp_destination_program", OutputDeviceType::Afp, 1, Destination::IDC_PROGRAM, QStringLiteral("MY PGM"),
     kHostNameCharacter, Destination::IDC_COLUMN, QStringLiteral("7"), ExitProgramDestination},
    {"scs_destination_library", OutputDeviceType::Scs, 1, Destination::IDC_LIBRARY, QStringLiteral("1LIB"),
     kHostNameFirst, Destination::IDC_COLUMN, QStringLiteral("7"), ExitProgramDestination},
    {"fax_destination_program", OutputDeviceType::Fax, 1, Destination::IDC_PROGRAM, QStringLiteral("1PGM"),
     kHostNameFirst, Destination::IDC_COLUMN, QStringLiteral("7"), ExitProgramDestination},
    {"fax_destination_library", OutputDeviceType::Fax, 1, Destination::IDC_LIBRARY, QStringLiteral("MY LIB"),
     kHostNameCharacter, Destination::IDC_COLUMN, QStringLiteral("7"), ExitProgramDestination},
    {"email_destination_program", OutputDeviceType::Email, 1, Destination::IDC_PROGRAM, QStringLiteral("MY PGM"),
     kHostNameCharacter, Destination::IDC_COLUMN, QStringLiteral("7"), ExitProgramDestination},
    {"email_destination_library", OutputDeviceType::Email, 1, Destination::IDC_LIBRARY, QStringLiteral("1LIB"),
     kHostNameFirst, Destination::IDC_COLUMN, QStringLiteral("7"), ExitProgramDestination},
    {"fax_form_library", OutputDeviceType::Fax, 0, FaxGen::IDC_FAX_FORM_LIBRARY, QStringLiteral("MY LIB"),
     kHostNameCharacter, FaxGen::IDC_FAX_FORM_MEMBER, QStringLiteral("OTHER"), FaxForm},
    {"file_exit_program", OutputDeviceType::File, 1, ExitPgm::IDC_EXIT_PROGRAM, QStringLiteral("MY PGM"),
     kHostNameCharacter, ExitPgm::ParameterEditId(1), QStringLiteral("OTHER")},
    {"file_exit_library", OutputDeviceType::File, 1, ExitPgm::IDC_EXIT_PROGRAM_LIBRARY, QStringLiteral("1LIB"),
     kHostNameFirst, ExitPgm::ParameterEditId(2), QStringLiteral("OTHER")},
    {"docstore_exit_program", OutputDeviceType::DocStore, 2, ExitPgm::IDC_EXIT_PROGRAM, QStringLiteral("1PGM"),
     kHostNameFirst, ExitPgm::ParameterEditId(11), QStringLiteral("OTHER")},
    {"docstore_exit_library", OutputDeviceType::DocStore, 2, ExitPgm::IDC_EXIT_PROGRAM_LIBRARY,
     QStringLiteral("MY LIB"), kHostNameCharacter, ExitPgm::ParameterEditId(12), QStringLiteral("OTHER")},
};

class RefusalClosing : public OutputAddressFixture,
                       public ::testing::WithParamInterface<std::tuple<RefusableField, ClosingWayRow>>
{
protected:
    void SetUp() override
    {
        OutputAddressFixture::SetUp();
        RegisterOutputStrings();
        m_services.deviceSettingsWindow = &MakeOutputDeviceSettingsWindow;
    }

    ScopedPromptAnswers prompts;

private:
    ScriptedDesignerServices m_services;
};

TEST_P(RefusalClosing, StoresNothingAndKeepsTheRefusedFieldOpen)
{
    const auto& [field, way] = GetParam();
    const int index = AddDevice(QStringLiteral("DEV01"), field.type);
    COutputDevice* device = Devices()->GetDevice(index);
    ASSERT_NE(device, nullptr);
    if (field.prepare != nullptr)
        field.prepare(*device);
    COutputDevice before;
    before.Copy(device);

    BOOL accepted = TRUE;
    const RefusalRow row = RunRefusalRow(
        [&](RealDialogs& dialogs, QWidget* window, RefusalRow& met) {
            QWidget* view = window;
            if (field.page != kInTheDialog) {
                auto* sheet = dynamic_cast<COutputDeviceSettingsSheet*>(window);
                ASSERT_NE(sheet, nullptr) << "no device settings sheet";
                if (field.page != 0)
                    ClickRow(sheet->NavigationList(), field.page);
                ASSERT_EQ(sheet->GetActiveIndex(), field.page);
                view = sheet->GetPageView(field.page);
            }
            TypeRefusedAndClose(dialogs, window, view, field.other, field.otherValue, field.field, field.refused, way,
                                field.message, met);
        },
        [&] { accepted = Devices()->EditDeviceSettings(index, nullptr); });

    EXPECT_FALSE(accepted) << "the window closed as accepted";
    EXPECT_TRUE(device->IsEqual(&before)) << "the device stored a field";
    ExpectRefusalOutcome(way, row, field.message);
}

INSTANTIATE_TEST_SUITE_P(DeviceWindows, RefusalClosing,
                         ::testing::Combine(::testing::ValuesIn(kFields), ::testing::ValuesIn(kClosingWays)),
                         RefusalRowName<RefusalClosing::ParamType>);

} // namespace

} // namespace refusal_closing_test
