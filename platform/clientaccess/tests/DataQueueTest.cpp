#include "EmulatedHostFixture.h"

#include "platform/clientaccess/DataQueueStore.h"
#include "platform/clientaccess/DataQueues.h"
#include "platform/clientaccess/Faults.h"

#include <QFile>

#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

using namespace kwvd::clientaccess;

namespace {

// A queue entry as the host keeps it.
using EntryBytes = std::vector<unsigned char>;

EntryBytes ToBytes(const std::string& text)
{
    return EntryBytes(text.begin(), text.end());
}

std::string Text(const EntryBytes& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

class DataQueues : public EmulatedHost
{
protected:
    void SetUp() override
    {
        Add(System(QStringLiteral("KWVDSYS")));
        Library(QStringLiteral("KWVDSYS"), QStringLiteral("KWVD"));
    }

    ~DataQueues() override
    {
        for (cwbDQ_QueueHandle queue : m_queues)
            cwbDQ_Close(queue);
    }

    // Created as the fax client creates its queues: 512, flags on and off.
    static unsigned Create(const char* queue, const char* library = "KWVD", const char* system = "KWVDSYS",
                           cwbSV_ErrHandle errorHandle = 0, bool forceToDisk = true)
    {
        cwbDQ_Attr attributes = 0;
        EXPECT_EQ(cwbDQ_CreateAttr(&attributes), kCwbOk);
        EXPECT_EQ(cwbDQ_SetMaxRecLen(attributes, 512), kCwbOk);
        EXPECT_EQ(cwbDQ_SetForceToDisk(attributes, forceToDisk), kCwbOk);
        EXPECT_EQ(cwbDQ_SetRecordSender(attributes, false), kCwbOk);
        EXPECT_EQ(cwbDQ_SetDescription(attributes, "Qorvane Client DataQueue"), kCwbOk);
        const unsigned result = cwbDQ_Create(queue, library, system, attributes, errorHandle);
        EXPECT_EQ(cwbDQ_DeleteAttr(attributes), kCwbOk);
        return result;
    }

    cwbDQ_QueueHandle Open(const char* queue)
    {
        cwbDQ_QueueHandle handle = 0;
        EXPECT_EQ(cwbDQ_Open(queue, "KWVD", "KWVDSYS", &handle, 0), kCwbOk) << queue;
        m_queues.push_back(handle);
        return handle;
    }

    static unsigned Write(cwbDQ_QueueHandle queue, EntryBytes bytes, bool convert = false,
                          cwbSV_ErrHandle errorHandle = 0)
    {
        cwbDQ_Data data = 0;
        EXPECT_EQ(cwbDQ_CreateData(&data), kCwbOk);
        EXPECT_EQ(cwbDQ_SetConvert(data, convert), kCwbOk);
        EXPECT_EQ(cwbDQ_SetData(data, bytes.data(), static_cast<unsigned long>(bytes.size())), kCwbOk);
        const unsigned result = cwbDQ_Write(queue, data, true, errorHandle);
        EXPECT_EQ(cwbDQ_DeleteData(data), kCwbOk);
        return result;
    }

    // Reads into a buffer of room bytes; *entry is what the length says.
    static unsigned Read(cwbDQ_QueueHandle queue, long wait, EntryBytes* entry, bool convert = false,
                         std::size_t room = 512, cwbSV_ErrHandle errorHandle = 0)
    {
        cwbDQ_Data data = 0;
        EXPECT_EQ(cwbDQ_CreateData(&data), kCwbOk);
        EXPECT_EQ(cwbDQ_SetConvert(data, convert), kCwbOk);
        EntryBytes buffer(room, 0xEE);
        EXPECT_EQ(cwbDQ_SetData(data, buffer.data(), static_cast<unsigned long>(buffer.size())), kCwbOk);
        const unsigned result = cwbDQ_Read(queue, data, wait, errorHandle);
        unsigned long length = 99999;
        EXPECT_EQ(cwbDQ_GetDataLen(data, &length), kCwbOk);
        EXPECT_EQ(cwbDQ_DeleteData(data), kCwbOk);
        entry->assign(buffer.begin(), buffer.begin() + static_cast<long>(std::min<std::size_t>(length, room)));
        if (result == kCwbNoData) {
            EXPECT_EQ(length, 0u) << "a read that found nothing leaves the length 0";
        }
        return result;
    }

    // Runs body in a child process and answers its exit status (0: all
    // well); the child never returns into the test.
    template <typename Body>
    static pid_t Child(Body body)
    {
        const pid_t pid = ::fork();
        if (pid == 0)
            ::_exit(body());
        EXPECT_GT(pid, 0);
        return pid;
    }

    // Runs body in a child once a reader of the queue has looked at it: the
    // child watches the queue's folder before this process goes on, and a
    // reader's look opens the folder or its cursor file. A waiting reader's
    // own watch is made before its first look, so what body does then must
    // wake it. The child answers 20 when no look came.
    template <typename Body>
    static pid_t ChildAfterAReaderLooks(const char* queue, Body body)
    {
        DataQueueInfo info;
        HostMessage message;
        EXPECT_EQ(FindDataQueue(QStringLiteral("KWVDSYS"), QStringLiteral("KWVD"), QString::fromLatin1(queue), &info,
                                &message),
                  kCwbOk);
        int ready[2] = {-1, -1};
        EXPECT_EQ(::pipe2(ready, O_CLOEXEC), 0);
        const QByteArray folder = QFile::encodeName(info.folder);
        const pid_t pid = Child([&] {
            ::close(ready[0]);
            const int watch = ::inotify_init1(IN_CLOEXEC);
            if (watch < 0 || ::inotify_add_watch(watch, folder.constData(), IN_OPEN) < 0)
                return 21;
            if (::write(ready[1], "w", 1) != 1)
                return 22;
            ::close(ready[1]);
            pollfd looked{watch, POLLIN, 0};
            if (::poll(&looked, 1, 10000) <= 0)
                return 20;
            return body();
        });
        ::close(ready[1]);
        char watching = 0;
        EXPECT_EQ(::read(ready[0], &watching, 1), 1) << "the child is not watching the queue";
        ::close(ready[0]);
        return pid;
    }

    static int ExitStatus(pid_t pid)
    {
        int status = 0;
        EXPECT_EQ(::waitpid(pid, &status, 0), pid);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // In a child: opens the queue, writes the entries, answers 0 when all went.
    static int WriteInChild(const char* queue, int count)
    {
        cwbDQ_QueueHandle handle = 0;
        if (cwbDQ_Open(queue, "KWVD", "KWVDSYS", &handle, 0) != kCwbOk)
            return 10;
        for (int i = 0; i < count; ++i) {
            char text[24];
            std::snprintf(text, sizeof text, "entry %03d", i);
            EntryBytes bytes = ToBytes(text);
            cwbDQ_Data data = 0;
            cwbDQ_CreateData(&data);
            cwbDQ_SetConvert(data, false);
            cwbDQ_SetData(data, bytes.data(), static_cast<unsigned long>(bytes.size()));
            const unsigned result = cwbDQ_Write(handle, data, true, 0);
            cwbDQ_DeleteData(data);
            if (result != kCwbOk)
                return 11;
        }
        return cwbDQ_Close(handle) == kCwbOk ? 0 : 12;
    }

    static std::string EntryText(int i)
    {
        char text[16];
        std::snprintf(text, sizeof text, "entry %03d", i);
        return text;
    }

private:
    std::vector<cwbDQ_QueueHandle> m_queues;
};

} // namespace

TEST_F(DataQueues, CreateRefusesAnExistingQueueAndWhatIsNotThere)
{
    struct Case
    {
        const char* name;
        const char* queue;
        const char* library;
        const char* system;
        unsigned expected;
        const char* message;
    };
    ASSERT_EQ(Create("ABCDEFI"), kCwbOk);
    const Case cases[] = {
        {"the same queue again", "ABCDEFI", "KWVD", "KWVDSYS", kCwbQueueExists,
         "KWV7001: Data queue KWVD/ABCDEFI already exists."},
        {"the same queue in other case", "abcdefi", "kwvd", "kwvdsys", kCwbQueueExists,
         "KWV7001: Data queue KWVD/ABCDEFI already exists."},
        {"a missing library", "ABCDEFI", "NOLIB", "KWVDSYS", kCwbNotFound, "KWV7002: Library NOLIB not found."},
        {"an unknown system", "ABCDEFI", "KWVD", "NOSYS", kCwbUnknownSystem,
         "KWV1004: System NOSYS is not configured."},
        {"a bad queue name", "1QUEUE", "KWVD", "KWVDSYS", kCwbInvalidParameter,
         "KWV7005: Data queue name 1QUEUE is not valid."},
        {"a queue name too long", "ABCDEFGHIJK", "KWVD", "KWVDSYS", kCwbInvalidParameter,
         "KWV7005: Data queue name ABCDEFGHIJK is not valid."},
    };
    for (const Case& c : cases) {
        const cwbSV_ErrHandle error = NewErrorHandle();
        EXPECT_EQ(Create(c.queue, c.library, c.system, error), c.expected) << c.name;
        EXPECT_EQ(Messages(error), std::vector<std::string>{c.message}) << c.name;
    }
    ASSERT_EQ(Create("ABCDEFO"), kCwbOk) << "a second queue of the same library";
}

TEST_F(DataQueues, TheAttributesAreStoredWithTheQueue)
{
    cwbDQ_Attr fresh = 0;
    ASSERT_EQ(cwbDQ_CreateAttr(&fresh), kCwbOk);
    unsigned long maxLength = 0;
    bool force = false;
    bool sender = true;
    char description[64];
    unsigned long needed = 0;
    EXPECT_EQ(cwbDQ_GetMaxRecLen(fresh, &maxLength), kCwbOk);
    EXPECT_EQ(cwbDQ_GetForceToDisk(fresh, &force), kCwbOk);
    EXPECT_EQ(cwbDQ_GetRecordSender(fresh, &sender), kCwbOk);
    EXPECT_EQ(cwbDQ_GetDescription(fresh, description, sizeof description, &needed), kCwbOk);
    EXPECT_EQ(maxLength, 512u);
    EXPECT_TRUE(force);
    EXPECT_FALSE(sender);
    EXPECT_STREQ(description, "");
    EXPECT_EQ(cwbDQ_SetMaxRecLen(fresh, 0), kCwbInvalidParameter);
    EXPECT_EQ(cwbDQ_SetMaxRecLen(fresh, 64513), kCwbInvalidParameter);
    EXPECT_EQ(cwbDQ_SetDescription(fresh, std::string(51, 'x').c_str()), kCwbInvalidParameter);
    EXPECT_EQ(cwbDQ_SetMaxRecLen(fresh, 100), kCwbOk);
    EXPECT_EQ(cwbDQ_SetForceToDisk(fresh, false), kCwbOk);
    EXPECT_EQ(cwbDQ_SetRecordSender(fresh, true), kCwbOk);
    EXPECT_EQ(cwbDQ_SetDescription(fresh, "Replies"), kCwbOk);
    ASSERT_EQ(cwbDQ_Create("REPLIES", "KWVD", "KWVDSYS", fresh, 0), kCwbOk);
    EXPECT_EQ(cwbDQ_DeleteAttr(fresh), kCwbOk);
    EXPECT_EQ(cwbDQ_GetMaxRecLen(fresh, &maxLength), kCwbInvalidHandle);

    DataQueueInfo info;
    ASSERT_EQ(
        FindDataQueue(QStringLiteral("KWVDSYS"), QStringLiteral("kwvd"), QStringLiteral("replies"), &info, nullptr),
        kCwbOk);
    EXPECT_EQ(info.name, QStringLiteral("REPLIES"));
    EXPECT_EQ(info.library, QStringLiteral("KWVD"));
    EXPECT_EQ(info.attributes.maxLength, 100u);
    EXPECT_FALSE(info.attributes.forceToDisk);
    EXPECT_TRUE(info.attributes.recordSender);
    EXPECT_EQ(info.attributes.description, QStringLiteral("Replies"));
    EXPECT_TRUE(
        QFileInfo(m_store.FilePath(QStringLiteral("KWVDSYS/ifs/QSYS.LIB/KWVD.LIB/REPLIES.DTAQ/queue.json"))).isFile());
}

TEST_F(DataQueues, OpenNeedsAnExistingQueue)
{
    const cwbSV_ErrHandle error = NewErrorHandle();
    cwbDQ_QueueHandle queue = 0;
    EXPECT_EQ(cwbDQ_Open("NONE", "KWVD", "KWVDSYS", &queue, error), kCwbNotFound);
    EXPECT_EQ(Messages(error), std::vector<std::string>{"KWV7003: Data queue KWVD/NONE not found."});
    ASSERT_EQ(Create("ABCDEFI"), kCwbOk);
    ASSERT_EQ(cwbDQ_Open("abcdefi", "KWVD", "KWVDSYS", &queue, error), kCwbOk);
    EXPECT_EQ(cwbDQ_Close(queue), kCwbOk);
    EXPECT_EQ(cwbDQ_Close(queue), kCwbInvalidHandle);
    EntryBytes entry;
    EXPECT_EQ(Read(queue, 0, &entry), kCwbInvalidHandle);
    EXPECT_EQ(Write(queue, ToBytes("x")), kCwbInvalidHandle);
    EXPECT_EQ(cwbDQ_Clear(queue, 0), kCwbInvalidHandle);
}

TEST_F(DataQueues, AnEntryOverTheMaximumIsRefused)
{
    ASSERT_EQ(Create("ABCDEFI"), kCwbOk);
    const cwbDQ_QueueHandle queue = Open("ABCDEFI");
    const cwbSV_ErrHandle error = NewErrorHandle();
    EXPECT_EQ(Write(queue, EntryBytes(513, 0x40), false, error), kCwbDqEntryTooLong);
    EXPECT_EQ(Messages(error),
              std::vector<std::string>{
                  "KWV7004: An entry of 513 bytes is longer than the 512 bytes data queue KWVD/ABCDEFI takes."});
    EXPECT_EQ(Write(queue, EntryBytes(512, 0x40)), kCwbOk);
    EntryBytes entry;
    EXPECT_EQ(Read(queue, 0, &entry), kCwbOk);
    EXPECT_EQ(entry, EntryBytes(512, 0x40));
    EXPECT_EQ(Read(queue, 0, &entry), kCwbNoData) << "the refused entry was not written";

    cwbDQ_Data empty = 0;
    ASSERT_EQ(cwbDQ_CreateData(&empty), kCwbOk);
    EXPECT_EQ(cwbDQ_Write(queue, empty, true, 0), kCwbInvalidParameter) << "no buffer attached";
    EXPECT_EQ(cwbDQ_DeleteData(empty), kCwbOk);
    EXPECT_EQ(cwbDQ_Write(queue, empty, true, 0), kCwbInvalidHandle);
}

TEST_F(DataQueues, EntriesComeOutOldestFirstEachOnceUntilCleared)
{
    ASSERT_EQ(Create("ABCDEFI"), kCwbOk);
    const cwbDQ_QueueHandle writer = Open("ABCDEFI");
    const cwbDQ_QueueHandle reader = Open("ABCDEFI");
    for (const char* text : {"first", "second", "third"})
        ASSERT_EQ(Write(writer, ToBytes(text)), kCwbOk);
    EntryBytes entry;
    ASSERT_EQ(Read(reader, 0, &entry), kCwbOk);
    EXPECT_EQ(Text(entry), "first");
    ASSERT_EQ(Read(writer, 0, &entry), kCwbOk);
    EXPECT_EQ(Text(entry), "second");
    ASSERT_EQ(Write(writer, ToBytes("fourth")), kCwbOk);
    ASSERT_EQ(Read(reader, 0, &entry), kCwbOk);
    EXPECT_EQ(Text(entry), "third");

    ASSERT_EQ(Write(writer, ToBytes("fifth")), kCwbOk);
    ASSERT_EQ(cwbDQ_Clear(reader, 0), kCwbOk);
    EXPECT_EQ(Read(reader, 0, &entry), kCwbNoData);
    ASSERT_EQ(Write(writer, ToBytes("after")), kCwbOk);
    ASSERT_EQ(Read(reader, 0, &entry), kCwbOk);
    EXPECT_EQ(Text(entry), "after");
}

TEST_F(DataQueues, NothingWithinTheWaitGives6017WithoutAMessage)
{
    ASSERT_EQ(Create("ABCDEFO"), kCwbOk);
    const cwbDQ_QueueHandle queue = Open("ABCDEFO");
    const cwbSV_ErrHandle error = NewErrorHandle();
    EntryBytes entry;
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Read(queue, 0, &entry, false, 512, error), kCwbNoData);
    EXPECT_LT(SecondsSince(start), 0.5) << "a wait of 0 does not wait";
    start = std::chrono::steady_clock::now();
    EXPECT_EQ(Read(queue, 1, &entry, false, 512, error), kCwbNoData);
    const double waited = SecondsSince(start);
    EXPECT_GE(waited, 0.99);
    EXPECT_LT(waited, 2.5);
    EXPECT_EQ(MessageCount(error), 0u) << "an empty queue is a poll's usual answer";
}

TEST_F(DataQueues, ConversionIsOnUnlessTurnedOff)
{
    ASSERT_EQ(Create("ABCDEFI"), kCwbOk);
    const cwbDQ_QueueHandle queue = Open("ABCDEFI");
    cwbDQ_Data data = 0;
    ASSERT_EQ(cwbDQ_CreateData(&data), kCwbOk);
    bool convert = false;
    EXPECT_EQ(cwbDQ_GetConvert(data, &convert), kCwbOk);
    EXPECT_TRUE(convert);
    EXPECT_EQ(cwbDQ_DeleteData(data), kCwbOk);

    // "Hi £1" in CCSID 285, the system's: the pound sign is 0x5B there.
    const EntryBytes host = {0xC8, 0x89, 0x40, 0x5B, 0xF1};
    ASSERT_EQ(Write(queue,
                    ToBytes("Hi \xA3"
                            "1"),
                    true),
              kCwbOk);
    EntryBytes entry;
    ASSERT_EQ(Read(queue, 0, &entry, false), kCwbOk);
    EXPECT_EQ(entry, host) << "stored in the host's form";
    ASSERT_EQ(Write(queue, host, false), kCwbOk);
    ASSERT_EQ(Read(queue, 0, &entry, true), kCwbOk);
    EXPECT_EQ(Text(entry), "Hi \xA3"
                           "1")
        << "handed back in the PC's form";
}

TEST_F(DataQueues, AnEntryLargerThanTheBufferStaysInTheQueue)
{
    ASSERT_EQ(Create("ABCDEFI"), kCwbOk);
    const cwbDQ_QueueHandle queue = Open("ABCDEFI");
    ASSERT_EQ(Write(queue, ToBytes("twenty bytes long...")), kCwbOk);
    const cwbSV_ErrHandle error = NewErrorHandle();
    cwbDQ_Data data = 0;
    ASSERT_EQ(cwbDQ_CreateData(&data), kCwbOk);
    ASSERT_EQ(cwbDQ_SetConvert(data, false), kCwbOk);
    unsigned char small[10];
    ASSERT_EQ(cwbDQ_SetData(data, small, sizeof small), kCwbOk);
    EXPECT_EQ(cwbDQ_Read(queue, data, 0, error), kCwbTargetTooSmall);
    unsigned long length = 0;
    EXPECT_EQ(cwbDQ_GetDataLen(data, &length), kCwbOk);
    EXPECT_EQ(length, 20u) << "the room the entry needs";
    EXPECT_EQ(MessageCount(error), 1u);
    EXPECT_EQ(cwbDQ_DeleteData(data), kCwbOk);
    EntryBytes entry;
    ASSERT_EQ(Read(queue, 0, &entry, false, 20), kCwbOk);
    EXPECT_EQ(Text(entry), "twenty bytes long...");
}

TEST_F(DataQueues, AnInjectedFaultGivesItsCodeAndMessage)
{
    ASSERT_EQ(Create("ABCDEFI"), kCwbOk);
    const cwbDQ_QueueHandle queue = Open("ABCDEFI");
    ASSERT_EQ(Write(queue, ToBytes("kept")), kCwbOk);
    ASSERT_TRUE(SetInjectedFault("cwbDQ_Read", 8005, "KWV4001", "Line dropped.", true));
    const cwbSV_ErrHandle error = NewErrorHandle();
    EntryBytes entry;
    EXPECT_EQ(Read(queue, 0, &entry, false, 512, error), 8005u);
    EXPECT_EQ(Messages(error), std::vector<std::string>{"KWV4001: Line dropped."});
    ASSERT_EQ(Read(queue, 0, &entry), kCwbOk) << "the entry was not lost";
    EXPECT_EQ(Text(entry), "kept");
}

TEST_F(DataQueues, AWaitingReadWakesWhenAnotherProcessWrites)
{
    ASSERT_EQ(Create("ABCDEFO"), kCwbOk);
    const cwbDQ_QueueHandle queue = Open("ABCDEFO");
    for (const long wait : {10L, -1L}) {
        // The entry comes only once the reader found the queue empty.
        const pid_t writer = ChildAfterAReaderLooks("ABCDEFO", [] { return WriteInChild("ABCDEFO", 1); });
        const auto start = std::chrono::steady_clock::now();
        EntryBytes entry;
        EXPECT_EQ(Read(queue, wait, &entry), kCwbOk) << wait;
        const double waited = SecondsSince(start);
        EXPECT_EQ(Text(entry), "entry 000") << wait;
        EXPECT_LT(waited, 2.0) << wait << ": woken by the write, not by a later look";
        EXPECT_EQ(ExitStatus(writer), 0) << wait;
    }
}

TEST_F(DataQueues, AHundredEntriesFromAnotherProcessArriveInOrderEachOnce)
{
    ASSERT_EQ(Create("ABCDEFI"), kCwbOk);
    const cwbDQ_QueueHandle queue = Open("ABCDEFI");
    const pid_t writer = Child([] { return WriteInChild("ABCDEFI", 100); });
    for (int i = 0; i < 100; ++i) {
        EntryBytes entry;
        ASSERT_EQ(Read(queue, 10, &entry), kCwbOk) << i;
        EXPECT_EQ(Text(entry), EntryText(i));
    }
    EXPECT_EQ(ExitStatus(writer), 0);
    EntryBytes entry;
    EXPECT_EQ(Read(queue, 0, &entry), kCwbNoData);
}

TEST_F(DataQueues, TwoWritersAndTwoReadersAtOnceLoseNothingAndRepeatNothing)
{
    // Not forced to disk, so that the disk's pace does not set the test's.
    ASSERT_EQ(Create("ABCDEFI", "KWVD", "KWVDSYS", 0, false), kCwbOk);
    // 2,000 a writer keep the four processes interleaved for thousands of
    // turns; KWVD_QUEUE_ENTRIES=N runs N a writer for a longer watch.
    const int asked = qEnvironmentVariableIntValue("KWVD_QUEUE_ENTRIES");
    const int entries = asked > 0 ? asked : 2000;
    const QString folder = m_store.Path();
    const auto open = [] {
        cwbDQ_QueueHandle queue = 0;
        return cwbDQ_Open("ABCDEFI", "KWVD", "KWVDSYS", &queue, 0) == kCwbOk ? queue : 0;
    };
    const auto writer = [&open, entries](char name) {
        return [&open, name, entries] {
            const cwbDQ_QueueHandle queue = open();
            if (!queue)
                return 10;
            for (int i = 0; i < entries; ++i) {
                char text[16];
                std::snprintf(text, sizeof text, "%c %05d", name, i);
                if (Write(queue, ToBytes(text)) != kCwbOk)
                    return 11;
            }
            return cwbDQ_Close(queue) == kCwbOk ? 0 : 12;
        };
    };
    // Each reader takes entries until it takes an end mark, and writes what
    // it got to a file of its own, one per line.
    const auto reader = [&folder, &open](const char* name) {
        return [&folder, &open, name] {
            const cwbDQ_QueueHandle queue = open();
            if (!queue)
                return 10;
            std::ofstream out((folder + u'/' + QString::fromLatin1(name)).toStdString());
            for (;;) {
                EntryBytes entry;
                if (Read(queue, 60, &entry) != kCwbOk)
                    return 11;
                if (Text(entry) == "end")
                    break;
                out << Text(entry) << '\n';
            }
            return out.good() && cwbDQ_Close(queue) == kCwbOk ? 0 : 12;
        };
    };
    const pid_t readers[] = {Child(reader("first.txt")), Child(reader("second.txt"))};
    const pid_t writers[] = {Child(writer('a')), Child(writer('b'))};
    for (pid_t pid : writers)
        ASSERT_EQ(ExitStatus(pid), 0);
    const cwbDQ_QueueHandle queue = Open("ABCDEFI");
    for (int i = 0; i < 2; ++i)
        ASSERT_EQ(Write(queue, ToBytes("end")), kCwbOk);
    for (pid_t pid : readers)
        ASSERT_EQ(ExitStatus(pid), 0);

    std::multiset<std::string> all;
    for (const char* name : {"first.txt", "second.txt"}) {
        std::ifstream in((folder + u'/' + QString::fromLatin1(name)).toStdString());
        std::vector<std::string> fromA;
        std::vector<std::string> fromB;
        for (std::string line; std::getline(in, line);) {
            (line[0] == 'a' ? fromA : fromB).push_back(line);
            all.insert(line);
        }
        EXPECT_TRUE(std::is_sorted(fromA.begin(), fromA.end())) << name << " read a's entries oldest first";
        EXPECT_TRUE(std::is_sorted(fromB.begin(), fromB.end())) << name << " read b's entries oldest first";
    }
    std::multiset<std::string> written;
    for (char name : {'a', 'b'}) {
        for (int i = 0; i < entries; ++i) {
            char text[16];
            std::snprintf(text, sizeof text, "%c %05d", name, i);
            written.insert(text);
        }
    }
    EXPECT_EQ(all.size(), written.size());
    EXPECT_TRUE(all == written) << "every entry read exactly once";
    EntryBytes entry;
    EXPECT_EQ(Read(queue, 0, &entry), kCwbNoData);
}

// The queue keeps a cursor beside its entries; a process that stopped
// half-way through a change, or a cursor lost or spoilt, costs no entry and
// repeats none.
TEST_F(DataQueues, EntriesStayInOrderWhateverBecameOfTheCursor)
{
    struct Case
    {
        const char* what;
        std::function<void(const QString& folder)> spoil;
    };
    const QByteArray boot = DataQueueBootId();
    ASSERT_FALSE(boot.isEmpty());
    // The cursor's first and last entries, and the boot it was written in.
    const auto writeCursor = [](const QString& folder, const QByteArray& text) {
        QFile file(folder + QStringLiteral("/entries.cursor"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    };
    const Case cases[] = {
        {"kept", [](const QString&) {}},
        {"missing", [](const QString& folder) { QFile::remove(folder + QStringLiteral("/entries.cursor")); }},
        {"damaged", [&](const QString& folder) { writeCursor(folder, "x 7"); }},
        {"first past last", [&](const QString& folder) { writeCursor(folder, "9 2 " + boot); }},
        // Written before a crash of the system, which may have lost its last
        // moves: entry 1 looks taken.
        {"from another boot", [&](const QString& folder) { writeCursor(folder, "2 3 not-this-boot"); }},
        // A writer stopped after its entry, before the cursor: entries 2 and 3
        // are above it.
        {"behind the last entry", [&](const QString& folder) { writeCursor(folder, "1 1 " + boot); }},
        // Damaged: the entries it names lie far beyond those there are; a
        // take would walk the numbers between for ever.
        {"far past the entries", [&](const QString& folder) { writeCursor(folder, "1 999999999999999 " + boot); }},
        // Damaged: entries 1 and 2 lie below its first, hidden from a take.
        {"ahead of the entries", [&](const QString& folder) { writeCursor(folder, "3 3 " + boot); }},
        // A reader stopped after removing entry 1, before the cursor.
        {"at a taken entry",
         [&](const QString& folder) {
             writeCursor(folder, "1 3 " + boot);
             QFile::remove(folder + QStringLiteral("/00000000000000000001.entry"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(Create("ABCDEFI"), kCwbOk);
        DataQueueInfo info;
        ASSERT_EQ(
            FindDataQueue(QStringLiteral("KWVDSYS"), QStringLiteral("KWVD"), QStringLiteral("ABCDEFI"), &info, nullptr),
            kCwbOk);
        for (const char* text : {"one", "two", "three"})
            ASSERT_EQ(WriteDataQueueEntry(info, text, nullptr), kCwbOk);
        c.spoil(info.folder);
        ASSERT_EQ(WriteDataQueueEntry(info, "four", nullptr), kCwbOk);
        std::vector<std::string> got;
        for (;;) {
            bool taken = false;
            QByteArray entry;
            const unsigned result = TakeDataQueueEntry(
                info, 0,
                [&entry](const QByteArray& bytes) {
                    entry = bytes;
                    return true;
                },
                &taken, nullptr);
            if (result == kCwbNoData)
                break;
            ASSERT_EQ(result, kCwbOk);
            ASSERT_TRUE(taken);
            got.push_back(entry.toStdString());
        }
        if (std::string(c.what) == "at a taken entry")
            EXPECT_EQ(got, (std::vector<std::string>{"two", "three", "four"}));
        else
            EXPECT_EQ(got, (std::vector<std::string>{"one", "two", "three", "four"}));
        ASSERT_EQ(
            DeleteDataQueue(QStringLiteral("KWVDSYS"), QStringLiteral("KWVD"), QStringLiteral("ABCDEFI"), nullptr),
            kCwbOk);
    }
}

TEST_F(DataQueues, DeletingAQueueTakesItsEntriesAndWakesAWaitingReader)
{
    ASSERT_EQ(Create("ABCDEFI"), kCwbOk);
    ASSERT_EQ(Create("ABCDEFO"), kCwbOk);
    const cwbDQ_QueueHandle in = Open("ABCDEFI");
    ASSERT_EQ(Write(in, ToBytes("left behind")), kCwbOk);

    HostMessage message;
    EXPECT_EQ(DeleteDataQueue(QStringLiteral("KWVDSYS"), QStringLiteral("kwvd"), QStringLiteral("abcdefi"), &message),
              kCwbOk);
    DataQueueInfo info;
    EXPECT_EQ(
        FindDataQueue(QStringLiteral("KWVDSYS"), QStringLiteral("KWVD"), QStringLiteral("ABCDEFI"), &info, &message),
        kCwbNotFound);
    EntryBytes entry;
    EXPECT_EQ(Read(in, 0, &entry), kCwbNotFound) << "an open handle finds its queue gone";
    EXPECT_EQ(Create("ABCDEFI"), kCwbOk) << "the name is free again, and the new queue empty";
    EXPECT_EQ(Read(Open("ABCDEFI"), 0, &entry), kCwbNoData);

    struct Case
    {
        const char* name;
        const char* library;
        const char* queue;
        unsigned expected;
        const char* id;
    };
    const Case missing[] = {
        {"a queue that is not there", "KWVD", "NONE", kCwbNotFound, "KWV7003"},
        {"a library that is not there", "NOLIB", "ABCDEFI", kCwbNotFound, "KWV7002"},
        {"a bad name", "KWVD", "1BAD", kCwbInvalidParameter, "KWV7005"},
    };
    for (const Case& c : missing) {
        HostMessage said;
        EXPECT_EQ(DeleteDataQueue(QStringLiteral("KWVDSYS"), QString::fromLatin1(c.library),
                                  QString::fromLatin1(c.queue), &said),
                  c.expected)
            << c.name;
        EXPECT_EQ(said.id, c.id) << c.name;
    }

    // A reader waiting on the receive queue wakes when another process
    // deletes it, long before its wait is over.
    const cwbDQ_QueueHandle out = Open("ABCDEFO");
    const pid_t deleter = ChildAfterAReaderLooks("ABCDEFO", [] {
        return DeleteDataQueue(QStringLiteral("KWVDSYS"), QStringLiteral("KWVD"), QStringLiteral("ABCDEFO"), nullptr)
                       == kCwbOk
                   ? 0
                   : 1;
    });
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Read(out, 20, &entry), kCwbNotFound);
    EXPECT_LT(SecondsSince(start), 5.0);
    EXPECT_EQ(ExitStatus(deleter), 0);
}
