#include "designer/output/ui/OutputDeviceSettingsDspDialogView.h"

#include "platform/app/DialogControls.h"
#include "shared/controls/SelectiveEdit.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using DspDialog = COutputDeviceSettingsDspDialog;

// A field the user cannot change looks like one, on the window's colour.
void ShowOnly(QLineEdit* edit)
{
    edit->setReadOnly(true);
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Window));
    edit->setPalette(palette);
}

// Room for about this many average characters, so a field's width hints at
// what it holds.
int WidthFor(const QWidget* widget, int chars)
{
    return widget->fontMetrics().averageCharWidth() * chars + 12;
}

} // namespace

COutputDeviceSettingsDspDialogView::COutputDeviceSettingsDspDialogView(QWidget* parent) : QDialog(parent)
{
    const CDialogControls controls(this, DspDialog::IDD);
    setWindowTitle(controls.Text(0));
    // Host names: typed letters become capitals, and no more is typed than
    // the field holds.
    auto hostEdit = [&controls](int id, int maxChars) {
        auto* edit = controls.Control<CSelectiveEdit>(id);
        edit->m_caseMode = 1;
        LimitTypedLength(edit, maxChars);
        return edit;
    };

    QLineEdit* name = controls.Edit(DspDialog::IDC_NAME);
    ShowOnly(name);
    name->setFocusPolicy(Qt::NoFocus);
    CSelectiveEdit* document = hostEdit(DspDialog::IDC_DOCUMENT, DspDialog::kDocumentLimit);
    CSelectiveEdit* folder = hostEdit(DspDialog::IDC_FOLDER, DspDialog::kFolderLimit);
    CSelectiveEdit* target = hostEdit(DspDialog::IDC_TARGET_ADDRESS, DspDialog::kTargetAddressLimit);
    CSelectiveEdit* pcPath = hostEdit(DspDialog::IDC_PC_PATH, DspDialog::kPcPathLimit);
    QLineEdit* port = controls.NumberEdit(DspDialog::IDC_PORT);
    QComboBox* rotation = controls.DropList(DspDialog::IDC_ROTATION);
    // The device's font group is not kept on saving; the export takes the
    // document's, so the field only shows it.
    CSelectiveEdit* fontGroup = hostEdit(DspDialog::IDC_FONT_GROUP, DspDialog::kFontGroupLimit);
    ShowOnly(fontGroup);

    name->setFixedWidth(WidthFor(name, 12));
    document->setFixedWidth(WidthFor(document, 12));
    port->setFixedWidth(WidthFor(port, 6));
    rotation->setMinimumWidth(WidthFor(rotation, 12));
    fontGroup->setFixedWidth(WidthFor(fontGroup, 10));
    folder->setMinimumWidth(WidthFor(folder, 40));

    auto* grid = new QGridLayout;
    const std::pair<int, QWidget*> rows[] = {
        {DspDialog::IDC_NAME, name},         {DspDialog::IDC_DOCUMENT, document},
        {DspDialog::IDC_FOLDER, folder},     {DspDialog::IDC_TARGET_ADDRESS, target},
        {DspDialog::IDC_PC_PATH, pcPath},    {DspDialog::IDC_PORT, port},
        {DspDialog::IDC_ROTATION, rotation}, {DspDialog::IDC_FONT_GROUP, fontGroup},
    };
    int row = 0;
    for (const auto& [id, widget] : rows) {
        QLabel* label = controls.Label(id, widget);
        grid->addWidget(label, row, 0);
        const bool wide =
            id == DspDialog::IDC_FOLDER || id == DspDialog::IDC_TARGET_ADDRESS || id == DspDialog::IDC_PC_PATH;
        grid->addWidget(widget, row, 1, wide ? Qt::Alignment() : Qt::AlignLeft);
        ++row;
    }
    grid->setColumnStretch(1, 1);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = controls.Button(buttons, DspDialog::IDC_OK, QDialogButtonBox::AcceptRole);
    controls.Button(buttons, DspDialog::IDC_CANCEL, QDialogButtonBox::RejectRole);
    controls.Button(buttons, DspDialog::IDC_HELP, QDialogButtonBox::HelpRole);
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { OnOK(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::helpRequested, this, [this] { m_model.OnHelp(this); });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addSpacing(6);
    layout->addWidget(buttons);

    m_model.SetControlsPushedHandler([this] { ShowDialogModel(m_model, this); });
    // The rotation list before the first load, so the window's size fits it.
    ShowDialogModel(m_model, this);
}

COutputDeviceSettingsDspDialogView::~COutputDeviceSettingsDspDialogView()
{
    m_model.SetControlsPushedHandler({});
}

void COutputDeviceSettingsDspDialogView::showEvent(QShowEvent* event)
{
    if (!m_model.IsWindowCreated()) {
        m_model.OnInitDialog();
        if (QWidget* first = FindDialogControl(this, DspDialog::IDC_DOCUMENT))
            first->setFocus(Qt::OtherFocusReason);
    }
    QDialog::showEvent(event);
}

void COutputDeviceSettingsDspDialogView::OnOK()
{
    ReadDialogModel(m_model, this);
    if (m_model.OnOK()) {
        accept();
        return;
    }
    FocusFailedControl(m_model, this);
}
