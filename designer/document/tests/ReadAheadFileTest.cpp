// A file read through the read-ahead block, against the same bytes read
// straight from memory: reads and seeks that cross the block's edges, a
// source cut while it is read, and a source whose read fails.

#include "designer/document/ReadAheadFile.h"

#include "platform/framework/Exceptions.h"
#include "platform/framework/MemFile.h"
#include "tests/support/RowNames.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

namespace {

constexpr UINT kBlock = CReadAheadFile::kBlockBytes;

// A pattern that tells every offset from its neighbours.
std::vector<BYTE> Pattern(size_t size)
{
    std::vector<BYTE> bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<BYTE>((i * 7 + i / 251) & 0xFF);
    return bytes;
}

// A memory file that says it is longer than it is, as a file cut while it
// is read, or whose reads fail from an offset on.
class MisbehavingFile : public CMemFile
{
public:
    MisbehavingFile(std::vector<BYTE>& bytes, ULONGLONG claimedLength, ULONGLONG failFrom)
        : CMemFile(bytes.data(), static_cast<UINT>(bytes.size())), m_claimed(claimedLength), m_failFrom(failFrom)
    {
        SetFilePath(QStringLiteral("/forms/INVOICE.JVX"));
    }

    ULONGLONG GetLength() const override { return m_claimed; }
    UINT Read(void* buffer, UINT count) override
    {
        ++reads;
        if (GetPosition() + count > m_failFrom)
            AfxThrowFileException(CFileException::genericException, EIO, GetFilePath());
        return CMemFile::Read(buffer, count);
    }

    int reads = 0;

private:
    ULONGLONG m_claimed;
    ULONGLONG m_failFrom;
};

// One step: seek to offset (from the start; -1 stays where the last read
// ended), then read count bytes.
struct Step
{
    LONGLONG offset;
    UINT count;
};

struct ReadCase
{
    const char* name;
    size_t size;
    std::vector<Step> steps;
};

const ReadCase kReadCases[] = {
    {.name = "small file whole", .size = 1000, .steps = {{0, 1000}, {-1, 10}}},
    {.name = "empty file", .size = 0, .steps = {{0, 10}}},
    {.name = "field by field across two edges",
     .size = 2 * kBlock + 777,
     .steps = {{0, 100}, {-1, kBlock - 150}, {-1, 100}, {-1, kBlock}, {-1, 1000}}},
    {.name = "one read larger than the block", .size = 3 * kBlock, .steps = {{5, 2 * kBlock + 3}, {-1, kBlock}}},
    {.name = "back into the block before",
     .size = 2 * kBlock + 10,
     .steps = {{kBlock - 20, 40}, {kBlock - 30, 5}, {2 * kBlock, 20}, {10, 4}}},
    {.name = "seek past the end reads nothing", .size = 5000, .steps = {{6000, 10}, {4990, 50}}},
};

class ReadAheadFileReadTest : public ::testing::TestWithParam<ReadCase>
{};

TEST_P(ReadAheadFileReadTest, ReadsWhatMemoryHolds)
{
    const ReadCase& c = GetParam();
    std::vector<BYTE> bytes = Pattern(c.size);
    CMemFile source(bytes.data(), static_cast<UINT>(bytes.size()));
    CMemFile expected(bytes.data(), static_cast<UINT>(bytes.size()));
    CReadAheadFile file(source);
    EXPECT_EQ(file.GetLength(), c.size);
    for (size_t i = 0; i < c.steps.size(); ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        const Step& step = c.steps[i];
        if (step.offset >= 0) {
            EXPECT_EQ(file.Seek(step.offset, CFile::begin), expected.Seek(step.offset, CFile::begin));
        }
        std::vector<BYTE> mine(step.count, 0xEE);
        std::vector<BYTE> theirs(step.count, 0xEE);
        EXPECT_EQ(file.Read(mine.data(), step.count), expected.Read(theirs.data(), step.count));
        EXPECT_TRUE(mine == theirs);
        EXPECT_EQ(file.GetPosition(), expected.GetPosition());
    }
    EXPECT_FALSE(file.Failed());
}

INSTANTIATE_TEST_SUITE_P(Cases, ReadAheadFileReadTest, ::testing::ValuesIn(kReadCases), NamedByRow);

TEST(ReadAheadFileTest, StartsWhereTheSourceStandsAndSeeksFromEitherEnd)
{
    std::vector<BYTE> bytes = Pattern(kBlock + 100);
    CMemFile source(bytes.data(), static_cast<UINT>(bytes.size()));
    source.Seek(6, CFile::begin);
    CReadAheadFile file(source);
    EXPECT_EQ(file.GetPosition(), 6u);
    BYTE b = 0;
    ASSERT_EQ(file.Read(&b, 1), 1u);
    EXPECT_EQ(b, bytes[6]);
    EXPECT_EQ(file.Seek(-4, CFile::current), 3u);
    EXPECT_EQ(file.Seek(-1, CFile::end), bytes.size() - 1);
    ASSERT_EQ(file.Read(&b, 1), 1u);
    EXPECT_EQ(b, bytes.back());
    EXPECT_THROW(file.Seek(-1, CFile::begin), CFileException);
    EXPECT_EQ(file.GetPosition(), bytes.size()) << "a refused seek leaves the position";
}

TEST(ReadAheadFileTest, ASourceCutWhileReadEndsWhereItsDataDoes)
{
    std::vector<BYTE> bytes = Pattern(kBlock + 300);
    MisbehavingFile source(bytes, bytes.size() + 5000, ~ULONGLONG{0});
    CReadAheadFile file(source);
    EXPECT_EQ(file.GetLength(), bytes.size() + 5000);
    std::vector<BYTE> all(bytes.size() + 5000);
    EXPECT_EQ(file.Read(all.data(), static_cast<UINT>(all.size())), bytes.size());
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), all.begin()));
    EXPECT_EQ(file.GetLength(), bytes.size());
    EXPECT_FALSE(file.Failed()) << "a short file is not a failed read";
}

TEST(ReadAheadFileTest, AFailedReadIsThrownAndKept)
{
    std::vector<BYTE> bytes = Pattern(3 * kBlock);
    MisbehavingFile source(bytes, bytes.size(), kBlock + 10);
    CReadAheadFile file(source);
    std::vector<BYTE> first(kBlock);
    ASSERT_EQ(file.Read(first.data(), kBlock), kBlock);
    EXPECT_FALSE(file.Failed());
    BYTE b = 0;
    EXPECT_THROW(file.Read(&b, 1), CFileException);
    EXPECT_TRUE(file.Failed());
    EXPECT_THROW(file.ThrowIfFailed(), CFileException);
    // Once failed, no read goes on as if nothing had happened, even from a
    // part already in memory.
    const int readsBefore = source.reads;
    file.Seek(0, CFile::begin);
    EXPECT_THROW(file.Read(&b, 1), CFileException);
    EXPECT_EQ(source.reads, readsBefore);
}

TEST(ReadAheadFileTest, TakesTheSourcesPathAndRefusesWriting)
{
    std::vector<BYTE> bytes = Pattern(10);
    MisbehavingFile source(bytes, bytes.size(), ~ULONGLONG{0});
    CReadAheadFile file(source);
    EXPECT_EQ(file.GetFilePath(), QStringLiteral("/forms/INVOICE.JVX"));
    EXPECT_THROW(file.Write(bytes.data(), 1), CNotSupportedException);
    EXPECT_THROW(file.SetLength(0), CNotSupportedException);
    EXPECT_THROW(file.Open(QStringLiteral("/tmp/x"), CFile::modeRead), CNotSupportedException);
}

} // namespace
