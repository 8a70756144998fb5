#include "designer/output/ui/OutputDeviceDialogView.h"

#include "designer/output/OutputDeviceManager.h"
#include "platform/app/DialogControls.h"
#include "platform/ui/qt/DialogBinder.h"
#include "shared/controls/SelectiveComboBox.h"
#include "shared/controls/SelectiveEdit.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

using DeviceDialog = COutputDeviceDialog;

void SetNameRules(CSelectiveEdit& edit)
{
    edit.SetRefusedChars(DeviceDialog::RefusedChars());
    edit.SetRefusedFirstChars(DeviceDialog::RefusedFirstChars());
    edit.m_caseMode = 1;
    edit.m_maxLength = DeviceDialog::kNameLimit;
}

} // namespace

COutputDeviceDialogView::COutputDeviceDialogView(QWidget* parent) : QDialog(parent)
{
    const CDialogControls controls(this, DeviceDialog::IDD);
    setWindowTitle(controls.Text(0));
    ReturnFocusAfterDialogs(this);
    QRadioButton* modeDefault = controls.Radio(DeviceDialog::IDC_MODE_DEFAULT);
    auto* defaultName = controls.Control<CSelectiveEdit>(DeviceDialog::IDC_DEFAULT_NAME);
    SetNameRules(*defaultName);
    QRadioButton* modeSelect = controls.Radio(DeviceDialog::IDC_MODE_SELECT);
    auto* names = controls.Control<CSelectiveComboBox>(DeviceDialog::IDC_NAME);
    SetNameRules(names->Edit());
    QPushButton* add = controls.Button(DeviceDialog::IDC_ADD);
    QPushButton* del = controls.Button(DeviceDialog::IDC_DEL);
    QComboBox* types = controls.DropList(DeviceDialog::IDC_TYPE);
    QPushButton* settings = controls.Button(DeviceDialog::IDC_SETTINGS);

    const int nameWidth = defaultName->fontMetrics().averageCharWidth() * 14 + 12;
    defaultName->setFixedWidth(nameWidth);
    names->setFixedWidth(nameWidth + 20);
    types->setMinimumWidth(nameWidth + 20);

    auto* grid = new QGridLayout;
    grid->addWidget(modeDefault, 0, 0);
    grid->addWidget(controls.Label(DeviceDialog::IDC_NAME_LABEL, defaultName), 0, 1);
    grid->addWidget(defaultName, 0, 2, Qt::AlignLeft);
    grid->addWidget(modeSelect, 1, 0);
    grid->addWidget(controls.Label(DeviceDialog::IDC_NAME_LABEL, names), 1, 1);
    grid->addWidget(names, 1, 2, Qt::AlignLeft);
    grid->addWidget(add, 1, 3);
    grid->addWidget(del, 1, 4);
    grid->addWidget(controls.Label(DeviceDialog::IDC_TYPE_LABEL, types), 2, 1);
    grid->addWidget(types, 2, 2, Qt::AlignLeft);
    grid->addWidget(settings, 2, 3);
    grid->setColumnStretch(2, 1);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = controls.Button(buttons, DeviceDialog::IDC_OK, QDialogButtonBox::AcceptRole);
    controls.Button(buttons, DeviceDialog::IDC_CANCEL, QDialogButtonBox::RejectRole);
    ok->setDefault(true);
    for (QPushButton* button : {add, del, settings})
        button->setAutoDefault(false);

    connect(buttons, &QDialogButtonBox::accepted, this, [this] { OnOK(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(modeDefault, &QRadioButton::clicked, this, [this] { Run(&DeviceDialog::OnModeDefault); });
    connect(modeSelect, &QRadioButton::clicked, this, [this] { Run(&DeviceDialog::OnModeSelect); });
    connect(names, &QComboBox::activated, this, [this] { Run(&DeviceDialog::OnNameSelChange); });
    connect(types, &QComboBox::activated, this, [this] { Run(&DeviceDialog::OnTypeSelChange); });
    connect(add, &QPushButton::clicked, this, [this] { Run(&DeviceDialog::OnAdd); });
    connect(del, &QPushButton::clicked, this, [this] { Run(&DeviceDialog::OnDel); });
    connect(settings, &QPushButton::clicked, this, [this] {
        ReadDialogModel(m_model, this);
        m_model.OnSettings(this);
        FocusFailedControl(m_model, this);
    });
    defaultName->installEventFilter(this);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addSpacing(6);
    layout->addWidget(buttons);

    m_model.SetControlsPushedHandler([this] { ShowDialogModel(m_model, this); });
}

COutputDeviceDialogView::~COutputDeviceDialogView()
{
    m_model.SetControlsPushedHandler({});
}

void COutputDeviceDialogView::showEvent(QShowEvent* event)
{
    if (!m_model.IsWindowCreated())
        m_model.OnInitDialog();
    QDialog::showEvent(event);
}

bool COutputDeviceDialogView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut && m_model.IsWindowCreated()
        && watched == FindDialogControl(this, DeviceDialog::IDC_DEFAULT_NAME))
        Run(&DeviceDialog::OnDefaultNameKillFocus);
    return QDialog::eventFilter(watched, event);
}

void COutputDeviceDialogView::Run(void (COutputDeviceDialog::*action)())
{
    ReadDialogModel(m_model, this);
    (m_model.*action)();
    FocusFailedControl(m_model, this);
}

void COutputDeviceDialogView::OnOK()
{
    ReadDialogModel(m_model, this);
    if (m_model.OnOK()) {
        accept();
        return;
    }
    FocusFailedControl(m_model, this);
}

BOOL RunOutputDeviceDialog(QWidget* parent, COutputDeviceManager& manager, COutputDevice* current,
                           COutputDevice*& chosen)
{
    COutputDeviceDialogView dialog(parent);
    dialog.Model().SetManager(&manager);
    dialog.Model().SetSelectedDevice(current);
    if (dialog.exec() != QDialog::Accepted)
        return FALSE;
    chosen = dialog.Model().GetChosenDevice();
    return TRUE;
}
