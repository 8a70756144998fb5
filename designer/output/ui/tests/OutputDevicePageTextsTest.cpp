// Each device dialog and settings page brings its own caption and labels:
// one made before anything else has registered texts shows them, lists
// included, and none of them shows the missing-text marker.

#include "designer/output/ui/OutputDevicePageTexts.h"
#include "designer/output/ui/OutputDeviceDialog.h"
#include "designer/output/ui/OutputDeviceSettingsAddressPropPage.h"
#include "designer/output/ui/OutputDeviceSettingsDestinationPropPage.h"
#include "designer/output/ui/OutputDeviceSettingsDocStoreGenPropPage.h"
#include "designer/output/ui/OutputDeviceSettingsDspDialog.h"
#include "designer/output/ui/OutputDeviceSettingsEmailGenPropPage.h"
#include "designer/output/ui/OutputDeviceSettingsExitPgmParmPropPages.h"
#include "designer/output/ui/OutputDeviceSettingsFaxGenPropPage.h"
#include "designer/output/ui/OutputDeviceSettingsFileGenPropPage.h"
#include "designer/output/ui/OutputDeviceSettingsOffsetsDialog.h"
#include "designer/output/ui/OutputDeviceSettingsPagePropPage.h"
#include "designer/output/ui/OutputDeviceSettingsPrintGenPropPage.h"
#include "tests/support/OffsetsPresetFiles.h"
#include "tests/support/RowNames.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

namespace {

struct TextCase
{
    const char* name;
    std::function<std::unique_ptr<CDialogModel>()> make;
    int control;
    const char* text;
};

void PrintTo(const TextCase& c, std::ostream* os)
{
    *os << c.name;
}

template <class Dialog>
std::function<std::unique_ptr<CDialogModel>()> Make()
{
    return [] { return std::make_unique<Dialog>(); };
}

constexpr int kCaption = static_cast<int>(kDeviceDialogCaption);
constexpr int kItems = static_cast<int>(kDeviceListItemsBase);

using PrintGen = COutputDeviceSettingsPrintGenPropPage;
using PagePage = COutputDeviceSettingsPagePropPage;
using Destination = COutputDeviceSettingsDestinationPropPage;
using Address = COutputDeviceSettingsAddressPropPage;
using Parameters = CExitProgramParametersPage;

const TextCase kTextCases[] = {
    {"ScsGeneralCaption", Make<COutputDeviceSettingsScsGenPropPage>(), kCaption, "General"},
    {"ScsRotationList", Make<COutputDeviceSettingsScsGenPropPage>(), kItems + PrintGen::IDC_SCS_ROTATION,
     "*AUTO\n*DEVD\n0\n90\n*DOC"},
    {"AfpPrinterResource", Make<COutputDeviceSettingsAfpGenPropPage>(), PrintGen::IDC_PRINTER_RESOURCE,
     "Printer Resource:"},
    {"HptOffsetsLabel", Make<COutputDeviceSettingsHptGenPropPage>(), PrintGen::IDC_OFFSETS_LABEL, "Offsets:"},
    {"FaxGeneralTransmissionModes", Make<COutputDeviceSettingsFaxGenPropPage>(),
     kItems + COutputDeviceSettingsFaxGenPropPage::IDC_TRANSMISSION_MODE, "*NORMAL\n*FINE"},
    {"EmailGeneralAttachmentGroup", Make<COutputDeviceSettingsEmailGenPropPage>(),
     COutputDeviceSettingsEmailGenPropPage::IDC_ATTACHMENT_GROUP, "Attachment File"},
    {"FileGeneralPublicAuthority", Make<COutputDeviceSettingsFileGenPropPage>(),
     COutputDeviceSettingsFileGenPropPage::IDC_FILE_PUBLIC_AUTHORITY, "Public Authority:"},
    {"DocStoreGeneralFileGroup", Make<COutputDeviceSettingsDocStoreGenPropPage>(),
     COutputDeviceSettingsDocStoreGenPropPage::IDC_FILE_GROUP, "File"},
    {"DocStoreGeneralStore", Make<COutputDeviceSettingsDocStoreGenPropPage>(),
     COutputDeviceSettingsDocStoreGenPropPage::IDC_STORE, "DocStore:"},
    {"PrintPageCaption", Make<COutputDeviceSettingsPrintPagePropPage>(), kCaption, "Page"},
    {"FilePageStartLine", Make<COutputDeviceSettingsFilePagePropPage>(), PagePage::IDC_START_LINE,
     "Start printing on line:"},
    {"FaxPageCoverGroup", Make<COutputDeviceSettingsFaxPagePropPage>(), PagePage::IDC_COVER_PAGE_GROUP, "Cover page"},
    {"PrintExitProgramCaption", Make<COutputDeviceSettingsPrintExitProgramPropPage>(), kCaption, "Exit Program"},
    {"FaxDestinationScanText", Make<COutputDeviceSettingsFaxDestPropPage>(), Destination::IDC_TEXT_MODE,
     "Scan for text:"},
    {"EmailDestinationConfirmations", Make<COutputDeviceSettingsEmailDestPropPage>(),
     kItems + Destination::IDC_CONFIRMATION, "None\nUser Defined\nDelivery Receipt\nRead Receipt"},
    {"FaxAddressAttention", Make<COutputDeviceSettingsFaxAddrPropPage>(), Address::IDC_ATTENTION, "Attention:"},
    {"EmailAddressMessage", Make<COutputDeviceSettingsEmailAddrPropPage>(), Address::IDC_MESSAGE, "Message:"},
    {"FileParameterTen", Make<COutputDeviceSettingsFileExitPgmPropPage>(), Parameters::ParameterEditId(10),
     "Parameter 10:"},
    {"FileParameterTwenty", Make<COutputDeviceSettingsFileExitPgmParmPropPage>(), Parameters::ParameterEditId(20),
     "Parameter 20:"},
    {"DocStoreParameterOne", Make<COutputDeviceSettingsDocStoreExitPgmPropPage>(),
     CDocStoreParametersPage::DocStoreLabelId(1), "Parameter 1:"},
    {"DocStoreParameterEighteen", Make<COutputDeviceSettingsDocStoreExitPgmParmPropPage>(),
     CDocStoreParametersPage::DocStoreLabelId(18), "Parameter 18:"},
    {"OffsetsCaption", Make<COutputDeviceSettingsOffsetsDialog>(), kCaption, "Printer Offsets"},
    {"OutputDialogTypeLabel", Make<COutputDeviceDialog>(), COutputDeviceDialog::IDC_TYPE_LABEL, "Type:"},
    {"DisplayDialogPort", Make<COutputDeviceSettingsDspDialog>(), COutputDeviceSettingsDspDialog::IDC_PORT, "Port:"},
};

class OutputDevicePageTexts : public ::testing::TestWithParam<TextCase>
{
protected:
    // The offsets dialog reads its presets file when made.
    PresetsFileScope presets;
};

TEST_P(OutputDevicePageTexts, ShownByTheDialogMadeAlone)
{
    const TextCase& c = GetParam();
    const std::unique_ptr<CDialogModel> dialog = c.make();
    EXPECT_EQ(dialog->GetLabel(c.control), QString::fromUtf8(c.text)) << c.name;
    EXPECT_NE(dialog->GetLabel(kCaption), QStringLiteral("???")) << c.name;
}

INSTANTIATE_TEST_SUITE_P(EveryKind, OutputDevicePageTexts, ::testing::ValuesIn(kTextCases), NamedByRow);

} // namespace
