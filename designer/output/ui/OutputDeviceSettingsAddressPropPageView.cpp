#include "designer/output/ui/OutputDeviceSettingsAddressPropPageView.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

using AddressPage = COutputDeviceSettingsAddressPropPage;

// Wide enough for a position text and a short name alike.
constexpr int kEditMinimumWidth = 260;

} // namespace

COutputDeviceSettingsAddressPropPageView::COutputDeviceSettingsAddressPropPageView(AddressPage& model, QWidget* parent)
    : COutputDevicePropPageView(model, parent)
{
    auto* form = new QFormLayout(this);
    if (model.HasEnvelope())
        form->addRow(Label(AddressPage::IDC_ENVELOPE), DropList(AddressPage::IDC_ENVELOPE));
    for (const AddressPage::Row& row : model.Rows()) {
        QLineEdit* edit = Edit(row.id, row.limit);
        edit->setMinimumWidth(kEditMinimumWidth);
        form->addRow(Label(row.id), edit);
    }

    InitDialog();
}
