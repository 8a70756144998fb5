#pragma once
// A fax client's conversation over an emulated host of the test's own: the
// system KWVDSYS (CCSID 285) with the library KWVD and the shared folder
// QDLS/DARVEL, this computer as PC1, a frame that records what it is told,
// scripted boxes, and helpers to reach the queues and the fake host program
// from the outside.

#include "faxclient/QorClientApp.h"

#include "platform/clientaccess/CodePages.h"
#include "platform/clientaccess/DataQueueStore.h"
#include "platform/clientaccess/DataQueues.h"
#include "platform/clientaccess/Faults.h"
#include "platform/clientaccess/HostSetup.h"
#include "platform/clientaccess/HostStore.h"
#include "tests/support/ScopedEmuhostStore.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/ScopedPrompts.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <vector>

#include <sys/types.h>
#include <unistd.h>

class RecordingFrame : public CConversationFrame
{
public:
    void ShowMessage(const QString& text, int icon) override { messages.push_back({text, icon}); }
    QString CurrentMessage() const override { return messages.empty() ? QString() : messages.back().text; }
    void SetSystemName(const QString& name) override
    {
        systemNames << name;
        folder = QStringLiteral("\\\\%1\\QDLS\\DARVEL\\").arg(name);
    }
    QString SharedFolder() const override { return folder; }
    void SetHostTimeOffset(qint64 seconds) override { offsets.push_back(seconds); }
    std::optional<QString> SelectSystem() override { return selection; }

    struct Message
    {
        QString text;
        int icon;
    };
    std::vector<Message> messages;
    QStringList systemNames;
    std::vector<qint64> offsets;
    QString folder = QStringLiteral("\\\\KWVDSYS\\QDLS\\DARVEL\\");
    std::optional<QString> selection;
};

// A document that records the replies routed to it.
class RecordingDocument : public CHostReplyDocument
{
public:
    explicit RecordingDocument(QByteArray key) : key(std::move(key)) {}
    QByteArray HostReplyKey() const override { return key; }
    int OnHostMessage(int code, const QByteArray& header, const QByteArray& body) override
    {
        replies.push_back({code, header, body});
        return code == 80 ? 0 : 1;
    }
    void CloseFromConversation() override { closed = true; }
    bool OnIdlePass(long) override { return wantsIdle; }

    struct Reply
    {
        int code;
        QByteArray header;
        QByteArray body;
    };
    QByteArray key;
    std::vector<Reply> replies;
    bool closed = false;
    bool wantsIdle = false;
};

class Conversation : public ::testing::Test
{
protected:
    static constexpr const char* kSystem = "KWVDSYS";

    void SetUp() override
    {
        using namespace kwvd::clientaccess;
        QString error;
        HostSystem system;
        system.name = QString::fromLatin1(kSystem);
        system.ccsid = 285;
        system.userId = QStringLiteral("FAXUSER");
        ASSERT_TRUE(AddSystem(system, true, &error)) << error.toStdString();
        ASSERT_TRUE(AddLibrary(system.name, QStringLiteral("KWVD"), &error)) << error.toStdString();
        ASSERT_TRUE(AddHostFolder(system.name, QStringLiteral("QDLS/DARVEL"), &error)) << error.toStdString();
        ASSERT_TRUE(m_work.isValid());
    }

    void TearDown() override
    {
        for (const pid_t pid : FakePids())
            ::kill(pid, SIGKILL);
    }

    ConversationSettings Settings() const
    {
        ConversationSettings settings;
        settings.systemName = QString::fromLatin1(kSystem);
        settings.library = QStringLiteral("KWVD");
        settings.remoteProgram = QStringLiteral("KWVD/FAXPGM");
        settings.sendQueue = QStringLiteral("SENDDQ");
        settings.receiveQueue = QStringLiteral("RECVDQ");
        settings.dqWaitTime = 1;
        return settings;
    }

    // A conversation as the application's start-up leaves it; no
    // application, no windows.
    std::unique_ptr<CFaxHostConversation> StartConversation(const ConversationSettings& settings)
    {
        auto conversation = std::make_unique<CFaxHostConversation>();
        conversation->SetFrame(&frame);
        conversation->CopySettings(settings);
        Prepare(*conversation);
        return conversation;
    }
    std::unique_ptr<CFaxHostConversation> StartConversation() { return StartConversation(Settings()); }
    // An application over such a conversation, for the tests of the windows
    // that take one.
    std::unique_ptr<CQorClientApp> StartApp()
    {
        auto app = std::make_unique<CQorClientApp>();
        app->SetFrame(&frame);
        app->CopySettings(Settings());
        Prepare(app->Conversation());
        return app;
    }
    // A short opening probe, the fixture's bound, the converters made.
    void Prepare(CFaxHostConversation& conversation) const
    {
        conversation.SetOpeningProbeWait(2);
        conversation.SetRequestBound(requestBound);
        EXPECT_TRUE(conversation.CreateConverters());
    }

    // The fake registered as KWVD/FAXPGM with this fixture.
    void RegisterFake(const QByteArray& fixtureJson)
    {
        QFile fixture(FixturePath());
        ASSERT_TRUE(fixture.open(QIODevice::WriteOnly));
        fixture.write(fixtureJson);
        fixture.close();
        RegisterFakeAs("FAXPGM");
    }
    // The fake, on the fixture written last, as another program of KWVD.
    void RegisterFakeAs(const char* program)
    {
        QString error;
        ASSERT_TRUE(kwvd::clientaccess::AddProgram(
            QString::fromLatin1(kSystem),
            {QStringLiteral("KWVD"),
             QString::fromLatin1(program),
             QStringLiteral(KWVD_FAKE_FAX_HOST),
             {QStringLiteral("--library"), QStringLiteral("KWVD"), QStringLiteral("--fixture"), FixturePath(),
              QStringLiteral("--log"), LogPath()}},
            &error))
            << error.toStdString();
    }

    QString FixturePath() const { return m_work.filePath(QStringLiteral("fixture.json")); }
    QString LogPath() const { return m_work.filePath(QStringLiteral("fake.log")); }

    QStringList LogLines(const QString& containing = {}) const
    {
        QFile log(LogPath());
        if (!log.open(QIODevice::ReadOnly))
            return {};
        QStringList lines;
        for (const QString& line : QString::fromLatin1(log.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
            if (containing.isEmpty() || line.contains(containing))
                lines << line;
        }
        return lines;
    }

    std::vector<pid_t> FakePids() const
    {
        std::vector<pid_t> pids;
        static const QRegularExpression start(QStringLiteral("^pid=(\\d+) start"));
        for (const QString& line : LogLines()) {
            const QRegularExpressionMatch match = start.match(line);
            if (match.hasMatch())
                pids.push_back(static_cast<pid_t>(match.captured(1).toInt()));
        }
        return pids;
    }

    // Running: a program killed stays a zombie until whoever adopted it
    // reaps it, and serves nothing meanwhile.
    static bool Alive(pid_t pid)
    {
        if (::kill(pid, 0) != 0)
            return false;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            return true;
        const QByteArray text = stat.readAll();
        const qsizetype close = text.lastIndexOf(')');
        return close < 0 || close + 2 >= text.size() || (text[close + 2] != 'Z' && text[close + 2] != 'X');
    }

    QStringList Calls() const
    {
        QFile log(kwvd::clientaccess::JobLogPath(QString::fromLatin1(kSystem)));
        if (!log.open(QIODevice::ReadOnly))
            return {};
        QStringList calls;
        for (const QString& line : QString::fromLatin1(log.readAll()).split(u'\n')) {
            const qsizetype at = line.indexOf(QStringLiteral("CALL "));
            if (at >= 0)
                calls << line.mid(at);
        }
        return calls;
    }

    // Idle passes until the conversation has nothing pending, within
    // seconds: its own passes, or the application's idle handler.
    static bool IdleUntilSettled(CFaxHostConversation& conversation, int seconds = 20)
    {
        return IdleUntilSettled(
            conversation, [&](long count) { return conversation.OnIdle(count); }, seconds);
    }
    static bool IdleUntilSettled(CQorClientApp& app, int seconds = 20)
    {
        return IdleUntilSettled(
            app.Conversation(), [&](long count) { return app.OnIdle(count); }, seconds);
    }
    // Then on, as the program's idle driver goes on, while passes still take
    // replies off the receive queue.
    static bool IdleUntilDrained(CFaxHostConversation& conversation, int seconds = 20)
    {
        if (!IdleUntilSettled(conversation, seconds))
            return false;
        const QDeadlineTimer deadline(seconds * 1000);
        long count = 0;
        while (conversation.OnIdle(count++)) {
            if (deadline.hasExpired())
                return false;
        }
        return conversation.PendingRequests() == 0;
    }

    static bool IdleUntilSettled(CFaxHostConversation& conversation, const std::function<bool(long)>& pass, int seconds)
    {
        const QDeadlineTimer deadline(seconds * 1000);
        long count = 0;
        while (conversation.PendingRequests() > 0 && !deadline.hasExpired())
            pass(count++);
        return conversation.PendingRequests() == 0;
    }

    static bool WaitFor(const std::function<bool()>& condition, int seconds = 10)
    {
        return QTest::qWaitFor(condition, seconds * 1000);
    }

    static bool QueueExists(const char* queue)
    {
        kwvd::clientaccess::DataQueueInfo info;
        return kwvd::clientaccess::FindDataQueue(QString::fromLatin1(kSystem), QStringLiteral("KWVD"),
                                                 QString::fromLatin1(queue), &info, nullptr)
               == kCwbOk;
    }

    // The host program of a stopped conversation deletes its send queue,
    // then its receive queue: only once both are gone does the next
    // conversation on the pair meet none of its work.
    static bool WaitUntilQueuesGone(const CFaxHostConversation& conversation)
    {
        const QByteArray send = conversation.SendQueueName().toLatin1();
        const QByteArray receive = conversation.ReceiveQueueName().toLatin1();
        return WaitFor([&] { return !QueueExists(send.constData()) && !QueueExists(receive.constData()); });
    }

    static void CreateQueue(const char* queue, unsigned long maxLength = 512)
    {
        kwvd::clientaccess::DataQueueAttributes attributes;
        attributes.maxLength = maxLength;
        ASSERT_EQ(kwvd::clientaccess::CreateDataQueue(QString::fromLatin1(kSystem), QStringLiteral("KWVD"),
                                                      QString::fromLatin1(queue), attributes, nullptr),
                  kCwbOk);
    }

    // As a cleanup job on the host would.
    static void DeleteQueue(const char* queue)
    {
        ASSERT_EQ(kwvd::clientaccess::DeleteDataQueue(QString::fromLatin1(kSystem), QStringLiteral("KWVD"),
                                                      QString::fromLatin1(queue), nullptr),
                  kCwbOk);
    }

    // Raw host bytes into a queue, or the oldest entry out of it.
    static unsigned Put(const char* queue, QByteArray bytes)
    {
        cwbDQ_QueueHandle handle = 0;
        unsigned result = cwbDQ_Open(queue, "KWVD", kSystem, &handle, 0);
        if (result != kCwbOk)
            return result;
        cwbDQ_Data data = 0;
        cwbDQ_CreateData(&data);
        cwbDQ_SetConvert(data, false);
        cwbDQ_SetData(data, reinterpret_cast<unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
        result = cwbDQ_Write(handle, data, true, 0);
        cwbDQ_DeleteData(data);
        cwbDQ_Close(handle);
        return result;
    }
    static QByteArray Take(const char* queue)
    {
        cwbDQ_QueueHandle handle = 0;
        if (cwbDQ_Open(queue, "KWVD", kSystem, &handle, 0) != kCwbOk)
            return {};
        std::vector<unsigned char> buffer(4096);
        cwbDQ_Data data = 0;
        cwbDQ_CreateData(&data);
        cwbDQ_SetConvert(data, false);
        cwbDQ_SetData(data, buffer.data(), static_cast<unsigned long>(buffer.size()));
        QByteArray entry;
        if (cwbDQ_Read(handle, data, 0, 0) == kCwbOk) {
            unsigned long length = 0;
            cwbDQ_GetDataLen(data, &length);
            entry = QByteArray(reinterpret_cast<const char*>(buffer.data()), static_cast<qsizetype>(length));
        }
        cwbDQ_DeleteData(data);
        cwbDQ_Close(handle);
        return entry;
    }

    // PC text in the system's CCSID (285), through the layer.
    static QByteArray Ebcdic(const QByteArray& text)
    {
        cwbNL_Converter converter = 0;
        cwbNL_CreateConverterEx(1252, 285, kCwbNlPlain, &converter, 0);
        QByteArray out(text.size(), '\0');
        unsigned long converted = 0;
        cwbNL_Convert(converter, static_cast<unsigned long>(text.size()), static_cast<unsigned long>(out.size()),
                      text.constData(), out.data(), &converted, nullptr, 0);
        cwbNL_DeleteConverter(converter, 0);
        return out.left(static_cast<qsizetype>(converted));
    }

    // A reply as a host writes it: EBCDIC header, body padded to length.
    static QByteArray ReplyEntry(const QByteArray& header, const QByteArray& body, int bodyLength)
    {
        QByteArray padded = body.left(bodyLength);
        padded += QByteArray(bodyLength - padded.size(), '\x40');
        return Ebcdic(header) + padded;
    }

    ScopedEmuhostStore m_store;
    ScopedEnv m_computer{"KWVD_COMPUTER_NAME", QStringLiteral("PC1")};
    ScopedPromptAnswers prompts;
    RecordingFrame frame;
    // Tests of a silent host shorten it.
    std::chrono::milliseconds requestBound = CFaxHostConversation::kRequestBound;
    QTemporaryDir m_work;
};
