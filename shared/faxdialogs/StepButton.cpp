#include "shared/faxdialogs/StepButton.h"

#include <QPainter>

namespace {

constexpr int kBitmapWidth = 15;
constexpr int kBitmapHeight = 13;

enum class StepGlyph {
    Plus,
    Minus
};
enum class StepState {
    Up,
    Down,
    Focus,
    Disabled
};

struct StepBitmapName
{
    const char* name;
    StepGlyph glyph;
    StepState state;
};

constexpr StepBitmapName kStepBitmaps[] = {
    {"AddUp", StepGlyph::Plus, StepState::Up},          {"AddDown", StepGlyph::Plus, StepState::Down},
    {"AddFocus", StepGlyph::Plus, StepState::Focus},    {"SubUp", StepGlyph::Minus, StepState::Up},
    {"SubDown", StepGlyph::Minus, StepState::Down},     {"SubFocus", StepGlyph::Minus, StepState::Focus},
    {"AddDsble", StepGlyph::Plus, StepState::Disabled}, {"SubDsble", StepGlyph::Minus, StepState::Disabled},
};

const QColor kFace(192, 192, 192);
const QColor kLight(255, 255, 255);
const QColor kShadow(128, 128, 128);
const QColor kDark(0, 0, 0);

// A raised (or, pressed, sunken) square with the sign in its middle; the
// sign moves one pixel down and right when pressed, as a pushed key does.
QPixmap DrawStepBitmap(StepGlyph glyph, StepState state)
{
    QImage image(kBitmapWidth, kBitmapHeight, QImage::Format_RGB32);
    image.fill(kFace);
    QPainter painter(&image);
    const int right = kBitmapWidth - 1;
    const int bottom = kBitmapHeight - 1;
    const bool pressed = state == StepState::Down;

    painter.setPen(pressed ? kDark : kLight);
    painter.drawLine(0, 0, right - 1, 0);
    painter.drawLine(0, 0, 0, bottom - 1);
    painter.setPen(pressed ? kLight : kDark);
    painter.drawLine(0, bottom, right, bottom);
    painter.drawLine(right, 0, right, bottom);
    painter.setPen(kShadow);
    if (pressed) {
        painter.drawLine(1, 1, right - 2, 1);
        painter.drawLine(1, 1, 1, bottom - 2);
    } else {
        painter.drawLine(1, bottom - 1, right - 1, bottom - 1);
        painter.drawLine(right - 1, 1, right - 1, bottom - 1);
    }

    const int shift = pressed ? 1 : 0;
    const int cx = kBitmapWidth / 2 + shift;
    const int cy = kBitmapHeight / 2 + shift;
    // Disabled, the sign is greyed: etched in shadow over a highlight.
    const bool disabled = state == StepState::Disabled;
    const auto drawSign = [&](int dx, const QColor& colour) {
        painter.fillRect(cx - 2 + dx, cy + dx, 5, 1, colour);
        if (glyph == StepGlyph::Plus)
            painter.fillRect(cx + dx, cy - 2 + dx, 1, 5, colour);
    };
    if (disabled)
        drawSign(1, kLight);
    drawSign(0, disabled ? kShadow : kDark);

    if (state == StepState::Focus) {
        QPen dotted(kDark);
        dotted.setStyle(Qt::DotLine);
        painter.setPen(dotted);
        painter.drawRect(2, 2, kBitmapWidth - 6, kBitmapHeight - 6);
    }
    painter.end();
    return QPixmap::fromImage(image);
}

} // namespace

CStepButton::CStepButton(QWidget* parent) : QAbstractButton(parent)
{
    setFocusPolicy(Qt::StrongFocus);
}

bool CStepButton::LoadBitmaps(const QString& up, const QString& down, const QString& focus, const QString& disabled)
{
    QPixmap disabledBitmap = StepBitmap(disabled);
    if (disabledBitmap.isNull() || !LoadBitmaps(up, down, focus))
        return false;
    m_disabled = std::move(disabledBitmap);
    update();
    return true;
}

bool CStepButton::LoadBitmaps(const QString& up, const QString& down, const QString& focus)
{
    QPixmap upBitmap = StepBitmap(up);
    QPixmap downBitmap = StepBitmap(down);
    QPixmap focusBitmap = StepBitmap(focus);
    if (upBitmap.isNull() || downBitmap.isNull() || focusBitmap.isNull())
        return false;
    m_up = std::move(upBitmap);
    m_down = std::move(downBitmap);
    m_focus = std::move(focusBitmap);
    updateGeometry();
    update();
    return true;
}

void CStepButton::SizeToContent()
{
    setFixedSize(sizeHint());
}

QSize CStepButton::sizeHint() const
{
    return m_up.isNull() ? QSize(kBitmapWidth, kBitmapHeight) : m_up.size();
}

QPixmap CStepButton::StepBitmap(const QString& name)
{
    for (const StepBitmapName& row : kStepBitmaps) {
        if (name == QLatin1String(row.name))
            return DrawStepBitmap(row.glyph, row.state);
    }
    return {};
}

QPixmap CStepButton::CurrentBitmap() const
{
    if (!isEnabled() && !m_disabled.isNull())
        return m_disabled;
    if (isDown())
        return m_down;
    if (hasFocus())
        return m_focus;
    return m_up;
}

void CStepButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QPixmap bitmap = CurrentBitmap();
    if (bitmap.isNull()) {
        painter.fillRect(rect(), palette().button());
        return;
    }
    painter.drawPixmap(0, 0, bitmap);
}
