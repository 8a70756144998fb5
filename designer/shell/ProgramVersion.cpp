#include "designer/shell/ProgramVersion.h"

#include "designer/shell/AppStrings.h"
#include "platform/app/CommandPictures.h"
#include "platform/ui/MessageFormat.h"
#include "platform/ui/StringTable.h"

#include <QFont>
#include <QIcon>
#include <QPainter>

ProductVersion GetProductVersion()
{
    return ProductVersion{6, 27, 59, 28};
}

QString GetVersionText(const std::optional<ProductVersion>& version)
{
    if (!version)
        return LoadResString(AppString::DefaultVersion);
    return FormatResMessage(AppString::VersionFormat, int(version->major), int(version->minor));
}

QString GetVersionText()
{
    return GetVersionText(GetProductVersion());
}

QSize BrandPictureSize()
{
    return {420, 240};
}

// The picture is ours (designer-brand in designer/commands/pictures); the
// title over it is the string table's, so a language library's title shows.
void DrawBrandPicture(QPainter& painter)
{
    const QRect area(QPoint(0, 0), BrandPictureSize());
    painter.save();
    ResolvePicture(nullptr, "designer-brand", ScreenPictureColours()).paint(&painter, area);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont title(QStringLiteral("Sans Serif"), 20, QFont::Bold);
    painter.setFont(title);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(140, 36, 270, 90), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap,
                     LoadResString(AppString::AppTitle));
    painter.restore();
}

QPixmap DrawBrandBitmap()
{
    QPixmap pixmap(BrandPictureSize());
    QPainter painter(&pixmap);
    DrawBrandPicture(painter);
    return pixmap;
}
