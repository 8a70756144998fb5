// PT31XPNG: writes PNG images for the imaging toolkit core through libpng,
// sending every byte through the core's file operations.

#include "filters/png/PngExport.h"

#include "filters/common/FilterEntries.h"
#include "filters/common/FilterErrorReport.h"

#include <zlib.h>

#include <algorithm>
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr const char* kFilterName = "PTGXBMP.DEL";
constexpr const char* kSoftwareKey = "Software";
constexpr const char* kSoftwareText = "Written by Pictra from Halvix, Inc.";

kwvd::filters::FilterErrorReport g_errors(kFilterName);

void Report(int code, const char* context)
{
    g_errors.Report(code, context);
}

// libpng reports its errors here; we leave through the image's own jump buffer.
[[noreturn]] void OnPngError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

void OnPngWrite(png_structp png, png_bytep data, png_size_t length)
{
    auto* state = static_cast<PngExportState*>(png_get_io_ptr(png));
    const auto count = static_cast<std::int64_t>(length);
    if (state->io.write(state->file, data, count) != count) {
        // A PNG with a gap is worse than no PNG: the export fails here.
        state->shortWrite = true;
        png_error(png, "short write");
    }
}

void OnPngFlush(png_structp) {}

} // namespace

// 8-bit RGB rows filtered and compressed here, in one pass over each row
// where libpng copies it, swaps its colours and tries every filter in a pass
// of its own. The file is byte for byte what libpng writes with the same
// settings: the same filter for every row (the least sum of the filtered
// bytes taken as signed, the first in libpng's order on a tie), the same
// deflate parameters and input, and IDAT chunks of libpng's buffer size.
struct PngOwnRows
{
    // Zeros before each row stand for the pixel left of the first.
    static constexpr std::size_t kPad = 16;

    z_stream zlib{};
    bool zlibOpen = false;
    int filters = 0; // PNG_FILTER_* bits the rows choose from
    std::size_t rowBytes = 0;
    std::vector<std::uint8_t> previous; // kPad zeros, then the row above (zeros for the first)
    std::vector<std::uint8_t> current;  // kPad zeros, then the row in RGB
    // Sub, up, average and paeth: each the filter byte, then the row.
    std::vector<std::uint8_t> tried[4];
    std::vector<std::uint8_t> chunk; // the IDAT being filled

    ~PngOwnRows()
    {
        if (zlibOpen)
            deflateEnd(&zlib);
    }
};

namespace {

// What a filtered byte weighs in the choice of filter: its distance from 0
// taken as a signed byte.
inline unsigned Weight(std::uint8_t v)
{
    return v < 128 ? v : 256u - v;
}

inline std::uint8_t PaethPredictor(int a, int b, int c)
{
    const int p = b - c;
    const int q = a - c;
    const int pa = std::abs(p);
    const int pb = std::abs(q);
    const int pc = std::abs(p + q);
    return static_cast<std::uint8_t>((pa <= pb && pa <= pc) ? a : (pb <= pc ? b : c));
}

#if defined(__SSE2__)
inline __m128i Abs16(__m128i v)
{
    return _mm_max_epi16(v, _mm_sub_epi16(_mm_setzero_si128(), v));
}

// The paeth predictor of eight pixels' bytes held as 16-bit lanes.
inline __m128i Paeth16(__m128i a, __m128i b, __m128i c)
{
    const __m128i p = _mm_sub_epi16(b, c);
    const __m128i q = _mm_sub_epi16(a, c);
    const __m128i pa = Abs16(p);
    const __m128i pb = Abs16(q);
    const __m128i pc = Abs16(_mm_add_epi16(p, q));
    const __m128i notA = _mm_or_si128(_mm_cmpgt_epi16(pa, pb), _mm_cmpgt_epi16(pa, pc));
    const __m128i useC = _mm_cmpgt_epi16(pb, pc);
    const __m128i bc = _mm_or_si128(_mm_and_si128(useC, c), _mm_andnot_si128(useC, b));
    return _mm_or_si128(_mm_and_si128(notA, bc), _mm_andnot_si128(notA, a));
}

// Sixteen bytes' weights, added into the two halves of sum.
inline __m128i AddWeights(__m128i sum, __m128i v)
{
    const __m128i weights = _mm_min_epu8(v, _mm_sub_epi8(_mm_setzero_si128(), v));
    return _mm_add_epi64(sum, _mm_sad_epu8(weights, _mm_setzero_si128()));
}

inline std::uint64_t Total(__m128i sum)
{
    return static_cast<std::uint64_t>(_mm_cvtsi128_si64(sum))
           + static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(sum, sum)));
}
#endif

// Every filter of the row at current over the one at previous (both with
// zeros before them), into the tried rows after their filter bytes; sums
// gets the weights of the raw row and of each filtered one.
void FilterRow(PngOwnRows& own, std::uint64_t sums[5])
{
    const std::uint8_t* x = own.current.data() + PngOwnRows::kPad;
    const std::uint8_t* up = own.previous.data() + PngOwnRows::kPad;
    std::uint8_t* sub = own.tried[0].data() + 1;
    std::uint8_t* vertical = own.tried[1].data() + 1;
    std::uint8_t* average = own.tried[2].data() + 1;
    std::uint8_t* paeth = own.tried[3].data() + 1;
    const std::size_t n = own.rowBytes;
    std::size_t i = 0;
    for (int k = 0; k < 5; ++k)
        sums[k] = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i ones = _mm_set1_epi8(1);
    __m128i sum[5] = {zero, zero, zero, zero, zero};
    for (; i + 16 <= n; i += 16) {
        const auto load = [](const std::uint8_t* at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at)); };
        const __m128i cx = load(x + i);
        const __m128i a = load(x + i - 3);
        const __m128i b = load(up + i);
        const __m128i c = load(up + i - 3);
        const __m128i s = _mm_sub_epi8(cx, a);
        const __m128i u = _mm_sub_epi8(cx, b);
        // (a + b) / 2 rounded down: the rounded-up mean less the odd bit.
        const __m128i mean = _mm_sub_epi8(_mm_avg_epu8(a, b), _mm_and_si128(_mm_xor_si128(a, b), ones));
        const __m128i v = _mm_sub_epi8(cx, mean);
        const __m128i low = Paeth16(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero), _mm_unpacklo_epi8(c, zero));
        const __m128i high =
            Paeth16(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero), _mm_unpackhi_epi8(c, zero));
        const __m128i t = _mm_sub_epi8(cx, _mm_packus_epi16(low, high));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(sub + i), s);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(vertical + i), u);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(average + i), v);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(paeth + i), t);
        sum[0] = AddWeights(sum[0], cx);
        sum[1] = AddWeights(sum[1], s);
        sum[2] = AddWeights(sum[2], u);
        sum[3] = AddWeights(sum[3], v);
        sum[4] = AddWeights(sum[4], t);
    }
    for (int k = 0; k < 5; ++k)
        sums[k] = Total(sum[k]);
#endif
    for (; i < n; ++i) {
        const int cx = x[i];
        const int a = x[i - 3];
        const int b = up[i];
        const int c = up[i - 3];
        sub[i] = static_cast<std::uint8_t>(cx - a);
        vertical[i] = static_cast<std::uint8_t>(cx - b);
        average[i] = static_cast<std::uint8_t>(cx - ((a + b) >> 1));
        paeth[i] = static_cast<std::uint8_t>(cx - PaethPredictor(a, b, c));
        sums[0] += Weight(static_cast<std::uint8_t>(cx));
        sums[1] += Weight(sub[i]);
        sums[2] += Weight(vertical[i]);
        sums[3] += Weight(average[i]);
        sums[4] += Weight(paeth[i]);
    }
}

// The row as it goes into the stream: its filter byte, then its bytes.
const std::uint8_t* ChooseFilter(PngOwnRows& own)
{
    // The raw row's filter byte (0) is the last of the zeros before it.
    const std::uint8_t* raw = own.current.data() + PngOwnRows::kPad - 1;
    static constexpr int kTried[4] = {PNG_FILTER_SUB, PNG_FILTER_UP, PNG_FILTER_AVG, PNG_FILTER_PAETH};
    std::uint64_t sums[5];
    FilterRow(own, sums);
    for (int k = 0; k < 4; ++k)
        if (own.filters == kTried[k])
            return own.tried[k].data();
    const std::uint8_t* best = raw;
    std::uint64_t least = (own.filters & PNG_FILTER_NONE) != 0 ? sums[0] : UINT64_MAX;
    for (int k = 0; k < 4; ++k) {
        if ((own.filters & kTried[k]) != 0 && sums[k + 1] < least) {
            least = sums[k + 1];
            best = own.tried[k].data();
        }
    }
    return best;
}

// Deflates what zlib holds as input with flush, each full chunk buffer
// written as an IDAT; at Z_FINISH the rest too. libpng errors leave
// through its jump buffer.
void Deflate(PngExportState* state, int flush)
{
    PngOwnRows& own = *state->own;
    for (;;) {
        const int result = deflate(&own.zlib, flush);
        if (result != Z_OK && result != Z_STREAM_END && result != Z_BUF_ERROR)
            png_error(state->png, "zlib failed");
        if (own.zlib.avail_out == 0) {
            png_write_chunk(state->png, reinterpret_cast<png_const_bytep>("IDAT"), own.chunk.data(), own.chunk.size());
            own.zlib.next_out = own.chunk.data();
            own.zlib.avail_out = static_cast<uInt>(own.chunk.size());
            continue;
        }
        if (flush == Z_FINISH && result != Z_STREAM_END)
            continue;
        break;
    }
    if (flush == Z_FINISH) {
        const std::size_t left = own.chunk.size() - own.zlib.avail_out;
        if (left > 0)
            png_write_chunk(state->png, reinterpret_cast<png_const_bytep>("IDAT"), own.chunk.data(), left);
    }
}

// One row, blue-green-red, into the stream.
void WriteOwnRow(PngExportState* state, const std::uint8_t* bgr)
{
    PngOwnRows& own = *state->own;
    std::uint8_t* rgb = own.current.data() + PngOwnRows::kPad;
    for (std::size_t i = 0; i < own.rowBytes; i += 3) {
        rgb[i] = bgr[i + 2];
        rgb[i + 1] = bgr[i + 1];
        rgb[i + 2] = bgr[i];
    }
    const std::uint8_t* row = ChooseFilter(own);
    own.zlib.next_in = const_cast<Bytef*>(row);
    own.zlib.avail_in = static_cast<uInt>(own.rowBytes + 1);
    while (own.zlib.avail_in > 0)
        Deflate(state, Z_NO_FLUSH);
    std::swap(own.previous, own.current);
}

// Sets up the own road for an 8-bit RGB image when it writes what libpng
// would: images so small that libpng narrows zlib's window, or one pixel
// wide or high, are left to libpng. False leaves everything to libpng.
bool StartOwnRows(PngExportState* state, std::uint32_t width, std::uint32_t height, int filters, int level)
{
    const std::size_t rowBytes = 3 * static_cast<std::size_t>(width);
    const bool large = rowBytes >= 32768 || height >= 32768 || (rowBytes + 1) * height > 16384;
    // Raw rows gain nothing here: libpng writes them as cheaply.
    if (filters == PNG_FILTER_NONE || width < 2 || height < 2 || !large || rowBytes + 1 > UINT32_MAX)
        return false;
    auto* own = new (std::nothrow) PngOwnRows;
    if (own == nullptr)
        return false;
    try {
        own->rowBytes = rowBytes;
        own->filters = filters;
        own->previous.assign(PngOwnRows::kPad + rowBytes, 0);
        own->current.assign(PngOwnRows::kPad + rowBytes, 0);
        static constexpr std::uint8_t kFilterBytes[4] = {PNG_FILTER_VALUE_SUB, PNG_FILTER_VALUE_UP,
                                                         PNG_FILTER_VALUE_AVG, PNG_FILTER_VALUE_PAETH};
        for (int k = 0; k < 4; ++k) {
            own->tried[k].assign(1 + rowBytes, 0);
            own->tried[k][0] = kFilterBytes[k];
        }
        own->chunk.resize(png_get_compression_buffer_size(state->png));
    } catch (const std::bad_alloc&) {
        delete own;
        return false;
    }
    // libpng's strategy for rows that may be filtered.
    if (own->chunk.empty() || deflateInit2(&own->zlib, level, Z_DEFLATED, 15, 8, Z_FILTERED) != Z_OK) {
        delete own;
        return false;
    }
    own->zlibOpen = true;
    own->zlib.next_out = own->chunk.data();
    own->zlib.avail_out = static_cast<uInt>(own->chunk.size());
    state->own = own;
    return true;
}

bool IsGreyRamp(const RgbQuad* palette, std::int64_t entries, int depth)
{
    const int last = (1 << depth) - 1;
    if (entries == 0 || entries > last + 1)
        return false;
    for (int i = 0; i < entries; ++i) {
        const int grey = i * 255 / last;
        if (palette[i].rgbRed != grey || palette[i].rgbGreen != grey || palette[i].rgbBlue != grey)
            return false;
    }
    return true;
}

int OptionRowFilter(OptionBlockHandle options, int colourType, int depth)
{
    char value[32];
    const bool found = kwvd::filters::OptionBlockGet(options, "PNG_FILTER", value, sizeof value) == kOptionFound;
    if (found && std::strcmp(value, "NONE") == 0)
        return PNG_FILTER_NONE;
    // Palette images and packed depths always go unfiltered.
    if (colourType == PNG_COLOR_TYPE_PALETTE || depth < 8)
        return PNG_FILTER_NONE;
    if (!found)
        return -1;
    static const struct
    {
        const char* name;
        int filter;
    } filters[] = {
        {"SUB", PNG_FILTER_SUB}, {"UP", PNG_FILTER_UP}, {"AVERAGE", PNG_FILTER_AVG}, {"PAETH", PNG_FILTER_PAETH}};
    for (const auto& f : filters)
        if (std::strcmp(value, f.name) == 0)
            return f.filter;
    return -1;
}

// Returns the zlib level set.
int ApplyCompression(png_structp png, OptionBlockHandle options)
{
    char value[32];
    if (kwvd::filters::OptionBlockGet(options, "PNG_COMPRESS", value, sizeof value) != kOptionFound)
        value[0] = '\0';
    if (std::strcmp(value, "MAXIMUM") == 0) {
        png_set_compression_level(png, 9);
        return 9;
    }
    if (std::strcmp(value, "NONE") == 0) {
        // Stored blocks; the memory level must stay valid for deflate.
        png_set_compression_level(png, 0);
        png_set_compression_mem_level(png, 8);
        return 0;
    }
    png_set_compression_mem_level(png, 8);
    return Z_DEFAULT_COMPRESSION;
}

void FreeState(PngExportState* state)
{
    delete state->own;
    png_destroy_write_struct(&state->png, &state->info);
    state->io.close(state->file);
    std::free(state);
}

bool ValidBitmap(const BitmapInfoHeader* bitmap)
{
    if (!bitmap || bitmap->biSize != sizeof(BitmapInfoHeader) || bitmap->biCompression != 0)
        return false;
    if (bitmap->biWidth <= 0 || bitmap->biHeight <= 0)
        return false;
    const int bits = bitmap->biBitCount;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24)
        return false;
    return BitmapPaletteEntries(*bitmap) >= 0;
}

// Everything of begin that libpng can fail in; false after a libpng error.
bool SetUpWriter(PngExportState* state, const BitmapInfoHeader* bitmap, OptionBlockHandle options)
{
    png_structp png = state->png;
    png_infop info = state->info;
    if (setjmp(png_jmpbuf(png)))
        return false;

    const int bits = bitmap->biBitCount;
    const RgbQuad* palette = BitmapPalette(bitmap);
    const std::int64_t entries = BitmapPaletteEntries(*bitmap);
    int colourType;
    int depth;
    bool handPalette;
    if (bits == 24) {
        colourType = PNG_COLOR_TYPE_RGB;
        depth = 8;
        handPalette = bitmap->biClrUsed != 0;
    } else if (bitmap->biClrUsed != 0 && IsGreyRamp(palette, entries, bits)) {
        colourType = PNG_COLOR_TYPE_GRAY;
        depth = bits;
        handPalette = false; // a grey image carries no PLTE
    } else {
        colourType = PNG_COLOR_TYPE_PALETTE;
        depth = bits;
        handPalette = true;
    }

    png_set_IHDR(png, info, static_cast<png_uint_32>(bitmap->biWidth), static_cast<png_uint_32>(bitmap->biHeight),
                 depth, colourType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    const int filter = OptionRowFilter(options, colourType, depth);
    if (filter >= 0)
        png_set_filter(png, PNG_FILTER_TYPE_BASE, filter);
    const int level = ApplyCompression(png, options);
    png_set_write_fn(png, state, OnPngWrite, OnPngFlush);
    if (handPalette && entries > 0) {
        png_color colours[256];
        for (std::int64_t i = 0; i < entries; ++i) {
            colours[i].red = palette[i].rgbRed;
            colours[i].green = palette[i].rgbGreen;
            colours[i].blue = palette[i].rgbBlue;
        }
        png_set_PLTE(png, info, colours, static_cast<int>(entries));
    }
    png_write_info(png, info);
    if (colourType == PNG_COLOR_TYPE_RGB) {
        png_set_bgr(png);
        StartOwnRows(state, static_cast<std::uint32_t>(bitmap->biWidth), static_cast<std::uint32_t>(bitmap->biHeight),
                     filter >= 0 ? filter : PNG_ALL_FILTERS, level);
    }

    const int samples = colourType == PNG_COLOR_TYPE_RGB ? 3 : 1;
    state->rowBytes = (static_cast<std::int64_t>(samples) * depth * bitmap->biWidth + 7) / 8;
    state->height = bitmap->biHeight;
    return true;
}

// Rows from the last in memory to the first, so a bottom-up block comes out
// top-down; false after a libpng error.
bool WriteRows(PngExportState* state, std::int32_t rowCount, std::int64_t bytesPerRow, const std::uint8_t* rows,
               ExportProgressBlock* progress)
{
    if (setjmp(png_jmpbuf(state->png)))
        return false;
    for (std::int32_t i = rowCount - 1; i >= 0; --i) {
        const std::uint8_t* row = rows + static_cast<std::int64_t>(i) * bytesPerRow;
        if (state->own != nullptr)
            WriteOwnRow(state, row);
        else
            png_write_row(state->png, row);
        ++state->rowsWritten;
        if (progress) {
            progress->since += bytesPerRow;
            if (progress->since > progress->step) {
                progress->done += progress->since;
                if (progress->callback) {
                    const std::int64_t total = progress->total > 0 ? progress->total : 1;
                    progress->callback(0, static_cast<int>(progress->done * 100 / total), progress->userData);
                }
                progress->since = 0;
            }
        }
    }
    return true;
}

bool FinishImage(PngExportState* state)
{
    if (setjmp(png_jmpbuf(state->png)))
        return false;
    if (state->own != nullptr) {
        // The end libpng writes after its own rows: the text, then IEND.
        Deflate(state, Z_FINISH);
        // Nothing here may need destroying: libpng's errors jump past it.
        std::uint8_t software[64];
        const std::size_t key = std::strlen(kSoftwareKey) + 1;
        const std::size_t text = std::strlen(kSoftwareText);
        static_assert(sizeof kSoftwareText - 1 + sizeof "Software" <= sizeof software);
        std::memcpy(software, kSoftwareKey, key);
        std::memcpy(software + key, kSoftwareText, text);
        png_write_chunk(state->png, reinterpret_cast<png_const_bytep>("tEXt"), software, key + text);
        png_write_chunk(state->png, reinterpret_cast<png_const_bytep>("IEND"), nullptr, 0);
        return true;
    }
    png_text text{};
    text.compression = PNG_TEXT_COMPRESSION_NONE;
    text.key = const_cast<char*>(kSoftwareKey);
    text.text = const_cast<char*>(kSoftwareText);
    text.text_length = std::strlen(kSoftwareText);
    png_set_text(state->png, state->info, &text, 1);
    png_write_end(state->png, state->info);
    return true;
}

} // namespace

extern "C" {

int WEP(int)
{
    return 0;
}

const char* PTXDLget_ext(FilterInfo* info)
{
    if (info) {
        info->capabilities = kPngFilterCapabilities;
        g_errors.Take(*info);
    }
    return "PNG;PNG Images (*.png)";
}

const char* PTXDLget_ver(void)
{
    return "1.00";
}

FilterStateHandle PTXDLbegin_write(const char* fileName, const IoCallbacks* io, const char* context,
                                   const BitmapInfoHeader* bitmap, OptionBlockHandle options, std::int32_t* flags)
{
    if (flags)
        *flags = kPngFilterCapabilities;
    if (!io || !io->open || !io->close || !io->write || !fileName) {
        Report(kPngErrorOpen, context);
        return nullptr;
    }
    if (!ValidBitmap(bitmap)) {
        Report(kPngErrorSetup, context);
        return nullptr;
    }
    FilterFileHandle file = 0;
    if (io->open(fileName, kFilterOpenWrite, &file) != 1) {
        Report(kPngErrorOpen, context);
        return nullptr;
    }
    auto* state = static_cast<PngExportState*>(std::calloc(1, sizeof(PngExportState)));
    if (!state) {
        io->close(file);
        return nullptr;
    }
    if (context)
        std::strncpy(state->context, context, sizeof state->context - 1);
    state->io = *io;
    state->file = file;
    state->png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPngError, OnPngWarning);
    if (state->png)
        state->info = png_create_info_struct(state->png);
    if (!state->png || !state->info || !SetUpWriter(state, bitmap, options)) {
        Report(kPngErrorWrite, "");
        Report(kPngErrorSetup, state->context);
        FreeState(state);
        return nullptr;
    }
    return state;
}

int PTXDLwrite_block(FilterStateHandle handle, std::int32_t rowCount, std::int64_t bytesPerRow,
                     const std::uint8_t* rows, ExportProgressBlock* progress)
{
    auto* state = static_cast<PngExportState*>(handle);
    if (!state)
        return 0;
    // Rows that are too short, or more rows than the image has, would make
    // libpng read past the block or write a broken image.
    const bool fits = rowCount >= 0 && (rowCount == 0 || rows) && bytesPerRow >= state->rowBytes
                      && rowCount <= state->height - state->rowsWritten;
    if (!fits || !WriteRows(state, rowCount, bytesPerRow, rows, progress)) {
        Report(kPngErrorWrite, "");
        Report(kPngErrorWrite, state->context);
        FreeState(state);
        return 0;
    }
    return 1;
}

int PTXDLend_write(FilterStateHandle handle, std::int32_t)
{
    auto* state = static_cast<PngExportState*>(handle);
    if (!state)
        return 0;
    // An image the core has not delivered in full is not written as if it were.
    if (state->rowsWritten != state->height || !FinishImage(state)) {
        Report(kPngErrorWrite, "");
        Report(kPngErrorWrite, state->context);
        FreeState(state);
        return 0;
    }
    FreeState(state);
    return 1;
}

} // extern "C"
