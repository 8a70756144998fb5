#pragma once
// The converter's state and what its ways of converting share: the iconv
// descriptors, the tables of what iconv answered, and the host form of a
// character. Each way lives in a file of its own: the tables are filled in
// CodePageConverterTables.cpp, single-byte text in
// CodePageConverterSingleByte.cpp, mixed text with its shift states and
// column mode in CodePageConverterMixed.cpp, and every other pair of forms,
// unit by unit, in CodePageConverterGeneral.cpp.

#include "platform/clientaccess/CodePageConverter.h"

#include <iconv.h>

#include <array>
#include <cstddef>
#include <cstdint>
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
    bool Run(const unsigned char* input, std::size_t length, std::string& output);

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

[[gnu::always_inline]] inline HostForm Unpack(std::uint32_t packed)
{
    HostForm form;
    form.valid = (packed & kFormValid) != 0;
    form.doubleByte = (packed & kFormDoubleByte) != 0;
    form.bytes[0] = static_cast<unsigned char>(packed >> 8);
    form.bytes[1] = static_cast<unsigned char>(packed >> 16);
    return form;
}

// Each call reads the source unit by unit and hands every unit straight to
// the writer of the target's form, which puts its bytes in place: one pass,
// nothing held between the two. The lookups below are forced inline into the
// reading loops; what iconv is asked for stays out of them.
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

    // ---- the tables (CodePageConverterTables.cpp)

    // A character seen before is looked up in place; a new one is asked of
    // iconv out of the reading loop.
    [[gnu::always_inline]] std::int32_t DecodeSingleByte(unsigned char byte)
    {
        const std::int32_t cp = singleByteChars[byte];
        return cp != -2 ? cp : LearnSingleByte(byte);
    }
    [[gnu::noinline]] std::int32_t LearnSingleByte(unsigned char byte);

    [[gnu::always_inline]] std::int32_t DecodeDoubleByte(unsigned char first, unsigned char second)
    {
        const std::int32_t cp = doubleByteChars ? doubleByteChars[first << 8 | second] : -2;
        return cp != -2 ? cp : LearnDoubleByte(first, second);
    }
    [[gnu::noinline]] std::int32_t LearnDoubleByte(unsigned char first, unsigned char second);

    [[gnu::always_inline]] HostForm EncodeHost(char32_t cp)
    {
        const std::uint32_t packed = cp < 0x10000 && planeHostForms ? planeHostForms[cp] : 0;
        return packed != 0 ? Unpack(packed) : LearnHostForm(cp);
    }
    [[gnu::noinline]] HostForm LearnHostForm(char32_t cp);
    HostForm LookUpHostForm(char32_t cp);

    // The table of byteUnits, made at the first call; null when it cannot be.
    const std::uint32_t* ByteUnits();

    // ---- the shapes of nearly every conversion, each in one loop of its own:
    // host text to UTF-16LE (an import's lines) and UTF-16LE back (an
    // export's). Each gives what the general way gives, or nothing for a
    // text it leaves to the general way.

    // CodePageConverterSingleByte.cpp
    std::optional<ConversionResult> SingleByteToUtf16Le(const unsigned char* s, std::size_t n, unsigned char* target,
                                                        std::size_t limit);
    std::optional<ConversionResult> Utf16LeToSingleByte(const unsigned char* s, std::size_t n, unsigned char* target,
                                                        std::size_t limit);

    // CodePageConverterMixed.cpp
    std::optional<ConversionResult> MixedToUtf16Le(const unsigned char* s, std::size_t n, unsigned char* target,
                                                   std::size_t limit);
    std::optional<ConversionResult> Utf16LeToMixed(const unsigned char* s, std::size_t n, unsigned char* target,
                                                   std::size_t limit);
    template <bool MayCut>
    std::optional<ConversionResult> Utf16LeToMixedWith(const unsigned char* s, std::size_t n, unsigned char* target,
                                                       std::size_t limit);

    // ---- the general way (CodePageConverterGeneral.cpp): the whole source,
    // unit by unit, into a target of any form.
    ConversionResult ConvertGeneral(const unsigned char* s, std::size_t n, unsigned char* target, std::size_t limit);
};

} // namespace conversion

} // namespace kwvd::clientaccess
