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

Q_LOGGING_CATEGORY(lcHostConversation, "kwvd.faxclient.host")

using faxhost::Narrow;

CFaxHostConversation::CFaxHostConversation() : m_readBuffer(kReadBufferLength, 0), m_writeBuffer(kDqMaxEntryLength, 0)
{}

CFaxHostConversation::~CFaxHostConversation()
{
    if (m_receiveHandle)
        cwbDQ_Close(m_receiveHandle);
    if (m_sendHandle)
        cwbDQ_Close(m_sendHandle);
    if (m_readData)
        cwbDQ_DeleteData(m_readData);
    if (m_writeData)
        cwbDQ_DeleteData(m_writeData);
    DeleteConverters();
    if (m_errorHandle)
        cwbSV_DeleteErrHandle(m_errorHandle);
}

void CFaxHostConversation::CopySettings(const ConversationSettings& settings)
{
    m_systemName = settings.systemName;
    m_library = settings.library;
    m_remoteProgram = settings.remoteProgram;
    m_sendQueue = settings.sendQueue;
    m_receiveQueue = settings.receiveQueue;
    m_dqWaitTime = settings.dqWaitTime;
    m_maxIdle = settings.maxIdle;
    if (m_frame)
        m_sharedFolder = m_frame->SharedFolder();
}

void CFaxHostConversation::AddFaxDocument(CHostReplyDocument* document)
{
    if (document && std::find(m_faxDocuments.begin(), m_faxDocuments.end(), document) == m_faxDocuments.end())
        m_faxDocuments.push_back(document);
}

void CFaxHostConversation::RemoveFaxDocument(CHostReplyDocument* document)
{
    m_faxDocuments.erase(std::remove(m_faxDocuments.begin(), m_faxDocuments.end(), document), m_faxDocuments.end());
    ForgetOwner(document);
}

void CFaxHostConversation::ClearQueueDocument()
{
    ForgetOwner(m_queueDocument);
    m_queueDocument = nullptr;
}

void CFaxHostConversation::ForgetOwner(CHostReplyDocument* document)
{
    if (document == nullptr)
        return;
    // Its requests stay until their end, so their replies are not strays.
    for (HostRequest& request : m_outstanding) {
        if (request.owner == document) {
            request.owner = nullptr;
            request.orphaned = true;
        }
    }
    for (HostRequest& request : m_abandoned) {
        if (request.lateOwner == document)
            request.lateOwner = nullptr;
    }
    std::erase_if(m_deliveries, [&](const Delivery& delivery) { return delivery.document == document; });
}

// ---------------------------------------------------------------------------
// Error display

void CFaxHostConversation::RenewErrorHandle()
{
    if (m_errorHandle)
        cwbSV_DeleteErrHandle(m_errorHandle);
    m_errorHandle = 0;
    cwbSV_CreateErrHandle(&m_errorHandle);
}

int CFaxHostConversation::ShowHostError(unsigned result)
{
    m_lastResult = result;
    char probe[1] = {0};
    unsigned long needed = 0;
    const unsigned asked = cwbSV_GetErrText(m_errorHandle, probe, sizeof probe, &needed);
    if (asked == kCwbInvalidHandle)
        return 2;
    if (asked != kCwbTargetTooSmall)
        return 1;
    std::vector<char> text(needed + 1, '\0');
    unsigned long again = 0;
    if (cwbSV_GetErrText(m_errorHandle, text.data(), static_cast<unsigned long>(text.size()), &again) != kCwbOk)
        return 1;
    // The layer keeps a handle's messages until it goes: a fresh handle, so
    // the next failure shows only its own.
    RenewErrorHandle();
    if (result == kCwbSystemUnreachable && std::exchange(m_unreachableTold, false))
        return 0;
    Prompts().MessageBox(kwvd::FromCp1252(std::string_view(text.data(), std::strlen(text.data()))), {}, MB_OK);
    return 0;
}

CFaxHostConversation::StepOutcome CFaxHostConversation::Once(unsigned result)
{
    if (result == kCwbOk)
        return StepOutcome::Done;
    const int answer = ShowHostError(result);
    return answer == 2 || answer == 3 ? StepOutcome::Failed : StepOutcome::Done;
}

CFaxHostConversation::StepOutcome CFaxHostConversation::Repeating(const std::function<unsigned()>& call,
                                                                  bool failOnShown)
{
    for (int attempt = 0; attempt < kMostTries; ++attempt) {
        const unsigned result = call();
        if (result == kCwbOk)
            return StepOutcome::Done;
        const int answer = ShowHostError(result);
        if (answer == 2 || answer == 3)
            return StepOutcome::Failed;
        if (answer == 0)
            return failOnShown ? StepOutcome::Failed : StepOutcome::Done;
    }
    return StepOutcome::Failed;
}

void CFaxHostConversation::ShowStatus(const char* text)
{
    if (m_frame == nullptr)
        return;
    // What a document said of its wait comes back once these words go.
    if (!std::exchange(m_statusShown, true))
        m_statusBefore = m_frame->CurrentMessage();
    m_frame->ShowMessage(QString::fromLatin1(text), kStatusIconHost);
}

void CFaxHostConversation::ClearStatus()
{
    m_statusShown = false;
    if (m_frame)
        m_frame->ShowMessage(QString(), 0);
}

void CFaxHostConversation::ClearOwnStatus()
{
    // What a document said of its own wait (the details asked for, an
    // update) stays while another request goes out.
    if (!m_statusShown || m_frame == nullptr)
        return;
    m_statusShown = false;
    if (m_statusBefore.isEmpty())
        m_frame->ShowMessage(QString(), 0);
    else
        m_frame->ShowMessage(m_statusBefore, kStatusIconHost);
}

// ---------------------------------------------------------------------------
// Code pages

void CFaxHostConversation::DeleteConverters()
{
    if (m_hostToPc)
        cwbNL_DeleteConverter(m_hostToPc, 0);
    if (m_pcToHost)
        cwbNL_DeleteConverter(m_pcToHost, 0);
    m_hostToPc = 0;
    m_pcToHost = 0;
}

bool CFaxHostConversation::CreateConverters()
{
    if (!m_errorHandle && cwbSV_CreateErrHandle(&m_errorHandle) != kCwbOk) {
        m_errorHandle = 0;
        return false;
    }
    return CreateConvertersFor(m_systemName, true);
}

bool CFaxHostConversation::CreateConvertersFor(const QString& systemName, bool fallBackToDefault)
{
    DeleteConverters();
    unsigned long pcCodePage = 0;
    if (Once(cwbNL_GetPCCodePage(&pcCodePage)) == StepOutcome::Failed)
        return false;
    unsigned long ccsid = 0;
    unsigned result = cwbNL_GetHostCCSID(Narrow(systemName).c_str(), &ccsid, m_errorHandle);
    if (result == kCwbUnknownSystem && fallBackToDefault) {
        // A fresh profile has no system yet, or the one it named was
        // removed: the client starts on the layer's default system, and the
        // system is chosen with the first request.
        m_systemName.clear();
        RenewErrorHandle();
        char name[256] = {0};
        unsigned long needed = 0;
        if (cwbCO_GetDefaultSysName(name, 255, &needed, m_errorHandle) == kCwbOk) {
            result = cwbNL_GetHostCCSID(name, &ccsid, m_errorHandle);
            if (result == kCwbDefaultCcsid)
                result = kCwbOk;
        } else {
            ccsid = 37;
            result = kCwbOk;
        }
        if (result == kCwbOk)
            RenewErrorHandle();
    }
    if (result == kCwbDefaultCcsid) {
        RenewErrorHandle();
        Prompts().MessageBox(QString::fromLatin1(kMsgDefaultCodePage), {}, MB_OK);
        result = kCwbOk;
    }
    if (result != kCwbOk) {
        RenewErrorHandle();
        QString text = QString::fromLatin1(kMsgNoTranslation);
        if (result == kCwbInvalidCcsid)
            text += QString::fromLatin1(kMsgInvalidCcsid);
        Prompts().MessageBox(text, {}, MB_OK);
        return false;
    }
    unsigned long hostCodePage = 0;
    if (Once(cwbNL_GetCodePageOfCCSID(ccsid, &hostCodePage, m_errorHandle)) == StepOutcome::Failed)
        return false;
    if (Once(cwbNL_CreateConverterEx(hostCodePage, pcCodePage, kCwbNlPlain, &m_hostToPc, m_errorHandle))
        == StepOutcome::Failed)
        return false;
    return Once(cwbNL_CreateConverterEx(pcCodePage, hostCodePage, kCwbNlPlain, &m_pcToHost, m_errorHandle))
           != StepOutcome::Failed;
}

int CFaxHostConversation::Convert(cwbNL_Converter converter, const char* source, char* target, int length)
{
    if (length <= 0)
        return 0;
    unsigned long converted = 0;
    const unsigned result =
        cwbNL_Convert(converter, static_cast<unsigned long>(length), static_cast<unsigned long>(length), source, target,
                      &converted, nullptr, m_errorHandle);
    if (result == kCwbSubstituted) {
        // Converted with substitutes: as good as converted, and its message
        // is not the next failure's.
        RenewErrorHandle();
        return static_cast<int>(converted);
    }
    if (result != kCwbOk) {
        ShowHostError(result);
        return 0;
    }
    return static_cast<int>(converted);
}

int CFaxHostConversation::TranslateToHost(const char* source, char* target, int length)
{
    return Convert(m_pcToHost, source, target, length);
}

int CFaxHostConversation::TranslateFromHost(const char* source, char* target, int length)
{
    return Convert(m_hostToPc, source, target, length);
}

// ---------------------------------------------------------------------------
// The end

void CFaxHostConversation::StopHostConversation()
{
    ForgetAbandoned();
    if (m_queuesOpen && m_sendHandle)
        WriteHostRequest(kHostStop, {}, {}, 'N', std::nullopt);
    m_queuesOpen = false;
    if (m_receiveHandle && cwbDQ_Close(m_receiveHandle) != kCwbOk)
        ShowHostError(m_lastResult);
    if (m_sendHandle && cwbDQ_Close(m_sendHandle) != kCwbOk)
        ShowHostError(m_lastResult);
    m_receiveHandle = 0;
    m_sendHandle = 0;
    for (cwbDQ_Data* data : {&m_readData, &m_writeData}) {
        if (*data) {
            const unsigned result = cwbDQ_DeleteData(*data);
            if (result != kCwbOk)
                ShowHostError(result);
        }
        *data = 0;
    }
    DeleteConverters();
    if (m_errorHandle)
        cwbSV_DeleteErrHandle(m_errorHandle);
    m_errorHandle = 0;
}

// ---------------------------------------------------------------------------
// Idle

bool CFaxHostConversation::OnIdle(long idleCount)
{
    bool more = false;
    if (m_queueDocument && m_queueDocument->OnIdlePass(idleCount))
        more = true;
    // A copy: an idle pass may close its document.
    const std::vector<CHostReplyDocument*> faxDocuments = m_faxDocuments;
    for (CHostReplyDocument* document : faxDocuments) {
        if (document->OnIdlePass(idleCount))
            more = true;
    }
    return ReadPass() || more;
}

bool CFaxHostConversation::ReadPass()
{
    // The opening probe reads for itself.
    if (m_probing)
        return true;
    // What a drain took, before anything newer is read.
    DeliverTaken();
    if (!m_receiveHandle || m_readFailed) {
        // Requests held for a program that went (its queues with it, or a
        // read that failed) go out now: their write makes what is needed.
        if (HeldRequests() == 0)
            return false;
        ReleaseHeldRequests();
        CloseWaitBoxIfServed();
        return !m_outstanding.empty();
    }
    const auto now = std::chrono::steady_clock::now();
    if (m_outstanding.empty()) {
        // Nothing asked: whatever stands in the queue answers nothing and is
        // taken off now, without waiting.
        const bool tookMessage = ReceiveHostMessage(0);
        ++m_idleReads;
        m_lastIdleRead = now;
        m_lastReadTookMessage = tookMessage;
        CloseWaitBoxIfServed();
        return tookMessage || !m_outstanding.empty();
    }
    // The passes are counted down, but a pass comes only every so often: an
    // answer waits no longer than the longest gap.
    if (m_idleCountdown > 0 && now - m_lastIdleRead < kLongestReadGap) {
        --m_idleCountdown;
        return true;
    }
    const bool tookMessage = ReceiveHostMessage(0);
    ++m_idleReads;
    m_lastIdleRead = now;
    m_lastReadTookMessage = tookMessage;
    // Silence is a passed bound with nothing in the queue: replies that
    // waited there (while a modal window was open) are read first.
    if (!tookMessage)
        CheckRequestBounds();
    if (!tookMessage)
        LookForEndedProgram(now);
    if (!tookMessage && m_programSilent && now - m_lastJobLook >= kJobLookInterval) {
        // Requests wait on a silent program: when its job ended they never
        // get an answer, and the next request starts a new one.
        m_lastJobLook = now;
        if (ProgramJobActive() == false)
            LookAtSilentProgram();
    }
    // A reply may have ended the request a held one waited for.
    ReleaseHeldRequests();
    CloseWaitBoxIfServed();
    if (tookMessage)
        m_idleInterval = 1;
    else if (m_idleInterval < m_maxIdle)
        m_idleInterval *= 2;
    // After a message the next pass reads again: an answer of many replies
    // is not read at half the passes.
    m_idleCountdown = tookMessage ? 0 : m_idleInterval;
    return true;
}
