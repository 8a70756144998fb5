#include "platform/framework/Document.h"

#include "platform/framework/Archive.h"
#include "platform/framework/File.h"
#include "platform/framework/SafeFileSave.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtDebug>

#include <algorithm>
#include <cerrno>
#include <new>
#include <sys/stat.h>
#include <utility>

KWVD_IMPLEMENT_DYNAMIC(CDocument, CObject)

namespace {

// A document file goes through its archive in blocks this large: a file of
// thousands of records would otherwise take a read or write call, and on a
// read a length check, every few kilobytes.
constexpr UINT kDocumentFileBlock = 64 * 1024;

const QString kUntitled = QStringLiteral("Untitled");

// What a program without a user gets: every question is backed out of and
// every report goes to the log.
class BackingOutPrompter : public DocumentPrompter
{
public:
    SaveChoice AskToSave(const QString&) override { return SaveChoice::Cancel; }
    QString ChooseSavePath(const QString&, const QString&, const QString&) override { return {}; }
    void ReportSaveLoadException(const QString& path, const CException& error, bool saving) override
    {
        qWarning().noquote() << (saving ? "Saving" : "Opening") << path << "failed:" << error.GetErrorMessage();
    }
};

std::shared_ptr<DocumentPrompter>& installedPrompter()
{
    static std::shared_ptr<DocumentPrompter> prompter;
    return prompter;
}

QString absoluteDocumentPath(const QString& path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// The document read from or written to file through an archive that names
// the document and its file; an archive left by an exception is abandoned.
void SerializeThrough(CDocument& doc, CFile& file, UINT mode, const QString& fullPath)
{
    CArchive ar(&file, mode, kDocumentFileBlock);
    ar.m_pDocument = &doc;
    ar.SetFilePath(fullPath);
    try {
        doc.Serialize(ar);
        ar.Close();
    } catch (...) {
        ar.Abort();
        throw;
    }
}

} // namespace

DocumentPrompter::~DocumentPrompter() = default;

bool DocumentPrompter::AskToReplaceChangedFile(const QString& path)
{
    qWarning().noquote() << "Not saved:" << path << "was changed by another program";
    return false;
}

DocumentPrompter& DocumentPrompts()
{
    static BackingOutPrompter backingOut;
    const auto& prompter = installedPrompter();
    return prompter ? *prompter : backingOut;
}

std::shared_ptr<DocumentPrompter> SetDocumentPrompter(std::shared_ptr<DocumentPrompter> prompter)
{
    std::swap(installedPrompter(), prompter);
    return prompter;
}

CDocument::CDocument() = default;

CDocument::~CDocument()
{
    for (CView* view : m_views)
        view->m_pDocument = nullptr;
}

void CDocument::SetTitle(const QString& title)
{
    m_strTitle = title;
}

void CDocument::SetPathName(const QString& path)
{
    m_strPathName = absoluteDocumentPath(path);
    SetTitle(QFileInfo(m_strPathName).fileName());
}

void CDocument::ClearPathName()
{
    m_strPathName.clear();
    m_fileStamp.reset();
    SetTitle(QString());
}

void CDocument::SetFileType(const QString& filter, const QString& defaultExtension)
{
    m_strFilter = filter;
    m_strDefaultExt = defaultExtension;
}

void CDocument::SetModifiedFlag(BOOL modified)
{
    m_bModified = modified != FALSE;
}

void CDocument::AddView(CView* view)
{
    if (!view || view->m_pDocument == this)
        return;
    if (view->m_pDocument)
        view->m_pDocument->RemoveView(view);
    m_views.push_back(view);
    view->m_pDocument = this;
}

void CDocument::RemoveView(CView* view)
{
    const auto it = std::find(m_views.begin(), m_views.end(), view);
    if (it == m_views.end())
        return;
    m_views.erase(it);
    view->m_pDocument = nullptr;
}

void CDocument::UpdateAllViews(CView* sender, LPARAM hint, CObject* hintObject)
{
    // A view may close itself or another in its update.
    const std::vector<CView*> views = m_views;
    for (CView* view : views) {
        if (view == sender || view->m_pDocument != this)
            continue;
        view->OnUpdate(sender, hint, hintObject);
    }
}

void CDocument::DeleteContents() {}

BOOL CDocument::OnNewDocument()
{
    DeleteContents();
    m_strPathName.clear();
    m_fileStamp.reset();
    SetTitle(kUntitled);
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnOpenDocument(const QString& path)
{
    const QString fullPath = absoluteDocumentPath(path);
    return ReadDocumentFile(fullPath, fullPath);
}

BOOL CDocument::OpenStoredCopy(const QString& copy, const QString& path)
{
    const QString source = absoluteDocumentPath(copy);
    const QString fullPath = path.isEmpty() ? source : absoluteDocumentPath(path);
    if (!ReadDocumentFile(source, fullPath))
        return FALSE;
    if (path.isEmpty()) {
        ClearPathName();
        m_fileStamp.reset();
    } else {
        SetPathName(fullPath);
        // The file as the copy last knew it: one written after the copy was
        // (another program saved it since) is asked about before a save
        // replaces it.
        m_fileStamp = StampOf(fullPath);
        const std::optional<FileStamp> copied = StampOf(source);
        if (m_fileStamp && copied
            && std::pair(m_fileStamp->modifiedSeconds, m_fileStamp->modifiedNanoseconds)
                   > std::pair(copied->modifiedSeconds, copied->modifiedNanoseconds)) {
            m_fileStamp->modifiedSeconds = copied->modifiedSeconds;
            m_fileStamp->modifiedNanoseconds = copied->modifiedNanoseconds;
        }
    }
    CDocument::SetModifiedFlag(TRUE);
    return TRUE;
}

BOOL CDocument::ReadDocumentFile(const QString& source, const QString& fullPath)
{
    m_bFailureReported = false;
    CFile file;
    CFileException openError;
    if (!file.Open(source, CFile::modeRead | CFile::shareDenyWrite, &openError)) {
        ReportSaveLoadException(source, openError, FALSE);
        return FALSE;
    }
    // Taken before reading: a change made while the file is read counts.
    const std::optional<FileStamp> stamp = StampOf(source);

    auto fail = [&](const CException& error) {
        file.Abort();
        DeleteContents();
        ClearPathName();
        SetModifiedFlag(FALSE);
        ReportSaveLoadException(source, error, FALSE);
        return FALSE;
    };

    DeleteContents();
    try {
        SerializeThrough(*this, file, CArchive::load, fullPath);
        file.Close();
    } catch (const CException& error) {
        return fail(error);
    } catch (const std::bad_alloc&) {
        return fail(CMemoryException());
    }

    SetPathName(fullPath);
    m_fileStamp = stamp;
    SetModifiedFlag(FALSE);
    return TRUE;
}

std::optional<CDocument::FileStamp> CDocument::StampOf(const QString& fullPath)
{
    struct stat info
    {};
    if (fullPath.isEmpty() || ::stat(fullPath.toUtf8().constData(), &info) != 0)
        return std::nullopt;
    FileStamp stamp;
    stamp.path = fullPath;
    stamp.size = static_cast<long long>(info.st_size);
    stamp.modifiedSeconds = static_cast<long long>(info.st_mtim.tv_sec);
    stamp.modifiedNanoseconds = static_cast<long long>(info.st_mtim.tv_nsec);
    return stamp;
}

void CDocument::RememberFileStamp()
{
    m_fileStamp = StampOf(m_strPathName);
}

BOOL CDocument::MayReplaceFile(const QString& fullPath)
{
    if (!m_fileStamp || m_fileStamp->path != fullPath)
        return TRUE;
    const std::optional<FileStamp> now = StampOf(fullPath);
    // A file removed since has nobody's work in it.
    if (!now || now->SameFileState(*m_fileStamp))
        return TRUE;
    return DocumentPrompts().AskToReplaceChangedFile(fullPath) ? TRUE : FALSE;
}

BOOL CDocument::OnSaveDocument(const QString& path)
{
    m_bFailureReported = false;
    if (path.isEmpty()) {
        ReportSaveLoadException(path, CFileException(CFileException::badPath, ENOENT), TRUE);
        return FALSE;
    }
    const QString fullPath = absoluteDocumentPath(path);
    try {
        // Refused before anyone is asked whether to replace it.
        kwvd::CheckReplaceableTarget(fullPath);
    } catch (const CFileException& error) {
        ReportSaveLoadException(fullPath, error, TRUE);
        return FALSE;
    }
    if (!MayReplaceFile(fullPath))
        return FALSE;
    try {
        WriteDocumentFile(path, fullPath);
    } catch (const CException& error) {
        ReportSaveLoadException(fullPath, error, TRUE);
        return FALSE;
    } catch (const std::bad_alloc&) {
        ReportSaveLoadException(fullPath, CMemoryException(), TRUE);
        return FALSE;
    }

    if (fullPath == m_strPathName)
        RememberFileStamp();
    SetModifiedFlag(FALSE);
    return TRUE;
}

void CDocument::WriteDocumentFile(const QString& path, const QString& fullPath)
{
    kwvd::SaveFileReplacing(path, [&](CFile& file) { SerializeThrough(*this, file, CArchive::store, fullPath); });
}

bool CDocument::StoreCopy(const QString& path) noexcept
{
    try {
        // Names the document holds relative to its folder are written as
        // from its own file.
        WriteDocumentFile(path, m_strPathName.isEmpty() ? absoluteDocumentPath(path) : m_strPathName);
        return true;
    } catch (...) {
        return false;
    }
}

void CDocument::OnCloseDocument()
{
    const std::vector<CView*> views = m_views;
    for (CView* view : views)
        RemoveView(view);
    DeleteContents();
}

BOOL CDocument::SaveModified()
{
    if (!IsModified())
        return TRUE;

    QString name = GetTitle();
    if (name.isEmpty())
        name = QFileInfo(GetPathName()).fileName();
    if (name.isEmpty())
        name = kUntitled;

    switch (DocumentPrompts().AskToSave(name)) {
    case DocumentPrompter::SaveChoice::Save:
        return DoFileSave();
    case DocumentPrompter::SaveChoice::Discard:
        return TRUE;
    case DocumentPrompter::SaveChoice::Cancel:
        break;
    }
    return FALSE;
}

BOOL CDocument::DoSave(const QString& path, BOOL replace)
{
    QString target = path;
    if (target.isEmpty()) {
        QString proposed = GetTitle();
        if (proposed.isEmpty())
            proposed = kUntitled;
        // A title may hold characters a file name cannot.
        proposed.replace(QLatin1Char('/'), QLatin1Char('_'));
        proposed.remove(QChar(0));
        if (!m_strDefaultExt.isEmpty() && !proposed.contains(QLatin1Char('.')))
            proposed += QLatin1Char('.') + m_strDefaultExt;

        target = DocumentPrompts().ChooseSavePath(proposed, m_strFilter, m_strDefaultExt);
        if (target.isEmpty())
            return FALSE;
    }

    if (!OnSaveDocument(target))
        return FALSE;
    if (replace) {
        SetPathName(target);
        RememberFileStamp();
    }
    return TRUE;
}

BOOL CDocument::DoFileSave()
{
    // A file marked read-only is not written over: the save goes on to the
    // Save As chooser, with the document's name proposed. So does Yes to
    // the question before a modified document closes.
    // The permission bits, not what this user may do: root may write any
    // file, yet one marked read-only is meant to stay as it is.
    const QString path = GetPathName();
    const QFileDevice::Permissions permissions = QFile::permissions(path);
    const bool readOnly =
        !path.isEmpty() && QFileInfo::exists(path)
        && (!(permissions & QFileDevice::WriteUser)
            || !(permissions & (QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther)));
    return DoSave(readOnly ? QString() : path, TRUE);
}

void CDocument::ReportSaveLoadException(const QString& path, const CException& error, BOOL saving)
{
    if (m_bFailureReported)
        return;
    DocumentPrompts().ReportSaveLoadException(path, error, saving != FALSE);
}

void CDocument::Serialize(CArchive&) {}
