#include "faxclient/ui/SystemListBox.h"

#include "platform/clientaccess/ResultCodes.h"
#include "platform/clientaccess/Systems.h"
#include "platform/framework/Cp1252.h"

#include <cstring>

CSystemListBox::CSystemListBox(QWidget* parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
}

bool CSystemListBox::FillFromClientAccess()
{
    clear();
    cwbCO_SysListHandle list = 0;
    if (cwbCO_CreateSysListHandle(&list, 0) != kCwbOk)
        return false;
    unsigned long size = 0;
    bool filled = cwbCO_GetSysListSize(list, &size) == kCwbOk;
    for (unsigned long index = 0; filled && index < size; ++index) {
        char name[256] = {0};
        unsigned long needed = 0;
        filled = cwbCO_GetSysListName(list, index, name, sizeof name, &needed) == kCwbOk;
        if (filled)
            addItem(kwvd::FromCp1252(std::string_view(name, strnlen(name, sizeof name))));
    }
    cwbCO_DeleteSysListHandle(list);
    if (!filled)
        clear();
    return filled;
}

long CSystemListBox::GetListIndex() const
{
    // The current row alone is no pick: the list has one as soon as it
    // takes the focus.
    const QModelIndexList picked = selectedIndexes();
    return picked.isEmpty() ? -1 : picked.front().row();
}

long CSystemListBox::GetSelectionState() const
{
    return selectedItems().isEmpty() ? 0 : 1;
}

QString CSystemListBox::GetItemText(long index) const
{
    const QListWidgetItem* entry = index >= 0 && index < count() ? item(static_cast<int>(index)) : nullptr;
    return entry ? entry->text() : QString();
}
