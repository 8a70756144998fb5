// Image files whose own lengths lie: each is refused before anything is
// allocated for a length the file does not have, and no open of them asks
// for a block larger than the bound. Sound files of every format still open.

#include "LargestAllocation.h"

#include "platform/imaging/Pictra.h"
#include "tests/support/FaxStreams.h"
#include "tests/support/RowNames.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>

#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;
using faxtest::Bytes;

namespace {

// No crafted file below needs more; a trusted length of theirs needs far more.
constexpr std::size_t kAllocationBound = 64u << 20;

void PutBe32(Bytes& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void PutLe16(Bytes& out, std::uint32_t value)
{
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void PutLe32(Bytes& out, std::uint32_t value)
{
    PutLe16(out, value & 0xFFFF);
    PutLe16(out, value >> 16);
}

void SetLe32(Bytes& out, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
}

// A PNG chunk with its true CRC; length is what the chunk claims.
void PngChunk(Bytes& out, const char* type, const Bytes& data, std::uint32_t length)
{
    PutBe32(out, length);
    const std::size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    PutBe32(out, static_cast<std::uint32_t>(crc32(0, out.data() + typeAt, static_cast<uInt>(out.size() - typeAt))));
}

void PngChunk(Bytes& out, const char* type, const Bytes& data)
{
    PngChunk(out, type, data, static_cast<std::uint32_t>(data.size()));
}

// A grey PNG of the size claimed, its rows deflated from real zeros of the
// given count.
Bytes Png(std::uint32_t width, std::uint32_t height, std::size_t rawBytes)
{
    Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    PutBe32(header, width);
    PutBe32(header, height);
    header.insert(header.end(), {8, 0, 0, 0, 0});
    PngChunk(out, "IHDR", header);
    const Bytes raw(rawBytes, 0);
    uLongf deflatedSize = compressBound(static_cast<uLong>(raw.size()));
    Bytes deflated(deflatedSize);
    compress2(deflated.data(), &deflatedSize, raw.data(), static_cast<uLong>(raw.size()), 9);
    deflated.resize(deflatedSize);
    PngChunk(out, "IDAT", deflated);
    PngChunk(out, "IEND", {});
    return out;
}

// The smallest GIF: 1 x 1, two colours, one frame.
Bytes Gif()
{
    const char text[] = "GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00"
                        ",\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;";
    return Bytes(text, text + sizeof text - 1);
}

Bytes Bmp(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return Bytes(bytes.begin(), bytes.end());
}

// A one-page classic TIFF, little-endian, one strip: each entry tag, type
// (3 short, 4 long), count, value; values of more than four bytes behind the
// directory.
struct TiffEntry
{
    std::uint16_t tag;
    std::uint16_t type;
    std::uint32_t count;
    std::uint32_t value;
};

Bytes Tiff(std::uint32_t width, std::uint32_t height, std::uint16_t compression, const Bytes& strip,
           const std::vector<TiffEntry>& extra = {}, std::uint32_t nextDirectory = 0)
{
    Bytes out = {'I', 'I', 42, 0};
    PutLe32(out, 8);
    std::vector<TiffEntry> entries = {
        {256, 4, 1, width},
        {257, 4, 1, height},
        {258, 3, 1, compression == 1 ? 8u : 1u},
        {259, 3, 1, compression},
        {262, 3, 1, compression == 1 ? 1u : 0u},
        {273, 4, 1, 0}, // strip offset, set below
        {277, 3, 1, 1},
        {278, 4, 1, height},
        {279, 4, 1, static_cast<std::uint32_t>(strip.size())},
    };
    entries.insert(entries.end(), extra.begin(), extra.end());
    std::sort(entries.begin(), entries.end(), [](const TiffEntry& a, const TiffEntry& b) { return a.tag < b.tag; });
    const std::uint32_t stripAt = static_cast<std::uint32_t>(8 + 2 + entries.size() * 12 + 4);
    PutLe16(out, static_cast<std::uint32_t>(entries.size()));
    for (TiffEntry entry : entries) {
        if (entry.tag == 273)
            entry.value = stripAt;
        PutLe16(out, entry.tag);
        PutLe16(out, entry.type);
        PutLe32(out, entry.count);
        PutLe32(out, entry.value);
    }
    PutLe32(out, nextDirectory);
    out.insert(out.end(), strip.begin(), strip.end());
    return out;
}

Bytes Mmr(int width, int height, const Bytes& data)
{
    faxtest::ContainerPage page;
    page.width = width;
    page.height = height;
    page.data = data;
    // The file's mark, then the page segment.
    Bytes file = {0xC6, 0xD9};
    const Bytes segment = faxtest::ContainerPageBytes(page);
    file.insert(file.end(), segment.begin(), segment.end());
    return file;
}

Bytes FromFile(const char* name)
{
    std::ifstream in(std::string(KWVD_TEST_DATA_DIR "/") + name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

struct Case
{
    const char* name;
    std::function<Bytes()> file;
    bool opens;
};

void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.name;
}

const Case kCases[] = {
    // PNG
    {"png sound", [] { return Png(24, 16, 16 * 25); }, true},
    {"png text chunk of 640 MB in 202 bytes", [] { return FromFile("png-text-chunk-640mb.png"); }, false},
    {"png text chunk of 2 GB in 202 bytes", [] { return FromFile("png-text-2gb.png"); }, false},
    {"png image data longer than the file",
     [] {
         Bytes file = Png(24, 16, 16 * 25);
         file.resize(file.size() - 12); // no IEND
         file[33] = 0x10;               // the IDAT length's high byte
         return file;
     },
     false},
    {"png chunk before the header",
     [] {
         Bytes file = Png(24, 16, 16 * 25);
         Bytes text;
         PngChunk(text, "tEXt", {'a', 0, 'b'});
         file.insert(file.begin() + 8, text.begin(), text.end());
         return file;
     },
     false},
    {"png 16384 x 16384 from a few rows of data", [] { return Png(16384, 16384, 16385 * 4); }, false},
    {"png larger than the core holds", [] { return Png(65536, 65536, 1000); }, false},
    // GIF
    {"gif sound", [] { return Gif(); }, true},
    {"gif colour table past the end",
     [] {
         Bytes file = Gif();
         file[10] = 0x87; // 256 colours
         return file;
     },
     false},
    {"gif data block past the end",
     [] {
         Bytes file = Gif();
         file[30] = 0xFF;
         return file;
     },
     false},
    {"gif screen 16000 x 16000 from two bytes of data",
     [] {
         Bytes file = Gif();
         file[6] = file[8] = 0x80;
         file[7] = file[9] = 0x3E;
         return file;
     },
     false},
    {"gif frame 65535 x 65535",
     [] {
         Bytes file = Gif();
         file[24] = file[25] = file[26] = file[27] = 0xFF;
         return file;
     },
     false},
    // BMP
    {"bmp sound", [] { return Bmp(QImage(24, 16, QImage::Format_RGB32)); }, true},
    {"bmp rows past the end",
     [] {
         Bytes file = Bmp(QImage(24, 16, QImage::Format_RGB32));
         file.resize(file.size() - 100);
         return file;
     },
     false},
    {"bmp 10000 x 10000 rows in a small file",
     [] {
         Bytes file = Bmp(QImage(24, 16, QImage::Format_RGB32));
         SetLe32(file, 18, 10000);
         SetLe32(file, 22, 10000);
         return file;
     },
     false},
    {"bmp information header of 2 GB",
     [] {
         Bytes file = Bmp(QImage(24, 16, QImage::Format_RGB32));
         SetLe32(file, 14, 0x7FFFFFFF);
         return file;
     },
     false},
    {"bmp palette past the end",
     [] {
         QImage palette(4, 4, QImage::Format_Indexed8);
         palette.setColorCount(2);
         palette.fill(0);
         Bytes file = Bmp(palette);
         SetLe32(file, 46, 256);
         file.resize(54 + 20);
         return file;
     },
     false},
    {"bmp run lengths for 16000 x 16000 in 20 bytes",
     [] {
         Bytes file = Bmp(QImage(24, 16, QImage::Format_Indexed8));
         SetLe32(file, 18, 16000);
         SetLe32(file, 22, 16000);
         SetLe32(file, 30, 1); // RLE8
         file.resize(file[10] | file[11] << 8);
         file.insert(file.end(), 20, 0);
         return file;
     },
     false},
    // TIFF
    {"tiff sound", [] { return Tiff(8, 4, 1, Bytes(32, 0x80)); }, true},
    {"tiff strip past the end",
     [] {
         Bytes file = Tiff(8, 4, 1, Bytes(32, 0x80));
         file.resize(file.size() - 8);
         return file;
     },
     false},
    {"tiff directory of 65535 entries",
     [] {
         Bytes file = Tiff(8, 4, 1, Bytes(32, 0x80));
         file[8] = file[9] = 0xFF;
         return file;
     },
     false},
    {"tiff tag values past the end",
     [] {
         return Tiff(8, 4, 1, Bytes(32, 0x80), {{320, 3, 0x10000000, 8}});
     },
     false},
    {"tiff directories in a circle", [] { return Tiff(8, 4, 1, Bytes(32, 0x80), {}, 8); }, false},
    // The check reads a large file where it looks: what lies beyond its
    // first read is still checked against the file's real size.
    {"tiff sound with a strip of 300 KB", [] { return Tiff(8, 4, 1, Bytes(300000, 0x80)); }, true},
    {"tiff strip of 300 KB past the end",
     [] {
         Bytes file = Tiff(8, 4, 1, Bytes(300000, 0x80));
         file.resize(file.size() - 8);
         return file;
     },
     false},
    {"tiff second directory 300 KB in, its entries past the end",
     [] {
         Bytes file = Tiff(8, 4, 1, Bytes(300000, 0x80));
         // The last four bytes: a count of 0x8080 entries.
         SetLe32(file, 8 + 2 + 9 * 12, static_cast<std::uint32_t>(file.size() - 4));
         return file;
     },
     false},
    {"tiff second directory past the end of a 300 KB file",
     [] {
         Bytes file = Tiff(8, 4, 1, Bytes(300000, 0x80));
         SetLe32(file, 8 + 2 + 9 * 12, static_cast<std::uint32_t>(file.size() + 100));
         return file;
     },
     false},
    {"tiff uncompressed 10000 x 10000 from 32 bytes", [] { return Tiff(10000, 10000, 1, Bytes(32, 0x80)); }, false},
    {"tiff G4 of 1000000 rows from 32 bytes", [] { return Tiff(200, 1000000, 4, Bytes(32, 0)); }, false},
    {"tiff larger than the core holds", [] { return Tiff(100000, 100000, 4, Bytes(32, 0)); }, false},
    // MMR
    {"mmr sound",
     [] {
         faxtest::Bitmap page(16, 8);
         return Mmr(16, 8, faxtest::Encode(page, faxtest::Coding::G4));
     },
     true},
    {"mmr 65535 x 4096 from 4 bytes", [] { return Mmr(65535, 4096, Bytes(4, 0)); }, false},
    {"mmr page of 65535 x 65535", [] { return Mmr(65535, 65535, Bytes(4, 0)); }, false},
};

class ImageFileLengths : public testing::TestWithParam<Case>
{
protected:
    void SetUp() override
    {
        PtStartup();
        m_path = fs::temp_directory_path() / ("kwvd-lengths-" + std::to_string(::getpid()));
    }
    void TearDown() override
    {
        fs::remove(m_path);
        PtShutdown();
    }
    fs::path m_path;
};

TEST_P(ImageFileLengths, RefusedBeforeAnythingIsAllocatedForThem)
{
    const Case& c = GetParam();
    const Bytes bytes = c.file();
    ASSERT_FALSE(bytes.empty()) << c.name;
    {
        std::ofstream out(m_path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    std::size_t largest = 0;
    PtImage image = nullptr;
    {
        const LargestAllocationScope allocations;
        image = PtOpenImage(m_path.c_str());
        if (image != nullptr) {
            std::int32_t pages = 0;
            PtPageCount(image, &pages);
            EXPECT_EQ(pages, 1) << c.name;
        }
        largest = allocations.Largest();
    }
    EXPECT_EQ(image != nullptr, c.opens) << c.name;
    EXPECT_LE(largest, kAllocationBound) << c.name;
    if (image != nullptr)
        PtFreeImage(image);
}

INSTANTIATE_TEST_SUITE_P(Crafted, ImageFileLengths, testing::ValuesIn(kCases), NamedByRow);

} // namespace
