#pragma once
// The client's "Options" sheet (command 32802): the application's icon, the
// "Queue" and "Image" pages in that order, OK, Cancel and Help, no Apply.
// The frame fills the sheet's copy of the settings, runs the sheet and, when
// DoModal says OK, copies the values the pages edit back and saves. After
// Cancel nothing is copied: a page the user left may hold what was typed. Help asks for the active
// page's topic (0x20000 + its dialog id).

#include "faxclient/ClientSettings.h"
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

    // The settings the pages edit.
    ClientSettings& Values() { return m_values; }
    const ClientSettings& Values() const { return m_values; }

    // The pages, which the sheet owns.
    CQueueOptionsPage& QueuePage() const { return *m_queue; }
    CImageOptionsPage& ImagePage() const { return *m_image; }

    // Runs the sheet; true on OK.
    bool DoModal();

    QPushButton* HelpButton() const { return m_help; }
    void OnHelp();

private:
    ClientSettings m_values;
    CQueueOptionsPage* m_queue = nullptr;
    CImageOptionsPage* m_image = nullptr;
    QPushButton* m_help = nullptr;
};
