#include "faxclient/ui/ClientProgramIcon.h"

#include <QPainter>
#include <QPixmap>

namespace {

QPixmap DrawProgramIcon(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    // The host cabinet behind.
    p.setPen(QPen(Qt::black, s / 32));
    p.setBrush(QColor(0, 64, 128));
    p.drawRoundedRect(QRectF(s * 0.08, s * 0.08, s * 0.5, s * 0.84), s * 0.04, s * 0.04);
    p.setBrush(QColor(0, 200, 0));
    p.drawEllipse(QPointF(s * 0.2, s * 0.8), s * 0.04, s * 0.04);
    // The fax page in front, with its lines of text.
    p.setBrush(Qt::white);
    p.drawRect(QRectF(s * 0.34, s * 0.26, s * 0.56, s * 0.66));
    p.setPen(QPen(QColor(40, 40, 40), s / 24));
    for (int line = 0; line < 5; ++line) {
        const qreal y = s * (0.38 + line * 0.1);
        const qreal end = line == 4 ? 0.62 : 0.82;
        p.drawLine(QPointF(s * 0.42, y), QPointF(s * end, y));
    }
    return pixmap;
}

} // namespace

QIcon ClientProgramIcon()
{
    QIcon icon;
    for (int size : {16, 32, 48})
        icon.addPixmap(DrawProgramIcon(size));
    return icon;
}
