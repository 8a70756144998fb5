#include "faxclient/QorClientApp.h"

#include "faxclient/ClientMessages.h"
#include "faxclient/UniqueDqName.h"

#include "faxsend/directory/QorDir.h"
#include "faxsend/directory/SettingsArchive.h"

#include "platform/clientaccess/RemoteCommands.h"
#include "platform/clientaccess/SystemCcsid.h"
#include "platform/clientaccess/Systems.h"
#include "platform/framework/Clock.h"
#include "platform/framework/Cp1252.h"
#include "platform/framework/Exceptions.h"
#include "platform/ui/PromptHelpers.h"
#include "platform/ui/PromptService.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

std::string Narrow(const QString& text)
{
    return kwvd::ToCp1252(text);
}

// The directory data file in DataFilePath.
constexpr char kDirectoryDataFile[] = "DARVEL.DAT";

// The folder as the directory joins names to it: with its closing separator.
QString WithClosingSeparator(const QString& folder)
{
    if (folder.isEmpty() || folder.endsWith(u'/') || folder.endsWith(u'\\'))
        return folder;
    return folder + u'/';
}

// The host's longest command text the client builds.
constexpr int kMostCommandLength = 355;

} // namespace

CQorClientApp::CQorClientApp() : m_readBuffer(kReadBufferLength, 0), m_writeBuffer(kDqMaxEntryLength, 0) {}

CQorClientApp::~CQorClientApp()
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

void CQorClientApp::CopySettings(const ConversationSettings& settings)
{
    m_systemName = settings.systemName;
    m_library = settings.library;
    m_remoteProgram = settings.remoteProgram;
    m_sendQueue = settings.sendQueue;
    m_receiveQueue = settings.receiveQueue;
    m_dqWaitTime = settings.dqWaitTime;
    m_maxIdle = settings.maxIdle;
    m_dataFilePath = WithClosingSeparator(settings.dataFilePath);
    m_validFaxChars = settings.validFaxChars;
    if (m_frame)
        m_sharedFolder = m_frame->SharedFolder();
}

QString CQorClientApp::DirectoryDataFile() const
{
    return faxdir::SettingsArchivePath(m_dataFilePath, QString::fromLatin1(kDirectoryDataFile));
}

CQorDir& CQorClientApp::GetDirectory()
{
    if (!m_directory) {
        try {
            LoadFaxDirectory();
        } catch (const CException& error) {
            // A damaged DARVEL.DAT costs the remembered files, not the
            // directory: the user is told and the default file opens.
            ReportError(error, MB_ICONEXCLAMATION);
        }
        m_directory->LoadDirectory();
    }
    return *m_directory;
}

void CQorClientApp::LoadFaxDirectory()
{
    m_directory = std::make_unique<CQorDir>(DirVariant::Client);
    m_directory->SetHostFolder(m_sharedFolder);
    m_directory->SetValidFaxChars(Narrow(m_validFaxChars));
    m_directory->SetDataFolder(m_dataFilePath);
    // Only the fax addressing library uses the sender names.
    std::vector<std::string> senders;
    faxdir::LoadSettingsArchive(DirectoryDataFile(), senders, *m_directory);
}

void CQorClientApp::SaveFaxDirectory()
{
    if (!m_directory)
        return;
    const std::unique_ptr<CQorDir> directory = std::move(m_directory);
    directory->Close();
    try {
        faxdir::StoreSettingsArchive(DirectoryDataFile(), *directory);
    } catch (const CException& error) {
        ReportError(error, MB_ICONEXCLAMATION);
    }
}

void CQorClientApp::ShowDirectory()
{
    CQorDir& directory = GetDirectory();
    if (m_directoryDialog)
        m_directoryDialog(directory);
}

void CQorClientApp::AddFaxDocument(CHostReplyDocument* document)
{
    if (document && std::find(m_faxDocuments.begin(), m_faxDocuments.end(), document) == m_faxDocuments.end())
        m_faxDocuments.push_back(document);
}

void CQorClientApp::RemoveFaxDocument(CHostReplyDocument* document)
{
    m_faxDocuments.erase(std::remove(m_faxDocuments.begin(), m_faxDocuments.end(), document), m_faxDocuments.end());
}

// ---------------------------------------------------------------------------
// Error display

void CQorClientApp::RenewErrorHandle()
{
    if (m_errorHandle)
        cwbSV_DeleteErrHandle(m_errorHandle);
    m_errorHandle = 0;
    cwbSV_CreateErrHandle(&m_errorHandle);
}

int CQorClientApp::ShowHostError(unsigned result)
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
    Prompts().MessageBox(kwvd::FromCp1252(std::string_view(text.data(), std::strlen(text.data()))), {}, MB_OK);
    return 0;
}

CQorClientApp::StepOutcome CQorClientApp::Once(unsigned result)
{
    if (result == kCwbOk)
        return StepOutcome::Done;
    const int answer = ShowHostError(result);
    return answer == 2 || answer == 3 ? StepOutcome::Failed : StepOutcome::Done;
}

CQorClientApp::StepOutcome CQorClientApp::Repeating(const std::function<unsigned()>& call, bool failOnShown)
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

void CQorClientApp::ClearStatus()
{
    if (m_frame)
        m_frame->ShowMessage(QString(), 0);
}

// ---------------------------------------------------------------------------
// Code pages

void CQorClientApp::DeleteConverters()
{
    if (m_hostToPc)
        cwbNL_DeleteConverter(m_hostToPc, 0);
    if (m_pcToHost)
        cwbNL_DeleteConverter(m_pcToHost, 0);
    m_hostToPc = 0;
    m_pcToHost = 0;
}

bool CQorClientApp::CreateConverters()
{
    if (!m_errorHandle && cwbSV_CreateErrHandle(&m_errorHandle) != kCwbOk) {
        m_errorHandle = 0;
        return false;
    }
    return CreateConvertersFor(m_systemName, true);
}

bool CQorClientApp::CreateConvertersFor(const QString& systemName, bool fallBackToDefault)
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

int CQorClientApp::Convert(cwbNL_Converter converter, const char* source, char* target, int length)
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

int CQorClientApp::TranslateToHost(const char* source, char* target, int length)
{
    return Convert(m_pcToHost, source, target, length);
}

int CQorClientApp::TranslateFromHost(const char* source, char* target, int length)
{
    return Convert(m_hostToPc, source, target, length);
}

// ---------------------------------------------------------------------------
// Requests

bool CQorClientApp::SendHostRequest(int code, const std::optional<QByteArray>& field,
                                    const std::optional<QByteArray>& key, char flag,
                                    const std::optional<QByteArray>& payload)
{
    if (!m_systemChosen) {
        if (m_systemName.isEmpty() && !SelectHostSystem()) {
            ClearStatus();
            return false;
        }
        m_systemChosen = true;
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
        if (m_frame)
            m_frame->ShowMessage(QString::fromLatin1(kMsgStartingProgram), kStatusIconHost);
        if (!StartHostProgram()) {
            ClearStatus();
            return false;
        }
        m_hostRunning = true;
    }
    if (!WriteHostRequest(code, field.value_or(QByteArray()), key.value_or(QByteArray()), flag, payload)) {
        ClearStatus();
        return false;
    }
    ClearStatus();
    ++m_pending;
    if (m_requestListener)
        m_requestListener();
    return true;
}

bool CQorClientApp::SelectHostSystem()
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

bool CQorClientApp::OpenDataQueues()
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

    if (Repeating(create(sendQueue)) == StepOutcome::Failed)
        return false;
    if (existed && Prompts().MessageBox(QString::fromLatin1(kMsgQueuesActive), {}, MB_OKCANCEL) != IDOK)
        return false;
    if (Repeating(open(sendQueue, &m_sendHandle)) == StepOutcome::Failed)
        return false;
    if (Repeating(create(receiveQueue)) == StepOutcome::Failed)
        return false;
    if (Repeating(open(receiveQueue, &m_receiveHandle)) == StepOutcome::Failed)
        return false;

    if (existed) {
        const auto clear = [this](cwbDQ_QueueHandle handle) {
            return [this, handle]() -> unsigned { return cwbDQ_Clear(handle, m_errorHandle); };
        };
        if (Repeating(clear(m_receiveHandle)) == StepOutcome::Failed
            || Repeating(clear(m_sendHandle)) == StepOutcome::Failed)
            return false;
        // Whether a program from an earlier run still serves these queues.
        WriteHostRequest(kHostOpen, {}, {}, 'N', std::nullopt);
        unsigned long length = 0;
        const unsigned read = ReadEntry(m_probeWaitSeconds, &length);
        if (read == kCwbOk || read == kCwbTargetTooSmall) {
            m_hostRunning = length > 0;
        } else if (read != kCwbNoData && Once(read) == StepOutcome::Failed) {
            return false;
        }
        // Nobody took the probe: gone, so the program started next answers
        // one opening request, not two.
        if (!m_hostRunning && Repeating(clear(m_sendHandle)) == StepOutcome::Failed)
            return false;
    }
    if (!WriteHostRequest(kHostOpen, {}, {}, 'N', std::nullopt))
        return false;
    ++m_pending;
    return true;
}

bool CQorClientApp::StartHostProgram()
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
    const bool ranOk = ran == kCwbOk || Once(ran) != StepOutcome::Failed;
    const unsigned stopped = cwbRC_StopSys(connection);
    if (stopped != kCwbOk && Once(stopped) == StepOutcome::Failed)
        return false;
    return ranOk;
}

bool CQorClientApp::WriteHostRequest(int code, const QByteArray& field, const QByteArray& key, char flag,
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
    // A write that failed is a failed request, even after its message.
    return Repeating([this] { return cwbDQ_Write(m_sendHandle, m_writeData, true, m_errorHandle); }, true)
           == StepOutcome::Done;
}

// ---------------------------------------------------------------------------
// Replies

unsigned CQorClientApp::ReadEntry(long waitSeconds, unsigned long* length)
{
    *length = 0;
    const unsigned result = cwbDQ_Read(m_receiveHandle, m_readData, waitSeconds, m_errorHandle);
    if (result == kCwbOk) {
        cwbDQ_GetDataLen(m_readData, length);
        return kCwbOk;
    }
    if (result != kCwbTargetTooSmall)
        return result;
    // Longer than any reply: taken off with the room the layer asks for and
    // dropped, or it would stand first in the queue for ever.
    unsigned long needed = 0;
    cwbDQ_GetDataLen(m_readData, &needed);
    *length = needed;
    if (needed > 0 && needed <= 65536) {
        std::vector<unsigned char> room(needed);
        cwbDQ_Data data = 0;
        cwbDQ_CreateData(&data);
        cwbDQ_SetConvert(data, false);
        cwbDQ_SetData(data, room.data(), needed);
        cwbDQ_Read(m_receiveHandle, data, 0, m_errorHandle);
        cwbDQ_DeleteData(data);
    }
    RenewErrorHandle();
    return kCwbTargetTooSmall;
}

void CQorClientApp::DropPending(int count)
{
    m_pending = std::max(0, m_pending - count);
}

bool CQorClientApp::ReceiveHostMessage()
{
    unsigned long length = 0;
    const unsigned result = ReadEntry(m_dqWaitTime, &length);
    if (result == kCwbNoData)
        return false;
    if (result == kCwbTargetTooSmall)
        return true;
    if (result != kCwbOk) {
        // Shown once; polling ends instead of meeting the same fault on
        // every idle call.
        ShowHostError(result);
        m_pending = 0;
        return true;
    }
    if (m_recordLength == 0 && length > kDqReplyHeaderLength)
        m_recordLength = static_cast<int>(length) - kDqReplyHeaderLength;
    if (static_cast<long>(length) != m_recordLength + kDqReplyHeaderLength)
        return true;
    const char* bytes = reinterpret_cast<const char*>(m_readBuffer.data());
    QByteArray header(kDqReplyHeaderLength, '\0');
    const int converted = TranslateFromHost(bytes, header.data(), kDqReplyHeaderLength);
    if (converted <= 0)
        return true;
    header.truncate(converted);
    DispatchHostMessage(header, QByteArray(bytes + kDqReplyHeaderLength, m_recordLength));
    return true;
}

void CQorClientApp::CloseQueueDocument()
{
    CHostReplyDocument* document = m_queueDocument;
    m_queueDocument = nullptr;
    if (document)
        document->CloseFromConversation();
}

void CQorClientApp::DispatchHostMessage(const QByteArray& header, const QByteArray& body)
{
    const DqReplyHeader reply = ParseReplyHeader(header);
    if (reply.code < 0)
        return;
    if (reply.code == kHostOpen) {
        ParseHostHandshake(body);
        DropPending(1);
        return;
    }
    if (reply.code == kHostEndOfReplies)
        DropPending(1);
    const QByteArray key = HostKey(reply.key);
    if (m_queueDocument && HostKey(m_queueDocument->HostReplyKey()) == key) {
        if (m_queueDocument->OnHostMessage(reply.code, header, body) == 0)
            CloseQueueDocument();
        return;
    }
    for (CHostReplyDocument* document : m_faxDocuments) {
        if (HostKey(document->HostReplyKey()) != key)
            continue;
        if (document->OnHostMessage(reply.code, header, body) == 0) {
            RemoveFaxDocument(document);
            document->CloseFromConversation();
        }
        return;
    }
    if (reply.code == kHostUserNotRegistered) {
        Prompts().MessageBox(QString::fromLatin1(kMsgUserNotRegistered), {}, MB_OK);
        m_pending = 0;
        m_hostRunning = false;
        CloseQueueDocument();
    }
}

void CQorClientApp::ParseHostHandshake(const QByteArray& body)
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

void CQorClientApp::StopHostConversation()
{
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

bool CQorClientApp::OnIdle(long idleCount)
{
    bool more = m_frameworkIdle ? m_frameworkIdle(idleCount) : false;
    if (m_queueDocument && m_queueDocument->OnIdlePass(idleCount))
        more = true;
    // A copy: an idle pass may close its document.
    const std::vector<CHostReplyDocument*> faxDocuments = m_faxDocuments;
    for (CHostReplyDocument* document : faxDocuments) {
        if (document->OnIdlePass(idleCount))
            more = true;
    }
    if (m_pending <= 0)
        return more;
    if (m_idleCountdown > 0) {
        --m_idleCountdown;
        return true;
    }
    const bool tookMessage = ReceiveHostMessage();
    ++m_idleReads;
    m_lastReadTookMessage = tookMessage;
    if (tookMessage)
        m_idleInterval = 1;
    else if (m_idleInterval < m_maxIdle)
        m_idleInterval *= 2;
    m_idleCountdown = m_idleInterval;
    return true;
}
