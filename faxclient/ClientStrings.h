#pragma once
// The fax client's own strings (24690 to 24750) and the template texts of
// its status-bar panes, added to the string table at start-up. The field
// names and the record's texts (24600 to 24689, 24743 to 24747) come with
// RegisterFaxClientClasses.

#include "platform/framework/Types.h"

enum ClientStringId : UINT {
    IDS_DATA_FILE_ERROR = 24690,
    IDS_QUEUES_ACTIVE = 24691,
    IDS_HOST_ERROR_CLOSING = 24693,
    IDS_DELETED_FAX = 24694,
    IDS_LOCKED_FAX = 24695,
    IDS_NOTIFY_RECEIVED_ONLY = 24698,
    IDS_RECORD_BUSY = 24699,
    IDS_ENTRY_NEEDS_FAX_NUMBER = 24700,
    IDS_RECORD_NOT_UPDATED = 24701,
    IDS_NOT_AUTHORISED = 24704,
    IDS_USER_NOT_REGISTERED = 24706,
    IDS_CLIENT_DATA_FILE = 24730,
    IDS_UNIQUE_NAMES_FILE = 24731,
    IDS_CLIENT_INI_FILE = 24736,
    IDS_DIRECTORY_DATA_FILE = 24737,
    IDS_MOVE_RIGHT = 24738,
    IDS_MOVE_LEFT = 24739,
    IDS_COPY_RIGHT = 24740,
    IDS_COPY_LEFT = 24741,
    IDS_QUEUE_FILE = 24742,
    IDS_DEFAULT_VERSION = 24748,
    IDS_VERSION_FORMAT = 24749,
    IDS_UNIQUE_FILE_OPEN = 24750,

    // The status bar's panes take their widths from these.
    ID_INDICATOR_CLOCK = 32790,
    ID_INDICATOR_PAGE = 32791,
    ID_INDICATOR_BUSY = 32792,
};

// Safe to call more than once.
void RegisterClientStrings();
