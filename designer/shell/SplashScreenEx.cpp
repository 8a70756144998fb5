#include "designer/shell/SplashScreenEx.h"

#include <QApplication>
#include <QColor>
#include <QDialog>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QScreen>

namespace {

constexpr int kFadeInMilliseconds = 500;
constexpr int kFadeOutMilliseconds = 200;
constexpr int kTextMargin = 5;

// Fading needs a compositor; without one the window shows and hides at once.
bool CanFade()
{
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

const QColor kTextColour(124, 130, 132);

} // namespace

// The text is in Arial. Asked for a family it does not list, Qt has
// fontconfig substitute and sort every installed face (about 3 ms of the
// start); where Arial is missing, fontconfig's metric twin of it, the face
// that sort puts first, is named at once.
QString CSplashScreenEx::TextFamily()
{
    const QString arial = QStringLiteral("Arial");
    const QString twin = QStringLiteral("Liberation Sans");
    const QStringList installed = QFontDatabase::families();
    return !installed.contains(arial, Qt::CaseInsensitive) && installed.contains(twin) ? twin : arial;
}

QRect CSplashScreenEx::TextRectFor(QSize picture)
{
    return QRect(QPoint(0, 0), picture).adjusted(kTextMargin, kTextMargin, -kTextMargin, -kTextMargin);
}

void CSplashScreenEx::DrawText(QPainter& painter, const QRect& rect, const QString& text)
{
    QFont font(TextFamily(), 16, QFont::Normal, false);
    font.setUnderline(false);
    painter.save();
    painter.setFont(font);
    painter.setPen(kTextColour);
    painter.drawText(rect, Qt::AlignRight | Qt::AlignBottom | Qt::TextSingleLine, text);
    painter.restore();
}

CSplashScreenEx::CSplashScreenEx(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool
                          | Qt::WindowDoesNotAcceptFocus)
{
    setObjectName(QStringLiteral("SplashScreenExClass"));
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_ShowWithoutActivating);
    // The picture covers the whole window: erasing it first does nothing.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::ArrowCursor);
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &CSplashScreenEx::FireTimer);
}

CSplashScreenEx::~CSplashScreenEx()
{
    if (qApp)
        qApp->removeEventFilter(this);
    // A message box of start-up may have taken the splash as its parent
    // while it was the active window; it lives on the caller's stack and
    // must outlive the splash.
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->isWindow())
            child->setParent(nullptr, child->windowFlags());
    }
}

BOOL CSplashScreenEx::Show()
{
    if (m_drawn.isNull() && (!m_drawPicture || m_pictureSize.isEmpty()))
        return FALSE;
    if (!m_drawn.isNull())
        m_pictureSize = m_drawn.size();
    const QSize size = m_pictureSize;
    setFixedSize(size);
    QRect frame(QPoint(0, 0), size);
    if ((m_style & CentreScreen) && screen())
        frame.moveCenter(screen()->geometry().center());
    else if ((m_style & CentreParent) && parentWidget())
        frame.moveCenter(parentWidget()->frameGeometry().center());
    move(frame.topLeft());
    m_textRect = TextRectFor(size);
    // Every window of the program passes here: a box that opens ends the
    // splash, and with HideOnAnyInput any press does.
    qApp->installEventFilter(this);

    if ((m_style & FadeIn) && CanFade()) {
        setWindowOpacity(0.0);
        show();
        m_fade = new QPropertyAnimation(this, "windowOpacity", this);
        m_fade->setDuration(kFadeInMilliseconds);
        m_fade->setStartValue(0.0);
        m_fade->setEndValue(1.0);
        m_fade->start();
    } else {
        show();
    }
    if (m_timeout != 0)
        m_timer.start(m_timeout);
    return TRUE;
}

void CSplashScreenEx::FireTimer()
{
    m_timer.stop();
    Hide();
}

void CSplashScreenEx::Hide()
{
    if (m_hiding)
        return;
    m_hiding = true;
    m_timer.stop();
    if ((m_style & FadeOut) && CanFade() && isVisible()) {
        if (m_fade)
            m_fade->stop();
        auto* fade = new QPropertyAnimation(this, "windowOpacity", this);
        fade->setDuration(kFadeOutMilliseconds);
        fade->setStartValue(windowOpacity());
        fade->setEndValue(0.0);
        connect(fade, &QPropertyAnimation::finished, this, &QWidget::close);
        fade->start();
        return;
    }
    close();
}

void CSplashScreenEx::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!m_drawn.isNull()) {
        painter.drawImage(0, 0, m_drawn);
        return;
    }
    m_drawPicture(painter);
    DrawText(painter, m_textRect, m_text);
}

void CSplashScreenEx::mousePressEvent(QMouseEvent*)
{
    Hide();
}

void CSplashScreenEx::keyPressEvent(QKeyEvent*)
{
    Hide();
}

bool CSplashScreenEx::IsBox(const QObject* object) const
{
    if (object == this || !object->isWidgetType())
        return false;
    const auto* widget = static_cast<const QWidget*>(object);
    return widget->isWindow() && (widget->isModal() || qobject_cast<const QDialog*>(widget) != nullptr);
}

void CSplashScreenEx::EndForBox()
{
    // The splash stays on top of everything: a box of start-up would open
    // beneath it, unseen, with the program waiting for its answer.
    m_timer.stop();
    m_hiding = true;
    if (m_fade)
        m_fade->stop();
    hide();
    close();
}

bool CSplashScreenEx::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Show:
        if (!m_closing && IsBox(watched)) {
            m_closing = true;
            EndForBox();
        }
        break;
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::NonClientAreaMouseButtonPress:
        if (m_style & HideOnAnyInput)
            Hide();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}
