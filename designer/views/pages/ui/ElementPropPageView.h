#pragma once
// The widgets of an element page over its model: each control is the child
// named with its id, labels come from the string table under the dialog's
// id, and the notifications of the model's control table go to the model:
// a user's edit of a number or text edit (never a change the program
// makes), the loss of the focus (also when the window is deactivated), a
// click. After each the view shows the model's state, leaving a control
// whose value did not change alone so that the caret stays where it is.

#include "designer/views/pages/ElementPropPage.h"
#include "platform/app/DialogControls.h"

#include <QWidget>

class QGridLayout;
class QLineEdit;

class CElementPropPageView : public QWidget, protected CDialogControls
{
public:
    CElementPropPageView(CElementPropPage& model, QWidget* parent);
    ~CElementPropPageView() override;

    CElementPropPage& Model() const { return m_model; }

    // The page became the active one: refresh, then the focus request is
    // posted to the page.
    void Activate();
    // The model's state into the widgets.
    void Show();

    // After the view made its controls: the model's dialog initialisation,
    // the up-down ranges and the notifications connected.
    void InitDialog();

    // The user gives up on a refused value: every field shows the element's
    // value again, with nothing to report when the field is left. False
    // when no value was refused.
    bool PutBackRefusedValue();

    // The user turns from the sheet while in a field: the field's value is
    // applied now, before the sheet goes or follows another element. True
    // when it was refused (its box shown): the sheet stays for the user to
    // put it right.
    bool ApplyFieldBeingLeft();

    // The sheet's window became active with the keys outside this page:
    // they go to the field the page chooses, else to its first field.
    void FocusFirstField();

    // The sheet is going, and may outlive the element's document: leaving a
    // field applies nothing from now on.
    void StopNotifying() { m_stopped = true; }

protected:
    // The id the model's OnSetPageFocus chose gets the focus.
    void SetPageFocus();
    // After a handler ran: the page's own follow-up (the General page's history).
    virtual void AfterHandler(int /*id*/) {}
    // The up-down ranges, from the model.
    virtual std::pair<int, int> UpDownRange(int /*editId*/) const { return {0, 0x7FFF}; }

    // A notification of a control as the user made it, then the model's state shown.
    void Notify(int id, PageNotification notification);
    // The view is putting the model's state into the widgets: their signals
    // are the program's own, not the user's.
    bool IsShowing() const { return m_showing; }

    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;

    // A number row of a grid: label, edit and its up-down; returns the edit.
    QLineEdit* NumberRow(QGridLayout* into, int row, int editId, int spinId);
    // The width of a number edit: wide enough for three digits.
    static constexpr int kNumberWidth = 48;

private:
    void ReadWidgets();
    // The control still reads the value refused in it.
    bool ReadsRefusedValue(int id) const;

    CElementPropPage& m_model;
    // The control whose value was refused, none taken in it since, and the
    // text refused.
    int m_refused = 0;
    QString m_refusedText;
    bool m_showing = false;
    bool m_refocusing = false;
    bool m_notifying = false;
    bool m_stopped = false;
};
