// sample-fax-image: writes a fax image of our own drawing, for the fixture
// the run script puts on the host: pages of 1728 by 1100 pixels at 204 by 196
// dots per inch, CCITT group 4, each with a border, a heading bar, lines of
// "text" and its page number as a row of blocks.
//
//   sample-fax-image FILE [PAGES]

#include <tiffio.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kWidth = 1728;
constexpr int kHeight = 1100;

struct Page
{
    std::vector<unsigned char> bits = std::vector<unsigned char>(kWidth / 8 * kHeight, 0);

    void Black(int x0, int y0, int x1, int y1)
    {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                bits[y * (kWidth / 8) + x / 8] |= static_cast<unsigned char>(0x80 >> (x % 8));
    }
};

Page Draw(int number)
{
    Page page;
    // Border.
    page.Black(40, 40, kWidth - 40, 46);
    page.Black(40, kHeight - 46, kWidth - 40, kHeight - 40);
    page.Black(40, 40, 46, kHeight - 40);
    page.Black(kWidth - 46, 40, kWidth - 40, kHeight - 40);
    // Heading bar and the lines of a letter, each a little shorter.
    page.Black(120, 100, kWidth - 120, 160);
    for (int line = 0; line < 18; ++line) {
        const int y = 220 + line * 44;
        const int end = kWidth - 160 - (line * 53) % 600;
        for (int x = 120; x < end; x += 90)
            page.Black(x, y, x + 70, y + 18);
    }
    // The page number as blocks at the foot.
    for (int block = 0; block < number; ++block)
        page.Black(120 + block * 60, kHeight - 120, 160 + block * 60, kHeight - 80);
    return page;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3) {
        std::fputs("usage: sample-fax-image FILE [PAGES]\n", stderr);
        return 2;
    }
    const int pages = argc == 3 ? std::atoi(argv[2]) : 1;
    if (pages < 1 || pages > 99) {
        std::fputs("sample-fax-image: PAGES is 1 to 99\n", stderr);
        return 2;
    }
    TIFF* tiff = TIFFOpen(argv[1], "w");
    if (tiff == nullptr)
        return 1;
    for (int number = 1; number <= pages; ++number) {
        const Page page = Draw(number);
        TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, kWidth);
        TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, kHeight);
        TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 1);
        TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 1);
        TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX4);
        TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
        TIFFSetField(tiff, TIFFTAG_FILLORDER, FILLORDER_MSB2LSB);
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, kHeight);
        TIFFSetField(tiff, TIFFTAG_XRESOLUTION, 204.0);
        TIFFSetField(tiff, TIFFTAG_YRESOLUTION, 196.0);
        TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
        TIFFSetField(tiff, TIFFTAG_SUBFILETYPE, FILETYPE_PAGE);
        TIFFSetField(tiff, TIFFTAG_PAGENUMBER, number - 1, pages);
        for (int row = 0; row < kHeight; ++row) {
            auto* line = const_cast<unsigned char*>(&page.bits[row * (kWidth / 8)]);
            if (TIFFWriteScanline(tiff, line, row, 0) < 0) {
                TIFFClose(tiff);
                return 1;
            }
        }
        if (!TIFFWriteDirectory(tiff)) {
            TIFFClose(tiff);
            return 1;
        }
    }
    TIFFClose(tiff);
    return 0;
}
