#include "designer/views/DesignView.h"

#include "designer/document/DesignerDoc.h"
#include "designer/document/Page.h"
#include "designer/elements/FormElement.h"

#include <QPaintEvent>
#include <QPainter>
#include <QRegion>

#include <algorithm>
#include <set>
#include <tuple>

// Drawing the page, the elements and what lies over them.

using kwvd::Rect;

namespace {

// The system colours the panes paint with.
const QColor kWorkspaceColour(171, 171, 171);
const QColor kWindowColour(255, 255, 255);

} // namespace

// ---------------------------------------------------------------- drawing

void CDesignView::DrawOverElements(QPainter& /*painter*/, const Rect& /*logicalClip*/, BOOL /*printing*/) {}

void CDesignView::DrawContents(QPainter& painter, const QRect& deviceClip, BOOL printing)
{
    if (deviceClip.isEmpty())
        return;
    const QTransform world = painter.worldTransform();
    CDesignerDoc* doc = GetDesignerDoc();
    const CPage* page = GetPanePage();
    painter.save();
    painter.resetTransform();
    painter.setClipRect(deviceClip);
    painter.fillRect(deviceClip, kWorkspaceColour);
    if (doc == nullptr || !doc->IsReady() || page == nullptr) {
        painter.restore();
        return;
    }
    if (m_pCurrent != nullptr && !doc->ContainsElement(m_pCurrent)) {
        m_pCurrent = nullptr;
        DeleteTracker();
    }

    const QRect pageLogical(0, 0, page->GetPixelWidth(), page->GetPixelHeight());
    const QRect pageDevice = world.mapRect(pageLogical);
    painter.fillRect(pageDevice.intersected(deviceClip), kWindowColour);
    // Nothing is painted over the workspace beside the page.
    QRegion paintable = QRegion(deviceClip).intersected(pageDevice);

    const QRectF logicalClipF = world.inverted().mapRect(QRectF(deviceClip));
    Rect logicalClip = Rect::FromQRect(logicalClipF.toAlignedRect());
    logicalClip.Inflate(1, 1);
    // The frames of covered selected elements drawn so far: a frame only
    // adds its dots, so drawing the same one again changes no pixel.
    std::set<std::tuple<int, int, int, int>> coveredFrames;

    for (CObject* object : doc->GetZOrderList()) {
        CFormElement* e = AsElement(object);
        if (e == nullptr)
            continue;
        Rect logicalRect = GetElementRect(e);
        logicalRect.Normalize();
        // An element with no box on this side (a remark, a variable, the
        // output device) shows nothing here, selected or not, and covers
        // nothing behind it.
        if (logicalRect.IsEmpty())
            continue;
        // The pixels its fill covers: what it hides of those behind it.
        QRect area = CFormElement::DeviceBox(world, logicalRect);
        // An element the ones in front of it cover, or outside what is
        // painted, shows nothing: a page of many elements stacked on few
        // places costs what shows, not what is listed. A selected element's
        // frame is drawn over what lies in front, so it shows wherever the
        // repainted area reaches it, as in a paint of the whole pane.
        const QRect drawn = e->IsSelected() ? area.adjusted(-1, -1, 1, 1) : area;
        const bool shows = e->IsSelected() ? drawn.intersects(deviceClip) : paintable.intersects(drawn);
        if (e != m_pCurrent && !shows)
            continue;
        // Covered, a selected element shows its frame alone, and that only
        // once however many are stacked on the same place.
        if (e != m_pCurrent && e->IsSelected() && !paintable.intersects(drawn)
            && !coveredFrames.emplace(area.left(), area.top(), area.right(), area.bottom()).second)
            continue;
        painter.setClipRegion(paintable);
        painter.setWorldTransform(world);
        painter.setBackground(kWindowColour);
        DrawElement(e, painter);
        painter.resetTransform();

        if (!printing && e == m_pCurrent) {
            if (m_tracker == nullptr)
                m_tracker = std::make_unique<CElementTracker>();
            SetupTracker(*m_tracker, e);
            painter.setClipRegion(paintable);
            m_tracker->Draw(painter);
            area = area.united(m_tracker->GetTrueRect().ToQRect());
        }
        // Selected frames sit one pixel outside the box.
        if (e->IsSelected())
            area.adjust(-1, -1, 1, 1);
        paintable -= QRegion(area);
    }

    painter.setClipRect(deviceClip);
    painter.setWorldTransform(world);
    DrawOverElements(painter, logicalClip, printing);
    painter.resetTransform();

    if (!printing && m_dropEffect != 0)
        DrawFeedbackFrame(painter, DropFeedbackRect());
    if (!printing && m_gesture != nullptr)
        m_gesture->Draw(painter);
    painter.restore();
}

void CDesignView::paintEvent(QPaintEvent* e)
{
    // The window's backing store is the off-screen image: it reaches the
    // screen once the whole paint is done, so nothing flickers and the
    // elements' clip exclusions never show half-done.
    m_removedArea = QRect();
    QPainter p(viewport());
    p.setWorldTransform(ViewTransform());
    DrawContents(p, e->rect(), FALSE);
}
