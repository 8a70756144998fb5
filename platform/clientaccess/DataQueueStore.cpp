#include "platform/clientaccess/DataQueueStore.h"

#include "platform/clientaccess/HostStore.h"
#include "platform/clientaccess/ResultCodes.h"

#include "platform/framework/Cp1252.h"
#include "platform/framework/Exceptions.h"
#include "platform/framework/SafeFileSave.h"
#include "platform/framework/UniqueFd.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <optional>

namespace kwvd::clientaccess {

namespace {

const QString kAttributesFile = QStringLiteral("queue.json");
const QString kEntrySuffix = QStringLiteral(".entry");
constexpr char kCursorFileName[] = "entries.cursor";
const QString kCursorFile = QString::fromLatin1(kCursorFileName);
constexpr int kQueueStoreFormat = 1;
// Entry numbers are written with this many digits, so names sort as numbers.
constexpr int kEntryDigits = 20;

void Say(HostMessage* message, const char* id, const QString& text)
{
    if (message)
        *message = {id, ToCp1252(text)};
}

QString QueueName(const QString& library, const QString& queue)
{
    return library.toUpper() + u'/' + queue.toUpper();
}

unsigned StoreProblem(HostMessage* message, const QString& what, const QString& reason)
{
    Say(message, "KWV7006", QStringLiteral("Data queue %1 cannot be used: %2").arg(what, reason));
    return kCwbStoreError;
}

QByteArray SerialiseAttributes(const DataQueueAttributes& attributes)
{
    QJsonObject object;
    object[u"format"] = kQueueStoreFormat;
    object[u"maxLength"] = static_cast<qint64>(attributes.maxLength);
    object[u"forceToDisk"] = attributes.forceToDisk;
    object[u"recordSender"] = attributes.recordSender;
    object[u"description"] = attributes.description;
    return QJsonDocument(object).toJson(QJsonDocument::Indented);
}

std::optional<DataQueueAttributes> ReadAttributes(const QString& folder, QString* error)
{
    QFile file(folder + u'/' + kAttributesFile);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read %1: %2").arg(file.fileName(), file.errorString());
        return std::nullopt;
    }
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    const QJsonObject object = document.object();
    const double maxLength = object.value(u"maxLength").toDouble(-1);
    if (!document.isObject() || object.value(u"format").toInt() != kQueueStoreFormat || maxLength < 1
        || maxLength > kDataQueueMaxLengthLimit || maxLength != static_cast<double>(static_cast<qint64>(maxLength))) {
        *error = QStringLiteral("damaged attributes file %1").arg(file.fileName());
        return std::nullopt;
    }
    DataQueueAttributes attributes;
    attributes.maxLength = static_cast<unsigned long>(maxLength);
    attributes.forceToDisk = object.value(u"forceToDisk").toBool(true);
    attributes.recordSender = object.value(u"recordSender").toBool(false);
    attributes.description = object.value(u"description").toString().left(kDataQueueDescriptionLimit);
    return attributes;
}

// The entry files of a queue folder, oldest first.
QStringList EntryFiles(const QString& folder)
{
    return QDir(folder).entryList({u'*' + kEntrySuffix}, QDir::Files | QDir::Hidden, QDir::Name);
}

quint64 EntryNumber(const QString& fileName)
{
    return fileName.left(fileName.size() - kEntrySuffix.size()).toULongLong();
}

QString EntryPath(const QString& folder, quint64 number)
{
    return folder + u'/' + QStringLiteral("%1").arg(number, kEntryDigits, 10, QLatin1Char('0')) + kEntrySuffix;
}

// Writes bytes to a new file beside path and renames it into place, so that
// no other process ever sees the file half written. Forced, the file is on
// the disk before the rename and the folder naming it after, as the host
// forces an entry; else nothing waits for the disk, and what a crash of the
// system may lose is only what was not meant to be forced to it. Only the
// writer, under the store's lock, uses the name beside: one a killed writer
// left is written over by the next, so no save looks through the folder for
// leftovers (a queue thousands deep would be listed on every write).
bool ReplaceQueueFile(const QString& path, const QByteArray& bytes, bool force, QString* error)
{
    // Every writer holds the store's lock: the temporary's name is fixed.
    LockedReplace how;
    how.durability = force ? SaveDurability::Forced : SaveDurability::NotForced;
    how.temporarySuffix = QStringLiteral(".new");
    try {
        ReplaceFileUnderLock(path, bytes, how);
    } catch (const CFileException& failure) {
        *error = QStringLiteral("cannot write %1: %2")
                     .arg(path, QString::fromLocal8Bit(std::strerror(static_cast<int>(failure.m_lOsError))));
        return false;
    }
    return true;
}

// This boot of the system: a cursor written in it has seen every change
// since, while one from before may have lost its last changes in the crash
// that ended that boot.
const QByteArray& BootId()
{
    return DataQueueBootId();
}

// Where a queue's entries are, kept beside them so that a write or a take
// finds its place without listing the folder: no entry is numbered below
// first, and none above last. Read and written only under the store's lock.
// A cursor that is missing, damaged or from another boot is made again from
// the folder's list.
using EntryCursor = DataQueueCursor;

QString CursorPath(const QString& folder)
{
    return folder + u'/' + kCursorFile;
}

EntryCursor CursorFromList(const QString& folder)
{
    const QStringList files = EntryFiles(folder);
    if (files.isEmpty())
        return {};
    return {EntryNumber(files.first()), EntryNumber(files.last())};
}

// The cursor made to agree with the folder's entries, for one found wrong:
// numbers go on from the greater last, never back.
EntryCursor CursorMendedFromList(const QString& folder, const EntryCursor& cursor)
{
    const EntryCursor listed = CursorFromList(folder);
    const quint64 last = std::max(listed.last, cursor.last);
    return {listed.first <= listed.last ? listed.first : last + 1, last};
}

EntryCursor ReadCursor(const QString& folder)
{
    std::optional<EntryCursor> cursor;
    QFile file(CursorPath(folder));
    if (!BootId().isEmpty() && file.open(QIODevice::ReadOnly))
        cursor = ParseDataQueueCursor(file.read(128), BootId());
    if (!cursor)
        return CursorFromList(folder);
    // An entry below the first is never left by a change that stopped
    // half-way: the cursor is wrong, and would hide it.
    if (cursor->first > 1 && QFileInfo::exists(EntryPath(folder, cursor->first - 1)))
        cursor = CursorMendedFromList(folder, *cursor);
    // An entry just above was written by a writer that stopped before moving
    // the cursor: it is in the queue all the same.
    while (QFileInfo::exists(EntryPath(folder, cursor->last + 1)))
        ++cursor->last;
    return *cursor;
}

bool WriteCursor(const QString& folder, const EntryCursor& cursor, QString* error)
{
    return ReplaceQueueFile(CursorPath(folder),
                            QByteArray::number(cursor.first) + ' ' + QByteArray::number(cursor.last) + ' ' + BootId(),
                            false, error);
}

// Runs work under the store's lock; store.json is left as it is.
unsigned UnderStoreLock(const std::function<unsigned()>& work, const QString& what, HostMessage* message)
{
    unsigned result = kCwbOk;
    QString error;
    const bool locked = ChangeStore(
        [&](StoreState&) {
            result = work();
            return false;
        },
        &error);
    if (!locked)
        return StoreProblem(message, what, error);
    return result;
}

unsigned CheckNames(const QString& library, const QString& queue, HostMessage* message)
{
    if (!IsValidObjectName(library)) {
        Say(message, "KWV7005", QStringLiteral("Library name %1 is not valid.").arg(library));
        return kCwbInvalidParameter;
    }
    if (!IsValidObjectName(queue)) {
        Say(message, "KWV7005", QStringLiteral("Data queue name %1 is not valid.").arg(queue));
        return kCwbInvalidParameter;
    }
    return kCwbOk;
}

// Where the queue's folder is or would be; kCwbNotFound (KWV7002) when the
// library is missing.
unsigned PlaceOfQueue(const QString& systemName, const QString& library, const QString& queue, QString* libraryFolder,
                      QString* folder, bool* exists, HostMessage* message)
{
    if (!LibraryExists(systemName, library)) {
        Say(message, "KWV7002", QStringLiteral("Library %1 not found.").arg(library.toUpper()));
        return kCwbNotFound;
    }
    *libraryFolder = LibraryFolder(systemName, library);
    *folder = ResolveIgnoringCase(*libraryFolder, {queue + QStringLiteral(".DTAQ")}, exists);
    return kCwbOk;
}

// A watch on a queue's folder that wakes a waiting reader when a file
// arrives in it. Without inotify (the watch limit reached) the reader looks
// again at short intervals.
class FolderWatch
{
public:
    explicit FolderWatch(const QString& folder)
    {
        m_watch.Reset(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
        if (!m_watch.IsOpen())
            return;
        const QByteArray path = QFile::encodeName(folder);
        if (::inotify_add_watch(m_watch.Get(), path.constData(),
                                IN_MOVED_TO | IN_CLOSE_WRITE | IN_DELETE_SELF | IN_MOVE_SELF)
            < 0)
            m_watch.Reset();
    }
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;

    // Waits until something other than the cursor changed in the folder, or
    // the time is up.
    void Wait(std::chrono::milliseconds limit)
    {
        constexpr std::chrono::milliseconds kFallbackInterval{50};
        if (!m_watch.IsOpen()) {
            ::usleep(static_cast<useconds_t>(std::min(limit, kFallbackInterval).count() * 1000));
            return;
        }
        const auto deadline = std::chrono::steady_clock::now() + limit;
        for (;;) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            pollfd watched{m_watch.Get(), POLLIN, 0};
            if (left.count() <= 0
                || ::poll(&watched, 1, static_cast<int>(std::min<long long>(left.count(), 1 << 30))) <= 0)
                return;
            if (DrainEvents())
                return;
        }
    }

private:
    // Reads the events waiting; true when one is about more than the cursor.
    bool DrainEvents()
    {
        bool more = false;
        alignas(inotify_event) char events[4096];
        for (ssize_t got; (got = ::read(m_watch.Get(), events, sizeof events)) > 0;) {
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(events + at);
                const QByteArray name(event->len ? event->name : "");
                if (!name.startsWith(kCursorFileName))
                    more = true;
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return more;
    }

    UniqueFd m_watch;
};

} // namespace

std::optional<DataQueueCursor> ParseDataQueueCursor(const QByteArray& text, const QByteArray& bootId)
{
    const QList<QByteArray> fields = text.trimmed().split(' ');
    if (bootId.isEmpty() || fields.size() != 3 || fields[2] != bootId)
        return std::nullopt;
    bool firstOk = false;
    bool lastOk = false;
    const DataQueueCursor cursor{fields[0].toULongLong(&firstOk), fields[1].toULongLong(&lastOk)};
    if (!firstOk || !lastOk || cursor.first < 1 || cursor.last > kDataQueueLastEntryNumber
        || cursor.first > cursor.last + 1)
        return std::nullopt;
    return cursor;
}

unsigned CreateDataQueue(const QString& systemName, const QString& library, const QString& queue,
                         const DataQueueAttributes& attributes, HostMessage* message)
{
    if (const unsigned result = CheckNames(library, queue, message))
        return result;
    if (attributes.maxLength < 1 || attributes.maxLength > kDataQueueMaxLengthLimit
        || attributes.description.size() > kDataQueueDescriptionLimit) {
        Say(message, "KWV7007",
            QStringLiteral("The attributes of data queue %1 are not valid.").arg(QueueName(library, queue)));
        return kCwbInvalidParameter;
    }
    const QString what = QueueName(library, queue);
    return UnderStoreLock(
        [&]() -> unsigned {
            QString libraryFolder;
            QString folder;
            bool exists = false;
            if (const unsigned result =
                    PlaceOfQueue(systemName, library, queue, &libraryFolder, &folder, &exists, message))
                return result;
            if (exists) {
                Say(message, "KWV7001", QStringLiteral("Data queue %1 already exists.").arg(what));
                return kCwbQueueExists;
            }
            // Made whole beside its place and renamed into it, so no queue is
            // ever seen without its attributes.
            const QString building = libraryFolder + QStringLiteral("/.") + queue + QStringLiteral(".DTAQ.new");
            QDir(building).removeRecursively();
            QString error;
            if (!QDir().mkpath(building))
                return StoreProblem(message, what, QStringLiteral("cannot create %1").arg(building));
            if (!ReplaceStoreFile(building + u'/' + kAttributesFile, SerialiseAttributes(attributes), &error)) {
                QDir(building).removeRecursively();
                return StoreProblem(message, what, error);
            }
            if (!QDir().rename(building, folder)) {
                QDir(building).removeRecursively();
                return StoreProblem(message, what, QStringLiteral("cannot create %1").arg(folder));
            }
            return kCwbOk;
        },
        what, message);
}

unsigned FindDataQueue(const QString& systemName, const QString& library, const QString& queue, DataQueueInfo* info,
                       HostMessage* message)
{
    if (const unsigned result = CheckNames(library, queue, message))
        return result;
    const QString what = QueueName(library, queue);
    if (!LibraryExists(systemName, library)) {
        Say(message, "KWV7002", QStringLiteral("Library %1 not found.").arg(library.toUpper()));
        return kCwbNotFound;
    }
    bool exists = false;
    const QString folder =
        ResolveIgnoringCase(LibraryFolder(systemName, library), {queue + QStringLiteral(".DTAQ")}, &exists);
    if (!exists || !QFileInfo(folder).isDir()) {
        Say(message, "KWV7003", QStringLiteral("Data queue %1 not found.").arg(what));
        return kCwbNotFound;
    }
    QString error;
    const std::optional<DataQueueAttributes> attributes = ReadAttributes(folder, &error);
    if (!attributes)
        return StoreProblem(message, what, error);
    info->library = QFileInfo(QFileInfo(folder).path()).completeBaseName();
    info->name = QFileInfo(folder).completeBaseName();
    info->folder = folder;
    info->attributes = *attributes;
    info->entries = static_cast<std::size_t>(EntryFiles(folder).size());
    return kCwbOk;
}

unsigned WriteDataQueueEntry(const DataQueueInfo& queue, const QByteArray& entry, HostMessage* message)
{
    const QString what = QueueName(queue.library, queue.name);
    if (entry.isEmpty()) {
        Say(message, "KWV7008", QStringLiteral("An empty entry cannot be written to data queue %1.").arg(what));
        return kCwbInvalidParameter;
    }
    if (static_cast<unsigned long>(entry.size()) > queue.attributes.maxLength) {
        Say(message, "KWV7004",
            QStringLiteral("An entry of %1 bytes is longer than the %2 bytes data queue %3 takes.")
                .arg(entry.size())
                .arg(queue.attributes.maxLength)
                .arg(what));
        return kCwbDqEntryTooLong;
    }
    return UnderStoreLock(
        [&]() -> unsigned {
            if (!QFileInfo(queue.folder).isDir()) {
                Say(message, "KWV7003", QStringLiteral("Data queue %1 not found.").arg(what));
                return kCwbNotFound;
            }
            EntryCursor cursor = ReadCursor(queue.folder);
            if (cursor.last >= kDataQueueLastEntryNumber)
                return StoreProblem(message, what, QStringLiteral("no entry number is left"));
            const quint64 number = cursor.last + 1;
            QString error;
            const QString path = EntryPath(queue.folder, number);
            if (!ReplaceQueueFile(path, entry, queue.attributes.forceToDisk, &error))
                return StoreProblem(message, what, error);
            cursor.last = number;
            if (!WriteCursor(queue.folder, cursor, &error))
                return StoreProblem(message, what, error);
            return kCwbOk;
        },
        what, message);
}

unsigned TakeDataQueueEntry(const DataQueueInfo& queue, long waitSeconds,
                            const std::function<bool(const QByteArray&)>& accept, bool* taken, HostMessage* message)
{
    using Clock = std::chrono::steady_clock;
    const QString what = QueueName(queue.library, queue.name);
    *taken = false;
    // A wait of more than a year is one without limit; the deadline of a
    // larger one would not fit the clock.
    constexpr long kLongestWait = 366L * 24 * 3600;
    const bool noLimit = waitSeconds < 0 || waitSeconds > kLongestWait;
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(noLimit ? 0 : waitSeconds);
    // Watching starts before the first look, so an entry written between a
    // look that found none and the wait still wakes the reader.
    std::optional<FolderWatch> watch;
    if (waitSeconds != 0)
        watch.emplace(queue.folder);
    for (;;) {
        bool found = false;
        const unsigned result = UnderStoreLock(
            [&]() -> unsigned {
                if (!QFileInfo(queue.folder).isDir()) {
                    Say(message, "KWV7003", QStringLiteral("Data queue %1 not found.").arg(what));
                    return kCwbNotFound;
                }
                EntryCursor cursor = ReadCursor(queue.folder);
                // The first entry missing was taken by a reader that stopped
                // before moving the cursor, or the cursor is damaged; a queue
                // the cursor calls empty may hold entries a damaged one does
                // not reach. Either way the folder says where the entries
                // are, rather than a walk over numbers that may never end;
                // an empty queue's folder holds no more than its two files.
                const bool mend =
                    cursor.first > cursor.last || !QFileInfo::exists(EntryPath(queue.folder, cursor.first));
                if (mend) {
                    const EntryCursor mended = CursorMendedFromList(queue.folder, cursor);
                    QString error;
                    if ((mended.first != cursor.first || mended.last != cursor.last)
                        && !WriteCursor(queue.folder, mended, &error))
                        return StoreProblem(message, what, error);
                    cursor = mended;
                }
                if (cursor.first > cursor.last)
                    return kCwbOk;
                found = true;
                QFile file(EntryPath(queue.folder, cursor.first));
                if (!file.open(QIODevice::ReadOnly))
                    return StoreProblem(message, what, file.errorString());
                const QByteArray entry = file.readAll();
                if (file.error() != QFileDevice::NoError)
                    return StoreProblem(message, what, file.errorString());
                file.close();
                if (!accept(entry))
                    return kCwbOk;
                if (!QFile::remove(file.fileName()))
                    return StoreProblem(message, what, QStringLiteral("cannot remove %1").arg(file.fileName()));
                *taken = true;
                ++cursor.first;
                QString error;
                if (!WriteCursor(queue.folder, cursor, &error))
                    return StoreProblem(message, what, error);
                return kCwbOk;
            },
            what, message);
        if (result != kCwbOk || found)
            return result;
        const Clock::time_point now = Clock::now();
        if (!noLimit && now >= deadline)
            break;
        const auto left =
            noLimit ? std::chrono::milliseconds(60000) : std::chrono::ceil<std::chrono::milliseconds>(deadline - now);
        watch->Wait(left);
    }
    // An empty queue is the usual answer of a poll, not a fault: no message,
    // or a long-lived error handle would fill with them.
    return kCwbNoData;
}

unsigned ClearDataQueue(const DataQueueInfo& queue, HostMessage* message)
{
    const QString what = QueueName(queue.library, queue.name);
    return UnderStoreLock(
        [&]() -> unsigned {
            if (!QFileInfo(queue.folder).isDir()) {
                Say(message, "KWV7003", QStringLiteral("Data queue %1 not found.").arg(what));
                return kCwbNotFound;
            }
            EntryCursor cursor = ReadCursor(queue.folder);
            for (const QString& name : EntryFiles(queue.folder)) {
                cursor.last = std::max(cursor.last, EntryNumber(name));
                if (!QFile::remove(queue.folder + u'/' + name))
                    return StoreProblem(message, what, QStringLiteral("cannot remove %1").arg(name));
            }
            // Numbers go on from where they were, never back.
            cursor.first = cursor.last + 1;
            QString error;
            if (!WriteCursor(queue.folder, cursor, &error))
                return StoreProblem(message, what, error);
            return kCwbOk;
        },
        what, message);
}

unsigned DeleteDataQueue(const QString& systemName, const QString& library, const QString& queue, HostMessage* message)
{
    if (const unsigned result = CheckNames(library, queue, message))
        return result;
    const QString what = QueueName(library, queue);
    return UnderStoreLock(
        [&]() -> unsigned {
            QString libraryFolder;
            QString folder;
            bool exists = false;
            if (const unsigned result =
                    PlaceOfQueue(systemName, library, queue, &libraryFolder, &folder, &exists, message))
                return result;
            if (!exists || !QFileInfo(folder).isDir()) {
                Say(message, "KWV7003", QStringLiteral("Data queue %1 not found.").arg(what));
                return kCwbNotFound;
            }
            // Moved aside first, so the queue vanishes at once and whole even
            // when removing its files takes a while or stops half-way.
            const QString leaving =
                libraryFolder + QStringLiteral("/.") + QFileInfo(folder).fileName() + QStringLiteral(".gone");
            QDir(leaving).removeRecursively();
            if (!QDir().rename(folder, leaving))
                return StoreProblem(message, what, QStringLiteral("cannot remove %1").arg(folder));
            QDir(leaving).removeRecursively();
            return kCwbOk;
        },
        what, message);
}

unsigned ListDataQueues(const QString& systemName, const QString& libraryFilter, std::vector<DataQueueInfo>* queues,
                        HostMessage* message)
{
    queues->clear();
    bool exists = false;
    const QString qsys = ResolveIgnoringCase(IfsFolder(systemName), {QStringLiteral("QSYS.LIB")}, &exists);
    if (!exists)
        return kCwbOk;
    const QStringList libraries = QDir(qsys).entryList({QStringLiteral("*.LIB")}, QDir::Dirs | QDir::NoDotAndDotDot,
                                                       QDir::Name | QDir::IgnoreCase);
    for (const QString& libraryFolder : libraries) {
        const QString library = QFileInfo(libraryFolder).completeBaseName();
        if (!libraryFilter.isEmpty() && library.compare(libraryFilter, Qt::CaseInsensitive) != 0)
            continue;
        const QStringList names = QDir(qsys + u'/' + libraryFolder)
                                      .entryList({QStringLiteral("*.DTAQ")}, QDir::Dirs | QDir::NoDotAndDotDot,
                                                 QDir::Name | QDir::IgnoreCase);
        for (const QString& name : names) {
            DataQueueInfo info;
            if (const unsigned result =
                    FindDataQueue(systemName, library, QFileInfo(name).completeBaseName(), &info, message))
                return result;
            queues->push_back(std::move(info));
        }
    }
    return kCwbOk;
}

const QByteArray& DataQueueBootId()
{
    static const QByteArray id = [] {
        QFile file(QStringLiteral("/proc/sys/kernel/random/boot_id"));
        return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed() : QByteArray();
    }();
    return id;
}

} // namespace kwvd::clientaccess
