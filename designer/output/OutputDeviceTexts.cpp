// The device's texts: its identity, plain and listed texts, the ones an
// Address child may give, and the host names linked to each other.

#include "designer/output/OutputDevice.h"
#include "designer/output/OutputDeviceStoring.h"

#include "designer/elements/FormOutputElement.h"
#include "designer/output/OutputDeviceTypeTable.h"
#include "platform/framework/Archive.h"
#include "platform/framework/Collections.h"

#include <QStringList>

#include <algorithm>
#include <climits>
#include <initializer_list>

// ---------------------------------------------------------------- identity

BOOL COutputDevice::SetName(const QString& name)
{
    return StorePlain(m_f.name, name, kNameWidth, false);
}

BOOL COutputDevice::SetDescription(const QString& description)
{
    return StorePlain(m_f.description, description, kDescriptionWidth, false);
}

BOOL COutputDevice::SetType(int type)
{
    if (type == m_f.type || type < 0 || type > OutputDeviceType::Last)
        return FALSE;
    m_f.type = type;
    if (type == OutputDeviceType::DocStore && m_f.fileExitProgram.isEmpty()) {
        SetFileExitProgram(kDocStoreExitProgram);
        SetFileExitProgramLibrary(kDocStoreExitLibrary);
    }
    return TRUE;
}

// ---------------------------------------------------------------- plain texts

BOOL COutputDevice::SetUserData(const QString& v)
{
    return StorePlain(m_f.userData, v, 10, true);
}
BOOL COutputDevice::SetFormType(const QString& v)
{
    return StorePlain(m_f.formType, v, 10, false);
}
BOOL COutputDevice::SetFontGroup(const QString& v)
{
    return StorePlain(m_f.fontGroup, v, 8, true);
}
BOOL COutputDevice::SetPrinterResource(const QString& v)
{
    return StorePlain(m_f.printerResource, v, 8, true);
}
BOOL COutputDevice::SetUserName(const QString& v)
{
    return StorePlain(m_f.userName, v, 10, true);
}
BOOL COutputDevice::SetUserId(const QString& v)
{
    return StorePlain(m_f.userId, v, 10, true);
}
BOOL COutputDevice::SetUserAddress(const QString& v)
{
    return StorePlain(m_f.userAddress, v, 10, true);
}
BOOL COutputDevice::SetCoverLogo(const QString& v)
{
    return StorePlain(m_f.coverLogo, v, 10, true);
}
BOOL COutputDevice::SetCoverSignature(const QString& v)
{
    return StorePlain(m_f.coverSignature, v, 10, true);
}
BOOL COutputDevice::SetDepartment(const QString& v)
{
    return StorePlain(m_f.department, v, 10, true);
}
BOOL COutputDevice::SetTransparencyOn(const QString& v)
{
    return StorePlain(m_f.transparencyOn, v, 20, false);
}
BOOL COutputDevice::SetTransparencyOff(const QString& v)
{
    return StorePlain(m_f.transparencyOff, v, 20, false);
}
BOOL COutputDevice::SetFirstPageText(const QString& v)
{
    return StorePlain(m_f.firstPageText, v, 30, false);
}
BOOL COutputDevice::SetDestinationScanText(const QString& v)
{
    return StorePlain(m_f.destinationScanText, v, 25, false);
}
BOOL COutputDevice::SetDestinationExitProgram(const QString& v)
{
    return StorePlain(m_f.destinationExitProgram, v, 10, true);
}
BOOL COutputDevice::SetDestinationExitLibrary(const QString& v)
{
    return StorePlain(m_f.destinationExitLibrary, v, 10, true);
}
BOOL COutputDevice::SetDisplayDocument(const QString& v)
{
    return StorePlain(m_f.displayDocument, v, 10, true);
}
BOOL COutputDevice::SetDisplayFolder(const QString& v)
{
    return StorePlain(m_f.displayFolder, v, 63, true);
}
BOOL COutputDevice::SetDisplayServerPath(const QString& v)
{
    return StorePlain(m_f.displayServerPath, v, 64, true);
}
BOOL COutputDevice::SetDisplayTargetAddress(const QString& v)
{
    return StorePlain(m_f.displayTargetAddress, v, 122, true);
}
BOOL COutputDevice::SetPostmasterEmail(const QString& v)
{
    return StorePlain(m_f.postmasterEmail, v, 256, false);
}
BOOL COutputDevice::SetAttachmentCcsid(const QString& v)
{
    return StorePlain(m_f.attachmentCcsid, v, 11, true);
}
BOOL COutputDevice::SetAttachmentExtension(const QString& v)
{
    return StorePlain(m_f.attachmentExtension, v, 3, false);
}
BOOL COutputDevice::SetDestinationText(const QString& v)
{
    return StorePlain(m_f.destinationText, v, 256, false);
}
BOOL COutputDevice::SetFileExtension(const QString& v)
{
    return StorePlain(m_f.fileExtension, v, 3, false);
}
BOOL COutputDevice::SetFileCcsid(const QString& v)
{
    return StorePlain(m_f.fileCcsid, v, 11, true);
}
BOOL COutputDevice::SetFileExitProgram(const QString& v)
{
    return StorePlain(m_f.fileExitProgram, v, kExitProgramWidth, true);
}
BOOL COutputDevice::SetFileExitProgramLibrary(const QString& v)
{
    return StorePlain(m_f.fileExitProgramLibrary, v, kExitProgramWidth, true);
}
BOOL COutputDevice::SetPdfDataStream(const QString& v)
{
    return StorePlain(m_f.pdfDataStream, v, 1, true);
}

// ---------------------------------------------------------------- value lists

BOOL COutputDevice::SetSpooledFileStatus(const QString& v)
{
    return StoreListed(m_f.spooledFileStatus, v, {"*DLT", "*SAV", "*HLD"});
}

BOOL COutputDevice::SetTransmissionMode(const QString& v)
{
    return StoreListed(m_f.transmissionMode, v.left(7), {"*NORMAL", "*FINE"});
}

BOOL COutputDevice::SetFirstPageComparison(const QString& v)
{
    return StoreListed(m_f.firstPageComparison, v, {"EQ", "NE"});
}

BOOL COutputDevice::SetFirstPageComparisonIndex(int index)
{
    if (index == 0)
        return SetFirstPageComparison(QStringLiteral("EQ"));
    if (index == 1)
        return SetFirstPageComparison(QStringLiteral("NE"));
    return FALSE;
}

BOOL COutputDevice::SetAttachmentFormat(const QString& v)
{
    return StoreListed(m_f.attachmentFormat, v, {"PDF", "SCS", "TXT"});
}

BOOL COutputDevice::SetFileFormat(const QString& v)
{
    return StoreListed(m_f.fileFormat, v, {"PDF", "SCS", "TXT"});
}

BOOL COutputDevice::SetDuplex(const QString& v)
{
    return StoreListed(m_f.duplex, v, {"*YES", "*NO", "*TUMBLE", "*FORMDF"});
}

BOOL COutputDevice::SetPdfEncryptionLevel(const QString& v)
{
    return StoreListed(m_f.pdfEncryptionLevel, v.left(6).toUpper(), {"*V1", "*V2"});
}

// ---------------------------------------------------------------- address-bound texts

void COutputDevice::GetBoundText(int settingId, const QString& stored, QString& out) const
{
    if (HasAddress(settingId) && FormatAddressPlaceholder(settingId, out))
        return;
    out = stored;
}

BOOL COutputDevice::SetBoundText(int settingId, QString& stored, const QString& value, int width, bool upper,
                                 bool compare)
{
    QString cut = value.left(width);
    if (upper)
        cut = cut.toUpper();
    if (compare && cut == stored)
        return FALSE;
    if (SetAddressFromPlaceholder(settingId, cut))
        stored.clear();
    else
        stored = cut;
    return TRUE;
}

void COutputDevice::GetFrom(QString& out) const
{
    GetBoundText(AddressFieldCode::From, m_f.from, out);
}
void COutputDevice::GetTo(QString& out) const
{
    GetBoundText(AddressFieldCode::To, m_f.to, out);
}
void COutputDevice::GetAttention(QString& out) const
{
    GetBoundText(AddressFieldCode::Attention, m_f.attention, out);
}
void COutputDevice::GetReference(QString& out) const
{
    GetBoundText(AddressFieldCode::Reference, m_f.reference, out);
}
void COutputDevice::GetFromEmail(QString& out) const
{
    GetBoundText(AddressFieldCode::FromEmail, m_f.fromEmail, out);
}
void COutputDevice::GetAttachmentName(QString& out) const
{
    GetBoundText(AddressFieldCode::AttachmentName, m_f.attachmentName, out);
}
void COutputDevice::GetSubject(QString& out) const
{
    GetBoundText(AddressFieldCode::Subject, m_f.subject, out);
}
void COutputDevice::GetMessage(QString& out) const
{
    GetBoundText(AddressFieldCode::Message, m_f.message, out);
}
void COutputDevice::GetFilePath(QString& out) const
{
    GetBoundText(AddressFieldCode::FilePath, m_f.filePath, out);
}
void COutputDevice::GetFileName(QString& out) const
{
    GetBoundText(AddressFieldCode::FileName, m_f.fileName, out);
}
void COutputDevice::GetFileOwner(QString& out) const
{
    GetBoundText(AddressFieldCode::FileOwner, m_f.fileOwner, out);
}
void COutputDevice::GetFileAuthorizationList(QString& out) const
{
    GetBoundText(AddressFieldCode::FileAuthorizationList, m_f.fileAuthorizationList, out);
}
void COutputDevice::GetFilePublicAuthority(QString& out) const
{
    GetBoundText(AddressFieldCode::FilePublicAuthority, m_f.filePublicAuthority, out);
}
void COutputDevice::GetPdfOwnerPassword(QString& out) const
{
    GetBoundText(AddressFieldCode::PdfOwnerPassword, m_f.pdfOwnerPassword, out);
}
void COutputDevice::GetPdfUserPassword(QString& out) const
{
    GetBoundText(AddressFieldCode::PdfUserPassword, m_f.pdfUserPassword, out);
}

BOOL COutputDevice::SetFrom(const QString& v)
{
    return SetBoundText(AddressFieldCode::From, m_f.from, v, 50, false, true);
}
BOOL COutputDevice::SetTo(const QString& v)
{
    return SetBoundText(AddressFieldCode::To, m_f.to, v, 50, false, true);
}
BOOL COutputDevice::SetAttention(const QString& v)
{
    return SetBoundText(AddressFieldCode::Attention, m_f.attention, v, 50, false, true);
}
BOOL COutputDevice::SetReference(const QString& v)
{
    return SetBoundText(AddressFieldCode::Reference, m_f.reference, v, 50, false, true);
}
BOOL COutputDevice::SetFromEmail(const QString& v)
{
    return SetBoundText(AddressFieldCode::FromEmail, m_f.fromEmail, v, 256, false, true);
}
BOOL COutputDevice::SetAttachmentName(const QString& v)
{
    return SetBoundText(AddressFieldCode::AttachmentName, m_f.attachmentName, v, 64, false, true);
}
BOOL COutputDevice::SetSubject(const QString& v)
{
    return SetBoundText(AddressFieldCode::Subject, m_f.subject, v, 256, false, true);
}
BOOL COutputDevice::SetMessage(const QString& v)
{
    return SetBoundText(AddressFieldCode::Message, m_f.message, v, 1024, false, true);
}
BOOL COutputDevice::SetFilePath(const QString& v)
{
    return SetBoundText(AddressFieldCode::FilePath, m_f.filePath, v, 256, false, true);
}
BOOL COutputDevice::SetFileName(const QString& v)
{
    return SetBoundText(AddressFieldCode::FileName, m_f.fileName, v, 64, false, true);
}
BOOL COutputDevice::SetFileOwner(const QString& v)
{
    return SetBoundText(AddressFieldCode::FileOwner, m_f.fileOwner, v, 20, true, true);
}
BOOL COutputDevice::SetFileAuthorizationList(const QString& v)
{
    return SetBoundText(AddressFieldCode::FileAuthorizationList, m_f.fileAuthorizationList, v, 20, true, false);
}
BOOL COutputDevice::SetFilePublicAuthority(const QString& v)
{
    return SetBoundText(AddressFieldCode::FilePublicAuthority, m_f.filePublicAuthority, v, 20, true, false);
}
BOOL COutputDevice::SetPdfOwnerPassword(const QString& v)
{
    return SetBoundText(AddressFieldCode::PdfOwnerPassword, m_f.pdfOwnerPassword, v, 32, true, false);
}
BOOL COutputDevice::SetPdfUserPassword(const QString& v)
{
    return SetBoundText(AddressFieldCode::PdfUserPassword, m_f.pdfUserPassword, v, 32, true, false);
}

// ---------------------------------------------------------------- linked fields

namespace {

bool TakesNoLibrary(const QString& queue)
{
    return queue == QLatin1StringView("*DEV") || queue == QLatin1StringView("*JOB")
           || queue == QLatin1StringView("*USR");
}

bool TakesPrinterDevice(const QString& queue)
{
    return queue == QLatin1StringView("*DEV") || queue == QLatin1StringView("*USR");
}

QString HostName10(const QString& value)
{
    return value.left(10).toUpper();
}

} // namespace

BOOL COutputDevice::SetOutputQueue(const QString& value)
{
    const QString queue = HostName10(value);
    if (queue == m_f.outputQueue)
        return FALSE;
    m_f.outputQueue = queue;
    if (TakesNoLibrary(queue))
        SetOutputQueueLibrary(QString());
    if (!TakesPrinterDevice(queue))
        SetPrinterDevice(QString());
    return TRUE;
}

BOOL COutputDevice::SetOutputQueueLibrary(const QString& value)
{
    const QString library = HostName10(value);
    if (library == m_f.outputQueueLibrary)
        return FALSE;
    if (TakesNoLibrary(m_f.outputQueue)) {
        m_f.outputQueueLibrary.clear();
        return library.isEmpty() ? TRUE : FALSE;
    }
    m_f.outputQueueLibrary = library;
    return TRUE;
}

BOOL COutputDevice::SetPrinterDevice(const QString& value)
{
    const QString device = HostName10(value);
    if (device == m_f.printerDevice)
        return FALSE;
    if (!TakesPrinterDevice(m_f.outputQueue)) {
        m_f.printerDevice.clear();
        return device.isEmpty() ? TRUE : FALSE;
    }
    m_f.printerDevice = device;
    return TRUE;
}

BOOL COutputDevice::SetFaxForm(const QString& value)
{
    const QString form = HostName10(value);
    if (form == m_f.faxForm)
        return FALSE;
    m_f.faxForm = form;
    if (form == QLatin1StringView("*NONE")) {
        SetFaxFormLibrary(QString());
        SetFaxFormMember(QString());
    }
    return TRUE;
}

BOOL COutputDevice::SetFaxFormLibrary(const QString& value)
{
    const QString library = HostName10(value);
    if (library == m_f.faxFormLibrary)
        return FALSE;
    if (m_f.faxForm == QLatin1StringView("*NONE") && !library.isEmpty())
        return FALSE;
    m_f.faxFormLibrary = library;
    return TRUE;
}

BOOL COutputDevice::SetFaxFormMember(const QString& value)
{
    const QString member = HostName10(value);
    if (member == m_f.faxFormMember)
        return FALSE;
    if (m_f.faxForm == QLatin1StringView("*NONE") && !member.isEmpty())
        return FALSE;
    m_f.faxFormMember = member;
    return TRUE;
}
