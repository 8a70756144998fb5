#include "designer/views/pages/VariablePropPage.h"

#include "designer/document/DesignerDoc.h"
#include "designer/elements/VariableStrings.h"
#include "platform/ui/DialogTextId.h"
#include "platform/ui/MessageFormat.h"
#include "platform/ui/StringTable.h"

namespace {

using VariablePage = CVariablePropPage;

void AddVariableLabels()
{
    StringTable::Add(DialogTextId(VariablePage::IDD, 0), QStringLiteral("Variable"));
    StringTable::Add(DialogTextId(VariablePage::IDD, VariablePage::IDC_NAME), QStringLiteral("Index:"));
}

} // namespace

CVariablePropPage::CVariablePropPage(std::unique_ptr<CElementPageRecord> record)
    : CDataPositionBlock(IDD, std::move(record), BlockIdsOf<CVariablePropPage>(), &BlockFieldsOf<VariablePageData>,
                         {
                             {IDC_NAME, PageNotification::CloseUp, VariablePageApply::Name},
                             // Checked once the name is whole: a valid name may begin
                             // with a reserved one (PAGENO, POSITION2).
                             {IDC_NAME, PageNotification::KillFocus, VariablePageApply::Name},
                         }),
      m_data(static_cast<Record*>(GetRecord())->data)
{
    AddVariableLabels();
    BindText(IDC_NAME, &m_data.name);
}

BOOL CVariablePropPage::OnInitDialog()
{
    const CFormElement* element = GetElement();
    Control(IDC_NAME).items = CFormVariableElement::GetVariableNames(element ? element->GetDocument() : nullptr);
    return CDataPositionBlock::OnInitDialog();
}

void CVariablePropPage::ShowNameAsText()
{
    Control(IDC_NAME).selection = -1;
}

void CVariablePropPage::UpdateControls()
{
    CDataPositionBlock::UpdateControls();
    ShowNameAsText();
}

bool CVariablePropPage::PullsBeforeApply(const PageControl& control) const
{
    if (control.notification == PageNotification::CloseUp)
        return false;
    return CDataPositionBlock::PullsBeforeApply(control);
}

void CVariablePropPage::BeforeApply(const PageControl& control)
{
    if (control.notification == PageNotification::CloseUp) {
        const DialogControlState& name = Control(IDC_NAME);
        if (name.selection >= 0 && name.selection < name.items.size())
            m_data.name = name.items.at(name.selection);
    } else {
        CDataPositionBlock::BeforeApply(control);
    }
    // The page shows the element's values again after the apply.
    m_nameAsked = m_data.name;
}

void CVariablePropPage::AfterApply(const PageControl& control, BOOL)
{
    if (control.id != IDC_NAME)
        return;
    // A name the element turned down with a box (reserved, one name too
    // many): the user goes on in the field, as after any refused value.
    const auto* variable = dynamic_cast<const CFormVariableElement*>(GetElement());
    if (variable != nullptr && !m_nameAsked.isEmpty() && m_nameAsked.size() <= CFormVariableElement::kMaxNameLength
        && variable->GetVariableName() != m_nameAsked)
        RefuseControl(IDC_NAME);
    // Emptied while typing is ignored; left empty, the old name would come
    // back unsaid, so the user is told and stays in the field.
    if (variable != nullptr && control.notification == PageNotification::KillFocus && m_nameAsked.isEmpty()
        && !variable->GetVariableName().isEmpty())
        RefuseWithMessage(IDC_NAME, FormatResMessage(IDS_VARIABLE_NAME_EMPTY, CFormVariableElement::kMaxNameLength));
    ShowNameAsText();
}
