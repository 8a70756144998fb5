#include "faxclient/ui/ClientMenus.h"

#include "faxclient/ui/ClientCommandIds.h"

namespace {

using Kind = ClientMenuNode::Kind;

ClientMenuNode Item(UINT id, const char* text)
{
    return {Kind::Item, id, text, {}};
}
ClientMenuNode Sep()
{
    return {Kind::Separator, 0, "", {}};
}
ClientMenuNode Popup(const char* text, std::vector<ClientMenuNode> children)
{
    return {Kind::Popup, 0, text, std::move(children)};
}

ClientMenuNode HelpMenu()
{
    return Popup("&Help", {Item(ID_HELP_INDEX, "&Index"), Item(ID_HELP_USING, "&Using Help"), Sep(),
                           Item(ID_APP_ABOUT, "&About Client...")});
}

ClientMenuNode WindowMenu()
{
    return Popup("&Window", {Item(ID_WINDOW_NEW, "&New Window"), Item(ID_WINDOW_ARRANGE, "&Arrange Icons"),
                             Item(ID_WINDOW_CASCADE, "&Cascade"), Item(ID_WINDOW_TILE_HORZ, "&Tile")});
}

std::vector<ClientMenuNode> MainMenu()
{
    return {
        Popup("&File", {Item(ID_QUEUE_OPEN, "&Queue"), Item(ID_DIRECTORY, "&Directory..."), Sep(),
                        Item(ID_FILE_PRINT_SETUP, "P&rint Setup..."), Sep(), Item(ID_APP_EXIT, "E&xit")}),
        Popup("&View", {Item(ID_VIEW_TOOLBAR, "&Toolbar"), Item(ID_VIEW_STATUS_BAR, "&Status Bar"),
                        Item(ID_VIEW_MESSAGE_WINDOW, "&Message Window"), Sep(), Item(ID_VIEW_OPTIONS, "&Options...")}),
        HelpMenu(),
    };
}

std::vector<ClientMenuNode> QueueMenu()
{
    return {
        Popup("&File",
              {Item(ID_QUEUE_OPEN, "&Queue"), Item(ID_FILE_CLOSE, "&Close"), Sep(), Item(ID_DIRECTORY, "&Directory..."),
               Sep(), Item(ID_FILE_PRINT_SETUP, "P&rint Setup..."), Sep(), Item(ID_APP_EXIT, "E&xit")}),
        Popup("&Record",
              {Item(ID_QUEUE_FAX, "&Fax..."), Item(ID_QUEUE_INFO, "&Info..."), Item(ID_QUEUE_NOTIFY, "&Notify...")}),
        Popup("&View", {Item(ID_VIEW_TOOLBAR, "&Toolbar"), Item(ID_VIEW_STATUS_BAR, "&Status Bar"),
                        Item(ID_VIEW_QUEUE_TOOLBAR, "Queue Toolbar"), Item(ID_VIEW_MESSAGE_WINDOW, "&Message Window"),
                        Sep(), Item(ID_VIEW_FONT, "&Font..."), Item(ID_VIEW_COLUMNS, "&Columns..."), Sep(),
                        Item(ID_VIEW_OPTIONS, "&Options...")}),
        WindowMenu(),
        HelpMenu(),
    };
}

std::vector<ClientMenuNode> FaxMenu()
{
    return {
        Popup("&File", {Item(ID_QUEUE_OPEN, "&Queue"), Item(ID_FILE_CLOSE, "&Close"), Item(ID_FILE_SAVE, "Save"), Sep(),
                        Item(ID_FILE_PRINT, "Print"), Item(ID_FILE_PRINT_PREVIEW, "Print Preview"),
                        Item(ID_FILE_PRINT_SETUP, "P&rint Setup..."), Sep(), Item(ID_DIRECTORY, "&Directory..."), Sep(),
                        Item(ID_APP_EXIT, "E&xit")}),
        Popup("&Edit", {Item(ID_EDIT_COPY, "Copy"), Item(ID_FAX_COPY_ALL, "Copy All")}),
        Popup("&View",
              {Item(ID_VIEW_TOOLBAR, "&Toolbar"), Item(ID_VIEW_STATUS_BAR, "&Status Bar"),
               Item(ID_VIEW_MESSAGE_WINDOW, "&Message Window"), Item(ID_FAX_THUMBNAIL, "Show Thumbnail"), Sep(),
               Item(ID_FAX_FIT_TO_WINDOW, "Fit To Window"), Item(ID_FAX_FULL_SIZE, "View Full Size"),
               Item(ID_FAX_SCALE, "Scale..."), Sep(), Item(ID_FAX_ROTATE_90, "Rotate 90"), Item(ID_FAX_FLIP, "Flip"),
               Item(ID_FAX_ROTATE_270, "Rotate 270"), Sep(), Item(ID_FAX_PREVIOUS_PAGE, "Previous Page"),
               Item(ID_FAX_NEXT_PAGE, "Next Page"), Sep(), Item(ID_VIEW_OPTIONS, "&Options...")}),
        WindowMenu(),
        HelpMenu(),
    };
}

constexpr int kSep = 6;

constexpr ToolbarButton kDefaultButtons[] = {
    {ID_QUEUE_OPEN, 0, 0}, {0, 0, kSep},     {ID_DIRECTORY, 15, 0},
    {0, 0, kSep},          {ID_HELP, 16, 0}, {ID_CONTEXT_HELP, 17, 0},
};

constexpr ToolbarButton kQueueButtons[] = {
    {ID_QUEUE_OPEN, 0, 0}, {0, 0, kSep},          {ID_QUEUE_INFO, 1, 0}, {ID_QUEUE_FAX, 2, 0}, {ID_QUEUE_NOTIFY, 3, 0},
    {0, 0, kSep},          {ID_DIRECTORY, 15, 0}, {0, 0, kSep},          {ID_HELP, 16, 0},     {ID_CONTEXT_HELP, 17, 0},
};

constexpr ToolbarButton kFaxButtons[] = {
    {ID_QUEUE_OPEN, 0, 0},
    {0, 0, kSep},
    {ID_QUEUE_INFO, 1, 0},
    {ID_QUEUE_FAX, 2, 0},
    {ID_QUEUE_NOTIFY, 3, 0},
    {0, 0, 12},
    {ID_EDIT_COPY, 4, 0},
    {0, 0, kSep},
    {ID_FAX_PREVIOUS_PAGE, 5, 0},
    {ID_FAX_NEXT_PAGE, 6, 0},
    {0, 0, kSep},
    {ID_FAX_SCALE, 7, 0},
    {ID_FAX_FULL_SIZE, 8, 0},
    {ID_FAX_FIT_TO_WINDOW, 9, 0},
    {0, 0, kSep},
    {ID_FAX_ROTATE_90, 10, 0},
    {ID_FAX_FLIP, 11, 0},
    {ID_FAX_ROTATE_270, 12, 0},
    {0, 0, kSep},
    {ID_FAX_THUMBNAIL, 13, 0},
    {0, 0, kSep},
    {ID_DIRECTORY, 15, 0},
    {0, 0, kSep},
    {ID_FILE_PRINT, 14, 0},
    {0, 0, kSep},
    {ID_HELP, 16, 0},
    {ID_CONTEXT_HELP, 17, 0},
};

} // namespace

const std::vector<ClientMenuNode>& ClientMenu(UINT resourceId)
{
    static const std::vector<ClientMenuNode> main = MainMenu();
    static const std::vector<ClientMenuNode> queue = QueueMenu();
    static const std::vector<ClientMenuNode> fax = FaxMenu();
    static const std::vector<ClientMenuNode> none;
    switch (resourceId) {
    case IDR_MAINFRAME:
        return main;
    case IDR_QUEUETYPE:
        return queue;
    case IDR_FAXTYPE:
        return fax;
    default:
        return none;
    }
}

const std::vector<ClientAccelerator>& ClientAccelerators()
{
    static const std::vector<ClientAccelerator> table = {
        {QKeySequence(Qt::CTRL | Qt::Key_Q), ID_QUEUE_OPEN},
        {QKeySequence(Qt::CTRL | Qt::Key_D), ID_DIRECTORY},
        {QKeySequence(Qt::Key_F5), IDC_QUEUE_REFRESH},
        {QKeySequence(Qt::Key_F1), ID_HELP},
        {QKeySequence(Qt::SHIFT | Qt::Key_F1), ID_CONTEXT_HELP},
        {QKeySequence(Qt::CTRL | Qt::Key_C), ID_EDIT_COPY},
        {QKeySequence(Qt::CTRL | Qt::Key_Insert), ID_EDIT_COPY},
        {QKeySequence(Qt::CTRL | Qt::Key_V), ID_EDIT_PASTE},
        {QKeySequence(Qt::SHIFT | Qt::Key_Insert), ID_EDIT_PASTE},
        {QKeySequence(Qt::CTRL | Qt::Key_X), ID_EDIT_CUT},
        {QKeySequence(Qt::SHIFT | Qt::Key_Delete), ID_EDIT_CUT},
        {QKeySequence(Qt::CTRL | Qt::Key_Z), ID_EDIT_UNDO},
        {QKeySequence(Qt::ALT | Qt::Key_Backspace), ID_EDIT_UNDO},
        {QKeySequence(Qt::CTRL | Qt::Key_N), ID_FILE_NEW},
        {QKeySequence(Qt::CTRL | Qt::Key_O), ID_FILE_OPEN},
        {QKeySequence(Qt::CTRL | Qt::Key_S), ID_FILE_SAVE},
        {QKeySequence(Qt::CTRL | Qt::Key_P), ID_FILE_PRINT},
        {QKeySequence(Qt::Key_F6), ID_NEXT_PANE},
        {QKeySequence(Qt::SHIFT | Qt::Key_F6), ID_PREV_PANE},
    };
    return table;
}

std::span<const ToolbarButton> ToolbarButtons(ToolbarLayout layout)
{
    switch (layout) {
    case ToolbarLayout::Queue:
        return kQueueButtons;
    case ToolbarLayout::Fax:
        return kFaxButtons;
    case ToolbarLayout::Default:
        break;
    }
    return kDefaultButtons;
}
