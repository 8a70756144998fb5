// The bound of silence on each request, and the requests dropped or
// abandoned when it passes.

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

void CFaxHostConversation::CheckRequestBounds()
{
    const auto now = std::chrono::steady_clock::now();
    if (!m_programSilent) {
        // A program that answers other requests and has left an abandoned
        // one unanswered for a whole bound more has lost it: the request
        // held behind it goes, rather than wait for ever.
        for (const HostRequest& request : m_outstanding) {
            if (!request.held || request.deadline > now)
                continue;
            const QByteArray key = request.key;
            const auto lost = std::remove_if(m_abandoned.begin(), m_abandoned.end(),
                                             [&](const HostRequest& abandoned) { return abandoned.key == key; });
            if (lost != m_abandoned.end())
                qCInfo(lcHostConversation, "abandoned request given up: key \"%s\"", key.constData());
            m_abandoned.erase(lost, m_abandoned.end());
        }
    }
    const auto silent = std::find_if(m_outstanding.begin(), m_outstanding.end(), [&](const HostRequest& request) {
        return !request.waiting && !request.held && request.deadline <= now;
    });
    if (silent == m_outstanding.end()) {
        // Waiting on a program that still runs: said once, and the request
        // stays, so its answer is still taken when the program is free. The
        // one box speaks for every request waiting at that moment.
        const auto late = std::find_if(m_outstanding.begin(), m_outstanding.end(), [&](const HostRequest& request) {
            // A held one whose key is free goes out at once: nothing to say.
            return (request.waiting || (request.held && KeyOut(request.key, false))) && !request.waitTold
                   && request.deadline <= now;
        });
        if (late != m_outstanding.end()) {
            const QString what = HostRequestDescription(late->code, late->key);
            for (HostRequest& request : m_outstanding)
                request.waitTold = request.waitTold || request.waiting || request.held;
            // Replies are read under the box: once the requests it speaks
            // for no longer wait, it closes by itself.
            const auto closer = std::make_shared<PromptBoxCloser>();
            m_waitBox = closer;
            Prompts().MessageBox(QString::fromLatin1(kMsgRequestWaits).arg(m_remoteProgram, what), {},
                                 MB_OK | MB_ICONEXCLAMATION, *closer);
            if (m_waitBox == closer)
                m_waitBox.reset();
        }
        return;
    }
    const QString what = HostRequestDescription(silent->code, silent->key);
    if (ProgramJobActive() == false) {
        TellProgramEnded(what);
        return;
    }
    // The program may answer them yet: kept, so that their answers are
    // never taken for a newer request's. The box speaks for the requests
    // held behind them too.
    for (HostRequest& request : m_outstanding)
        request.waitTold = request.waitTold || request.held;
    DropAllRequests(DropMode::Abandon);
    Prompts().MessageBox(QString::fromLatin1(kMsgProgramSilent).arg(m_remoteProgram, what), {},
                         MB_OK | MB_ICONEXCLAMATION);
}

void CFaxHostConversation::CloseWaitBoxIfServed()
{
    if (!m_waitBox)
        return;
    const bool stillWaits = std::any_of(m_outstanding.begin(), m_outstanding.end(), [](const HostRequest& request) {
        return request.waitTold && (request.waiting || request.held);
    });
    if (!stillWaits)
        std::exchange(m_waitBox, {})->Close();
}

void CFaxHostConversation::TellProgramEnded(const QString& what)
{
    // It ended (nothing more comes): what it left cut is shown as cut, and
    // the next request starts one again.
    ForgetEndedProgram();
    Prompts().MessageBox(QString::fromLatin1(kMsgProgramEnded).arg(m_remoteProgram, what), {},
                         MB_OK | MB_ICONEXCLAMATION);
}

void CFaxHostConversation::LookForEndedProgram(std::chrono::steady_clock::time_point now)
{
    // Only a program whose job this client knows, quiet for a while with a
    // request out, and looked at no oftener than the job look's interval.
    if (m_programSilent || !m_hostRunning || m_programJob.isEmpty() || now - m_lastJobLook < kJobLookInterval)
        return;
    // A request's bound runs from the program's last word on it.
    const auto asked = std::find_if(m_outstanding.begin(), m_outstanding.end(), [&](const HostRequest& request) {
        return !request.held && now - (request.deadline - m_requestBound) >= kJobLookInterval;
    });
    if (asked == m_outstanding.end())
        return;
    m_lastJobLook = now;
    // The host says its job ended: the requests out will never be
    // answered, and the user need not wait for their bound to learn it.
    if (ProgramJobActive() == false)
        TellProgramEnded(HostRequestDescription(asked->code, asked->key));
}

void CFaxHostConversation::DropAllRequests(DropMode mode)
{
    std::deque<HostRequest> dropped;
    std::deque<HostRequest> kept;
    for (HostRequest& request : m_outstanding) {
        // A held request went to no program: it waits on the abandoned ones
        // of its key, or goes to whichever program serves next.
        if (request.held)
            kept.push_back(std::move(request));
        else
            dropped.push_back(std::move(request));
    }
    m_outstanding = std::move(kept);
    // An answer a drain took for a request dropped since is not heard after
    // its document was told of the drop.
    std::erase_if(m_deliveries, [&](const Delivery& delivery) {
        return std::any_of(dropped.begin(), dropped.end(), [&](const HostRequest& request) {
            return request.key == delivery.key && OwnerOf(request) == delivery.document;
        });
    });
    if (mode == DropMode::Abandon) {
        for (HostRequest request : dropped) {
            request.lateOwner = OwnerOf(request);
            request.revivable = true;
            request.owner = nullptr;
            request.orphaned = true;
            m_abandoned.push_back(request);
        }
    } else {
        ForgetAbandoned();
    }
    // Whatever comes late is dropped as answering nothing; the program is
    // looked at before the next request (LookAtSilentProgram).
    if (m_hostRunning && !std::exchange(m_programSilent, true) && m_queueDocument != nullptr)
        m_queueDocument->OnProgramSilent();
    for (const HostRequest& request : dropped) {
        CHostReplyDocument* owner = OwnerOf(request);
        // A document an earlier one's box let close is gone.
        if (!KnownDocument(owner))
            continue;
        if (CallDocument(owner, [&] { return owner->OnRequestFault(request.code, request.key, true); }) == 0)
            CloseDocument(owner);
    }
}

bool CFaxHostConversation::TakeAbandonedReply(int code, const QByteArray& key)
{
    const auto found = std::find_if(m_abandoned.begin(), m_abandoned.end(),
                                    [&](const HostRequest& request) { return Answers(request, code, key); });
    if (found == m_abandoned.end())
        return false;
    if (code == kHostOpen || code == kHostEndOfReplies)
        m_abandoned.erase(found);
    ++m_droppedReplies;
    qCInfo(lcHostConversation, "late reply to an abandoned request taken: code %d key \"%s\"", code, key.constData());
    return true;
}

bool CFaxHostConversation::ReviveAbandoned(int code, const QByteArray& key)
{
    const auto found = std::find_if(m_abandoned.begin(), m_abandoned.end(),
                                    [&](const HostRequest& request) { return Answers(request, code, key); });
    if (found == m_abandoned.end())
        return false;
    CHostReplyDocument* owner = found->lateOwner;
    const bool newerAsked = std::any_of(m_outstanding.begin(), m_outstanding.end(), [&](const HostRequest& request) {
        return request.code != kHostOpen && request.key == found->key;
    });
    const bool revived = std::exchange(found->revivable, false) && KnownDocument(owner) && !newerAsked
                         && owner->OnRequestRevived(found->code, found->key);
    if (!revived)
        return false;
    HostRequest request = *found;
    m_abandoned.erase(found);
    request.owner = owner;
    request.orphaned = false;
    request.lateOwner = nullptr;
    request.deadline = std::chrono::steady_clock::now() + m_requestBound;
    // Older than every request sent since.
    m_outstanding.push_front(request);
    qCInfo(lcHostConversation, "late answer to a dropped request taken by its document: code %d key \"%s\"", code,
           key.constData());
    return true;
}

void CFaxHostConversation::ForgetAbandoned()
{
    m_abandoned.clear();
}
