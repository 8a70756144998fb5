#include "designer/views/pages/ui/BarcodePropPageView.h"

#include "platform/ui/qt/DialogBinder.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using BarcodePage = CBarcodePropPage;

} // namespace

CBarcodePropPageView::CBarcodePropPageView(CBarcodePropPage& model, QWidget* parent)
    : CDataPositionBlockView(model, parent)
{
    model.SetDialogParent(this);
    auto* layout = new QVBoxLayout(this);
    QLabel* description = Static(BarcodePage::IDC_FONT_DESCRIPTION);
    description->setAlignment(Qt::AlignRight);
    layout->addWidget(description);
    layout->addLayout(BlockLayout());

    auto* barcodeRow = new QHBoxLayout;
    barcodeRow->addWidget(Label(BarcodePage::IDC_BARCODE_LABEL));
    auto* list = DropList(BarcodePage::IDC_BARCODE_LIST);
    barcodeRow->addWidget(list, 1);
    barcodeRow->addWidget(Button(BarcodePage::IDC_SETTINGS));
    barcodeRow->addWidget(Button(BarcodePage::IDC_FONT));
    layout->addLayout(barcodeRow);
    layout->addStretch(1);
    InitDialog();
}
