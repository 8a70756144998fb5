#pragma once
// A multiple-document template of the client: which document it makes
// (resource id 3 the queue, 4 a fax) and the child window it shows the
// document in, inside the main frame's MDI area. The template owns the
// documents it opened. A document closes when the last of its child windows
// closes, when its owner asks (CloseDocument: a document that must close
// itself, a fax whose request failed) or when the program ends; closing runs
// the document's OnCloseDocument, lets its windows go and deletes it once
// control is back in the event loop, so a document may ask from inside its
// own code.
//
// A template without its factories makes nothing: the commands that would
// open its kind of document stay disabled.

#include "platform/framework/Types.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class CDocument;
class CMainFrame;
class QMdiSubWindow;

class CClientDocTemplate : public QObject
{
public:
    using DocumentFactory = std::function<std::unique_ptr<CDocument>()>;
    // The child window with the document's view, added to the frame's MDI
    // area; null when it could not be made.
    using WindowFactory = std::function<QMdiSubWindow*(CDocument&, CMainFrame&)>;

    CClientDocTemplate(UINT resourceId, QString extension, QObject* parent = nullptr);
    ~CClientDocTemplate() override;
    CClientDocTemplate(const CClientDocTemplate&) = delete;
    CClientDocTemplate& operator=(const CClientDocTemplate&) = delete;

    void SetFactories(DocumentFactory document, WindowFactory window);
    bool IsAvailable() const { return m_makeDocument && m_makeWindow; }
    UINT ResourceId() const { return m_resourceId; }
    const QString& Extension() const { return m_extension; }

    // A new document opened on name (a file's path, or a fax's key), shown in
    // a new child window of frame. Null when the template is not available,
    // the document did not open (nothing is left of it) or its window could
    // not be made (the document is closed again).
    CDocument* OpenDocumentFile(const QString& name, CMainFrame& frame);
    // Another child window on an open document of this template, shown and
    // active; null when the document is not this template's or no window
    // could be made.
    QMdiSubWindow* OpenNewWindow(CDocument* document, CMainFrame& frame);
    // Closes document now and deletes it later; a document this template
    // does not hold (or holds no longer) is left alone.
    void CloseDocument(CDocument* document);
    // Every document, newest last.
    void CloseAllDocuments();
    // The open documents in the order they were opened.
    std::vector<CDocument*> Documents() const;
    // The child windows showing document.
    std::vector<QMdiSubWindow*> WindowsOf(const CDocument* document) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Entry
    {
        std::unique_ptr<CDocument> document;
        std::vector<QPointer<QMdiSubWindow>> windows;
    };

    void OnWindowGone(QMdiSubWindow* window);
    // The window joins the document's entry and is shown, active.
    void ShowWindow(QMdiSubWindow* window, std::vector<QPointer<QMdiSubWindow>>& windows);

    UINT m_resourceId;
    QString m_extension;
    DocumentFactory m_makeDocument;
    WindowFactory m_makeWindow;
    std::vector<Entry> m_entries;
};
