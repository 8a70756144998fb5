// The general way: any source form read unit by unit, each unit written
// straight into a target of any form, with the shifts a mixed target needs
// put in by the assembler. It gives the fast ways' results for their shapes
// too, and takes every text they leave.

#include "platform/clientaccess/CodePageConverterState.h"

#include "platform/framework/Cp1252.h"

namespace kwvd::clientaccess::conversion {

namespace {

// What the source read: one character, with its filler in column mode, or a
// shift read as a character in column mode.
struct SourceUnit
{
    std::array<char32_t, 2> code{};
    unsigned char count = 0;
    bool substituted = false;
};

[[gnu::always_inline]] inline SourceUnit Unit(char32_t cp, bool substituted = false)
{
    SourceUnit unit;
    unit.code[0] = cp;
    unit.count = 1;
    unit.substituted = substituted;
    return unit;
}

// How a written piece stands towards the shift state of a mixed target.
enum class Shift : unsigned char {
    None,   // the target has no shift state
    Single, // a single-byte character
    Double, // a double-byte character
    Out,    // column mode's shift-out
    In,     // column mode's shift-in
};

// The bytes of one source unit in the target, kept whole when cut: at most
// eight, the first in the lowest byte of the word, so that a piece passes
// between the writers in registers.
struct Piece
{
    std::uint64_t bytes = 0;
    unsigned char size = 0;
    Shift shift = Shift::None;
    bool substituted = false;

    void Add(unsigned char byte) { bytes |= std::uint64_t(byte) << (8 * size++); }
    unsigned char At(unsigned char k) const { return static_cast<unsigned char>(bytes >> (8 * k)); }
};

// Puts the pieces into the target as they come, with the shifts a mixed
// target needs between them, as far as they fit, and counts the whole text.
// Once a piece does not fit, none after it is written. A target without a
// shift state (Shifts false: the PC's forms) takes pieces of Shift::None only.
template <bool Shifts>
class Assembler
{
public:
    Assembler(unsigned char* target, std::size_t limit) : m_target(target), m_limit(limit) {}

    [[gnu::always_inline]] void Put(const Piece& piece)
    {
        std::size_t cost = piece.size;
        bool after = false;
        if constexpr (Shifts) {
            after = m_doubleByte;
            switch (piece.shift) {
            case Shift::None:
                break;
            case Shift::Single:
            case Shift::In:
                cost += m_doubleByte ? 1 : 0;
                after = false;
                break;
            case Shift::Double:
            case Shift::Out:
                cost += m_doubleByte ? 0 : 1;
                after = true;
                break;
            }
            m_doubleByte = after;
        }
        m_result.needed += cost;
        if (m_cut)
            return;
        // Room for the piece, and for an SI that closes the run it leaves open.
        if (m_written + cost + (after ? 1 : 0) > m_limit) {
            m_cut = true;
            return;
        }
        if constexpr (Shifts) {
            if (after != m_writtenDoubleByte)
                m_target[m_written++] = after ? kShiftOut : kShiftIn;
            m_writtenDoubleByte = after;
        }
        for (unsigned char k = 0; k < piece.size; ++k)
            m_target[m_written++] = piece.At(k);
        if (piece.substituted)
            ++m_result.substitutions;
    }

    ConversionResult Finish()
    {
        if (m_doubleByte)
            ++m_result.needed;
        if (m_writtenDoubleByte)
            m_target[m_written++] = kShiftIn;
        m_result.converted = m_written;
        return m_result;
    }

private:
    unsigned char* m_target;
    std::size_t m_limit;
    std::size_t m_written = 0;
    ConversionResult m_result;
    bool m_doubleByte = false; // the shift state of the whole text
    bool m_writtenDoubleByte = false;
    bool m_cut = false;
};

// Where a host target stands between two source units.
struct HostWriteState
{
    bool explicitRun = false; // between column mode's U+000E and U+000F
    bool expectFiller = false;
};

// The readers and writers of one conversion. The writers are forced inline
// into the reading loops, so that a piece is never stored whole only to be
// read back byte by byte, which would cost more than the conversion itself.
struct UnitByUnit
{
    Converter& c;

    // ---- reading the source

    [[gnu::always_inline]] SourceUnit DoubleByteUnit(unsigned char first, unsigned char second)
    {
        const std::int32_t cp = c.DecodeDoubleByte(first, second);
        SourceUnit unit = cp < 0 ? Unit(kSub, true) : Unit(char32_t(cp));
        if (c.columnMode)
            unit.code[unit.count++] = kFiller;
        return unit;
    }

    template <typename Take>
    [[gnu::always_inline]] void ReadHost(const unsigned char* s, std::size_t n, Take& take)
    {
        if (c.source.form == EncodingForm::PureDouble) {
            for (std::size_t i = 0; i < n; i += 2)
                take(i + 1 < n ? DoubleByteUnit(s[i], s[i + 1]) : Unit(kSub, true));
            return;
        }
        const bool mixed = c.source.form == EncodingForm::Mixed;
        bool doubleByte = false;
        for (std::size_t i = 0; i < n;) {
            const unsigned char b = s[i];
            if (mixed && (b == kShiftOut || b == kShiftIn)) {
                doubleByte = b == kShiftOut;
                if (c.columnMode)
                    take(Unit(b == kShiftOut ? kColumnShiftOut : kColumnShiftIn));
                ++i;
            } else if (doubleByte && b >= kFirstGraphic) {
                if (i + 1 < n && s[i + 1] >= kFirstGraphic) {
                    take(DoubleByteUnit(b, s[i + 1]));
                    i += 2;
                } else {
                    // Half a character: a control or the end follows.
                    take(Unit(kSub, true));
                    ++i;
                }
            } else {
                const std::int32_t cp = c.DecodeSingleByte(b);
                take(cp < 0 ? Unit(kSub, true) : Unit(char32_t(cp)));
                ++i;
            }
        }
    }

    template <typename Take>
    [[gnu::always_inline]] static void ReadUtf16(const unsigned char* s, std::size_t n, bool bigEndian, bool pairs,
                                                 Take& take)
    {
        auto at = [&](std::size_t i) -> char16_t {
            return bigEndian ? char16_t(s[i] << 8 | s[i + 1]) : char16_t(s[i + 1] << 8 | s[i]);
        };
        for (std::size_t i = 0; i < n;) {
            if (i + 1 >= n) {
                take(Unit(kSub, true));
                break;
            }
            const char16_t u = at(i);
            i += 2;
            if (u < 0xD800 || u > 0xDFFF) {
                take(Unit(u));
            } else if (pairs && u <= 0xDBFF && i + 1 < n && at(i) >= 0xDC00 && at(i) <= 0xDFFF) {
                take(Unit(0x10000 + ((char32_t(u) - 0xD800) << 10) + (char32_t(at(i)) - 0xDC00)));
                i += 2;
            } else {
                take(Unit(kSub, true));
            }
        }
    }

    template <typename Take>
    [[gnu::always_inline]] static void ReadUtf8(const unsigned char* s, std::size_t n, Take& take)
    {
        for (std::size_t i = 0; i < n;) {
            const unsigned char lead = s[i];
            std::size_t length = 0;
            char32_t cp = 0;
            char32_t lowest = 0;
            if (lead < 0x80) {
                length = 1;
                cp = lead;
            } else if (lead >= 0xC2 && lead <= 0xDF) {
                length = 2;
                cp = lead & 0x1F;
                lowest = 0x80;
            } else if (lead >= 0xE0 && lead <= 0xEF) {
                length = 3;
                cp = lead & 0x0F;
                lowest = 0x800;
            } else if (lead >= 0xF0 && lead <= 0xF4) {
                length = 4;
                cp = lead & 0x07;
                lowest = 0x10000;
            }
            bool valid = length != 0 && i + length <= n;
            for (std::size_t k = 1; valid && k < length; ++k) {
                if ((s[i + k] & 0xC0) != 0x80)
                    valid = false;
                else
                    cp = cp << 6 | (s[i + k] & 0x3F);
            }
            if (valid && (cp < lowest || !IsValidCodePoint(cp)))
                valid = false;
            if (valid) {
                take(Unit(cp));
                i += length;
            } else {
                take(Unit(kSub, true));
                ++i;
            }
        }
    }

    // Hands every unit of the source to take, in order.
    template <typename Take>
    [[gnu::always_inline]] void Read(const unsigned char* s, std::size_t n, Take& take)
    {
        switch (c.source.form) {
        case EncodingForm::Windows1252:
            for (std::size_t i = 0; i < n; ++i)
                take(Unit(Cp1252ToUnicode(s[i])));
            break;
        case EncodingForm::Utf16Be:
            ReadUtf16(s, n, true, true, take);
            break;
        case EncodingForm::Utf16Le:
            ReadUtf16(s, n, false, true, take);
            break;
        case EncodingForm::Ucs2Be:
            ReadUtf16(s, n, true, false, take);
            break;
        case EncodingForm::Utf8:
            ReadUtf8(s, n, take);
            break;
        case EncodingForm::SingleByte:
        case EncodingForm::Mixed:
        case EncodingForm::PureDouble:
            ReadHost(s, n, take);
            break;
        }
    }

    [[gnu::always_inline]] static void AddUtf16Unit(Piece& piece, char16_t u, bool bigEndian)
    {
        piece.Add(static_cast<unsigned char>(bigEndian ? u >> 8 : u));
        piece.Add(static_cast<unsigned char>(bigEndian ? u : u >> 8));
    }

    [[gnu::always_inline]] static void AddUtf16(Piece& piece, char32_t cp, bool bigEndian)
    {
        if (cp < 0x10000) {
            AddUtf16Unit(piece, char16_t(cp), bigEndian);
        } else {
            AddUtf16Unit(piece, char16_t(0xD800 + ((cp - 0x10000) >> 10)), bigEndian);
            AddUtf16Unit(piece, char16_t(0xDC00 + ((cp - 0x10000) & 0x3FF)), bigEndian);
        }
    }

    static void AddUtf8(Piece& piece, char32_t cp)
    {
        if (cp < 0x80) {
            piece.Add(static_cast<unsigned char>(cp));
        } else if (cp < 0x800) {
            piece.Add(static_cast<unsigned char>(0xC0 | cp >> 6));
            piece.Add(static_cast<unsigned char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            piece.Add(static_cast<unsigned char>(0xE0 | cp >> 12));
            piece.Add(static_cast<unsigned char>(0x80 | (cp >> 6 & 0x3F)));
            piece.Add(static_cast<unsigned char>(0x80 | (cp & 0x3F)));
        } else {
            piece.Add(static_cast<unsigned char>(0xF0 | cp >> 18));
            piece.Add(static_cast<unsigned char>(0x80 | (cp >> 12 & 0x3F)));
            piece.Add(static_cast<unsigned char>(0x80 | (cp >> 6 & 0x3F)));
            piece.Add(static_cast<unsigned char>(0x80 | (cp & 0x3F)));
        }
    }

    // A character in a target of our own forms; false when it has none.
    template <EncodingForm Form>
    [[gnu::always_inline]] static bool AddPcCharacter(Piece& piece, char32_t cp)
    {
        if constexpr (Form == EncodingForm::Windows1252) {
            const int byte = cp <= 0xFFFF ? UnicodeToCp1252(char16_t(cp)) : -1;
            if (byte < 0)
                return false;
            piece.Add(static_cast<unsigned char>(byte));
            return true;
        } else if constexpr (Form == EncodingForm::Utf16Be || Form == EncodingForm::Utf16Le) {
            if (!IsValidCodePoint(cp))
                return false;
            AddUtf16(piece, cp, Form == EncodingForm::Utf16Be);
            return true;
        } else if constexpr (Form == EncodingForm::Ucs2Be) {
            if (!IsValidCodePoint(cp) || cp > 0xFFFF)
                return false;
            AddUtf16(piece, cp, true);
            return true;
        } else {
            static_assert(Form == EncodingForm::Utf8);
            if (!IsValidCodePoint(cp))
                return false;
            AddUtf8(piece, cp);
            return true;
        }
    }

    template <EncodingForm Form>
    [[gnu::always_inline]] static void WritePc(const SourceUnit& unit, Assembler<false>& out)
    {
        Piece piece;
        piece.substituted = unit.substituted;
        for (unsigned char k = 0; k < unit.count; ++k) {
            if (!AddPcCharacter<Form>(piece, unit.code[k])) {
                AddPcCharacter<Form>(piece, kSub);
                piece.substituted = true;
            }
        }
        out.Put(piece);
    }

    [[gnu::always_inline]] static Piece SingleBytePiece(unsigned char byte, Shift shift, bool substituted)
    {
        Piece piece;
        piece.Add(byte);
        piece.shift = shift;
        piece.substituted = substituted;
        return piece;
    }

    [[gnu::always_inline]] static Piece DoubleBytePiece(const unsigned char* bytes, Shift shift, bool substituted)
    {
        Piece piece;
        piece.Add(bytes[0]);
        piece.Add(bytes[1]);
        piece.shift = shift;
        piece.substituted = substituted;
        return piece;
    }

    [[gnu::always_inline]] void WriteHost(const SourceUnit& unit, HostWriteState& state, Assembler<true>& out)
    {
        static constexpr unsigned char kDoubleSub[2] = {kDoubleByteSub, kDoubleByteSub};
        const bool mixed = c.target.form == EncodingForm::Mixed;
        const bool pure = c.target.form == EncodingForm::PureDouble;
        const bool shifts = c.columnMode && (mixed || pure);
        for (unsigned char k = 0; k < unit.count; ++k) {
            const char32_t cp = unit.code[k];
            const bool substituted = unit.substituted;
            if (shifts && (cp == kColumnShiftOut || cp == kColumnShiftIn)) {
                state.explicitRun = cp == kColumnShiftOut;
                state.expectFiller = false;
                if (mixed) {
                    Piece marker;
                    marker.shift = state.explicitRun ? Shift::Out : Shift::In;
                    out.Put(marker);
                }
                continue;
            }
            if (shifts && state.expectFiller) {
                state.expectFiller = false;
                continue;
            }
            if (pure) {
                const HostForm form = c.EncodeHost(cp);
                const bool ok = form.valid && form.doubleByte;
                out.Put(DoubleBytePiece(ok ? form.bytes : kDoubleSub, Shift::None, substituted || !ok));
                state.expectFiller = c.columnMode;
                continue;
            }
            if (mixed && state.explicitRun) {
                const HostForm form = c.EncodeHost(cp);
                const bool ok = form.valid && form.doubleByte;
                out.Put(DoubleBytePiece(ok ? form.bytes : kDoubleSub, Shift::Double, substituted || !ok));
                state.expectFiller = true;
                continue;
            }
            // A shift byte written as a character would upset the target's
            // shift state.
            const bool shiftByte = mixed && (cp == kColumnShiftOut || cp == kColumnShiftIn);
            const HostForm form = shiftByte ? HostForm{} : c.EncodeHost(cp);
            const Shift single = mixed ? Shift::Single : Shift::None;
            if (!form.valid)
                out.Put(SingleBytePiece(kEbcdicSub, single, true));
            else if (form.doubleByte)
                out.Put(DoubleBytePiece(form.bytes, Shift::Double, substituted));
            else
                out.Put(SingleBytePiece(form.bytes[0], single, substituted));
        }
    }

    // The whole source into a target of one of our own forms, or of the host's.
    template <EncodingForm Form>
    ConversionResult ConvertToPc(const unsigned char* s, std::size_t n, unsigned char* target, std::size_t limit);
    ConversionResult ConvertToHost(const unsigned char* s, std::size_t n, unsigned char* target, std::size_t limit);
};

// The writers handed to the readers, inline in their loops.
template <EncodingForm Form>
struct PcWriter
{
    Assembler<false>& out;

    [[gnu::always_inline]] void operator()(const SourceUnit& unit) const { UnitByUnit::WritePc<Form>(unit, out); }
};

struct HostWriter
{
    UnitByUnit& converter;
    Assembler<true>& out;
    HostWriteState state;

    [[gnu::always_inline]] void operator()(const SourceUnit& unit) { converter.WriteHost(unit, state, out); }
};

template <EncodingForm Form>
ConversionResult UnitByUnit::ConvertToPc(const unsigned char* s, std::size_t n, unsigned char* target,
                                         std::size_t limit)
{
    Assembler<false> out(target, limit);
    PcWriter<Form> write{out};
    Read(s, n, write);
    return out.Finish();
}

ConversionResult UnitByUnit::ConvertToHost(const unsigned char* s, std::size_t n, unsigned char* target,
                                           std::size_t limit)
{
    Assembler<true> out(target, limit);
    HostWriter write{*this, out, {}};
    Read(s, n, write);
    return out.Finish();
}

} // namespace

ConversionResult Converter::ConvertGeneral(const unsigned char* s, std::size_t n, unsigned char* target,
                                           std::size_t limit)
{
    UnitByUnit way{*this};
    switch (this->target.form) {
    case EncodingForm::Windows1252:
        return way.ConvertToPc<EncodingForm::Windows1252>(s, n, target, limit);
    case EncodingForm::Utf16Be:
        return way.ConvertToPc<EncodingForm::Utf16Be>(s, n, target, limit);
    case EncodingForm::Utf16Le:
        return way.ConvertToPc<EncodingForm::Utf16Le>(s, n, target, limit);
    case EncodingForm::Ucs2Be:
        return way.ConvertToPc<EncodingForm::Ucs2Be>(s, n, target, limit);
    case EncodingForm::Utf8:
        return way.ConvertToPc<EncodingForm::Utf8>(s, n, target, limit);
    case EncodingForm::SingleByte:
    case EncodingForm::Mixed:
    case EncodingForm::PureDouble:
        break;
    }
    return way.ConvertToHost(s, n, target, limit);
}

} // namespace kwvd::clientaccess::conversion
