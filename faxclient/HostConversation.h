#pragma once
// What the queue record and the documents read of the conversation with the
// host's fax program. CFaxHostConversation implements it; tests give
// their own.

#include "faxclient/RecordValues.h"

#include <QtGlobal>

class CHostConversation
{
public:
    virtual ~CHostConversation() = default;

    // length bytes converted into target; the converted length, or 0 after a
    // conversion error (which the conversation has already shown).
    virtual int TranslateToHost(const char* source, char* target, int length) = 0;
    virtual int TranslateFromHost(const char* source, char* target, int length) = 0;

    // The handshake's values: the host's version times 100 (0 until known),
    // host clock minus PC clock in seconds, the member marker character, and
    // the record length (0 until the first reply, then 469 or 473).
    virtual int HostVersion() const = 0;
    virtual qint64 HostTimeOffset() const = 0;
    virtual char MemberMarker() const = 0;
    virtual int RecordLength() const = 0;

    // The values the records made through this conversation share; a new
    // conversation starts from none.
    RecordValues& Records() { return m_records; }
    const RecordValues& Records() const { return m_records; }

private:
    RecordValues m_records;
};
