#pragma once
// What the queue records made through one conversation share: the PC's date
// order and separator, and the host version and record length a new record
// takes. The conversation keeps them; a record asks its conversation.

#include "faxclient/QueueRecord.h"

// How dates are ordered: the first d, M and y of the short-date pattern.
enum class DateOrder {
    None = 0,
    DayMonthYear = 1,
    MonthDayYear = 2,
    DayYearMonth = 3,
    MonthYearDay = 4,
    YearDayMonth = 5,
    YearMonthDay = 6,
};

struct RecordValues
{
    DateOrder dateOrder = DateOrder::None;
    char dateSeparator = '/';
    int hostVersion = 0; // 0 until the host's version is known
    int recordLength = QueueRecord::kLongRecordLength;

    // While the host version is not known: the date order and separator
    // read again from WIN.INI [intl] (else the locale's short date pattern),
    // and the version and record length taken from hostVersion. Once it is
    // known the values stay.
    void Take(int conversationHostVersion);
};
