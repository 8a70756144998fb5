#include "designer/views/pages/ui/ImagePropPageView.h"

#include "designer/views/pages/ui/BarcodePropPageView.h"
#include "designer/views/pages/ui/ElementPropertySheetWnd.h"
#include "designer/views/pages/ui/ResourcePropPageView.h"
#include "platform/ui/qt/DialogBinder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

using ImagePage = CImagePropPage;

} // namespace

CImagePropPageView::CImagePropPageView(CImagePropPage& model, QWidget* parent)
    : CElementPropPageView(model, parent), m_page(model)
{
    m_page.SetDialogParent(this);
    auto* layout = new QVBoxLayout(this);

    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(Radio(ImagePage::IDC_FILE_RADIO));
    fileRow->addWidget(Edit(ImagePage::IDC_FILE_NAME), 1);
    fileRow->addWidget(Button(ImagePage::IDC_BROWSE));
    layout->addLayout(fileRow);

    auto* exportRow = new QHBoxLayout;
    exportRow->addWidget(Label(ImagePage::IDC_FORMAT));
    exportRow->addWidget(DropList(ImagePage::IDC_FORMAT));
    exportRow->addWidget(Label(ImagePage::IDC_QUALITY));
    QLineEdit* quality = NumberEdit(ImagePage::IDC_QUALITY);
    quality->setAlignment(Qt::AlignRight);
    quality->setFixedWidth(kNumberWidth);
    exportRow->addWidget(quality);
    exportRow->addStretch(1);
    exportRow->addWidget(Button(ImagePage::IDC_RELOAD));
    layout->addLayout(exportRow);

    layout->addWidget(Radio(ImagePage::IDC_POSITION_RADIO));
    auto* groups = new QHBoxLayout;
    QGroupBox* position = Group(ImagePage::IDC_POSITION_GROUP);
    auto* grid = new QGridLayout(position);
    NumberRow(grid, 0, ImagePage::IDC_COLUMN, ImagePage::IDC_COLUMN_SPIN)->setFixedWidth(kNumberWidth);
    NumberRow(grid, 1, ImagePage::IDC_LINE, ImagePage::IDC_LINE_SPIN)->setFixedWidth(kNumberWidth);
    grid->addWidget(Check(ImagePage::IDC_FORCE_ABSOLUTE), 2, 0, 1, 3);
    groups->addWidget(position);
    QGroupBox* size = Group(ImagePage::IDC_SIZE_GROUP);
    size->setObjectName(QString());
    auto* sizeGrid = new QGridLayout(size);
    NumberRow(sizeGrid, 0, ImagePage::IDC_WIDTH, ImagePage::IDC_WIDTH_SPIN)->setFixedWidth(kNumberWidth);
    sizeGrid->setRowStretch(1, 1);
    groups->addWidget(size, 0, Qt::AlignTop);
    layout->addLayout(groups);
    layout->addStretch(1);
    InitDialog();
}

std::pair<int, int> CImagePropPageView::UpDownRange(int editId) const
{
    return m_page.Range(editId);
}
