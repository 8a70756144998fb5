#include "platform/framework/Oem850.h"

#include "tests/support/RowNames.h"

#include <gtest/gtest.h>

#include <iconv.h>

#include <ostream>

namespace {

// The C library's own table of the code page, as an independent check of ours.
char16_t IconvOem850Unit(unsigned char byte)
{
    iconv_t converter = iconv_open("UTF-16LE", "CP850");
    if (converter == reinterpret_cast<iconv_t>(-1))
        return 0xFFFF;
    char in[1] = {static_cast<char>(byte)};
    unsigned char out[4] = {};
    char* inPointer = in;
    char* outPointer = reinterpret_cast<char*>(out);
    size_t inLeft = 1;
    size_t outLeft = sizeof out;
    const size_t result = iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft);
    iconv_close(converter);
    if (result == static_cast<size_t>(-1) || outLeft != 2)
        return 0xFFFF;
    return static_cast<char16_t>(out[0] | (out[1] << 8));
}

TEST(Oem850, EveryByteMeansWhatTheCLibrarySays)
{
    if (IconvOem850Unit(0x82) == 0xFFFF)
        GTEST_SKIP() << "the C library has no CP850";
    for (int byte = 0; byte < 256; ++byte)
        EXPECT_EQ(int(kwvd::Oem850ToUnicode(static_cast<unsigned char>(byte))),
                  int(IconvOem850Unit(static_cast<unsigned char>(byte))))
            << "byte 0x" << std::hex << byte;
}

struct Oem850Case
{
    const char* name;
    unsigned char oem;
    unsigned char ansi;
};

void PrintTo(const Oem850Case& c, std::ostream* os)
{
    *os << c.name;
}

class Oem850ToAnsi : public ::testing::TestWithParam<Oem850Case>
{};

TEST_P(Oem850ToAnsi, Byte)
{
    const Oem850Case& c = GetParam();
    EXPECT_EQ(static_cast<unsigned char>(kwvd::Oem850ToCp1252(c.oem)), c.ansi) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Table, Oem850ToAnsi,
                         ::testing::Values(Oem850Case{"ascii_stays", 'A', 'A'}, Oem850Case{"control_stays", 0x0C, 0x0C},
                                           Oem850Case{"e_acute", 0x82, 0xE9}, Oem850Case{"u_umlaut", 0x81, 0xFC},
                                           Oem850Case{"pound", 0x9C, 0xA3},
                                           Oem850Case{"f_hook_in_windows_range", 0x9F, 0x83},
                                           Oem850Case{"sharp_s", 0xE1, 0xDF}, Oem850Case{"no_break_space", 0xFF, 0xA0},
                                           Oem850Case{"light_vertical", 0xB3, '|'},
                                           Oem850Case{"double_vertical", 0xBA, '|'},
                                           Oem850Case{"light_horizontal", 0xC4, '-'},
                                           Oem850Case{"double_horizontal", 0xCD, '-'}, Oem850Case{"corner", 0xDA, '+'},
                                           Oem850Case{"double_cross", 0xCE, '+'}, Oem850Case{"junction", 0xC3, '+'},
                                           Oem850Case{"light_shade", 0xB0, '?'}, Oem850Case{"full_block", 0xDB, '?'},
                                           Oem850Case{"dotless_i", 0xD5, '?'}, Oem850Case{"black_square", 0xFE, '?'}),
                         NamedByRow);

TEST(Oem850, TextKeepsItsLengthAndNuls)
{
    const std::string converted = kwvd::Oem850ToCp1252(std::string_view("\xDA\xC4\xBF\0caf\x82", 8));
    EXPECT_EQ(converted, std::string("+-+\0caf\xE9", 8));
}

} // namespace
