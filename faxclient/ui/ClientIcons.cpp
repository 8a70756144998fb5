#include "faxclient/ui/ClientIcons.h"

#include "platform/app/CommandPictures.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QImageReader>

#include <algorithm>

namespace {

struct IconPicture
{
    int firstId;
    int frames;
    const char* svg;
    // Clockwise, as SVG turns.
    double degreesPerFrame;
};

constexpr IconPicture kIconPictures[] = {
    {kMessageIcon, 1, "message-host", 0},
    {kFirstLogoIcon, kLogoFrames, "about-logo", 360.0 / kLogoFrames},
    {kListArrivingIcon, 1, "list-light-arriving", 0},
    {kListCompleteIcon, 1, "list-light-complete", 0},
    {kListOfflineIcon, 1, "list-light-offline", 0},
    // The monitor's rays go round anticlockwise.
    {kFirstMonitorIcon, kMonitorFrames, "message-monitor", -360.0 / kMonitorFrames},
};

// The SVG at size x size, its group "turning" turned by `degrees` about the
// picture's centre.
QPixmap RenderPicture(const QString& resource, int size, double degrees)
{
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray svg = file.readAll();
    if (degrees != 0) {
        QBuffer original(&svg);
        const QSize natural = QImageReader(&original, "svg").size();
        const QByteArray turn = "<g id=\"turning\" transform=\"rotate(" + QByteArray::number(degrees) + ' '
                                + QByteArray::number(natural.width() / 2.0) + ' '
                                + QByteArray::number(natural.height() / 2.0) + ")\">";
        svg.replace("<g id=\"turning\">", turn);
    }
    QBuffer buffer(&svg);
    QImageReader reader(&buffer, "svg");
    reader.setScaledSize(QSize(size, size));
    const QImage image = reader.read();
    if (image.isNull()) {
        static bool warned = false;
        if (!warned) {
            warned = true;
            qWarning("An icon cannot be read (%s): are Qt's SVG plug-ins (libqt6svg6) installed?",
                     qPrintable(reader.errorString()));
        }
        return {};
    }
    return QPixmap::fromImage(image);
}

} // namespace

QPixmap ClientIcon(int id, int size)
{
    const auto picture = std::find_if(std::begin(kIconPictures), std::end(kIconPictures), [id](const IconPicture& p) {
        return id >= p.firstId && id < p.firstId + p.frames;
    });
    if (picture == std::end(kIconPictures))
        return {};
    return RenderPicture(PictureResource(picture->svg, ScreenPictureColours()), size,
                         (id - picture->firstId) * picture->degreesPerFrame);
}
