// Build step: draws the splash as it shows in the program's own language,
// with what its look depends on beside it, so that a start on a screen like
// this one shows it without loading its two faces or laying out its text.
//   kwvd_draw_splash <output folder>
// writes <output folder>/splash.drawn and <output folder>/splash.key.

#include "designer/shell/AppStrings.h"
#include "designer/shell/ProgramVersion.h"
#include "platform/app/SvgDrawing.h"

#include <QApplication>
#include <QDir>
#include <QSaveFile>

#include <cstdio>

namespace {

bool Write(const QString& path, const QByteArray& bytes)
{
    QSaveFile out(path);
    return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() && out.commit();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    // Text needs fonts, which need an application; no screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    RegisterAppStrings();
    const QDir output(QString::fromLocal8Bit(argv[1]));
    QDir().mkpath(output.path());
    const QString text = GetVersionText();
    const QImage picture = DrawSplashPicture(text);
    if (!Write(output.filePath(QStringLiteral("splash.drawn")), kwvd::svgdrawing::Encode(picture.size(), {picture}))
        || !Write(output.filePath(QStringLiteral("splash.key")), SplashPictureKey(text).toUtf8())) {
        std::fprintf(stderr, "%s: cannot write into %s\n", argv[0], qPrintable(output.path()));
        return 1;
    }
    return 0;
}
