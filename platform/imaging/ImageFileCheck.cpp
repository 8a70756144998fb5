#include "platform/imaging/ImageFileCheck.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <set>
#include <vector>

namespace kwvd::imaging {

namespace {

// How much larger than its coded form an image can decode: deflate at most
// 1032 to 1, LZW (12-bit codes of up to 4096 bytes) about 2730, PackBits 64,
// JPEG a few hundred; with room to spare.
constexpr std::int64_t kMaxExpansion = 4096;
// Headers, palettes and a last partial row beside the data.
constexpr std::int64_t kExpansionSlack = 64 * 1024;

// Where the checked bytes come from: memory the caller holds, or an open
// file read a block at a time where the check looks, so that checking the
// lengths of a fax of megabytes reads its directories, not its pages.
class Source
{
public:
    Source(const std::uint8_t* data, std::size_t size) : m_data(data), m_count(size), m_size(size) {}
    Source(int fd, std::size_t size) : m_fd(fd), m_size(size) {}

    std::size_t Size() const { return m_size; }
    // A read came short: the file is not as long as it was said to be.
    bool Failed() const { return m_failed; }

    // The count bytes from at, which lie inside the file.
    const std::uint8_t* At(std::size_t at, std::size_t count)
    {
        if (at >= m_start && count <= m_count && at - m_start <= m_count - count)
            return m_data + (at - m_start);
        Load(at, count);
        return m_data + (at - m_start);
    }

private:
    static constexpr std::size_t kBlock = 8 * 1024;

    void Load(std::size_t at, std::size_t count)
    {
        // From the block boundary below: values often sit just before the
        // directory that points at them.
        m_start = at - at % 4096;
        m_count = std::min(m_size - m_start, std::max(kBlock, at - m_start + count));
        m_block.resize(m_count);
        std::size_t got = 0;
        while (got < m_count) {
            const ssize_t read = ::pread(m_fd, m_block.data() + got, m_count - got, static_cast<off_t>(m_start + got));
            if (read < 0 && errno == EINTR)
                continue;
            if (read <= 0)
                break;
            got += static_cast<std::size_t>(read);
        }
        if (got < m_count) {
            m_failed = true;
            std::fill(m_block.begin() + static_cast<std::ptrdiff_t>(got), m_block.end(), std::uint8_t{0});
        }
        m_data = m_block.data();
    }

    int m_fd = -1;
    const std::uint8_t* m_data = nullptr;
    std::size_t m_start = 0;
    std::size_t m_count = 0;
    std::size_t m_size = 0;
    bool m_failed = false;
    std::vector<std::uint8_t> m_block;
};

// A cursor over the file that never reads past its end.
class Bytes
{
public:
    explicit Bytes(Source& source, bool bigEndian = false) : m_source(&source), m_bigEndian(bigEndian) {}

    std::size_t Size() const { return m_source->Size(); }
    std::size_t Left(std::size_t at) const { return at < Size() ? Size() - at : 0; }
    bool Holds(std::size_t at, std::uint64_t count) const { return at <= Size() && count <= Size() - at; }
    void SetBigEndian(bool big) { m_bigEndian = big; }

    std::uint8_t U8(std::size_t at) const { return *m_source->At(at, 1); }
    std::uint16_t U16(std::size_t at) const
    {
        const std::uint8_t* p = m_source->At(at, 2);
        const std::uint16_t a = p[0], b = p[1];
        return m_bigEndian ? std::uint16_t(a << 8 | b) : std::uint16_t(b << 8 | a);
    }
    std::uint32_t U32(std::size_t at) const
    {
        const std::uint32_t a = U16(at), b = U16(at + 2);
        return m_bigEndian ? a << 16 | b : b << 16 | a;
    }
    std::uint64_t U64(std::size_t at) const
    {
        const std::uint64_t a = U32(at), b = U32(at + 4);
        return m_bigEndian ? a << 32 | b : b << 32 | a;
    }
    bool Equals(std::size_t at, const char* text, std::size_t n) const
    {
        return Holds(at, n) && std::memcmp(m_source->At(at, n), text, n) == 0;
    }

private:
    Source* m_source;
    bool m_bigEndian;
};

std::string Text(std::uint64_t n)
{
    return std::to_string(n);
}

std::string PastTheEnd(const char* what, std::uint64_t length, std::size_t at, const Bytes& file)
{
    return std::string(what) + " of " + Text(length) + " bytes at " + Text(at) + " runs past the end of the file ("
           + Text(file.Left(at)) + " bytes left)";
}

// The image size against the core's limit and against what the coded data
// could give.
std::string CheckImageSize(std::int64_t width, std::int64_t height, std::int64_t decodedBytes, std::int64_t codedBytes,
                           std::int64_t expansion)
{
    if (width <= 0 || height <= 0)
        return "the image is " + std::to_string(width) + " by " + std::to_string(height) + " pixels";
    if (width > kMaxImagePixels || height > kMaxImagePixels || width * height > kMaxImagePixels)
        return "an image of " + std::to_string(width) + " by " + std::to_string(height)
               + " pixels is larger than the core holds";
    if (decodedBytes > codedBytes * expansion + kExpansionSlack)
        return "an image of " + std::to_string(width) + " by " + std::to_string(height) + " pixels cannot come from "
               + std::to_string(codedBytes) + " bytes of data";
    return {};
}

std::string CheckPng(const Bytes& file)
{
    static constexpr char kSignature[] = "\x89PNG\r\n\x1a\n";
    if (!file.Equals(0, kSignature, 8))
        return "no PNG signature";
    std::size_t at = 8;
    std::int64_t width = 0, height = 0, bitsPerPixel = 0, coded = 0;
    bool header = false;
    while (file.Left(at) > 0) {
        if (!file.Holds(at, 12))
            return PastTheEnd("a chunk header", 12, at, file);
        const std::uint32_t length = file.U32(at);
        const bool isHeader = file.Equals(at + 4, "IHDR", 4);
        if (length > 0x7FFFFFFFu || !file.Holds(at + 8, std::uint64_t{length} + 4))
            return PastTheEnd("a chunk", length, at, file);
        if (!header && !isHeader)
            return "the first chunk is not the header";
        if (isHeader) {
            if (header || length != 13)
                return "a second or misshapen header chunk";
            header = true;
            width = file.U32(at + 8);
            height = file.U32(at + 12);
            const int depth = file.U8(at + 16);
            const int colour = file.U8(at + 17);
            const int channels = colour == 2 ? 3 : colour == 4 ? 2 : colour == 6 ? 4 : 1;
            bitsPerPixel = std::int64_t{depth} * channels;
            if (depth == 0 || depth > 16 || bitsPerPixel > 64)
                return "a pixel of " + std::to_string(bitsPerPixel) + " bits";
        } else if (file.Equals(at + 4, "IDAT", 4)) {
            coded += length;
        } else if (file.Equals(at + 4, "IEND", 4)) {
            break;
        }
        at += 12 + std::size_t{length};
    }
    if (!header)
        return "no header chunk";
    // Each row holds its filter byte; interlacing adds up to seven passes'.
    const std::int64_t rowBytes = (width * bitsPerPixel + 7) / 8 + 1;
    if (width > kMaxImagePixels || height > kMaxImagePixels)
        return CheckImageSize(width, height, 0, 0, 0);
    return CheckImageSize(width, height, (rowBytes + 7) * height, coded, 1100);
}

// Sub-blocks of a GIF: a length byte, that many bytes, until a length of 0.
std::string SkipGifBlocks(const Bytes& file, std::size_t& at, std::int64_t* dataBytes)
{
    for (;;) {
        if (!file.Holds(at, 1))
            return PastTheEnd("a block", 1, at, file);
        const std::size_t length = file.U8(at);
        ++at;
        if (length == 0)
            return {};
        if (!file.Holds(at, length))
            return PastTheEnd("a data block", length, at - 1, file);
        at += length;
        if (dataBytes != nullptr)
            *dataBytes += static_cast<std::int64_t>(length);
    }
}

std::string CheckGif(const Bytes& file)
{
    if (!file.Equals(0, "GIF87a", 6) && !file.Equals(0, "GIF89a", 6))
        return "no GIF signature";
    if (!file.Holds(0, 13))
        return PastTheEnd("the screen descriptor", 7, 6, file);
    const std::int64_t screenWidth = file.U16(6), screenHeight = file.U16(8);
    std::size_t at = 13;
    if (file.U8(10) & 0x80) {
        const std::size_t table = 3u << ((file.U8(10) & 7) + 1);
        if (!file.Holds(at, table))
            return PastTheEnd("the colour table", table, at, file);
        at += table;
    }
    std::int64_t coded = 0, extentWidth = screenWidth, extentHeight = screenHeight;
    while (file.Left(at) > 0) {
        const std::uint8_t kind = file.U8(at);
        if (kind == 0x3B)
            break;
        if (kind == 0x21) {
            at += 2;
            if (std::string why = SkipGifBlocks(file, at, nullptr); !why.empty())
                return why;
            continue;
        }
        if (kind != 0x2C)
            return "a block of kind " + Text(kind) + " at " + Text(at);
        if (!file.Holds(at, 11))
            return PastTheEnd("an image descriptor", 11, at, file);
        extentWidth = std::max<std::int64_t>(extentWidth, std::int64_t{file.U16(at + 1)} + file.U16(at + 5));
        extentHeight = std::max<std::int64_t>(extentHeight, std::int64_t{file.U16(at + 3)} + file.U16(at + 7));
        const std::uint8_t flags = file.U8(at + 9);
        at += 10;
        if (flags & 0x80) {
            const std::size_t table = 3u << ((flags & 7) + 1);
            if (!file.Holds(at, table))
                return PastTheEnd("a local colour table", table, at, file);
            at += table;
        }
        if (!file.Holds(at, 1))
            return PastTheEnd("the code size", 1, at, file);
        if (file.U8(at) > 11)
            return "a code size of " + Text(file.U8(at));
        ++at;
        if (std::string why = SkipGifBlocks(file, at, &coded); !why.empty())
            return why;
    }
    // The whole screen is painted, whatever the frames cover.
    return CheckImageSize(extentWidth, extentHeight, extentWidth * extentHeight, coded, kMaxExpansion);
}

std::string CheckBmp(const Bytes& file)
{
    if (!file.Equals(0, "BM", 2))
        return "no BMP signature";
    if (!file.Holds(0, 18))
        return PastTheEnd("the file header", 18, 0, file);
    const std::uint32_t dataOffset = file.U32(10);
    const std::uint32_t headerSize = file.U32(14);
    if (headerSize != 12 && (headerSize < 40 || headerSize > 124))
        return "an information header of " + Text(headerSize) + " bytes";
    if (!file.Holds(14, headerSize))
        return PastTheEnd("the information header", headerSize, 14, file);
    std::int64_t width = 0, height = 0;
    std::uint32_t bits = 0, compression = 0, coloursUsed = 0;
    if (headerSize == 12) {
        width = file.U16(18);
        height = file.U16(20);
        bits = file.U16(24);
    } else {
        width = static_cast<std::int32_t>(file.U32(18));
        height = static_cast<std::int32_t>(file.U32(22));
        bits = file.U16(28);
        compression = file.U32(30);
        coloursUsed = file.U32(46);
    }
    height = height < 0 ? -height : height;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return "a pixel of " + Text(bits) + " bits";
    if (bits <= 8) {
        if (coloursUsed > (1u << bits))
            return Text(coloursUsed) + " colours for a pixel of " + Text(bits) + " bits";
        const std::uint64_t entries = coloursUsed != 0 ? coloursUsed : (1u << bits);
        const std::uint64_t palette = entries * (headerSize == 12 ? 3 : 4);
        if (!file.Holds(14 + headerSize, palette))
            return PastTheEnd("the palette", palette, 14 + headerSize, file);
    }
    if (dataOffset < 14 + headerSize || dataOffset > file.Size())
        return "pixel data at " + Text(dataOffset) + " of a file of " + Text(file.Size()) + " bytes";
    const std::int64_t coded = static_cast<std::int64_t>(file.Left(dataOffset));
    if (width > kMaxImagePixels || height > kMaxImagePixels)
        return CheckImageSize(width, height, 0, 0, 0);
    const std::int64_t stride = (width * bits + 31) / 32 * 4;
    switch (compression) {
    case 0: // rows as they are
    case 3: // bit fields
    case 6:
        if (width > 0 && stride * height > coded)
            return PastTheEnd("pixel rows", static_cast<std::uint64_t>(stride * height), dataOffset, file);
        return CheckImageSize(width, height, 0, 0, 0);
    case 1: // run lengths: a pair of bytes for up to 255 pixels, or a skip
    case 2:
        return CheckImageSize(width, height, width * height, coded, kMaxExpansion);
    default:
        return "compression " + Text(compression);
    }
}

std::uint64_t TiffTypeSize(std::uint16_t type)
{
    switch (type) {
    case 1: // BYTE
    case 2: // ASCII
    case 6: // SBYTE
    case 7: // UNDEFINED
        return 1;
    case 3: // SHORT
    case 8: // SSHORT
        return 2;
    case 4:  // LONG
    case 9:  // SLONG
    case 11: // FLOAT
    case 13: // IFD
        return 4;
    case 5:  // RATIONAL
    case 10: // SRATIONAL
    case 12: // DOUBLE
    case 16: // LONG8
    case 17: // SLONG8
    case 18: // IFD8
        return 8;
    default:
        return 0;
    }
}

struct TiffEntry
{
    std::uint16_t type = 0;
    std::uint64_t count = 0;
    std::size_t valueAt = 0; // where the values are
};

std::uint64_t TiffValue(const Bytes& file, const TiffEntry& entry, std::uint64_t index)
{
    const std::size_t at = entry.valueAt + static_cast<std::size_t>(index * TiffTypeSize(entry.type));
    switch (entry.type) {
    case 1:
        return file.U8(at);
    case 3:
        return file.U16(at);
    case 4:
        return file.U32(at);
    case 16:
        return file.U64(at);
    default:
        return 0;
    }
}

constexpr std::uint16_t kTagWidth = 256, kTagLength = 257, kTagBits = 258, kTagCompression = 259,
                        kTagStripOffsets = 273, kTagSamples = 277, kTagStripCounts = 279, kTagTileOffsets = 324,
                        kTagTileCounts = 325;

std::string CheckTiffPage(const Bytes& file, std::size_t at, bool big, std::uint64_t* next)
{
    const std::size_t countSize = big ? 8 : 2, entrySize = big ? 20 : 12, offsetSize = big ? 8 : 4;
    if (!file.Holds(at, countSize))
        return PastTheEnd("a directory", countSize, at, file);
    const std::uint64_t entries = big ? file.U64(at) : file.U16(at);
    if (entries > file.Size() / entrySize || !file.Holds(at + countSize, entries * entrySize + offsetSize))
        return "a directory of " + Text(entries) + " entries at " + Text(at) + " runs past the end of the file";
    std::vector<std::pair<std::uint16_t, TiffEntry>> tags;
    for (std::uint64_t i = 0; i < entries; ++i) {
        const std::size_t entryAt = at + countSize + static_cast<std::size_t>(i) * entrySize;
        const std::uint16_t tag = file.U16(entryAt);
        TiffEntry entry;
        entry.type = file.U16(entryAt + 2);
        entry.count = big ? file.U64(entryAt + 4) : file.U32(entryAt + 4);
        const std::size_t valueField = entryAt + (big ? 12 : 8);
        const std::uint64_t typeSize = TiffTypeSize(entry.type);
        if (typeSize == 0)
            continue; // a type the reader skips
        if (entry.count > file.Size() / typeSize + 1)
            return "tag " + Text(tag) + " claims " + Text(entry.count) + " values in a file of " + Text(file.Size())
                   + " bytes";
        const std::uint64_t bytes = entry.count * typeSize;
        entry.valueAt = valueField;
        if (bytes > offsetSize) {
            const std::uint64_t offset = big ? file.U64(valueField) : file.U32(valueField);
            if (offset > file.Size() || !file.Holds(static_cast<std::size_t>(offset), bytes))
                return PastTheEnd(("the values of tag " + Text(tag)).c_str(), bytes,
                                  static_cast<std::size_t>(std::min<std::uint64_t>(offset, file.Size())), file);
            entry.valueAt = static_cast<std::size_t>(offset);
        }
        tags.emplace_back(tag, entry);
    }
    *next = big ? file.U64(at + countSize + entries * entrySize) : file.U32(at + countSize + entries * entrySize);

    auto find = [&](std::uint16_t tag) -> const TiffEntry* {
        for (const auto& [t, entry] : tags)
            if (t == tag && entry.count > 0)
                return &entry;
        return nullptr;
    };
    auto first = [&](std::uint16_t tag, std::uint64_t fallback) {
        const TiffEntry* entry = find(tag);
        return entry != nullptr ? TiffValue(file, *entry, 0) : fallback;
    };
    const std::uint64_t width = first(kTagWidth, 0), height = first(kTagLength, 0);
    const std::uint64_t bits = first(kTagBits, 1), samples = first(kTagSamples, 1);
    const std::uint64_t compression = first(kTagCompression, 1);
    if (width > std::uint64_t(kMaxImagePixels) || height > std::uint64_t(kMaxImagePixels))
        return CheckImageSize(std::int64_t(width), std::int64_t(height), 0, 0, 0);
    if (bits == 0 || bits > 32 || samples == 0 || samples > 8)
        return "a pixel of " + Text(samples) + " samples of " + Text(bits) + " bits";

    // Strips or tiles: every piece inside the file.
    const TiffEntry* offsets = find(kTagStripOffsets);
    const TiffEntry* counts = find(kTagStripCounts);
    if (offsets == nullptr) {
        offsets = find(kTagTileOffsets);
        counts = find(kTagTileCounts);
    }
    if (offsets == nullptr || counts == nullptr)
        return "a page without its data";
    std::int64_t coded = 0;
    for (std::uint64_t i = 0; i < std::min(offsets->count, counts->count); ++i) {
        const std::uint64_t offset = TiffValue(file, *offsets, i), count = TiffValue(file, *counts, i);
        if (offset > file.Size() || !file.Holds(static_cast<std::size_t>(offset), count))
            return PastTheEnd("a strip", count, static_cast<std::size_t>(std::min<std::uint64_t>(offset, file.Size())),
                              file);
        coded += static_cast<std::int64_t>(count);
    }
    const std::int64_t w = std::int64_t(width), h = std::int64_t(height);
    if (compression == 2 || compression == 3 || compression == 4)
        return CheckFaxRows(w, h, coded);
    // Decoded to a colour raster of four bytes a pixel.
    const std::int64_t expansion = compression == 1 ? 1 : kMaxExpansion;
    return CheckImageSize(w, h, (w * std::int64_t(bits * samples) + 7) / 8 * h, coded, expansion);
}

std::string CheckTiff(const Bytes& whole)
{
    if (!whole.Holds(0, 8))
        return PastTheEnd("the header", 8, 0, whole);
    Bytes file = whole;
    file.SetBigEndian(whole.U8(0) == 'M');
    const bool big = file.U16(2) == 43;
    if (big && (!file.Holds(0, 16) || file.U16(4) != 8))
        return "a BigTIFF header that is not of 8-byte offsets";
    std::uint64_t next = big ? file.U64(8) : file.U32(4);
    std::set<std::uint64_t> seen;
    int pages = 0;
    while (next != 0) {
        if (!seen.insert(next).second)
            return "the page directories run in a circle";
        if (next > file.Size())
            return "a directory at " + Text(next) + " of a file of " + Text(file.Size()) + " bytes";
        if (++pages > 65535)
            return "more pages than a TIFF holds";
        if (std::string why = CheckTiffPage(file, static_cast<std::size_t>(next), big, &next); !why.empty())
            return "page " + std::to_string(pages) + ": " + why;
    }
    return pages == 0 ? "no page" : std::string();
}

} // namespace

std::string CheckFaxRows(std::int64_t width, std::int64_t rows, std::int64_t dataBytes)
{
    if (std::string why = CheckImageSize(width, rows, 0, 0, 0); !why.empty())
        return why;
    if (rows > 8 * std::max<std::int64_t>(dataBytes, 0) + 8)
        return std::to_string(rows) + " rows cannot come from " + std::to_string(dataBytes) + " bytes of fax data";
    return {};
}

namespace {

std::string Check(ImageFileFormat format, Source& source)
{
    const Bytes file(source, format == ImageFileFormat::Png);
    switch (format) {
    case ImageFileFormat::Png:
        return CheckPng(file);
    case ImageFileFormat::Gif:
        return CheckGif(file);
    case ImageFileFormat::Bmp:
        return CheckBmp(file);
    case ImageFileFormat::Tiff:
        return CheckTiff(file);
    default:
        return {};
    }
}

} // namespace

std::string CheckImageFile(ImageFileFormat format, const std::uint8_t* data, std::size_t size)
{
    Source source(data, size);
    return Check(format, source);
}

std::string CheckImageFile(ImageFileFormat format, int fd, std::size_t size)
{
    Source source(fd, size);
    std::string why = Check(format, source);
    if (why.empty() && source.Failed())
        why = "the file is shorter than its size said";
    return why;
}

} // namespace kwvd::imaging
