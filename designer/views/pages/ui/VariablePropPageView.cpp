#include "designer/views/pages/ui/VariablePropPageView.h"

#include "platform/ui/qt/DialogBinder.h"
#include "shared/controls/SelectiveComboBox.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

using VariablePage = CVariablePropPage;

} // namespace

CVariablePropPageView::CVariablePropPageView(CVariablePropPage& model, QWidget* parent)
    : CDataPositionBlockView(model, parent), m_name(Control<CSelectiveComboBox>(VariablePage::IDC_NAME))
{
    m_name->SetRefusedChars(QString::fromLatin1(VariablePage::RefusedNameChars));
    m_name->Edit().m_maxLength = CFormVariableElement::kMaxNameLength;

    auto* layout = new QVBoxLayout(this);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(Label(VariablePage::IDC_NAME));
    nameRow->addWidget(m_name, 1);
    layout->addLayout(nameRow);
    layout->addLayout(BlockLayout());
    layout->addStretch(1);

    // The list closed on an entry; a typed name is taken when the box is
    // left, as the page's other fields are.
    connect(m_name, &QComboBox::activated, this, [this] { Notify(VariablePage::IDC_NAME, PageNotification::CloseUp); });
    m_name->installEventFilter(this);
    InitDialog();
}
