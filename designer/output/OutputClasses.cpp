#include "designer/output/OutputClasses.h"

#include "designer/output/OutputDevice.h"
#include "designer/output/OutputDeviceManager.h"
#include "designer/output/OutputDeviceOffsetsPreset.h"
#include "designer/output/OutputDeviceOffsetsPresetList.h"
#include "platform/ui/StringTable.h"

void RegisterOutputClasses()
{
    RegisterRuntimeClass(KWVD_RUNTIME_CLASS(COutputDevice));
    RegisterRuntimeClass(KWVD_RUNTIME_CLASS(COutputDeviceManager));
    RegisterRuntimeClass(KWVD_RUNTIME_CLASS(COutputDeviceOffsetsPreset));
}

namespace {

// The messages of the device settings pages. Their captions and labels are
// the pages' own (designer/output/ui).
void RegisterSettingsPageMessages()
{
    static const StringTable::Entry entries[] = {
        // The copies check of the print pages.
        {309, "Please enter an integer between %1!d! and %2!d!."},
        {273, "Exit Program field cannot be empty when Destination Type is 'Exit Program'."},
    };
    StringTable::Add(entries);
}

// The printer offsets presets file.
void RegisterPrinterOffsetsStrings()
{
    static const StringTable::Entry entries[] = {
        {IDS_OFFSETS_PRESETS_FILE_NAME, "WvdOutdOffsetsPresets.dat"},
        {IDS_OFFSETS_PRESETS_READ_ERROR, "Error reading file: %1."},
        {IDS_OFFSETS_PRESETS_SAVE_ERROR, "Error saving file: %1."},
        {IDS_OFFSETS_PRESET_NOT_DELETABLE, "This preset is read only and cannot be deleted."},
        {IDS_OFFSETS_PRESET_NOT_MODIFIABLE, "This preset is read only and cannot be modified."},
        {IDS_OFFSETS_PRESETS_FILE_KEPT,
         "The printer offsets file %1 could not be read. It was kept as %2 and a new one was started."},
    };
    StringTable::Add(entries);
}

// The messages of the "Output" dialog, the choice of an Output element's
// device.
void RegisterOutputDeviceDialogMessages()
{
    static const StringTable::Entry entries[] = {
        {245, "Warning:\n  This Output Device may be used in other documents.  Deleting will remove it completely from "
              "this system.  Do you want to continue ?"},
        {331, "This Output Device is in use."},
    };
    StringTable::Add(entries);
}

// The captions of the device settings sheets.
void RegisterSettingsSheetTexts()
{
    static const StringTable::Entry entries[] = {
        {341, "Output Device (%1)"},   {279, "Output Device (*FAX)"},     {272, "Output Device (*EML)"},
        {280, "Output Device (*FIL)"}, {369, "Output Device (DocStore)"},
    };
    StringTable::Add(entries);
}

} // namespace

void RegisterOutputStrings()
{
    RegisterSettingsPageMessages();
    static const StringTable::Entry entries[] = {
        {184, "Attachment Name"},
        {185, "Attention"},
        {186, "Destination"},
        {187, "Parameter1"},
        {188, "Parameter2"},
        {189, "Parameter3"},
        {190, "Parameter4"},
        {191, "Parameter5"},
        {192, "Parameter6"},
        {193, "Parameter7"},
        {194, "Parameter8"},
        {195, "Parameter9"},
        {196, "Parameter10"},
        {197, "Parameter11"},
        {198, "Parameter12"},
        {199, "Parameter13"},
        {200, "Parameter14"},
        {201, "Parameter15"},
        {202, "Parameter16"},
        {203, "Parameter17"},
        {204, "Parameter18"},
        {205, "Parameter19"},
        {206, "Parameter20"},
        {207, "File Name"},
        {208, "File Path"},
        {209, "From"},
        {210, "From Email"},
        {211, "Message"},
        {212, "First Page"},
        {213, "Reference"},
        {214, "Subject"},
        {215, "To"},
        {IDS_DEFAULT_NAME, "Default"},
        {IDS_DEFAULT_OUTPUT_DEVICE, "Default Output Device"},
        {IDS_DOC, "*DOC"},
        {IDS_MASTER_DEVICE_READ_ERROR, "Error reading master output device file: %1."},
        {IDS_MASTER_DEVICE_SAVE_ERROR, "Error saving master output device file: %1."},
        {IDS_DEVICE_NAME_ACTIVE,
         "An output device with the name %1 is already active.  Close all open WVD files and try again."},
        {IDS_DEVICE_INIT_FAILED, "Failed to initialize Output Device %1."},
        // The entries of the rotation lists other than the print page's.
        {IDS_PORTRAIT, "Portrait"},
        {IDS_LANDSCAPE, "Landscape"},
        {IDS_DOCSTORE_EXIT_PROGRAM, "STOREDOC"},
        {IDS_DOCSTORE_EXIT_LIBRARY, "*DOC"},
        {IDS_ADDRESS_DESCRIPTION, "Description"},
        {374, "File Owner"},
        {375, "File Authorization List"},
        {376, "File Public Authority"},
        {377, "PDF Owner Password"},
        {378, "PDF User Password"},
        {IDS_MASTER_DEVICE_FILE_KEPT,
         "The output device file %1 could not be read. It was kept as %2 and a new one was started."},
    };
    StringTable::Add(entries);
    RegisterPrinterOffsetsStrings();
    RegisterSettingsSheetTexts();
    RegisterOutputDeviceDialogMessages();
}
