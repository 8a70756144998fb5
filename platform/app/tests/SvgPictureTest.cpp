// Our SVG pictures parsed once: each size and mode looks exactly as Qt's own
// SVG icon draws it, the style's disabled picture follows the palette, and
// a file that is missing or not an SVG gives no icon.

#include "platform/app/SvgPicture.h"
#include "platform/app/CommandPictures.h"
#include "platform/app/SvgDrawing.h"
#include "tests/support/QtApplicationEnvironment.h"
#include "tests/support/RowNames.h"

#include <QApplication>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QPalette>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QImage Drawn(const QIcon& icon, QSize size, QIcon::Mode mode)
{
    return icon.pixmap(size, mode).toImage().convertToFormat(QImage::Format_ARGB32);
}

struct DrawCase
{
    const char* name;
    const char* svg;
    PictureColours colours;
    QSize size;
    QIcon::Mode mode;
};

const DrawCase kDrawCases[] = {
    {"help at toolbar size", "help", PictureColours::Full, {16, 16}, QIcon::Normal},
    {"help disabled", "help", PictureColours::Full, {16, 16}, QIcon::Disabled},
    {"help selected", "help", PictureColours::Full, {16, 16}, QIcon::Selected},
    {"help enlarged", "help", PictureColours::Full, {32, 32}, QIcon::Normal},
    {"help in a wide box keeps its shape", "help", PictureColours::Full, {40, 24}, QIcon::Normal},
    {"flat help disabled", "help", PictureColours::Sixteen, {16, 16}, QIcon::Disabled},
    {"print at 24", "document-print", PictureColours::Full, {24, 24}, QIcon::Active},
};

void PrintTo(const DrawCase& c, std::ostream* out)
{
    *out << c.name;
}

class SvgPictureDraws : public ::testing::TestWithParam<DrawCase>
{};

TEST_P(SvgPictureDraws, AsQtsOwnSvgIcon)
{
    const DrawCase& c = GetParam();
    const QString resource = PictureResource(c.svg, c.colours);
    const QIcon ours = SvgPicture(resource);
    ASSERT_FALSE(ours.isNull());
    const QIcon qts(resource);
    if (Drawn(qts, c.size, c.mode).isNull())
        GTEST_SKIP() << "Qt's SVG icon plug-in is not installed";
    EXPECT_EQ(ours.actualSize(c.size, c.mode), qts.actualSize(c.size, c.mode));
    EXPECT_EQ(Drawn(ours, c.size, c.mode), Drawn(qts, c.size, c.mode));
    // Asked again, from the pictures already drawn; then at another size,
    // drawn afresh after the first drawing.
    EXPECT_EQ(Drawn(ours, c.size, c.mode), Drawn(qts, c.size, c.mode));
    EXPECT_EQ(Drawn(ours, c.size * 2, c.mode), Drawn(qts, c.size * 2, c.mode));
}

INSTANTIATE_TEST_SUITE_P(Cases, SvgPictureDraws, ::testing::ValuesIn(kDrawCases), NamedByRow);

TEST(SvgPicture, TheDisabledPictureFollowsAChangedPalette)
{
    const QIcon help = SvgPicture(PictureResource("help", PictureColours::Full));
    const QPalette before = QApplication::palette();
    const QImage greyed = Drawn(help, {16, 16}, QIcon::Disabled);
    QPalette dark = before;
    dark.setColor(QPalette::Disabled, QPalette::Window, QColor(30, 30, 60));
    QApplication::setPalette(dark);
    const QImage darkGreyed = Drawn(help, {16, 16}, QIcon::Disabled);
    const QImage expected = Drawn(QIcon(PictureResource("help", PictureColours::Full)), {16, 16}, QIcon::Disabled);
    QApplication::setPalette(before);
    EXPECT_NE(darkGreyed, greyed);
    ASSERT_FALSE(expected.isNull()) << "Qt's SVG plug-in draws nothing";
    EXPECT_EQ(darkGreyed, expected);
    EXPECT_EQ(Drawn(help, {16, 16}, QIcon::Disabled), greyed);
}

TEST(SvgPicture, AFileThatIsMissingOrNoSvgGivesNoIcon)
{
    EXPECT_TRUE(SvgPicture(QStringLiteral(":/kwvd/pictures/no-such-picture.svg")).isNull());
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString text = folder.filePath(QStringLiteral("notes.svg"));
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture\n");
    file.close();
    EXPECT_TRUE(SvgPicture(text).isNull());
}

} // namespace

// Every picture drawn when the program was built is the picture the program
// would draw from its SVG now, as Qt's own SVG icon draws it: a drawing out
// of step with its SVG, or one decoded wrong, shows here. Sizes not drawn
// beforehand still come from the SVG.
TEST(SvgPicture, EveryPictureDrawnWhenBuiltIsItsSvgDrawn)
{
    QStringList drawn;
    for (QDirIterator it(QStringLiteral(":/kwvd/drawn"), QDirIterator::Subdirectories); it.hasNext();) {
        const QString path = it.next();
        if (path.endsWith(QLatin1String(".svg.drawn")))
            drawn << path;
    }
    ASSERT_FALSE(drawn.isEmpty()) << "the library holds no pictures drawn when it was built";
    for (const QString& path : drawn) {
        const QString svg = QStringLiteral(":/kwvd/") + path.mid(QStringLiteral(":/kwvd/drawn/").size()).chopped(6);
        SCOPED_TRACE(svg.toStdString());
        ASSERT_TRUE(QFile::exists(svg));
        const QIcon ours = SvgPicture(svg);
        const QIcon qts(svg);
        ASSERT_FALSE(ours.isNull());
        if (Drawn(qts, {16, 16}, QIcon::Normal).isNull())
            GTEST_SKIP() << "Qt's SVG icon plug-in is not installed";
        for (const QSize size : {QSize(16, 16), QSize(24, 24), QSize(16, 16)}) {
            EXPECT_EQ(ours.actualSize(size), qts.actualSize(size));
            EXPECT_EQ(Drawn(ours, size, QIcon::Normal), Drawn(qts, size, QIcon::Normal)) << size.width();
            EXPECT_EQ(Drawn(ours, size, QIcon::Disabled), Drawn(qts, size, QIcon::Disabled)) << size.width();
        }
    }
}

TEST(SvgPicture, ADamagedDrawingIsNotTaken)
{
    namespace drawing = kwvd::svgdrawing;
    QImage image(QSize(2, 3), QImage::Format_ARGB32_Premultiplied);
    image.fill(qRgba(10, 20, 30, 255));
    const QByteArray whole = drawing::Encode(QSize(20, 30), image);
    const auto decoded = drawing::Decode(whole);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->own, QSize(20, 30));
    EXPECT_EQ(decoded->drawn, image);

    QByteArray otherMagic = whole;
    otherMagic[0] = 'X';
    QByteArray hugeSize = whole;
    const qint32 huge = qToLittleEndian(qint32(1) << 30);
    hugeSize.replace(8 + 8, 4, reinterpret_cast<const char*>(&huge), 4);
    const QByteArray cases[] = {
        QByteArray(), whole.left(drawing::kHeaderSize), whole.chopped(1), whole + 'x', otherMagic, hugeSize};
    for (const QByteArray& bytes : cases)
        EXPECT_FALSE(drawing::Decode(bytes).has_value()) << bytes.size();
}
