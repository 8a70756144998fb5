#include "faxclient/ui/ToolbarImages.h"

#include <QPainter>
#include <QPainterPath>

namespace {

const QColor kInk(0, 0, 0);
const QColor kPaper(255, 255, 255);
const QColor kBlue(0, 0, 128);
const QColor kTeal(0, 128, 128);
const QColor kYellow(255, 255, 0);
const QColor kRed(192, 0, 0);
const QColor kGrey(128, 128, 128);

void Page(QPainter& p, int x, int y, int w, int h)
{
    p.setPen(kInk);
    p.setBrush(kPaper);
    p.drawRect(x, y, w - 1, h - 1);
}

void Lines(QPainter& p, int x, int y, int w, int count, int step = 2)
{
    p.setPen(kBlue);
    for (int i = 0; i < count; ++i)
        p.drawLine(x, y + i * step, x + w - 1, y + i * step);
}

void Arrow(QPainter& p, bool left)
{
    QPolygon head;
    if (left)
        head << QPoint(2, 8) << QPoint(8, 2) << QPoint(8, 14);
    else
        head << QPoint(13, 8) << QPoint(7, 2) << QPoint(7, 14);
    p.setPen(kInk);
    p.setBrush(kTeal);
    p.drawPolygon(head);
    p.fillRect(left ? QRect(8, 6, 6, 5) : QRect(2, 6, 6, 5), kTeal);
    p.setPen(kInk);
    p.drawLine(left ? QLine(8, 6, 13, 6) : QLine(2, 6, 7, 6));
    p.drawLine(left ? QLine(8, 10, 13, 10) : QLine(2, 10, 7, 10));
    p.drawLine(left ? QLine(13, 6, 13, 10) : QLine(2, 6, 2, 10));
}

void Turn(QPainter& p, bool clockwise)
{
    p.setPen(QPen(kBlue, 2));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRect(3, 3, 10, 10), clockwise ? 180 * 16 : 0, clockwise ? -270 * 16 : 270 * 16);
    p.setPen(kInk);
    p.setBrush(kBlue);
    QPolygon head;
    if (clockwise)
        head << QPoint(1, 8) << QPoint(6, 8) << QPoint(3, 12);
    else
        head << QPoint(10, 8) << QPoint(15, 8) << QPoint(12, 12);
    p.drawPolygon(head);
}

void Question(QPainter& p, int x, int y)
{
    QFont font = p.font();
    font.setPixelSize(12);
    font.setBold(true);
    p.setFont(font);
    p.setPen(kBlue);
    p.drawText(QRect(x, y, 9, 14), Qt::AlignCenter, QStringLiteral("?"));
}

void Draw(QPainter& p, int index)
{
    switch (index) {
    case 0: // queue: a list of entries
        Page(p, 1, 1, 14, 14);
        for (int i = 0; i < 4; ++i) {
            p.fillRect(3, 3 + i * 3, 2, 2, kTeal);
            Lines(p, 6, 4 + i * 3, 7, 1);
        }
        break;
    case 1: // info
        p.setPen(kInk);
        p.setBrush(kBlue);
        p.drawEllipse(1, 1, 13, 13);
        p.fillRect(7, 3, 2, 2, kPaper);
        p.fillRect(7, 6, 2, 6, kPaper);
        break;
    case 2: // fax: a page coming out of the machine
        Page(p, 4, 0, 9, 9);
        Lines(p, 6, 2, 5, 3);
        p.setPen(kInk);
        p.setBrush(kGrey);
        p.drawRect(1, 8, 13, 6);
        p.fillRect(3, 10, 4, 2, kYellow);
        break;
    case 3: // notify: an envelope
        p.setPen(kInk);
        p.setBrush(kYellow);
        p.drawRect(1, 3, 13, 9);
        p.drawLine(1, 3, 8, 9);
        p.drawLine(14, 3, 8, 9);
        break;
    case 4: // copy: two pages
        Page(p, 1, 1, 9, 10);
        Lines(p, 3, 3, 5, 3);
        Page(p, 6, 5, 9, 10);
        Lines(p, 8, 7, 5, 3);
        break;
    case 5:
        Arrow(p, true);
        break;
    case 6:
        Arrow(p, false);
        break;
    case 7: // scale: a lens
        p.setPen(QPen(kInk, 1));
        p.setBrush(kPaper);
        p.drawEllipse(1, 1, 9, 9);
        p.setPen(QPen(kInk, 3));
        p.drawLine(9, 9, 14, 14);
        break;
    case 8: { // full size: 1:1
        QFont font = p.font();
        font.setPixelSize(9);
        font.setBold(true);
        p.setFont(font);
        Page(p, 0, 2, 16, 12);
        p.setPen(kBlue);
        p.drawText(QRect(0, 2, 16, 12), Qt::AlignCenter, QStringLiteral("1:1"));
        break;
    }
    case 9: // fit to window: corners pushed out to the frame
        p.setPen(kInk);
        p.setBrush(Qt::NoBrush);
        p.drawRect(0, 0, 15, 15);
        p.setPen(QPen(kTeal, 2));
        p.drawLine(3, 3, 7, 7);
        p.drawLine(12, 12, 8, 8);
        p.fillRect(2, 2, 4, 2, kTeal);
        p.fillRect(2, 2, 2, 4, kTeal);
        p.fillRect(10, 12, 4, 2, kTeal);
        p.fillRect(12, 10, 2, 4, kTeal);
        break;
    case 10:
        Turn(p, false);
        break;
    case 11: // flip: up and down
        p.setPen(kInk);
        p.setBrush(kTeal);
        p.drawPolygon(QPolygon({QPoint(8, 0), QPoint(13, 6), QPoint(3, 6)}));
        p.drawPolygon(QPolygon({QPoint(8, 15), QPoint(13, 9), QPoint(3, 9)}));
        break;
    case 12:
        Turn(p, true);
        break;
    case 13: // thumbnail: a small page within a frame
        p.setPen(kInk);
        p.setBrush(kGrey);
        p.drawRect(0, 0, 15, 15);
        Page(p, 4, 3, 8, 10);
        Lines(p, 5, 5, 6, 3);
        break;
    case 14: // print
        Page(p, 4, 0, 8, 6);
        p.setPen(kInk);
        p.setBrush(kGrey);
        p.drawRect(0, 6, 15, 6);
        Page(p, 3, 10, 10, 6);
        p.fillRect(12, 8, 2, 1, kYellow);
        break;
    case 15: // directory: an address book
        p.setPen(kInk);
        p.setBrush(kRed);
        p.drawRect(2, 0, 12, 15);
        p.fillRect(4, 2, 8, 5, kPaper);
        Lines(p, 5, 3, 6, 2);
        for (int y = 2; y < 15; y += 3)
            p.fillRect(0, y, 3, 1, kInk);
        break;
    case 16: // help
        p.setPen(kInk);
        p.setBrush(kYellow);
        p.drawEllipse(1, 1, 13, 13);
        Question(p, 3, 1);
        break;
    case 17: { // context help: pointer and question mark
        p.setPen(kInk);
        p.setBrush(kPaper);
        p.drawPolygon(QPolygon(
            {QPoint(0, 0), QPoint(0, 11), QPoint(3, 8), QPoint(6, 13), QPoint(7, 12), QPoint(5, 7), QPoint(8, 7)}));
        Question(p, 7, 1);
        break;
    }
    default:
        break;
    }
}

} // namespace

QImage ClientToolbarImage(int index)
{
    if (index < 0 || index >= kToolbarImageCount)
        return {};
    QImage image(kToolbarImageSize, kToolbarImageSize, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    Draw(painter, index);
    painter.end();
    return image;
}

QImage ClientToolbarBitmap()
{
    QImage strip(kToolbarImageSize * kToolbarImageCount, kToolbarImageSize, QImage::Format_ARGB32);
    strip.fill(Qt::transparent);
    QPainter painter(&strip);
    for (int i = 0; i < kToolbarImageCount; ++i)
        painter.drawImage(i * kToolbarImageSize, 0, ClientToolbarImage(i));
    painter.end();
    return strip;
}
