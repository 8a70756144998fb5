#include "platform/clientaccess/CodePageConverter.h"

#include "platform/framework/Cp1252.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

namespace kwvd::clientaccess {

// The converter's insides, in a namespace of their own rather than a
// file-local one: the converter's state holds them, and it is named in the
// header.
namespace conversion {

// One iconv descriptor that converts each piece from the initial shift state,
// final shift included, so a piece never depends on the one before.
class IconvPiece
{
public:
    IconvPiece(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
    ~IconvPiece()
    {
        if (Ok())
            iconv_close(m_cd);
    }
    IconvPiece(const IconvPiece&) = delete;
    IconvPiece& operator=(const IconvPiece&) = delete;

    bool Ok() const { return m_cd != reinterpret_cast<iconv_t>(-1); }

    // False when the input is not one whole, exactly convertible piece.
    bool Run(const unsigned char* input, std::size_t length, std::string& output)
    {
        output.clear();
        if (!Ok())
            return false;
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        char buffer[32];
        char* in = const_cast<char*>(reinterpret_cast<const char*>(input));
        std::size_t inLeft = length;
        char* out = buffer;
        std::size_t outLeft = sizeof buffer;
        // A count of irreversible conversions means glibc substituted on its
        // own; we substitute ourselves so that it is counted.
        const std::size_t result = iconv(m_cd, &in, &inLeft, &out, &outLeft);
        if (result != 0 || inLeft != 0)
            return false;
        if (iconv(m_cd, nullptr, nullptr, &out, &outLeft) == static_cast<std::size_t>(-1))
            return false;
        output.assign(buffer, out);
        return true;
    }

private:
    iconv_t m_cd;
};

// A character's host form: one byte, or two of the double-byte set.
struct HostForm
{
    bool valid = false;
    bool doubleByte = false;
    unsigned char bytes[2] = {};
};

constexpr char32_t kSub = 0x1A;
constexpr char32_t kColumnShiftOut = 0x0E;
constexpr char32_t kColumnShiftIn = 0x0F;
constexpr char32_t kFiller = U' ';
constexpr unsigned char kShiftOut = 0x0E;
constexpr unsigned char kShiftIn = 0x0F;
constexpr unsigned char kEbcdicSub = 0x3F;
// The substitution character of the host's double-byte sets.
constexpr unsigned char kDoubleByteSub = 0xFE;
// Below this byte a double-byte run holds controls, never character halves.
constexpr unsigned char kFirstGraphic = 0x40;

[[gnu::always_inline]] inline bool IsValidCodePoint(char32_t cp)
{
    return cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF);
}

char32_t ReadUtf32Le(const std::string& bytes)
{
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    return char32_t(b[0]) | char32_t(b[1]) << 8 | char32_t(b[2]) << 16 | char32_t(b[3]) << 24;
}

std::array<unsigned char, 4> Utf32Le(char32_t cp)
{
    return {static_cast<unsigned char>(cp), static_cast<unsigned char>(cp >> 8), static_cast<unsigned char>(cp >> 16),
            static_cast<unsigned char>(cp >> 24)};
}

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

// A host form packed into one word for the table of the Basic Multilingual
// Plane: 0 is a character not looked up yet.
constexpr std::uint32_t kFormKnown = 1;
constexpr std::uint32_t kFormValid = 2;
constexpr std::uint32_t kFormDoubleByte = 4;
// A character a mixed target takes as its bytes alone, one or two of them:
// valid, and not itself SO or SI, which written as a character would upset
// the target's shift state. One test per character in the runs of a text.
constexpr std::uint32_t kFormPlainSingle = 8;
constexpr std::uint32_t kFormPlainDouble = 16;

std::uint32_t Pack(const HostForm& form, char32_t cp)
{
    const bool plain = form.valid && cp != kColumnShiftOut && cp != kColumnShiftIn;
    return kFormKnown | (form.valid ? kFormValid : 0) | (form.doubleByte ? kFormDoubleByte : 0)
           | (plain ? (form.doubleByte ? kFormPlainDouble : kFormPlainSingle) : 0) | std::uint32_t(form.bytes[0]) << 8
           | std::uint32_t(form.bytes[1]) << 16;
}

[[gnu::always_inline]] inline HostForm Unpack(std::uint32_t packed)
{
    HostForm form;
    form.valid = (packed & kFormValid) != 0;
    form.doubleByte = (packed & kFormDoubleByte) != 0;
    form.bytes[0] = static_cast<unsigned char>(packed >> 8);
    form.bytes[1] = static_cast<unsigned char>(packed >> 16);
    return form;
}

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

// Each call reads the source unit by unit and hands every unit straight to
// the writer of the target's form, which puts its bytes in place: one pass,
// nothing held between the two. The writers are forced inline into the
// reading loops, so that a piece is never stored whole only to be read back
// byte by byte, which would cost more than the conversion itself.
struct Converter
{
    CodePageEncoding source;
    CodePageEncoding target;
    bool columnMode = false;

    std::unique_ptr<IconvPiece> decoder; // source -> UTF-32LE
    std::unique_ptr<IconvPiece> encoder; // UTF-32LE -> target

    // What iconv answered, so a long text asks it once per distinct
    // character: tables by byte and by double-byte code (-2: not asked yet),
    // and the host forms of the Basic Multilingual Plane by code point; the
    // two larger tables are made when the first character needs them.
    std::array<std::int32_t, 256> singleByteChars;
    std::unique_ptr<std::int32_t[]> doubleByteChars;
    std::unique_ptr<std::uint32_t[]> planeHostForms;
    std::unordered_map<char32_t, HostForm> otherHostForms;
    std::string scratch;
    // Single-byte host text to UTF-16: each byte's unit, SUB flagged in bit
    // 16, made at the first such call; empty when a byte reads as more than
    // one unit, which leaves that text to the general way.
    std::optional<std::array<std::uint32_t, 256>> byteUnits;
    bool byteUnitsTried = false;

    Converter() { singleByteChars.fill(-2); }

    // ---- reading the source

    // A character seen before is looked up in place; a new one is asked of
    // iconv out of the reading loop.
    [[gnu::always_inline]] std::int32_t DecodeSingleByte(unsigned char byte)
    {
        const std::int32_t cp = singleByteChars[byte];
        return cp != -2 ? cp : LearnSingleByte(byte);
    }

    [[gnu::noinline]] std::int32_t LearnSingleByte(unsigned char byte)
    {
        return singleByteChars[byte] =
                   decoder->Run(&byte, 1, scratch) && scratch.size() == 4 ? std::int32_t(ReadUtf32Le(scratch)) : -1;
    }

    [[gnu::always_inline]] std::int32_t DecodeDoubleByte(unsigned char first, unsigned char second)
    {
        const std::int32_t cp = doubleByteChars ? doubleByteChars[first << 8 | second] : -2;
        return cp != -2 ? cp : LearnDoubleByte(first, second);
    }

    [[gnu::noinline]] std::int32_t LearnDoubleByte(unsigned char first, unsigned char second)
    {
        if (!doubleByteChars) {
            doubleByteChars = std::make_unique<std::int32_t[]>(0x10000);
            std::fill_n(doubleByteChars.get(), 0x10000, -2);
        }
        const unsigned char framed[4] = {kShiftOut, first, second, kShiftIn};
        return doubleByteChars[first << 8 | second] =
                   decoder->Run(framed, sizeof framed, scratch) && scratch.size() == 4
                       ? std::int32_t(ReadUtf32Le(scratch))
                       : -1;
    }

    [[gnu::always_inline]] SourceUnit DoubleByteUnit(unsigned char first, unsigned char second)
    {
        const std::int32_t cp = DecodeDoubleByte(first, second);
        SourceUnit unit = cp < 0 ? Unit(kSub, true) : Unit(char32_t(cp));
        if (columnMode)
            unit.code[unit.count++] = kFiller;
        return unit;
    }

    template <typename Take>
    [[gnu::always_inline]] void ReadHost(const unsigned char* s, std::size_t n, Take& take)
    {
        if (source.form == EncodingForm::PureDouble) {
            for (std::size_t i = 0; i < n; i += 2)
                take(i + 1 < n ? DoubleByteUnit(s[i], s[i + 1]) : Unit(kSub, true));
            return;
        }
        const bool mixed = source.form == EncodingForm::Mixed;
        bool doubleByte = false;
        for (std::size_t i = 0; i < n;) {
            const unsigned char b = s[i];
            if (mixed && (b == kShiftOut || b == kShiftIn)) {
                doubleByte = b == kShiftOut;
                if (columnMode)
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
                const std::int32_t cp = DecodeSingleByte(b);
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
        switch (source.form) {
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

    // ---- writing the target

    HostForm LookUpHostForm(char32_t cp)
    {
        HostForm form;
        const auto utf32 = Utf32Le(cp);
        if (IsValidCodePoint(cp) && encoder->Run(utf32.data(), utf32.size(), scratch)) {
            const auto* b = reinterpret_cast<const unsigned char*>(scratch.data());
            if (scratch.size() == 1 && target.form != EncodingForm::PureDouble) {
                form.valid = true;
                form.bytes[0] = b[0];
            } else if (scratch.size() == 4 && b[0] == kShiftOut && b[3] == kShiftIn) {
                form.valid = true;
                form.doubleByte = true;
                form.bytes[0] = b[1];
                form.bytes[1] = b[2];
            }
        }
        return form;
    }

    [[gnu::always_inline]] HostForm EncodeHost(char32_t cp)
    {
        const std::uint32_t packed = cp < 0x10000 && planeHostForms ? planeHostForms[cp] : 0;
        return packed != 0 ? Unpack(packed) : LearnHostForm(cp);
    }

    [[gnu::noinline]] HostForm LearnHostForm(char32_t cp)
    {
        if (cp < 0x10000) {
            if (!planeHostForms)
                planeHostForms = std::make_unique<std::uint32_t[]>(0x10000);
            const HostForm form = LookUpHostForm(cp);
            planeHostForms[cp] = Pack(form, cp);
            return form;
        }
        auto it = otherHostForms.find(cp);
        if (it == otherHostForms.end())
            it = otherHostForms.emplace(cp, LookUpHostForm(cp)).first;
        return it->second;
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

    // The table of byteUnits, made at the first call; null when it cannot be.
    const std::uint32_t* ByteUnits()
    {
        if (!byteUnitsTried) {
            byteUnitsTried = true;
            std::array<std::uint32_t, 256> units{};
            bool simple = true;
            for (unsigned byte = 0; byte < 256 && simple; ++byte) {
                const std::int32_t cp = DecodeSingleByte(static_cast<unsigned char>(byte));
                if (cp < 0 || !IsValidCodePoint(char32_t(cp)))
                    units[byte] = kSub | 1u << 16;
                else if (cp < 0x10000)
                    units[byte] = std::uint32_t(cp);
                else
                    simple = false;
            }
            if (simple)
                byteUnits = units;
        }
        return byteUnits ? byteUnits->data() : nullptr;
    }

    // The shapes of nearly every conversion, each in one loop of its own:
    // host text to UTF-16LE (an import's lines) and single-byte text back (an
    // export's). Each gives what the general way gives, or nothing for a
    // text it leaves to the general way.
    std::optional<ConversionResult> SingleByteToUtf16Le(const unsigned char* s, std::size_t n, unsigned char* target,
                                                        std::size_t limit)
    {
        const std::uint32_t* units = ByteUnits();
        if (!units)
            return std::nullopt;
        // Every byte takes two bytes, so the ones that fit are a prefix.
        const std::size_t count = std::min(n, limit / 2);
        std::size_t substitutions = 0;
        for (std::size_t i = 0; i < count; ++i) {
            const std::uint32_t unit = units[s[i]];
            target[2 * i] = static_cast<unsigned char>(unit);
            target[2 * i + 1] = static_cast<unsigned char>(unit >> 8);
            substitutions += unit >> 16;
        }
        ConversionResult result;
        result.converted = 2 * count;
        result.needed = 2 * n;
        result.substitutions = substitutions;
        return result;
    }

    // Mixed host text to UTF-16LE: the single-byte characters through the
    // same table, the double-byte ones (with their filler in column mode)
    // and the shifts as the general way reads and writes them.
    std::optional<ConversionResult> MixedToUtf16Le(const unsigned char* s, std::size_t n, unsigned char* target,
                                                   std::size_t limit)
    {
        const std::uint32_t* units = ByteUnits();
        if (!units)
            return std::nullopt;
        std::size_t written = 0;
        std::size_t needed = 0;
        std::size_t substitutions = 0;
        bool cut = false;
        // One source unit's UTF-16 units, whole or not at all.
        const auto put = [&](const char16_t* piece, std::size_t count, bool substituted) {
            needed += 2 * count;
            if (cut)
                return;
            if (written + 2 * count > limit) {
                cut = true;
                return;
            }
            for (std::size_t k = 0; k < count; ++k) {
                target[written++] = static_cast<unsigned char>(piece[k]);
                target[written++] = static_cast<unsigned char>(piece[k] >> 8);
            }
            substitutions += substituted ? 1 : 0;
        };
        bool doubleByte = false;
        for (std::size_t i = 0; i < n;) {
            const unsigned char b = s[i];
            if (b == kShiftOut || b == kShiftIn) {
                doubleByte = b == kShiftOut;
                if (columnMode) {
                    const char16_t shift = b == kShiftOut ? char16_t(kColumnShiftOut) : char16_t(kColumnShiftIn);
                    put(&shift, 1, false);
                }
                ++i;
            } else if (doubleByte && b >= kFirstGraphic) {
                char16_t piece[3];
                std::size_t count = 0;
                bool substituted = true;
                if (i + 1 < n && s[i + 1] >= kFirstGraphic) {
                    const std::int32_t cp = DecodeDoubleByte(b, s[i + 1]);
                    if (cp >= 0 && IsValidCodePoint(char32_t(cp))) {
                        substituted = false;
                        if (cp < 0x10000) {
                            piece[count++] = char16_t(cp);
                        } else {
                            piece[count++] = char16_t(0xD800 + ((cp - 0x10000) >> 10));
                            piece[count++] = char16_t(0xDC00 + ((cp - 0x10000) & 0x3FF));
                        }
                    } else {
                        piece[count++] = char16_t(kSub);
                    }
                    if (columnMode)
                        piece[count++] = char16_t(kFiller);
                    i += 2;
                } else {
                    // Half a character: a control or the end follows.
                    piece[count++] = char16_t(kSub);
                    ++i;
                }
                put(piece, count, substituted);
            } else {
                const std::uint32_t unit = units[b];
                const char16_t single = char16_t(unit);
                put(&single, 1, (unit >> 16) != 0);
                ++i;
            }
        }
        ConversionResult result;
        result.converted = written;
        result.needed = needed;
        result.substitutions = substitutions;
        return result;
    }

    // UTF-16LE to a mixed host code page (an export's double-byte text): what
    // WriteHost and the assembler do, unit by unit, without a piece between
    // them. MayCut false only when the target holds the longest text the
    // source can make, so that no unit needs the check for room.
    template <bool MayCut>
    [[gnu::always_inline]] std::optional<ConversionResult> Utf16LeToMixedWith(const unsigned char* s, std::size_t n,
                                                                              unsigned char* target, std::size_t limit)
    {
        if (!planeHostForms)
            planeHostForms = std::make_unique<std::uint32_t[]>(0x10000);
        const std::uint32_t* forms = planeHostForms.get();
        const bool columns = columnMode;
        std::size_t written = 0;
        std::size_t needed = 0;
        std::size_t substitutions = 0;
        bool doubleByte = false;        // the shift state of the whole text
        bool writtenDoubleByte = false; // the same, of what was written
        bool cut = false;
        bool explicitRun = false;
        bool expectFiller = false;
        // One character's bytes (or none: a column-mode shift) after the
        // shift it needs, whole or not at all.
        const auto put = [&](std::uint32_t bytes, unsigned size, bool wide, bool substituted) {
            const std::size_t cost = size + (wide != doubleByte ? 1 : 0);
            needed += cost;
            doubleByte = wide;
            if constexpr (MayCut) {
                if (cut)
                    return;
                if (written + cost + (wide ? 1 : 0) > limit) {
                    cut = true;
                    return;
                }
            }
            if (wide != writtenDoubleByte)
                target[written++] = wide ? kShiftOut : kShiftIn;
            writtenDoubleByte = wide;
            if (size > 0)
                target[written] = static_cast<unsigned char>(bytes);
            if (size == 2)
                target[written + 1] = static_cast<unsigned char>(bytes >> 8);
            written += size;
            substitutions += substituted ? 1 : 0;
        };
        const auto at = [s](std::size_t i) {
            std::uint16_t u;
            std::memcpy(&u, s + i, sizeof u);
            if constexpr (std::endian::native == std::endian::big)
                u = std::uint16_t(u << 8 | u >> 8);
            return char16_t(u);
        };
        // Neither SO nor SI: (u | 1) is 0x0F for both.
        const auto plain = [](char16_t u) { return (u | 1) != kColumnShiftIn; };
        for (std::size_t i = 0; i < n; i += 2) {
            if constexpr (!MayCut) {
                // Runs of characters known to need nothing but their bytes,
                // the bulk of a text, in loops of their own, and column
                // mode's shifts between them. A surrogate's form is never
                // looked up, so it ends a run as unknown. Here nothing is
                // cut, so what is written keeps the text's shift state.
                for (;;) {
                    unsigned char* out = target + written;
                    std::size_t j = i;
                    if (!doubleByte) {
                        for (; j < n; j += 2) {
                            const std::uint32_t packed = forms[at(j)];
                            if (!(packed & kFormPlainSingle))
                                break;
                            *out++ = static_cast<unsigned char>(packed >> 8);
                        }
                        needed += (j - i) / 2;
                        if (columns && j < n && at(j) == kColumnShiftOut) {
                            *out++ = kShiftOut;
                            ++needed;
                            doubleByte = writtenDoubleByte = explicitRun = true;
                            expectFiller = false;
                            j += 2;
                        }
                    } else if (explicitRun && !expectFiller) {
                        for (; j < n; j += 4) {
                            const std::uint32_t packed = forms[at(j)];
                            if (!(packed & kFormPlainDouble))
                                break;
                            out[0] = static_cast<unsigned char>(packed >> 8);
                            out[1] = static_cast<unsigned char>(packed >> 16);
                            out += 2;
                            // The filler goes, unless the text ends or a
                            // shift or surrogate stands in its place.
                            const char16_t filler = j + 2 < n ? at(j + 2) : char16_t(kColumnShiftIn);
                            if (!plain(filler) || (filler >= 0xD800 && filler <= 0xDFFF)) {
                                expectFiller = true;
                                j += 2;
                                break;
                            }
                        }
                        needed += static_cast<std::size_t>(out - target) - written;
                        // Column mode's SI, in a character's place or the
                        // filler's, ends the run.
                        if (j < n && at(j) == kColumnShiftIn) {
                            *out++ = kShiftIn;
                            ++needed;
                            doubleByte = writtenDoubleByte = explicitRun = expectFiller = false;
                            j += 2;
                        }
                    }
                    written = static_cast<std::size_t>(out - target);
                    if (j == i)
                        break;
                    i = j;
                }
                if (i >= n)
                    break;
            }
            const char16_t u = at(i);
            // Characters of other planes, and lone halves, are the general
            // way's.
            if (u >= 0xD800 && u <= 0xDFFF)
                return std::nullopt;
            if (columns && (u == kColumnShiftOut || u == kColumnShiftIn)) {
                explicitRun = u == kColumnShiftOut;
                expectFiller = false;
                put(0, 0, explicitRun, false);
                continue;
            }
            if (columns && expectFiller) {
                expectFiller = false;
                continue;
            }
            std::uint32_t packed = forms[u];
            if (packed == 0) {
                LearnHostForm(u);
                packed = forms[u];
            }
            const bool valid = (packed & kFormValid) != 0;
            const bool wide = (packed & kFormDoubleByte) != 0;
            if (explicitRun) {
                const bool ok = valid && wide;
                put(ok ? packed >> 8 : std::uint32_t(kDoubleByteSub) << 8 | kDoubleByteSub, 2, true, !ok);
                expectFiller = true;
            } else if (!valid || u == kColumnShiftOut || u == kColumnShiftIn) {
                // A shift byte written as a character would upset the
                // target's shift state.
                put(kEbcdicSub, 1, false, true);
            } else {
                put(packed >> 8, wide ? 2 : 1, wide, false);
            }
        }
        if (doubleByte)
            ++needed;
        if (writtenDoubleByte)
            target[written++] = kShiftIn;
        ConversionResult result;
        result.converted = written;
        result.needed = needed;
        result.substitutions = substitutions;
        return result;
    }

    std::optional<ConversionResult> Utf16LeToMixed(const unsigned char* s, std::size_t n, unsigned char* target,
                                                   std::size_t limit)
    {
        // A lone last byte is the general way's to substitute.
        if (n % 2 != 0)
            return std::nullopt;
        // Each unit makes at most a shift and two bytes; one SI closes the text.
        if (limit / 3 > n / 2)
            return Utf16LeToMixedWith<false>(s, n, target, limit);
        return Utf16LeToMixedWith<true>(s, n, target, limit);
    }

    std::optional<ConversionResult> Utf16LeToSingleByte(const unsigned char* s, std::size_t n, unsigned char* target,
                                                        std::size_t limit)
    {
        // A lone last byte is the general way's to substitute.
        if (n % 2 != 0)
            return std::nullopt;
        const std::size_t units = n / 2;
        const std::size_t count = std::min(units, limit);
        std::size_t substitutions = 0;
        for (std::size_t i = 0; i < count; ++i) {
            const char16_t u = char16_t(s[2 * i + 1] << 8 | s[2 * i]);
            // Surrogates, and characters the host writes in two bytes, go
            // the general way: it writes the same bytes up to them.
            if (u >= 0xD800 && u <= 0xDFFF)
                return std::nullopt;
            const HostForm form = EncodeHost(u);
            if (form.doubleByte)
                return std::nullopt;
            target[i] = form.valid ? form.bytes[0] : kEbcdicSub;
            substitutions += form.valid ? 0 : 1;
        }
        for (std::size_t i = count; i < units; ++i) {
            const char16_t u = char16_t(s[2 * i + 1] << 8 | s[2 * i]);
            if ((u >= 0xD800 && u <= 0xDFFF) || EncodeHost(u).doubleByte)
                return std::nullopt;
        }
        ConversionResult result;
        result.converted = count;
        result.needed = units;
        result.substitutions = substitutions;
        return result;
    }

    // The whole source into a target of one of our own forms, or of the host's.
    template <EncodingForm Form>
    ConversionResult ConvertToPc(const unsigned char* s, std::size_t n, unsigned char* target, std::size_t limit);
    ConversionResult ConvertToHost(const unsigned char* s, std::size_t n, unsigned char* target, std::size_t limit);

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
        const bool mixed = target.form == EncodingForm::Mixed;
        const bool pure = target.form == EncodingForm::PureDouble;
        const bool shifts = columnMode && (mixed || pure);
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
                const HostForm form = EncodeHost(cp);
                const bool ok = form.valid && form.doubleByte;
                out.Put(DoubleBytePiece(ok ? form.bytes : kDoubleSub, Shift::None, substituted || !ok));
                state.expectFiller = columnMode;
                continue;
            }
            if (mixed && state.explicitRun) {
                const HostForm form = EncodeHost(cp);
                const bool ok = form.valid && form.doubleByte;
                out.Put(DoubleBytePiece(ok ? form.bytes : kDoubleSub, Shift::Double, substituted || !ok));
                state.expectFiller = true;
                continue;
            }
            // A shift byte written as a character would upset the target's
            // shift state.
            const bool shiftByte = mixed && (cp == kColumnShiftOut || cp == kColumnShiftIn);
            const HostForm form = shiftByte ? HostForm{} : EncodeHost(cp);
            const Shift single = mixed ? Shift::Single : Shift::None;
            if (!form.valid)
                out.Put(SingleBytePiece(kEbcdicSub, single, true));
            else if (form.doubleByte)
                out.Put(DoubleBytePiece(form.bytes, Shift::Double, substituted));
            else
                out.Put(SingleBytePiece(form.bytes[0], single, substituted));
        }
    }
};

// The writers handed to the readers, inline in their loops.
template <EncodingForm Form>
struct PcWriter
{
    Assembler<false>& out;

    [[gnu::always_inline]] void operator()(const SourceUnit& unit) const { Converter::WritePc<Form>(unit, out); }
};

struct HostWriter
{
    Converter& converter;
    Assembler<true>& out;
    HostWriteState state;

    [[gnu::always_inline]] void operator()(const SourceUnit& unit) { converter.WriteHost(unit, state, out); }
};

template <EncodingForm Form>
ConversionResult Converter::ConvertToPc(const unsigned char* s, std::size_t n, unsigned char* target, std::size_t limit)
{
    Assembler<false> out(target, limit);
    PcWriter<Form> write{out};
    Read(s, n, write);
    return out.Finish();
}

ConversionResult Converter::ConvertToHost(const unsigned char* s, std::size_t n, unsigned char* target,
                                          std::size_t limit)
{
    Assembler<true> out(target, limit);
    HostWriter write{*this, out, {}};
    Read(s, n, write);
    return out.Finish();
}

} // namespace conversion

CodePageConverter::CodePageConverter(std::unique_ptr<conversion::Converter> impl) : m_impl(std::move(impl)) {}

CodePageConverter::~CodePageConverter() = default;

std::unique_ptr<CodePageConverter> CodePageConverter::Create(unsigned sourceCcsid, unsigned targetCcsid,
                                                             bool columnMode)
{
    const auto source = FindCodePageEncoding(sourceCcsid);
    const auto target = FindCodePageEncoding(targetCcsid);
    if (!source || !target)
        return nullptr;
    auto impl = std::make_unique<conversion::Converter>();
    impl->source = *source;
    impl->target = *target;
    impl->columnMode = columnMode;
    if (!source->iconvName.empty()) {
        impl->decoder = std::make_unique<conversion::IconvPiece>("UTF-32LE", source->iconvName.c_str());
        if (!impl->decoder->Ok())
            return nullptr;
    }
    if (!target->iconvName.empty()) {
        impl->encoder = std::make_unique<conversion::IconvPiece>(target->iconvName.c_str(), "UTF-32LE");
        if (!impl->encoder->Ok())
            return nullptr;
    }
    return std::unique_ptr<CodePageConverter>(new CodePageConverter(std::move(impl)));
}

unsigned CodePageConverter::SourceCcsid() const
{
    return m_impl->source.ccsid;
}

unsigned CodePageConverter::TargetCcsid() const
{
    return m_impl->target.ccsid;
}

ConversionResult CodePageConverter::Convert(const unsigned char* source, std::size_t sourceLength,
                                            unsigned char* target, std::size_t targetLength)
{
    conversion::Converter& impl = *m_impl;
    if (impl.source.form == EncodingForm::SingleByte && impl.target.form == EncodingForm::Utf16Le) {
        if (const auto result = impl.SingleByteToUtf16Le(source, sourceLength, target, targetLength))
            return *result;
    } else if (impl.source.form == EncodingForm::Mixed && impl.target.form == EncodingForm::Utf16Le) {
        if (const auto result = impl.MixedToUtf16Le(source, sourceLength, target, targetLength))
            return *result;
    } else if (impl.source.form == EncodingForm::Utf16Le && impl.target.form == EncodingForm::SingleByte) {
        if (const auto result = impl.Utf16LeToSingleByte(source, sourceLength, target, targetLength))
            return *result;
    } else if (impl.source.form == EncodingForm::Utf16Le && impl.target.form == EncodingForm::Mixed) {
        if (const auto result = impl.Utf16LeToMixed(source, sourceLength, target, targetLength))
            return *result;
    }
    switch (impl.target.form) {
    case EncodingForm::Windows1252:
        return impl.ConvertToPc<EncodingForm::Windows1252>(source, sourceLength, target, targetLength);
    case EncodingForm::Utf16Be:
        return impl.ConvertToPc<EncodingForm::Utf16Be>(source, sourceLength, target, targetLength);
    case EncodingForm::Utf16Le:
        return impl.ConvertToPc<EncodingForm::Utf16Le>(source, sourceLength, target, targetLength);
    case EncodingForm::Ucs2Be:
        return impl.ConvertToPc<EncodingForm::Ucs2Be>(source, sourceLength, target, targetLength);
    case EncodingForm::Utf8:
        return impl.ConvertToPc<EncodingForm::Utf8>(source, sourceLength, target, targetLength);
    case EncodingForm::SingleByte:
    case EncodingForm::Mixed:
    case EncodingForm::PureDouble:
        break;
    }
    return impl.ConvertToHost(source, sourceLength, target, targetLength);
}

} // namespace kwvd::clientaccess
