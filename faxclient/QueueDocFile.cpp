// The queue document's file and what it keeps between runs: opening with
// the rows of QUEUE.DVQ and the list asked for at once, the cache written
// whole at close, the user's list choice and monitoring kept in the
// settings.

#include "faxclient/QueueDoc.h"

#include "faxclient/ClientSettings.h"
#include "faxclient/FaxHostConversation.h"
#include "faxclient/Qrecord.h"
#include "faxclient/QueueDocPeers.h"

#include "platform/framework/Archive.h"
#include "platform/framework/Cp1252.h"
#include "platform/framework/SafeFileSave.h"

#include <QFileInfo>

BOOL CQueueDoc::OnNewDocument()
{
    return CDocument::OnNewDocument();
}

BOOL CQueueDoc::OnOpenDocument(const QString& path)
{
    if (m_conversation == nullptr || m_settings == nullptr)
        return FALSE;
    m_conversation->SetQueueDocument(this);
    bool loaded = false;
    if (m_settings->CacheQueue != 0 && QFileInfo(path).isFile())
        loaded = CDocument::OnOpenDocument(path) != FALSE;
    // A cache that cannot be read has been reported; the queue starts empty
    // and a new cache replaces it at close.
    if (!loaded)
        OnNewDocument();
    // A cache marked cut holds the beginning of a list: kept, never whole.
    m_rowsWhole = loaded && !m_rowsCut;
    SetPathName(path);

    TakeListChoice(kwvd::ToCp1252(m_settings->Filter), m_settings->Type);
    StartList();
    // A host that cannot be reached, or a program that cannot be started,
    // has been reported: the rows of QUEUE.DVQ show, marked as not
    // connected, and Refresh tries again.
    RequestList();
    return TRUE;
}

void CQueueDoc::OnCloseDocument()
{
    if (m_closing)
        return;
    m_closing = true;
    WriteKeptState();
    m_monitor.reset();
    for (CQueueDocObserver* observer : Observers())
        observer->OnDocumentClosing();
    if (m_conversation != nullptr && m_conversation->QueueDocument() == this)
        m_conversation->ClearQueueDocument();
    if (m_progress)
        m_progress(QString());
    CDocument::OnCloseDocument();
}

void CQueueDoc::SaveKeptState()
{
    if (m_closing)
        return;
    WriteKeptState();
    for (CQueueDocObserver* observer : Observers())
        observer->OnDocumentSaving();
}

void CQueueDoc::WriteKeptState()
{
    if (m_settings == nullptr)
        return;
    if (m_settings->CacheQueue != 0 && !GetPathName().isEmpty())
        SaveCache();
    m_settings->Filter = kwvd::FromCp1252(m_filter);
    m_settings->Type = m_type;
    m_settings->MsgMonitoring = m_monitoring ? 1 : 0;
    m_settings->MsgMonMins = static_cast<int>((m_monitorInterval % 3600) / 60);
    m_settings->MsgMonSecs = static_cast<int>(m_monitorInterval % 60);
}

void CQueueDoc::CloseFromConversation()
{
    if (m_closeHandler)
        m_closeHandler();
    else
        OnCloseDocument();
}

void CQueueDoc::SaveCache()
{
    // Rows of a list cut short would stand in QUEUE.DVQ as the whole queue;
    // the beginning of a list too long to ask for goes marked as cut.
    if (!m_rowsWhole && !m_rowsCut)
        return;
    const QString path = GetPathName();
    try {
        // The host holds the list; a power cut that undoes the rename shows
        // the rows written before until the list arrives again.
        kwvd::SaveFileReplacing(
            path,
            [this, &path](CFile& file) {
                CArchive ar(&file, CArchive::store, kCacheWriteBlock);
                ar.SetFilePath(path);
                ar.m_pDocument = this;
                Serialize(ar);
                ar.Close();
            },
            kwvd::SaveDurability::FileOnly);
    } catch (const CException& error) {
        ReportSaveLoadException(path, error, TRUE);
    }
}

void CQueueDoc::DeleteContents()
{
    m_records.clear();
    m_leftRows.clear();
    m_pruned = false;
    m_listed.clear();
    m_positionsKnown = false;
}
