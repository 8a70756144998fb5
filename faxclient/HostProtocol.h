#pragma once
// The records of the data-queue conversation with the host's fax program,
// as PC text before conversion: the request header the client writes, the
// reply header it reads, and the handshake body that answers code 00.

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>
#include <string>

// Two decimal digits in every header.
enum HostMessageCode : int {
    kHostOpen = 0,
    kHostUpdateRecord = 1,
    kHostFaxPages = 5,
    kHostNotifyUser = 9,
    kHostRecordDetails = 10,
    kHostListSend = 11,
    kHostListReceive = 12,
    kHostListSendReceive = 13,
    kHostListSendLog = 21,
    kHostListReceiveLog = 22,
    kHostListSendReceiveLog = 23,
    kHostMonitorPoll = 60,
    kHostError = 80,
    kHostNotAuthorised = 81,
    kHostUserNotRegistered = 82,
    kHostEndOfReplies = 98,
    kHostStop = 99,
};

constexpr int kDqMaxEntryLength = 512;
constexpr int kDqRequestHeaderLength = 19;
constexpr int kDqReplyHeaderLength = 10;
constexpr int kDqFieldLength = 10;
constexpr int kDqKeyLength = 6;
constexpr int kHandshakeTextLength = 19;
constexpr int kRecordLengthBefore310 = 469;
constexpr int kRecordLengthFrom310 = 473;

class CHostConversation;

// Why a text cannot go to the host in a field of width characters: too
// long, or holding a character the host's code page lacks (a conversion
// there and back does not give it back); empty when it can. fieldName names
// the field in the message.
QString HostFieldRefusal(const QString& fieldName, const std::string& text, int width, CHostConversation* host);

// One of the six queue list codes.
bool IsHostListCode(int code);

// What a request asks for, as the user is told it: "the queue list", "the
// details of entry ABC123".
QString HostRequestDescription(int code, const QByteArray& key);

// The 19 characters of DqRequestHeader: code, field padded to 10, key padded
// to 6, flag. Field and key are never cut (callers give at most 10 and 6).
QByteArray BuildRequestHeader(int code, const QByteArray& field, const QByteArray& key, char flag);

// A key as replies carry it: six characters, blank padded. Documents may
// keep a shorter Ref; both sides are compared in this form.
QByteArray HostKey(const QByteArray& key);

struct DqReplyHeader
{
    int code = -1; // -1 when characters 0-1 are no number
    QByteArray key;
    char firstFlag = ' ';
    char secondFlag = ' ';
};

// The reply header from its 10 converted characters (shorter text reads as
// blanks).
DqReplyHeader ParseReplyHeader(const QByteArray& text);

struct HostHandshake
{
    int version = 0;                   // the host's version times 100, truncated
    int recordLength = 0;              // 0 for hosts below 2.50, which send no more
    std::optional<QDateTime> hostTime; // wall clock of the host (UTC-less)
    char memberMarker = 0;
    bool hasMarker = false;
};

// text: the first 19 body bytes converted to PC text; rawByte18 the body's
// byte 18 as it came (hosts from 4.00 send the marker unconverted).
HostHandshake ParseHostHandshake(const QByteArray& text, char rawByte18);

// Host clock minus the PC's local clock in seconds, both read as wall
// clocks; now is the project clock's time.
qint64 HostTimeOffset(const QDateTime& hostWallClock, const QDateTime& now);
