#include "platform/app/ProgramStyle.h"

#include "platform/ui/qt/LazyIcon.h"

#include <QApplication>
#include <QFile>
#include <QImageReader>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QWidget>

namespace {

// Qt's own overflow pictures, read as the PNG files they are: Qt's icon reads
// them naming no format, and the first such read of a process loads every
// image plug-in to ask which reads them. Null when the files are not where
// this Qt keeps them; the style then makes its own.
QIcon OverflowPictureAsPng(QStyle::StandardPixmap which)
{
    QString stem = which == QStyle::SP_ToolBarHorizontalExtensionButton ? QStringLiteral("toolbar-ext-h-")
                                                                        : QStringLiteral("toolbar-ext-v-");
    // The style picks the turned picture by the application's direction.
    if (which == QStyle::SP_ToolBarHorizontalExtensionButton && QGuiApplication::layoutDirection() == Qt::RightToLeft)
        stem += QStringLiteral("rtl-");
    // The sizes Qt keeps them at (5 to 32), named rather than listed: a
    // listing of the folder costs more than the reads.
    const QString named = QStringLiteral(":/qt-project.org/styles/commonstyle/images/") + stem;
    QIcon icon;
    for (const int size : {5, 8, 10, 16, 20, 24, 32, 48, 64}) {
        const QString path = named + QString::number(size) + QStringLiteral(".png");
        if (!QFile::exists(path))
            continue;
        QImageReader reader(path, "png");
        reader.setAutoDetectImageFormat(false);
        const QImage picture = reader.read();
        if (picture.isNull())
            return {};
        icon.addPixmap(QPixmap::fromImage(picture));
    }
    return icon;
}

// The styles whose overflow pictures are those files as they are.
bool DrawsQtsOverflowPictures(const QStyle* style)
{
    const QString name = style->name();
    return name.compare(QLatin1String("fusion"), Qt::CaseInsensitive) == 0
           || name.compare(QLatin1String("windows"), Qt::CaseInsensitive) == 0;
}

class OverflowPicturesWhenShown : public QProxyStyle
{
public:
    explicit OverflowPicturesWhenShown(QStyle* base) : QProxyStyle(base) {}

    QIcon standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const override
    {
        if (which != SP_ToolBarHorizontalExtensionButton && which != SP_ToolBarVerticalExtensionButton)
            return QProxyStyle::standardIcon(which, option, widget);
        // The bar or this style may be gone when the button is first drawn:
        // the style then drawing the windows makes the picture.
        const QPointer<QStyle> base(baseStyle());
        const QPointer<const QWidget> bar(widget);
        return LazyIcon(
            [base, bar, which] {
                const QStyle* style = base ? base.data() : QApplication::style();
                if (const auto* ours = qobject_cast<const QProxyStyle*>(style))
                    style = ours->baseStyle();
                if (DrawsQtsOverflowPictures(style)) {
                    const QIcon read = OverflowPictureAsPng(which);
                    if (!read.isNull())
                        return read;
                }
                return style->standardIcon(which, nullptr, bar.data());
            },
            LazyIconNull::Never);
    }
};

} // namespace

bool UseProgramStyle(const QString& name)
{
    const QStyle* current = QApplication::style();
    if (current != nullptr && dynamic_cast<const OverflowPicturesWhenShown*>(current) != nullptr
        && ProgramStyleName(current).compare(name, Qt::CaseInsensitive) == 0)
        return true;
    QStyle* base = QStyleFactory::create(name);
    if (base == nullptr)
        return false;
    QApplication::setStyle(new OverflowPicturesWhenShown(base));
    return true;
}

QString ProgramStyleName(const QStyle* style)
{
    if (const auto* ours = dynamic_cast<const OverflowPicturesWhenShown*>(style))
        return ours->baseStyle()->name();
    return style != nullptr ? style->name() : QString();
}
