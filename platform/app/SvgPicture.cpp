#include "platform/app/SvgPicture.h"

#include <QApplication>
#include <QByteArray>
#include <QFile>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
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
    QSize Fitted(const QSize& size) const
    {
        QSize fitted = m_picture->size;
        if (!fitted.isNull())
            fitted.scale(size, Qt::KeepAspectRatio);
        return fitted;
    }

    QPixmap Normal(const QSize& fitted)
    {
        ParsedPicture::Drawn& made = m_picture->drawn[{fitted.width(), fitted.height(), int(QIcon::Normal)}];
        if (!made.pixmap.isNull())
            return made.pixmap;
        if (!m_picture->renderer)
            m_picture->renderer = std::make_unique<QSvgRenderer>(m_picture->svg);
        QImage image(fitted, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        m_picture->renderer->render(&painter);
        painter.end();
        m_picture->renderer.reset();
        made.pixmap = QPixmap::fromImage(image);
        return made.pixmap;
    }

    std::shared_ptr<ParsedPicture> m_picture;
};

} // namespace

QIcon SvgPicture(const QString& path)
{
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
