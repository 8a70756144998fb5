#pragma once
// fake-fax-host: the host's fax program, faked over the emulated host's data
// queues. It reads the requests of one client from the send queue (oldest
// first, what was there before it started included) and answers on the
// receive queue from a JSON fixture, logging every request. See README.md
// for the fixture and the answers.

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace kwvd::fakes {

struct FakeFaxEntry
{
    QByteArray ref;    // field 7, blank padded to 6
    QByteArray record; // host form
    bool locked = false;
};

// What to do to the requests of one code instead of (or on top of) the
// usual answer.
struct FakeFaxFault
{
    int request = -1;    // the request code it applies to
    int times = -1;      // how many requests it serves (-1: all)
    int reply = -1;      // answer with this code (80, 81, 82) and then 98
    QByteArray key;      // the reply's key (default: the request's)
    int lengthDelta = 0; // replies other than 98 this much longer or shorter
    int at = -1;         // only the reply (other than 98) of this index, from 0
    int delayMs = 0;     // wait before answering
    bool unanswered = false;
    bool extra98 = false; // one more 98 after the answer
    bool stray00 = false; // a handshake nobody asked for before the answer
    bool doubled = false; // the whole answer sent twice
    int exitAfter = -1;   // the program ends after this many replies
    int skip = 0;         // requests of its code it lets pass before it applies
    // Over time, in ms (-1: not at all): a 98 more this long after the
    // answer's own; the whole answer again this long after; the answer held
    // back this long while later requests are served; both queues deleted
    // this long after the answer.
    int late98Ms = -1;
    int againMs = -1;
    int silentMs = -1;
    int deleteQueuesMs = -1;
    bool sendQueueOnly = false; // deleteQueuesMs deletes the send queue alone
    // Mid-answer, just before the reply of this index (from 0): both
    // queues deleted while the program stays busy busyMs, not looking at
    // them, before it sends the rest (-1: not at all).
    int deleteQueuesAt = -1;
    int busyMs = 0;
    int groupOf = 0; // the answer's replies sent in groups of this many,
    int pauseMs = 0; // with this pause between groups
    // The reply of index at (other than 98, from 0) goes with this code; a
    // reply of strayCode and the request's key goes just before it; the
    // late reply of late98Ms goes with lateCode.
    int wrongCode = -1;
    int strayCode = -1;
    int lateCode = 98;
    // Only the first program on the log plays it: one started after it
    // answers as usual.
    bool firstProgramOnly = false;
};

struct FakeFaxPages
{
    QByteArray stream;             // hosts from 2.50: cut into bodies
    std::vector<QByteArray> lines; // hosts before 2.50: control and text
};

struct FakeFaxFixture
{
    QByteArray versionText = "3.10";
    int version = 310;
    int recordLength = 473;
    std::optional<QDateTime> hostTime; // absent: the clock's now
    char marker = '#';
    std::optional<char> rawMarker; // 4.00: body byte 18 as sent
    std::vector<FakeFaxEntry> entries;
    std::map<QByteArray, FakeFaxPages> pages;
    std::vector<QByteArray> monitor;
    std::vector<FakeFaxFault> faults;
    bool keepQueues = false;
    int idleSeconds = 120;
};

// The fixture from its JSON text; false with *error saying what is wrong.
// Text fields go to the host through toHost.
bool ParseFakeFaxFixture(const QByteArray& json, FakeFaxFixture* fixture, QString* error,
                         const std::function<QByteArray(const QString&)>& toHost);

struct FakeFaxOptions
{
    QString system;
    QString library;
    QString sendQueue;
    QString receiveQueue;
    QString fixturePath;
    QString logPath;
};

// Serves until a stop request (99), until the queues vanish or after the
// fixture's idle time without a request. The exit status: 0, or 1 when it
// could not start.
int RunFakeFaxHost(const FakeFaxOptions& options);

} // namespace kwvd::fakes
