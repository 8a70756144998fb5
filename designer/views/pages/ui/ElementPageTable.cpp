#include "designer/views/pages/ui/ElementPageTable.h"

#include "designer/elements/FormAddressElement.h"
#include "designer/elements/FormBarcodeElement.h"
#include "designer/elements/FormConditionalElement.h"
#include "designer/elements/FormExitParamElement.h"
#include "designer/elements/FormExitProgramElement.h"
#include "designer/elements/FormImageElement.h"
#include "designer/elements/FormLoopElement.h"
#include "designer/elements/FormOutputElement.h"
#include "designer/elements/FormRemarkElement.h"
#include "designer/elements/FormResourceElement.h"
#include "designer/elements/FormSourceElement.h"
#include "designer/elements/FormTextElement.h"
#include "designer/elements/FormVariableElement.h"
#include "designer/elements/FormXmlAttributeElement.h"
#include "designer/elements/FormXmlCommentElement.h"
#include "designer/elements/FormXmlElement.h"
#include "designer/elements/FormXmlInstructionElement.h"
#include "designer/views/pages/AddressPropPage.h"
#include "designer/views/pages/BarcodePropPage.h"
#include "designer/views/pages/ConditionalPropPage.h"
#include "designer/views/pages/ExitProgramPropPages.h"
#include "designer/views/pages/ImagePropPage.h"
#include "designer/views/pages/LoopPropPage.h"
#include "designer/views/pages/OutputPropPage.h"
#include "designer/views/pages/RemarkPropPage.h"
#include "designer/views/pages/ResourcePropPage.h"
#include "designer/views/pages/SourceTextPropPages.h"
#include "designer/views/pages/VariablePropPage.h"
#include "designer/views/pages/XmlPropPages.h"
#include "designer/views/pages/ui/AddressExitPagesView.h"
#include "designer/views/pages/ui/BarcodePropPageView.h"
#include "designer/views/pages/ui/ConditionalPropPageView.h"
#include "designer/views/pages/ui/ImagePropPageView.h"
#include "designer/views/pages/ui/LoopPropPageView.h"
#include "designer/views/pages/ui/OutputPropPageView.h"
#include "designer/views/pages/ui/RemarkPropPageView.h"
#include "designer/views/pages/ui/ResourcePropPageView.h"
#include "designer/views/pages/ui/SourceTextPropPagesView.h"
#include "designer/views/pages/ui/VariablePropPageView.h"
#include "designer/views/pages/ui/XmlPropPagesView.h"

#include <algorithm>
#include <type_traits>

namespace {

template <class Kind, class Data, auto Update, auto Apply, class Page, class View>
constexpr CElementPageTable::Row PageRow(int type)
{
    return {
        type,
        &TKindPageRecord<Kind, Data, Update, Apply>::Make,
        [](std::unique_ptr<CElementPageRecord> record) -> std::unique_ptr<CElementPropPage> {
            auto* own = dynamic_cast<TElementPageRecord<Data>*>(record.get());
            if (own == nullptr)
                return nullptr;
            if constexpr (std::is_constructible_v<Page, std::unique_ptr<CElementPageRecord>>) {
                return std::make_unique<Page>(std::move(record));
            } else {
                record.release();
                return std::make_unique<Page>(std::unique_ptr<TElementPageRecord<Data>>(own));
            }
        },
        [](CElementPropPage& page, QWidget* parent) -> CElementPropPageView* {
            auto* model = dynamic_cast<Page*>(&page);
            return model != nullptr ? new View(*model, parent) : nullptr;
        },
    };
}

using T = FormElementType;

// clang-format off
const CElementPageTable::Row kRows[] = {
    PageRow<CFormAddressElement, AddressPageData, &CFormAddressElement::UpdatePage, &CFormAddressElement::ApplyPage,
            CAddressPropPage, CAddressPropPageView>(T::Address),
    PageRow<CFormBarcodeElement, BarcodePageData, &CFormBarcodeElement::UpdatePage, &CFormBarcodeElement::ApplyPage,
            CBarcodePropPage, CBarcodePropPageView>(T::Barcode),
    PageRow<CFormConditionalElement, ConditionalPageData, &CFormConditionalElement::UpdatePage,
            &CFormConditionalElement::ApplyPage, CConditionalPropPage, CConditionalPropPageView>(T::Conditional),
    PageRow<CFormExitParamElement, ExitParamPageData, &CFormExitParamElement::UpdatePage,
            &CFormExitParamElement::ApplyPage, CExitParamPropPage, CExitParamPropPageView>(T::ExitParam),
    PageRow<CFormExitProgramElement, ExitProgramPageData, &CFormExitProgramElement::UpdatePage,
            &CFormExitProgramElement::ApplyPage, CExitProgramPropPage, CExitProgramPropPageView>(T::ExitProgram),
    PageRow<CFormImageElement, ImagePageData, &CFormImageElement::UpdatePage, &CFormImageElement::ApplyPage,
            CImagePropPage, CImagePropPageView>(T::Image),
    PageRow<CFormLoopElement, LoopPageData, &CFormLoopElement::UpdatePage, &CFormLoopElement::ApplyPage,
            CLoopPropPage, CLoopPropPageView>(T::Loop),
    PageRow<CFormOutputElement, OutputPageData, &CFormOutputElement::UpdatePage, &CFormOutputElement::ApplyPage,
            COutputPropPage, COutputPropPageView>(T::Output),
    PageRow<CFormRemarkElement, RemarkPageData, &CFormRemarkElement::UpdatePage, &CFormRemarkElement::ApplyPage,
            CRemarkPropPage, CRemarkPropPageView>(T::Remark),
    PageRow<CFormResourceElement, ResourcePageData, &CFormResourceElement::UpdatePage,
            &CFormResourceElement::ApplyPage, CResourcePropPage, CResourcePropPageView>(T::Resource),
    PageRow<CFormSourceElement, SourcePageData, &CFormSourceElement::UpdatePage, &CFormSourceElement::ApplyPage,
            CSourcePropPage, CSourcePropPageView>(T::Source),
    PageRow<CFormTextElement, TextPageData, &CFormTextElement::UpdatePage, &CFormTextElement::ApplyPage,
            CTextPropPage, CTextPropPageView>(T::Text),
    PageRow<CFormVariableElement, VariablePageData, &CFormVariableElement::UpdatePage,
            &CFormVariableElement::ApplyPage, CVariablePropPage, CVariablePropPageView>(T::Variable),
    // The attribute's page is the element's with its own dialog id.
    PageRow<CFormXmlAttributeElement, XmlPageData, &CFormXmlAttributeElement::UpdatePage,
            &CFormXmlAttributeElement::ApplyPage, CXmlAttributePropPage, CXmlElementPropPageView>(T::XmlAttribute),
    PageRow<CFormXmlCommentElement, XmlPageData, &CFormXmlCommentElement::UpdatePage,
            &CFormXmlCommentElement::ApplyPage, CXmlCommentPropPage, CXmlCommentPropPageView>(T::XmlComment),
    PageRow<CFormXmlElement, XmlPageData, &CFormXmlElement::UpdatePage, &CFormXmlElement::ApplyPage,
            CXmlElementPropPage, CXmlElementPropPageView>(T::XmlElement),
    PageRow<CFormXmlInstructionElement, XmlInstructionPageData, &CFormXmlInstructionElement::UpdatePage,
            &CFormXmlInstructionElement::ApplyPage, CXmlInstructionPropPage,
            CXmlInstructionPropPageView>(T::XmlInstruction),
};
// clang-format on

} // namespace

const CElementPageTable& CElementPageTable::Instance()
{
    static const CElementPageTable table;
    return table;
}

std::span<const CElementPageTable::Row> CElementPageTable::Rows() const
{
    return kRows;
}

const CElementPageTable::Row* CElementPageTable::Find(int type) const
{
    const auto row = std::find_if(std::begin(kRows), std::end(kRows), [type](const Row& r) { return r.type == type; });
    return row != std::end(kRows) ? &*row : nullptr;
}

std::unique_ptr<CElementPageRecord> CElementPageTable::MakeRecord(CFormElement& element) const
{
    const Row* row = Find(element.GetType());
    return row != nullptr ? row->makeRecord(element) : nullptr;
}

std::unique_ptr<CElementPropPage> CElementPageTable::MakePage(std::unique_ptr<CElementPageRecord> record) const
{
    const CFormElement* element = record ? record->GetElement() : nullptr;
    const Row* row = element != nullptr ? Find(element->GetType()) : nullptr;
    return row != nullptr ? row->makePage(std::move(record)) : nullptr;
}

CElementPropPageView* CElementPageTable::MakeView(CElementPropPage& page, QWidget* parent) const
{
    const CFormElement* element = page.GetElement();
    const Row* row = element != nullptr ? Find(element->GetType()) : nullptr;
    return row != nullptr ? row->makeView(page, parent) : nullptr;
}
