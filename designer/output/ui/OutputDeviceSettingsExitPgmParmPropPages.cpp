#include "designer/output/ui/OutputDeviceSettingsExitPgmParmPropPages.h"

#include "designer/output/OutputClasses.h"
#include "designer/output/OutputDevice.h"
#include "designer/output/OutputDeviceManager.h"
#include "designer/output/ui/OutputDevicePageTexts.h"
#include "platform/ui/DialogTextId.h"
#include "platform/ui/StringTable.h"

namespace {

constexpr int kLastDocStoreParameter = 18;

// The document-store pages' labels are statics that the page fills from the
// device; these are their texts until it does.
void AddExitProgramParameterPageLabels()
{
    using Page = CExitProgramParametersPage;
    constexpr UINT kFileProgram = COutputDeviceSettingsFileExitPgmPropPage::IDD;
    constexpr UINT kFileParameters = COutputDeviceSettingsFileExitPgmParmPropPage::IDD;
    constexpr UINT kStoreProgram = COutputDeviceSettingsDocStoreExitPgmPropPage::IDD;
    constexpr UINT kStoreParameters = COutputDeviceSettingsDocStoreExitPgmParmPropPage::IDD;
    static const DeviceDialogLabel labels[] = {
        {kDeviceDialogCaption, "Exit Program", {kFileProgram}},
        {kDeviceDialogCaption, "Parameters (Short)", {kFileParameters, kStoreParameters}},
        {kDeviceDialogCaption, "Parameters", {kStoreProgram}},
        {Page::IDC_EXIT_PROGRAM, "Exit Program:", {kFileProgram, kStoreParameters}},
        {Page::IDC_EXIT_PROGRAM_LIBRARY, "Library:", {kFileProgram, kStoreParameters}},
        {Page::IDC_SHORT_PARAMETERS_GROUP, "Short Parameters (max 64 chars)", {kFileParameters, kStoreParameters}},
    };
    AddDeviceDialogLabels(labels);
    for (int n = 1; n <= COutputDevice::kParameterCount; ++n) {
        const QString text = QStringLiteral("Parameter %1:").arg(n);
        const bool isLong = n <= Page::kLastLongParameter;
        const UINT edit = static_cast<UINT>(Page::ParameterEditId(n));
        StringTable::Add(DialogTextId(isLong ? kFileProgram : kFileParameters, edit), text);
        if (n <= kLastDocStoreParameter) {
            const UINT label = static_cast<UINT>(CDocStoreParametersPage::DocStoreLabelId(n));
            StringTable::Add(DialogTextId(isLong ? kStoreProgram : kStoreParameters, label), text);
        }
    }
}

} // namespace

CExitProgramParametersPage::CExitProgramParametersPage(UINT dialogId, int deviceType, int first, int last,
                                                       ProgramPlace programPlace)
    : COutputDevicePropPage(dialogId, {deviceType}), parameters(static_cast<size_t>(last - first + 1)), m_first(first),
      m_last(last), m_programPlace(programPlace)
{
    AddExitProgramParameterPageLabels();
    // Bound in the order the page shows them, so that a check stops at the
    // first control the user meets.
    const auto bindProgram = [this] {
        BindHostName(IDC_EXIT_PROGRAM, &exitProgram, kProgramLimit, HostName::Program);
        // The document store's own program lies in the library "*DOC".
        BindHostName(IDC_EXIT_PROGRAM_LIBRARY, &exitProgramLibrary, kProgramLimit, HostName::Library,
                     {QStringLiteral("*DOC")});
    };
    if (m_programPlace == ProgramPlace::Top)
        bindProgram();
    for (int n = m_first; n <= m_last; ++n)
        BindText(ParameterEditId(n), &Parameter(n), ParameterLimit(n));
    if (m_programPlace == ProgramPlace::Bottom)
        bindProgram();
}

QString& CExitProgramParametersPage::Parameter(int n)
{
    return parameters.at(static_cast<size_t>(n - m_first));
}

int CExitProgramParametersPage::ParameterLabelId(int) const
{
    return 0;
}

void CExitProgramParametersPage::ReadDevice(COutputDevice& source)
{
    // The parameter getter gives an Address child's placeholder where there
    // is one.
    for (int n = m_first; n <= m_last; ++n)
        source.GetParameter(n, Parameter(n));
    if (m_programPlace != ProgramPlace::None) {
        exitProgram = source.GetFileExitProgram();
        exitProgramLibrary = source.GetFileExitProgramLibrary();
    }
}

BOOL CExitProgramParametersPage::WriteDevice(COutputDevice& target)
{
    BOOL changed = FALSE;
    const auto storeProgram = [&] {
        changed |= target.SetFileExitProgram(exitProgram);
        changed |= target.SetFileExitProgramLibrary(exitProgramLibrary);
    };
    if (m_programPlace == ProgramPlace::Top)
        storeProgram();
    for (int n = m_first; n <= m_last; ++n)
        changed |= target.SetParameter(n, Parameter(n));
    if (m_programPlace == ProgramPlace::Bottom)
        storeProgram();
    return changed ? TRUE : FALSE;
}

CDocStoreParametersPage::CDocStoreParametersPage(UINT dialogId, int first, int last, ProgramPlace programPlace)
    : CExitProgramParametersPage(dialogId, OutputDeviceType::DocStore, first, last, programPlace)
{
    // Until a device names them, the labels are the dialog's own texts.
    for (int n = first; n <= last; ++n)
        labels.push_back(GetLabel(ParameterLabelId(n)));
    for (int n = first; n <= last; ++n)
        BindText(ParameterLabelId(n), &labels[static_cast<size_t>(n - first)]);
}

BOOL CDocStoreParametersPage::OnInitDialog()
{
    UpdateData(false);
    return TRUE;
}

void CDocStoreParametersPage::OnSetActive()
{
    LoadFromDevice();
}

BOOL CDocStoreParametersPage::OnKillActive()
{
    if (!UpdateData(true))
        return FALSE;
    if (GetDevice())
        WriteDevice(*GetDevice());
    return TRUE;
}

void CDocStoreParametersPage::ReadDevice(COutputDevice& source)
{
    CExitProgramParametersPage::ReadDevice(source);
    UpdateParameterLabels(source);
}

void CDocStoreParametersPage::UpdateParameterLabels(const COutputDevice& source)
{
    // Position n of the list names parameter n: a document-store device's
    // list gives its document type's keys, then "ParameterN" up to 18.
    OutputDeviceAddressTypeList fields;
    if (!deviceManager || !deviceManager->FillAddressTypes(&source, fields)) {
        // Without the document there is no catalogue: the parameters are
        // named by their numbers, not by the fields of other device types.
        fields.clear();
        for (int n = 1; n <= kLastDocStoreParameter; ++n)
            fields.push_back(outputDeviceAddressType::FromString(IDS_ADDRESS_PARAMETER1 + static_cast<UINT>(n - 1),
                                                                 COutputDevice::ParameterSettingId(n - 1)));
    }
    for (int n = FirstParameter(); n <= LastParameter(); ++n) {
        if (static_cast<size_t>(n) <= fields.size())
            labels[static_cast<size_t>(n - FirstParameter())] = fields[static_cast<size_t>(n - 1)].name + u':';
    }
}

COutputDeviceSettingsFileExitPgmPropPage::COutputDeviceSettingsFileExitPgmPropPage()
    : CExitProgramParametersPage(IDD, OutputDeviceType::File, 1, 10, ProgramPlace::Top)
{}

COutputDeviceSettingsFileExitPgmParmPropPage::COutputDeviceSettingsFileExitPgmParmPropPage()
    : CExitProgramParametersPage(IDD, OutputDeviceType::File, 11, 20, ProgramPlace::None)
{}

COutputDeviceSettingsDocStoreExitPgmPropPage::COutputDeviceSettingsDocStoreExitPgmPropPage()
    : CDocStoreParametersPage(IDD, 1, 10, ProgramPlace::None)
{}

COutputDeviceSettingsDocStoreExitPgmParmPropPage::COutputDeviceSettingsDocStoreExitPgmParmPropPage()
    : CDocStoreParametersPage(IDD, 11, kLastDocStoreParameter, ProgramPlace::Bottom)
{}
