#pragma once
// CQueueView, the view of the queue document inside its CQFrmWnd: the queue
// list covers it. It keeps the list in step with the document (a full
// refill on every update, one row on each record added or replaced),
// carries the queue commands (Fax, Info, Notify, Columns, Font), fits its
// child frame to the columns' width, and keeps its font in the profile's
// section Queue. What the list keeps for the next run (the widths, the sort,
// auto-size) goes back to the main frame when the document closes, or when
// the view goes first.

#include "faxclient/QueueDoc.h"
#include "faxclient/ui/MainFrame.h"
#include "platform/app/CmdTarget.h"
#include "platform/framework/View.h"

#include <QEvent>
#include <QFont>
#include <QPointer>
#include <QWidget>

#include <string>

class CQFrmWnd;
class CQueueListCtrl;

// The view's font as the profile keeps it; height 0 is no font of its own.
struct QueueFontSettings
{
    int height = 0; // negative: the characters' height in pixels
    int weight = 0;
    int italic = 0;
    int underline = 0;
    int pitchAndFamily = 0;
    std::string faceName = "System"; // at most 31 characters

    bool operator==(const QueueFontSettings&) const = default;

    static QueueFontSettings Load();
    void Save() const;
    QFont ToFont(const QFont& systemFont) const;
    static QueueFontSettings FromFont(const QFont& font);
};

class CQueueView : public QWidget, public CView, public CQueueDocObserver, public CCmdTarget, public CClientViewKind
{
public:
    // The narrowest frame the fitting makes.
    static constexpr int kSmallestFrameWidth = 485;

    CQueueView(CMainFrame& frame, CQFrmWnd& parentFrame);
    ~CQueueView() override;

    CQueueDoc* Document() const { return static_cast<CQueueDoc*>(GetDocument()); }
    CQueueListCtrl& List() const { return *m_list; }
    CQFrmWnd& ParentFrame() const { return *m_parentFrame; }

    void OnInitialUpdate();
    void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) override;
    void OnRecordAdded(CQrecord* record) override;
    void OnRecordReplaced(CQrecord* newRecord, CQrecord* oldRecord) override;
    void OnListStateChanged() override;
    void OnDocumentClosing() override;
    void OnDocumentSaving() override;
    ToolbarLayout ViewLayout() const override { return ToolbarLayout::Queue; }

    // The child frame at the MDI area's top left, as wide as the columns.
    void AutoSizeFrame();
    // Command 32772: the font dialog.
    void OnFont();
    void SetViewFont(const QFont& font);
    const QueueFontSettings& FontSettings() const { return m_fontSettings; }
    // The list's state and the font back to the frame and the profile; once.
    void SaveState();
    // The same while the view goes on showing the list.
    void RecordState();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void RegisterCommands();

    QPointer<CMainFrame> m_frame;
    CQFrmWnd* m_parentFrame;
    CQueueListCtrl* m_list;
    QueueFontSettings m_fontSettings;
    bool m_saved = false;
};
