#pragma once
// The fax client's menus (2 with no document open, 3 with the queue window,
// 4 with a fax view), its accelerator table and the toolbar's three button
// layouts, as tables the main frame builds its bars from.

#include "platform/framework/Types.h"

#include <QKeySequence>

#include <span>
#include <vector>

struct ClientMenuNode
{
    enum class Kind {
        Item,
        Separator,
        Popup,
    };
    Kind kind = Kind::Item;
    UINT id = 0;
    const char* text = ""; // with its "&" mnemonic
    std::vector<ClientMenuNode> children;
};

// The top-level popups of menu 2, 3 or 4; empty for another id.
const std::vector<ClientMenuNode>& ClientMenu(UINT resourceId);

struct ClientAccelerator
{
    QKeySequence key;
    UINT id;
};
const std::vector<ClientAccelerator>& ClientAccelerators();

// The commands' texts in the string table under their ids, each as the
// prompt shown in status pane 0, a line break, and the tooltip.
void RegisterCommandPrompts();

enum class ToolbarLayout {
    Default, // no view, or a view of another kind
    Queue,
    Fax,
};

struct ToolbarButton
{
    UINT id;           // 0: a separator
    int separator = 0; // a separator's width
};
std::span<const ToolbarButton> ToolbarButtons(ToolbarLayout layout);
