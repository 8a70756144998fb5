#include "faxclient/ui/ClientIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>

namespace {

// A host cabinet with a signal beside it, for "waiting for the host".
void DrawMessageIcon(QPainter& p, qreal s)
{
    p.setPen(QPen(Qt::black, s / 32));
    p.setBrush(QColor(192, 192, 192));
    p.drawRect(QRectF(s * 0.12, s * 0.12, s * 0.42, s * 0.78));
    p.setBrush(QColor(64, 64, 64));
    for (int slot = 0; slot < 4; ++slot)
        p.drawRect(QRectF(s * 0.19, s * (0.2 + slot * 0.12), s * 0.28, s * 0.06));
    p.setBrush(QColor(0, 176, 0));
    p.drawEllipse(QPointF(s * 0.24, s * 0.78), s * 0.04, s * 0.04);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0, 96, 192), s / 14, Qt::SolidLine, Qt::RoundCap));
    for (int arc = 1; arc <= 3; ++arc) {
        const qreal r = s * 0.1 * arc;
        p.drawArc(QRectF(s * 0.6 - r, s * 0.4 - r, 2 * r, 2 * r), -45 * 16, 90 * 16);
    }
}

// A blue disc with a white sweep, turned clockwise by frame twelfths.
void DrawLogoIcon(QPainter& p, qreal s, int frame)
{
    const QPointF centre(s / 2, s / 2);
    const qreal r = s * 0.44;
    QRadialGradient shade(centre - QPointF(r / 3, r / 3), r * 1.4);
    shade.setColorAt(0, QColor(96, 160, 255));
    shade.setColorAt(1, QColor(0, 40, 140));
    p.setPen(QPen(QColor(0, 24, 96), s / 32));
    p.setBrush(shade);
    p.drawEllipse(centre, r, r);
    QPainterPath sweep;
    sweep.moveTo(centre);
    const qreal start = 90 - frame * 30.0;
    sweep.arcTo(QRectF(centre.x() - r, centre.y() - r, 2 * r, 2 * r), start, -40);
    sweep.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 220));
    p.drawPath(sweep);
    p.setBrush(QColor(255, 200, 0));
    p.drawEllipse(centre, r * 0.18, r * 0.18);
}

// The queue's list light: a lamp in its housing, amber while the list
// arrives, green once it is complete, dark grey while not connected.
void DrawListLight(QPainter& painter, int size, int id)
{
    const double unit = size / 32.0;
    painter.setPen(QPen(QColor(60, 60, 60), 1.5 * unit));
    painter.setBrush(QColor(40, 40, 40));
    painter.drawRoundedRect(QRectF(4 * unit, 4 * unit, 24 * unit, 24 * unit), 5 * unit, 5 * unit);
    const QColor lamp = id == kListCompleteIcon  ? QColor(40, 200, 60)
                        : id == kListOfflineIcon ? QColor(90, 90, 90)
                                                 : QColor(240, 170, 20);
    QRadialGradient glow(QPointF(13 * unit, 13 * unit), 11 * unit);
    glow.setColorAt(0, lamp.lighter(170));
    glow.setColorAt(1, lamp.darker(130));
    painter.setPen(Qt::NoPen);
    painter.setBrush(glow);
    painter.drawEllipse(QRectF(8 * unit, 8 * unit, 16 * unit, 16 * unit));
}

// A letter with a red seal, yellow rays around it turned by frame ninths.
void DrawMonitorIcon(QPainter& p, qreal s, int frame)
{
    const QPointF centre(s / 2, s / 2);
    p.setPen(QPen(QColor(224, 160, 0), s / 16, Qt::SolidLine, Qt::RoundCap));
    for (int ray = 0; ray < 3; ++ray) {
        const qreal angle = (frame * 40.0 + ray * 120.0) * M_PI / 180.0;
        const QPointF direction(std::cos(angle), -std::sin(angle));
        p.drawLine(centre + direction * (s * 0.36), centre + direction * (s * 0.48));
    }
    const QRectF letter(s * 0.22, s * 0.32, s * 0.56, s * 0.38);
    p.setPen(QPen(Qt::black, s / 32));
    p.setBrush(Qt::white);
    p.drawRect(letter);
    p.drawLine(letter.topLeft(), QPointF(letter.center().x(), letter.center().y() + s * 0.04));
    p.drawLine(letter.topRight(), QPointF(letter.center().x(), letter.center().y() + s * 0.04));
    p.setBrush(QColor(200, 0, 0));
    p.drawEllipse(QPointF(letter.center().x(), letter.center().y() + s * 0.06), s * 0.05, s * 0.05);
}

} // namespace

QPixmap ClientIcon(int id, int size)
{
    const bool logo = id >= kFirstLogoIcon && id < kFirstLogoIcon + kLogoFrames;
    const bool light = id == kListArrivingIcon || id == kListCompleteIcon || id == kListOfflineIcon;
    const bool monitor = id >= kFirstMonitorIcon && id < kFirstMonitorIcon + kMonitorFrames;
    if (id != kMessageIcon && !logo && !light && !monitor)
        return {};
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    if (light)
        DrawListLight(painter, size, id);
    else if (logo)
        DrawLogoIcon(painter, size, id - kFirstLogoIcon);
    else if (monitor)
        DrawMonitorIcon(painter, size, id - kFirstMonitorIcon);
    else
        DrawMessageIcon(painter, size);
    return pixmap;
}
