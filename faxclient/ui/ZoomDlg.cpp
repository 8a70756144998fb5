#include "faxclient/ui/ZoomDlg.h"

#include "faxclient/ui/ClientDialogSupport.h"
#include "platform/app/DialogControls.h"
#include "platform/ui/PromptService.h"
#include "platform/ui/qt/DialogBinder.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

CZoomDlg::CZoomDlg(int magnification, bool retainAspect, QWidget* parent) : QDialog(parent), CDialogModel(IDD)
{
    RegisterClientDialogStrings();
    SetClientCheckTexts(*this);
    Choice = ChoiceOf(magnification);
    if (Choice == kCustomChoice)
        CustomPercent = magnification;
    RetainAspect = retainAspect ? 1 : 0;
    Magnification = magnification;
    BindInt(IDC_CUSTOM_PERCENT, &CustomPercent, 0, kMaxCustomPercent);
    BindCheck(IDC_ASPECT, &RetainAspect);

    const CDialogControls controls(this, IDD);
    setWindowTitle(controls.Text(0));
    auto* grid = new QGridLayout;
    for (int choice = 0; choice < static_cast<int>(kPercents.size()); ++choice)
        grid->addWidget(controls.Radio(ChoiceControl(choice)), choice % 5, choice / 5);
    grid->addWidget(controls.Radio(IDC_CUSTOM), 5, 0);
    QLineEdit* custom = controls.NumberEdit(IDC_CUSTOM_PERCENT);
    custom->installEventFilter(this);
    grid->addWidget(custom, 5, 1);
    grid->addWidget(controls.Radio(IDC_FIT), 6, 0, 1, 2);
    grid->addWidget(controls.Check(IDC_ASPECT), 7, 0, 1, 2);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    NameDialogControl(buttons->button(QDialogButtonBox::Ok), IDOK);
    NameDialogControl(buttons->button(QDialogButtonBox::Cancel), IDCANCEL);
    connect(buttons, &QDialogButtonBox::accepted, this, &CZoomDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CZoomDlg::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);
    InstallControlHelp(this);

    for (int choice = 0; choice <= kFitChoice; ++choice)
        Control(ChoiceControl(choice)).check = choice == Choice ? 1 : 0;
    UpdateData(*this, this, false);
    // The group's keyboard stop is its chosen button, so the first key (F1
    // included) is about the magnification shown.
    if (auto* chosen = FindDialogControl<QRadioButton>(this, ChoiceControl(Choice)))
        chosen->setFocus();
}

int CZoomDlg::ChoiceControl(int choice)
{
    if (choice == kFitChoice)
        return IDC_FIT;
    if (choice == kCustomChoice)
        return IDC_CUSTOM;
    return IDC_FIRST_PERCENT + choice;
}

int CZoomDlg::ChoiceOf(int magnification)
{
    if (magnification == 0)
        return kFitChoice;
    for (size_t i = 0; i < kPercents.size(); ++i)
        if (kPercents[i] == magnification)
            return static_cast<int>(i);
    return kCustomChoice;
}

void CZoomDlg::OnCustomFocus()
{
    if (auto* custom = FindDialogControl<QRadioButton>(this, IDC_CUSTOM))
        custom->setChecked(true);
}

bool CZoomDlg::OnOK()
{
    if (!UpdateData(*this, this, true))
        return false;
    for (int choice = 0; choice <= kFitChoice; ++choice)
        if (Control(ChoiceControl(choice)).check)
            Choice = choice;
    if (Choice == kFitChoice)
        Magnification = 0;
    else if (Choice == kCustomChoice)
        Magnification = CustomPercent;
    else
        Magnification = kPercents[static_cast<size_t>(Choice)];
    return true;
}

void CZoomDlg::accept()
{
    if (OnOK())
        QDialog::accept();
}

bool CZoomDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn)
        OnCustomFocus();
    return QDialog::eventFilter(watched, event);
}
