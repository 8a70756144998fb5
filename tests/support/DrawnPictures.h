#pragma once
// Every picture a test program's libraries drew when they were built
// (":/kwvd/drawn/<path>.svg.drawn") against its SVG drawn by Qt's own SVG
// icon: a drawing out of step with its SVG, or one decoded wrong, shows at
// toolbar size or at the picture's own size (the size of a picture shown
// whole). Sizes not drawn beforehand must still come from the SVG.

#include "platform/app/SvgPicture.h"

#include <QDirIterator>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QSize>
#include <QStringList>
#include <QSvgRenderer>

#include <gtest/gtest.h>

inline QImage DrawnIconPicture(const QIcon& icon, QSize size, QIcon::Mode mode)
{
    return icon.pixmap(size, mode).toImage().convertToFormat(QImage::Format_ARGB32);
}

// The drawn pictures found; none when the libraries hold none.
inline QStringList ExpectDrawnPicturesAreTheirSvgs()
{
    QStringList drawn;
    for (QDirIterator it(QStringLiteral(":/kwvd/drawn"), QDirIterator::Subdirectories); it.hasNext();) {
        const QString path = it.next();
        if (path.endsWith(QLatin1String(".svg.drawn")))
            drawn << path;
    }
    for (const QString& path : drawn) {
        const QString svg = QStringLiteral(":/kwvd/") + path.mid(QStringLiteral(":/kwvd/drawn/").size()).chopped(6);
        SCOPED_TRACE(svg.toStdString());
        EXPECT_TRUE(QFile::exists(svg));
        const QIcon ours = SvgPicture(svg);
        const QIcon qts(svg);
        EXPECT_FALSE(ours.isNull());
        if (DrawnIconPicture(qts, {16, 16}, QIcon::Normal).isNull()) {
            ADD_FAILURE() << "Qt's SVG icon plug-in draws nothing (scripts/install-deps installs it)";
            return drawn;
        }
        const QSize own = QSvgRenderer(svg).defaultSize();
        for (const QSize size : {QSize(16, 16), own, QSize(24, 24), QSize(16, 16)}) {
            EXPECT_EQ(ours.actualSize(size), qts.actualSize(size));
            for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled})
                EXPECT_EQ(DrawnIconPicture(ours, size, mode), DrawnIconPicture(qts, size, mode))
                    << size.width() << "x" << size.height() << " mode " << int(mode);
        }
    }
    return drawn;
}
