// The snapshot file: its zlib form at rest and the image it gives back.

#include "designer/document/CompressedMemFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

namespace {

using Bytes = std::vector<BYTE>;

Bytes Repeated(size_t size)
{
    Bytes bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<BYTE>("FORM LINE "[i % 10]);
    return bytes;
}

Bytes Noise(size_t size)
{
    std::mt19937 random(7);
    Bytes bytes(size);
    for (BYTE& b : bytes)
        b = static_cast<BYTE>(random());
    return bytes;
}

Bytes Contents(CCompressedMemFile& file)
{
    Bytes bytes(static_cast<size_t>(file.GetLength()));
    file.SeekToBegin();
    if (!bytes.empty()) {
        EXPECT_EQ(file.Read(bytes.data(), static_cast<UINT>(bytes.size())), bytes.size());
    }
    return bytes;
}

void Fill(CCompressedMemFile& file, const Bytes& bytes)
{
    if (!bytes.empty())
        file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
}

// The checksum a zlib stream ends with, most significant byte first.
Bytes Adler32(const Bytes& data)
{
    unsigned a = 1;
    unsigned b = 0;
    for (BYTE byte : data) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    const unsigned sum = (b << 16) | a;
    return {static_cast<BYTE>(sum >> 24), static_cast<BYTE>(sum >> 16), static_cast<BYTE>(sum >> 8),
            static_cast<BYTE>(sum)};
}

} // namespace

TEST(CompressedMemFileTest, CompressesToAZlibStreamAndBack)
{
    struct Case
    {
        const char* name;
        Bytes image;
    };
    const Case cases[] = {
        {"one byte", Bytes{0x12}},
        {"repetitive form text", Repeated(100000)},
        {"noise that does not shrink", Noise(70000)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CCompressedMemFile file;
        Fill(file, c.image);
        file.Compress();

        ASSERT_TRUE(file.IsCompressed());
        EXPECT_EQ(file.GetUncompressedLength(), c.image.size());
        EXPECT_EQ(file.GetLength(), file.GetCompressedLength());
        EXPECT_LE(file.GetLength(), 12 + c.image.size() + c.image.size() / 10);

        // A zlib stream at the default level: header 78 9C, and the image's
        // Adler-32 at the end.
        const Bytes stored = Contents(file);
        ASSERT_GE(stored.size(), 6u);
        EXPECT_EQ(stored[0], 0x78);
        EXPECT_EQ(stored[1], 0x9C);
        EXPECT_EQ(Bytes(stored.end() - 4, stored.end()), Adler32(c.image));

        file.Decompress();
        EXPECT_FALSE(file.IsCompressed());
        EXPECT_EQ(file.GetPosition(), 0u);
        EXPECT_EQ(Contents(file), c.image);
    }
}

TEST(CompressedMemFileTest, RepeatedCallsChangeNothing)
{
    const Bytes image = Repeated(5000);
    CCompressedMemFile file;
    Fill(file, image);

    file.Decompress(); // raw data: nothing to do
    EXPECT_EQ(Contents(file), image);

    file.Compress();
    const Bytes stored = Contents(file);
    file.Compress(); // a second pass must not wrap the stream again
    EXPECT_EQ(Contents(file), stored);

    file.Decompress();
    file.Decompress();
    EXPECT_EQ(Contents(file), image);

    // Compressed again from the image it gave back, as after each restore.
    file.Compress();
    EXPECT_EQ(Contents(file), stored);
}

TEST(CompressedMemFileTest, AnEmptyImageStaysEmptyAndRaw)
{
    CCompressedMemFile file;
    file.Compress();
    EXPECT_FALSE(file.IsCompressed());
    EXPECT_EQ(file.GetLength(), 0u);
    file.Decompress();
    EXPECT_EQ(file.GetLength(), 0u);
}

TEST(CompressedMemFileTest, ADamagedStreamThrowsAndKeepsTheStoredForm)
{
    struct Case
    {
        const char* name;
        void (*read)(CCompressedMemFile&);
    };
    const Case cases[] = {
        {"decompressed in place", [](CCompressedMemFile& file) { file.Decompress(); }},
        {"opened beside the stored form", [](CCompressedMemFile& file) { file.OpenImage(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CCompressedMemFile file;
        Fill(file, Repeated(20000));
        file.Compress();
        const DWORD compressedLength = file.GetCompressedLength();

        Bytes damaged = Contents(file);
        damaged[damaged.size() / 2] ^= 0xFF;
        file.SeekToBegin();
        Fill(file, damaged);

        EXPECT_THROW(c.read(file), CArchiveException);
        EXPECT_TRUE(file.IsCompressed());
        EXPECT_EQ(file.GetCompressedLength(), compressedLength);
        EXPECT_EQ(Contents(file), damaged);
    }
}

// The image read beside the stored form, which stays byte for byte, also
// after the image file is gone.
TEST(CompressedMemFileTest, AnOpenedImageLeavesTheStoredFormAsItWas)
{
    struct Case
    {
        const char* name;
        Bytes image;
        bool compress;
    };
    const Case cases[] = {
        {"repetitive form text", Repeated(100000), true},
        {"noise that does not shrink", Noise(70000), true},
        {"raw, as when zlib failed", Repeated(5000), false},
        {"empty", Bytes{}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CCompressedMemFile file;
        Fill(file, c.image);
        if (c.compress)
            file.Compress();
        ASSERT_EQ(file.IsCompressed(), c.compress);
        const Bytes stored = Contents(file);

        for (int pass = 0; pass < 2; ++pass) {
            const std::unique_ptr<CMemFile> image = file.OpenImage();
            ASSERT_NE(image, nullptr);
            Bytes read(static_cast<size_t>(image->GetLength()));
            EXPECT_EQ(image->GetPosition(), 0u);
            if (!read.empty()) {
                EXPECT_EQ(image->Read(read.data(), static_cast<UINT>(read.size())), read.size());
            }
            EXPECT_EQ(read, c.image) << "pass " << pass;
        }
        EXPECT_EQ(file.IsCompressed(), c.compress);
        EXPECT_EQ(Contents(file), stored);
    }
}

// The image read as a stream gives the image, byte for byte, whatever
// pieces it is read in and wherever a seek takes it, across the windows it
// is inflated in.
TEST(CompressedMemFileTest, AnImageReadAsAStreamIsTheImage)
{
    struct Case
    {
        const char* name;
        Bytes image;
        bool compress;
        size_t piece;
    };
    const Case cases[] = {
        {"form text in archive buffers", Repeated(1000000), true, 4096},
        {"noise in odd pieces", Noise(300000), true, 777},
        {"noise in one read", Noise(300000), true, 300000},
        {"one byte", Bytes{0x12}, true, 1},
        {"raw, as when zlib failed", Repeated(5000), false, 333},
        {"empty", Bytes{}, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CCompressedMemFile file;
        Fill(file, c.image);
        if (c.compress)
            file.Compress();
        const Bytes stored = Contents(file);

        SnapshotImageReader reader(file);
        EXPECT_EQ(reader.GetLength(), c.image.size());
        Bytes read(c.image.size());
        for (size_t at = 0; at < read.size(); at += c.piece) {
            const auto n = static_cast<UINT>(std::min(c.piece, read.size() - at));
            ASSERT_EQ(reader.Read(read.data() + at, n), n) << "at " << at;
        }
        EXPECT_EQ(read, c.image);
        BYTE past = 0;
        EXPECT_EQ(reader.Read(&past, 1), 0u);

        // Back a little, as an archive gives back what it did not use, and
        // back to places an earlier window held.
        for (const ULONGLONG back : {ULONGLONG{1}, ULONGLONG{4096}, c.image.size() / 2, c.image.size()}) {
            if (back > c.image.size())
                continue;
            reader.SeekToEnd();
            const ULONGLONG at = reader.Seek(-static_cast<LONGLONG>(back), CFile::current);
            EXPECT_EQ(at, c.image.size() - back);
            Bytes tail(back);
            if (!tail.empty()) {
                ASSERT_EQ(reader.Read(tail.data(), static_cast<UINT>(tail.size())), tail.size());
            }
            EXPECT_TRUE(std::equal(tail.begin(), tail.end(), c.image.end() - static_cast<std::ptrdiff_t>(back)))
                << "back " << back;
        }
        EXPECT_NO_THROW(reader.ReadToEnd());
        EXPECT_EQ(Contents(file), stored);
    }
}

// A damaged stream is refused wherever the damage lies: in the middle, in
// the checksum after the last byte of the image (which a reader that stops
// at the image's end would never see), or in a stored form cut short.
TEST(CompressedMemFileTest, AnImageReadAsAStreamRefusesADamagedStream)
{
    struct Case
    {
        const char* name;
        void (*damage)(Bytes&);
    };
    const Case cases[] = {
        {"a byte in the middle", [](Bytes& stored) { stored[stored.size() / 2] ^= 0xFF; }},
        {"the checksum", [](Bytes& stored) { stored.back() ^= 0x01; }},
        {"the last bytes lost", [](Bytes& stored) { stored.resize(stored.size() - 8); }},
    };
    const Bytes image = Noise(300000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CCompressedMemFile intact;
        Fill(intact, image);
        intact.Compress();
        Bytes stored = Contents(intact);
        c.damage(stored);

        // The damaged form, as a snapshot whose stored bytes changed in place.
        CCompressedMemFile file;
        Fill(file, image);
        file.Compress();
        file.SeekToBegin();
        Fill(file, stored);
        if (stored.size() < file.GetLength()) {
            const Bytes zeros(static_cast<size_t>(file.GetLength()) - stored.size(), 0);
            Fill(file, zeros);
        }

        const auto readWhole = [&file, &image] {
            SnapshotImageReader reader(file);
            Bytes read(image.size());
            reader.Read(read.data(), static_cast<UINT>(read.size()));
            reader.ReadToEnd();
        };
        EXPECT_THROW(readWhole(), CArchiveException);
        EXPECT_TRUE(file.IsCompressed());
    }
}

TEST(CompressedMemFileTest, AStoredSnapshotDoesNotGrow)
{
    CCompressedMemFile file;
    Fill(file, Repeated(3000));
    file.Compress();
    const ULONGLONG length = file.GetLength();

    file.SeekToEnd();
    const BYTE more = 1;
    EXPECT_THROW(file.Write(&more, 1), CFileException);
    EXPECT_EQ(file.GetLength(), length);
}

// The stream a snapshot is written through gives the snapshot Compress()
// makes of the same image, whatever pieces the image comes in; one
// compressor serves every case in turn, as one document's snapshots share it.
TEST(CompressedMemFileTest, AnImageWrittenThroughTheCompressorIsStoredAsCompressStoresIt)
{
    struct Case
    {
        const char* name;
        Bytes image;
        size_t piece;
    };
    const Case cases[] = {
        {"one byte", Bytes{0x12}, 1},
        {"form text in archive buffers", Repeated(100000), 4096},
        {"form text byte by byte", Repeated(3000), 1},
        {"noise past the first output block", Noise(200000), 777},
        {"noise past the block kept between snapshots", Noise(1500000), 65536},
        {"form text after a block was handed on", Repeated(50000), 50000},
        {"an empty image", Bytes{}, 1},
    };
    SnapshotCompressor compressor;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CCompressedMemFile expected;
        Fill(expected, c.image);
        expected.Compress();

        ASSERT_TRUE(compressor.Begin());
        for (size_t at = 0; at < c.image.size(); at += c.piece)
            compressor.Write(c.image.data() + at, static_cast<UINT>(std::min(c.piece, c.image.size() - at)));
        const std::unique_ptr<CCompressedMemFile> snapshot = compressor.Finish();
        ASSERT_NE(snapshot, nullptr);

        EXPECT_EQ(snapshot->IsCompressed(), expected.IsCompressed());
        EXPECT_EQ(snapshot->GetUncompressedLength(), expected.GetUncompressedLength());
        EXPECT_EQ(snapshot->GetCompressedLength(), expected.GetCompressedLength());
        EXPECT_EQ(Contents(*snapshot), Contents(expected));
        snapshot->Decompress();
        EXPECT_EQ(Contents(*snapshot), c.image);
    }
}

TEST(CompressedMemFileTest, BeginningAgainDropsAnImageLeftUnfinished)
{
    const Bytes dropped = Noise(30000);
    const Bytes image = Repeated(20000);
    SnapshotCompressor compressor;
    ASSERT_TRUE(compressor.Begin());
    compressor.Write(dropped.data(), static_cast<UINT>(dropped.size()));

    ASSERT_TRUE(compressor.Begin());
    compressor.Write(image.data(), static_cast<UINT>(image.size()));
    const std::unique_ptr<CCompressedMemFile> snapshot = compressor.Finish();
    ASSERT_NE(snapshot, nullptr);
    EXPECT_EQ(snapshot->GetUncompressedLength(), image.size());
    snapshot->Decompress();
    EXPECT_EQ(Contents(*snapshot), image);
}
