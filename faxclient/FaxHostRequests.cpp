// The conversation's requests: sent, held behind one of their key, kept
// until their end, and written to the send queue.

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
// Requests

bool CFaxHostConversation::SendHostRequest(int code, const std::optional<QByteArray>& field,
                                           const std::optional<QByteArray>& key, char flag,
                                           const std::optional<QByteArray>& payload, CHostReplyDocument* owner)
{
    return SubmitRequest(code, field.value_or(QByteArray()), key.value_or(QByteArray()), flag, payload, owner, false);
}

bool CFaxHostConversation::SubmitRequest(int code, const QByteArray& field, const QByteArray& key, char flag,
                                         const std::optional<QByteArray>& payload, CHostReplyDocument* owner,
                                         bool released)
{
    if (!m_systemChosen) {
        if (m_systemName.isEmpty() && !SelectHostSystem()) {
            ClearStatus();
            return false;
        }
        m_systemChosen = true;
    }
    if (m_programSilent)
        LookAtSilentProgram();
    else
        LookAtQuietProgram();
    bool held = false;
    // Queues found gone on the way (by the drain or the write) are made
    // again once for this request, as at the next request.
    for (int attempt = 0;; ++attempt) {
        if (m_queuesLost && !ForgetLostQueues()) {
            ClearStatus();
            return false;
        }
        if (!m_queuesOpen) {
            ShowStatus(kMsgCreatingQueues);
            if (!OpenDataQueues()) {
                ClearStatus();
                return false;
            }
            m_queuesOpen = true;
        }
        if (!m_hostRunning) {
            if (!EnsureHostProgram()) {
                ClearStatus();
                return false;
            }
            // A program serves the queues again: what the one before left
            // cut may be asked again.
            if (m_queueDocument != nullptr)
                m_queueDocument->OnProgramHeard();
        }
        // What stands in the receive queue came before this request: taken
        // now, so that no stray is read as its answer.
        if (!DrainReplies(owner)) {
            ClearStatus();
            return false;
        }
        // Two requests of one key out at once could have their answers
        // crossed by a program that answers out of order: this one waits.
        if (!m_queuesLost && KeyOut(HostKey(key), !released)) {
            // What could never be written fails now, not when its turn comes.
            const qsizetype length =
                BuildRequestHeader(code, field, key, flag).size() + (payload ? payload->size() : m_recordLength + 1);
            if (length > kDqMaxEntryLength) {
                ClearStatus();
                return false;
            }
            held = true;
            break;
        }
        if (!m_queuesLost && WriteHostRequest(code, field, key, flag, payload))
            break;
        if (!m_queuesLost || attempt > 0) {
            ClearStatus();
            return false;
        }
    }
    ClearOwnStatus();
    HostRequest& kept = KeepRequest(code, key, owner);
    kept.held = held;
    // Kept whole, so that it can be written again to a program that
    // follows one that ended without hearing of it.
    kept.field = field;
    kept.rawKey = key;
    kept.flag = flag;
    kept.payload = payload;
    // An answer is due: the next idle pass reads.
    m_idleInterval = 1;
    m_idleCountdown = 0;
    if (m_requestListener)
        m_requestListener();
    return true;
}

bool CFaxHostConversation::KeyOut(const QByteArray& key, bool heldToo) const
{
    const auto sameKey = [&](const HostRequest& request) {
        return request.code != kHostOpen && request.key == key && (heldToo || !request.held);
    };
    return std::any_of(m_outstanding.begin(), m_outstanding.end(), sameKey)
           || std::any_of(m_abandoned.begin(), m_abandoned.end(), sameKey);
}

void CFaxHostConversation::ReleaseHeldRequests()
{
    if (m_releasing || m_draining || m_probing)
        return;
    m_releasing = true;
    for (;;) {
        // The oldest held request whose key has nothing out before it.
        const auto next = std::find_if(m_outstanding.begin(), m_outstanding.end(), [&](const HostRequest& request) {
            return request.held && !KeyOut(request.key, false);
        });
        if (next == m_outstanding.end())
            break;
        const HostRequest request = *next;
        m_outstanding.erase(next);
        // The same way as a new request, so that a program that ended
        // meanwhile is started again (or the one found by the probe used).
        const bool sent = SubmitRequest(request.code, request.field, request.rawKey, request.flag, request.payload,
                                        request.owner, true);
        if (sent && request.orphaned && !m_outstanding.empty()) {
            m_outstanding.back().owner = nullptr;
            m_outstanding.back().orphaned = true;
        }
        if (sent)
            continue;
        CHostReplyDocument* owner = OwnerOf(request);
        if (KnownDocument(owner)
            && CallDocument(owner, [&] { return owner->OnRequestFault(request.code, request.key, true); }) == 0)
            CloseDocument(owner);
    }
    m_releasing = false;
}

bool CFaxHostConversation::DrainReplies(CHostReplyDocument* owner)
{
    if (m_draining || m_probing || !m_receiveHandle || m_readFailed)
        return true;
    m_draining = true;
    m_closedWhileDraining.clear();
    while (m_receiveHandle && !m_readFailed && ReceiveHostMessage(0)) {
    }
    m_draining = false;
    // A reply taken may have closed the asking document.
    const bool closed =
        std::find(m_closedWhileDraining.begin(), m_closedWhileDraining.end(), owner) != m_closedWhileDraining.end();
    m_closedWhileDraining.clear();
    return owner == nullptr || !closed;
}

CFaxHostConversation::HostRequest& CFaxHostConversation::KeepRequest(int code, const QByteArray& key,
                                                                     CHostReplyDocument* owner)
{
    HostRequest request;
    request.code = code;
    request.key = HostKey(key);
    request.owner = owner;
    // Behind a program that went silent and still runs, a request waits
    // for it (its bound starts again when the program is heard); the user
    // hears of the wait once its own bound passes.
    request.waiting = m_programSilent;
    request.deadline = std::chrono::steady_clock::now() + m_requestBound;
    m_outstanding.push_back(request);
    m_readFailed = false;
    return m_outstanding.back();
}

bool CFaxHostConversation::WriteHostRequest(int code, const QByteArray& field, const QByteArray& key, char flag,
                                            const std::optional<QByteArray>& payload)
{
    const QByteArray header = BuildRequestHeader(code, field, key, flag);
    QByteArray converted(header.size(), '\0');
    const int convertedLength = TranslateToHost(header.constData(), converted.data(), static_cast<int>(header.size()));
    // Never written without its header: the host could not tell what it is.
    if (convertedLength <= 0)
        return false;
    converted.truncate(convertedLength);
    QByteArray entry = converted;
    if (payload)
        entry += *payload;
    else
        entry += QByteArray(m_recordLength + 1, '\x40');
    if (entry.size() > kDqMaxEntryLength)
        return false;
    std::copy(entry.begin(), entry.end(), m_writeBuffer.begin());
    const unsigned attached =
        cwbDQ_SetData(m_writeData, m_writeBuffer.data(), static_cast<unsigned long>(entry.size()));
    if (attached != kCwbOk) {
        ShowHostError(attached);
        return false;
    }
    // A write that failed is a failed request, even after its message. A
    // send queue gone on the host is not shown: the request makes both
    // queues again.
    bool gone = false;
    const StepOutcome written = Repeating(
        [&] {
            const unsigned result = cwbDQ_Write(m_sendHandle, m_writeData, true, m_errorHandle);
            gone = result == kCwbNotFound;
            return gone ? kCwbOk : result;
        },
        true);
    if (gone) {
        LoseQueues();
        return false;
    }
    return written == StepOutcome::Done;
}
