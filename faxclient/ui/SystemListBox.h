#pragma once
// The list of the host systems configured on this computer, as Client
// Access's system list reports them (cwbCO_GetSysListName), in that order.
// The dialog reaches it through three operations only: the index picked,
// whether one is picked, and the name at an index.

#include <QListWidget>
#include <QString>

class CSystemListBox : public QListWidget
{
public:
    explicit CSystemListBox(QWidget* parent = nullptr);

    // Fills the list afresh from Client Access; false (and an empty list)
    // when the list cannot be read.
    bool FillFromClientAccess();

    // The index of the system picked; negative when none.
    long GetListIndex() const;
    // Non-zero while a system is picked.
    long GetSelectionState() const;
    // The name at the index; empty outside the list.
    QString GetItemText(long index) const;
};
