#include "designer/output/ui/OutputDeviceSettingsPagePropPageView.h"

#include "platform/ui/qt/UpDownControl.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

using PagePropPage = COutputDeviceSettingsPagePropPage;

} // namespace

COutputDeviceSettingsPagePropPageView::COutputDeviceSettingsPagePropPageView(PagePropPage& model, QWidget* parent)
    : COutputDevicePropPageView(model, parent)
{
    auto position = [this](int editId, int upDownId) { return NumberWithUpDown(editId, upDownId, kNumberWidth); };

    QGroupBox* firstPage = TitledGroup(PagePropPage::IDC_FIRST_PAGE_GROUP);
    auto* grid = new QGridLayout(firstPage);
    grid->setColumnMinimumWidth(0, kChoiceIndent);
    grid->setColumnStretch(5, 1);
    QComboBox* comparison = DropList(PagePropPage::IDC_OPERATOR);
    grid->addWidget(comparison, 0, 0, 1, 3);

    QRadioButton* compareText = Radio(PagePropPage::IDC_COMPARE_DATA_TEXT);
    QCheckBox* andPosition = Check(PagePropPage::IDC_AND_POSITION);
    grid->addWidget(compareText, 1, 0, 1, 3);
    grid->addWidget(andPosition, 1, 3, 1, 3);
    grid->addWidget(Edit(PagePropPage::IDC_COMPARE_TEXT, PagePropPage::kTextLimit), 2, 1, 1, 5);

    QRadioButton* comparePosition = Radio(PagePropPage::IDC_COMPARE_POSITION);
    grid->addWidget(comparePosition, 3, 0, 1, 6);
    grid->addWidget(Label(PagePropPage::IDC_COLUMN), 4, 1);
    grid->addLayout(position(PagePropPage::IDC_COLUMN, PagePropPage::IDC_COLUMN_SPIN), 4, 2);
    grid->addWidget(Label(PagePropPage::IDC_WIDTH), 4, 3, Qt::AlignRight);
    grid->addLayout(position(PagePropPage::IDC_WIDTH, PagePropPage::IDC_WIDTH_SPIN), 4, 4);
    grid->addWidget(Label(PagePropPage::IDC_LINE), 5, 1);
    grid->addLayout(position(PagePropPage::IDC_LINE, PagePropPage::IDC_LINE_SPIN), 5, 2);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(firstPage);
    if (model.HasStartLine()) {
        auto* startLine = new QFormLayout;
        QLineEdit* edit = NumberEdit(PagePropPage::IDC_START_LINE, PagePropPage::kStartLineLimit);
        edit->setFixedWidth(kNumberWidth);
        startLine->addRow(Label(PagePropPage::IDC_START_LINE), edit);
        layout->addLayout(startLine);
    }
    if (model.HasCoverPage()) {
        QGroupBox* cover = TitledGroup(PagePropPage::IDC_COVER_PAGE_GROUP);
        auto* form = new QFormLayout(cover);
        form->addRow(Label(PagePropPage::IDC_LOGO), Edit(PagePropPage::IDC_LOGO, PagePropPage::kCoverLimit));
        form->addRow(Label(PagePropPage::IDC_SIGNATURE), Edit(PagePropPage::IDC_SIGNATURE, PagePropPage::kCoverLimit));
        layout->addWidget(cover);
    }
    layout->addStretch(1);

    connect(compareText, &QRadioButton::clicked, this,
            [this, &model] { Forward([&model] { return model.OnCompareDataTextClicked(); }); });
    connect(comparePosition, &QRadioButton::clicked, this,
            [this, &model] { Forward([&model] { return model.OnComparePositionClicked(); }); });
    connect(andPosition, &QCheckBox::clicked, this,
            [this, &model] { Forward([&model] { return model.OnAndPositionClicked(); }); });

    InitDialog();
}
