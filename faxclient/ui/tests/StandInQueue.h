#pragma once
// A queue document standing in for the real one, for the tests of what the
// client's queue template and program do with it: it counts its opens and
// closes, may refuse to open, and writes into the frame's settings as it
// closes, as the queue writes its filter back.

#include "faxclient/ui/ClientApp.h"
#include "faxclient/ui/ClientDocTemplate.h"
#include "faxclient/ui/MainFrame.h"
#include "platform/framework/Document.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>

#include <functional>
#include <memory>

class StandInDocument : public CDocument
{
public:
    static inline int opened = 0;
    static inline int closed = 0;
    static inline bool failOpen = false;
    static inline QString lastPath;
    static inline CMainFrame* frame = nullptr;

    static void Reset()
    {
        opened = 0;
        closed = 0;
        failOpen = false;
        frame = nullptr;
    }

    BOOL OnOpenDocument(const QString& path) override
    {
        ++opened;
        lastPath = path;
        if (failOpen)
            return FALSE;
        SetPathName(path);
        return TRUE;
    }
    void OnCloseDocument() override
    {
        ++closed;
        if (frame != nullptr)
            frame->Settings().Filter = QStringLiteral("CLOSED%1").arg(closed);
        CDocument::OnCloseDocument();
    }
};

// The program's queue template makes stand-in documents, each window
// holding the view makeView gives (a plain widget by default).
inline void UseStandInQueue(CClientApp& app, std::function<QWidget*()> makeView = {})
{
    app.QueueTemplate().SetFactories([] { return std::make_unique<StandInDocument>(); },
                                     [makeView](CDocument&, CMainFrame& frame) {
                                         StandInDocument::frame = &frame;
                                         return frame.MdiArea()->addSubWindow(makeView ? makeView() : new QWidget);
                                     });
}
