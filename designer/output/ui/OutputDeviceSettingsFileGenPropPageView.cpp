#include "designer/output/ui/OutputDeviceSettingsFileGenPropPageView.h"

#include "designer/output/ui/OutputDeviceFileGroupView.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace {

using FileGenPage = COutputDeviceSettingsFileGenPropPage;

} // namespace

COutputDeviceSettingsFileGenPropPageView::COutputDeviceSettingsFileGenPropPageView(FileGenPage& model, QWidget* parent)
    : COutputDevicePropPageView(model, parent)
{
    std::vector<int> tabOrder;
    QGroupBox* file = FileGroup<FileGenPage>([&model] { model.OnFormatCloseUp(); }, tabOrder);

    auto* name = new QFormLayout;
    name->addRow(Label(FileGenPage::IDC_NAME), Static(FileGenPage::IDC_NAME));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(file);
    layout->addLayout(name);
    layout->addStretch(1);
    ChainTabOrder(tabOrder);

    InitDialog();
}
