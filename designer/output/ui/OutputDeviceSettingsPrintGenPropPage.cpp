#include "designer/output/ui/OutputDeviceSettingsPrintGenPropPage.h"

#include "designer/output/OutputClasses.h"
#include "designer/output/OutputDevice.h"
#include "designer/output/ui/OutputDevicePageTexts.h"
#include "designer/output/ui/OutputDeviceSettingsOffsetsDialogView.h"
#include "platform/ui/MessageFormat.h"
#include "platform/ui/PromptService.h"
#include "platform/ui/StringTable.h"

#include <algorithm>

namespace {

using PrintGenPage = COutputDeviceSettingsPrintGenPropPage;

void AddPrintGeneralPageLabels()
{
    constexpr UINT kItems = kDeviceListItemsBase;
    constexpr UINT kScs = COutputDeviceSettingsScsGenPropPage::IDD;
    constexpr UINT kAfp = COutputDeviceSettingsAfpGenPropPage::IDD;
    constexpr UINT kHpt = COutputDeviceSettingsHptGenPropPage::IDD;
    static const DeviceDialogLabel labels[] = {
        {kDeviceDialogCaption, "General", {kScs, kAfp, kHpt}},
        {PrintGenPage::IDC_PRINTER_DEVICE, "Printer device:", {kScs, kAfp, kHpt}},
        {kItems + PrintGenPage::IDC_PRINTER_DEVICE, "*JOB", {kScs, kAfp, kHpt}},
        {PrintGenPage::IDC_OUTPUT_QUEUE, "Print output queue:", {kScs, kAfp, kHpt}},
        {kItems + PrintGenPage::IDC_OUTPUT_QUEUE, "*DEV\n*JOB\n*USR", {kScs, kAfp, kHpt}},
        {PrintGenPage::IDC_LIBRARY, "Library:", {kScs, kAfp, kHpt}},
        {PrintGenPage::IDC_USER_DATA, "User data:", {kScs, kAfp, kHpt}},
        {PrintGenPage::IDC_FORM, "Form:", {kScs, kAfp, kHpt}},
        {PrintGenPage::IDC_HOLD, "Hold printfile", {kScs, kAfp, kHpt}},
        {PrintGenPage::IDC_SAVE, "Save printfile", {kScs, kAfp, kHpt}},
        {PrintGenPage::IDC_DRAWER, "Drawer:", {kScs, kAfp, kHpt}},
        {PrintGenPage::IDC_COPIES, "Copies:", {kScs, kAfp, kHpt}},
        // The radio button beside the number has no text of its own.
        {PrintGenPage::IDC_COPIES_NUMBER, "", {kScs, kAfp, kHpt}},
        {PrintGenPage::IDC_COPIES_FROM_SPOOLED_FILE, "From Input Spooled File", {kScs, kAfp, kHpt}},
        {PrintGenPage::IDC_LPI, "Lines per inch:", {kScs}},
        {kItems + PrintGenPage::IDC_LPI, "3\n4\n6\n8\n9\n12\n*DOC", {kScs}},
        {PrintGenPage::IDC_CPI, "Characters per inch:", {kScs}},
        {kItems + PrintGenPage::IDC_CPI, "5\n10\n12\n13.3\n15\n16.7\n18\n20\n*DOC", {kScs}},
        {PrintGenPage::IDC_PAGE_HEIGHT, "Page Height:", {kScs}},
        {PrintGenPage::IDC_SCS_ROTATION, "Rotation:", {kScs}},
        {kItems + PrintGenPage::IDC_SCS_ROTATION, "*AUTO\n*DEVD\n0\n90\n*DOC", {kScs}},
        {PrintGenPage::IDC_START_LINE, "Start printing on line:", {kScs}},
        {PrintGenPage::IDC_NAME, "Name:", {kScs, kAfp, kHpt}},
        {PrintGenPage::IDC_PAGE_WIDTH, "Page Width:", {kScs}},
        {PrintGenPage::IDC_PDF_DATASTREAM, "PDF DataStream", {kAfp}},
        {PrintGenPage::IDC_ROTATION, "Rotation:", {kAfp, kHpt}},
        {PrintGenPage::IDC_FONT_GROUP, "Font Group:", {kAfp, kHpt}},
        {PrintGenPage::IDC_PRINTER_RESOURCE, "Printer Resource:", {kAfp}},
        {PrintGenPage::IDC_AFP_DUPLEX, "Duplex Printing:", {kAfp}},
        {kItems + PrintGenPage::IDC_AFP_DUPLEX, "*YES\n*NO\n*TUMBLE\n*FORMDF", {kAfp}},
        {PrintGenPage::IDC_HPT_DUPLEX, "Duplex Printing:", {kHpt}},
        {kItems + PrintGenPage::IDC_HPT_DUPLEX, "*YES\n*NO\n*TUMBLE\n*FORMDF", {kHpt}},
        {PrintGenPage::IDC_OFFSETS_LABEL, "Offsets:", {kHpt}},
        {PrintGenPage::IDC_OFFSETS, "...", {kHpt}},
        {PrintGenPage::IDC_NO_PRINT_BORDER, "No Print Border:", {kHpt}},
    };
    AddDeviceDialogLabels(labels);
}

std::vector<int> TabOrderOf(PrintGenPage::Kind kind)
{
    switch (kind) {
    case PrintGenPage::Scs:
        return {PrintGenPage::IDC_PRINTER_DEVICE,
                PrintGenPage::IDC_OUTPUT_QUEUE,
                PrintGenPage::IDC_LIBRARY,
                PrintGenPage::IDC_USER_DATA,
                PrintGenPage::IDC_FORM,
                PrintGenPage::IDC_HOLD,
                PrintGenPage::IDC_SAVE,
                PrintGenPage::IDC_DRAWER,
                PrintGenPage::IDC_COPIES,
                PrintGenPage::IDC_COPIES_NUMBER,
                PrintGenPage::IDC_COPIES_FROM_SPOOLED_FILE,
                PrintGenPage::IDC_LPI,
                PrintGenPage::IDC_CPI,
                PrintGenPage::IDC_PAGE_HEIGHT,
                PrintGenPage::IDC_SCS_ROTATION,
                PrintGenPage::IDC_START_LINE,
                PrintGenPage::IDC_NAME,
                PrintGenPage::IDC_PAGE_WIDTH};
    case PrintGenPage::Afp:
        return {PrintGenPage::IDC_PRINTER_DEVICE,
                PrintGenPage::IDC_OUTPUT_QUEUE,
                PrintGenPage::IDC_LIBRARY,
                PrintGenPage::IDC_USER_DATA,
                PrintGenPage::IDC_FORM,
                PrintGenPage::IDC_HOLD,
                PrintGenPage::IDC_SAVE,
                PrintGenPage::IDC_PDF_DATASTREAM,
                PrintGenPage::IDC_DRAWER,
                PrintGenPage::IDC_COPIES,
                PrintGenPage::IDC_COPIES_NUMBER,
                PrintGenPage::IDC_COPIES_FROM_SPOOLED_FILE,
                PrintGenPage::IDC_ROTATION,
                PrintGenPage::IDC_FONT_GROUP,
                PrintGenPage::IDC_PRINTER_RESOURCE,
                PrintGenPage::IDC_AFP_DUPLEX,
                PrintGenPage::IDC_NAME};
    case PrintGenPage::Hpt:
        break;
    }
    return {PrintGenPage::IDC_OFFSETS,       PrintGenPage::IDC_PRINTER_DEVICE,
            PrintGenPage::IDC_DRAWER,        PrintGenPage::IDC_OUTPUT_QUEUE,
            PrintGenPage::IDC_COPIES_NUMBER, PrintGenPage::IDC_COPIES_FROM_SPOOLED_FILE,
            PrintGenPage::IDC_COPIES,        PrintGenPage::IDC_LIBRARY,
            PrintGenPage::IDC_USER_DATA,     PrintGenPage::IDC_ROTATION,
            PrintGenPage::IDC_FORM,          PrintGenPage::IDC_NO_PRINT_BORDER,
            PrintGenPage::IDC_HOLD,          PrintGenPage::IDC_SAVE,
            PrintGenPage::IDC_FONT_GROUP,    PrintGenPage::IDC_HPT_DUPLEX,
            PrintGenPage::IDC_NAME};
}

QString EmptyForZero(int value)
{
    return value == 0 ? QString() : QString::number(value);
}

void RunOffsetsDialog(COutputDevice* device)
{
    COutputDeviceSettingsOffsetsDialogView dialog;
    if (device)
        dialog.SetDevice(device);
    dialog.exec();
}

} // namespace

COutputDeviceSettingsPrintGenPropPage::COutputDeviceSettingsPrintGenPropPage(UINT dialogId, Kind kind)
    : COutputDevicePropPage(dialogId, {static_cast<int>(kind)}), m_kind(kind), m_tabOrder(TabOrderOf(kind)),
      m_runOffsets(RunOffsetsDialog)
{
    AddPrintGeneralPageLabels();
    for (const int id :
         {IDC_PRINTER_DEVICE, IDC_OUTPUT_QUEUE, IDC_LPI, IDC_CPI, IDC_SCS_ROTATION, IDC_AFP_DUPLEX, IDC_HPT_DUPLEX}) {
        if (std::find(m_tabOrder.begin(), m_tabOrder.end(), id) != m_tabOrder.end())
            Control(id).items = GetListItems(id);
    }
    if (m_kind != Scs)
        Control(IDC_ROTATION).items = PortraitLandscapeTexts();
    for (const int id : m_tabOrder)
        BindControl(id);
}

void COutputDeviceSettingsPrintGenPropPage::BindControl(int id)
{
    enum Way {
        Text,
        Library, // names a host library: the host's name rule
        Whole,   // a number kept as text, checked against its setter's range
        List,
        Check
    };
    struct Binding
    {
        int id;
        Way way;
        QString PrintGenPage::*text;
        int PrintGenPage::*number;
        int limit;
        int minimum = 0;
        int maximum = 0;
        const char* word = nullptr; // the one text besides a number the field takes
    };
    static const Binding bindings[] = {
        {IDC_PRINTER_DEVICE, Text, &PrintGenPage::printerDevice, nullptr, kNameLimit},
        {IDC_OUTPUT_QUEUE, Text, &PrintGenPage::outputQueue, nullptr, kNameLimit},
        {IDC_LIBRARY, Library, &PrintGenPage::library, nullptr, kNameLimit},
        {IDC_USER_DATA, Text, &PrintGenPage::userData, nullptr, kNameLimit},
        {IDC_FORM, Text, &PrintGenPage::formType, nullptr, kNameLimit},
        {IDC_HOLD, Check, nullptr, &PrintGenPage::hold, 0},
        {IDC_SAVE, Check, nullptr, &PrintGenPage::save, 0},
        {IDC_PDF_DATASTREAM, Check, nullptr, &PrintGenPage::pdfDataStream, 0},
        {IDC_DRAWER, Whole, &PrintGenPage::drawer, nullptr, kDrawerLimit, 0, kMaxDrawer, "*E1"},
        {IDC_COPIES_NUMBER, Check, nullptr, &PrintGenPage::m_copiesNumberChecked, 0},
        {IDC_COPIES_FROM_SPOOLED_FILE, Check, nullptr, &PrintGenPage::m_copiesFromSpooledFileChecked, 0},
        {IDC_LPI, List, &PrintGenPage::linesPerInch, nullptr, 0},
        {IDC_CPI, List, &PrintGenPage::charsPerInch, nullptr, 0},
        {IDC_PAGE_HEIGHT, Whole, &PrintGenPage::pageHeight, nullptr, kSizeLimit, 0, kMaxPageHeight},
        {IDC_SCS_ROTATION, List, &PrintGenPage::rotation, nullptr, 0},
        {IDC_ROTATION, List, &PrintGenPage::rotation, nullptr, 0},
        {IDC_START_LINE, Whole, &PrintGenPage::startLine, nullptr, kSizeLimit, 0, kMaxStartLine},
        {IDC_NAME, Text, &PrintGenPage::name, nullptr, kNameLimit},
        {IDC_PAGE_WIDTH, Whole, &PrintGenPage::pageWidth, nullptr, kSizeLimit, 0, kMaxPageWidth},
        {IDC_FONT_GROUP, Text, &PrintGenPage::fontGroup, nullptr, kFontGroupLimit},
        {IDC_PRINTER_RESOURCE, Text, &PrintGenPage::printerResource, nullptr, kFontGroupLimit},
        {IDC_NO_PRINT_BORDER, Whole, &PrintGenPage::noPrintBorder, nullptr, kDrawerLimit, -1, kMaxNoPrintBorder,
         "*DOC"},
        {IDC_AFP_DUPLEX, List, &PrintGenPage::duplex, nullptr, 0},
        {IDC_HPT_DUPLEX, List, &PrintGenPage::duplex, nullptr, 0},
    };
    if (id == IDC_COPIES) {
        // The range is the page's own check, when the edit is left.
        BindInt(id, &copies);
        return;
    }
    for (const Binding& binding : bindings) {
        if (binding.id != id)
            continue;
        if (binding.way == Text)
            BindText(id, &(this->*binding.text), binding.limit);
        else if (binding.way == Library)
            BindHostName(id, &(this->*binding.text), binding.limit, HostName::Library);
        else if (binding.way == Whole)
            BindWholeText(id, &(this->*binding.text), binding.limit, binding.minimum, binding.maximum,
                          binding.word != nullptr ? QStringList{QString::fromLatin1(binding.word)} : QStringList{});
        else if (binding.way == List)
            BindListText(id, &(this->*binding.text));
        else
            BindCheck(id, &(this->*binding.number));
        return;
    }
}

void COutputDeviceSettingsPrintGenPropPage::ReadDevice(COutputDevice& source)
{
    name = source.GetName();
    outputQueue = source.GetOutputQueue();
    library = source.GetOutputQueueLibrary();
    printerDevice = source.GetPrinterDevice();
    userData = source.GetUserData();
    formType = source.GetFormType();
    hold = source.GetHold() ? 1 : 0;
    save = source.GetSave() ? 1 : 0;
    drawer = source.GetDrawer() == 0 ? QStringLiteral("*E1") : QString::number(source.GetDrawer());
    copies = source.GetCopies();
    if (m_kind == Scs) {
        linesPerInch = source.GetLPI() == -1 ? LoadResString(IDS_DOC) : QString::number(source.GetLPI());
        source.GetCPIText(charsPerInch);
        pageHeight = EmptyForZero(source.GetPageHeight());
        pageWidth = EmptyForZero(source.GetPageWidth());
        int stored = source.GetRotation();
        source.GetRotationText(stored, rotation);
        startLine = EmptyForZero(source.GetStartLine());
    } else {
        rotation = PortraitLandscapeText(source.GetRotation());
        fontGroup = source.GetFontGroup();
        printerResource = source.GetPrinterResource();
        const int border = source.GetNoPrintBorder();
        noPrintBorder = border == -1 ? LoadResString(IDS_DOC) : EmptyForZero(border);
        duplex = source.GetDuplex();
        pdfDataStream = source.GetPdfDataStream() == QLatin1StringView("Y") ? 1 : 0;
    }
    ApplyQueueRules();
    m_copiesEnabled = copies != 0;
    copiesSource = copies != 0 ? CopiesNumber : CopiesFromSpooledFile;
}

void COutputDeviceSettingsPrintGenPropPage::ApplyQueueRules()
{
    // The device holds these values in upper case: exact comparisons.
    m_libraryEnabled = true;
    m_printerDeviceEnabled = true;
    if (outputQueue == QLatin1StringView("*DEV") || outputQueue == QLatin1StringView("*USR")) {
        library.clear();
        m_libraryEnabled = false;
    } else if (outputQueue == QLatin1StringView("*JOB")) {
        library.clear();
        printerDevice.clear();
        m_libraryEnabled = false;
        m_printerDeviceEnabled = false;
    } else if (!outputQueue.isEmpty()) {
        printerDevice.clear();
        m_printerDeviceEnabled = false;
    }
}

BOOL COutputDeviceSettingsPrintGenPropPage::WriteDevice(COutputDevice& target)
{
    // The queue goes first: its setter decides what library and printer
    // device the device may keep.
    const BOOL where = AnyChanged({
        target.SetName(name),
        target.SetOutputQueue(outputQueue),
        target.SetOutputQueueLibrary(library),
        target.SetPrinterDevice(printerDevice),
        target.SetUserData(userData),
        target.SetFormType(formType),
        target.SetHold(hold != 0 ? TRUE : FALSE),
        target.SetSave(save != 0 ? TRUE : FALSE),
    });
    int drawerNumber = 1;
    COutputDevice::ParseDrawer(drawer, drawerNumber);
    const BOOL drawerChanged = target.SetDrawer(drawerNumber);
    const BOOL densities =
        m_kind == Scs && AnyChanged({target.SetLPIText(linesPerInch), target.SetCPIText(charsPerInch)});
    int copiesNumber = copies;
    if (copiesSource == CopiesFromSpooledFile)
        copiesNumber = 0;
    else if (copiesNumber == 0)
        copiesNumber = 1;
    const BOOL copiesChanged = target.SetCopies(copiesNumber);
    if (m_kind == Scs) {
        return AnyChanged({where, drawerChanged, densities, copiesChanged, target.SetPageHeight(pageHeight),
                           target.SetPageWidth(pageWidth), target.SetRotationText(rotation),
                           target.SetStartLine(startLine)});
    }
    const BOOL rest = AnyChanged({
        StorePortraitLandscape(target, rotation),
        target.SetFontGroup(fontGroup),
        m_kind == Afp ? target.SetPrinterResource(printerResource) : target.SetNoPrintBorder(noPrintBorder),
        target.SetDuplex(duplex),
    });
    const BOOL pdf = m_kind == Afp && target.SetPdfDataStream(pdfDataStream ? QStringLiteral("Y") : QString());
    return AnyChanged({where, drawerChanged, copiesChanged, rest, pdf});
}

void COutputDeviceSettingsPrintGenPropPage::BeforePush()
{
    // The boxes that take typing show their member's text, not the entry
    // last chosen from their lists.
    Control(IDC_OUTPUT_QUEUE).selection = -1;
    Control(IDC_PRINTER_DEVICE).selection = -1;
    m_copiesNumberChecked = copiesSource == CopiesNumber ? 1 : 0;
    m_copiesFromSpooledFileChecked = copiesSource == CopiesFromSpooledFile ? 1 : 0;
}

void COutputDeviceSettingsPrintGenPropPage::AfterPull()
{
    copiesSource = m_copiesFromSpooledFileChecked ? CopiesFromSpooledFile
                   : m_copiesNumberChecked        ? CopiesNumber
                                                  : CopiesNone;
}

void COutputDeviceSettingsPrintGenPropPage::EnableControls()
{
    EnableControl(IDC_LIBRARY, m_libraryEnabled);
    EnableControl(IDC_PRINTER_DEVICE, m_printerDeviceEnabled);
    EnableControl(IDC_COPIES, m_copiesEnabled);
    if (m_kind == Afp)
        EnableControl(IDC_PRINTER_RESOURCE, false);
}

bool COutputDeviceSettingsPrintGenPropPage::OnOutputQueueKillFocus(int focusedControl)
{
    StoreAndReload();
    return Control(IDC_LIBRARY).enabled && focusedControl == IDC_USER_DATA;
}

bool COutputDeviceSettingsPrintGenPropPage::OnOutputQueueSelected(const QString& entry)
{
    // What was typed elsewhere since the last store goes with the queue.
    if (!UpdateData(true))
        return false;
    outputQueue = entry;
    UpdateData(false);
    return StoreAndReload();
}

bool COutputDeviceSettingsPrintGenPropPage::OnCopiesSourceClicked()
{
    return StoreAndReload();
}

bool COutputDeviceSettingsPrintGenPropPage::OnCopiesKillFocus()
{
    const bool pulled = UpdateData(true);
    if (copies >= kMinCopies && copies <= kMaxCopies)
        return pulled;
    Prompts().MessageBox(FormatResMessage(IDS_ENTER_INTEGER_BETWEEN, kMinCopies, kMaxCopies), {},
                         MB_OK | MB_ICONINFORMATION);
    copies = kMinCopies;
    UpdateData(false);
    // Refused like a value the data exchange refuses: the user goes on in
    // the field, over the 1 put there, not in the control Tab went to.
    SetRefusedControl(IDC_COPIES);
    return false;
}

void COutputDeviceSettingsPrintGenPropPage::OnOffsets()
{
    if (m_runOffsets)
        m_runOffsets(device);
}
