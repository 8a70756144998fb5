#include "faxclient/ClientStrings.h"

#include "faxclient/ClientMessages.h"
#include "platform/ui/StringTable.h"

void RegisterClientStrings()
{
    static constexpr StringTable::Entry kEntries[] = {
        {IDS_DATA_FILE_ERROR, "Cannot create or read Data File"},
        {IDS_QUEUES_ACTIVE, kMsgQueuesActive},
        {IDS_HOST_ERROR_CLOSING, "Error reported by AS/400, Closing Document."},
        {IDS_DELETED_FAX, "Cannot display deleted faxes (Status - D)."},
        {IDS_LOCKED_FAX, "Cannot display locked faxes (Status - *)"},
        {IDS_NOTIFY_RECEIVED_ONLY, "You can only Notify Received faxes"},
        {IDS_RECORD_BUSY, "  -  Record is being modified by someone else.  Please try again later"},
        {IDS_ENTRY_NEEDS_FAX_NUMBER, "Entry Must have a Valid Fax Number"},
        {IDS_RECORD_NOT_UPDATED, "- Record has not be updated."},
        {IDS_NOT_AUTHORISED, "You are not authorised to view this queue entry."},
        {IDS_USER_NOT_REGISTERED, kMsgUserNotRegistered},
        {IDS_CLIENT_DATA_FILE, "CLIENT.DAT"},
        {IDS_UNIQUE_NAMES_FILE, kUniqueNamesFile},
        {IDS_CLIENT_INI_FILE, "DARVEL.INI"},
        {IDS_DIRECTORY_DATA_FILE, "DARVEL.DAT"},
        {IDS_MOVE_RIGHT, ">> &Move >>"},
        {IDS_MOVE_LEFT, "<< &Move <<"},
        {IDS_COPY_RIGHT, ">> &Copy >>"},
        {IDS_COPY_LEFT, "<< &Copy <<"},
        {IDS_QUEUE_FILE, "QUEUE.DVQ"},
        {IDS_DEFAULT_VERSION, "1.5.0.0"},
        {IDS_VERSION_FORMAT, "%d.%d.%d.%d"},
        {IDS_UNIQUE_FILE_OPEN, kMsgUniqueFileOpen},
        {ID_INDICATOR_CLOCK, "000:000"},
        {ID_INDICATOR_PAGE, "Page        of       ."},
        {ID_INDICATOR_BUSY, "BUSY"},
    };
    StringTable::Add(kEntries);
}
