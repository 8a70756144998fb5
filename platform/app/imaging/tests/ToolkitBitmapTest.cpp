#include "platform/app/imaging/ImagingToolkit.h"
#include "platform/app/imaging/ToolkitImage.h"
#include "tests/support/ImageFixtures.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

using imagetest::Pixels;

namespace {

std::uint32_t Le(const QByteArray& block, int at, int bytes)
{
    std::uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = (value << 8) | static_cast<std::uint8_t>(block[at + i]);
    return value;
}

QImage Indexed(int width, int height, int colours)
{
    QImage image(width, height, QImage::Format_Indexed8);
    QList<QRgb> table;
    for (int i = 0; i < colours; ++i)
        table.append(qRgb(i * 10, 255 - i * 10, i));
    image.setColorTable(table);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, static_cast<uint>((x + y) % colours));
    return image;
}

// A bitmap 13 pixels wide, so that every depth pads its rows, 3 rows high.
struct BitmapCase
{
    const char* name;
    std::function<QImage()> make;
    int depth;
    int tableEntries;
    int rowBytes;
    // The top row as the block holds it (it comes last), padding included.
    QByteArray topRow;
};

class DeviceIndependentBitmapTest : public ::testing::TestWithParam<BitmapCase>
{};

TEST_P(DeviceIndependentBitmapTest, HeaderColourTableAndPaddedRowsBottomFirst)
{
    const BitmapCase& c = GetParam();
    const QImage bitmap = c.make();
    const QByteArray block = ToolkitImage::DeviceIndependentBitmap(bitmap);
    ASSERT_EQ(block.size(), 40 + 4 * c.tableEntries + c.rowBytes * 3);
    EXPECT_EQ(Le(block, 0, 4), 40u);
    EXPECT_EQ(Le(block, 4, 4), 13u);
    EXPECT_EQ(Le(block, 8, 4), 3u) << "positive: rows bottom first";
    EXPECT_EQ(Le(block, 12, 2), 1u);
    EXPECT_EQ(Le(block, 14, 2), static_cast<std::uint32_t>(c.depth));
    EXPECT_EQ(Le(block, 16, 4), 0u);
    EXPECT_EQ(Le(block, 20, 4), static_cast<std::uint32_t>(c.rowBytes * 3));
    EXPECT_EQ(block.mid(24, 16), QByteArray(16, '\0'));

    const QList<QRgb> table = bitmap.colorTable();
    for (int i = 0; i < c.tableEntries; ++i) {
        SCOPED_TRACE(i);
        const QRgb expected = bitmap.format() == QImage::Format_Grayscale8 ? qRgb(i, i, i)
                              : i < table.size()                           ? table[i]
                                                                           : qRgb(0, 0, 0);
        const int at = 40 + 4 * i;
        EXPECT_EQ(qRgb(static_cast<std::uint8_t>(block[at + 2]), static_cast<std::uint8_t>(block[at + 1]),
                       static_cast<std::uint8_t>(block[at])),
                  expected);
        EXPECT_EQ(block[at + 3], '\0');
    }
    EXPECT_EQ(block.right(c.rowBytes).toHex(' '), c.topRow.toHex(' '));

    // The core takes the block as it is and gives the same pixels back.
    ImagingToolkit toolkit(24);
    ToolkitImagePtr image(ToolkitImage::FromBitmap(bitmap));
    ASSERT_NE(image->Handle(), nullptr);
    EXPECT_EQ(image->BitsPerPixel(), c.depth);
    EXPECT_EQ(image->PageCount(), 1);
    EXPECT_EQ(image->HasPalette(), c.depth <= 8);
    EXPECT_EQ(image->DisplayHandle(), nullptr) << "a true-colour screen needs no display copy";
    const QImage drawn = Pixels(image->Handle());
    const QImage expected = bitmap.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 13; ++x)
            EXPECT_EQ(drawn.pixel(x, y), expected.pixel(x, y)) << x << "," << y;
}

QByteArray Bytes(std::initializer_list<int> bytes)
{
    QByteArray out;
    for (int b : bytes)
        out.append(static_cast<char>(b));
    return out;
}

INSTANTIATE_TEST_SUITE_P(Depths, DeviceIndependentBitmapTest,
                         ::testing::Values(BitmapCase{"mono",
                                                      [] {
                                                          QImage image(13, 3, QImage::Format_Mono);
                                                          image.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
                                                          image.fill(0);
                                                          for (int x = 0; x < 13; ++x)
                                                              image.setPixel(x, 0, 1);
                                                          // Bits past the width that the bitmap happens to hold.
                                                          image.scanLine(0)[1] = static_cast<uchar>(0xFF);
                                                          return image;
                                                      },
                                                      1, 2, 4, Bytes({0xFF, 0xF8, 0, 0})},
                                           BitmapCase{"sixteen colours", [] { return Indexed(13, 3, 16); }, 4, 16, 8,
                                                      Bytes({0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xC0, 0})},
                                           BitmapCase{"twenty colours", [] { return Indexed(13, 3, 20); }, 8, 256, 16,
                                                      Bytes({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 0, 0, 0})},
                                           BitmapCase{"grey",
                                                      [] {
                                                          QImage image(13, 3, QImage::Format_Grayscale8);
                                                          for (int y = 0; y < 3; ++y)
                                                              for (int x = 0; x < 13; ++x)
                                                                  image.scanLine(y)[x] = static_cast<uchar>(x * 20 + y);
                                                          return image;
                                                      },
                                                      8, 256, 16,
                                                      Bytes({0, 20, 40, 60, 80, 100, 120, 140, 160, 180, 200, 220, 240,
                                                             0, 0, 0})},
                                           BitmapCase{"true colour",
                                                      [] {
                                                          QImage image(13, 3, QImage::Format_RGB32);
                                                          image.fill(qRgb(10, 20, 30));
                                                          image.setPixel(0, 0, qRgb(1, 2, 3));
                                                          image.setPixel(12, 2, qRgb(200, 100, 50));
                                                          return image;
                                                      },
                                                      24, 0, 40,
                                                      [] {
                                                          QByteArray row = Bytes({3, 2, 1});
                                                          for (int x = 1; x < 13; ++x)
                                                              row += Bytes({30, 20, 10});
                                                          return row + QByteArray(1, '\0');
                                                      }()}),
                         [](const ::testing::TestParamInfo<BitmapCase>& info) {
                             QString name = QString::fromLatin1(info.param.name);
                             name.replace(u' ', u'_');
                             return name.toStdString();
                         });

TEST(ToolkitBitmap, NullBitmapGivesNoImage)
{
    ImagingToolkit toolkit(24);
    EXPECT_TRUE(ToolkitImage::DeviceIndependentBitmap(QImage()).isEmpty());
    ToolkitImagePtr image(ToolkitImage::FromBitmap(QImage()));
    EXPECT_EQ(image->Handle(), nullptr);
    EXPECT_EQ(image->PageCount(), 0);
}

// A bilevel page with a black square at its top left.
QImage MarkedPage(int width, int height)
{
    QImage page(width, height, QImage::Format_Mono);
    page.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    page.fill(0);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            page.setPixel(x, y, 1);
    return page;
}

TEST(ToolkitBitmap, TurnedCopyGoesCounterClockwiseByTheAngle)
{
    ImagingToolkit toolkit(24);
    ToolkitImagePtr page(ToolkitImage::FromBitmap(MarkedPage(40, 20)));
    struct Case
    {
        int angle;
        int width;
        int height;
        QPoint mark; // where the top left corner went
    };
    const Case cases[] = {{90, 20, 40, {1, 38}}, {180, 40, 20, {38, 18}}, {270, 20, 40, {18, 1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        ToolkitImagePtr turned(page->Rotate(c.angle));
        ASSERT_NE(turned->Handle(), nullptr);
        EXPECT_EQ(turned->Width(), c.width);
        EXPECT_EQ(turned->Height(), c.height);
        EXPECT_EQ(turned->PageCount(), 1);
        const QImage pixels = Pixels(turned->Handle());
        EXPECT_EQ(pixels.pixel(c.mark), qRgb(0, 0, 0));
        EXPECT_EQ(pixels.pixel(1, 1) == qRgb(0, 0, 0), c.mark == QPoint(1, 1));
    }
}

TEST(ToolkitBitmap, DrawUsesTheDisplayCopyAndPrintTheImage)
{
    // A palette screen: the image of 1024 colours gets a display copy of at
    // most 256, so drawing shows the copy's pixels and printing the image's.
    ImagingToolkit toolkit(8);
    QImage colour(32, 32, QImage::Format_RGB32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            colour.setPixel(x, y, qRgb(x * 8, y * 8, 128));
    ToolkitImagePtr image(ToolkitImage::FromBitmap(colour));
    ASSERT_NE(image->Handle(), nullptr);
    ASSERT_NE(image->DisplayHandle(), nullptr);
    const QImage display = Pixels(image->DisplayHandle());
    ASSERT_NE(display, colour.convertToFormat(QImage::Format_RGB32));

    // Into a rectangle one pixel in from each side of a larger target.
    auto paint = [&](BOOL (ToolkitImage::*operation)(QPainter*, const QRect&) const) {
        QImage target(34, 34, QImage::Format_RGB32);
        target.fill(Qt::blue);
        QPainter painter(&target);
        EXPECT_TRUE((image.get()->*operation)(&painter, QRect(1, 1, 32, 32)));
        painter.end();
        return target;
    };
    const QImage drawn = paint(&ToolkitImage::Draw);
    const QImage printed = paint(&ToolkitImage::Print);
    EXPECT_EQ(drawn.copy(1, 1, 32, 32), display);
    EXPECT_EQ(printed.copy(1, 1, 32, 32), colour);
    for (const QImage& result : {drawn, printed}) {
        EXPECT_EQ(result.pixel(0, 0), qRgb(0, 0, 255)) << "nothing outside the rectangle";
        EXPECT_EQ(result.pixel(33, 33), qRgb(0, 0, 255));
    }

    ToolkitImagePtr none(ToolkitImage::FromBitmap(QImage()));
    QImage target(4, 4, QImage::Format_RGB32);
    QPainter painter(&target);
    EXPECT_FALSE(none->Draw(&painter, QRect(0, 0, 4, 4)));
    EXPECT_FALSE(none->Print(&painter, QRect(0, 0, 4, 4)));
    EXPECT_FALSE(image->Draw(nullptr, QRect(0, 0, 4, 4)));
}

} // namespace
