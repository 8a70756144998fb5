#include "faxclient/ui/ClientOptionsSheet.h"

#include "faxclient/ui/ClientDialogSupport.h"
#include "faxclient/ui/ImageOptionsPage.h"
#include "faxclient/ui/QueueOptionsPage.h"
#include "platform/ui/HelpPrompt.h"
#include "platform/ui/StringTable.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QPushButton>

CClientOptionsSheet::CClientOptionsSheet(QWidget* parent)
    : CNavigationSheet((RegisterClientDialogStrings(), LoadResString(IDS_OPTIONS)), parent)
{
    setWindowIcon(QApplication::windowIcon());
    auto queue = std::make_unique<CQueueOptionsPage>(m_values);
    m_queue = queue.get();
    AddPage(std::move(queue));
    auto image = std::make_unique<CImageOptionsPage>(m_values);
    m_image = image.get();
    AddPage(std::move(image));

    if (auto* buttons = findChild<QDialogButtonBox*>()) {
        m_help = buttons->addButton(QDialogButtonBox::Help);
        connect(buttons, &QDialogButtonBox::helpRequested, this, &CClientOptionsSheet::OnHelp);
    }
}

CClientOptionsSheet::~CClientOptionsSheet() = default;

bool CClientOptionsSheet::DoModal()
{
    return exec() == QDialog::Accepted;
}

void CClientOptionsSheet::OnHelp()
{
    const auto* page = dynamic_cast<const CDialogModel*>(GetPage(GetActiveIndex() < 0 ? 0 : GetActiveIndex()));
    if (!page)
        return;
    HelpRequest request;
    request.contextType = HELPINFO_WINDOW;
    request.item = this;
    request.owner = this;
    request.contextId = kPageHelpBase + page->GetDialogId();
    SendHelpRequest(request);
}
