#pragma once
// One iconv descriptor kept for all the conversions of a floor, as the
// least a code-page conversion can cost on this machine. Each call starts
// from the initial shift state, as a converter of the layer does.

#include <iconv.h>

#include <cstddef>
#include <string>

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

} // namespace bench
