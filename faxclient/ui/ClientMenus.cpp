#include "faxclient/ui/ClientMenus.h"

#include "faxclient/ui/ClientCommandIds.h"
#include "platform/ui/StringTable.h"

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
    {ID_QUEUE_OPEN}, {0, kSep}, {ID_DIRECTORY}, {0, kSep}, {ID_HELP}, {ID_CONTEXT_HELP},
};

constexpr ToolbarButton kQueueButtons[] = {
    {ID_QUEUE_OPEN}, {0, kSep},      {ID_QUEUE_INFO}, {ID_QUEUE_FAX}, {ID_QUEUE_NOTIFY},
    {0, kSep},       {ID_DIRECTORY}, {0, kSep},       {ID_HELP},      {ID_CONTEXT_HELP},
};

constexpr ToolbarButton kFaxButtons[] = {
    {ID_QUEUE_OPEN},
    {0, kSep},
    {ID_QUEUE_INFO},
    {ID_QUEUE_FAX},
    {ID_QUEUE_NOTIFY},
    {0, 12},
    {ID_EDIT_COPY},
    {0, kSep},
    {ID_FAX_PREVIOUS_PAGE},
    {ID_FAX_NEXT_PAGE},
    {0, kSep},
    {ID_FAX_SCALE},
    {ID_FAX_FULL_SIZE},
    {ID_FAX_FIT_TO_WINDOW},
    {0, kSep},
    {ID_FAX_ROTATE_90},
    {ID_FAX_FLIP},
    {ID_FAX_ROTATE_270},
    {0, kSep},
    {ID_FAX_THUMBNAIL},
    {0, kSep},
    {ID_DIRECTORY},
    {0, kSep},
    {ID_FILE_PRINT},
    {0, kSep},
    {ID_HELP},
    {ID_CONTEXT_HELP},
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

void RegisterCommandPrompts()
{
    static constexpr StringTable::Entry kEntries[] = {
        {ID_QUEUE_OPEN, "Open the fax queue\nQueue"},
        {ID_QUEUE_FAX, "Show the pages of the selected fax\nView Fax"},
        {ID_QUEUE_INFO, "Show and change the details of the selected queue entry\nEntry Details"},
        {ID_QUEUE_NOTIFY, "Tell users of the selected received fax\nNotify"},
        {ID_DIRECTORY, "Edit the fax directory\nDirectory"},
        {ID_VIEW_FONT, "Choose the font of the queue list\nFont"},
        {ID_VIEW_COLUMNS, "Choose the columns of the queue list\nColumns"},
        {ID_VIEW_QUEUE_TOOLBAR, "Show or hide the queue window's toolbar\nQueue Toolbar"},
        {ID_VIEW_MESSAGE_WINDOW, "Show progress messages in a window instead of the status bar\nMessage Window"},
        {ID_VIEW_OPTIONS, "Change the client's options\nOptions"},
        {ID_VIEW_TOOLBAR, "Show or hide the toolbar\nToggle ToolBar"},
        {ID_VIEW_STATUS_BAR, "Show or hide the status bar\nToggle StatusBar"},
        {ID_FAX_ROTATE_90, "Rotate the fax through 90 degrees Clockwise\nRotate 90"},
        {ID_FAX_FLIP, "Turn the fax upside down\nFlip"},
        {ID_FAX_ROTATE_270, "Rotate the fax through 90 degrees Anticlockwise\nRotate 270"},
        {ID_FAX_THUMBNAIL, "Show or hide the thumbnail of the whole page\nShow Thumbnail"},
        {ID_FAX_PREVIOUS_PAGE, "Show the previous page of the fax\nPrevious Page"},
        {ID_FAX_NEXT_PAGE, "Show the next page of the fax\nNext Page"},
        {ID_FAX_SCALE, "Choose the magnification of the fax\nScale"},
        {ID_FAX_FIT_TO_WINDOW, "Fit the fax to the width of the window\nFit To Window"},
        {ID_FAX_FULL_SIZE, "Show the fax at its full size\nView Full Size"},
        {ID_FAX_COPY_ALL, "Copy the whole page and put it on the Clipboard\nCopy All"},
        {ID_EDIT_COPY, "Copy the marked part of the page and put it on the Clipboard\nCopy"},
        {ID_FILE_CLOSE, "Close the active window\nClose"},
        {ID_FILE_SAVE, "Save the fax as an image file\nSave"},
        {ID_FILE_PRINT, "Print the fax\nPrint"},
        {ID_FILE_PRINT_PREVIEW, "Display full pages as they will be printed\nPrint Preview"},
        {ID_FILE_PRINT_SETUP, "Change the printer and printing options\nPrint Setup"},
        {ID_APP_EXIT, "Quit the application\nExit"},
        {ID_WINDOW_NEW, "Open another window for the active document\nNew Window"},
        {ID_WINDOW_ARRANGE, "Arrange the minimised windows along the bottom of the window\nArrange Icons"},
        {ID_WINDOW_CASCADE, "Arrange the windows so they overlap\nCascade Windows"},
        {ID_WINDOW_TILE_HORZ, "Arrange the windows as tiles that do not overlap\nTile Windows"},
        {ID_HELP_INDEX, "List the help topics\nHelp Index"},
        {ID_HELP_USING, "Display instructions about how to use help\nHelp"},
        {ID_APP_ABOUT, "Display program information and version number\nAbout"},
        {ID_HELP, "Display help for the current task or command\nHelp"},
        {ID_CONTEXT_HELP, "Display help for clicked buttons, menus and windows\nHelp"},
    };
    StringTable::Add(kEntries);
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
