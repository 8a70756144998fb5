#include "designer/output/ui/OutputDeviceSettingsEmailGenPropPage.h"

#include "designer/output/OutputDevice.h"
#include "designer/output/ui/OutputDevicePageTexts.h"

namespace {

void AddEmailGeneralPageLabels()
{
    using Page = COutputDeviceSettingsEmailGenPropPage;
    constexpr UINT kItems = kDeviceListItemsBase;
    constexpr UINT kEmail = Page::IDD;
    static const DeviceDialogLabel labels[] = {
        {Page::IDC_ATTACHMENT_GROUP, "Attachment File", {kEmail}},
        {Page::IDC_ATTACHMENT_NAME, "Name:", {kEmail}},
        {Page::IDC_ATTACHMENT_FORMAT, "Format:", {kEmail}},
        {kItems + Page::IDC_ATTACHMENT_FORMAT, "PDF\nTXT\nSCS", {kEmail}},
        {Page::IDC_ATTACHMENT_EXTENSION, "Extension:", {kEmail}},
        {Page::IDC_ATTACHMENT_CCSID, "CCSID/Codepage:", {kEmail}},
    };
    AddDeviceSendingLabels(kEmail);
    AddDeviceDialogLabels(labels);
}

} // namespace

COutputDeviceSettingsEmailGenPropPage::COutputDeviceSettingsEmailGenPropPage()
    : COutputDevicePropPage(IDD, {OutputDeviceType::Email})
{
    AddEmailGeneralPageLabels();
    for (const int id : {IDC_SPOOLED_FILE_STATUS, IDC_PRIORITY, IDC_PUBLIC_AUTHORITY, IDC_ATTACHMENT_FORMAT})
        Control(id).items = GetListItems(id);
    Control(IDC_ROTATION).items = PortraitLandscapeTexts();

    BindListText(IDC_SPOOLED_FILE_STATUS, &spooledFileStatus);
    BindListText(IDC_ROTATION, &rotation);
    BindSelection(IDC_PRIORITY, &priorityIndex);
    BindSelection(IDC_PUBLIC_AUTHORITY, &publicAuthorityIndex);
    BindText(IDC_ATTACHMENT_NAME, &attachmentName, kAttachmentNameLimit);
    BindListText(IDC_ATTACHMENT_FORMAT, &attachmentFormat);
    BindText(IDC_ATTACHMENT_EXTENSION, &attachmentExtension, kExtensionLimit);
    BindText(IDC_ATTACHMENT_CCSID, &attachmentCcsid, kCcsidLimit);
    BindWholeText(IDC_START_LINE, &startLine, kStartLineLimit, 0, kMaxStartLine);
    BindText(IDC_NAME, &name, kNameLimit);
}

void COutputDeviceSettingsEmailGenPropPage::ReadDevice(COutputDevice& source)
{
    name = source.GetName();
    spooledFileStatus = source.GetSpooledFileStatus();
    rotation = PortraitLandscapeText(source.GetRotation());
    priorityIndex = source.GetPriority();
    publicAuthorityIndex = source.GetPublicAuthority() - 1;
    attachmentFormat = source.GetAttachmentFormat();
    startLine = source.GetStartLine() == 0 ? QString() : QString::number(source.GetStartLine());
    // The child's position text while the name comes from the spooled file.
    source.GetAttachmentName(attachmentName);
    attachmentExtension = source.GetAttachmentExtension();
    attachmentCcsid = source.GetAttachmentCcsid();
}

BOOL COutputDeviceSettingsEmailGenPropPage::WriteDevice(COutputDevice& target)
{
    return AnyChanged({
        target.SetName(name),
        target.SetSpooledFileStatus(spooledFileStatus),
        StorePortraitLandscape(target, rotation),
        target.SetPriority(priorityIndex),
        target.SetPublicAuthority(publicAuthorityIndex + 1),
        target.SetAttachmentFormat(attachmentFormat),
        target.SetStartLine(startLine),
        target.SetAttachmentName(attachmentName),
        target.SetAttachmentExtension(attachmentExtension),
        target.SetAttachmentCcsid(attachmentCcsid),
    });
}

void COutputDeviceSettingsEmailGenPropPage::OnFormatCloseUp()
{
    FollowFormat(attachmentFormat, attachmentExtension);
}
