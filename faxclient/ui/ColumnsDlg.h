#pragma once
// "Columns" (dialog 157): which fields of the queue record the queue list
// shows, and in which order. The dialog owns two lists of CQCol: the fields
// available (list box 1121, sorted by title) and the fields displayed (list
// box 1122, in column order); every field is in one of them. The caller
// moves its current columns to the displayed list (MoveToDisplayed, in
// order) and sets the auto-size box before the dialog runs; after OK it
// reads the displayed list (TakeColumns gives the queue list's new columns)
// and the box. Cancel changes nothing of the caller's.

#include "faxclient/QCol.h"
#include "platform/ui/DialogModel.h"

#include <QDialog>

#include <memory>
#include <vector>

class QFontMetrics;
class QListWidget;
class QPushButton;

using QueueColumns = std::vector<std::unique_ptr<CQCol>>;

// A column's width in the queue list: its title in the list's font and 12
// pixels.
int QueueColumnWidth(const CQCol& column, const QFontMetrics& listFont);

class CColumnsDlg : public QDialog, public CDialogModel
{
public:
    enum {
        IDD = 157
    };
    enum ControlId : int {
        IDC_AVAILABLE = 1121,
        IDC_DISPLAYED = 1122,
        IDC_RESET = 1123,
        IDC_REMOVE = 1125,
        IDC_MOVE_UP = 1126,
        IDC_MOVE_DOWN = 1127,
        IDC_AUTO_SIZE = 1128,
        IDC_ADD = 1132,
    };

    // Every field available, none displayed.
    explicit CColumnsDlg(QWidget* parent = nullptr);

    // The field's entry leaves the available list and, unless the displayed
    // list holds the field already, a new one joins the displayed list's end.
    void MoveToDisplayed(int field);
    // The same the other way.
    void MoveToAvailable(int field);
    // The available list: one column per field, 0 to 49.
    void FillAvailable();
    // The box into the flag, then the list boxes filled again from the lists
    // (the displayed one only when displayedOnly).
    void RefreshLists(bool displayedOnly = false);

    const QueueColumns& Available() const { return m_available; }
    const QueueColumns& Displayed() const { return m_displayed; }
    void SetAutoSize(bool autoSize);
    bool GetAutoSize() const { return AutoSize != 0; }

    // The queue list's columns after OK: a new column for each displayed
    // field, in order, as wide as its title in listFont plus 12 pixels.
    QueueColumns TakeColumns(const QFontMetrics& listFont) const;

    // The buttons' and the list boxes' handlers.
    void OnAdd();
    void OnRemove();
    void OnMoveUp();
    void OnMoveDown();
    void OnReset();
    void OnAvailableFocus();
    void OnDisplayedFocus();

    // The flag into the box and both list boxes filled; the first showing
    // runs it.
    void OnInitDialog();
    void accept() override;

    int AutoSize = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    static void FillListBox(QListWidget* box, const QueueColumns& columns, bool sorted);
    static int SelectedField(const QListWidget* box);
    // The row at index, or the last one when index is past the end.
    static void SelectNear(QListWidget* box, int index);
    void Move(int by);
    void MoveSelected(QListWidget* box, void (CColumnsDlg::*move)(int));

    QueueColumns m_available;
    QueueColumns m_displayed;
    QListWidget* m_availableBox = nullptr;
    QListWidget* m_displayedBox = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_remove = nullptr;
    QPushButton* m_moveUp = nullptr;
    QPushButton* m_moveDown = nullptr;
    bool m_initialised = false;
};
