#pragma once
// The layout of the host's fax queue record: 50 fields one after another,
// EBCDIC texts padded with 0x40 and packed decimal dates, times and numbers.
// Hosts from 3.10 on send the four dates 12, 14, 16 and 19 with their
// century, one byte wider, so the record grows from 469 to 473 bytes and
// every field after the first date moves.

namespace QueueRecord {

enum class FieldType : char {
    Text = 't',
    Date = 'd',
    Time = 'h',
    Number = 'n',
};

inline constexpr int kFieldCount = 50;
// The host version (times 100) from which dates carry their century.
inline constexpr int kCenturyVersion = 310;
inline constexpr int kShortRecordLength = 469;
inline constexpr int kLongRecordLength = 473;

// Field 7, the key of a fax everywhere in the client.
inline constexpr int kRefField = 7;
inline constexpr int kStatusField = 8;
inline constexpr int kCancelCodeField = 9;
inline constexpr int kPriorityField = 11;

// The field's name is this string plus its number.
inline constexpr unsigned kFieldNameBase = 24600;

// Fields outside 0..49 have no type, width or offset (Text, 0, 0).
FieldType Type(int field);
int Width(int field, int version);
int Offset(int field, int version);
// 473 from 3.10 on, else 469.
int RecordLength(int version);

// The names of the fields (strings 24600 to 24649), called once at start-up.
void RegisterFieldNames();

} // namespace QueueRecord
