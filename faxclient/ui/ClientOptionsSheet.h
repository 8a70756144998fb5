#pragma once
// The client's "Options" sheet (command 32802): the application's icon, the
// "Queue" and "Image" pages in that order, OK, Cancel and Help, no Apply.
// The frame fills the pages' values, runs the sheet and, when DoModal says
// OK, copies every value back and saves. After Cancel nothing is copied: a
// page the user left may hold what was typed. Help asks for the active
// page's topic (0x20000 + its dialog id).

#include "platform/app/NavigationSheet.h"
#include "platform/framework/Types.h"
#include "platform/ui/DialogTextId.h"

class CImageOptionsPage;
class CQueueOptionsPage;
class QPushButton;

class CClientOptionsSheet : public CNavigationSheet
{
public:
    // The caption, kept beside the first page's texts: the sheet has no
    // template of its own.
    static constexpr UINT IDS_OPTIONS = DialogTextId(106, 0xFF00);
    static constexpr DWORD kPageHelpBase = 0x20000;

    explicit CClientOptionsSheet(QWidget* parent = nullptr);
    ~CClientOptionsSheet() override;

    // The pages, which the sheet owns.
    CQueueOptionsPage& QueuePage() const { return *m_queue; }
    CImageOptionsPage& ImagePage() const { return *m_image; }

    // Runs the sheet; true on OK.
    bool DoModal();

    QPushButton* HelpButton() const { return m_help; }
    void OnHelp();

private:
    CQueueOptionsPage* m_queue = nullptr;
    CImageOptionsPage* m_image = nullptr;
    QPushButton* m_help = nullptr;
};
