#pragma once
// Floors of the code-page conversions: one iconv descriptor kept for all
// the conversions of a floor, and a table made with it where iconv does more
// than the conversion needs. Each call starts from the initial shift state,
// as a converter of the layer does.

#include <iconv.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace bench {

class KeptIconv
{
public:
    KeptIconv(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
    ~KeptIconv()
    {
        if (Ok())
            iconv_close(m_cd);
    }
    KeptIconv(const KeptIconv&) = delete;
    KeptIconv& operator=(const KeptIconv&) = delete;

    bool Ok() const { return m_cd != reinterpret_cast<iconv_t>(-1); }

    // Converts the whole input into target; the bytes written, or -1 when
    // the input does not convert whole or the target is too small.
    std::ptrdiff_t Convert(const void* input, std::size_t length, void* target, std::size_t capacity)
    {
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        char* in = const_cast<char*>(static_cast<const char*>(input));
        std::size_t inLeft = length;
        char* out = static_cast<char*>(target);
        std::size_t outLeft = capacity;
        if (iconv(m_cd, &in, &inLeft, &out, &outLeft) == static_cast<std::size_t>(-1) || inLeft != 0)
            return -1;
        if (iconv(m_cd, nullptr, nullptr, &out, &outLeft) == static_cast<std::size_t>(-1))
            return -1;
        return out - static_cast<char*>(target);
    }

    // The whole input converted; empty when it does not convert.
    std::string Convert(const std::string& input)
    {
        std::string target(input.size() * 4 + 16, '\0');
        const std::ptrdiff_t written = Convert(input.data(), input.size(), target.data(), target.size());
        target.resize(written < 0 ? 0 : static_cast<std::size_t>(written));
        return target;
    }

private:
    iconv_t m_cd;
};

// UTF-16 to a host code page of single- and double-byte characters through
// a table of every character's host code, made with iconv before timing: a
// lookup per character, and a shift control where the width changes. It
// gives iconv's bytes without iconv's search of its ranges for every
// character, the least a conversion to such a code page costs.
class TableToMixedHost
{
public:
    explicit TableToMixedHost(const char* host) : m_codes(0x10000, kNone)
    {
        KeptIconv cd(host, "UTF-16LE");
        if (!cd.Ok())
            return;
        for (unsigned unit = 0; unit < 0x10000; ++unit) {
            if (unit >= 0xD800 && unit < 0xE000)
                continue;
            const char in[2] = {static_cast<char>(unit & 0xFF), static_cast<char>(unit >> 8)};
            unsigned char out[8];
            const std::ptrdiff_t written = cd.Convert(in, sizeof in, out, sizeof out);
            // A character that is itself a shift control is left out: in
            // the text it could not be told from one.
            if (written == 1 && out[0] != kShiftOut && out[0] != kShiftIn)
                m_codes[unit] = out[0];
            else if (written == 4 && out[0] == kShiftOut && out[3] == kShiftIn)
                m_codes[unit] = static_cast<std::uint16_t>(out[1] << 8 | out[2]);
        }
        m_ok = true;
    }

    bool Ok() const { return m_ok; }

    // As KeptIconv::Convert: the bytes written, or -1 when a character has
    // no host code or the target is too small.
    std::ptrdiff_t Convert(const void* input, std::size_t length, void* target, std::size_t capacity) const
    {
        const auto* in = static_cast<const unsigned char*>(input);
        auto* out = static_cast<unsigned char*>(target);
        unsigned char* const end = out + capacity;
        bool shifted = false;
        for (std::size_t i = 0; i + 1 < length; i += 2) {
            const std::uint16_t code = m_codes[static_cast<std::size_t>(in[i] | in[i + 1] << 8)];
            if (code == kNone)
                return -1;
            const bool wide = code > 0xFF;
            if (end - out < (wide != shifted ? 1 : 0) + (wide ? 2 : 1))
                return -1;
            if (wide != shifted) {
                *out++ = wide ? kShiftOut : kShiftIn;
                shifted = wide;
            }
            if (wide)
                *out++ = static_cast<unsigned char>(code >> 8);
            *out++ = static_cast<unsigned char>(code);
        }
        if (shifted) {
            if (out == end)
                return -1;
            *out++ = kShiftIn;
        }
        return out - static_cast<unsigned char*>(target);
    }

private:
    static constexpr std::uint16_t kNone = 0xFFFF;
    static constexpr unsigned char kShiftOut = 0x0E;
    static constexpr unsigned char kShiftIn = 0x0F;
    std::vector<std::uint16_t> m_codes;
    bool m_ok = false;
};

} // namespace bench
