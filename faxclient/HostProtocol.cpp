#include "faxclient/HostProtocol.h"

#include "faxclient/HostConversation.h"
#include "platform/framework/Cp1252.h"

#include <algorithm>
#include <cmath>

namespace {

QByteArray Padded(const QByteArray& text, int width)
{
    if (text.size() >= width)
        return text;
    return text + QByteArray(width - text.size(), ' ');
}

// The two-digit (or longer) decimal number of text[from, from+count); -1
// when any character is no digit.
int Digits(const QByteArray& text, int from, int count)
{
    if (from + count > text.size())
        return -1;
    int value = 0;
    for (int i = from; i < from + count; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

} // namespace

QByteArray BuildRequestHeader(int code, const QByteArray& field, const QByteArray& key, char flag)
{
    QByteArray header = QByteArray::number(code).rightJustified(2, '0');
    header += Padded(field, kDqFieldLength);
    header += Padded(key, kDqKeyLength);
    header += flag;
    return header;
}

QByteArray HostKey(const QByteArray& key)
{
    return Padded(key, kDqKeyLength);
}

QString HostFieldRefusal(const QString& fieldName, const std::string& text, int width, CHostConversation* host)
{
    if (static_cast<int>(text.size()) > width)
        return QStringLiteral("The field \"%1\" holds %2 characters; the host takes at most %3.")
            .arg(fieldName)
            .arg(text.size())
            .arg(width);
    if (host == nullptr || text.empty())
        return {};
    const int length = static_cast<int>(text.size());
    std::string there(text.size() * 2, '\0');
    std::string back(text.size() * 2, '\0');
    const int sent = host->TranslateToHost(text.data(), there.data(), length);
    const int returned = sent > 0 ? host->TranslateFromHost(there.data(), back.data(), sent) : 0;
    back.resize(static_cast<std::size_t>(std::max(returned, 0)));
    if (back == text)
        return {};
    std::size_t at = 0;
    while (at < back.size() && at < text.size() && back[at] == text[at])
        ++at;
    const QString character = at < text.size() ? kwvd::FromCp1252(text.substr(at, 1)) : QString();
    return QStringLiteral("The field \"%1\" holds \"%2\", which the host's code page does not have.")
        .arg(fieldName, character);
}

bool IsHostListCode(int code)
{
    switch (code) {
    case kHostListSend:
    case kHostListReceive:
    case kHostListSendReceive:
    case kHostListSendLog:
    case kHostListReceiveLog:
    case kHostListSendReceiveLog:
        return true;
    default:
        return false;
    }
}

QString HostRequestDescription(int code, const QByteArray& key)
{
    if (IsHostListCode(code))
        return QStringLiteral("the queue list");
    const QString entry = QString::fromLatin1(key.trimmed());
    switch (code) {
    case kHostOpen:
        return QStringLiteral("the opening of the conversation");
    case kHostUpdateRecord:
        return QStringLiteral("the update of entry %1").arg(entry);
    case kHostFaxPages:
        return QStringLiteral("the pages of fax %1").arg(entry);
    case kHostNotifyUser:
        return QStringLiteral("the notice of entry %1").arg(entry);
    case kHostRecordDetails:
        return QStringLiteral("the details of entry %1").arg(entry);
    case kHostMonitorPoll:
        return QStringLiteral("the message monitor");
    default:
        return QStringLiteral("request %1").arg(code, 2, 10, QLatin1Char('0'));
    }
}

DqReplyHeader ParseReplyHeader(const QByteArray& text)
{
    const QByteArray padded = Padded(text, kDqReplyHeaderLength);
    DqReplyHeader header;
    header.code = Digits(padded, 0, 2);
    header.key = padded.mid(2, kDqKeyLength);
    header.firstFlag = padded[8];
    header.secondFlag = padded[9];
    return header;
}

HostHandshake ParseHostHandshake(const QByteArray& text, char rawByte18)
{
    HostHandshake handshake;
    const QByteArray padded = Padded(text, kHandshakeTextLength);
    // Truncated, not rounded: "2.51" is 250 on the host's own reckoning.
    const double version = padded.left(4).trimmed().toDouble();
    const double scaled = version * 100.0;
    if (!std::isfinite(scaled) || scaled < 0 || scaled > 32767)
        return handshake;
    handshake.version = static_cast<int>(scaled);
    if (handshake.version < 250)
        return handshake;
    int year = 0;
    int at = 4;
    if (handshake.version < 310) {
        handshake.recordLength = kRecordLengthBefore310;
        year = Digits(padded, 4, 2);
        if (year >= 0)
            year += year < 80 ? 2000 : 1900;
        at = 6;
        handshake.memberMarker = padded[16];
    } else {
        handshake.recordLength = kRecordLengthFrom310;
        year = Digits(padded, 4, 4);
        at = 8;
        handshake.memberMarker = handshake.version >= 400 ? rawByte18 : padded[18];
    }
    handshake.hasMarker = true;
    const QDate date(year, Digits(padded, at, 2), Digits(padded, at + 2, 2));
    const QTime time(Digits(padded, at + 4, 2), Digits(padded, at + 6, 2), Digits(padded, at + 8, 2));
    if (year >= 0 && date.isValid() && time.isValid())
        handshake.hostTime = QDateTime(date, time, Qt::UTC);
    return handshake;
}

qint64 HostTimeOffset(const QDateTime& hostWallClock, const QDateTime& now)
{
    const QDateTime local = now.toLocalTime();
    const QDateTime pcWallClock(local.date(), local.time(), Qt::UTC);
    return pcWallClock.secsTo(QDateTime(hostWallClock.date(), hostWallClock.time(), Qt::UTC));
}
