// Our SVG pictures parsed once: each size and mode looks exactly as Qt's own
// SVG icon draws it, the style's disabled picture follows the palette, and
// a file that is missing or not an SVG gives no icon.

#include "platform/app/SvgPicture.h"
#include "platform/app/CommandPictures.h"
#include "platform/app/SvgDrawing.h"
#include "tests/support/DrawnPictures.h"
#include "tests/support/QtApplicationEnvironment.h"
#include "tests/support/RowNames.h"

#include <QApplication>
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

TEST(SvgPicture, EveryPictureDrawnWhenBuiltIsItsSvgDrawn)
{
    EXPECT_FALSE(ExpectDrawnPicturesAreTheirSvgs().isEmpty()) << "the library holds no pictures drawn when built";
}

TEST(SvgPicture, ADamagedDrawingIsNotTaken)
{
    namespace drawing = kwvd::svgdrawing;
    QImage small(QSize(2, 3), QImage::Format_ARGB32_Premultiplied);
    small.fill(qRgba(10, 20, 30, 255));
    QImage whole(QSize(20, 30), QImage::Format_ARGB32_Premultiplied);
    whole.fill(qRgba(0, 40, 0, 128));
    const QByteArray both = drawing::Encode(QSize(20, 30), {small, whole});
    const auto decoded = drawing::Decode(both);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->own, QSize(20, 30));
    ASSERT_EQ(decoded->drawings.size(), 2u);
    EXPECT_EQ(decoded->drawings[0], small);
    EXPECT_EQ(decoded->drawings[1], whole);

    const auto withInt = [&both](qsizetype at, qint32 value) {
        QByteArray bytes = both;
        const qint32 little = qToLittleEndian(value);
        bytes.replace(at, 4, reinterpret_cast<const char*>(&little), 4);
        return bytes;
    };
    QByteArray otherMagic = both;
    otherMagic[0] = 'X';
    const struct
    {
        const char* name;
        QByteArray bytes;
    } damaged[] = {
        {"empty", QByteArray()},
        {"the header alone", both.left(drawing::kHeaderSize)},
        {"one byte short", both.chopped(1)},
        {"one byte over", both + 'x'},
        {"another magic", otherMagic},
        {"no drawings", withInt(16, 0)},
        {"a third drawing counted", withInt(16, 3)},
        {"a drawing wider than any picture", withInt(20, qint32(1) << 30)},
        {"a drawing of no height", withInt(24, 0)},
    };
    for (const auto& c : damaged) {
        EXPECT_FALSE(drawing::Decode(c.bytes).has_value()) << c.name;
        EXPECT_FALSE(drawing::SoleDrawingOver(c.bytes, QImage::Format_RGB32).has_value()) << c.name;
    }
}

// A picture drawn opaque is shown over the bytes it lies in, never copied;
// where that cannot be (more drawings, pixels off QImage's 4-byte boundary)
// nothing is taken, and the caller decodes a copy.
TEST(SvgPicture, ASoleOpaqueDrawingIsShownWhereItLies)
{
    namespace drawing = kwvd::svgdrawing;
    QImage opaque(QSize(7, 5), QImage::Format_RGB32);
    opaque.fill(qRgb(200, 10, 60));
    opaque.setPixel(3, 2, qRgb(1, 2, 3));
    const QByteArray one = drawing::Encode(opaque.size(), {opaque});
    // Room to lay the bytes one byte past a 4-byte boundary.
    QByteArray room(one.size() + 8, '\0');
    const qsizetype aligned = (4 - qsizetype(reinterpret_cast<quintptr>(room.constData()) % 4)) % 4;
    room.replace(aligned, one.size(), one);

    const QByteArray over = QByteArray::fromRawData(room.constData() + aligned, one.size());
    const auto shown = drawing::SoleDrawingOver(over, QImage::Format_RGB32);
    ASSERT_TRUE(shown.has_value());
    EXPECT_EQ(*shown, opaque);
    EXPECT_EQ(shown->constBits(), reinterpret_cast<const uchar*>(over.constData()) + drawing::kHeaderSize + 8);

    room.replace(aligned + 5, one.size(), one);
    const QByteArray offBoundary = QByteArray::fromRawData(room.constData() + aligned + 5, one.size());
    ASSERT_TRUE(drawing::Decode(offBoundary).has_value());
    EXPECT_FALSE(drawing::SoleDrawingOver(offBoundary, QImage::Format_RGB32).has_value());
    EXPECT_FALSE(drawing::SoleDrawingOver(drawing::Encode(opaque.size(), {opaque, opaque}), QImage::Format_RGB32));
}
