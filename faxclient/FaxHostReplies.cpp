// The replies: read off the receive queue, matched to the requests they
// answer and handed to their documents; the handshake's values.

#include "faxclient/FaxHostConversation.h"
#include "faxclient/FaxHostConversationInternal.h"

#include "faxclient/ClientMessages.h"
#include "faxclient/UniqueDqName.h"

#include "platform/clientaccess/RemoteCommands.h"
#include "platform/clientaccess/SystemCcsid.h"
#include "platform/clientaccess/Systems.h"
#include "platform/framework/Clock.h"
#include "platform/framework/Cp1252.h"
#include "platform/ui/PromptHelpers.h"
#include "platform/ui/PromptService.h"

#include <QLoggingCategory>
#include <QThread>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

// ---------------------------------------------------------------------------
// Replies

unsigned CFaxHostConversation::ReadEntry(long waitSeconds, unsigned long* length)
{
    *length = 0;
    const unsigned result = cwbDQ_Read(m_receiveHandle, m_readData, waitSeconds, m_errorHandle);
    if (result == kCwbOk) {
        cwbDQ_GetDataLen(m_readData, length);
        return kCwbOk;
    }
    if (result != kCwbTargetTooSmall)
        return result;
    // Longer than any reply: taken off with the room the layer asks for, or
    // it would stand first in the queue for ever; its header stays in the
    // read buffer so that it can be refused to the request it answers.
    unsigned long needed = 0;
    cwbDQ_GetDataLen(m_readData, &needed);
    *length = needed;
    std::fill(m_readBuffer.begin(), m_readBuffer.begin() + kDqReplyHeaderLength, 0);
    if (needed > 0 && needed <= 65536) {
        std::vector<unsigned char> room(needed);
        cwbDQ_Data data = 0;
        cwbDQ_CreateData(&data);
        cwbDQ_SetConvert(data, false);
        cwbDQ_SetData(data, room.data(), needed);
        if (cwbDQ_Read(m_receiveHandle, data, 0, m_errorHandle) == kCwbOk)
            std::copy_n(room.begin(), std::min<unsigned long>(needed, kDqReplyHeaderLength), m_readBuffer.begin());
        cwbDQ_DeleteData(data);
    }
    RenewErrorHandle();
    return kCwbTargetTooSmall;
}

bool CFaxHostConversation::ReceiveHostMessage(long waitSeconds)
{
    unsigned long length = 0;
    const unsigned result = ReadEntry(waitSeconds, &length);
    if (result == kCwbNoData)
        return false;
    if (result != kCwbOk && result != kCwbTargetTooSmall) {
        // Shown once, the requests are dropped, and the queue is not read
        // again until the next request. A queue gone on the host is not
        // shown: the next request makes both again, and says it if that
        // fails.
        if (result == kCwbNotFound) {
            LoseQueues();
        } else {
            ShowHostError(result);
        }
        m_readFailed = true;
        DropAllRequests();
        return false;
    }
    m_lastProgramWord = std::chrono::steady_clock::now();
    if (m_programSilent)
        ProgramHeard();
    if (m_recordLength == 0 && length > kDqReplyHeaderLength && result == kCwbOk)
        m_recordLength = static_cast<int>(length) - kDqReplyHeaderLength;
    const char* bytes = reinterpret_cast<const char*>(m_readBuffer.data());
    QByteArray header(kDqReplyHeaderLength, '\0');
    const int converted = length >= static_cast<unsigned long>(kDqReplyHeaderLength)
                              ? TranslateFromHost(bytes, header.data(), kDqReplyHeaderLength)
                              : 0;
    if (converted <= 0) {
        DropReply("no header", QByteArray());
        return true;
    }
    header.truncate(converted);
    if (static_cast<long>(length) != m_recordLength + kDqReplyHeaderLength) {
        RefuseReply(header, length);
        return true;
    }
    DispatchHostMessage(header, QByteArray(bytes + kDqReplyHeaderLength, m_recordLength));
    return true;
}

void CFaxHostConversation::DropReply(const char* why, const QByteArray& header)
{
    ++m_droppedReplies;
    qCInfo(lcHostConversation, "reply dropped (%s): \"%s\"", why, header.constData());
}

bool CFaxHostConversation::Answers(const HostRequest& request, int code, const QByteArray& key)
{
    switch (code) {
    case kHostOpen:
        return request.code == kHostOpen;
    case kHostEndOfReplies:
    case kHostError:
    case kHostNotAuthorised:
    case kHostUserNotRegistered:
        return request.code != kHostOpen && request.key == key;
    default:
        return request.code == code && request.key == key;
    }
}

std::deque<CFaxHostConversation::HostRequest>::iterator CFaxHostConversation::MatchReply(int code,
                                                                                         const QByteArray& key)
{
    return std::find_if(m_outstanding.begin(), m_outstanding.end(),
                        [&](const HostRequest& request) { return !request.held && Answers(request, code, key); });
}

CHostReplyDocument* CFaxHostConversation::OwnerOf(const HostRequest& request) const
{
    if (request.owner != nullptr || request.orphaned)
        return request.owner;
    // A request sent without its document: the open document of its key.
    if (m_queueDocument && HostKey(m_queueDocument->HostReplyKey()) == request.key)
        return m_queueDocument;
    for (CHostReplyDocument* document : m_faxDocuments) {
        if (HostKey(document->HostReplyKey()) == request.key)
            return document;
    }
    return nullptr;
}

void CFaxHostConversation::TellUnanswered(const DqReplyHeader& reply, const QByteArray& body)
{
    const QByteArray key = HostKey(reply.key);
    if (m_queueDocument != nullptr)
        TellDocument(m_queueDocument, reply, key, body);
    // A reply of a fax's key belongs to the newest request of that key: the
    // newest document of the key hears it, never an older one that came
    // whole before it.
    CHostReplyDocument* newest = nullptr;
    for (CHostReplyDocument* document : m_faxDocuments) {
        if (HostKey(document->HostReplyKey()) == key)
            newest = document;
    }
    if (newest != nullptr)
        TellDocument(newest, reply, key, body);
}

void CFaxHostConversation::TellDocument(CHostReplyDocument* document, const DqReplyHeader& reply, const QByteArray& key,
                                        const QByteArray& body)
{
    Deliver(document, key, [this, document, reply, key, body] {
        const int kept = CallDocument(document, [&] {
            document->OnUnansweredReply(reply, key, body);
            return 1;
        });
        if (kept == 0)
            CloseDocument(document);
    });
}

void CFaxHostConversation::Deliver(CHostReplyDocument* document, const QByteArray& key, std::function<void()> call)
{
    if (m_draining) {
        m_deliveries.push_back({document, key, std::move(call)});
        return;
    }
    call();
}

void CFaxHostConversation::DeliverTaken()
{
    if (m_draining || m_probing)
        return;
    // Taken off one at a time: a box one of them opens reads on under it,
    // and the next are handed on there, in their order.
    while (!m_deliveries.empty()) {
        Delivery delivery = std::move(m_deliveries.front());
        m_deliveries.pop_front();
        if (delivery.document == nullptr || KnownDocument(delivery.document))
            delivery.call();
    }
}

void CFaxHostConversation::CloseDocument(CHostReplyDocument* document)
{
    if (DeferClose(document))
        return;
    if (m_draining)
        m_closedWhileDraining.push_back(document);
    if (document == m_queueDocument) {
        CloseQueueDocument();
        return;
    }
    RemoveFaxDocument(document);
    document->CloseFromConversation();
}

void CFaxHostConversation::RefuseReply(const QByteArray& header, unsigned long length)
{
    const DqReplyHeader reply = ParseReplyHeader(header);
    if (reply.code >= 0 && TakeAbandonedReply(reply.code, HostKey(reply.key)))
        return;
    const auto found = reply.code < 0 ? m_outstanding.end() : MatchReply(reply.code, HostKey(reply.key));
    if (found == m_outstanding.end()) {
        DropReply("wrong length, answers no request", header);
        TellUnanswered(reply, QByteArray());
        return;
    }
    found->deadline = std::chrono::steady_clock::now() + m_requestBound;
    if (found->refused)
        return;
    found->refused = true;
    const HostRequest request = *found;
    // The document marks its answer cut before the box: the replies read
    // while the box is open come after the cut and are not taken.
    CHostReplyDocument* owner = OwnerOf(request);
    Deliver(owner, request.key, [this, owner, request, length] {
        const bool kept = owner == nullptr || CallDocument(owner, [&] {
                                                  return owner->OnRequestFault(request.code, request.key, false);
                                              }) != 0;
        if (!kept)
            CloseDocument(owner);
        Prompts().MessageBox(QString::fromLatin1(kMsgReplyRefused)
                                 .arg(m_remoteProgram, HostRequestDescription(request.code, request.key))
                                 .arg(length)
                                 .arg(m_recordLength + kDqReplyHeaderLength),
                             {}, MB_OK | MB_ICONEXCLAMATION);
    });
}

void CFaxHostConversation::CloseQueueDocument()
{
    CHostReplyDocument* document = m_queueDocument;
    if (document != nullptr && DeferClose(document))
        return;
    if (m_draining && document)
        m_closedWhileDraining.push_back(document);
    ClearQueueDocument();
    if (document)
        document->CloseFromConversation();
}

void CFaxHostConversation::DispatchHostMessage(const QByteArray& header, const QByteArray& body)
{
    const DqReplyHeader reply = ParseReplyHeader(header);
    if (reply.code < 0) {
        DropReply("no code", header);
        return;
    }
    const QByteArray key = HostKey(reply.key);
    if (!ReviveAbandoned(reply.code, key) && TakeAbandonedReply(reply.code, key)) {
        // An update the host took tells the truth about its entry, however
        // late: the listed row takes it.
        if (reply.code == kHostUpdateRecord && m_queueDocument != nullptr)
            TellDocument(m_queueDocument, reply, key, body);
        return;
    }
    const auto found = MatchReply(reply.code, key);
    if (found == m_outstanding.end()) {
        if (reply.code == kHostUserNotRegistered) {
            // The host refuses this user whatever was asked: everything
            // stops, and the program is looked at before it is asked again.
            // All of it before the box, under which replies are read: the
            // end of a list read there must not end the list as whole.
            m_outstanding.clear();
            ForgetAbandoned();
            m_hostRunning = false;
            m_probeFirst = true;
            CloseQueueDocument();
            Prompts().MessageBox(QString::fromLatin1(kMsgUserNotRegistered), {}, MB_OK);
            return;
        }
        DropReply("answers no request", header);
        TellUnanswered(reply, body);
        return;
    }
    found->deadline = std::chrono::steady_clock::now() + m_requestBound;
    const HostRequest request = *found;
    // A request ends before its document hears of it, so the document may
    // ask again at once.
    // Abandoned requests stay until their own end or their program's: a
    // program may answer a newer request first and still answer them.
    if (reply.code == kHostOpen || reply.code == kHostEndOfReplies)
        m_outstanding.erase(found);
    if (reply.code == kHostOpen) {
        ParseHostHandshake(body);
        return;
    }
    CHostReplyDocument* owner = OwnerOf(request);
    if (owner == nullptr)
        return;
    Deliver(owner, key, [this, owner, code = reply.code, header, body] {
        if (CallDocument(owner, [&] { return owner->OnHostMessage(code, header, body); }) == 0)
            CloseDocument(owner);
    });
}

int CFaxHostConversation::CallDocument(CHostReplyDocument* document, const std::function<int()>& call)
{
    m_inCall.push_back(document);
    int result = call();
    m_inCall.erase(std::find(m_inCall.rbegin(), m_inCall.rend(), document).base() - 1);
    if (std::find(m_inCall.begin(), m_inCall.end(), document) == m_inCall.end()) {
        const auto deferred = std::find(m_closeDeferred.begin(), m_closeDeferred.end(), document);
        if (deferred != m_closeDeferred.end()) {
            m_closeDeferred.erase(deferred);
            result = 0;
        }
    }
    return result;
}

bool CFaxHostConversation::DeferClose(CHostReplyDocument* document)
{
    if (std::find(m_inCall.begin(), m_inCall.end(), document) == m_inCall.end())
        return false;
    if (std::find(m_closeDeferred.begin(), m_closeDeferred.end(), document) == m_closeDeferred.end())
        m_closeDeferred.push_back(document);
    return true;
}

bool CFaxHostConversation::KnownDocument(const CHostReplyDocument* document) const
{
    return document != nullptr
           && (document == m_queueDocument
               || std::find(m_faxDocuments.begin(), m_faxDocuments.end(), document) != m_faxDocuments.end());
}

void CFaxHostConversation::ParseHostHandshake(const QByteArray& body)
{
    QByteArray text(kHandshakeTextLength, ' ');
    const int length = static_cast<int>(std::min<qsizetype>(body.size(), kHandshakeTextLength));
    const int converted = TranslateFromHost(body.constData(), text.data(), length);
    if (converted <= 0)
        return;
    text.truncate(converted);
    const char raw18 = body.size() > 18 ? body[18] : ' ';
    const HostHandshake handshake = ::ParseHostHandshake(text, raw18);
    m_hostVersion = handshake.version;
    m_hostTimeOffset = 0;
    if (handshake.version >= 250) {
        m_recordLength = handshake.recordLength;
        m_memberMarker = handshake.memberMarker;
        if (handshake.hostTime)
            m_hostTimeOffset = ::HostTimeOffset(*handshake.hostTime, kwvd::Clock::Now());
    }
    if (m_frame)
        m_frame->SetHostTimeOffset(m_hostTimeOffset);
}
