// The JVX import into a document: the header line, the sections and the
// element records are read into it, or, when the file is refused, the
// document is put back as it was and the message names the line.

#include "designer/document/DesignerDoc.h"

#include "designer/document/CompressedMemFile.h"
#include "designer/document/DocumentFileMessages.h"
#include "designer/document/JvxExchange.h"
#include "designer/document/MasterListChanges.h"
#include "designer/document/Page.h"
#include "designer/document/PageBorder.h"
#include "designer/document/ReadAheadFile.h"
#include "designer/document/jvx/APRTPDMRec.h"
#include "designer/document/jvx/JVXArchive.h"
#include "designer/elements/FormElement.h"
#include "designer/output/OutputDevice.h"
#include "designer/output/OutputDeviceManager.h"
#include "designer/resources/barcodes/BarcodeManager.h"
#include "designer/resources/fonts/FontManager.h"
#include "designer/resources/images/ResourceManager.h"
#include "hostaccess/api/Translator.h"
#include "platform/framework/Exceptions.h"
#include "platform/framework/File.h"
#include "platform/ui/MessageFormat.h"
#include "platform/ui/PromptHelpers.h"
#include "platform/ui/PromptService.h"
#include "platform/ui/WaitCursor.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <memory>
#include <optional>

using jvxexchange::ErrorText;
using jvxexchange::ExchangeTranslators;
using jvxexchange::JvxHeaderLine;
using jvxexchange::kFirstHostVersion;
using jvxexchange::ReportDebug;

namespace {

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
        // The innermost few are named, so the box stays readable however
        // many were left open.
        constexpr qsizetype kNamed = 3;
        QStringList named;
        for (const CJvxUnendedException::Open& open : unended.open) {
            if (named.size() == kNamed)
                break;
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
        const qsizetype more = static_cast<qsizetype>(unended.open.size()) - named.size();
        if (more > 0)
            named.append(more == 1 ? QStringLiteral("1 more container")
                                   : QStringLiteral("%1 more containers").arg(more));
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
