// Single-byte host text to UTF-16LE and back, each in one loop over a
// table: the shape of nearly every import line and export.

#include "platform/clientaccess/CodePageConverterState.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace kwvd::clientaccess::conversion {

std::optional<ConversionResult> Converter::SingleByteToUtf16Le(const unsigned char* s, std::size_t n,
                                                               unsigned char* target, std::size_t limit)
{
    const std::uint32_t* units = ByteUnits();
    if (!units)
        return std::nullopt;
    // Every byte takes two bytes, so the ones that fit are a prefix.
    const std::size_t count = std::min(n, limit / 2);
    std::size_t substitutions = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t unit = units[s[i]];
        // Both bytes of the unit in one store.
        std::uint16_t little = static_cast<std::uint16_t>(unit);
        if constexpr (std::endian::native == std::endian::big)
            little = static_cast<std::uint16_t>(little << 8 | little >> 8);
        std::memcpy(target + 2 * i, &little, sizeof little);
        substitutions += unit >> 16;
    }
    ConversionResult result;
    result.converted = 2 * count;
    result.needed = 2 * n;
    result.substitutions = substitutions;
    return result;
}

std::optional<ConversionResult> Converter::Utf16LeToSingleByte(const unsigned char* s, std::size_t n,
                                                               unsigned char* target, std::size_t limit)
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

} // namespace kwvd::clientaccess::conversion
