#include "faxclient/ui/ThumbnailWnd.h"

#include "faxclient/ui/FaxView.h"
#include "faxclient/ui/FaxViewBitmap.h"
#include "faxclient/ui/FrameToolWindow.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QTimer>

#include <algorithm>
#include <cmath>

// It takes no keyboard: a click or drag on it leaves the keys with the fax
// view, which scrolls with them.
CThumbnailWnd::CThumbnailWnd(QWidget* owner) : QWidget(owner, Qt::Tool | Qt::WindowDoesNotAcceptFocus)
{
    qApp->installEventFilter(this);
    setObjectName(QStringLiteral("Thumbnail"));
    setWindowTitle(QStringLiteral("Thumbnail"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setGeometry(0, 0, kLargestSide, kLargestSide);
    hide();
}

CThumbnailWnd::~CThumbnailWnd()
{
    qApp->removeEventFilter(this);
}

bool CThumbnailWnd::eventFilter(QObject* watched, QEvent* event)
{
    if ((event->type() == QEvent::Show || event->type() == QEvent::Hide) && watched != this
        && watched->isWidgetType()) {
        const auto* widget = static_cast<const QWidget*>(watched);
        // Looked at once the dialog is up or fully gone.
        if (widget->isWindow() && widget->windowModality() != Qt::NonModal)
            QTimer::singleShot(0, this, [this] { FollowModalWindows(); });
    }
    const QEvent::Type type = event->type();
    const bool followed = type == QEvent::Move || type == QEvent::Resize || type == QEvent::WindowStateChange
                          || type == QEvent::WindowActivate;
    if (followed && m_view != nullptr && watched->isWidgetType()
        && (watched == parentWidget() || watched == FaxWindowOf(m_view))) {
        if (type == QEvent::WindowStateChange) {
            FollowFaxWindow(false);
        } else if (type == QEvent::WindowActivate) {
            if (watched == parentWidget())
                FollowFaxWindow(true);
        } else if (!m_placePending) {
            // A tile or cascade moves and sizes in one pass: placed once after it.
            m_placePending = true;
            QTimer::singleShot(0, this, [this] {
                m_placePending = false;
                if (m_view != nullptr)
                    PlaceBeside(m_view);
            });
        }
    }
    return QWidget::eventFilter(watched, event);
}

QWidget* CThumbnailWnd::FaxWindowOf(CFaxView* view)
{
    for (QWidget* up = view->parentWidget(); up != nullptr && !up->isWindow(); up = up->parentWidget()) {
        if (qobject_cast<QMdiSubWindow*>(up) != nullptr)
            return up;
    }
    return view;
}

void CThumbnailWnd::FollowFaxWindow(bool frameActivated)
{
    const QWidget* frame = parentWidget();
    const QWidget* fax = m_view != nullptr ? FaxWindowOf(m_view) : nullptr;
    const bool seen = fax != nullptr && !fax->isMinimized() && (frame == nullptr || !frame->isMinimized());
    if (!seen) {
        m_hiddenForFrame = true;
        hide();
        return;
    }
    // Shown only with the frame active again: a window that appears while
    // the window manager restores the frame leaves the keyboard nowhere.
    if (!m_hiddenForFrame || (frame != nullptr && !frameActivated && !frame->isActiveWindow()))
        return;
    m_hiddenForFrame = false;
    if (m_shown && !m_hiddenForModal && QApplication::activeModalWidget() == nullptr) {
        PlaceBeside(m_view);
        ShowFrameToolWindow(*this);
    }
}

void CThumbnailWnd::FollowModalWindows()
{
    const QWidget* modal = QApplication::activeModalWidget();
    if (modal != nullptr && modal != this) {
        if (isVisible()) {
            m_hiddenForModal = true;
            hide();
        }
        return;
    }
    if (!m_hiddenForModal)
        return;
    m_hiddenForModal = false;
    if (m_view != nullptr && m_shown)
        ShowFrameToolWindow(*this);
}

void CThumbnailWnd::PlaceBeside(CFaxView* view)
{
    const QWidget* fax = FaxWindowOf(view);
    const QRect page(view->mapToGlobal(QPoint(0, 0)), view->size());
    const QRect window(fax->mapToGlobal(QPoint(0, 0)), fax->size());
    const QScreen* screen = view->screen() != nullptr ? view->screen() : QGuiApplication::primaryScreen();
    const QRect room = screen != nullptr ? screen->availableGeometry() : QRect();
    const int outside = window.left() + window.width();
    int left = page.left() + page.width() - width();
    if (room.isValid() && outside + width() <= room.left() + room.width())
        left = outside;
    move(left, page.top());
}

void CThumbnailWnd::Rebuild(CFaxView* view)
{
    if (view == nullptr || view != m_view)
        return;
    m_image.reset();
    const QImage& display = view->DisplayBitmap();
    if (!display.isNull()) {
        const int width = display.width();
        const int height = display.height();
        if (height < width) {
            m_thumbWidth = kLargestSide;
            m_thumbHeight = std::max(1, static_cast<int>(std::lround(double(kLargestSide) * height / width)));
        } else {
            m_thumbHeight = kLargestSide;
            m_thumbWidth = std::max(1, static_cast<int>(std::lround(double(kLargestSide) * width / height)));
        }
        // Reduced by the view's own scaler: the text stays visible as the
        // page's dark lines instead of falling between sampled pixels.
        const QImage reduced = faxbitmap::StretchMono(display, QSize(m_thumbWidth, m_thumbHeight));
        if (!reduced.isNull())
            m_image.reset(ToolkitImage::FromBitmap(reduced));
    }
    resize(m_thumbWidth, m_thumbHeight);
    update();
}

void CThumbnailWnd::Attach(CFaxView* view, bool show)
{
    const bool newView = view != m_view;
    if (newView) {
        m_view = view;
        m_dragging = false;
    }
    Rebuild(view);
    if (newView && view != nullptr)
        PlaceBeside(view);
    update();
    // A fax with no pages has nothing to show in small: its window says so.
    const bool wanted = show && m_shown && view != nullptr && !view->ShowsNoPages();
    m_hiddenForModal = wanted && QApplication::activeModalWidget() != nullptr;
    // A fax window or frame minimised, or a frame being restored, shows it
    // when it can be seen again (FollowFaxWindow).
    if (wanted && !m_hiddenForModal && !m_hiddenForFrame)
        ShowFrameToolWindow(*this);
    else
        hide();
    if (wanted)
        FollowFaxWindow(false);
}

void CThumbnailWnd::Toggle(CFaxView* view)
{
    m_shown = !m_shown;
    if (view != nullptr)
        Attach(view, m_shown);
}

void CThumbnailWnd::Detach(CFaxView* view)
{
    if (view == nullptr || view != m_view)
        return;
    m_image.reset();
    m_thumbWidth = kLargestSide;
    m_thumbHeight = kLargestSide;
    m_view = nullptr;
    m_dragging = false;
    m_drawnRect = QRect();
    m_hiddenForFrame = false;
    hide();
}

CFaxView* CThumbnailWnd::AttachedView() const
{
    return m_view;
}

QRect CThumbnailWnd::ViewRect() const
{
    if (m_view == nullptr)
        return {};
    const QSize display = m_view->DisplaySize();
    if (display.width() <= 0 || display.height() <= 0)
        return {};
    const QRect visible(m_view->ScrollPosition(), m_view->viewport()->size());
    const double sx = double(m_thumbWidth) / display.width();
    const double sy = double(m_thumbHeight) / display.height();
    const QRect mapped(
        QPoint(static_cast<int>(std::lround(visible.left() * sx)), static_cast<int>(std::lround(visible.top() * sy))),
        QPoint(static_cast<int>(std::lround((visible.right() + 1) * sx)) - 1,
               static_cast<int>(std::lround((visible.bottom() + 1) * sy)) - 1));
    return mapped.intersected(QRect(0, 0, m_thumbWidth, m_thumbHeight));
}

void CThumbnailWnd::DrawViewRect()
{
    const QRect now = ViewRect();
    if (now == m_drawnRect)
        return;
    update(m_drawnRect.adjusted(-1, -1, 1, 1));
    update(now.adjusted(-1, -1, 1, 1));
    m_drawnRect = now;
}

void CThumbnailWnd::paintEvent(QPaintEvent*)
{
    if (m_view == nullptr)
        return;
    QPainter painter(this);
    if (m_image)
        m_image->Draw(&painter, QRect(0, 0, m_thumbWidth, m_thumbHeight));
    m_drawnRect = ViewRect();
    if (m_drawnRect.isEmpty())
        return;
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.setPen(QPen(Qt::white, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(m_drawnRect.adjusted(0, 0, -1, -1));
}

QPointF CThumbnailWnd::ToView(QPointF point) const
{
    if (m_view == nullptr || m_thumbWidth <= 0 || m_thumbHeight <= 0)
        return {};
    const QSize display = m_view->DisplaySize();
    return {point.x() * display.width() / m_thumbWidth, point.y() * display.height() / m_thumbHeight};
}

void CThumbnailWnd::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || m_view == nullptr)
        return;
    if (!ViewRect().contains(event->position().toPoint()))
        return;
    m_dragging = true;
    m_lastDrag = event->position();
}

void CThumbnailWnd::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragging || m_view == nullptr)
        return;
    const QPointF moved = ToView(event->position()) - ToView(m_lastDrag);
    m_lastDrag = event->position();
    const QSize display = m_view->DisplaySize();
    const QSize client = m_view->viewport()->size();
    const int dx = client.width() >= display.width() ? 0 : static_cast<int>(std::lround(moved.x()));
    const int dy = client.height() >= display.height() ? 0 : static_cast<int>(std::lround(moved.y()));
    m_view->ScrollTo(m_view->ScrollPosition() + QPoint(dx, dy));
    m_view->viewport()->update();
    DrawViewRect();
}

void CThumbnailWnd::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_dragging = false;
}
