// The one resolver of command pictures: the theme's icon unless it looks
// disabled, our SVG otherwise, the flat set at 16 colours, and a picture
// still when our SVG cannot be read.

#include "platform/app/CommandPictures.h"
#include "tests/support/CommandPictureLooks.h"
#include "tests/support/QtApplicationEnvironment.h"
#include "tests/support/RowNames.h"
#include "tests/support/ScopedEnvironment.h"

#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>

#include <gtest/gtest.h>

namespace {

QImage At16(const QIcon& icon, QIcon::Mode mode = QIcon::Normal)
{
    return icon.pixmap(16, mode).toImage().convertToFormat(QImage::Format_ARGB32);
}

// Our SVG of that name, read straight from the resources.
QImage Ours(const char* svg, PictureColours colours)
{
    return At16(QIcon(PictureResource(svg, colours)));
}

TEST(CommandPictures, QtsSvgPluginsReadOurPictures)
{
    // The client's pictures and the window icons are read through Qt's SVG
    // plug-ins (libqt6svg6): without them those are missing.
    EXPECT_TRUE(QImageReader::supportedImageFormats().contains("svg")) << "the SVG image plug-in is not installed";
    for (const PictureColours colours : {PictureColours::Full, PictureColours::Sixteen}) {
        const QIcon help(PictureResource("help", colours));
        EXPECT_TRUE(PictureFaults(help).empty()) << Describe(PictureFaults(help));
        EXPECT_EQ(QImageReader(PictureResource("help", colours)).read().size(), QSize(16, 16));
    }
}

TEST(CommandPictures, SixteenColoursTakeTheFlatSetWhereAPictureHasOne)
{
    EXPECT_EQ(PictureResource("help", PictureColours::Full), QStringLiteral(":/kwvd/pictures/help.svg"));
    EXPECT_EQ(PictureResource("help", PictureColours::Sixteen), QStringLiteral(":/kwvd/pictures/16/help.svg"));
    EXPECT_NE(Ours("help", PictureColours::Full), Ours("help", PictureColours::Sixteen));
    EXPECT_EQ(PictureResource("no-such-picture", PictureColours::Sixteen),
              QStringLiteral(":/kwvd/pictures/no-such-picture.svg"));
}

TEST(CommandPictures, TheSharedPicturesKeepToSixteenColoursWhereAsked)
{
    const std::vector<std::string> faults = SixteenColourFaults();
    EXPECT_TRUE(faults.empty()) << Describe(faults);
}

TEST(CommandPictures, AShallowScreenOrTheSettingAsksForSixteenColours)
{
    ScopedEnv colours("KWVD_PICTURE_COLOURS");
    colours.Unset();
    // The offscreen screen is 32 bits deep.
    EXPECT_EQ(ScreenPictureColours(), PictureColours::Full);
    colours.Set(QStringLiteral("16"));
    EXPECT_EQ(ScreenPictureColours(), PictureColours::Sixteen);
    colours.Set(QStringLiteral("256"));
    EXPECT_EQ(ScreenPictureColours(), PictureColours::Full);
}

// An icon of one 16 by 16 picture: a square of that colour on a clear
// ground.
QIcon Square(const QColor& colour)
{
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter(&image).fillRect(2, 2, 12, 12, colour);
    return QIcon(QPixmap::fromImage(image));
}

struct PaleCase
{
    const char* name;
    QColor colour;
    bool pale;
};

const PaleCase kPaleCases[] = {
    {"light grey", QColor(200, 200, 204), true}, {"faint beige", QColor(222, 214, 196), true},
    {"white", QColor(255, 255, 255), true},      {"strong blue", QColor(40, 96, 192), false},
    {"yellow", QColor(240, 196, 48), false},     {"dark grey ink", QColor(40, 40, 48), false},
};

void PrintTo(const PaleCase& c, std::ostream* out)
{
    *out << c.name;
}

class PaleTheme : public ::testing::TestWithParam<PaleCase>
{};

TEST_P(PaleTheme, APictureOfLittleColourAndNoDarkInkLooksDisabled)
{
    const PaleCase& c = GetParam();
    EXPECT_EQ(LooksDisabled(Square(c.colour)), c.pale);
}

INSTANTIATE_TEST_SUITE_P(Colours, PaleTheme, ::testing::ValuesIn(kPaleCases), NamedByRow);

TEST(PaleTheme, ABlankPictureLooksDisabled)
{
    EXPECT_TRUE(LooksDisabled(Square(Qt::transparent)));
    EXPECT_TRUE(LooksDisabled(QIcon()));
}

// The judgement of a pixel is QColor's to the last rounding: every pair of
// largest and smallest channel, with the middle one at either end or between
// and the channels in three orders.
TEST(PaleTheme, APixelIsJudgedAsQColorJudgesIt)
{
    int differing = 0;
    for (int high = 0; high < 256; ++high) {
        for (int low = 0; low <= high; ++low) {
            for (const int middle : {low, (low + high) / 2, high}) {
                for (const QRgb pixel : {qRgb(high, middle, low), qRgb(low, high, middle), qRgb(middle, low, high)}) {
                    const QColor colour = QColor::fromRgb(pixel);
                    const PixelJudgement judged = JudgePixel(pixel);
                    const bool coloured = colour.hsvSaturation() >= 96 && colour.value() >= 64;
                    const bool dark = colour.lightness() < 96;
                    if ((judged.coloured != coloured || judged.dark != dark) && differing++ < 5)
                        ADD_FAILURE() << "rgb " << qRed(pixel) << "," << qGreen(pixel) << "," << qBlue(pixel);
                }
            }
        }
    }
    EXPECT_EQ(differing, 0);
}

// Where a resolved picture comes from.
enum class Source {
    Theme,
    Ours,
    Flat,
    StandIn,
};

struct ResolveCase
{
    const char* name;
    PictureLook look;
    const char* themeName;
    const char* svg;
    Source expected;
};

const ResolveCase kResolveCases[] = {
    {"a strong theme icon is taken", PictureLook::Adwaita, "document-save", "document-save", Source::Theme},
    {"a pale legacy theme icon is turned down", PictureLook::Adwaita, "document-open", "document-open", Source::Ours},
    {"a name the theme lacks is ours", PictureLook::Adwaita, "kwvd-no-such-icon", "help", Source::Ours},
    {"a command without a theme name is ours", PictureLook::Adwaita, nullptr, "context-help", Source::Ours},
    {"without a theme ours", PictureLook::NoTheme, "document-save", "document-save", Source::Ours},
    {"sixteen colours skip the theme", PictureLook::SixteenColours, "document-save", "document-save", Source::Flat},
    {"an unreadable SVG falls back to even a pale theme icon", PictureLook::Adwaita, "document-open", "no-such-picture",
     Source::Theme},
    {"an unreadable SVG without a theme is still a picture", PictureLook::NoTheme, "document-open", "no-such-picture",
     Source::StandIn},
};

void PrintTo(const ResolveCase& c, std::ostream* out)
{
    *out << c.name;
}

class Resolve : public ::testing::TestWithParam<ResolveCase>
{};

TEST_P(Resolve, PicksThePictureBySource)
{
    const ResolveCase& c = GetParam();
    PictureLookScope look(c.look);
    if (!look.Available())
        GTEST_SKIP() << "the Adwaita icon theme is not installed (scripts/install-deps installs it)";
    const PictureColours colours = ScreenPictureColours();
    const QIcon icon = ResolvePicture(c.themeName, c.svg, colours);
    EXPECT_TRUE(PictureFaults(icon).empty()) << Describe(PictureFaults(icon));
    switch (c.expected) {
    case Source::Theme:
        EXPECT_EQ(icon.name(), QString::fromLatin1(c.themeName));
        break;
    case Source::Ours:
        EXPECT_TRUE(icon.name().isEmpty()) << icon.name().toStdString();
        EXPECT_EQ(At16(icon), Ours(c.svg, PictureColours::Full));
        break;
    case Source::Flat:
        EXPECT_TRUE(icon.name().isEmpty()) << icon.name().toStdString();
        EXPECT_EQ(At16(icon), Ours(c.svg, PictureColours::Sixteen));
        break;
    case Source::StandIn:
        EXPECT_TRUE(icon.name().isEmpty()) << icon.name().toStdString();
        EXPECT_FALSE(At16(icon).isNull());
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Resolve, ::testing::ValuesIn(kResolveCases), NamedByRow);

TEST(CommandPictures, ACommandIsLookedUpInItsProgramsTable)
{
    static constexpr CommandPicture kTable[] = {
        {100, nullptr, "help"},
        {200, nullptr, "context-help"},
    };
    PictureLookScope look(PictureLook::NoTheme);
    EXPECT_EQ(At16(CommandIcon(kTable, 200, PictureColours::Full)), Ours("context-help", PictureColours::Full));
    EXPECT_EQ(At16(CommandIcon(kTable, 100, PictureColours::Sixteen)), Ours("help", PictureColours::Sixteen));
    EXPECT_TRUE(CommandIcon(kTable, 300, PictureColours::Full).isNull());
}

} // namespace
