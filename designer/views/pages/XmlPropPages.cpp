#include "designer/views/pages/XmlPropPages.h"

#include "designer/document/DesignerDoc.h"
#include "designer/elements/FormElement.h"
#include "designer/elements/FormXmlAttributeElement.h"
#include "designer/elements/FormXmlCommentElement.h"
#include "designer/elements/FormXmlElement.h"
#include "designer/views/pages/ElementPropertySheet.h"
#include "designer/views/pages/VariablePropPage.h"
#include "platform/ui/DialogTextId.h"
#include "platform/ui/StringTable.h"

namespace {

XmlPageData& ValuesOf(CElementPageRecord* record)
{
    return static_cast<CXmlElementPropPage::Record*>(record)->data;
}

DataPositionFields BlockFields(CElementPageRecord& record)
{
    XmlPageData& v = ValuesOf(&record);
    return {&v.column,        &v.line,   &v.width,         &v.data,       &v.constantData,
            &v.forceAbsolute, &v.inLoop, &v.largestColumn, &v.largestLine};
}

// The name the element holds now.
QString NameOf(const CFormElement* element)
{
    const QString* name = XmlNameOf(element);
    return name != nullptr ? *name : QString();
}

// Whether the name the page holds may go to the element. A name on its
// way to a good one (empty, or ending in a space for now) waits without a
// word while the user types; leaving the field with it says which rule it
// breaks, and the user goes on in the field. The name the element already
// holds (a new element's empty one, one read from a file) is no entry of
// the user's: passing through the field says nothing of it.
bool NameMayApply(CElementPropPage& page, const PageControl& control, const QString& name, XmlNameKind kind)
{
    const QString fault = XmlNameFault(name, kind);
    if (fault.isEmpty())
        return true;
    if (control.notification != PageNotification::KillFocus || name == NameOf(page.GetElement()))
        return false;
    page.RefuseWithMessage(control.id, fault);
    return false;
}

void AddNamedLabels(const XmlNamedPageIds& ids, const char* title)
{
    StringTable::Add(DialogTextId(ids.dialog, 0), QString::fromLatin1(title));
    StringTable::Add(DialogTextId(ids.dialog, static_cast<UINT>(ids.name)), QStringLiteral("Name:"));
}

} // namespace

template <class Page>
constexpr XmlNamedPageIds NamedIds()
{
    return {Page::IDD,
            Page::IDC_NAME,
            Page::IDC_STYLES,
            {Page::IDC_DATA_RADIO, Page::IDC_DATA, Page::IDC_POSITION_RADIO, Page::IDC_COLUMN, Page::IDC_COLUMN_SPIN,
             Page::IDC_LINE, Page::IDC_LINE_SPIN, Page::IDC_FORCE_ABSOLUTE, Page::IDC_WIDTH, Page::IDC_WIDTH_SPIN,
             Page::IDC_POSITION_GROUP}};
}

const XmlNamedPageIds CXmlElementPropPage::kIds = NamedIds<CXmlElementPropPage>();
const XmlNamedPageIds CXmlAttributePropPage::kIds = NamedIds<CXmlAttributePropPage>();

const DataPositionIds CXmlCommentPropPage::kIds = {
    IDC_DATA_RADIO, IDC_DATA,           IDC_POSITION_RADIO, IDC_COLUMN,     IDC_COLUMN_SPIN,    IDC_LINE,
    IDC_LINE_SPIN,  IDC_FORCE_ABSOLUTE, IDC_WIDTH,          IDC_WIDTH_SPIN, IDC_POSITION_GROUP,
};

CXmlElementPropPage::CXmlElementPropPage(std::unique_ptr<CElementPageRecord> record, const XmlNamedPageIds& ids)
    : CDataPositionBlock(ids.dialog, std::move(record), ids.block, &BlockFields,
                         {{ids.name, PageNotification::Change, XmlPageBits::Name},
                          {ids.name, PageNotification::KillFocus, XmlPageBits::Name}}),
      m_ids(ids), m_data(ValuesOf(GetRecord()))
{
    AddNamedLabels(ids, ids.dialog == CXmlAttributePropPage::IDD ? "XML Attribute" : "XML Element");
    BindText(ids.name, &m_data.name);
    BindText(ids.styles, &m_data.schemaInfo);
}

CXmlCommentPropPage::CXmlCommentPropPage(std::unique_ptr<CElementPageRecord> record)
    : CDataPositionBlock(IDD, std::move(record), kIds, &BlockFields,
                         {{IDC_DATA, PageNotification::KillFocus, CDataPositionBlock::DataGroup}}),
      m_data(ValuesOf(GetRecord()))
{
    StringTable::Add(DialogTextId(IDD, 0), QStringLiteral("XML Comment"));
}

CXmlInstructionPropPage::CXmlInstructionPropPage(std::unique_ptr<CElementPageRecord> record)
    : CElementPropPage(IDD, std::move(record),
                       {{IDC_NAME, PageNotification::Change, XmlPageBits::Name},
                        {IDC_NAME, PageNotification::KillFocus, XmlPageBits::Name}}),
      m_data(static_cast<Record*>(GetRecord())->data)
{
    StringTable::Add(DialogTextId(IDD, 0), QStringLiteral("XML Instruction"));
    StringTable::Add(DialogTextId(IDD, IDC_NAME), QStringLiteral("Name:"));
    BindText(IDC_NAME, &m_data.name);
}

void CXmlElementPropPage::RunHandler(const PageControl& control)
{
    if (control.id != m_ids.name) {
        CDataPositionBlock::RunHandler(control);
        return;
    }
    if (PullControls(control) && NameMayApply(*this, control, m_data.name, XmlNameKind::Element))
        ApplyGroup(control);
}

void CXmlCommentPropPage::RunHandler(const PageControl& control)
{
    if (control.id != IDC_DATA) {
        CDataPositionBlock::RunHandler(control);
        return;
    }
    if (!PullControls(control))
        return;
    // As with the names: a text on its way to a good one waits while the
    // user types; leaving the field with it is refused. The text the
    // comment holds already is no entry of the user's.
    if (const QString fault = XmlCommentFault(m_data.data); !fault.isEmpty()) {
        const auto* comment = dynamic_cast<const CFormXmlCommentElement*>(GetElement());
        const bool held = comment != nullptr && comment->GetText() == m_data.data;
        if (control.notification == PageNotification::KillFocus && !held)
            RefuseWithMessage(control.id, fault);
        return;
    }
    BeforeApply(control);
    ApplyGroup(control);
}

void CXmlInstructionPropPage::RunHandler(const PageControl& control)
{
    if (control.id != IDC_NAME) {
        CElementPropPage::RunHandler(control);
        return;
    }
    if (PullControls(control) && NameMayApply(*this, control, m_data.name, XmlNameKind::Target))
        ApplyGroup(control);
}
