#include "faxclient/ui/AdvancedEntryDlg.h"

#include "faxclient/Qrecord.h"
#include "faxclient/ui/ClientDialogSupport.h"
#include "platform/app/DialogControls.h"
#include "platform/framework/Cp1252.h"
#include "platform/ui/PromptService.h"
#include "platform/ui/qt/DialogBinder.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

struct FigureRow
{
    int id;
    QString CAdvancedEntryDlg::*member;
    int field;
};

const FigureRow kFigures[] = {
    {CAdvancedEntryDlg::IDC_QUEUED_DATE, &CAdvancedEntryDlg::QueuedDate, 12},
    {CAdvancedEntryDlg::IDC_QUEUED_TIME, &CAdvancedEntryDlg::QueuedTime, 13},
    {CAdvancedEntryDlg::IDC_RETRY_COUNT, &CAdvancedEntryDlg::RetryCount, 18},
    {CAdvancedEntryDlg::IDC_TRANSMIT_TIME, &CAdvancedEntryDlg::TransmitTime, 22},
};

} // namespace

QString QueueEntryTitle(const QString& caption, CQrecord& record)
{
    return caption + QStringLiteral("  - ") + kwvd::FromCp1252(record.GetField(QueueRecord::kRefField));
}

CAdvancedEntryDlg::CAdvancedEntryDlg(QWidget* parent) : QDialog(parent), CDialogModel(IDD)
{
    RegisterClientDialogStrings();
    const CDialogControls controls(this, IDD);
    setWindowTitle(controls.Text(0));
    auto* grid = new QGridLayout;
    int row = 0;
    for (const FigureRow& figure : kFigures) {
        BindText(figure.id, &(this->*figure.member));
        QLineEdit* box = controls.Edit(figure.id);
        box->setReadOnly(true);
        grid->addWidget(controls.Label(figure.id, box), row, 0);
        grid->addWidget(box, row, 1);
        ++row;
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    NameDialogControl(buttons->button(QDialogButtonBox::Ok), IDOK);
    connect(buttons, &QDialogButtonBox::accepted, this, &CAdvancedEntryDlg::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);
    InstallControlHelp(this);
}

void CAdvancedEntryDlg::OnInitDialog()
{
    m_initialised = true;
    if (m_record == nullptr)
        return;
    for (const FigureRow& figure : kFigures)
        this->*figure.member = kwvd::FromCp1252(m_record->GetField(figure.field));
    setWindowTitle(QueueEntryTitle(CDialogControls(this, IDD).Text(0), *m_record));
    UpdateData(*this, this, false);
}

void CAdvancedEntryDlg::showEvent(QShowEvent* event)
{
    if (!m_initialised)
        OnInitDialog();
    QDialog::showEvent(event);
}
