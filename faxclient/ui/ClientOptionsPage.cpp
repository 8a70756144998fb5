#include "faxclient/ui/ClientOptionsPage.h"

#include "faxclient/ui/ClientDialogSupport.h"
#include "platform/ui/qt/DialogBinder.h"

#include <QWidget>

CClientOptionsPage::CClientOptionsPage(UINT dialogId, ClientSettings& values) : CDialogModel(dialogId), m_values(values)
{
    RegisterClientDialogStrings();
    SetClientCheckTexts(*this);
}

void CClientOptionsPage::BindSetting(int controlId)
{
    using Control = ClientSettingRow::Control;
    const ClientSettingRow* row = ClientSettingOfControl(GetDialogId(), controlId);
    Q_ASSERT(row != nullptr);
    if (row == nullptr)
        return;
    switch (row->control) {
    case Control::Check:
        BindCheck(controlId, &(m_values.*row->number));
        break;
    case Control::Number:
        if (row->word)
            BindUInt(controlId, &(m_values.*row->word), static_cast<UINT>(row->lowest),
                     static_cast<UINT>(row->highest));
        else
            BindInt(controlId, &(m_values.*row->number), row->lowest, row->highest);
        break;
    case Control::Text:
        BindText(controlId, &(m_values.*row->text), row->maxChars);
        break;
    case Control::None:
    case Control::OwnControl:
        // The page binds a control of its own.
        Q_ASSERT(false);
        break;
    }
}

CClientOptionsPage::~CClientOptionsPage()
{
    // A view still standing must not outlive the values it shows.
    delete m_view;
}

QString CClientOptionsPage::Title() const
{
    return GetTitle();
}

QWidget* CClientOptionsPage::CreateView(QWidget* parent)
{
    m_view = MakeView(parent);
    InstallControlHelp(m_view);
    QObject::connect(m_view, &QObject::destroyed, [this] { m_view = nullptr; });
    return m_view;
}

bool CClientOptionsPage::OnKillActive()
{
    return !m_view || UpdateData(*this, m_view, true);
}

bool CClientOptionsPage::OnApply()
{
    OnOK();
    return true;
}
