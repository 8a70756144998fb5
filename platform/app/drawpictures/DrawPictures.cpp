// Build step: draws each of our SVG pictures at toolbar size, and whole
// those shown whole, so that a program's first paint shows them without
// parsing and drawing the SVGs.
//   kwvd_draw_pictures <source folder> <output folder> [--whole] <picture.svg>...
// writes <output folder>/<picture.svg>.drawn for each picture; --whole draws
// the pictures after it at their own size too. A picture that is not a
// readable SVG fails the build.

#include "platform/app/SvgDrawing.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSaveFile>

#include <cstdio>
#include <vector>

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <source folder> <output folder> [--whole] <picture.svg>...\n", argv[0]);
        return 2;
    }
    // Text in a picture needs fonts, which need an application; no screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);
    const QDir source(QString::fromLocal8Bit(argv[1]));
    const QDir output(QString::fromLocal8Bit(argv[2]));
    namespace drawing = kwvd::svgdrawing;
    bool whole = false;
    for (int i = 3; i < argc; ++i) {
        const QString name = QString::fromLocal8Bit(argv[i]);
        if (name == QLatin1String("--whole")) {
            whole = true;
            continue;
        }
        QFile file(source.filePath(name));
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "%s: cannot read %s\n", argv[0], qPrintable(file.fileName()));
            return 1;
        }
        QSvgRenderer renderer(file.readAll());
        const QSize own = renderer.defaultSize();
        if (!renderer.isValid() || own.isEmpty()) {
            std::fprintf(stderr, "%s: %s is not an SVG picture\n", argv[0], qPrintable(file.fileName()));
            return 1;
        }
        const QSize toolbar = drawing::Fitted(own, QSize(drawing::kDrawnSide, drawing::kDrawnSide));
        std::vector<QImage> drawings{drawing::Draw(renderer, toolbar)};
        if (whole && own != toolbar)
            drawings.push_back(drawing::Draw(renderer, own));
        const QString target = output.filePath(name + QStringLiteral(".drawn"));
        QDir().mkpath(QFileInfo(target).path());
        QSaveFile out(target);
        if (!out.open(QIODevice::WriteOnly) || out.write(drawing::Encode(own, drawings)) < 0 || !out.commit()) {
            std::fprintf(stderr, "%s: cannot write %s\n", argv[0], qPrintable(target));
            return 1;
        }
    }
    return 0;
}
