#include "platform/clientaccess/CodePageConverter.h"

#include "platform/clientaccess/CodePageConverterState.h"

namespace kwvd::clientaccess {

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
    return impl.ConvertGeneral(source, sourceLength, target, targetLength);
}

} // namespace kwvd::clientaccess
