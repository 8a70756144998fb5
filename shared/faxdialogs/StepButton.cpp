#include "shared/faxdialogs/StepButton.h"

#include "platform/app/CommandPictures.h"

#include <QIcon>
#include <QPainter>

namespace {

constexpr int kBitmapWidth = 15;
constexpr int kBitmapHeight = 13;

struct StepBitmapName
{
    const char* name;
    const char* svg;
};

// The dialogs' bitmap names and our pictures of them, in
// shared/faxdialogs/pictures: raised squares with the sign, sunken when
// pressed, a dotted frame with the focus, the sign etched when disabled.
constexpr StepBitmapName kStepBitmaps[] = {
    {"AddUp", "step-add-up"},          {"AddDown", "step-add-down"},      {"AddFocus", "step-add-focus"},
    {"SubUp", "step-sub-up"},          {"SubDown", "step-sub-down"},      {"SubFocus", "step-sub-focus"},
    {"AddDsble", "step-add-disabled"}, {"SubDsble", "step-sub-disabled"},
};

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
            return ResolvePicture(nullptr, row.svg, ScreenPictureColours()).pixmap(QSize(kBitmapWidth, kBitmapHeight));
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
