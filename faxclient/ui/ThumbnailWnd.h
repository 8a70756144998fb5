#pragma once
// CThumbnailWnd, "Thumbnail": a small tool window of the main window that
// shows the whole display of the fax view last activated, at most 200
// pixels on its longer side, with the part the view shows outlined in
// inverted colours. Dragging the outline scrolls the view. The main frame
// owns it; it is made hidden with the frame, hidden while no fax view is
// active and while a modal dialog is open (it comes back when that closes),
// and it opens beside its view's page, right of the fax window where the
// screen has room, else inside the window's right edge. It follows the fax
// window: placed again when that window or the frame moves or is resized
// (tiled, cascaded), hidden while either is minimised, and back once the
// fax window is restored and the frame active again.

#include "platform/app/imaging/ToolkitImage.h"

#include <QPointer>
#include <QRect>
#include <QWidget>

class CFaxView;

class CThumbnailWnd : public QWidget
{
public:
    static constexpr int kLargestSide = 200;

    explicit CThumbnailWnd(QWidget* owner);
    ~CThumbnailWnd() override;

    // For the attached view only: the thumbnail of its display, sized to it.
    void Rebuild(CFaxView* view);
    // view becomes the attached one (the window at its top left); shown when
    // show and the shown flag are both set, else hidden.
    void Attach(CFaxView* view, bool show);
    // The shown flag inverted; with a view, attached with it.
    void Toggle(CFaxView* view);
    // For the attached view only: no image, no view, hidden.
    void Detach(CFaxView* view);
    // The outline moved to the view's visible part.
    void DrawViewRect();

    // Out of line: QPointer needs the whole class to give the pointer.
    CFaxView* AttachedView() const;
    bool ShownFlag() const { return m_shown; }
    QSize ThumbnailSize() const { return {m_thumbWidth, m_thumbHeight}; }
    const ToolkitImage* Image() const { return m_image.get(); }
    // The view's visible part in thumbnail coordinates.
    QRect ViewRect() const;
    bool IsDragging() const { return m_dragging; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // A thumbnail point in the view's display coordinates.
    QPointF ToView(QPointF point) const;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Hidden while a modal window other than itself is open, shown again
    // after when it should be.
    void FollowModalWindows();
    void PlaceBeside(CFaxView* view);
    // The child window of the main window that holds view (view itself when
    // it has none).
    static QWidget* FaxWindowOf(CFaxView* view);
    // Hidden while the fax window or the frame is minimised; shown again
    // when both can be seen and the frame is active.
    void FollowFaxWindow(bool frameActivated);

    ToolkitImagePtr m_image;
    QPointer<CFaxView> m_view;
    int m_thumbWidth = kLargestSide;
    int m_thumbHeight = kLargestSide;
    QRect m_drawnRect;
    bool m_dragging = false;
    QPointF m_lastDrag;
    bool m_shown = true;
    bool m_hiddenForModal = false;
    bool m_hiddenForFrame = false;
    bool m_placePending = false;
};
