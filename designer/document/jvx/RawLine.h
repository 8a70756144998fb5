#pragma once
// The writers of a JVX line gathered as raw UTF-16LE (no translator, no
// 8-bit text): each puts one fixed-width field at a place in the line's block
// and returns the end of it. Short fields are written with stores of fixed
// size that may reach kSlack bytes past their end, where the next field goes;
// the line's block reaches that far past its capacity.

#include <QtGlobal>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace jvxraw {

inline constexpr size_t kSlack = 16;
// The widest field PutDigits takes.
inline constexpr size_t kDigitsWidth = kSlack / 2;

inline constexpr unsigned char kBlanks[kSlack] = {' ', 0, ' ', 0, ' ', 0, ' ', 0, ' ', 0, ' ', 0, ' ', 0, ' ', 0};
inline constexpr unsigned char kZeros[kSlack] = {'0', 0, '0', 0, '0', 0, '0', 0, '0', 0, '0', 0, '0', 0, '0', 0};
// "00" to "99".
inline constexpr auto kDigitPairs = [] {
    std::array<std::array<unsigned char, 4>, 100> pairs{};
    for (int i = 0; i < 100; ++i)
        pairs[i] = {static_cast<unsigned char>('0' + i / 10), 0, static_cast<unsigned char>('0' + i % 10), 0};
    return pairs;
}();

// Blanks in stores of kSlack bytes, the last reaching past the field.
void PutManyBlanks(unsigned char* bytes, size_t units);

inline void PutBlanks(unsigned char* bytes, size_t units)
{
    if (units <= kSlack / 2) {
        // One store of fixed size, no call.
        std::memcpy(bytes, kBlanks, kSlack);
        return;
    }
    PutManyBlanks(bytes, units);
}

// A field of n > 0 characters: the first of text, blanks after. Inline
// where it is called, so that a record's fields of known width are put
// without a call each.
template <typename Char>
[[gnu::always_inline]] inline unsigned char* PutField(unsigned char* bytes, const Char* text, qsizetype have, int n)
{
    have = std::clamp<qsizetype>(have, 0, n);
    if constexpr (sizeof(Char) == 2) {
        // A character or two, the most common text fields, without a call.
        if (have == 1)
            std::memcpy(bytes, text, 2);
        else if (have > 0)
            std::memcpy(bytes, text, static_cast<size_t>(have) * 2);
    } else {
        for (qsizetype i = 0; i < have; ++i) {
            bytes[2 * i] = static_cast<unsigned char>(text[i]);
            bytes[2 * i + 1] = 0;
        }
    }
    if (have < n)
        PutBlanks(bytes + 2 * have, static_cast<size_t>(n - have));
    return bytes + 2 * static_cast<size_t>(n);
}

// The first characters of text into a field of n > 0 whose blanks are
// there already, but for the store of the field before, which may reach
// into its first kSlack bytes; the field's end.
inline unsigned char* PutTextOnBlanks(unsigned char* bytes, const char16_t* text, qsizetype have, int n)
{
    std::memcpy(bytes, kBlanks, kSlack);
    have = std::clamp<qsizetype>(have, 0, n);
    if (have > 0)
        std::memcpy(bytes, text, static_cast<size_t>(have) * 2);
    return bytes + 2 * static_cast<size_t>(n);
}

// value in exactly n digits, zeros first (value < 10^n, 0 < n <=
// kDigitsWidth).
inline unsigned char* PutDigits(unsigned char* bytes, std::uint32_t value, int n)
{
    // Zeros over the field in one store, then the digits from the right two
    // at a time.
    std::memcpy(bytes, kZeros, kSlack);
    unsigned char* const end = bytes + 2 * n;
    unsigned char* at = end;
    for (; value >= 100; value /= 100) {
        at -= 4;
        std::memcpy(at, kDigitPairs[value % 100].data(), 4);
    }
    if (value >= 10) {
        std::memcpy(at - 4, kDigitPairs[value].data(), 4);
    } else {
        at[-2] = static_cast<unsigned char>('0' + value);
        at[-1] = 0;
    }
    return end;
}

} // namespace jvxraw
