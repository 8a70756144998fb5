#pragma once
// An 8-bit RGB page written by plain libpng with the settings of the PNG
// filter: blue-green-red rows through png_write_row, memory level 8, the
// software's text chunk after the rows. What the filter's output is held to,
// byte for byte, and the floor it is timed against.

#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <cstdint>
#include <functional>

namespace plain_libpng {

struct Settings
{
    int filters = -1;                  // PNG_FILTER_* bits; -1 libpng's default
    int level = Z_DEFAULT_COMPRESSION; // zlib's level
};

// row(y) is row y from the top, blue-green-red; the bytes go to write with
// target as libpng's I/O pointer. False when libpng failed.
inline bool Write(int width, int height, const std::function<const std::uint8_t*(int)>& row, const Settings& settings,
                  png_rw_ptr write, void* target)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (settings.filters >= 0)
        png_set_filter(png, PNG_FILTER_TYPE_BASE, settings.filters);
    if (settings.level != Z_DEFAULT_COMPRESSION)
        png_set_compression_level(png, settings.level);
    png_set_compression_mem_level(png, 8);
    png_set_write_fn(png, target, write, [](png_structp) {});
    png_write_info(png, info);
    png_set_bgr(png);
    for (int y = 0; y < height; ++y)
        png_write_row(png, row(y));
    png_text text{};
    text.compression = PNG_TEXT_COMPRESSION_NONE;
    text.key = const_cast<char*>("Software");
    text.text = const_cast<char*>("Written by Pictra from Halvix, Inc.");
    png_set_text(png, info, &text, 1);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace plain_libpng
