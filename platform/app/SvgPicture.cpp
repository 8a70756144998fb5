#include "platform/app/SvgPicture.h"

#include "platform/app/SvgDrawing.h"

#include <QApplication>
#include <QByteArray>
#include <QFile>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QResource>
#include <QStyle>
#include <QStyleOption>
#include <QSvgRenderer>

#include <map>
#include <memory>
#include <tuple>
#include <utility>

namespace {

// What copies of one icon share: the picture's text and size, and what was
// drawn of it. The parsed form is kept only until the first drawing: a
// picture is mostly drawn at one size, and a program shows many of them.
struct ParsedPicture
{
    // Read when first needed where the picture was drawn when the program
    // was built.
    QString path;
    QByteArray svg;
    QSize size;
    std::unique_ptr<QSvgRenderer> renderer;
    struct Drawn
    {
        QPixmap pixmap;
        // For a mode the style makes, the style and palette it was made
        // with: the designer changes both with its looks.
        quintptr style = 0;
        qint64 palette = 0;
    };
    // By width, height and mode.
    std::map<std::tuple<int, int, int>, Drawn> drawn;
};

class SvgPictureEngine : public QIconEngine
{
public:
    explicit SvgPictureEngine(std::shared_ptr<ParsedPicture> picture) : m_picture(std::move(picture)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        QSize size = rect.size();
        if (painter->device() != nullptr)
            size *= painter->device()->devicePixelRatio();
        painter->drawPixmap(rect, pixmap(size, mode, state));
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return Fitted(size); }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override
    {
        const QSize fitted = Fitted(size);
        if (fitted.isEmpty())
            return {};
        if (mode == QIcon::Normal)
            return Normal(fitted);
        QStyle* style = QApplication::style();
        const QPalette palette = QGuiApplication::palette();
        ParsedPicture::Drawn& made = m_picture->drawn[{fitted.width(), fitted.height(), int(mode)}];
        if (made.pixmap.isNull() || made.style != quintptr(style) || made.palette != palette.cacheKey()) {
            made.pixmap = Normal(fitted);
            if (style != nullptr) {
                QStyleOption option(0);
                option.palette = palette;
                made.pixmap = style->generatedIconPixmap(mode, made.pixmap, &option);
            }
            made.style = quintptr(style);
            made.palette = palette.cacheKey();
        }
        return made.pixmap;
    }

    bool isNull() override { return m_picture->size.isEmpty(); }
    QString key() const override { return QStringLiteral("KWVDSvgPicture"); }
    QIconEngine* clone() const override { return new SvgPictureEngine(m_picture); }

private:
    // The picture's own size scaled to fit `size`, as Qt's SVG icons are.
    QSize Fitted(const QSize& size) const { return kwvd::svgdrawing::Fitted(m_picture->size, size); }

    QPixmap Normal(const QSize& fitted)
    {
        ParsedPicture::Drawn& made = m_picture->drawn[{fitted.width(), fitted.height(), int(QIcon::Normal)}];
        if (!made.pixmap.isNull())
            return made.pixmap;
        if (m_picture->svg.isEmpty()) {
            QFile file(m_picture->path);
            if (file.open(QIODevice::ReadOnly))
                m_picture->svg = file.readAll();
        }
        if (!m_picture->renderer)
            m_picture->renderer = std::make_unique<QSvgRenderer>(m_picture->svg);
        made.pixmap = QPixmap::fromImage(kwvd::svgdrawing::Draw(*m_picture->renderer, fitted));
        m_picture->renderer.reset();
        return made.pixmap;
    }

    std::shared_ptr<ParsedPicture> m_picture;
};

// The picture as drawn when the program was built, for one of
// our resources (":/kwvd/<name>.svg" drawn as ":/kwvd/drawn/<name>.svg.drawn").
std::shared_ptr<ParsedPicture> DrawnWhenBuilt(const QString& path)
{
    const QLatin1String ours(":/kwvd/");
    if (!path.startsWith(ours))
        return nullptr;
    const QResource resource(QStringLiteral(":/kwvd/drawn/") + path.mid(ours.size()) + QStringLiteral(".drawn"));
    if (!resource.isValid())
        return nullptr;
    // Stored as they are, the pixels are read in place, not copied first.
    const QByteArray bytes =
        resource.compressionAlgorithm() == QResource::NoCompression
            ? QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()), resource.size())
            : resource.uncompressedData();
    auto decoded = kwvd::svgdrawing::Decode(bytes);
    if (!decoded)
        return nullptr;
    auto picture = std::make_shared<ParsedPicture>();
    picture->path = path;
    picture->size = decoded->own;
    for (QImage& drawn : decoded->drawings) {
        const QSize size = drawn.size();
        picture->drawn[{size.width(), size.height(), int(QIcon::Normal)}].pixmap = QPixmap::fromImage(std::move(drawn));
    }
    return picture;
}

} // namespace

QIcon SvgPicture(const QString& path)
{
    if (auto drawn = DrawnWhenBuilt(path))
        return QIcon(new SvgPictureEngine(std::move(drawn)));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    auto picture = std::make_shared<ParsedPicture>();
    picture->svg = file.readAll();
    picture->renderer = std::make_unique<QSvgRenderer>(picture->svg);
    if (!picture->renderer->isValid() || picture->renderer->defaultSize().isEmpty())
        return {};
    picture->size = picture->renderer->defaultSize();
    return QIcon(new SvgPictureEngine(std::move(picture)));
}
