#pragma once
// The client's pictures, as data: the freedesktop icon name and our SVG of
// each command on its toolbars (platform/app/CommandPictures resolves them).
// The commands the designer has too take the same pictures, from
// platform/app/pictures; the client's own lie in faxclient/ui/pictures.

#include "faxclient/ui/ClientCommandIds.h"
#include "platform/app/CommandPictures.h"

inline constexpr CommandPicture kClientPictures[] = {
    {ID_QUEUE_OPEN, nullptr, "fax-queue"},
    {ID_QUEUE_INFO, nullptr, "fax-info"},
    {ID_QUEUE_FAX, nullptr, "fax-send"},
    {ID_QUEUE_NOTIFY, nullptr, "fax-notify"},
    {ID_EDIT_COPY, "edit-copy", "edit-copy"},
    {ID_FAX_PREVIOUS_PAGE, "go-previous", "page-previous"},
    {ID_FAX_NEXT_PAGE, "go-next", "page-next"},
    {ID_FAX_SCALE, nullptr, "fax-scale"},
    {ID_FAX_FULL_SIZE, nullptr, "fax-full-size"},
    {ID_FAX_FIT_TO_WINDOW, nullptr, "fax-fit-to-window"},
    {ID_FAX_ROTATE_90, nullptr, "fax-rotate-90"},
    {ID_FAX_FLIP, nullptr, "fax-flip"},
    {ID_FAX_ROTATE_270, nullptr, "fax-rotate-270"},
    {ID_FAX_THUMBNAIL, nullptr, "fax-thumbnail"},
    {ID_DIRECTORY, nullptr, "fax-directory"},
    {ID_FILE_PRINT, "document-print", "document-print"},
    {ID_HELP, "help-contents", "help"},
    {ID_CONTEXT_HELP, nullptr, "context-help"},
};
