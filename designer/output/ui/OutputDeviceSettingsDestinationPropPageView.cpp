#include "designer/output/ui/OutputDeviceSettingsDestinationPropPageView.h"

#include "platform/ui/qt/UpDownControl.h"
#include "shared/controls/SelectiveEdit.h"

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

using DestinationPage = COutputDeviceSettingsDestinationPropPage;

// Upper case as typed, as the host names programs and libraries.
constexpr int kUpperCase = 1;

} // namespace

COutputDeviceSettingsDestinationPropPageView::COutputDeviceSettingsDestinationPropPageView(DestinationPage& model,
                                                                                           QWidget* parent)
    : COutputDevicePropPageView(model, parent)
{
    auto position = [this](int editId, int upDownId) { return NumberWithUpDown(editId, upDownId, kNumberWidth); };
    auto hostName = [this](int id) {
        auto* edit = Control<CSelectiveEdit>(id);
        edit->m_caseMode = kUpperCase;
        edit->m_maxLength = DestinationPage::kProgramLimit;
        return edit;
    };

    // Made in tab order; the layout places them.
    QGroupBox* group = TitledGroup(DestinationPage::IDC_DESTINATION_GROUP);
    auto* grid = new QGridLayout(group);
    grid->setColumnMinimumWidth(0, kChoiceIndent);
    grid->setColumnStretch(5, 1);
    QRadioButton* textMode = Radio(DestinationPage::IDC_TEXT_MODE);
    QRadioButton* positionMode = Radio(DestinationPage::IDC_POSITION_MODE);
    grid->addWidget(textMode, 0, 0, 1, 6);
    grid->addWidget(Edit(DestinationPage::IDC_TEXT, model.TextLimit()), 1, 1, 1, 5);
    grid->addWidget(positionMode, 2, 0, 1, 6);
    grid->addWidget(Label(DestinationPage::IDC_COLUMN), 3, 1);
    grid->addLayout(position(DestinationPage::IDC_COLUMN, DestinationPage::IDC_COLUMN_SPIN), 3, 2);
    grid->addWidget(Label(DestinationPage::IDC_WIDTH), 3, 3, Qt::AlignRight);
    grid->addLayout(position(DestinationPage::IDC_WIDTH, DestinationPage::IDC_WIDTH_SPIN), 3, 4);
    grid->addWidget(Label(DestinationPage::IDC_LINE), 4, 1);
    grid->addLayout(position(DestinationPage::IDC_LINE, DestinationPage::IDC_LINE_SPIN), 4, 2);

    auto* target = new QFormLayout;
    QComboBox* type = DropList(DestinationPage::IDC_TYPE);
    target->addRow(Label(DestinationPage::IDC_TYPE), type);
    target->addRow(Label(DestinationPage::IDC_PROGRAM), hostName(DestinationPage::IDC_PROGRAM));
    target->addRow(Label(DestinationPage::IDC_LIBRARY), hostName(DestinationPage::IDC_LIBRARY));
    grid->addLayout(target, 5, 0, 1, 6);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    if (model.HasConfirmation()) {
        auto* confirmation = new QFormLayout;
        confirmation->addRow(Label(DestinationPage::IDC_CONFIRMATION), DropList(DestinationPage::IDC_CONFIRMATION));
        layout->addLayout(confirmation);
    }
    layout->addStretch(1);

    connect(textMode, &QRadioButton::clicked, this,
            [this, &model] { Forward([&model] { return model.OnChoiceChanged(); }); });
    connect(type, &QComboBox::activated, this,
            [this, &model] { Forward([&model] { return model.OnChoiceChanged(); }); });
    connect(positionMode, &QRadioButton::clicked, this,
            [this, &model] { Forward([&model] { return model.OnPositionModeClicked(); }); });

    InitDialog();
}
