#pragma once
// The queue document over a conversation with the fake host fax program:
// settings of the test's own, recording windows, a view that records what
// the document tells it, and helpers to build the fake's entries and read
// its request log.

#include "faxclient/ClientSettings.h"
#include "faxclient/ClientStrings.h"
#include "faxclient/FaxClientClasses.h"
#include "faxclient/Qrecord.h"
#include "faxclient/QueueDoc.h"
#include "faxclient/QueueDocPeers.h"
#include "faxclient/tests/ConversationFixture.h"
#include "platform/ui/DocumentPrompts.h"
#include "tests/support/ScopedEnvironment.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <functional>
#include <string>
#include <vector>

class RecordingMonitor : public CQueueMonitorWindow
{
public:
    explicit RecordingMonitor(std::vector<QByteArray>* bodies) : m_bodies(bodies) {}
    void AddMessage(const QByteArray& body) override { m_bodies->push_back(body); }

private:
    std::vector<QByteArray>* m_bodies;
};

class ScriptedQueueWindows : public CQueueDocWindows
{
public:
    bool EditQueueEntry(CQrecord& record) override
    {
        ++edits;
        return edit ? edit(record) : false;
    }
    std::vector<NotifyEntry> ChooseNotifyRecipients(const std::string& attention, const std::string& from) override
    {
        notifyAsked.push_back({attention, from});
        return recipients;
    }
    std::unique_ptr<CQueueMonitorWindow> MakeMonitorWindow(CView* ownerView) override
    {
        ++monitorsMade;
        monitorOwner = ownerView;
        return std::make_unique<RecordingMonitor>(&monitorBodies);
    }

    std::function<bool(CQrecord&)> edit;
    int edits = 0;
    std::vector<NotifyEntry> recipients;
    std::vector<std::pair<std::string, std::string>> notifyAsked;
    int monitorsMade = 0;
    CView* monitorOwner = nullptr;
    std::vector<QByteArray> monitorBodies;
};

// A view of the document that records the records it was told of.
class RecordingQueueView : public CView, public CQueueDocObserver
{
public:
    void OnUpdate(CView*, LPARAM, CObject*) override { ++updates; }
    void OnRecordAdded(CQrecord* record) override { added.push_back(record->GetField(QueueRecord::kRefField)); }
    void OnRecordReplaced(CQrecord* newRecord, CQrecord*) override
    {
        replaced.push_back(newRecord->GetField(QueueRecord::kRefField));
    }

    int updates = 0;
    std::vector<std::string> added;
    std::vector<std::string> replaced;
};

class QueueDocTest : public Conversation
{
protected:
    void SetUp() override
    {
        Conversation::SetUp();
        RegisterFaxClientClasses();
        RegisterClientStrings();
        settings.DataFilePath = m_work.path() + u'/';
        settings.Filter = QString();
        settings.Type = 11;
        // Failed reads of the cache are reported as the program reports them.
        m_previousPrompter = SetDocumentPrompter(nullptr);
        InstallDocumentPrompts();
    }
    void TearDown() override
    {
        document.reset();
        conversation.reset();
        SetDocumentPrompter(m_previousPrompter);
        Conversation::TearDown();
    }

    // An entry of the fake's fixture: the fields by number.
    static QJsonObject Entry(const QString& ref, const QString& status = QStringLiteral("Q"),
                             const QJsonObject& more = {})
    {
        QJsonObject fields = more;
        fields.insert(QStringLiteral("7"), ref);
        fields.insert(QStringLiteral("8"), status);
        return QJsonObject{{QStringLiteral("fields"), fields}};
    }
    static QJsonArray NumberedEntries(int count)
    {
        QJsonArray entries;
        for (int i = 1; i <= count; ++i)
            entries.append(Entry(QStringLiteral("R%1").arg(i, 5, 10, QLatin1Char('0'))));
        return entries;
    }
    void RegisterEntries(const QJsonArray& entries, const QJsonObject& more = {})
    {
        QJsonObject fixture = more;
        fixture.insert(QStringLiteral("version"), QStringLiteral("3.10"));
        fixture.insert(QStringLiteral("entries"), entries);
        RegisterFake(QJsonDocument(fixture).toJson());
    }

    QString CachePath() const { return settings.DataFilePath + QStringLiteral("QUEUE.DVQ"); }

    // The conversation (no application), the document on it with its view,
    // opened on the cache.
    bool Open()
    {
        conversation = StartConversation();
        document = std::make_unique<CQueueDoc>(*conversation, settings, frame, &windows, [this](CQrecord& record) {
            if (openFax)
                openFax(record);
        });
        document->AddView(&view);
        document->SetProgressDisplay([this](const QString& text) { progress << text; });
        return document->OnOpenDocument(CachePath()) != FALSE;
    }
    bool Settle() { return IdleUntilSettled(*conversation); }

    // The requests of a code in the fake's log, as "field|key|flag|payload".
    QStringList Requests(const char* code) const
    {
        static const QRegularExpression request(
            QStringLiteral("request code=(\\d\\d) field=\"(.*)\" key=\"(.*)\" flag=(.) length=\\d+ payload=(\\w*)"));
        QStringList found;
        for (const QString& line : LogLines(QStringLiteral("request code="))) {
            const QRegularExpressionMatch match = request.match(line);
            if (match.hasMatch() && match.captured(1) == QLatin1String(code))
                found << match.captured(2).trimmed() + u'|' + match.captured(3).trimmed() + u'|' + match.captured(4)
                             + u'|' + match.captured(5);
        }
        return found;
    }
    // A PC text as the hex of its host form, as the log shows payloads.
    static QString HostHex(const char* text) { return QString::fromLatin1(Ebcdic(text).toHex()); }
    static QByteArray FromHex(const QString& hex) { return QByteArray::fromHex(hex.toLatin1()); }

    std::vector<std::string> ListedRefs() const
    {
        std::vector<std::string> refs;
        for (const auto& record : document->Records())
            refs.push_back(record->GetField(QueueRecord::kRefField));
        return refs;
    }

    ScopedRegistryFolder m_registry;
    std::shared_ptr<DocumentPrompter> m_previousPrompter;
    ClientSettings settings;
    ScriptedQueueWindows windows;
    RecordingQueueView view;
    QStringList progress;
    std::unique_ptr<CFaxHostConversation> conversation;
    std::unique_ptr<CQueueDoc> document;
    // Where the document opens a record's fax; none: nothing opens.
    FaxOpener openFax;
};
