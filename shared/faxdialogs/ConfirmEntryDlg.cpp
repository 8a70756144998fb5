#include "shared/faxdialogs/ConfirmEntryDlg.h"

#include "platform/app/DialogControls.h"
#include "platform/ui/DialogTextId.h"
#include "platform/ui/StringTable.h"
#include "shared/faxdialogs/FaxDialogSupport.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using Confirm = CConfirmEntryDlg;

constexpr StringTable::Entry kConfirmTexts[] = {
    {DialogTextId(Confirm::IDD, 0), "Darvel"},
    {DialogTextId(Confirm::IDD, Confirm::IDC_NOT_FOUND), "Cannot find this entry in the directory.  "},
    {DialogTextId(Confirm::IDD, Confirm::IDC_CREATE), "Would you like to create it ?"},
    {DialogTextId(Confirm::IDD, Confirm::IDC_YES), "&Yes"},
    {DialogTextId(Confirm::IDD, Confirm::IDC_NO), "&No"},
};

} // namespace

CConfirmEntryDlg::CConfirmEntryDlg(QWidget* parent) : QDialog(parent)
{
    RegisterConfirmEntryDlgStrings();
    const CDialogControls controls(this, IDD);
    setWindowTitle(controls.Text(0));

    QLabel* notFound = controls.Titled<QLabel>(IDC_NOT_FOUND);
    QLabel* create = controls.Titled<QLabel>(IDC_CREATE);
    QPushButton* yes = controls.Button(IDC_YES);
    QPushButton* no = controls.Button(IDC_NO);
    yes->setDefault(true);
    connect(yes, &QPushButton::clicked, this, &QDialog::accept);
    connect(no, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(yes);
    buttons->addWidget(no);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(notFound);
    layout->addWidget(create);
    layout->addSpacing(fontMetrics().height() / 2);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    InstallControlHelp(this);
    ClickButtonsOnMnemonicAtOnce(this);
}

void CConfirmEntryDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    CenterOnDesktop(this);
}

void RegisterConfirmEntryDlgStrings()
{
    StringTable::Add(kConfirmTexts);
}
