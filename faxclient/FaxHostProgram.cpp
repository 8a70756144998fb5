// The system chosen, the data queues made, and the host program's life:
// probed for, started, waited for while silent, left once it ended.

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

namespace {

// The host's longest command text the client builds.
constexpr int kMostCommandLength = 355;

} // namespace

using faxhost::Narrow;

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
            unsigned result = cwbDQ_Open(queue.c_str(), library.c_str(), system.c_str(), handle, m_errorHandle);
            if (result != kCwbNotFound)
                return result;
            // Found at its creation, gone now: an earlier program deleted it
            // on its way out (the start-up question may wait long). It is
            // made again rather than reported.
            RenewErrorHandle();
            result = create(queue)();
            if (result != kCwbOk)
                return result;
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
    bool answeredProbe = false;
    if (m_probeFirst) {
        m_probeFirst = false;
        ClearQueue(m_receiveHandle);
        ClearQueue(m_sendHandle);
        // The probe waits for an answer: the user sees what is going on.
        ShowStatus(kMsgLookingForProgram);
        m_hostRunning = ProbeHostProgram(&answeredProbe);
        if (m_hostRunning)
            ClearOwnStatus();
    }
    if (m_hostRunning) {
        // The probe was its opening request: a second would only ask the
        // program that serves for its handshake again. One that answered
        // has read, in order, whatever was asked before it: nothing
        // abandoned can be answered any more.
        if (answeredProbe)
            ForgetAbandoned();
        m_lastProgramWord = std::chrono::steady_clock::now();
        return true;
    }
    if (!WriteHostRequest(kHostOpen, {}, {}, 'N', std::nullopt))
        return false;
    // After a start, the program that was asked is gone: nothing abandoned
    // can be answered, and nothing waits on it.
    ForgetAbandoned();
    KeepRequest(kHostOpen, {}, nullptr);
    m_lastProgramWord = std::chrono::steady_clock::now();
    ShowStatus(kMsgStartingProgram);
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

bool CFaxHostConversation::ProbeHostProgram(bool* answeredNow)
{
    *answeredNow = false;
    if (!WriteHostRequest(kHostOpen, {}, {}, 'N', std::nullopt))
        return false;
    m_probing = true;
    // Asked once the probe is out: a program the host reports is waited
    // for as long as the probe allows; with none, nobody can answer but
    // one that takes the probe now, which the look at the send queue
    // below finds.
    const std::optional<QStringList> serving = ProgramJobsOnQueues();
    const bool nobodyServes = serving && serving->isEmpty();
    const auto deadline = std::chrono::steady_clock::now()
                          + (nobodyServes ? std::chrono::seconds(0) : std::chrono::seconds(m_probeWaitSeconds));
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
    *answeredNow = answered;
    if (answered) {
        AdoptServingJob(ProgramJobsOnQueues());
        return true;
    }
    // A job the host reports as running is waited for, never replaced:
    // the probe stays in the send queue for it, and its answer is that
    // program's handshake.
    if (const std::optional<QStringList> still = ProgramJobsOnQueues(); still && !still->isEmpty()) {
        AdoptServingJob(still);
        KeepRequest(kHostOpen, {}, nullptr);
        return true;
    }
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
    const std::optional<bool> active = ProgramJobActive();
    if (active == false) {
        ForgetEndedProgram();
        return;
    }
    // Still running, or its job known but its state not: a second program
    // on the same queues would split their requests; the request waits.
    if (active || !m_programJob.isEmpty())
        return;
    // A program the host cannot tell of: looked for again with the probe,
    // which empties the queues first; what waited on it goes again to
    // whichever program serves.
    HoldUnheardRequests();
    m_programSilent = false;
    m_hostRunning = false;
    m_probeFirst = true;
}

void CFaxHostConversation::HoldUnheardRequests()
{
    for (HostRequest& request : m_outstanding) {
        if (!request.waiting && !request.held)
            continue;
        request.waiting = false;
        request.held = true;
        request.deadline = std::chrono::steady_clock::now() + m_requestBound;
    }
}

void CFaxHostConversation::LookAtQuietProgram()
{
    if (!m_hostRunning || !m_outstanding.empty() || !m_abandoned.empty()
        || std::chrono::steady_clock::now() - m_lastProgramWord < kJobLookInterval)
        return;
    const std::optional<bool> active = ProgramJobActive();
    if (!active && m_programJob.isEmpty()) {
        // One the host cannot tell of may have been ended meanwhile: it is
        // probed for again, and a program started when it does not answer.
        m_hostRunning = false;
        m_probeFirst = true;
        return;
    }
    // Nothing was out to it: its end costs nothing, and nobody is told.
    if (active == false)
        ForgetEndedProgram();
}

void CFaxHostConversation::ForgetEndedProgram()
{
    // A new program on emptied queues.
    m_programSilent = false;
    m_hostRunning = false;
    m_programJob.clear();
    // What it never heard of is not lost with it: written to the next.
    HoldUnheardRequests();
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

std::optional<QStringList> CFaxHostConversation::ProgramJobsOnQueues()
{
    if (m_sendQueue.isEmpty() || m_remoteProgram.isEmpty())
        return std::nullopt;
    cwbCO_SysHandle system = 0;
    if (cwbCO_CreateSystem(Narrow(m_systemName).c_str(), &system) != kCwbOk)
        return std::nullopt;
    struct SystemGuard
    {
        cwbCO_SysHandle system;
        ~SystemGuard() { cwbCO_DeleteSystem(system); }
    } systemGuard{system};
    const std::string program = Narrow(m_remoteProgram);
    const std::string parameters = Narrow(m_sendQueue + u' ' + m_receiveQueue);
    std::vector<char> jobs(256, '\0');
    unsigned long needed = 0;
    unsigned result = cwbRC_GetActiveJobs(system, program.c_str(), parameters.c_str(), jobs.data(),
                                          static_cast<unsigned long>(jobs.size()), &needed);
    if (result == kCwbTargetTooSmall) {
        jobs.assign(needed, '\0');
        result = cwbRC_GetActiveJobs(system, program.c_str(), parameters.c_str(), jobs.data(),
                                     static_cast<unsigned long>(jobs.size()), &needed);
    }
    if (result != kCwbOk)
        return std::nullopt;
    return QString::fromLatin1(jobs.data()).split(u'\n', Qt::SkipEmptyParts);
}

bool CFaxHostConversation::AdoptServingJob(const std::optional<QStringList>& jobs)
{
    if (!jobs)
        return false;
    // The job known here stays while it runs; else the newest on the pair
    // (an older one on queues that were lost ends at its next read).
    if (!jobs->contains(m_programJob))
        m_programJob = jobs->isEmpty() ? QString() : jobs->back();
    return true;
}

std::optional<bool> CFaxHostConversation::ProgramJobActive()
{
    // One this client did not start: the host's job list names its job,
    // or says that none runs on the queue pair.
    if (m_programJob.isEmpty()) {
        if (!AdoptServingJob(ProgramJobsOnQueues()))
            return std::nullopt;
        if (m_programJob.isEmpty())
            return false;
    }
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
    const auto anyRuns = [this] {
        const std::optional<QStringList> jobs = ProgramJobsOnQueues();
        return jobs ? !jobs->isEmpty() : ProgramJobActive().value_or(false);
    };
    while (anyRuns()) {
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
