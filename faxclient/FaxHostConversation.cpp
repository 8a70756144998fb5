#include "faxclient/FaxHostConversation.h"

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

namespace {

std::string Narrow(const QString& text)
{
    return kwvd::ToCp1252(text);
}

// The host's longest command text the client builds.
constexpr int kMostCommandLength = 355;

} // namespace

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

void CFaxHostConversation::ClearStatus()
{
    if (m_frame)
        m_frame->ShowMessage(QString(), 0);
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
    bool held = false;
    // Queues found gone on the way (by the drain or the write) are made
    // again once for this request, as at the next request.
    for (int attempt = 0;; ++attempt) {
        if (m_queuesLost && !ForgetLostQueues()) {
            ClearStatus();
            return false;
        }
        if (!m_queuesOpen) {
            if (m_frame)
                m_frame->ShowMessage(QString::fromLatin1(kMsgCreatingQueues), kStatusIconHost);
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
    ClearStatus();
    HostRequest& kept = KeepRequest(code, key, owner);
    if (held) {
        kept.held = true;
        kept.field = field;
        kept.rawKey = key;
        kept.flag = flag;
        kept.payload = payload;
    }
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

bool CFaxHostConversation::SelectHostSystem()
{
    cwbCO_SysListHandle list = 0;
    const unsigned created = cwbCO_CreateSysListHandle(&list, m_errorHandle);
    if (created != kCwbOk && Once(created) == StepOutcome::Failed)
        return false;
    struct ListGuard
    {
        cwbCO_SysListHandle list;
        ~ListGuard()
        {
            if (list)
                cwbCO_DeleteSysListHandle(list);
        }
    } guard{list};
    unsigned long size = 0;
    if (cwbCO_GetSysListSize(list, &size) != kCwbOk)
        return false;
    QString chosen;
    if (size == 0) {
        Prompts().MessageBox(QString::fromLatin1(kMsgNoSystem), {}, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    if (size == 1) {
        char name[256] = {0};
        unsigned long needed = 0;
        const unsigned result = cwbCO_GetDefaultSysName(name, 255, &needed, m_errorHandle);
        if (result != kCwbOk && Once(result) == StepOutcome::Failed)
            return false;
        chosen = kwvd::FromCp1252(std::string_view(name, std::strlen(name)));
    } else {
        const std::optional<QString> picked = m_frame ? m_frame->SelectSystem() : std::nullopt;
        if (!picked || picked->isEmpty())
            return false;
        chosen = *picked;
    }
    if (chosen.isEmpty())
        return false;
    m_systemName = chosen;
    if (m_frame) {
        m_frame->SetSystemName(m_systemName);
        m_sharedFolder = m_frame->SharedFolder();
    }
    // The converters were made for the start-up system; the host chosen now
    // may use another CCSID.
    return CreateConvertersFor(m_systemName, false);
}

bool CFaxHostConversation::OpenDataQueues()
{
    // A second opening (after one that failed half-way) starts afresh.
    for (cwbDQ_QueueHandle* handle : {&m_sendHandle, &m_receiveHandle}) {
        if (*handle)
            cwbDQ_Close(*handle);
        *handle = 0;
    }
    for (cwbDQ_Data* data : {&m_writeData, &m_readData}) {
        if (*data)
            cwbDQ_DeleteData(*data);
        *data = 0;
    }

    cwbDQ_Attr attributes = 0;
    cwbDQ_CreateAttr(&attributes);
    cwbDQ_SetMaxRecLen(attributes, kDqMaxEntryLength);
    cwbDQ_SetForceToDisk(attributes, true);
    cwbDQ_SetRecordSender(attributes, false);
    cwbDQ_SetDescription(attributes, kQueueDescription);
    struct AttributeGuard
    {
        cwbDQ_Attr attributes;
        ~AttributeGuard() { cwbDQ_DeleteAttr(attributes); }
    } attributeGuard{attributes};

    cwbDQ_CreateData(&m_writeData);
    cwbDQ_CreateData(&m_readData);
    cwbDQ_SetConvert(m_writeData, false);
    cwbDQ_SetConvert(m_readData, false);
    const unsigned attached =
        cwbDQ_SetData(m_readData, m_readBuffer.data(), static_cast<unsigned long>(m_readBuffer.size()));
    if (attached != kCwbOk && Once(attached) == StepOutcome::Failed)
        return false;

    const QByteArray letters = GetUniqueDqName(m_sharedFolder + QString::fromLatin1(kUniqueNamesFile));
    if (letters.isEmpty())
        return false;
    m_sendQueue = QString::fromLatin1(letters) + u'I';
    m_receiveQueue = QString::fromLatin1(letters) + u'O';
    const std::string system = Narrow(m_systemName);
    const std::string library = Narrow(m_library);
    const std::string sendQueue = Narrow(m_sendQueue);
    const std::string receiveQueue = Narrow(m_receiveQueue);

    bool existed = false;
    const auto create = [&](const std::string& queue) {
        return [&, queue]() -> unsigned {
            const unsigned result =
                cwbDQ_Create(queue.c_str(), library.c_str(), system.c_str(), attributes, m_errorHandle);
            if (result != kCwbQueueExists)
                return result;
            existed = true;
            RenewErrorHandle();
            return kCwbOk;
        };
    };
    const auto open = [&](const std::string& queue, cwbDQ_QueueHandle* handle) {
        return [&, queue, handle]() -> unsigned {
            return cwbDQ_Open(queue.c_str(), library.c_str(), system.c_str(), handle, m_errorHandle);
        };
    };

    // A failure shown ends the opening: the steps after it would only meet
    // it again (a host that cannot be reached says so once).
    if (Repeating(create(sendQueue), true) == StepOutcome::Failed)
        return false;
    // Asked at start-up only: queues found again when they are made after a
    // loss are this client's own, and the probe finds who serves them.
    if (existed && !m_queuesMadeBefore
        && Prompts().MessageBox(QString::fromLatin1(kMsgQueuesActive), {}, MB_OKCANCEL) != IDOK)
        return false;
    if (Repeating(open(sendQueue, &m_sendHandle), true) == StepOutcome::Failed)
        return false;
    if (Repeating(create(receiveQueue), true) == StepOutcome::Failed)
        return false;
    if (Repeating(open(receiveQueue, &m_receiveHandle), true) == StepOutcome::Failed)
        return false;

    // A program from an earlier run may still serve these queues.
    m_probeFirst = m_probeFirst || existed;
    m_queuesMadeBefore = true;
    return true;
}

void CFaxHostConversation::ClearQueue(cwbDQ_QueueHandle handle)
{
    Repeating([this, handle]() -> unsigned { return cwbDQ_Clear(handle, m_errorHandle); });
}

bool CFaxHostConversation::EnsureHostProgram()
{
    if (m_probeFirst) {
        m_probeFirst = false;
        ClearQueue(m_receiveHandle);
        ClearQueue(m_sendHandle);
        m_hostRunning = ProbeHostProgram();
    }
    if (!WriteHostRequest(kHostOpen, {}, {}, 'N', std::nullopt))
        return false;
    KeepRequest(kHostOpen, {}, nullptr);
    if (m_hostRunning)
        return true;
    if (m_frame)
        m_frame->ShowMessage(QString::fromLatin1(kMsgStartingProgram), kStatusIconHost);
    if (!StartHostProgram()) {
        // Nobody will read the opening request: it goes, and the next
        // request starts afresh.
        m_outstanding.erase(std::remove_if(m_outstanding.begin(), m_outstanding.end(),
                                           [](const HostRequest& request) { return request.code == kHostOpen; }),
                            m_outstanding.end());
        ClearQueue(m_sendHandle);
        return false;
    }
    m_hostRunning = true;
    return true;
}

bool CFaxHostConversation::ProbeHostProgram()
{
    if (!WriteHostRequest(kHostOpen, {}, {}, 'N', std::nullopt))
        return false;
    m_probing = true;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(m_probeWaitSeconds);
    bool answered = false;
    while (!answered) {
        unsigned long length = 0;
        const unsigned read = ReadEntry(0, &length);
        if (read == kCwbOk && static_cast<long>(length) > kDqReplyHeaderLength) {
            const char* bytes = reinterpret_cast<const char*>(m_readBuffer.data());
            QByteArray header(kDqReplyHeaderLength, '\0');
            const int converted = TranslateFromHost(bytes, header.data(), kDqReplyHeaderLength);
            header.truncate(std::max(converted, 0));
            if (ParseReplyHeader(header).code == kHostOpen) {
                if (m_recordLength == 0)
                    m_recordLength = static_cast<int>(length) - kDqReplyHeaderLength;
                ParseHostHandshake(
                    QByteArray(bytes + kDqReplyHeaderLength, static_cast<qsizetype>(length) - kDqReplyHeaderLength));
                answered = true;
            } else {
                DropReply("no request before the probe", header);
            }
            continue;
        }
        if (read != kCwbOk && read != kCwbNoData && read != kCwbTargetTooSmall)
            break;
        if (read == kCwbOk || read == kCwbTargetTooSmall)
            continue;
        if (std::chrono::steady_clock::now() >= deadline)
            break;
        if (m_waitPump)
            m_waitPump(kProbeSliceMs);
        else
            QThread::msleep(kProbeSliceMs);
    }
    m_probing = false;
    if (answered)
        return true;
    // The probe still in the send queue: nobody reads it. Taken: a program
    // took it and answers late; its answer is that program's handshake.
    const unsigned result = cwbDQ_Read(m_sendHandle, m_readData, 0, m_errorHandle);
    RenewErrorHandle();
    if (result == kCwbOk || result == kCwbTargetTooSmall) {
        ClearQueue(m_sendHandle);
        return false;
    }
    KeepRequest(kHostOpen, {}, nullptr);
    return true;
}

bool CFaxHostConversation::StartHostProgram()
{
    Prompts().BeginWaitCursor();
    struct CursorGuard
    {
        ~CursorGuard() { Prompts().EndWaitCursor(); }
    } cursorGuard;
    const QString command =
        QStringLiteral("CALL PGM(%1) PARM(%2 %3)").arg(m_remoteProgram, m_sendQueue, m_receiveQueue);
    if (command.size() > kMostCommandLength)
        return false;
    cwbCO_SysHandle system = 0;
    const unsigned made = cwbCO_CreateSystem(Narrow(m_systemName).c_str(), &system);
    if (made != kCwbOk) {
        Once(made);
        return false;
    }
    struct SystemGuard
    {
        cwbCO_SysHandle system;
        ~SystemGuard() { cwbCO_DeleteSystem(system); }
    } systemGuard{system};
    cwbRC_SysHandle connection = 0;
    const unsigned started = cwbRC_StartSysEx(system, &connection, m_errorHandle);
    if (started != kCwbOk) {
        // Without a connection no command can run, whatever the display said.
        Once(started);
        return false;
    }
    const unsigned ran = cwbRC_RunCmd(connection, Narrow(command).c_str(), m_errorHandle);
    // A program that did not start serves nothing: said once, with the
    // host's reason, and the request fails.
    const QString reason = ran == kCwbOk ? QString() : TakeHostErrorText();
    // Its job tells later whether it still runs.
    char job[64] = {0};
    unsigned long needed = 0;
    m_programJob.clear();
    if (ran == kCwbOk && cwbRC_GetStartedJob(connection, job, sizeof job, &needed) == kCwbOk)
        m_programJob = QString::fromLatin1(job);
    const unsigned stopped = cwbRC_StopSys(connection);
    if (ran != kCwbOk) {
        Prompts().MessageBox(QString::fromLatin1(kMsgProgramNotStarted).arg(m_remoteProgram, reason), {},
                             MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    return stopped == kCwbOk || Once(stopped) != StepOutcome::Failed;
}

QString CFaxHostConversation::TakeHostErrorText()
{
    char probe[1] = {0};
    unsigned long needed = 0;
    QString text;
    if (cwbSV_GetErrText(m_errorHandle, probe, sizeof probe, &needed) == kCwbTargetTooSmall) {
        std::vector<char> buffer(needed + 1, '\0');
        unsigned long again = 0;
        if (cwbSV_GetErrText(m_errorHandle, buffer.data(), static_cast<unsigned long>(buffer.size()), &again) == kCwbOk)
            text = kwvd::FromCp1252(std::string_view(buffer.data(), std::strlen(buffer.data())));
    }
    RenewErrorHandle();
    return text;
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

void CFaxHostConversation::LoseQueues()
{
    m_queuesLost = true;
    CloseQueueHandles();
    qCInfo(lcHostConversation, "a data queue is gone; both are made again by the next request");
    // What the user asked and never heard the end of (an update the host
    // may have taken among them) is said once; the poll asks again anyway.
    const auto asked = std::find_if(m_outstanding.begin(), m_outstanding.end(),
                                    [](const HostRequest& request) { return request.code != kHostMonitorPoll; });
    const QString what = asked == m_outstanding.end() ? QString() : HostRequestDescription(asked->code, asked->key);
    DropAllRequests();
    if (!what.isEmpty())
        Prompts().MessageBox(QString::fromLatin1(kMsgQueuesLost).arg(m_remoteProgram, what), {},
                             MB_OK | MB_ICONEXCLAMATION);
}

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
    const int kept = CallDocument(document, [&] {
        document->OnUnansweredReply(reply, key, body);
        return 1;
    });
    if (kept == 0)
        CloseDocument(document);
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
            Prompts().MessageBox(QString::fromLatin1(kMsgUserNotRegistered), {}, MB_OK);
            m_outstanding.clear();
            ForgetAbandoned();
            m_hostRunning = false;
            m_probeFirst = true;
            CloseQueueDocument();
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
    if (CallDocument(owner, [&] { return owner->OnHostMessage(reply.code, header, body); }) == 0)
        CloseDocument(owner);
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
            Prompts().MessageBox(QString::fromLatin1(kMsgRequestWaits).arg(m_remoteProgram, what), {},
                                 MB_OK | MB_ICONEXCLAMATION);
        }
        return;
    }
    const QString what = HostRequestDescription(silent->code, silent->key);
    if (ProgramJobActive() == false) {
        // It ended (nothing more comes): what it left cut is shown as cut,
        // and the next request starts one again.
        ForgetEndedProgram();
        Prompts().MessageBox(QString::fromLatin1(kMsgProgramEnded).arg(m_remoteProgram, what), {},
                             MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // The program may answer them yet: kept, so that their answers are
    // never taken for a newer request's.
    DropAllRequests(DropMode::Abandon);
    Prompts().MessageBox(QString::fromLatin1(kMsgProgramSilent).arg(m_remoteProgram, what), {},
                         MB_OK | MB_ICONEXCLAMATION);
}

void CFaxHostConversation::DropAllRequests(DropMode mode)
{
    std::deque<HostRequest> dropped;
    std::deque<HostRequest> kept;
    for (HostRequest& request : m_outstanding) {
        // A held request waits on the abandoned ones of its key.
        if (request.held && mode == DropMode::Abandon)
            kept.push_back(std::move(request));
        else
            dropped.push_back(std::move(request));
    }
    m_outstanding = std::move(kept);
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

void CFaxHostConversation::ProgramHeard()
{
    m_programSilent = false;
    // The requests that waited on it get their bound from now.
    const auto deadline = std::chrono::steady_clock::now() + m_requestBound;
    for (HostRequest& request : m_outstanding) {
        if (request.waiting)
            request.deadline = deadline;
        request.waiting = false;
    }
    if (m_queueDocument != nullptr)
        m_queueDocument->OnProgramHeard();
}

void CFaxHostConversation::LookAtSilentProgram()
{
    if (!m_programJob.isEmpty()) {
        const std::optional<bool> active = ProgramJobActive();
        // Still running, or not known to have ended: a second program on
        // the same queues would split their requests; the request waits.
        if (!active || *active)
            return;
        ForgetEndedProgram();
        return;
    }
    // A program this client did not start (found by the probe): looked for
    // again with the probe.
    m_programSilent = false;
    m_hostRunning = false;
    m_probeFirst = true;
}

void CFaxHostConversation::ForgetEndedProgram()
{
    // A new program on emptied queues.
    m_programSilent = false;
    m_hostRunning = false;
    m_programJob.clear();
    DropAllRequests();
    // A program the operator started meanwhile is found by the probe.
    m_probeFirst = true;
    // What it left unread or unanswered goes; queues gone with it are
    // made again by the next request.
    for (const cwbDQ_QueueHandle handle : {m_receiveHandle, m_sendHandle}) {
        if (m_queuesOpen && handle && cwbDQ_Clear(handle, m_errorHandle) == kCwbNotFound)
            m_queuesLost = true;
    }
    RenewErrorHandle();
    if (m_queueDocument != nullptr)
        m_queueDocument->OnProgramEnded();
}

std::optional<bool> CFaxHostConversation::ProgramJobActive()
{
    if (m_programJob.isEmpty())
        return std::nullopt;
    cwbCO_SysHandle system = 0;
    if (cwbCO_CreateSystem(Narrow(m_systemName).c_str(), &system) != kCwbOk)
        return std::nullopt;
    int active = 0;
    const unsigned result = cwbRC_IsJobActive(system, Narrow(m_programJob).c_str(), &active);
    cwbCO_DeleteSystem(system);
    if (result != kCwbOk)
        return std::nullopt;
    return active != 0;
}

bool CFaxHostConversation::ForgetLostQueues()
{
    // The old handles are never read again.
    CloseQueueHandles();
    DropAllRequests();
    m_queuesOpen = false;
    m_hostRunning = false;
    m_programSilent = false;
    // The program of the lost queues ends at its next read; a new one
    // must not start beside it, on queues of the same names.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(m_probeWaitSeconds);
    while (ProgramJobActive().value_or(false)) {
        if (std::chrono::steady_clock::now() >= deadline) {
            // Still busy: waited for, never replaced; the next request
            // looks again.
            Prompts().MessageBox(QString::fromLatin1(kMsgProgramStillBusy).arg(m_remoteProgram), {},
                                 MB_OK | MB_ICONEXCLAMATION);
            return false;
        }
        if (m_waitPump)
            m_waitPump(kProbeSliceMs);
        else
            QThread::msleep(kProbeSliceMs);
    }
    m_queuesLost = false;
    m_readFailed = false;
    m_programJob.clear();
    // Whoever may serve the queues made again is probed for first.
    m_probeFirst = true;
    return true;
}

void CFaxHostConversation::CloseQueueHandles()
{
    for (cwbDQ_QueueHandle* handle : {&m_sendHandle, &m_receiveHandle}) {
        if (*handle)
            cwbDQ_Close(*handle);
        *handle = 0;
    }
    RenewErrorHandle();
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
    if (!m_receiveHandle || m_readFailed)
        return false;
    const auto now = std::chrono::steady_clock::now();
    if (m_outstanding.empty()) {
        // Nothing asked: whatever stands in the queue answers nothing and is
        // taken off now, without waiting.
        const bool tookMessage = ReceiveHostMessage(0);
        ++m_idleReads;
        m_lastIdleRead = now;
        m_lastReadTookMessage = tookMessage;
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
    if (!tookMessage && m_programSilent && now - m_lastJobLook >= kJobLookInterval) {
        // Requests wait on a silent program: when its job ended they never
        // get an answer, and the next request starts a new one.
        m_lastJobLook = now;
        if (ProgramJobActive() == false)
            LookAtSilentProgram();
    }
    // A reply may have ended the request a held one waited for.
    ReleaseHeldRequests();
    if (tookMessage)
        m_idleInterval = 1;
    else if (m_idleInterval < m_maxIdle)
        m_idleInterval *= 2;
    m_idleCountdown = m_idleInterval;
    return true;
}
