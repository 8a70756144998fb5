#pragma once
// The fax client's command ids, resource numbers and control-bar ids. The
// framework's own commands keep the framework's numbers.

#include "platform/framework/Types.h"

// Resources: the main menu, toolbar bitmap, accelerators and icon (2), the
// queue window's menu (3) and the fax view's (4).
inline constexpr UINT IDR_MAINFRAME = 2;
inline constexpr UINT IDR_QUEUETYPE = 3;
inline constexpr UINT IDR_FAXTYPE = 4;

inline constexpr UINT AFX_IDW_TOOLBAR = 0xE800;
inline constexpr UINT AFX_IDW_STATUS_BAR = 0xE801;

// The client's own.
inline constexpr UINT ID_VIEW_FONT = 32772;
inline constexpr UINT ID_QUEUE_OPEN = 32773;
inline constexpr UINT ID_QUEUE_FAX = 32774;
inline constexpr UINT ID_QUEUE_INFO = 32775;
inline constexpr UINT ID_QUEUE_NOTIFY = 32776;
inline constexpr UINT ID_FAX_ROTATE_90 = 32777;
inline constexpr UINT ID_FAX_FLIP = 32778;
inline constexpr UINT ID_FAX_THUMBNAIL = 32779;
inline constexpr UINT ID_VIEW_QUEUE_TOOLBAR = 32780;
inline constexpr UINT ID_FAX_PREVIOUS_PAGE = 32781;
inline constexpr UINT ID_FAX_NEXT_PAGE = 32782;
inline constexpr UINT ID_FAX_SCALE = 32783;
inline constexpr UINT ID_FAX_FIT_TO_WINDOW = 32784;
inline constexpr UINT ID_FAX_FULL_SIZE = 32785;
inline constexpr UINT ID_DIRECTORY = 32794;
inline constexpr UINT ID_FAX_COPY_ALL = 32796;
inline constexpr UINT ID_VIEW_MESSAGE_WINDOW = 32797;
inline constexpr UINT ID_FAX_ROTATE_270 = 32798;
inline constexpr UINT ID_QUEUE_DIALOG_BAR = 32799;
inline constexpr UINT ID_VIEW_COLUMNS = 32800;
inline constexpr UINT ID_VIEW_OPTIONS = 32802;
// The queue frame's Refresh button, also F5.
inline constexpr UINT IDC_QUEUE_REFRESH = 1056;

// The framework's.
inline constexpr UINT ID_FILE_NEW = 57600;
inline constexpr UINT ID_FILE_OPEN = 57601;
inline constexpr UINT ID_FILE_CLOSE = 57602;
inline constexpr UINT ID_FILE_SAVE = 57603;
inline constexpr UINT ID_FILE_PRINT_SETUP = 57606;
inline constexpr UINT ID_FILE_PRINT = 57607;
inline constexpr UINT ID_FILE_PRINT_PREVIEW = 57609;
inline constexpr UINT ID_EDIT_COPY = 57634;
inline constexpr UINT ID_EDIT_CUT = 57635;
inline constexpr UINT ID_EDIT_PASTE = 57637;
inline constexpr UINT ID_EDIT_UNDO = 57643;
inline constexpr UINT ID_WINDOW_NEW = 57648;
inline constexpr UINT ID_WINDOW_ARRANGE = 57649;
inline constexpr UINT ID_WINDOW_CASCADE = 57650;
inline constexpr UINT ID_WINDOW_TILE_HORZ = 57651;
inline constexpr UINT ID_APP_ABOUT = 57664;
inline constexpr UINT ID_APP_EXIT = 57665;
inline constexpr UINT ID_HELP_INDEX = 57666;
inline constexpr UINT ID_HELP_USING = 57668;
inline constexpr UINT ID_CONTEXT_HELP = 57669;
inline constexpr UINT ID_HELP = 57670;
inline constexpr UINT ID_NEXT_PANE = 57680;
inline constexpr UINT ID_PREV_PANE = 57681;
inline constexpr UINT ID_VIEW_TOOLBAR = 59392;
inline constexpr UINT ID_VIEW_STATUS_BAR = 59393;
