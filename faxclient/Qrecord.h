#pragma once
// One entry of the host's fax queue. The record keeps the host's bytes
// (EBCDIC texts, packed decimal numbers, dates and times; see QueueRecord.h)
// as they came and decodes a field to 8-bit PC text the first time it is
// asked for. Fields replaced with SetField are encoded into host form when
// the record is next written; every other field keeps the bytes the host
// sent, so a record goes back byte for byte as it came.
//
// Dates show as two-digit day, month and year in the PC's short-date order,
// from WIN.INI [intl] (else the locale's short date pattern). Two-digit years
// below 80 are 20xx, the others 19xx, reading and writing alike.
//
// Each record converts its texts through the conversation it was made with
// (the queue document's; records read from a file are given theirs after
// reading); without one its texts read and write as blanks. The records of
// a conversation share its RecordValues: the date order and separator, and
// the host version and record length for new records. They are taken once
// from the first record made after the conversation knows the host's
// version; without a conversation a record has no date order.

#include "faxclient/HostConversation.h"
#include "faxclient/QueueRecord.h"
#include "faxclient/RecordValues.h"
#include "platform/framework/Object.h"

#include <QDateTime>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

// The order of a short-date pattern ("dd/MM/yy", "M/d/yy", "yyyy-MM-dd");
// None when it lacks one of d, M and y. Text in single quotes is literal.
DateOrder DateOrderOfPattern(std::string_view pattern);

class CQrecord : public CObject
{
    KWVD_DECLARE_SERIAL(CQrecord)
public:
    // A record of blanks, of the conversation's record length and version, that
    // converts through conversation (not owned; none: the file's reading).
    explicit CQrecord(CHostConversation* conversation = nullptr);
    // A record from the host's bytes; a shorter body is filled with blanks,
    // a longer one cut to the record length.
    CQrecord(std::string_view hostBytes, CHostConversation* conversation);

    int RecordLength() const { return m_recordLength; }
    int HostVersion() const { return m_hostVersion; }
    CHostConversation* Conversation() const { return m_conversation; }
    // A record read from a file converts through conversation; given before
    // any field is asked for.
    void SetConversation(CHostConversation* conversation);
    // The values shared with the other records of the conversation.
    const RecordValues& Values() const;

    // The field's PC text; field 8 gives the Status and Cancel Code
    // characters together. Empty for a field of blanks and for a field
    // outside the record.
    std::string GetField(int field);
    // Field 8 the status text, 9 the error text, 11 the priority text; any
    // other field as GetField.
    std::string GetDisplayField(int field);
    // Field 8 takes the Status character alone; the Cancel Code is field 9.
    void SetField(int field, const std::string& text);

    // The record in host form, record length bytes: the host's bytes with
    // every field set since the record was made, loaded or last written
    // encoded anew. A changed field its text cannot fill (a number or time
    // that is no number, a date without a date order) is written as blanks.
    std::string ToHostText();

    // The date field's date with the time of the field after it, local
    // time; a null value for any other field or a date that does not read.
    QDateTime GetDateTime(int field);
    // "%H:%M:%S" when timeOnly, else the date in the date order of values;
    // "Error" without a date order, empty for a null value.
    static std::string FormatTime(const QDateTime& time, bool timeOnly, const RecordValues& values);
    // In the date order of this record's conversation.
    std::string FormatTime(const QDateTime& time, bool timeOnly) const { return FormatTime(time, timeOnly, Values()); }

    // Negative, 0 or positive as this record sorts before, with or after
    // other by the field.
    int Compare(CQrecord& other, int field);

    void Serialize(CArchive& ar) override;

private:
    // The conversation's shared values brought up to date while its host
    // version is not known.
    static void TakeValues(CHostConversation* conversation);
    std::string DecodeField(int field) const;
    std::string EncodeField(int field, const std::string& text) const;
    void WriteChangedFields();
    // Where a decoded text field stands in m_texts, and its room there.
    std::size_t SlotOf(int field) const;
    static std::size_t SlotWidth(int field);
    void ForgetTexts();

    // A list holds thousands of records, each asked for every field: the
    // decoded texts sit in one block beside the host's bytes, each field in
    // a slot of its own width, rather than a string per field. Numbers, dates
    // and times decode again when asked; they cost no conversation.
    static_assert(QueueRecord::kFieldCount <= 64, "a bit per field in m_changed");
    static constexpr std::uint8_t kNotDecoded = 0xFF;
    static constexpr std::uint8_t kInOther = 0xFE;
    std::string m_texts;                                          // decoded text fields, by slot
    std::array<std::uint8_t, QueueRecord::kFieldCount> m_lengths; // in m_texts, or a marker
    // Fields set and not yet written, and decoded texts wider than their slot.
    std::unique_ptr<std::map<int, std::string>> m_other;
    std::uint64_t m_changed = 0; // a bit per field set, not yet in m_host
    int m_recordLength = QueueRecord::kLongRecordLength;
    int m_hostVersion = 0;
    CHostConversation* m_conversation = nullptr; // not owned
    std::string m_host;                          // record length bytes
};

// The record's strings: status, error and priority texts and the field
// names. Called once at start-up, and by tests.
void RegisterQrecordStrings();
