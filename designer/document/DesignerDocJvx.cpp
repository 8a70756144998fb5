// The JVX file of a whole document: the header word, the header line of the
// document's page-definition fields, the sections of fonts, devices,
// barcodes and resources, the element records and, on export, the images.

#include "designer/document/DesignerDoc.h"

#include "designer/document/CompressedMemFile.h"
#include "designer/document/DocumentFileMessages.h"
#include "designer/document/MasterListChanges.h"
#include "designer/document/Page.h"
#include "designer/document/PageBorder.h"
#include "designer/document/ReadAheadFile.h"
#include "designer/document/TranslatorFactory.h"
#include "designer/document/jvx/APRTPDMRec.h"
#include "designer/document/jvx/JVXArchive.h"
#include "designer/elements/FormElement.h"
#include "designer/output/OutputDevice.h"
#include "designer/output/OutputDeviceManager.h"
#include "designer/preferences/Preferences.h"
#include "designer/resources/barcodes/BarcodeManager.h"
#include "designer/resources/fonts/AS400Font.h"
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
#include "platform/ui/WaitCursor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int kFirstHostVersion = 19; // EBCDIC header word, translated text
constexpr int kHostCcsidForSystemText = 285;
constexpr BYTE kEbcdicJvx[3] = {0xD1, 0xE5, 0xE7};
constexpr BYTE kEbcdicZero = 0xF0;
// The host's export device keeps no larger no-print border.
constexpr int kMaxDeviceBorder = 2880;

// Gathers the export's many short writes and hands them to the file in
// blocks of a fixed size: a few writes for a file of a megabyte, and memory
// that does not grow with the document (a block for the whole file took a
// megabyte for each thousand elements, fresh at a session's first export).
class GatheringWriteFile final : public CFile
{
public:
    explicit GatheringWriteFile(CFile& target)
        : m_target(target), m_block(std::make_unique_for_overwrite<BYTE[]>(kBlock))
    {
        SetFilePath(target.GetFilePath());
    }

    void Write(const void* buffer, UINT count) override
    {
        if (count > kBlock - m_used) {
            HandOver();
            if (count >= kBlock) {
                m_target.Write(buffer, count);
                return;
            }
        }
        std::memcpy(m_block.get() + m_used, buffer, count);
        m_used += count;
    }
    ULONGLONG Seek(LONGLONG offset, UINT from) override
    {
        HandOver();
        return m_target.Seek(offset, from);
    }
    ULONGLONG GetPosition() const override { return m_target.GetPosition() + m_used; }
    ULONGLONG GetLength() const override { return std::max(m_target.GetLength(), GetPosition()); }
    void SetLength(ULONGLONG newLength) override
    {
        HandOver();
        m_target.SetLength(newLength);
    }
    // Hands over what is gathered; forcing it to disk is the save's part.
    void Flush() override { HandOver(); }
    void Close() override { HandOver(); }
    void Abort() override { m_used = 0; }

private:
    static constexpr UINT kBlock = 256 * 1024;

    void HandOver()
    {
        if (m_used == 0)
            return;
        // What was gathered is given up even when the write fails.
        m_target.Write(m_block.get(), std::exchange(m_used, 0u));
    }

    CFile& m_target;
    std::unique_ptr<BYTE[]> m_block;
    UINT m_used = 0;
};

int Notify(CDesignerDoc* doc, const QString& text)
{
    if (doc != nullptr)
        return doc->NotifyUser(text, MB_OK | MB_ICONEXCLAMATION, IDOK);
    return AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}

void ReportDebug(const std::exception_ptr& error)
{
    if (!Preferences().EnableDebugServices || !error)
        return;
    try {
        std::rethrow_exception(error);
    } catch (const CException& e) {
        // A cancel the user already answered has no report of its own.
        if (!e.GetErrorMessage().isEmpty())
            ReportError(e);
    } catch (...) {
    }
}

QString ErrorText(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const CException& e) {
        return e.GetErrorMessage();
    } catch (const std::exception& e) {
        return QString::fromLocal8Bit(e.what());
    } catch (const JvxRecordNotHere& e) {
        return e.reason;
    } catch (...) {
    }
    return QString();
}

// The data ended inside a record or a section line: the file was cut.
bool IsEndOfData(const std::exception_ptr& error)
{
    if (!error)
        return false;
    try {
        std::rethrow_exception(error);
    } catch (const CArchiveException& e) {
        return e.m_cause == CArchiveException::endOfFile;
    } catch (...) {
    }
    return false;
}

// The user was already told (a cancelled question, a clash of image names)
// and the exception only ends the export: no second box.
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

// The translators of one exchange: taken off the archive and out of
// UserDataTranslator, then deleted, on every way out.
class ExchangeTranslators
{
public:
    explicit ExchangeTranslators(CJVXArchive& ar) : m_ar(ar) {}
    ~ExchangeTranslators()
    {
        SetUserDataTranslator(nullptr);
        m_ar.SetTranslator(nullptr);
        delete m_pSystem;
        delete m_pUser;
    }
    ExchangeTranslators(const ExchangeTranslators&) = delete;
    ExchangeTranslators& operator=(const ExchangeTranslators&) = delete;

    void MakeSystem(int mode)
    {
        m_pSystem = CreateModelTranslator(mode);
        m_systemFailed = m_pSystem == nullptr;
        if (m_pSystem != nullptr)
            m_pSystem->SetHostCCSID(kHostCcsidForSystemText);
        m_ar.SetTranslator(m_pSystem);
    }
    void MakeUser(int mode, int ccsid)
    {
        // The same call failed for the system's texts and has said so.
        if (m_systemFailed)
            return;
        m_pUser = CreateModelTranslator(mode);
        if (m_pUser != nullptr)
            m_pUser->SetHostCCSID(ccsid);
        SetUserDataTranslator(m_pUser);
    }

private:
    CJVXArchive& m_ar;
    ITranslator* m_pSystem = nullptr;
    ITranslator* m_pUser = nullptr;
    bool m_systemFailed = false;
};

// Image and resource files named in the records are found relative to the
// JVX file, so its folder is the current one while it is read.
class JvxFolderScope
{
public:
    explicit JvxFolderScope(const QString& filePath)
    {
        const QString folder = QFileInfo(filePath).absolutePath();
        const QString current = QDir::currentPath();
        if (folder != current && QDir::setCurrent(folder))
            m_previous = current;
    }
    ~JvxFolderScope() { Leave(); }
    // Back to the folder before, early.
    void Leave()
    {
        if (!m_previous.isEmpty())
            QDir::setCurrent(m_previous);
        m_previous.clear();
    }
    JvxFolderScope(const JvxFolderScope&) = delete;
    JvxFolderScope& operator=(const JvxFolderScope&) = delete;

private:
    QString m_previous;
};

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

// Fields 1 to 15 of the header line at the widths the host reads them,
// whatever widths the document keeps for its own fields (a WVD file stores
// and restores its own). Reading fills these copies, which reach the
// document once the sections before the element records were read.
class JvxHeaderLine
{
public:
    // The document's values, cut to the line's widths.
    explicit JvxHeaderLine(CDesignerDoc& doc)
    {
        for (const TextPair& pair : Texts(doc))
            pair.line->SetValue(pair.doc->GetValue());
        for (const NumberPair& pair : Numbers(doc))
            pair.line->SetValue(static_cast<int>(pair.doc->GetValue()));
    }
    JvxHeaderLine() = default;

    // Version 1 has 57 characters of fields the host no longer knows in place
    // of fields 10 to 12, then field 13 and one character more before field
    // 14.
    void Exchange(CJVXArchive& ar, int version)
    {
        wvdName.ExchangeJVX(ar);
        description.ExchangeJVX(ar);
        firstPageText.ExchangeJVX(ar);
        firstPageLine.ExchangeJVX(ar);
        firstPageColumn.ExchangeJVX(ar);
        firstPageWidth.ExchangeJVX(ar);
        firstPageCompare.ExchangeJVX(ar);
        ignoreFirstPage.ExchangeJVX(ar);
        firstPage.ExchangeJVX(ar);
        if (version == 1) {
            for (int width : {4, 10, 10, 10, 1, 1, 10, 10, 1}) {
                CFixedLenString old(width);
                old.ExchangeJVX(ar);
            }
            fontGroup.ExchangeJVX(ar);
            CFixedLenString old(1);
            old.ExchangeJVX(ar);
        } else {
            lastPage.ExchangeJVX(ar);
            orientation.ExchangeJVX(ar);
            border.ExchangeJVX(ar);
            fontGroup.ExchangeJVX(ar);
        }
        resourceLibrary.ExchangeJVX(ar);
        if (version >= 10)
            docTypeDigit.ExchangeJVX(ar);
    }

    // The fields a file of the version holds go into the document's own.
    void ApplyTo(CDesignerDoc& doc, int version)
    {
        // The document keeps its own type: the digit stays as the type says.
        for (const TextPair& pair : Texts(doc))
            if (version >= pair.firstVersion && pair.line != &docTypeDigit)
                pair.doc->SetValue(pair.line->GetValue());
        for (const NumberPair& pair : Numbers(doc)) {
            if (version < pair.firstVersion)
                continue;
            pair.doc->SetValue(static_cast<int>(pair.line->GetValue()));
            pair.doc->SetEmpty(pair.line->IsEmpty());
        }
    }

    CFixedLenUserString wvdName{10};
    CFixedLenUserString description{50};
    CFixedLenUserString firstPageText{30};
    CFixedLenNum firstPageLine{2};
    CFixedLenNum firstPageColumn{3};
    CFixedLenNum firstPageWidth{2};
    CFixedLenString firstPageCompare{2};
    CFixedLenString ignoreFirstPage{1};
    CFixedLenNum firstPage{3};
    CFixedLenNum lastPage{3};
    CFixedLenString orientation{1};
    CFixedLenNum border{5};
    CFixedLenString fontGroup{8};
    CFixedLenString resourceLibrary{8};
    CFixedLenString docTypeDigit{1};

private:
    template <class Field>
    struct Pair
    {
        Field* doc;
        Field* line;
        int firstVersion;
    };
    using TextPair = Pair<CFixedLenString>;
    using NumberPair = Pair<CFixedLenNum>;

    std::array<TextPair, 9> Texts(CDesignerDoc& doc)
    {
        return {{{&doc.WvdName(), &wvdName, 1},
                 {&doc.Description(), &description, 1},
                 {&doc.FirstPageText(), &firstPageText, 1},
                 {&doc.FirstPageCompare(), &firstPageCompare, 1},
                 {&doc.IgnoreFirstPage(), &ignoreFirstPage, 1},
                 {&doc.OrientationDigit(), &orientation, 2},
                 {&doc.FontGroupName(), &fontGroup, 1},
                 {&doc.ResourceLibrary(), &resourceLibrary, 1},
                 {&doc.DocTypeDigit(), &docTypeDigit, 10}}};
    }
    std::array<NumberPair, 6> Numbers(CDesignerDoc& doc)
    {
        return {{{&doc.FirstPageTextLine(), &firstPageLine, 1},
                 {&doc.FirstPageTextColumn(), &firstPageColumn, 1},
                 {&doc.FirstPageTextWidth(), &firstPageWidth, 1},
                 {&doc.FirstPageToProcess(), &firstPage, 1},
                 {&doc.LastPageToProcess(), &lastPage, 2},
                 {&doc.NoPrintBorder(), &border, 2}}};
    }
};

// The master device and font lists stay loaded while a document's managers
// are replaced: the last manager to go would write the lists out and the
// next read them in again as other objects.
class MasterListsHeld
{
public:
    MasterListsHeld() = default;
    MasterListsHeld(const MasterListsHeld&) = delete;
    MasterListsHeld& operator=(const MasterListsHeld&) = delete;

private:
    COutputDeviceManager m_devices;
    CFontManager m_fonts;
};

// The number of lines that begin before the position, counted from the end
// of the header word in the archive's text form: the line the position is in.
// The 1-based line that position falls in; atLineStart tells whether it is
// the first character of that line (every line before it whole).
int LineAt(CJVXArchive& ar, LONG textStart, LONG position, bool* atLineStart = nullptr)
{
    const int bytesPerCharacter = (ar.GetVersion() < kFirstHostVersion || ar.GetTranslator() != nullptr) ? 1 : 2;
    int line = 1;
    bool lineStart = true;
    ar.Seek(textStart, CFile::begin);
    LONG at = textStart;
    QString chunk;
    while (at < position) {
        const int wanted = static_cast<int>(std::min<LONG>((position - at) / bytesPerCharacter, 4096));
        if (wanted <= 0)
            break;
        const int got = ar.ReadText(chunk, wanted);
        if (got <= 0)
            break;
        const QString read = chunk.left(got);
        line += static_cast<int>(read.count(QLatin1Char('\n')));
        lineStart = read.endsWith(QLatin1Char('\n'));
        at += static_cast<LONG>(got) * bytesPerCharacter;
    }
    if (atLineStart != nullptr)
        *atLineStart = lineStart;
    return line;
}

// A record line that could not be read: the file is refused with its line.
struct UnreadableRecord
{
    int line;
    QString reason;
};

// What a file that ends inside containers left open, innermost first:
// ": the Loop "Item line" begun on line 18, inside the Conditional "Has a
// total" begun on line 12, is not ended". Empty for another error.
QString UnendedText(CJVXArchive& ar, LONG textStart, const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const CJvxUnendedException& unended) {
        QStringList named;
        for (const CJvxUnendedException::Open& open : unended.open) {
            int line = 0;
            try {
                // The children begin on the line after the container's own.
                line = LineAt(ar, textStart, open.childrenStart) - 1;
            } catch (...) {
            }
            QString text = QStringLiteral("the ") + open.kind;
            if (!open.description.isEmpty())
                text += QStringLiteral(" \"%1\"").arg(open.description);
            if (line > 0)
                text += QStringLiteral(" begun on line %1").arg(line);
            named.append(text);
        }
        if (named.isEmpty())
            return {};
        if (named.size() == 1)
            return QStringLiteral(": ") + named.front() + QStringLiteral(" is not ended");
        return QStringLiteral(": ") + named.join(QStringLiteral(", inside ")) + QStringLiteral(", is not ended");
    } catch (...) {
    }
    return {};
}

QString UnreadableRecordMessage(const QString& path, int line, const QString& reason)
{
    return FormatMessageText(QStringLiteral("Error reading file: %1.\nThe record on line %2 could not be read: "
                                            "%3\nNothing of the file was imported."),
                             path, line, reason);
}

} // namespace

// ---------------------------------------------------------------- header word

BYTE SerializeJVXHeader(CJVXArchive& ar)
{
    if (ar.IsStoring()) {
        int version = ar.GetVersion();
        if (version <= 0 || version > CJVXArchive::kLastVersion)
            version = CJVXArchive::kLastVersion;
        ar.SetVersion(version);
        if (version >= kFirstHostVersion) {
            // Raw bytes: the host recognises the file before any translation.
            const BYTE word[6] = {kEbcdicJvx[0],
                                  kEbcdicJvx[1],
                                  kEbcdicJvx[2],
                                  static_cast<BYTE>(kEbcdicZero + version / 100),
                                  static_cast<BYTE>(kEbcdicZero + version / 10 % 10),
                                  static_cast<BYTE>(kEbcdicZero + version % 10)};
            ar.WriteBytes(word, sizeof word);
        } else {
            CFixedLenString magic(3);
            magic.SetValue(QStringLiteral("JVX"));
            magic.ExchangeJVX(ar);
            CFixedLenNum number(3);
            number.SetValue(version);
            number.ExchangeJVX(ar);
        }
        return static_cast<BYTE>(version);
    }

    CDesignerDoc* doc = ar.GetDocument();
    const QString path = ar.GetFilePath();
    const LONG start = ar.Seek(0, CFile::current);
    BYTE word[6] = {};
    if (ar.ReadBytes(word, sizeof word) < sizeof word) {
        Notify(doc, ErrorReadingFileMessage(path));
        return 0;
    }

    int version = 0;
    if (word[0] == kEbcdicJvx[0] && word[1] == kEbcdicJvx[1] && word[2] == kEbcdicJvx[2]) {
        version = 100 * (word[3] - kEbcdicZero) + 10 * (word[4] - kEbcdicZero) + (word[5] - kEbcdicZero);
        if (version < kFirstHostVersion || version > 255)
            version = 0;
    } else if (word[0] == 'J' && word[1] == 'V' && word[2] == 'X') {
        // The digits follow the number field's reading rule.
        ar.Seek(start + 3, CFile::begin);
        const int eightBit = ar.GetVersion();
        ar.SetVersion(1);
        CFixedLenNum number(3);
        try {
            number.ExchangeJVX(ar);
        } catch (...) {
            ar.SetVersion(eightBit);
            throw;
        }
        ar.SetVersion(eightBit);
        ar.Seek(start + 6, CFile::begin);
        version = static_cast<int>(number.GetValue());
        // An 8-bit file is never of a host version; nor is one below 1.
        if (version >= kFirstHostVersion || version < 1)
            version = 0;
    } else {
        ar.Seek(start, CFile::begin);
        version = 1;
    }

    if (version == 0) {
        Notify(doc, ErrorReadingFileMessage(path));
        return 0;
    }
    if (version > CJVXArchive::kLastVersion) {
        Notify(doc, FormatMessageText(QStringLiteral("Cannot read document \"%1\".  Document was created by a newer "
                                                     "version of KWVD Designer."),
                                      QFileInfo(path).fileName()));
        return 0;
    }
    ar.SetVersion(version);
    return static_cast<BYTE>(version);
}

// ---------------------------------------------------------------- export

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
        uploadPath.ExchangeJVX(ar);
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
    CWaitCursor wait;
    if (version <= 0 || version > CJVXArchive::kLastVersion)
        version = CJVXArchive::kLastVersion;

    memberName = memberName.toUpper();
    CFixedLenUserString newName(m_wvdName.GetWidth());
    newName.SetValue(memberName);
    const bool renamed = !m_wvdName.IsEqual(newName.GetValue());
    const QString nameBefore = m_wvdName.GetValue();
    const BOOL modifiedBeforeName = IsModified();
    if (renamed) {
        CDocChangeGuard change(this);
        m_wvdName.SetValue(memberName);
        SetModifiedFlag(TRUE);
    }
    // An export that failed changed nothing on the host: the new member name
    // goes again, with its Undo step when it is the newest.
    auto takeBackName = [&] {
        if (!renamed)
            return;
        if (m_changeDepth == 0 && m_undoList.GetCount() >= 2) {
            OnEditUndo();
            ClearSnapshotList(m_redoList);
        } else {
            m_wvdName.SetValue(nameBefore);
        }
        PutModifiedFlag(modifiedBeforeName);
    };
    PrepareJvxExport(memberName);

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
    std::exception_ptr writeError;
    // Thousands of short fields: they reach the temporary file in blocks.
    // Failures name the user's file.
    {
        GatheringWriteFile buffer(out->File());
        CJVXArchive ar(version, CJVXArchive::store, this, &buffer);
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
                buffer.Flush();
            } catch (...) {
                writeError = std::current_exception();
            }
        }
        writtenFiles = ar.WrittenFiles();
    }

    if (!writeError) {
        try {
            out->Commit();
            for (const CJVXArchive::WrittenFile& written : writtenFiles)
                RemoveQuietly(written.backup);
            // What the export keeps (the upload, the export device's names)
            // is no step of its own, but the newest snapshot holds it, so
            // that an undo does not lose it. Inside a change the snapshot at
            // its end takes it.
            if (m_changeDepth == 0)
                RefreshNewestSnapshot();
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
    takeBackName();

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

void CDesignerDoc::PutModifiedFlag(BOOL modified)
{
    if (IsModified() == modified)
        return;
    CDocument::SetModifiedFlag(modified);
    UpdateTitleMark(modified, TRUE);
}

// ---------------------------------------------------------------- import

BOOL CDesignerDoc::ImportJVXFile(const QString& path)
{
    CWaitCursor wait;
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareExclusive)) {
        AfxMessageBox(ErrorReadingFileMessage(path), MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    JvxFolderScope folder(file.GetFilePath());

    // The fields are read through one block that follows the reading: a
    // large file is never held whole, and what is read stays in the caches.
    std::optional<CReadAheadFile> contents;
    try {
        if (file.GetLength() > 0xFFFFFFFFull)
            AfxThrowFileException(CFileException::invalidFile, EFBIG, file.GetFilePath());
        contents.emplace(file);
    } catch (...) {
        ReportDebug(std::current_exception());
        AfxMessageBox(ErrorReadingFileMessage(path), MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }

    CJVXArchive ar(0, CJVXArchive::load, this, &*contents);
    ExchangeTranslators translators(ar);
    int version = 0;
    try {
        version = SerializeJVXHeader(ar);
    } catch (...) {
        ReportDebug(std::current_exception());
        AfxMessageBox(ErrorReadingFileMessage(path), MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    if (version == 0)
        return FALSE;

    // A file refused part way leaves the document as it was: the state before
    // is read back on failure, as an undo would.
    const BOOL modifiedBefore = IsModified();
    const BOOL dirtyBefore = m_dirty;
    std::unique_ptr<CCompressedMemFile> before;
    try {
        before.reset(CreateSnapshot());
    } catch (...) {
        ReportDebug(std::current_exception());
        AfxMessageBox(FormatMessageText(QStringLiteral("The JVX file %1 was not imported: the document could not "
                                                       "be kept aside first.\n%2"),
                                        path, ErrorText(std::current_exception())),
                      MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    // What the file adds to the master lists goes again if it is refused.
    MasterListChanges masterChanges;

    const LONG textStart = ar.Seek(0, CFile::current);
    int refusedByType = 0;
    try {
        CFontManager* outputFonts = m_pOutputPage != nullptr ? m_pOutputPage->GetFontManager() : nullptr;
        if (version >= kFirstHostVersion) {
            translators.MakeSystem(TranslatorMode::HostToPc);
            CFixedLenNum ccsid(5);
            ccsid.ExchangeJVX(ar);
            // The font section reads its names in the file's code page.
            if (outputFonts != nullptr && outputFonts->GetCodePageId() != static_cast<int>(ccsid.GetUShort()))
                outputFonts->SetCodePageId(ccsid.GetUShort());
            translators.MakeUser(TranslatorMode::HostToPc, GetCodePageId());
        }

        JvxHeaderLine header;
        header.Exchange(ar, version);
        CFixedLenNum buildId(6);
        CTimeStamp uploadTime;
        CFixedLenString uploadPath(320);
        if (version >= CJVXArchive::kLastVersion) {
            buildId.ExchangeJVX(ar);
            uploadTime.ExchangeJVX(ar);
            uploadPath.ExchangeJVX(ar);
        }
        ar.ReadLineEnd();

        if (outputFonts != nullptr) {
            outputFonts->ExchangeJVX(ar);
            if (m_pSourcePage != nullptr && m_pSourcePage->GetFontManager() != nullptr)
                m_pSourcePage->GetFontManager()->CopyLanguageSettings(outputFonts);
        }
        if (m_pOutputDevices != nullptr)
            m_pOutputDevices->ExchangeJVX(ar);
        if (m_pBarcodes != nullptr)
            m_pBarcodes->ExchangeJVX(ar);
        if (m_pResources != nullptr)
            m_pResources->ExchangeJVX(ar);

        header.ApplyTo(*this, version);
        if (version >= 2 && m_pOutputPage != nullptr) {
            const int orientation = m_orientation.IsEqual(QStringLiteral("1")) ? 1 : 0;
            if (m_pOutputPage->GetOrientation() != orientation) {
                m_pOutputPage->SetOrientation(orientation);
                m_pOutputPage->RecalcGrid();
            }
            m_pOutputPage->SetBorder(BorderFromTwips(header.border.GetUShort()));
        }
        // The file's document type is read and passed over: the user chose
        // this document's type, and what it does not take stays out below.
        if (version >= CJVXArchive::kLastVersion) {
            SetBuildId(buildId.GetUInt());
            m_uploadTime = uploadTime;
            m_uploadPath = uploadPath.GetValue();
        }

        refusedByType = ReadJvxElements(ar, textStart);
        // A read that failed at the end of a record looked like the end.
        contents->ThrowIfFailed();

        if (version >= 18 && m_pOutputDevices != nullptr) {
            const COutputDevice* device = m_pOutputDevices->GetExportDevice();
            if (m_pOutputPage != nullptr)
                m_pOutputPage->SetSizeTwips(device->GetPageWidthTwips(), device->GetPageHeightTwips());
        }
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        // Counted while the file's translators still read it.
        QString refusal = ErrorReadingFileMessage(path);
        if (IsEndOfData(error) && !contents->Failed()) {
            int line = 0;
            bool atLineStart = false;
            try {
                line = LineAt(ar, textStart, static_cast<LONG>(contents->GetLength()), &atLineStart);
            } catch (...) {
            }
            // Every line whole, but what they began (a container, a record
            // of several lines) is not ended.
            refusal = atLineStart && line > 1
                          ? FormatMessageText(QStringLiteral("Error reading file: %1.\nThe file ends after line %2, "
                                                             "before what was begun is ended%3; nothing of it was "
                                                             "imported."),
                                              path, line - 1, UnendedText(ar, textStart, error))
                          : FormatMessageText(QStringLiteral("Error reading file: %1.\nThe file ends inside line %2; "
                                                             "nothing of it was imported."),
                                              path, line);
        }
        // The record's own error was reported where it was met.
        bool reported = false;
        try {
            std::rethrow_exception(error);
        } catch (const UnreadableRecord& record) {
            reported = true;
            refusal = UnreadableRecordMessage(path, record.line, record.reason);
        } catch (...) {
        }
        m_currentSourceLine = 0;
        m_currentDestLine = 0;
        // The state before is read as an undo reads it: in the user's folder,
        // without the file's translators.
        folder.Leave();
        SetUserDataTranslator(nullptr);
        try {
            const MasterListsHeld held;
            masterChanges.Undo();
            RollBackTo(*before, dirtyBefore);
        } catch (...) {
            // Nothing trustworthy is left in memory. A new document has no
            // path, so it cannot be saved over the user's file by mistake.
            const QString reason = ErrorText(std::current_exception());
            OnNewDocument();
            AfxMessageBox(FormatMessageText(QStringLiteral("The JVX file %1 could not be read, and the document could "
                                                           "not be put back as it was:\n%2\nA new document was "
                                                           "started; no file on disk was changed."),
                                            path, reason),
                          MB_OK | MB_ICONSTOP);
            return FALSE;
        }
        PutModifiedFlag(modifiedBefore);
        if (!reported)
            ReportDebug(error);
        AfxMessageBox(refusal, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    masterChanges.Keep();
    if (refusedByType > 0)
        AfxMessageBox(FormatMessageText(QStringLiteral("The JVX file %1 was imported without %2 of its elements: %3 "
                                                       "does not hold their kinds."),
                                        path, QString::number(refusedByType), DesignTypePhrase()),
                      MB_OK | MB_ICONINFORMATION);
    return TRUE;
}

int CDesignerDoc::ReadJvxElements(CJVXArchive& ar, LONG textStart)
{
    int refused = 0;
    m_currentSourceLine = 0;
    m_currentDestLine = 0;
    CAPRTPDMRec record(this);
    // Where the reading stopped short of the end, and why.
    std::optional<LONG> stoppedAt;
    std::exception_ptr stopError;
    for (;;) {
        const LONG start = ar.Seek(0, CFile::current);
        CFormElement* element = nullptr;
        try {
            record.Reset();
            record.ExchangeJVX(ar);
            if (record.IsEndOfData())
                break;
            // Only the end of the data ends the records: an unknown record
            // or a stray end would drop the rest of the file unseen.
            if (!record.IsValid()) {
                ar.Seek(start, CFile::begin);
                throw JvxRecordNotHere{record.NotHereReason()};
            }
            element = record.CreateElement(ar);
        } catch (...) {
            stopError = std::current_exception();
            stoppedAt = start;
            break;
        }
        if (element != nullptr) {
            AddElement(element, FALSE, nullptr);
            if (!KeepKindsItTakes(element, &refused))
                DeleteElement(element, TRUE);
        }
        // A container that met a record it could not read kept the error and
        // stopped there.
        if (std::exception_ptr childError = ar.TakeReadError()) {
            stopError = childError;
            stoppedAt = ar.Seek(0, CFile::current);
            break;
        }
    }
    m_currentSourceLine = 0;
    m_currentDestLine = 0;
    if (!stoppedAt)
        return refused;
    // A file that ends inside a record was cut, and one that could not be
    // read on is cut short: nothing of either is kept.
    if (const auto* source = dynamic_cast<const CReadAheadFile*>(ar.GetFile()))
        source->ThrowIfFailed();
    if (IsEndOfData(stopError))
        std::rethrow_exception(stopError);

    int line = 0;
    try {
        line = LineAt(ar, textStart, *stoppedAt);
    } catch (...) {
    }
    // A line that could not be read fails the import: the document goes back
    // as it was, and the user may choose the file again once it is mended.
    ReportDebug(stopError);
    throw UnreadableRecord{line, ErrorText(stopError)};
}
