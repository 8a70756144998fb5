#include "platform/clientaccess/RemoteCommands.h"

#include "platform/clientaccess/CommandRunner.h"
#include "platform/clientaccess/Faults.h"
#include "platform/clientaccess/HandleTable.h"
#include "platform/clientaccess/LayerText.h"

#include <QString>

using namespace kwvd::clientaccess;

namespace {

HandleTable<HostJob>& Connections()
{
    static HandleTable<HostJob> table;
    return table;
}

} // namespace

unsigned cwbRC_StartSysEx(cwbCO_SysHandle system, cwbRC_SysHandle* connection, cwbSV_ErrHandle errorHandle)
{
    if (!connection)
        return kCwbInvalidParameter;
    char name[256];
    unsigned long needed = 0;
    if (cwbCO_GetSystemName(system, name, sizeof name, &needed) != kCwbOk)
        return kCwbInvalidHandle;
    if (const unsigned fault = SystemFault("cwbRC_StartSysEx", FromInterfaceText(name), errorHandle))
        return fault;
    HostJob job;
    QString error;
    const unsigned result = StartHostJob(FromInterfaceText(name), &job, &error);
    if (result != kCwbOk) {
        AddHostMessage(errorHandle, "KWV1005", ToInterfaceText(error));
        return result;
    }
    *connection = Connections().Add(std::move(job));
    return kCwbOk;
}

unsigned cwbRC_RunCmd(cwbRC_SysHandle connection, const char* commandText, cwbSV_ErrHandle errorHandle)
{
    std::optional<HostJob> job = Connections().Get(connection);
    if (!job)
        return kCwbInvalidHandle;
    if (!commandText)
        return kCwbInvalidParameter;
    if (const unsigned fault = SystemFault("cwbRC_RunCmd", job->system, errorHandle))
        return fault;
    std::vector<HostMessage> messages;
    const unsigned result = RunInJob(*job, FromInterfaceText(commandText), &messages);
    // The job keeps what the command changed (its library list).
    Connections().Update(connection, [&](HostJob& kept) { kept = *job; });
    for (const HostMessage& message : messages)
        AddHostMessage(errorHandle, message.id, message.text);
    return result;
}

unsigned cwbRC_StopSys(cwbRC_SysHandle connection)
{
    return Connections().Remove(connection) ? kCwbOk : kCwbInvalidHandle;
}

unsigned cwbRC_GetStartedJob(cwbRC_SysHandle connection, char* job, unsigned long length, unsigned long* needed)
{
    const std::optional<HostJob> found = Connections().Get(connection);
    if (!found)
        return kCwbInvalidHandle;
    if (!job || !needed)
        return kCwbInvalidParameter;
    const std::string text = ToInterfaceText(found->startedJob);
    *needed = static_cast<unsigned long>(text.size() + 1);
    if (length < *needed)
        return kCwbTargetTooSmall;
    std::copy(text.begin(), text.end(), job);
    job[text.size()] = '\0';
    return kCwbOk;
}

unsigned cwbRC_IsJobActive(cwbCO_SysHandle system, const char* job, int* active)
{
    if (!job || !active)
        return kCwbInvalidParameter;
    char name[256];
    unsigned long needed = 0;
    if (cwbCO_GetSystemName(system, name, sizeof name, &needed) != kCwbOk)
        return kCwbInvalidHandle;
    *active = IsHostJobActive(FromInterfaceText(name), FromInterfaceText(job)) ? 1 : 0;
    return kCwbOk;
}

unsigned cwbRC_GetActiveJobs(cwbCO_SysHandle system, const char* program, const char* parameters, char* jobs,
                             unsigned long length, unsigned long* needed)
{
    if (!program || !jobs || !needed)
        return kCwbInvalidParameter;
    char name[256];
    unsigned long nameNeeded = 0;
    if (cwbCO_GetSystemName(system, name, sizeof name, &nameNeeded) != kCwbOk)
        return kCwbInvalidHandle;
    const QStringList given = FromInterfaceText(parameters ? parameters : "").split(u' ', Qt::SkipEmptyParts);
    QString text;
    for (const QString& job : ActiveHostJobs(FromInterfaceText(name), FromInterfaceText(program), given))
        text += job + u'\n';
    const std::string bytes = ToInterfaceText(text);
    *needed = static_cast<unsigned long>(bytes.size() + 1);
    if (length < *needed)
        return kCwbTargetTooSmall;
    std::copy(bytes.begin(), bytes.end(), jobs);
    jobs[bytes.size()] = '\0';
    return kCwbOk;
}
