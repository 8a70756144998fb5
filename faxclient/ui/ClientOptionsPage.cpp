#include "faxclient/ui/ClientOptionsPage.h"

#include "faxclient/ui/ClientDialogSupport.h"
#include "platform/ui/qt/DialogBinder.h"

#include <QWidget>

CClientOptionsPage::CClientOptionsPage(UINT dialogId) : CDialogModel(dialogId)
{
    RegisterClientDialogStrings();
    SetClientCheckTexts(*this);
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
