#include "faxclient/ui/ClientDocTemplate.h"
#include "faxclient/ui/MainFrame.h"

#include "platform/framework/Document.h"

#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <algorithm>

namespace {

// A closed document on its way out.
class ClosedDocument : public QObject
{
public:
    ClosedDocument(QObject* parent, std::unique_ptr<CDocument> document)
        : QObject(parent), m_document(std::move(document))
    {}

private:
    std::unique_ptr<CDocument> m_document;
};

} // namespace

CClientDocTemplate::CClientDocTemplate(UINT resourceId, QString extension, QObject* parent)
    : QObject(parent), m_resourceId(resourceId), m_extension(std::move(extension))
{}

CClientDocTemplate::~CClientDocTemplate()
{
    CloseAllDocuments();
}

void CClientDocTemplate::SetFactories(DocumentFactory document, WindowFactory window)
{
    m_makeDocument = std::move(document);
    m_makeWindow = std::move(window);
}

CDocument* CClientDocTemplate::OpenDocumentFile(const QString& name, CMainFrame& frame)
{
    if (!IsAvailable())
        return nullptr;
    std::unique_ptr<CDocument> document = m_makeDocument();
    if (!document)
        return nullptr;
    CDocument* opened = document.get();
    m_entries.push_back(Entry{std::move(document), {}});
    // The document opens inside the list, so that one closing itself while
    // it opens finds its entry.
    const BOOL ok = name.isEmpty() ? opened->OnNewDocument() : opened->OnOpenDocument(name);
    if (!ok) {
        CloseDocument(opened);
        return nullptr;
    }
    const auto entry = std::find_if(m_entries.begin(), m_entries.end(),
                                    [opened](const Entry& e) { return e.document.get() == opened; });
    if (entry == m_entries.end())
        return nullptr; // closed while it opened
    QMdiSubWindow* window = m_makeWindow(*opened, frame);
    if (window == nullptr) {
        CloseDocument(opened);
        return nullptr;
    }
    ShowWindow(window, entry->windows);
    return opened;
}

QMdiSubWindow* CClientDocTemplate::OpenNewWindow(CDocument* document, CMainFrame& frame)
{
    const auto entry = std::find_if(m_entries.begin(), m_entries.end(),
                                    [document](const Entry& e) { return e.document.get() == document; });
    if (entry == m_entries.end() || document == nullptr || !IsAvailable())
        return nullptr;
    QMdiSubWindow* window = m_makeWindow(*document, frame);
    if (window == nullptr)
        return nullptr;
    frame.CascadeNewWindow(window);
    ShowWindow(window, entry->windows);
    return window;
}

void CClientDocTemplate::ShowWindow(QMdiSubWindow* window, std::vector<QPointer<QMdiSubWindow>>& windows)
{
    windows.emplace_back(window);
    window->installEventFilter(this);
    connect(window, &QObject::destroyed, this, [this, window] { OnWindowGone(window); });
    window->show();
    if (QMdiArea* area = window->mdiArea())
        area->setActiveSubWindow(window);
}

bool CClientDocTemplate::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Close)
        return QObject::eventFilter(watched, event);
    // The window decides first (its view may refuse); a close it accepts
    // closes the document now, while the frame and its settings are there,
    // not when the window is deleted later.
    QPointer<QObject> window(watched);
    watched->event(event);
    if (event->isAccepted() && window != nullptr)
        OnWindowGone(static_cast<QMdiSubWindow*>(watched));
    return true;
}

void CClientDocTemplate::OnWindowGone(QMdiSubWindow* window)
{
    for (Entry& entry : m_entries) {
        auto& windows = entry.windows;
        const auto it = std::find(windows.begin(), windows.end(), window);
        if (it == windows.end())
            continue;
        windows.erase(it);
        windows.erase(std::remove(windows.begin(), windows.end(), nullptr), windows.end());
        if (windows.empty())
            CloseDocument(entry.document.get());
        return;
    }
}

void CClientDocTemplate::CloseDocument(CDocument* document)
{
    const auto it = std::find_if(m_entries.begin(), m_entries.end(),
                                 [document](const Entry& e) { return e.document.get() == document; });
    if (it == m_entries.end() || document == nullptr)
        return;
    // Out of the list first: what the close does may bring a second request.
    Entry entry = std::move(*it);
    m_entries.erase(it);
    entry.document->OnCloseDocument();
    for (const QPointer<QMdiSubWindow>& window : entry.windows) {
        if (window == nullptr)
            continue;
        window->disconnect(this);
        window->removeEventFilter(this);
        window->hide();
        window->deleteLater();
    }
    // Deferred deletions run in the order they were asked for, and never
    // inside a loop nested deeper than this call: the windows go first, and
    // nothing still running for them or the document loses its object.
    auto* holder = new ClosedDocument(this, std::move(entry.document));
    holder->deleteLater();
}

void CClientDocTemplate::CloseAllDocuments()
{
    while (!m_entries.empty())
        CloseDocument(m_entries.back().document.get());
}

std::vector<CDocument*> CClientDocTemplate::Documents() const
{
    std::vector<CDocument*> documents;
    for (const Entry& entry : m_entries)
        documents.push_back(entry.document.get());
    return documents;
}

std::vector<QMdiSubWindow*> CClientDocTemplate::WindowsOf(const CDocument* document) const
{
    std::vector<QMdiSubWindow*> windows;
    for (const Entry& entry : m_entries) {
        if (entry.document.get() != document)
            continue;
        for (const QPointer<QMdiSubWindow>& window : entry.windows)
            if (window != nullptr)
                windows.push_back(window);
    }
    return windows;
}
