// The tables of what iconv answered, filled a character at a time as the
// text first needs it.

#include "platform/clientaccess/CodePageConverterState.h"

namespace kwvd::clientaccess::conversion {

namespace {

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

std::uint32_t Pack(const HostForm& form, char32_t cp)
{
    const bool plain = form.valid && cp != kColumnShiftOut && cp != kColumnShiftIn;
    return kFormKnown | (form.valid ? kFormValid : 0) | (form.doubleByte ? kFormDoubleByte : 0)
           | (plain ? (form.doubleByte ? kFormPlainDouble : kFormPlainSingle) : 0) | std::uint32_t(form.bytes[0]) << 8
           | std::uint32_t(form.bytes[1]) << 16;
}

} // namespace

bool IconvPiece::Run(const unsigned char* input, std::size_t length, std::string& output)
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

std::int32_t Converter::LearnSingleByte(unsigned char byte)
{
    return singleByteChars[byte] =
               decoder->Run(&byte, 1, scratch) && scratch.size() == 4 ? std::int32_t(ReadUtf32Le(scratch)) : -1;
}

std::int32_t Converter::LearnDoubleByte(unsigned char first, unsigned char second)
{
    if (!doubleByteChars) {
        doubleByteChars = std::make_unique<std::int32_t[]>(0x10000);
        std::fill_n(doubleByteChars.get(), 0x10000, -2);
    }
    const unsigned char framed[4] = {kShiftOut, first, second, kShiftIn};
    return doubleByteChars[first << 8 | second] = decoder->Run(framed, sizeof framed, scratch) && scratch.size() == 4
                                                      ? std::int32_t(ReadUtf32Le(scratch))
                                                      : -1;
}

HostForm Converter::LookUpHostForm(char32_t cp)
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

HostForm Converter::LearnHostForm(char32_t cp)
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

const std::uint32_t* Converter::ByteUnits()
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

} // namespace kwvd::clientaccess::conversion
