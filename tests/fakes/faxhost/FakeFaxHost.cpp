#include "tests/fakes/faxhost/FakeFaxHost.h"

#include "tests/fakes/faxhost/FaxRecordEncoder.h"

#include "platform/clientaccess/CodePages.h"
#include "platform/clientaccess/DataQueueStore.h"
#include "platform/clientaccess/DataQueues.h"
#include "platform/clientaccess/SystemCcsid.h"
#include "platform/framework/Clock.h"
#include "platform/framework/Cp1252.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <utility>

namespace kwvd::fakes {

namespace {

constexpr int kRequestHeaderLength = 19;
constexpr int kReplyHeaderLength = 10;
constexpr long kLargestEntry = 64512;

QByteArray Padded(const QByteArray& text, int width, char fill = ' ')
{
    return text.size() >= width ? text.left(width) : text + QByteArray(width - text.size(), fill);
}

bool ParseFieldValue(int field, const QJsonValue& value, FaxFieldValue* out)
{
    switch (FaxField(field).kind) {
    case FaxFieldKind::Text:
        if (!value.isString())
            return false;
        *out = value.toString();
        return true;
    case FaxFieldKind::Date: {
        const QDate date = QDate::fromString(value.toString(), Qt::ISODate);
        *out = date;
        return date.isValid();
    }
    case FaxFieldKind::Time: {
        const QTime time = QTime::fromString(value.toString(), QStringLiteral("HH:mm:ss"));
        *out = time;
        return time.isValid();
    }
    case FaxFieldKind::Number:
        if (!value.isDouble())
            return false;
        *out = static_cast<qint64>(value.toDouble());
        return true;
    }
    return false;
}

} // namespace

bool ParseFakeFaxFixture(const QByteArray& json, FakeFaxFixture* fixture, QString* error,
                         const std::function<QByteArray(const QString&)>& toHost)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (!document.isObject()) {
        *error = QStringLiteral("the fixture is no JSON object: %1").arg(parseError.errorString());
        return false;
    }
    const QJsonObject root = document.object();
    FakeFaxFixture loaded;
    loaded.versionText = root.value(u"version").toString(QStringLiteral("3.10")).toLatin1();
    bool ok = false;
    const double version = loaded.versionText.toDouble(&ok);
    if (!ok || loaded.versionText.size() != 4) {
        *error = QStringLiteral("version %1 is not of the form 9.99").arg(QString::fromLatin1(loaded.versionText));
        return false;
    }
    loaded.version = qRound(version * 100);
    loaded.recordLength = root.value(u"recordLength").toInt(FaxRecordLength(loaded.version));
    if (loaded.recordLength < 20 || loaded.recordLength + kReplyHeaderLength > 512) {
        *error = QStringLiteral("record length %1 is out of range").arg(loaded.recordLength);
        return false;
    }
    if (root.contains(u"hostTime")) {
        const QDateTime time = QDateTime::fromString(root.value(u"hostTime").toString(), Qt::ISODate);
        if (!time.isValid()) {
            *error = QStringLiteral("hostTime is not a date and time");
            return false;
        }
        loaded.hostTime = time;
    }
    const QString marker = root.value(u"marker").toString(QStringLiteral("#"));
    loaded.marker = marker.isEmpty() ? ' ' : marker.at(0).toLatin1();
    if (root.contains(u"rawMarker")) {
        const QByteArray raw = QByteArray::fromHex(root.value(u"rawMarker").toString().toLatin1());
        if (raw.size() != 1) {
            *error = QStringLiteral("rawMarker is not one hex byte");
            return false;
        }
        loaded.rawMarker = raw[0];
    }
    for (const QJsonValue& entryValue : root.value(u"entries").toArray()) {
        const QJsonObject entry = entryValue.toObject();
        std::map<int, FaxFieldValue> fields;
        const QJsonObject given = entry.value(u"fields").toObject();
        for (auto it = given.begin(); it != given.end(); ++it) {
            bool number = false;
            int field = it.key().toInt(&number);
            if (!number)
                field = FaxFieldByName(it.key());
            FaxFieldValue value;
            if (field < 0 || field >= kFaxFieldCount || !ParseFieldValue(field, it.value(), &value)) {
                *error = QStringLiteral("entry field %1 is not valid").arg(it.key());
                return false;
            }
            fields[field] = value;
        }
        FakeFaxEntry made;
        const auto ref = fields.find(7);
        made.ref = Padded(ref == fields.end() ? QByteArray() : std::get<QString>(ref->second).toLatin1(), 6);
        made.record = Padded(EncodeFaxRecord(fields, loaded.version, toHost), loaded.recordLength, '\x40');
        made.locked = entry.value(u"locked").toBool(false);
        loaded.entries.push_back(made);
    }
    const QJsonObject pages = root.value(u"pages").toObject();
    for (auto it = pages.begin(); it != pages.end(); ++it) {
        const QJsonObject page = it.value().toObject();
        FakeFaxPages made;
        made.stream = page.value(u"stream").toString().toLatin1();
        for (const QJsonValue& line : page.value(u"lines").toArray())
            made.lines.push_back(line.toString().toLatin1());
        loaded.pages[Padded(it.key().toLatin1(), 6)] = made;
    }
    for (const QJsonValue& text : root.value(u"monitor").toArray())
        loaded.monitor.push_back(text.toString().toLatin1());
    for (const QJsonValue& faultValue : root.value(u"faults").toArray()) {
        const QJsonObject fault = faultValue.toObject();
        FakeFaxFault made;
        made.request = fault.value(u"request").toInt(-1);
        made.times = fault.value(u"times").toInt(-1);
        made.reply = fault.value(u"reply").toInt(-1);
        made.key = fault.value(u"key").toString().toLatin1();
        made.lengthDelta = fault.value(u"lengthDelta").toInt(0);
        made.at = fault.value(u"at").toInt(-1);
        made.delayMs = fault.value(u"delayMs").toInt(0);
        made.unanswered = fault.value(u"unanswered").toBool(false);
        made.extra98 = fault.value(u"extra98").toBool(false);
        made.stray00 = fault.value(u"stray00").toBool(false);
        made.doubled = fault.value(u"doubled").toBool(false);
        made.exitAfter = fault.value(u"exitAfter").toInt(-1);
        made.skip = fault.value(u"skip").toInt(0);
        made.late98Ms = fault.value(u"late98Ms").toInt(-1);
        made.againMs = fault.value(u"againMs").toInt(-1);
        made.silentMs = fault.value(u"silentMs").toInt(-1);
        made.deleteQueuesMs = fault.value(u"deleteQueuesMs").toInt(-1);
        made.sendQueueOnly = fault.value(u"sendQueueOnly").toBool(false);
        made.deleteQueuesAt = fault.value(u"deleteQueuesAt").toInt(-1);
        made.busyMs = fault.value(u"busyMs").toInt(0);
        made.groupOf = fault.value(u"groupOf").toInt(0);
        made.pauseMs = fault.value(u"pauseMs").toInt(0);
        made.wrongCode = fault.value(u"wrongCode").toInt(-1);
        made.strayCode = fault.value(u"strayCode").toInt(-1);
        made.lateCode = fault.value(u"lateCode").toInt(98);
        made.firstProgramOnly = fault.value(u"firstProgramOnly").toBool(false);
        if (made.request < 0 || made.request > 99) {
            *error = QStringLiteral("a fault names no request code");
            return false;
        }
        loaded.faults.push_back(made);
    }
    loaded.keepQueues = root.value(u"keepQueues").toBool(false);
    loaded.idleSeconds = root.value(u"idleSeconds").toInt(120);
    *fixture = std::move(loaded);
    return true;
}

namespace {

class Converter
{
public:
    bool Make(unsigned long from, unsigned long to)
    {
        return cwbNL_CreateConverterEx(from, to, kCwbNlPlain, &m_handle, 0) == kCwbOk;
    }
    ~Converter()
    {
        if (m_handle)
            cwbNL_DeleteConverter(m_handle, 0);
    }
    QByteArray operator()(const QByteArray& bytes) const
    {
        QByteArray out(bytes.size() * 2 + 4, '\0');
        unsigned long converted = 0;
        const unsigned result =
            cwbNL_Convert(m_handle, static_cast<unsigned long>(bytes.size()), static_cast<unsigned long>(out.size()),
                          bytes.constData(), out.data(), &converted, nullptr, 0);
        if (result != kCwbOk && result != kCwbSubstituted)
            return {};
        out.truncate(static_cast<qsizetype>(converted));
        return out;
    }

private:
    cwbNL_Converter m_handle = 0;
};

// The longest the program sleeps at a time while it waits or is busy, so a
// request or a vanished queue is seen soon.
constexpr int kSliceMs = 10;

class FakeFaxHost
{
public:
    explicit FakeFaxHost(const FakeFaxOptions& options) : m_options(options), m_log(options.logPath) {}

    int Run()
    {
        // The programs before this one on the same log.
        bool followsAnother = false;
        if (QFile earlier(m_options.logPath); earlier.open(QIODevice::ReadOnly))
            followsAnother = earlier.readAll().contains(" start send=");
        if (!m_log.open(QIODevice::WriteOnly | QIODevice::Append))
            return Fail(QStringLiteral("cannot write the log %1").arg(m_options.logPath));
        Log(QStringLiteral("start send=%1 receive=%2").arg(m_options.sendQueue, m_options.receiveQueue).toLatin1());
        unsigned long ccsid = 37;
        cwbNL_GetHostCCSID(ToCp1252(m_options.system).c_str(), &ccsid, 0);
        if (!m_toHost.Make(1252, ccsid) || !m_fromHost.Make(ccsid, 1252))
            return Fail(QStringLiteral("no converter for CCSID %1").arg(ccsid));
        QFile fixtureFile(m_options.fixturePath);
        QString error;
        if (!fixtureFile.open(QIODevice::ReadOnly)
            || !ParseFakeFaxFixture(fixtureFile.readAll(), &m_fixture, &error,
                                    [this](const QString& text) { return m_toHost(ToCp1252Bytes(text)); }))
            return Fail(error.isEmpty() ? QStringLiteral("cannot read the fixture %1").arg(m_options.fixturePath)
                                        : error);
        if (followsAnother)
            std::erase_if(m_fixture.faults, [](const FakeFaxFault& fault) { return fault.firstProgramOnly; });
        const std::string system = ToCp1252(m_options.system);
        const std::string library = ToCp1252(m_options.library);
        if (cwbDQ_Open(ToCp1252(m_options.sendQueue).c_str(), library.c_str(), system.c_str(), &m_send, 0) != kCwbOk
            || cwbDQ_Open(ToCp1252(m_options.receiveQueue).c_str(), library.c_str(), system.c_str(), &m_receive, 0)
                   != kCwbOk)
            return Fail(QStringLiteral("the data queues cannot be opened"));
        return Serve();
    }

    ~FakeFaxHost()
    {
        if (m_send)
            cwbDQ_Close(m_send);
        if (m_receive)
            cwbDQ_Close(m_receive);
        if (m_data)
            cwbDQ_DeleteData(m_data);
    }

private:
    // A reply made: its header as PC text (for the log) and its entry.
    struct OutReply
    {
        QByteArray header;
        QByteArray entry;
    };
    struct Timed
    {
        std::chrono::steady_clock::time_point due;
        std::function<bool()> action; // false: the program ends
    };

    static QByteArray ToCp1252Bytes(const QString& text) { return QByteArray::fromStdString(ToCp1252(text)); }

    int Fail(const QString& why)
    {
        Log("error " + why.toLatin1());
        std::fprintf(stderr, "fake-fax-host: %s\n", qPrintable(why));
        return 1;
    }

    void Log(const QByteArray& line)
    {
        if (!m_log.isOpen())
            return;
        m_log.write("pid=" + QByteArray::number(::getpid()) + ' ' + line + '\n');
        m_log.flush();
    }

    static std::chrono::steady_clock::time_point Now() { return std::chrono::steady_clock::now(); }

    int Serve()
    {
        std::vector<unsigned char> buffer(kLargestEntry);
        cwbDQ_CreateData(&m_data);
        cwbDQ_SetConvert(m_data, false);
        cwbDQ_SetData(m_data, buffer.data(), static_cast<unsigned long>(buffer.size()));
        const auto idleBound = std::chrono::seconds(m_fixture.idleSeconds);
        auto lastRequest = Now();
        for (;;) {
            if (!RunDueActions())
                return 0;
            if (Now() - lastRequest >= idleBound) {
                Log("end idle");
                return 0;
            }
            // While something is due later the send queue is looked at
            // without waiting, so that it happens on time.
            const unsigned result = cwbDQ_Read(m_send, m_data, m_timed.empty() ? 1 : 0, 0);
            if (result == kCwbNoData) {
                WaitForNextAction();
                continue;
            }
            if (result != kCwbOk) {
                Log("end queues gone");
                return 0;
            }
            lastRequest = Now();
            unsigned long length = 0;
            cwbDQ_GetDataLen(m_data, &length);
            const QByteArray entry(reinterpret_cast<const char*>(buffer.data()), static_cast<qsizetype>(length));
            if (!Handle(entry))
                return 0;
        }
    }

    // false after the stop request, or when the program ends on a fault.
    bool Handle(const QByteArray& entry)
    {
        const QByteArray header = Padded(m_fromHost(entry.left(kRequestHeaderLength)), kRequestHeaderLength);
        const QByteArray payload = entry.mid(kRequestHeaderLength);
        bool number = false;
        const int code = header.left(2).toInt(&number);
        const QByteArray field = header.mid(2, 10);
        const QByteArray key = header.mid(12, 6);
        const char flag = header[18];
        Log("request code=" + header.left(2) + " field=\"" + field + "\" key=\"" + key + "\" flag=" + flag
            + " length=" + QByteArray::number(entry.size()) + " payload=" + payload.toHex());
        if (!number) {
            Log("dropped: no code");
            return true;
        }
        if (code == 99) {
            if (!m_fixture.keepQueues) {
                DeleteQueues();
                Log("end stop, queues deleted");
            } else {
                Log("end stop, queues kept");
            }
            return false;
        }
        FakeFaxFault* fault = nullptr;
        for (FakeFaxFault& candidate : m_fixture.faults) {
            if (candidate.request != code || candidate.times == 0)
                continue;
            if (candidate.skip > 0) {
                --candidate.skip;
                continue;
            }
            fault = &candidate;
            if (candidate.times > 0)
                --candidate.times;
            break;
        }
        m_fault = fault ? *fault : FakeFaxFault();
        m_recordsSent = 0;
        m_repliesMade = 0;
        if (m_fault.delayMs > 0 && !Pause(m_fault.delayMs))
            return false;
        if (m_fault.unanswered) {
            Log("fault unanswered");
            return true;
        }
        m_answer.clear();
        if (m_fault.stray00)
            Reply(0, QByteArray(6, ' '), 'N', 'N', Handshake());
        if (m_fault.reply >= 0) {
            Reply(m_fault.reply, m_fault.key.isEmpty() ? key : Padded(m_fault.key, 6), 'N', 'N', Blanks());
            EndOfReplies(key);
        } else {
            for (int round = m_fault.doubled ? 2 : 1; round > 0; --round)
                Answer(code, key, flag, payload);
            if (m_fault.extra98)
                EndOfReplies(key);
        }
        std::vector<OutReply> answer = std::exchange(m_answer, {});
        if (m_fault.silentMs >= 0) {
            // Alive but silent on this one: later requests are served
            // meanwhile, and this answer goes late.
            Log("fault silent");
            Schedule(m_fault.silentMs, [this, fault = m_fault, key, answer] {
                m_fault = fault;
                return Deliver(key, answer);
            });
            return true;
        }
        return Deliver(key, answer);
    }

    // The answer sent as the request's fault has it, and what the fault
    // does later set for its time. false when the program ends.
    bool Deliver(const QByteArray& key, std::vector<OutReply> answer)
    {
        const bool exits = m_fault.exitAfter >= 0 && answer.size() >= static_cast<std::size_t>(m_fault.exitAfter);
        if (exits)
            answer.resize(static_cast<std::size_t>(m_fault.exitAfter));
        const std::size_t group = m_fault.groupOf > 0 ? static_cast<std::size_t>(m_fault.groupOf) : answer.size();
        for (std::size_t at = 0; at < answer.size(); ++at) {
            if (at > 0 && at % group == 0 && !Pause(m_fault.pauseMs))
                return false;
            if (static_cast<int>(at) == m_fault.deleteQueuesAt) {
                DeleteQueues();
                Log("fault queues deleted mid-answer");
                Busy(m_fault.busyMs);
            }
            Send(answer[at]);
        }
        if (exits) {
            Log("end fault exit");
            return false;
        }
        if (m_fault.late98Ms >= 0) {
            const OutReply late = Encode(m_fault.lateCode, key, 'N', 'N', Blanks());
            Schedule(m_fault.late98Ms, [this, late] {
                Send(late);
                return true;
            });
        }
        if (m_fault.againMs >= 0) {
            Schedule(m_fault.againMs, [this, answer] {
                for (const OutReply& reply : answer)
                    Send(reply);
                return true;
            });
        }
        if (m_fault.deleteQueuesMs >= 0) {
            Schedule(m_fault.deleteQueuesMs, [this, sendOnly = m_fault.sendQueueOnly] {
                // As on the host: the queues go, and the program's next
                // read of them fails and ends it.
                DeleteQueues(sendOnly);
                Log("fault queues deleted");
                return true;
            });
        }
        return true;
    }

    void DeleteQueues(bool sendOnly = false)
    {
        clientaccess::DeleteDataQueue(m_options.system, m_options.library, m_options.sendQueue, nullptr);
        if (!sendOnly)
            clientaccess::DeleteDataQueue(m_options.system, m_options.library, m_options.receiveQueue, nullptr);
    }

    bool QueuesThere() const
    {
        clientaccess::DataQueueInfo info;
        return clientaccess::FindDataQueue(m_options.system, m_options.library, m_options.sendQueue, &info, nullptr)
               == kCwbOk;
    }

    // The program busy for ms (never past its idle bound), reading no
    // request. false when its queues vanished meanwhile: it has ended.
    bool Pause(int ms)
    {
        const auto until = Now() + std::chrono::milliseconds(std::min<qint64>(ms, m_fixture.idleSeconds * 1000LL));
        for (;;) {
            if (!QueuesThere()) {
                Log("end queues gone");
                return false;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Now()).count();
            if (left <= 0)
                return true;
            QThread::msleep(static_cast<unsigned long>(std::min<qint64>(left, kSliceMs)));
        }
    }

    // Busy for ms (never past its idle bound) without looking at its
    // queues, as a program deep in an answer.
    void Busy(int ms) const
    {
        QThread::msleep(static_cast<unsigned long>(std::clamp<qint64>(ms, 0, m_fixture.idleSeconds * 1000LL)));
    }

    void Schedule(int ms, std::function<bool()> action)
    {
        m_timed.push_back({Now() + std::chrono::milliseconds(ms), std::move(action)});
    }

    // Runs what is due, oldest first; false when the program ends.
    bool RunDueActions()
    {
        for (;;) {
            const auto next = std::min_element(m_timed.begin(), m_timed.end(),
                                               [](const Timed& a, const Timed& b) { return a.due < b.due; });
            if (next == m_timed.end() || next->due > Now())
                return true;
            const std::function<bool()> action = std::move(next->action);
            m_timed.erase(next);
            if (!action())
                return false;
        }
    }

    // Until the next action is due, in slices so that a request that comes
    // meanwhile is read at once.
    void WaitForNextAction() const
    {
        if (m_timed.empty())
            return;
        const auto next = std::min_element(m_timed.begin(), m_timed.end(), [](const Timed& a, const Timed& b) {
                              return a.due < b.due;
                          })->due;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(next - Now()).count();
        if (left > 0)
            QThread::msleep(static_cast<unsigned long>(std::min<qint64>(left, kSliceMs)));
    }

    QByteArray Blanks() const { return QByteArray(m_fixture.recordLength, '\x40'); }

    FakeFaxEntry* FindEntry(const QByteArray& key)
    {
        for (FakeFaxEntry& entry : m_fixture.entries) {
            if (entry.ref == Padded(key.trimmed(), 6))
                return &entry;
        }
        return nullptr;
    }

    void Answer(int code, const QByteArray& key, char flag, const QByteArray& payload)
    {
        switch (code) {
        case 0:
            Reply(0, QByteArray(6, ' '), 'N', 'N', Handshake());
            return;
        case 11:
        case 12:
        case 13:
        case 21:
        case 22:
        case 23:
            ListBlock(code, payload);
            break;
        case 10:
            if (const FakeFaxEntry* entry = FindEntry(key))
                Reply(10, key, entry->locked ? 'Y' : 'N', 'N', entry->record);
            break;
        case 1:
            if (flag == 'Y') {
                FakeFaxEntry* entry = FindEntry(key);
                const QByteArray record = Padded(payload, m_fixture.recordLength, '\x40');
                if (entry)
                    entry->record = record;
                Reply(1, key, 'N', 'Y', record);
            }
            break;
        case 9:
            // The host took the notice: second flag "Y", the record echoed.
            Reply(9, key, 'N', 'Y', Padded(payload, m_fixture.recordLength, '\x40'));
            break;
        case 5:
            SendPages(key);
            break;
        case 60:
            if (m_monitorNext < m_fixture.monitor.size())
                Reply(60, key, 'N', 'N', Padded(m_fixture.monitor[m_monitorNext++], m_fixture.recordLength, '\0'));
            break;
        default:
            break;
        }
        EndOfReplies(key);
    }

    // A list payload of eight digits asks for a block: the first entry's
    // number (from 1) and how many; any other payload asks for them all.
    void ListBlock(int code, const QByteArray& payload)
    {
        const auto& entries = m_fixture.entries;
        std::size_t first = 0;
        std::size_t count = entries.size();
        const QByteArray digits = m_fromHost(payload.left(8));
        bool firstRead = false;
        bool countRead = false;
        const int firstNumber = digits.left(4).toInt(&firstRead);
        const int blockSize = digits.mid(4, 4).toInt(&countRead);
        if (payload.size() >= 8 && firstRead && countRead && firstNumber >= 1 && blockSize >= 0) {
            first = static_cast<std::size_t>(firstNumber - 1);
            count = static_cast<std::size_t>(blockSize);
        }
        for (std::size_t at = first; at < entries.size() && at - first < count; ++at)
            Reply(code, "QUEUE1", 'N', 'N', entries[at].record);
    }

    void SendPages(const QByteArray& key)
    {
        const auto found = m_fixture.pages.find(Padded(key.trimmed(), 6));
        if (found == m_fixture.pages.end())
            return;
        const int length = m_fixture.recordLength;
        // The bodies go as the host's PC text, unconverted.
        if (m_fixture.version >= 250) {
            const QByteArray& stream = found->second.stream;
            for (qsizetype at = 0; at < stream.size(); at += length)
                Reply(5, key, 'N', 'N', Padded(stream.mid(at, length), length, '\0'));
        } else {
            for (const QByteArray& line : found->second.lines)
                Reply(5, key, 'N', 'N', Padded(line, length, ' '));
        }
    }

    QByteArray Handshake() const
    {
        QByteArray text = m_fixture.versionText;
        const QDateTime time = m_fixture.hostTime.value_or(Clock::Now().toLocalTime());
        if (m_fixture.version >= 310) {
            text += time.toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1() + m_fixture.marker;
        } else if (m_fixture.version >= 250) {
            text += time.toString(QStringLiteral("yyMMddHHmmss")).toLatin1() + m_fixture.marker + "  ";
        }
        QByteArray body = Padded(m_toHost(text), m_fixture.recordLength, '\x40');
        if (m_fixture.rawMarker && body.size() > 18)
            body[18] = *m_fixture.rawMarker;
        return body;
    }

    void EndOfReplies(const QByteArray& key) { Reply(98, key, 'N', 'N', Blanks()); }

    // A reply of the answer being made.
    void Reply(int code, const QByteArray& key, char first, char second, const QByteArray& body)
    {
        // Counted by what it is, not by the code a fault gives it: a reply
        // sent as 98 is still one of the answer.
        const bool counted = code != 98;
        if (counted && m_fault.at >= 0 && m_repliesMade == m_fault.at) {
            if (m_fault.strayCode >= 0)
                m_answer.push_back(Encode(m_fault.strayCode, key, 'N', 'N', Blanks()));
            if (m_fault.wrongCode >= 0)
                code = m_fault.wrongCode;
        }
        if (counted)
            ++m_repliesMade;
        m_answer.push_back(Encode(code, key, first, second, body));
    }

    OutReply Encode(int code, const QByteArray& key, char first, char second, const QByteArray& body)
    {
        int delta = 0;
        if (code != 98) {
            if (m_fault.at < 0 || m_fault.at == m_recordsSent)
                delta = m_fault.lengthDelta;
            ++m_recordsSent;
        }
        const QByteArray header = QByteArray::number(code).rightJustified(2, '0') + Padded(key, 6) + first + second;
        const QByteArray entry = m_toHost(header) + body;
        return {header, Padded(entry, kReplyHeaderLength + m_fixture.recordLength + delta, '\x40')};
    }

    void Send(const OutReply& reply)
    {
        std::vector<unsigned char> bytes(reply.entry.begin(), reply.entry.end());
        cwbDQ_Data data = 0;
        cwbDQ_CreateData(&data);
        cwbDQ_SetConvert(data, false);
        cwbDQ_SetData(data, bytes.data(), static_cast<unsigned long>(bytes.size()));
        const unsigned result = cwbDQ_Write(m_receive, data, true, 0);
        cwbDQ_DeleteData(data);
        Log("reply code=" + reply.header.left(2) + " key=\"" + reply.header.mid(2, 6)
            + "\" flags=" + reply.header.mid(8, 2) + " length=" + QByteArray::number(reply.entry.size())
            + (result == kCwbOk ? "" : " failed"));
    }

    FakeFaxOptions m_options;
    QFile m_log;
    FakeFaxFixture m_fixture;
    Converter m_toHost;
    Converter m_fromHost;
    cwbDQ_QueueHandle m_send = 0;
    cwbDQ_QueueHandle m_receive = 0;
    cwbDQ_Data m_data = 0;
    std::size_t m_monitorNext = 0;
    FakeFaxFault m_fault; // of the request being answered
    int m_recordsSent = 0;
    int m_repliesMade = 0;          // of the answer being made, other than 98
    std::vector<OutReply> m_answer; // being made
    std::vector<Timed> m_timed;     // what the faults do later
};

} // namespace

int RunFakeFaxHost(const FakeFaxOptions& options)
{
    return FakeFaxHost(options).Run();
}

} // namespace kwvd::fakes
