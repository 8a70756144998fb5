#include "designer/output/ui/OutputDevicePageTexts.h"

#include "designer/output/ui/OutputDeviceSettingsDocStoreGenPropPage.h"
#include "designer/output/ui/OutputDeviceSettingsEmailGenPropPage.h"
#include "designer/output/ui/OutputDeviceSettingsFaxGenPropPage.h"
#include "designer/output/ui/OutputDeviceSettingsFileGenPropPage.h"
#include "platform/ui/DialogTextId.h"
#include "platform/ui/StringTable.h"

#include <QString>

#include <iterator>

void AddDeviceDialogLabels(std::span<const DeviceDialogLabel> labels)
{
    for (const DeviceDialogLabel& label : labels) {
        for (const UINT dialog : label.dialogs)
            StringTable::Add(DialogTextId(dialog, label.control), QString::fromUtf8(label.text));
    }
}

namespace {

using FileGen = COutputDeviceSettingsFileGenPropPage;
using DocStoreGen = COutputDeviceSettingsDocStoreGenPropPage;
using FaxGen = COutputDeviceSettingsFaxGenPropPage;
using EmailGen = COutputDeviceSettingsEmailGenPropPage;

// One table serves both pages only while their ids agree.
constexpr bool SameFileGroupIds()
{
    const int file[] = {FileGen::IDC_FILE_GROUP,
                        FileGen::IDC_FILE_PATH,
                        FileGen::IDC_FILE_NAME,
                        FileGen::IDC_FILE_FORMAT,
                        FileGen::IDC_FILE_EXTENSION,
                        FileGen::IDC_FILE_CCSID,
                        FileGen::IDC_FILE_OWNER,
                        FileGen::IDC_FILE_AUTHORIZATION_LIST,
                        FileGen::IDC_FILE_PUBLIC_AUTHORITY,
                        FileGen::IDC_NAME};
    const int store[] = {DocStoreGen::IDC_FILE_GROUP,
                         DocStoreGen::IDC_FILE_PATH,
                         DocStoreGen::IDC_FILE_NAME,
                         DocStoreGen::IDC_FILE_FORMAT,
                         DocStoreGen::IDC_FILE_EXTENSION,
                         DocStoreGen::IDC_FILE_CCSID,
                         DocStoreGen::IDC_FILE_OWNER,
                         DocStoreGen::IDC_FILE_AUTHORIZATION_LIST,
                         DocStoreGen::IDC_FILE_PUBLIC_AUTHORITY,
                         DocStoreGen::IDC_NAME};
    for (size_t i = 0; i < std::size(file); ++i) {
        if (file[i] != store[i])
            return false;
    }
    return true;
}
static_assert(SameFileGroupIds(), "the file and document-store pages give the file group the same ids");

constexpr bool SameSendingIds()
{
    const int fax[] = {FaxGen::IDC_NAME,       FaxGen::IDC_ROTATION,
                       FaxGen::IDC_START_LINE, FaxGen::IDC_SPOOLED_FILE_STATUS,
                       FaxGen::IDC_PRIORITY,   FaxGen::IDC_PUBLIC_AUTHORITY};
    const int email[] = {EmailGen::IDC_NAME,       EmailGen::IDC_ROTATION,
                         EmailGen::IDC_START_LINE, EmailGen::IDC_SPOOLED_FILE_STATUS,
                         EmailGen::IDC_PRIORITY,   EmailGen::IDC_PUBLIC_AUTHORITY};
    for (size_t i = 0; i < std::size(fax); ++i) {
        if (fax[i] != email[i])
            return false;
    }
    return true;
}
static_assert(SameSendingIds(), "the fax and e-mail pages give the shared controls the same ids");

} // namespace

void AddDeviceFileGroupLabels(UINT dialog)
{
    constexpr UINT kItems = kDeviceListItemsBase;
    const DeviceDialogLabel labels[] = {
        {kDeviceDialogCaption, "General", {dialog}},
        {FileGen::IDC_NAME, "Name:", {dialog}},
        {FileGen::IDC_FILE_GROUP, "File", {dialog}},
        {FileGen::IDC_FILE_PATH, "Path:", {dialog}},
        {FileGen::IDC_FILE_NAME, "Name:", {dialog}},
        {FileGen::IDC_FILE_FORMAT, "Format:", {dialog}},
        {kItems + FileGen::IDC_FILE_FORMAT, "PDF\nTXT\nSCS", {dialog}},
        {FileGen::IDC_FILE_EXTENSION, "Extension:", {dialog}},
        {FileGen::IDC_FILE_CCSID, "CCSID/Codepage:", {dialog}},
        {FileGen::IDC_FILE_OWNER, "Owner:", {dialog}},
        {FileGen::IDC_FILE_AUTHORIZATION_LIST, "Authorization List:", {dialog}},
        {FileGen::IDC_FILE_PUBLIC_AUTHORITY, "Public Authority:", {dialog}},
        {kItems + FileGen::IDC_FILE_PUBLIC_AUTHORITY,
         "*NONE\n*RWX\n*RX\n*RW\n*WX\n*R\n*W\n*X\n*EXCLUDE\n*AUTL",
         {dialog}},
    };
    AddDeviceDialogLabels(labels);
}

void AddDeviceSendingLabels(UINT dialog)
{
    constexpr UINT kItems = kDeviceListItemsBase;
    const DeviceDialogLabel labels[] = {
        {kDeviceDialogCaption, "General", {dialog}},
        {FaxGen::IDC_NAME, "Name:", {dialog}},
        {FaxGen::IDC_ROTATION, "Rotation:", {dialog}},
        {FaxGen::IDC_START_LINE, "Start printing on line:", {dialog}},
        {FaxGen::IDC_SPOOLED_FILE_STATUS, "Spooled File Status:", {dialog}},
        {kItems + FaxGen::IDC_SPOOLED_FILE_STATUS, "*DLT\n*SAV\n*HLD", {dialog}},
        {FaxGen::IDC_PRIORITY, "Priority:", {dialog}},
        {kItems + FaxGen::IDC_PRIORITY, "Hold\nLow\nNormal\nHigh", {dialog}},
        {FaxGen::IDC_PUBLIC_AUTHORITY, "Public Authority:", {dialog}},
        {kItems + FaxGen::IDC_PUBLIC_AUTHORITY, "Normal\nNone\nAll", {dialog}},
    };
    AddDeviceDialogLabels(labels);
}
