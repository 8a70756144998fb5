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
    const ClientSettingRow* row = ClientSettingOfControl(GetDialogId(), controlId);
    Q_ASSERT(row != nullptr);
    if (row == nullptr)
        return;
    BindSettingControl(*this, controlId,
                       {.control = row->control,
                        .number = row->number ? &(m_values.*row->number) : nullptr,
                        .word = row->word ? &(m_values.*row->word) : nullptr,
                        .text = row->text ? &(m_values.*row->text) : nullptr,
                        .lowest = row->lowest,
                        .highest = row->highest,
                        .maxChars = row->maxChars});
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
