#pragma once
// What both pages of the client's Options sheet are to the sheet: a dialog
// model whose values the main frame fills and reads, with a view made the
// first time the page is shown. Leaving the page takes the values through
// the data exchange, which refuses a bad one and keeps the page; OK then runs
// the page's OnOK. A page never shown keeps the values it was given.

#include "platform/app/NavigationSheetPage.h"
#include "platform/ui/DialogModel.h"

class CClientOptionsPage : public CDialogModel, public CNavigationSheetPage
{
public:
    ~CClientOptionsPage() override;

    // The page's view, or null while it was never shown.
    QWidget* View() const { return m_view; }

    // After the values were taken on OK.
    virtual void OnOK() = 0;

    QString Title() const override;
    QWidget* CreateView(QWidget* parent) override;
    bool OnKillActive() override;
    bool OnApply() override;

protected:
    explicit CClientOptionsPage(UINT dialogId);

    // Makes the page's widgets under parent, shown with the page's values.
    virtual QWidget* MakeView(QWidget* parent) = 0;

private:
    QWidget* m_view = nullptr;
};
