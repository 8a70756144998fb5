// The JVX export of a whole document: the header line, the sections of
// fonts, devices, barcodes and resources, the element records and the
// images, written whole under a temporary name or not at all.

#include "designer/document/DesignerDoc.h"

#include "designer/document/JvxExchange.h"
#include "designer/document/Page.h"
#include "designer/document/PageBorder.h"
#include "designer/document/jvx/JVXArchive.h"
#include "designer/elements/FormElement.h"
#include "designer/elements/XmlName.h"
#include "designer/output/OutputDevice.h"
#include "designer/output/OutputDeviceManager.h"
#include "designer/resources/barcodes/BarcodeManager.h"
#include "designer/resources/fonts/FontManager.h"
#include "designer/resources/images/ImageRegistry.h"
#include "designer/resources/images/ResourceManager.h"
#include "hostaccess/api/Translator.h"
#include "platform/framework/Exceptions.h"
#include "platform/framework/File.h"
#include "platform/framework/MathHelpers.h"
#include "platform/framework/SafeFileSave.h"
#include "platform/ui/MessageFormat.h"
#include "platform/ui/PromptHelpers.h"
#include "platform/ui/PromptService.h"
#include "platform/ui/StringTable.h"
#include "platform/ui/WaitCursor.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <optional>
#include <vector>

#include <unistd.h>

using jvxexchange::ErrorText;
using jvxexchange::ExchangeTranslators;
using jvxexchange::JvxHeaderLine;
using jvxexchange::kFirstHostVersion;
using jvxexchange::ReportDebug;

namespace {

// The host's export device keeps no larger no-print border.
constexpr int kMaxDeviceBorder = 2880;

// The user was already told (a cancelled question, a clash of image names)
// and the exception only ends the export: no second box.
// Each XML element, attribute and instruction without a name, as the user
// finds it: its kind, and the element it stands in.
QStringList NamelessXmlElements(const CObList& elements)
{
    QStringList nameless;
    for (CObject* object : elements) {
        const auto* element = dynamic_cast<const CFormElement*>(object);
        if (element == nullptr)
            continue;
        const QString* name = XmlNameOf(element);
        if (name == nullptr || !name->isEmpty())
            continue;
        QString entry = LoadResString(static_cast<UINT>(element->GetType()));
        if (const CFormElement* parent = element->GetParent(); parent == nullptr)
            entry += QStringLiteral(" at the top level");
        else if (!parent->GetDescription().trimmed().isEmpty())
            entry += QStringLiteral(" in \"%1\"").arg(parent->GetDescription());
        else
            entry += QStringLiteral(" in an unnamed ") + LoadResString(static_cast<UINT>(parent->GetType()));
        nameless.append(entry);
    }
    return nameless;
}

// Names each text the file's code page cannot hold, with its element.
QString LostTextsMessage(const QString& memberName, const QList<CJVXArchive::LostText>& lost)
{
    // One line an element (or a text outside the records), each of its texts
    // once.
    QList<std::pair<QString, QStringList>> lines;
    for (const CJVXArchive::LostText& entry : lost) {
        if (lines.isEmpty() || entry.where.isEmpty() || lines.back().first != entry.where)
            lines.append({entry.where, {}});
        QStringList& texts = lines.back().second;
        const QString quoted = QLatin1Char('"') + entry.text + QLatin1Char('"');
        if (!texts.contains(quoted))
            texts.append(quoted);
    }
    constexpr qsizetype kShown = 10;
    QString message = FormatMessageText(
        QStringLiteral("WVD %1 not Exported. These texts hold characters that the host's code page cannot hold:"),
        memberName);
    for (qsizetype i = 0; i < std::min(lines.size(), kShown); ++i) {
        message += QLatin1Char('\n');
        if (!lines[i].first.isEmpty())
            message += lines[i].first + QStringLiteral(": ");
        message += lines[i].second.join(QStringLiteral(", "));
    }
    if (lines.size() > kShown)
        message += QStringLiteral("\nand %1 more.").arg(lines.size() - kShown);
    return message;
}

bool AlreadyTold(const std::exception_ptr& error)
{
    if (!error)
        return false;
    try {
        std::rethrow_exception(error);
    } catch (const CArchiveException& e) {
        return e.m_cause == CArchiveException::none;
    } catch (const CUserException&) {
        return true;
    } catch (...) {
    }
    return false;
}

void RemoveQuietly(const QString& path)
{
    if (!path.isEmpty())
        ::unlink(path.toUtf8().constData());
}

// An image file the failed export replaced gets its old bytes back, written
// as every save is (through a link, keeping the file's access rights); the
// copy kept aside goes once they are back.
bool PutBack(const QString& backup, const QString& path)
{
    if (backup.isEmpty())
        return false;
    QFile kept(backup);
    if (!kept.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = kept.readAll();
    if (kept.error() != QFileDevice::NoError)
        return false;
    kept.close();
    try {
        kwvd::SaveFileReplacing(path, [&bytes](CFile& file) {
            if (!bytes.isEmpty())
                file.Write(bytes.constData(), static_cast<UINT>(bytes.size()));
        });
    } catch (...) {
        return false;
    }
    RemoveQuietly(backup);
    return true;
}

} // namespace

void CDesignerDoc::PrepareJvxExport(const QString& memberName)
{
    COutputDevice* device = m_pOutputDevices != nullptr ? m_pOutputDevices->GetExportDevice() : nullptr;
    if (device != nullptr)
        device->SetName(memberName);

    const QString resourceName = (m_pResources != nullptr && m_pResources->CountUsed() > 0) ? memberName : QString();
    m_resourceLibrary.SetValue(resourceName);
    if (device != nullptr)
        device->SetPrinterResource(resourceName);
    if (m_pResources != nullptr)
        m_pResources->SetLibrary(resourceName);

    if (m_pOutputPage == nullptr)
        return;
    CPage& page = *m_pOutputPage;
    if (CFontManager* fonts = page.GetFontManager()) {
        fonts->SetFontGroupName(memberName);
        m_fontGroup.SetValue(fonts->GetFontGroupName());
        if (device != nullptr)
            device->SetFontGroup(fonts->GetFontGroupName());
    }

    const bool landscape = page.IsLandscape();
    m_orientation.SetNumber(landscape ? 1 : 0);
    // 1/1000 inch to 1/1440 inch; the field holds no more than 16 bits.
    const int border = std::min(BorderToTwips(page.GetBorder()), 0xFFFF);
    m_border.SetValue(border);
    if (device != nullptr) {
        // A print device names its rotation in degrees, the others 0 or 1.
        if (device->GetType() == OutputDeviceType::Scs)
            device->SetRotationText(landscape ? QStringLiteral("90") : QStringLiteral("0"));
        else
            device->SetRotationText(landscape ? QStringLiteral("1") : QStringLiteral("0"));
        if (border <= kMaxDeviceBorder)
            device->SetNoPrintBorder(QString::number(border));
        device->SetCPI(page.GetCharsPerInch());
        device->SetLPI(page.GetLinesPerInch());
    }
    if (m_pOutputDevices != nullptr) {
        const int size[2] = {kwvd::HundredthsToTwips(page.GetWidth()), kwvd::HundredthsToTwips(page.GetHeight())};
        m_pOutputDevices->SetExportPageSize(size);
    }
}

void CDesignerDoc::WriteJvxContents(CJVXArchive& ar, const QString& memberName)
{
    // The header line, as every record, reaches the file in one write.
    ar.BeginLine();
    SerializeJVXHeader(ar);
    const int version = ar.GetVersion();
    if (version >= kFirstHostVersion) {
        CFixedLenNum ccsid(5);
        ccsid.SetValue(GetCodePageId());
        ccsid.ExchangeJVX(ar);
    }
    m_docTypeDigit.SetNumber(m_docType);
    JvxHeaderLine header(*this);
    // A WVD file may keep these two fields narrower than the host's; the
    // names themselves go out whole.
    header.wvdName.SetValue(memberName);
    if (m_pOutputPage != nullptr && m_pOutputPage->GetFontManager() != nullptr)
        header.fontGroup.SetValue(m_pOutputPage->GetFontManager()->GetFontGroupName());
    header.Exchange(ar, version);
    if (version >= CJVXArchive::kLastVersion) {
        CFixedLenNum buildId(6);
        buildId.SetValue(static_cast<int>(m_buildId));
        buildId.ExchangeJVX(ar);
        m_uploadPath = GetPathName();
        m_uploadTime.SetToCurrentTime();
        m_uploadTime.ExchangeJVX(ar);
        CFixedLenString uploadPath(320);
        uploadPath.SetValue(m_uploadPath);
        // Where the WVD file lay is a note for the host, not part of the
        // definition: a folder name the host cannot spell refuses nothing.
        const qsizetype lostBefore = ar.LostTexts().size();
        uploadPath.ExchangeJVX(ar);
        ar.ForgetLostTexts(lostBefore);
        // The upload is no edit: no transaction, no Build ID, no snapshot.
        CDocument::SetModifiedFlag(TRUE);
        UpdateTitleMark(TRUE, TRUE);
    }
    ar.WriteLineEnd();

    if (m_pOutputPage != nullptr && m_pOutputPage->GetFontManager() != nullptr)
        m_pOutputPage->GetFontManager()->ExchangeJVX(ar);
    if (m_pOutputDevices != nullptr)
        m_pOutputDevices->ExchangeJVX(ar);
    if (m_pBarcodes != nullptr)
        m_pBarcodes->ExchangeJVX(ar);
    if (m_pResources != nullptr)
        m_pResources->ExchangeJVX(ar);

    std::vector<CFormElement*> topLevel;
    topLevel.reserve(static_cast<size_t>(m_elements.GetCount()));
    // The class table answers in a few steps where a dynamic_cast compares
    // type names.
    for (CObject* object : m_elements)
        if (object != nullptr && object->IsKindOf(KWVD_RUNTIME_CLASS(CFormElement))
            && !static_cast<CFormElement*>(object)->HasParent())
            topLevel.push_back(static_cast<CFormElement*>(object));
    m_jvxRecordCounter = 1;
    m_currentSourceLine = 0;
    m_currentDestLine = 0;
    for (CFormElement* element : topLevel)
        element->ExportJVX(ar);
    m_jvxRecordCounter = 0;
    m_currentSourceLine = 0;
    m_currentDestLine = 0;

    if (m_pImages != nullptr)
        m_pImages->ExportJVX(ar);
}

BOOL CDesignerDoc::ExportJVXFile(const QString& path, QString& memberName, int version)
{
    return ExportJVXFile(path, memberName, version, false);
}

BOOL CDesignerDoc::ExportJVXFile(const QString& path, QString& memberName, int version, bool markAlways)
{
    CWaitCursor wait;
    if (version <= 0 || version > CJVXArchive::kLastVersion)
        version = CJVXArchive::kLastVersion;

    memberName = memberName.toUpper();
    // The host cannot write an XML element, attribute or instruction
    // without a name: refused before anything changes or is written.
    if (const QStringList nameless = NamelessXmlElements(GetElementList()); !nameless.isEmpty()) {
        AfxMessageBox(FormatMessageText(QStringLiteral("WVD %1 not Exported. An XML name cannot be empty; give a "
                                                       "name to:"),
                                        memberName)
                          + QLatin1Char('\n') + nameless.join(QLatin1Char('\n')),
                      MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    CFixedLenUserString newName(m_wvdName.GetWidth());
    newName.SetValue(memberName);
    const bool renamed = !m_wvdName.IsEqual(newName.GetValue());
    const QString nameBefore = m_wvdName.GetValue();
    const BOOL modifiedBeforeName = IsModified();
    // What the export writes into the document (the member name, and the
    // font group and export device named after it) is one Undo step when it
    // changes anything, so that Undo gives back the document as it was.
    const bool nested = m_changeDepth > 0;
    const DWORD buildBefore = m_buildId;
    // An export again under the same name mostly prepares what the last one
    // did. When it changes nothing, the change is left unmarked and the
    // document is compared with the newest snapshot once, after writing:
    // marked, the change's end compared it while deflating a new snapshot,
    // and the export compared it again, at more than the cost of the
    // export's own writing. Should they differ, the file is written again
    // the marked way.
    const bool mayKeepNewest = !markAlways && !nested && !renamed && MayKeepNewestSnapshot();
    // Nothing changed since an export found the newest snapshot to be the
    // document: this one need not compare them again.
    const bool knownCurrent = mayKeepNewest && NewestKnownCurrent();
    const QByteArray preparedBefore = mayKeepNewest ? ExportPreparedState() : QByteArray();
    bool checkAfterWriting = false;
    {
        CDocChangeGuard change(this);
        if (renamed)
            m_wvdName.SetValue(memberName);
        PrepareJvxExport(memberName);
        checkAfterWriting = mayKeepNewest && ExportPreparedState() == preparedBefore;
        if (!checkAfterWriting)
            SetModifiedFlag(TRUE);
    }
    // A change that changed nothing keeps its Build ID.
    const bool stepped = nested ? renamed : m_buildId != buildBefore;
    if (!stepped && !renamed)
        PutModifiedFlag(modifiedBeforeName);
    // An export that failed changed nothing on the host: the new member name
    // goes again, with its Undo step when it is the newest.
    auto takeBackName = [&] {
        if (!stepped)
            return;
        if (m_changeDepth == 0 && m_undoList.GetCount() >= 2) {
            OnEditUndo();
            ClearSnapshotList(m_redoList);
        } else {
            m_wvdName.SetValue(nameBefore);
        }
        PutModifiedFlag(modifiedBeforeName);
    };

    // The file is written under a temporary name and put in place only when
    // it is whole, so a failed export never leaves a part of a file where the
    // host would take it for a definition. A target that may not be replaced
    // is refused here, before any image file is written beside it.
    const QString target = QFileInfo(path).absoluteFilePath();
    std::optional<kwvd::ReplacingFile> out;
    try {
        out.emplace(target);
    } catch (const CFileException& error) {
        takeBackName();
        ReportError(error);
        return FALSE;
    }

    const CTimeStamp uploadTimeBefore = m_uploadTime;
    const QString uploadPathBefore = m_uploadPath;
    const BOOL modifiedBefore = IsModified();
    QList<CJVXArchive::WrittenFile> writtenFiles;
    QList<CJVXArchive::LostText> lostTexts;
    std::exception_ptr writeError;
    // Thousands of short lines: they reach the temporary file in blocks.
    // Failures name the user's file.
    {
        CJVXArchive ar(version, CJVXArchive::store, this, &out->File());
        ar.HoldLines();
        ExchangeTranslators translators(ar);
        if (version >= kFirstHostVersion) {
            translators.MakeSystem(TranslatorMode::PcToHost);
            translators.MakeUser(TranslatorMode::PcToHost, GetCodePageId());
        }
        try {
            WriteJvxContents(ar, memberName);
        } catch (...) {
            writeError = std::current_exception();
        }
        if (!writeError) {
            try {
                ar.Flush();
            } catch (...) {
                writeError = std::current_exception();
            }
        }
        writtenFiles = ar.WrittenFiles();
        lostTexts = ar.LostTexts();
    }
    // The host would build its definition with substitutes in place of
    // what the user typed.
    const bool refused = !writeError && !lostTexts.isEmpty();

    bool writeAgain = false;
    if (!writeError && !refused && checkAfterWriting && !knownCurrent) {
        try {
            writeAgain = !NewestSnapshotIsCurrent(uploadTimeBefore, uploadPathBefore);
        } catch (...) {
            writeError = std::current_exception();
        }
    }

    if (!writeError && !writeAgain && !refused) {
        try {
            out->Commit();
            for (const CJVXArchive::WrittenFile& written : writtenFiles)
                RemoveQuietly(written.backup);
            // What the export keeps (the upload, the export device's names)
            // is no step of its own, but the newest snapshot holds it, so
            // that an undo does not lose it. Inside a change the snapshot at
            // its end takes it.
            if (m_changeDepth == 0 && !checkAfterWriting)
                RefreshNewestSnapshotAfterUpload(uploadTimeBefore, uploadPathBefore);
            if (checkAfterWriting)
                KnowNewestCurrent();
            return TRUE;
        } catch (...) {
            writeError = std::current_exception();
        }
    }

    out.reset();
    // The image files go too; those that replaced older ones give them back,
    // so the folder is as it was.
    for (const CJVXArchive::WrittenFile& written : writtenFiles) {
        if (!PutBack(written.backup, written.path))
            RemoveQuietly(written.path);
    }
    m_jvxRecordCounter = 0;
    m_currentSourceLine = 0;
    m_currentDestLine = 0;
    // Nothing reached the host, so the document keeps its last upload.
    m_uploadTime = uploadTimeBefore;
    m_uploadPath = uploadPathBefore;
    PutModifiedFlag(modifiedBefore);
    if (writeAgain)
        return ExportJVXFile(path, memberName, version, true);
    takeBackName();
    if (refused) {
        AfxMessageBox(LostTextsMessage(memberName, lostTexts), MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }

    ReportDebug(writeError);
    if (AlreadyTold(writeError))
        return FALSE;
    QString message = FormatMessageText(QStringLiteral("WVD %1 not Exported. Errors were encountered."), memberName);
    const QString cause = ErrorText(writeError);
    if (!cause.isEmpty())
        message += QLatin1Char('\n') + cause;
    AfxMessageBox(message, MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
}
