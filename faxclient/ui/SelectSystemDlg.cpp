#include "faxclient/ui/SelectSystemDlg.h"

#include "faxclient/ui/ClientDialogSupport.h"
#include "faxclient/ui/SystemListBox.h"
#include "platform/app/DialogControls.h"
#include "platform/ui/PromptService.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CSelectSystemDlg::CSelectSystemDlg(QWidget* parent) : QDialog(parent)
{
    RegisterClientDialogStrings();
    const CDialogControls controls(this, IDD);
    setWindowTitle(controls.Text(0));
    m_list = NameDialogControl(new CSystemListBox(this), IDC_SYSTEM_LIST);
    m_list->FillFromClientAccess();
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_ok = NameDialogControl(buttons->button(QDialogButtonBox::Ok), IDOK);
    NameDialogControl(buttons->button(QDialogButtonBox::Cancel), IDCANCEL);
    m_ok->setEnabled(false);
    connect(buttons, &QDialogButtonBox::accepted, this, &CSelectSystemDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CSelectSystemDlg::reject);
    // The list's click, also from the keyboard: a pick moves the current row.
    connect(m_list, &QListWidget::itemSelectionChanged, this, &CSelectSystemDlg::OnClickList);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(controls.Label(IDC_PROMPT, m_list));
    layout->addWidget(m_list, 1);
    layout->addWidget(buttons);
    InstallControlHelp(this);
}

std::optional<QString> CSelectSystemDlg::ChooseSystem(QWidget* parent, const QString& preselected)
{
    CSelectSystemDlg dialog(parent);
    dialog.Preselect(preselected);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.GetSystemName();
}

void CSelectSystemDlg::Preselect(const QString& systemName)
{
    if (systemName.isEmpty())
        return;
    for (int row = 0; row < m_list->count(); ++row) {
        if (m_list->item(row)->text().compare(systemName, Qt::CaseInsensitive) == 0) {
            m_list->setCurrentRow(row);
            return;
        }
    }
}

void CSelectSystemDlg::OnClickList()
{
    m_ok->setEnabled(m_list->GetSelectionState() != 0);
}

void CSelectSystemDlg::accept()
{
    const long index = m_list->GetListIndex();
    m_systemName = m_list->GetItemText(index < 0 ? 0 : index);
    QDialog::accept();
}
