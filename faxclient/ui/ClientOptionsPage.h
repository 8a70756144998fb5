#pragma once
// What both pages of the client's Options sheet are to the sheet: a dialog
// model over the sheet's copy of the settings, which the main frame fills
// and reads, with a view made the first time the page is shown. Each control
// edits the setting declared for it (ClientSettingRows). Leaving the page takes the values through
// the data exchange, which refuses a bad one and keeps the page; OK then runs
// the page's OnOK. A page never shown keeps the values it was given.

#include "faxclient/ClientSettings.h"
#include "platform/app/NavigationSheetPage.h"
#include "platform/ui/DialogModel.h"

class CClientOptionsPage : public CDialogModel, public CNavigationSheetPage
{
public:
    ~CClientOptionsPage() override;

    // The settings the page edits: the sheet's copy.
    ClientSettings& Values() const { return m_values; }

    // The page's view, or null while it was never shown.
    QWidget* View() const { return m_view; }

    // After the values were taken on OK.
    virtual void OnOK() = 0;

    QString Title() const override;
    QWidget* CreateView(QWidget* parent) override;
    bool OnKillActive() override;
    bool OnApply() override;

protected:
    CClientOptionsPage(UINT dialogId, ClientSettings& values);

    // The control bound to the setting declared for it, held to its range.
    void BindSetting(int controlId);

    // Makes the page's widgets under parent, shown with the page's values.
    virtual QWidget* MakeView(QWidget* parent) = 0;

private:
    ClientSettings& m_values;
    QWidget* m_view = nullptr;
};
