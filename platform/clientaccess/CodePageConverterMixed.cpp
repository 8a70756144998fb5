// Mixed host text, single-byte characters and double-byte runs between SO
// and SI, to UTF-16LE and back, in column mode or not: the shift states of
// both sides kept in one loop each way.

#include "platform/clientaccess/CodePageConverterState.h"

#include <bit>
#include <cstring>

namespace kwvd::clientaccess::conversion {

// Mixed host text to UTF-16LE: the single-byte characters through the
// same table, the double-byte ones (with their filler in column mode)
// and the shifts as the general way reads and writes them.
std::optional<ConversionResult> Converter::MixedToUtf16Le(const unsigned char* s, std::size_t n, unsigned char* target,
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
[[gnu::always_inline]] inline std::optional<ConversionResult>
Converter::Utf16LeToMixedWith(const unsigned char* s, std::size_t n, unsigned char* target, std::size_t limit)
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

std::optional<ConversionResult> Converter::Utf16LeToMixed(const unsigned char* s, std::size_t n, unsigned char* target,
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

} // namespace kwvd::clientaccess::conversion
