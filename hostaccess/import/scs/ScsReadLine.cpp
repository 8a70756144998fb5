#include "hostaccess/import/scs/ScsReadLine.h"

#include <algorithm>
#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

enum : unsigned char {
    kNewLine = 0x15,
    kInterchangeRecordSeparator = 0x1E,
    kRequiredNewLine = 0x06,
    kIndexReturn = 0x33,
    kCarriageReturn = 0x0D,
    kFormFeed = 0x0C,
    kRequiredFormFeed = 0x3A,
    kLineFeed = 0x25,
    kShiftOut = 0x0E,
    kShiftIn = 0x0F,
    kControlSequencePrefix = 0x2B,
    kTransparent = 0x35,
    kPresentationPosition = 0x34,
    kRelativeVertical = 0x4C,
    kAbsoluteHorizontal = 0xC0,
    kAbsoluteVertical = 0xC4,
    kRelativeHorizontal = 0xC8,
};

enum : unsigned char {
    kAsciiLineFeed = 0x0A,
    kAsciiFormFeed = 0x0C,
    kAsciiCarriageReturn = 0x0D,
};

// How many of the count bytes at bytes are characters (0x40 or above)
// before the first control, sixteen tested at a time: lines are long and
// controls between their characters rare.
std::size_t CharacterRun(const unsigned char* bytes, std::size_t count)
{
    std::size_t k = 0;
#if defined(__SSE2__)
    const __m128i lowest = _mm_set1_epi8(0x40);
    for (; k + 16 <= count; k += 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + k));
        // A byte is a character when the larger of it and 0x40 is itself.
        const unsigned characters =
            static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_max_epu8(chunk, lowest), chunk)));
        if (characters != 0xFFFF)
            return k + static_cast<std::size_t>(std::countr_one(characters));
    }
#endif
    while (k < count && bytes[k] >= 0x40)
        ++k;
    return k;
}

// The line being assembled and the rules shared by both data kinds.
class LineAssembly
{
public:
    LineAssembly(ScsLineBuffer& line, int lineNumber, SpooledDataReader& reader, int capacity, unsigned char blank)
        : m_line(line), m_reader(reader), m_capacity(std::clamp(capacity, 0, kScsHighestColumn)), m_blank(blank),
          m_lineNumber(lineNumber)
    {
        m_line.fill(blank);
    }

    int Run(bool (LineAssembly::*step)())
    {
        do {
            (this->*step)();
        } while (m_reader.Advance() && (m_status == kScsReading || m_status == kScsReadingAfterDownMove));
        return m_reader.GetStatus() == SpooledDataReader::kReadFailed ? int(kScsReadFailed) : m_status;
    }

    int LineNumber() const { return m_lineNumber; }
    int Length() const { return m_length; }

    bool ScsStep();
    bool AsciiStep();

private:
    bool HoldsCharacters() const { return m_length > 0; }

    void Place(unsigned char byte)
    {
        const int column = std::min(m_column, m_capacity);
        if (byte != m_blank)
            m_line[static_cast<std::size_t>(column)] = byte;
        m_column = column + 1;
        m_length = std::max(m_length, m_column);
    }

    // Place for each of count bytes, count at least 1.
    void PlaceRun(const unsigned char* bytes, std::size_t count)
    {
        // Members read once: the line's bytes may alias them.
        unsigned char* const line = m_line.data();
        const unsigned char blank = m_blank;
        const int capacity = m_capacity;
        const int column = std::min(m_column, capacity);
        const std::size_t fit = std::min(count, static_cast<std::size_t>(capacity - column));
        unsigned char* const at = line + column;
        std::size_t k = 0;
#if defined(__SSE2__)
        const __m128i blanks = _mm_set1_epi8(static_cast<char>(blank));
        for (; k + 16 <= fit; k += 16) {
            const __m128i put = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + k));
            const __m128i there = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + k));
            const __m128i keep = _mm_cmpeq_epi8(put, blanks);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(at + k),
                             _mm_or_si128(_mm_and_si128(keep, there), _mm_andnot_si128(keep, put)));
        }
#endif
        for (; k < fit; ++k)
            at[k] = bytes[k] != blank ? bytes[k] : at[k];
        // What lies beyond the last position lands on it.
        for (k = fit; k < count; ++k) {
            if (bytes[k] != blank)
                line[capacity] = bytes[k];
        }
        m_column = fit < count ? capacity + 1 : column + static_cast<int>(fit);
        m_length = std::max(m_length, m_column);
    }

    // Column 0 for a position byte of 0: the line has no position before it.
    void SetColumnFromPosition(unsigned char position)
    {
        m_column = position == 0 ? 0 : position - 1;
    }

    void MoveColumn(int count)
    {
        m_column = std::min(m_column + count, m_capacity + 1);
    }

    void MoveDown(int count)
    {
        m_lineNumber = std::min(m_lineNumber + count, kScsHighestLineNumber);
    }

    // An absolute line: further down goes on reading, above (or the same
    // line is never above) ends the page.
    void GoToLine(unsigned char line)
    {
        m_status = line >= m_lineNumber ? kScsReadingAfterDownMove : kScsPageEnd;
        m_lineNumber = line;
    }

    // Leaves the control of `bytes` bytes unread and ends the line.
    bool ReRead(int bytes)
    {
        for (int i = 0; i < bytes; ++i)
            if (!m_reader.StepBack())
                return false;
        m_status = kScsLineComplete;
        return true;
    }

    // Ends the page, or first the line that holds characters.
    bool FormFeed()
    {
        if (HoldsCharacters())
            return ReRead(1);
        m_status = kScsPageEnd;
        m_lineNumber = 1;
        m_column = 0;
        return true;
    }

    bool Next(unsigned char& byte)
    {
        if (!m_reader.Advance())
            return false;
        byte = m_reader.Current();
        return true;
    }

    bool Skip(int count)
    {
        for (int i = 0; i < count; ++i)
            if (!m_reader.Advance())
                return false;
        return true;
    }

    bool ScsControl(unsigned char control);
    bool PresentationPosition();

    ScsLineBuffer& m_line;
    SpooledDataReader& m_reader;
    const int m_capacity;
    const unsigned char m_blank;
    int m_lineNumber;
    int m_column = 0;
    int m_length = 0;
    int m_status = kScsReading;
};

bool LineAssembly::ScsStep()
{
    const unsigned char byte = m_reader.Current();
    if (byte < 0x40)
        return ScsControl(byte);
    if (m_reader.GetShiftState() == SpooledDataReader::kSingleByte) {
        // The characters after it in the block in hand are placed in the
        // same step, as a step each would place them; the step ends on the
        // last of them.
        std::size_t held = 0;
        const unsigned char* run = m_reader.RestOfBlock(held);
        const std::size_t count = CharacterRun(run, held);
        PlaceRun(run, count);
        m_reader.MoveWithinBlock(count - 1);
        return true;
    }
    unsigned char second = 0;
    if (!Next(second))
        return false;
    if (second < 0x40)
        return ScsControl(second);
    Place(byte);
    Place(second);
    return true;
}

bool LineAssembly::ScsControl(unsigned char control)
{
    switch (control) {
    case kNewLine:
    case kRequiredNewLine:
    case kInterchangeRecordSeparator:
    case kIndexReturn:
        if (HoldsCharacters())
            return ReRead(1);
        MoveDown(1);
        m_column = 0;
        return true;
    case kCarriageReturn:
        m_column = 0;
        return true;
    case kFormFeed:
    case kRequiredFormFeed:
        return FormFeed();
    case kLineFeed:
        if (HoldsCharacters())
            return ReRead(1);
        MoveDown(1);
        return true;
    case kShiftOut:
        Place(control);
        m_reader.SetShiftState(SpooledDataReader::kDoubleByte);
        return true;
    case kShiftIn:
        Place(control);
        m_reader.SetShiftState(SpooledDataReader::kSingleByte);
        return true;
    case kControlSequencePrefix: {
        unsigned char count = 0;
        if (!Skip(1) || !Next(count))
            return false;
        return Skip(count > 1 ? count - 1 : 0);
    }
    case kTransparent: {
        unsigned char count = 0;
        if (!Next(count))
            return false;
        return Skip(count);
    }
    case kPresentationPosition:
        return PresentationPosition();
    default:
        return true;
    }
}

bool LineAssembly::PresentationPosition()
{
    unsigned char kind = 0;
    if (!Next(kind))
        return false;
    unsigned char value = 0;
    switch (kind) {
    case kRelativeVertical:
        if (HoldsCharacters())
            return ReRead(2);
        if (!Next(value))
            return false;
        MoveDown(value);
        m_status = kScsReadingAfterDownMove;
        return true;
    case kAbsoluteHorizontal:
        if (!Next(value))
            return false;
        SetColumnFromPosition(value);
        return true;
    case kAbsoluteVertical:
        if (HoldsCharacters())
            return ReRead(2);
        if (!Next(value))
            return false;
        GoToLine(value);
        return true;
    case kRelativeHorizontal:
        if (!Next(value))
            return false;
        MoveColumn(value);
        return true;
    default: {
        if (HoldsCharacters())
            return ReRead(2);
        if (!Next(value))
            return false;
        SetColumnFromPosition(value);
        unsigned char line = 0;
        if (!Next(line))
            return false;
        GoToLine(line);
        return true;
    }
    }
}

bool LineAssembly::AsciiStep()
{
    const unsigned char byte = m_reader.Current();
    if (byte >= 0x20) {
        Place(byte);
        return true;
    }
    switch (byte) {
    case kAsciiCarriageReturn:
    case kAsciiLineFeed:
        if (HoldsCharacters())
            return ReRead(1);
        MoveDown(1);
        m_column = 0;
        // CR LF is one line end.
        if (byte == kAsciiCarriageReturn) {
            if (!m_reader.Advance())
                return false;
            if (m_reader.Current() != kAsciiLineFeed)
                return m_reader.StepBack();
        }
        return true;
    case kAsciiFormFeed:
        return FormFeed();
    default:
        return true;
    }
}

int ReadLine(ScsLineBuffer& line, int& lineNumber, SpooledDataReader& reader, int& capacityLength, unsigned char blank,
             bool (LineAssembly::*step)())
{
    LineAssembly assembly(line, lineNumber, reader, capacityLength, blank);
    const int status = assembly.Run(step);
    lineNumber = assembly.LineNumber();
    capacityLength = assembly.Length();
    return status;
}

} // namespace

int ScsReadLine(ScsLineBuffer& line, int& lineNumber, SpooledDataReader& reader, int& capacityLength)
{
    return ReadLine(line, lineNumber, reader, capacityLength, kEbcdicBlank, &LineAssembly::ScsStep);
}

int AsciiReadLine(ScsLineBuffer& line, int& lineNumber, SpooledDataReader& reader, int& capacityLength)
{
    return ReadLine(line, lineNumber, reader, capacityLength, kAsciiBlank, &LineAssembly::AsciiStep);
}
