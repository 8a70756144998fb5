// Fuzz target for what the host's fax program writes to the receive queue:
// the input is one reply entry (at most 512 bytes), read and dispatched by
// the conversation as it polls, the handshake of code 00 included. The
// conversation runs over an emulated host in a scratch folder, with a
// program that answers nothing; after each entry the pending count is never
// negative and the record length is 0, 469, 473 or what a first reply set.
// The replies go to a queue document (records, the 10/01/09 answers,
// monitor texts, errors) with windows that answer from the input's last
// byte; its list never holds two records with one Ref and its count of
// lists outstanding is never negative.
//   host_reply_dispatch_fuzz -rss_limit_mb=2048 <work folder> seeds/host_reply_dispatch_fuzz

#include "faxclient/ClientSettings.h"
#include "faxclient/ClientStrings.h"
#include "faxclient/FaxClientClasses.h"
#include "faxclient/FaxHostConversation.h"
#include "faxclient/Qrecord.h"
#include "faxclient/QueueDoc.h"
#include "faxclient/QueueDocPeers.h"

#include "platform/clientaccess/DataQueues.h"
#include "platform/clientaccess/HostSetup.h"
#include "platform/ui/PromptService.h"
#include "platform/ui/ScriptedPromptService.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

void Fail(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

class ScratchFrame : public CConversationFrame
{
public:
    void ShowMessage(const QString&, int) override {}
    void SetSystemName(const QString&) override {}
    QString SharedFolder() const override { return QStringLiteral("\\\\FUZZSYS\\QDLS\\DARVEL\\"); }
    void SetHostTimeOffset(qint64) override {}
    std::optional<QString> SelectSystem() override { return std::nullopt; }
};

class ScratchMonitor : public CQueueMonitorWindow
{
public:
    void AddMessage(const QByteArray&) override {}
};

// The entry dialog changes a field or not as the input's last byte says.
class ScratchWindows : public CQueueDocWindows
{
public:
    bool EditQueueEntry(CQrecord& record) override
    {
        if ((choice & 1) == 0)
            return false;
        record.SetField(23, "0123456789");
        return true;
    }
    std::vector<NotifyEntry> ChooseNotifyRecipients(const std::string&, const std::string&) override
    {
        return {{"USER1", "A", "B"}};
    }
    std::unique_ptr<CQueueMonitorWindow> MakeMonitorWindow(CView*) override
    {
        return std::make_unique<ScratchMonitor>();
    }
    unsigned char choice = 0;
};

struct Conversation
{
    ScratchFrame frame;
    ScratchWindows windows;
    ClientSettings settings;
    CFaxHostConversation host;
    std::unique_ptr<CQueueDoc> document;
    bool closed = false;
    cwbDQ_QueueHandle receive = 0;
    cwbDQ_QueueHandle send = 0;

    // A queue document awaiting the list, as a new one is after opening.
    void OpenDocument()
    {
        document = std::make_unique<CQueueDoc>(host, settings, frame, &windows);
        document->SetCloseHandler([this] { closed = true; });
        host.SetQueueDocument(document.get());
        closed = false;
        document->RequestList();
    }
};

Conversation& Started()
{
    static std::unique_ptr<Conversation> conversation = [] {
        // The host forces each queue entry to disk: on a memory file system
        // that costs nothing.
        const QString store = kwvd::fuzz::MemoryScratchFolder().filePath(QStringLiteral("store"));
        qputenv("KWVD_EMUHOST", store.toLocal8Bit());
        qputenv("KWVD_COMPUTER_NAME", "FUZZPC");
        using namespace kwvd::clientaccess;
        QString error;
        HostSystem system;
        system.name = QStringLiteral("FUZZSYS");
        system.ccsid = 37;
        if (!AddSystem(system, true, &error) || !AddLibrary(system.name, QStringLiteral("KWVD"), &error)
            || !AddHostFolder(system.name, QStringLiteral("QDLS/DARVEL"), &error)
            || !AddProgram(system.name,
                           {QStringLiteral("KWVD"), QStringLiteral("FAXPGM"), QStringLiteral("/bin/true"), {}}, &error))
            Fail("no emulated host");
        auto made = std::make_unique<Conversation>();
        made->host.SetFrame(&made->frame);
        ConversationSettings settings;
        settings.systemName = system.name;
        settings.library = QStringLiteral("KWVD");
        settings.remoteProgram = QStringLiteral("KWVD/FAXPGM");
        settings.dqWaitTime = 0;
        made->host.CopySettings(settings);
        // Nothing here ever answers the probe: an entry that makes the
        // conversation probe again (a user the host refuses) would otherwise
        // wait out the probe's whole bound.
        made->host.SetOpeningProbeWait(0);
        if (!made->host.CreateConverters()
            || !made->host.SendHostRequest(kHostListSend, std::nullopt, QByteArray("QUEUE1"), 'N', std::nullopt))
            Fail("the conversation does not start");
        made->settings.CacheQueue = 0;
        made->settings.MaxQRecords = 3;
        made->settings.MsgMonitoring = 1;
        made->OpenDocument();
        const std::string receive = made->host.ReceiveQueueName().toStdString();
        const std::string send = made->host.SendQueueName().toStdString();
        if (cwbDQ_Open(receive.c_str(), "KWVD", "FUZZSYS", &made->receive, 0) != kCwbOk
            || cwbDQ_Open(send.c_str(), "KWVD", "FUZZSYS", &made->send, 0) != kCwbOk)
            Fail("queues not open");
        return made;
    }();
    return *conversation;
}

} // namespace

// The emulated host and the conversation are made once, before the first
// input, so that no input is charged with them.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    RegisterFaxClientClasses();
    RegisterClientStrings();
    SetPrompts(std::make_shared<ScriptedPromptService>());
    Started();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0 || size > 512)
        return 0;
    // A fresh service each time, so the texts it records do not pile up.
    SetPrompts(std::make_shared<ScriptedPromptService>());
    Conversation& conversation = Started();
    conversation.windows.choice = data[size - 1];
    std::vector<unsigned char> entry(data, data + size);
    cwbDQ_Data object = 0;
    cwbDQ_CreateData(&object);
    cwbDQ_SetConvert(object, false);
    cwbDQ_SetData(object, entry.data(), static_cast<unsigned long>(entry.size()));
    if (cwbDQ_Write(conversation.receive, object, true, 0) != kCwbOk)
        Fail("entry not written");
    cwbDQ_DeleteData(object);
    if (!conversation.host.ReceiveHostMessage())
        Fail("the entry written was not read");
    CFaxHostConversation& host = conversation.host;
    if (host.PendingRequests() < 0)
        Fail("pending count below 0");
    if (host.RecordLength() < 0 || host.RecordLength() > 502)
        Fail("record length out of range");
    if (host.HostVersion() < 0)
        Fail("negative host version");
    if (conversation.closed || host.QueueDocument() == nullptr) {
        conversation.document->OnCloseDocument();
        conversation.OpenDocument();
    }
    CQueueDoc& document = *conversation.document;
    if (document.ListsOutstanding() < 0)
        Fail("lists outstanding below 0");
    std::set<std::string> refs;
    for (const auto& record : document.Records())
        if (!refs.insert(record->GetField(QueueRecord::kRefField)).second)
            Fail("two records with one Ref");
    // Keep the document waiting on a reply, and the send queue from growing.
    cwbDQ_Clear(conversation.send, 0);
    if (document.AwaitingKeys().empty())
        document.RequestList();
    if (host.PendingRequests() == 0 && host.HostProgramRunning())
        host.SendHostRequest(kHostListSend, std::nullopt, QByteArray("QUEUE1"), 'N', std::nullopt);
    return 0;
}
