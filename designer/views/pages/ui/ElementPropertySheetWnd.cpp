#include "designer/views/pages/ui/ElementPropertySheetWnd.h"

#include "designer/document/RegisteredMessages.h"
#include "designer/views/pages/ElementPageStrings.h"
#include "designer/views/pages/ElementPropPage.h"
#include "designer/views/pages/GeneralPropPage.h"
#include "designer/views/pages/ui/ElementPageTable.h"
#include "designer/views/pages/ui/ElementPropPageView.h"
#include "designer/views/pages/ui/GeneralPropPageView.h"
#include "platform/app/ScreenFit.h"
#include "platform/help/HelpWindow.h"
#include "platform/ui/StringTable.h"
#include "platform/ui/qt/DialogBinder.h"

#include <QApplication>
#include <QCloseEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScreen>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <utility>

namespace {

// The placeholder's one static text.
class CPlaceholderView : public CElementPropPageView
{
public:
    CPlaceholderView(CElementPropPage& page, QWidget* parent) : CElementPropPageView(page, parent)
    {
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(Label(CGeneralPropPage::IDC_STATIC_TEXT), 0, Qt::AlignCenter);
        InitDialog();
    }
};

CElementPropPageView* MakePageView(CElementPropPage& page, QWidget* parent)
{
    if (page.GetDialogId() == CElementPropertySheet::PlaceholderDialog)
        return new CPlaceholderView(page, parent);
    if (auto* general = dynamic_cast<CGeneralPropPage*>(&page))
        return new CGeneralPropPageView(*general, parent);
    return CElementPageTable::Instance().MakeView(page, parent);
}

// A key the user types into a field, or Delete: no Ctrl, Alt or Meta.
bool IsBareKey(const QKeyEvent& key)
{
    if ((key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) != 0)
        return false;
    if (key.key() == Qt::Key_Delete || key.key() == Qt::Key_Backspace)
        return true;
    const QString text = key.text();
    return !text.isEmpty() && text.at(0).isPrint();
}

// Keys the user types once the program has shown the sheet for them, but
// before the window manager has activated it, reach the window under it,
// the frame, where letters pick tools and Ctrl+A selects every element.
// They go to the sheet's field instead, until the sheet is activated or
// hidden, the user clicks, or the frame is activated anew (the window
// manager kept the sheet from the keys): each of these ends it, none is
// waited for.
class KeysAheadOfActivation : public QObject
{
public:
    KeysAheadOfActivation(QWidget* sheet, std::function<QWidget*()> target)
        : QObject(sheet), m_sheet(sheet), m_target(std::move(target))
    {
        qApp->installEventFilter(this);
    }

    void End()
    {
        m_ended = true;
        deleteLater();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::MouseButtonPress || type == QEvent::NonClientAreaMouseButtonPress) {
            if (event->spontaneous())
                End();
            return false;
        }
        if (type == QEvent::WindowActivate && watched == m_sheet->parentWidget()) {
            End();
            return false;
        }
        if ((type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride)
            || !event->spontaneous() || m_ended)
            return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget == nullptr || widget->window() != m_sheet->parentWidget()
            || QApplication::activeModalWidget() != nullptr || QApplication::activePopupWidget() != nullptr)
            return false;
        QWidget* target = m_target();
        if (target == nullptr)
            return false;
        if (type == QEvent::ShortcutOverride) {
            // Not the frame's shortcut: the field's key.
            event->accept();
            return true;
        }
        const auto* key = static_cast<QKeyEvent*>(event);
        QKeyEvent copy(type, key->key(), key->modifiers(), key->nativeScanCode(), key->nativeVirtualKey(),
                       key->nativeModifiers(), key->text(), key->isAutoRepeat(), key->count());
        QCoreApplication::sendEvent(target, &copy);
        return true;
    }

private:
    QWidget* m_sheet;
    std::function<QWidget*()> m_target;
    bool m_ended = false;
};

// The page's tab: an empty holder until the view is made.
QWidget* ViewIn(QWidget* holder)
{
    return holder != nullptr ? holder->findChild<QWidget*>(QStringLiteral("pageView"), Qt::FindDirectChildrenOnly)
                             : nullptr;
}

} // namespace

CElementPropertySheetWnd::CElementPropertySheetWnd(CElementPropertySheet& sheet, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_sheet(sheet), m_tabs(new QTabWidget(this)), m_pin(new QToolButton(this))
{
    RegisterElementPageStrings();
    setObjectName(QStringLiteral("PropertySheet"));
    setWindowTitle(LoadResString(ElementPageString::SheetCaption));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(m_tabs);
    m_pin->setObjectName(QString::number(CElementPropertySheet::PinButton));
    m_pin->setText(QStringLiteral("Pin"));
    m_pin->setAutoRaise(true);
    connect(m_pin, &QToolButton::clicked, this, [this] { m_sheet.TogglePin(); });
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int index) { OnCurrentChanged(index); });
    PinChanged();
    // The window manager gives a tool window no activation back when a
    // dialog opened from it closes.
    ReturnFocusAfterDialogs(this);
    resize(460, 320);
    hide();
    if (parent != nullptr)
        parent->installEventFilter(this);
}

CElementPropertySheetWnd::~CElementPropertySheetWnd()
{
    // Removing a page moves the focus out of its fields, which would apply
    // them to a document the program may have closed already.
    for (int index = 0; index < m_tabs->count(); ++index) {
        if (auto* view = dynamic_cast<CElementPropPageView*>(PageView(index)))
            view->StopNotifying();
    }
    ClearPages();
}

QPixmap CElementPropertySheetWnd::PinBitmap(int id)
{
    // A drawing pin, upright when pinned and lying when not; pressed darker.
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool pinned = id == IDB_PINNED || id == IDB_PINNED_DOWN;
    const bool down = id == IDB_PINNED_DOWN || id == IDB_UNPINNED_DOWN;
    painter.setPen(QPen(down ? QColor(40, 40, 40) : QColor(90, 90, 90), 1.5));
    painter.setBrush(down ? QColor(150, 30, 30) : QColor(210, 60, 60));
    if (pinned) {
        painter.drawLine(QPointF(8, 9), QPointF(8, 15));
        painter.drawRect(QRectF(5, 2, 6, 5));
        painter.drawLine(QPointF(3, 8), QPointF(13, 8));
    } else {
        painter.drawLine(QPointF(1, 8), QPointF(7, 8));
        painter.drawRect(QRectF(9, 5, 5, 6));
        painter.drawLine(QPointF(8, 3), QPointF(8, 13));
    }
    return pixmap;
}

QWidget* CElementPropertySheetWnd::PageView(int index) const
{
    return ViewIn(m_tabs->widget(index));
}

void CElementPropertySheetWnd::ClearPages()
{
    const QScopedValueRollback<bool> changing(m_changingPages, true);
    while (m_tabs->count() > 0) {
        QWidget* holder = m_tabs->widget(m_tabs->count() - 1);
        m_tabs->removeTab(m_tabs->count() - 1);
        delete holder;
    }
}

void CElementPropertySheetWnd::PagesChanged()
{
    {
        const QScopedValueRollback<bool> changing(m_changingPages, true);
        ClearPages();
        for (int i = 0; i < m_sheet.GetPageCount(); ++i) {
            auto* holder = new QWidget;
            new QVBoxLayout(holder);
            holder->layout()->setContentsMargins(0, 0, 0, 0);
            m_tabs->addTab(holder, m_sheet.GetPage(i)->GetTitle());
        }
    }
}

int CElementPropertySheetWnd::ActivePage() const
{
    return m_tabs->currentIndex();
}

void CElementPropertySheetWnd::ActivatePage(int index)
{
    if (m_tabs->currentIndex() != index)
        m_tabs->setCurrentIndex(index);
    else
        OnCurrentChanged(index);
}

void CElementPropertySheetWnd::OnCurrentChanged(int index)
{
    if (m_changingPages)
        return;
    CElementPropPage* page = m_sheet.GetPage(index);
    QWidget* holder = m_tabs->widget(index);
    if (page == nullptr || holder == nullptr)
        return;
    auto* view = static_cast<CElementPropPageView*>(ViewIn(holder));
    if (view == nullptr) {
        view = MakePageView(*page, holder);
        if (view == nullptr)
            return;
        view->setObjectName(QStringLiteral("pageView"));
        holder->layout()->addWidget(view);
    }
    view->Activate();
}

QPoint CElementPropertySheetWnd::DefaultPlace() const
{
    // Where it covers neither pane's work: beside the frame when the screen
    // has room there, else inside the frame at the right of its panes,
    // below the menu and tool bars and clear of the explorer.
    const QWidget* frame = parentWidget();
    if (frame == nullptr)
        return pos();
    const QRect outer = frame->frameGeometry();
    const QSize size = FrameSize();
    const int top = outer.top() + outer.height() / 6;
    if (outer.right() + kDefaultMargin + size.width() <= Available().right() + 1)
        return Fitted({outer.right() + 1 + kDefaultMargin, top});
    if (outer.left() - kDefaultMargin - size.width() >= Available().left())
        return Fitted({outer.left() - kDefaultMargin - size.width(), top});
    if (const auto* main = qobject_cast<const QMainWindow*>(frame); main != nullptr && main->centralWidget()) {
        const QWidget* panes = main->centralWidget();
        const QPoint corner = panes->mapToGlobal(QPoint(panes->width(), 0));
        // Before the window manager has framed the sheet, a place is the
        // place of its inside: its title bar comes above it.
        const int titleBar = frameGeometry() == geometry() ? style()->pixelMetric(QStyle::PM_TitleBarHeight) : 0;
        return Fitted({std::max(panes->mapToGlobal(QPoint(0, 0)).x(), corner.x() - kDefaultMargin - size.width()),
                       corner.y() + kDefaultMargin + titleBar});
    }
    return Fitted({frame->mapToGlobal(QPoint(0, 0)).x(), top});
}

QRect CElementPropertySheetWnd::Available() const
{
    const QWidget* frame = parentWidget();
    const QScreen* where = frame != nullptr ? frame->screen() : screen();
    if (where != nullptr)
        return where->availableGeometry();
    return frame != nullptr ? frame->frameGeometry() : frameGeometry();
}

QSize CElementPropertySheetWnd::FrameSize() const
{
    return frameGeometry().size().expandedTo(size());
}

QPoint CElementPropertySheetWnd::Fitted(QPoint place) const
{
    return FitWithin(Available(), FrameSize(), place);
}

void CElementPropertySheetWnd::PlaceDefault()
{
    m_defaultPlace = DefaultPlace();
    move(*m_defaultPlace);
}

bool CElementPropertySheetWnd::AtDefaultPlace() const
{
    // The window manager may shift a window by its decoration once shown.
    constexpr int kDecoration = 48;
    return m_defaultPlace && (pos() - *m_defaultPlace).manhattanLength() <= kDecoration;
}

void CElementPropertySheetWnd::FollowFrame()
{
    // A place the program gave follows the frame's new size; the user's own
    // stays where the user put it.
    if (isVisible() && AtDefaultPlace())
        PlaceDefault();
}

bool CElementPropertySheetWnd::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && (event->type() == QEvent::Resize || event->type() == QEvent::WindowStateChange))
        QMetaObject::invokeMethod(
            this, [this] { FollowFrame(); }, Qt::QueuedConnection);
    return QWidget::eventFilter(watched, event);
}

void CElementPropertySheetWnd::ShowWindow()
{
    show();
    raise();
    activateWindow();
    if (!isActiveWindow() && m_keysAhead.isNull()) {
        m_keysAhead = new KeysAheadOfActivation(this, [this]() -> QWidget* {
            FocusPage();
            QWidget* focus = focusWidget();
            return focus != nullptr && focus->isVisible() && focus->isEnabled() ? focus : nullptr;
        });
    }
}

void CElementPropertySheetWnd::EndKeysAhead()
{
    if (auto* keys = static_cast<KeysAheadOfActivation*>(m_keysAhead.data()))
        keys->End();
}

void CElementPropertySheetWnd::ShowWindowNoActivate()
{
    const bool before = testAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_ShowWithoutActivating, true);
    show();
    setAttribute(Qt::WA_ShowWithoutActivating, before);
}

void CElementPropertySheetWnd::HideWindow()
{
    // Before the focus leaves the refused field, which reports what it
    // reads when left.
    PutBackRefusedValues();
    hide();
}

bool CElementPropertySheetWnd::ApplyFieldBeingLeft()
{
    auto* view = static_cast<CElementPropPageView*>(PageView(m_tabs->currentIndex()));
    return isVisible() && view != nullptr && view->ApplyFieldBeingLeft();
}

bool CElementPropertySheetWnd::PutBackRefusedValues()
{
    bool any = false;
    for (int i = 0; i < m_tabs->count(); ++i) {
        if (auto* view = static_cast<CElementPropPageView*>(PageView(i)))
            any = view->PutBackRefusedValue() || any;
    }
    return any;
}

void CElementPropertySheetWnd::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && PutBackRefusedValues()) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void CElementPropertySheetWnd::showEvent(QShowEvent* event)
{
    // A window shown again without a position of its own is placed anew by
    // the window manager: the user's place is given back explicitly, by
    // every road that shows the sheet (the frame's minimise and restore too).
    if (!event->spontaneous()) {
        if (m_place)
            move(*m_place);
        else
            PlaceDefault();
        m_shownNotYetActive = true;
    }
    QWidget::showEvent(event);
}

void CElementPropertySheetWnd::hideEvent(QHideEvent* event)
{
    EndKeysAhead();
    // A place the program gave is given anew at the next show, for the
    // frame as it is then.
    if (!event->spontaneous()) {
        if (AtDefaultPlace())
            m_place.reset();
        else
            m_place = pos();
    }
    QWidget::hideEvent(event);
}

void CElementPropertySheetWnd::PinChanged()
{
    const bool pinned = m_sheet.IsPinned();
    QIcon icon;
    icon.addPixmap(PinBitmap(pinned ? IDB_PINNED : IDB_UNPINNED), QIcon::Normal, QIcon::Off);
    icon.addPixmap(PinBitmap(pinned ? IDB_PINNED_DOWN : IDB_UNPINNED_DOWN), QIcon::Active, QIcon::On);
    m_pin->setIcon(icon);
    m_pin->setToolTip(QStringLiteral("Pin"));
    m_pin->update();
}

QRect CElementPropertySheetWnd::NormalRect() const
{
    // Its top-left is what MoveTo takes back: the frame's corner, as the
    // user placed it. A sheet never shown this run has the place it would
    // take, not the screen's corner.
    QPoint topLeft = pos();
    if (!isVisible() && !m_place)
        topLeft = DefaultPlace();
    return QRect(topLeft, size());
}

void CElementPropertySheetWnd::MoveTo(QPoint topLeft)
{
    // A place kept on a larger screen must not leave the sheet out of reach.
    m_place = Fitted(topLeft);
    m_defaultPlace.reset();
    move(*m_place);
}

void CElementPropertySheetWnd::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    PlacePin();
}

void CElementPropertySheetWnd::PlacePin()
{
    // Left = client right - 21, top 4, right = client right, bottom 24.
    m_pin->setGeometry(width() - 21, 4, 21, 20);
    m_pin->raise();
}

bool CElementPropertySheetWnd::event(QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride && IsBareKey(*static_cast<QKeyEvent*>(event))) {
        // Qt lends a tool window's keys to its parent's shortcuts: a digit
        // or Delete on a button of a page would pick a drawing tool or
        // delete the element in the frame.
        event->accept();
        return true;
    }
    if (event->type() == RegisteredMessages::SerializeLayout()) {
        m_sheet.OnSerializeLayout(static_cast<int>(static_cast<CRegisteredMessageEvent*>(event)->WParam()));
        return true;
    }
    return QWidget::event(event);
}

void CElementPropertySheetWnd::closeEvent(QCloseEvent* event)
{
    event->ignore();
    // As when the user turns away: a refused value keeps the sheet.
    if (!ApplyFieldBeingLeft())
        m_sheet.OnClose();
}

void CElementPropertySheetWnd::FocusPage()
{
    auto* view = static_cast<CElementPropPageView*>(PageView(m_tabs->currentIndex()));
    const QWidget* focus = focusWidget();
    if (view != nullptr && (focus == nullptr || !view->isAncestorOf(focus)))
        view->FocusFirstField();
}

void CElementPropertySheetWnd::FocusPageOnActivation()
{
    if (isActiveWindow())
        FocusPage();
}

void CElementPropertySheetWnd::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        EndKeysAhead();
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && std::exchange(m_shownNotYetActive, false)) {
        // The page asked for the focus while the window manager had not
        // activated the window yet; Qt then gives it to the tab bar, the
        // first in the chain, where typed keys do nothing and shortcuts
        // reach the frame. Once Qt has placed it.
        QMetaObject::invokeMethod(
            this, [this] { FocusPageOnActivation(); }, Qt::QueuedConnection);
    }
    if (event->type() == QEvent::ActivationChange && !isActiveWindow()) {
        // Only another window of the program takes the sheet's place. While
        // the window manager moves or resizes the sheet by its frame it holds
        // the keyboard, and no window of the program is active meanwhile.
        // Nor is it left while the window manager hands the activation
        // around after a box that refused a value of a page: the sheet asks
        // for it back.
        // A value the field being left refuses keeps the sheet, on its
        // element, for the user to put it right.
        // Help read beside the sheet leaves it as it is, the edit too.
        const QWidget* now = QApplication::activeWindow();
        if (now != nullptr && now != this && now != kwvd::ShownHelpWindow() && !AwaitsActivationAfterRefusal(this)
            && !ApplyFieldBeingLeft())
            m_sheet.OnDeactivate();
    }
    if (event->type() == QEvent::LanguageChange)
        setWindowTitle(LoadResString(ElementPageString::SheetCaption));
    QWidget::changeEvent(event);
}

std::unique_ptr<CElementPropertySheet> CElementPropertySheetWnd::Create(IDesignFrame* frame, QWidget* parent)
{
    auto sheet = std::make_unique<CElementPropertySheet>(frame, CElementPageTable::Instance());
    sheet->SetWindow(std::make_unique<CElementPropertySheetWnd>(*sheet, parent));
    return sheet;
}
