#include "filters/mmr/MmrDecoder.h"

#include "filters/mmr/FaxRunCodes.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace kwvd::mmr {
namespace {

constexpr int kSentinels = 3;

enum class Mode : std::uint8_t {
    Invalid,
    Pass,
    Horizontal,
    Vertical
};

// Four bytes, loaded at once.
struct alignas(4) ModeEntry
{
    Mode mode = Mode::Invalid;
    std::uint8_t length = 0;
    std::int8_t offset = 0; // a1 - b1 of a vertical mode
};

// Mode codes looked up on the next 7 bits.
struct ModeTable
{
    ModeEntry entries[128];
    ModeTable()
    {
        auto enter = [this](unsigned code, int length, Mode mode, int offset) {
            const int free = 7 - length;
            for (unsigned i = 0; i < (1u << free); ++i)
                entries[(code << free) + i] =
                    ModeEntry{mode, static_cast<std::uint8_t>(length), static_cast<std::int8_t>(offset)};
        };
        enter(0b1, 1, Mode::Vertical, 0);
        enter(0b011, 3, Mode::Vertical, 1);
        enter(0b010, 3, Mode::Vertical, -1);
        enter(0b001, 3, Mode::Horizontal, 0);
        enter(0b0001, 4, Mode::Pass, 0);
        enter(0b000011, 6, Mode::Vertical, 2);
        enter(0b000010, 6, Mode::Vertical, -2);
        enter(0b0000011, 7, Mode::Vertical, 3);
        enter(0b0000010, 7, Mode::Vertical, -3);
    }
};

const ModeTable& Modes()
{
    static const ModeTable table;
    return table;
}

// Zero bytes after the page's data: the window loads 8 bytes at a time up to
// 8 bytes ahead of the bits used, and a row fails soon after it runs past
// the data, since all-zero bits are no valid code: the bits used never get
// more than a code's length past the data before the row fails, so a load
// never reaches past the padding.
constexpr std::size_t kPadding = 32;

std::uint64_t LoadBigEndian64(const std::uint8_t* p)
{
    std::uint64_t value;
    std::memcpy(&value, p, sizeof value);
    if constexpr (std::endian::native == std::endian::little)
        value = __builtin_bswap64(value);
    return value;
}

void StoreBigEndian64(std::uint8_t* p, std::uint64_t value)
{
    if constexpr (std::endian::native == std::endian::little)
        value = __builtin_bswap64(value);
    std::memcpy(p, &value, sizeof value);
}

// The read position in the page's bits, kept in locals while a row is
// decoded so that the stores into the row cannot be taken to change it: a
// left-aligned window refilled eight bytes at a time without a test. The
// bits used are counted from where the window stands, and checked against
// the data once a row is decoded, and at each step where zero bits are
// skipped.
class BitCursor
{
public:
    BitCursor(const std::uint8_t* data, std::size_t dataBytes, std::size_t pos)
        : m_data(data), m_next(data + std::min(pos >> 3, dataBytes + kPadding - 8)), m_limit(8 * dataBytes)
    {
        Refill();
        m_window <<= pos & 7;
        m_count -= static_cast<int>(pos & 7);
    }

    // At least 56 bits in the window; past the data only zeros come in.
    void Refill()
    {
        m_window |= LoadBigEndian64(m_next) >> m_count;
        m_next += (63 - m_count) >> 3;
        m_count |= 56;
    }
    // The next bits, 13 at most; zeros past the data.
    unsigned Peek(int bits) const { return static_cast<unsigned>(m_window >> (64 - bits)); }
    void Consume(int bits)
    {
        m_window <<= bits;
        m_count -= bits;
    }
    // The bits used; the window's unused bits are the last m_count loaded.
    std::size_t Used() const
    {
        return 8 * static_cast<std::size_t>(m_next - m_data) - static_cast<std::size_t>(m_count);
    }
    // False once the bits used run past the data: the row fails then.
    bool WithinData() const { return Used() <= m_limit; }

private:
    const std::uint8_t* m_data;
    const std::uint8_t* m_next;
    std::uint64_t m_window = 0;
    int m_count = 0;
    std::size_t m_limit;
};

// Where the next changing element goes; a row refuses more than fit. Each
// change also flips its pixel's bit in the row's toggles, one bit a pixel
// in 64-bit words, most significant first, from which the row is drawn.
struct Changes
{
    int* next;
    int* end;
    std::uint64_t* toggles;

    bool Push(int position)
    {
        if (next == end)
            return false;
        *next++ = position;
        toggles[position >> 6] ^= kFirstPixel >> (position & 63);
        return true;
    }

    static constexpr std::uint64_t kFirstPixel = std::uint64_t{1} << 63;
};

[[gnu::always_inline]] inline int ReadRun(BitCursor& bits, const RunCodeEntry* table, int width)
{
    int total = 0;
    for (;;) {
        const RunCodeEntry entry = table[bits.Peek(kRunCodeLookupBits)];
        if (entry.Length() == 0)
            return -1;
        bits.Consume(entry.Length());
        total += entry.Run();
        if (!entry.MakeUp())
            return total;
        if (total > width)
            return total; // already past the row: the caller refuses or clamps it
        bits.Refill();
    }
}

// Skips zero bits up to the next one bit; false when none comes within
// the data.
bool SkipZeroBits(BitCursor& bits)
{
    while (bits.Peek(1) == 0) {
        bits.Consume(1);
        if (!bits.WithinData())
            return false;
        bits.Refill();
    }
    return true;
}

// The row's pixels from the toggles of its changing elements: each change
// flips the colour from its pixel on, white first, so a pixel is black
// where the toggles up to it are odd, found a word at a time. Pixels from
// whiteFrom on stay white, as do the bits of the last byte past the width.
void RenderRow(const std::uint64_t* toggles, int width, int whiteFrom, std::uint8_t* row)
{
    const int rowBytes = (width + 7) / 8;
    std::uint64_t parity = 0; // all ones while the colour is black
    for (int word = 0; 8 * word < rowBytes; ++word) {
        const int end = 64 * (word + 1);
        std::uint64_t black = toggles[word];
        black ^= black >> 1;
        black ^= black >> 2;
        black ^= black >> 4;
        black ^= black >> 8;
        black ^= black >> 16;
        black ^= black >> 32;
        black ^= parity;
        parity = std::uint64_t{0} - (black & 1);
        const int first = 64 * word;
        if (whiteFrom < end)
            black &= whiteFrom <= first ? 0 : ~(~std::uint64_t{0} >> (whiteFrom - first));
        std::uint8_t* const out = row + 8 * word;
        if (rowBytes - 8 * word >= 8) {
            StoreBigEndian64(out, ~black);
        } else {
            std::uint8_t bytes[8];
            StoreBigEndian64(bytes, ~black);
            std::memcpy(out, bytes, static_cast<std::size_t>(rowBytes - 8 * word));
        }
    }
}

// Each decoder fills the row's changes and says from where the row stays
// white: where the coding stopped early, or the width.
bool DecodeOneDimensional(BitCursor& bits, Changes& changes, int width, int& whiteFrom)
{
    bits.Refill();
    if (bits.Peek(8) == 0) {
        if (!SkipZeroBits(bits))
            return false;
        bits.Consume(1);
    }
    const RunCodeEntry* const white = FaxRunCodes::White();
    const RunCodeEntry* const black = FaxRunCodes::Black();
    int a0 = 0;
    bool isBlack = false;
    while (a0 < width) {
        whiteFrom = a0;
        bits.Refill();
        if (bits.Peek(8) == 0)
            return true; // an EOL or garbage inside the row: the rest stays white
        const int run = ReadRun(bits, isBlack ? black : white, width);
        if (run < 0)
            return false;
        const int end = std::min(a0 + run, width);
        a0 = end;
        if (!changes.Push(a0)) {
            whiteFrom = isBlack ? a0 : whiteFrom;
            return false;
        }
        isBlack = !isBlack;
    }
    whiteFrom = width;
    return true;
}

bool DecodeTwoDimensional(BitCursor& bits, const int* reference, Changes& changes, int width, int& whiteFrom)
{
    const ModeEntry* const modes = Modes().entries;
    const RunCodeEntry* const white = FaxRunCodes::White();
    const RunCodeEntry* const black = FaxRunCodes::Black();
    int a0 = -1;
    int color = 0; // 0 white, 1 black
    // b1's index: the reference row's changes rise, even entries are changes
    // to black, so b1 is the first entry of the colour's parity right of a0.
    std::size_t j = 0;
    while (a0 < width) {
        whiteFrom = std::max(a0, 0);
        while (reference[j] <= a0)
            j += 2;
        const int b1 = reference[j];
        const int start = std::max(a0, 0);

        bits.Refill();
        const ModeEntry mode = modes[bits.Peek(7)];
        if (mode.mode == Mode::Vertical) {
            const int a1 = b1 + mode.offset;
            if (static_cast<unsigned>(a1 - start) > static_cast<unsigned>(width - start))
                return false;
            bits.Consume(mode.length);
            if (!changes.Push(a1))
                return false;
            a0 = a1;
            color ^= 1;
            // The entry before b1 is the first candidate of the other parity.
            j = j > 0 ? j - 1 : 1;
            continue;
        }
        if (mode.mode == Mode::Invalid)
            return false;
        bits.Consume(mode.length);
        if (mode.mode == Mode::Pass) {
            a0 = reference[j + 1];
            continue;
        }
        const int first = ReadRun(bits, color ? black : white, width);
        if (first < 0)
            return false;
        const int second = ReadRun(bits, color ? white : black, width);
        if (second < 0)
            return false;
        const int a1 = start + first;
        const int a2 = a1 + second;
        if (a2 > width)
            return false;
        if (!changes.Push(a1) || !changes.Push(a2))
            return false;
        a0 = a2;
    }
    whiteFrom = width;
    return a0 == width;
}

} // namespace

void MmrDecoder::Reset(const IoCallbacks* io, FilterFileHandle file, int width, std::int64_t firstBlockLength,
                       std::int64_t pageDataLength)
{
    m_width = std::max(width, 0);
    m_oneDimensional = false;
    // A row has at most one change per pixel; zero-length runs may repeat a
    // position, which the row's room for changes bounds.
    const std::size_t capacity = 2 * static_cast<std::size_t>(m_width) + 8 + kSentinels;
    m_reference.assign(capacity, m_width);
    m_current.assign(capacity, m_width);
    m_toggles.assign(static_cast<std::size_t>(m_width / 64 + 1), 0);
    ReadPage(io, file, std::max<std::int64_t>(firstBlockLength, 0), std::max<std::int64_t>(pageDataLength, 0));
}

void MmrDecoder::ReadPage(const IoCallbacks* io, FilterFileHandle file, std::int64_t firstBlockLength,
                          std::int64_t pageDataLength)
{
    const std::size_t wanted = static_cast<std::size_t>(pageDataLength);
    m_data.assign(wanted + kPadding, 0);
    std::size_t got = 0;
    while (io && io->read && got < wanted) {
        const std::int64_t n = io->read(file, m_data.data() + got, static_cast<std::int64_t>(wanted - got));
        if (n <= 0 || n > static_cast<std::int64_t>(wanted - got))
            break;
        got += static_cast<std::size_t>(n);
    }
    // Each further block announces its length in the last two of four header
    // bytes; the header bytes count against the page like the data. The data
    // move down over the headers in place.
    std::size_t in = 0;
    std::size_t out = 0;
    std::int64_t blockLeft = firstBlockLength;
    while (in < got) {
        if (blockLeft <= 0) {
            if (got - in < 4)
                break;
            blockLeft = (m_data[in + 2] << 8) | m_data[in + 3];
            in += 4;
            continue;
        }
        const std::size_t take = std::min(static_cast<std::size_t>(blockLeft), got - in);
        if (out != in)
            std::memmove(m_data.data() + out, m_data.data() + in, take);
        in += take;
        out += take;
        blockLeft -= static_cast<std::int64_t>(take);
    }
    std::fill(m_data.begin() + static_cast<std::ptrdiff_t>(out), m_data.end(), std::uint8_t{0});
    m_dataBytes = out;
    m_bitPos = 0;
}

bool MmrDecoder::DecodeRow(std::uint8_t* row)
{
    // A row that failed past the data leaves the position there: nothing
    // more is read until the page starts again.
    if (m_data.empty() || m_bitPos > 8 * m_dataBytes)
        return false;
    BitCursor bits(m_data.data(), m_dataBytes, m_bitPos);
    // A row starts after any fill bits; an EOL's tag bit chooses its coding.
    bool ok = true;
    while (ok && bits.Peek(12) == 0) {
        bits.Consume(1);
        ok = bits.WithinData();
        bits.Refill();
    }
    if (ok && bits.Peek(12) == 1) {
        m_oneDimensional = (bits.Peek(13) & 1) != 0;
        bits.Consume(13);
        ok = bits.WithinData();
    }
    Changes changes{m_current.data(), m_current.data() + m_current.size() - kSentinels, m_toggles.data()};
    if (ok) {
        std::fill(m_toggles.begin(), m_toggles.end(), std::uint64_t{0});
        int whiteFrom = 0;
        ok = m_oneDimensional ? DecodeOneDimensional(bits, changes, m_width, whiteFrom)
                              : DecodeTwoDimensional(bits, m_reference.data(), changes, m_width, whiteFrom);
        // A code that ran past the data fails the row, wherever it ended.
        ok = ok && bits.WithinData();
        RenderRow(m_toggles.data(), m_width, whiteFrom, row);
    }
    m_bitPos = bits.Used();
    if (!ok)
        return false;
    std::fill(changes.next, changes.next + kSentinels, m_width);
    m_reference.swap(m_current);
    return true;
}

} // namespace kwvd::mmr
