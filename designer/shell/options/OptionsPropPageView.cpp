#include "designer/shell/options/OptionsPropPageView.h"

#include "platform/ui/qt/DialogBinder.h"

#include <QPushButton>

COptionsPropPageView::COptionsPropPageView(COptionsPropPage& model, QWidget* parent)
    : QWidget(parent), CDialogControls(this, model.GetDialogId()), m_model(model)
{}

COptionsPropPageView::~COptionsPropPageView() = default;

bool COptionsPropPageView::UpdateData(bool saveAndValidate)
{
    const bool done = ::UpdateData(m_model, this, saveAndValidate);
    if (!saveAndValidate)
        AfterShow();
    return done;
}

void COptionsPropPageView::Apply()
{
    m_model.OnOK();
}

void COptionsPropPageView::InitDialog()
{
    m_model.OnInitDialog();
    Show();
}

void COptionsPropPageView::Forward(const std::function<bool()>& handler)
{
    ReadDialogModel(m_model, this);
    if (!handler()) {
        FocusFailedControl(m_model, this);
        return;
    }
    Show();
}

void COptionsPropPageView::Show()
{
    ShowDialogModel(m_model, this);
    AfterShow();
}

QPushButton* COptionsPropPageView::Button(int id) const
{
    QPushButton* button = CDialogControls::Button(id);
    button->setAutoDefault(false);
    return button;
}
