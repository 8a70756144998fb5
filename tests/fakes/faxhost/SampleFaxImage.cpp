// sample-fax-image: writes a fax image of our own drawing, for the fixture
// the run script puts on the host: pages of 1728 by 1100 pixels at 204 by 196
// dots per inch, CCITT group 4, each with a border, a heading bar, lines of
// "text" and its page number as a row of blocks.
//
//   sample-fax-image FILE [PAGES]

#include "tests/support/FaxStreams.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kWidth = 1728;
constexpr int kHeight = 1100;

void Black(faxtest::Bitmap& page, int x0, int y0, int x1, int y1)
{
    for (int y = y0; y < y1; ++y)
        page.Run(y, x0, x1 - x0);
}

faxtest::Bitmap Draw(int number)
{
    faxtest::Bitmap page(kWidth, kHeight);
    // Border.
    Black(page, 40, 40, kWidth - 40, 46);
    Black(page, 40, kHeight - 46, kWidth - 40, kHeight - 40);
    Black(page, 40, 40, 46, kHeight - 40);
    Black(page, kWidth - 46, 40, kWidth - 40, kHeight - 40);
    // Heading bar and the lines of a letter, each a little shorter.
    Black(page, 120, 100, kWidth - 120, 160);
    for (int line = 0; line < 18; ++line) {
        const int y = 220 + line * 44;
        const int end = kWidth - 160 - (line * 53) % 600;
        for (int x = 120; x < end; x += 90)
            Black(page, x, y, x + 70, y + 18);
    }
    // The page number as blocks at the foot.
    for (int block = 0; block < number; ++block)
        Black(page, 120 + block * 60, kHeight - 120, 160 + block * 60, kHeight - 80);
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
    std::vector<faxtest::Bitmap> drawn;
    for (int number = 1; number <= pages; ++number)
        drawn.push_back(Draw(number));
    if (!faxtest::WriteG4Tiff(argv[1], drawn, 204.0, 196.0)) {
        std::fprintf(stderr, "sample-fax-image: %s could not be written\n", argv[1]);
        return 1;
    }
    return 0;
}
