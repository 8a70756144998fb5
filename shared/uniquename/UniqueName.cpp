#include "shared/uniquename/UniqueName.h"
#include "platform/framework/FileLock.h"
#include "platform/framework/UniqueFd.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kLetterCount = 6;
constexpr int kMaxComputerName = 15;
// Longer than any record of a name, a "," and six letters with some blanks
// around them: a record longer than this cannot be well-formed, so only
// that fact is kept, never its bytes.
constexpr qsizetype kMaxRecordText = 256;

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

bool AreLetters(const QByteArray& letters)
{
    if (letters.size() != kLetterCount)
        return false;
    for (char c : letters)
        if (c < 'A' || c > 'Z')
            return false;
    return true;
}

constexpr qsizetype kShownRecordBytes = 64;

// A record as a message shows it.
QByteArray Shown(const QByteArray& record, bool cut)
{
    QByteArray shown;
    for (qsizetype i = 0; i < record.size() && i < kShownRecordBytes; ++i) {
        const auto c = static_cast<unsigned char>(record[i]);
        if (c < 0x20 || c >= 0x7F)
            shown += "\\x" + QByteArray::number(c, 16).rightJustified(2, '0').toUpper();
        else
            shown += static_cast<char>(c);
    }
    if (cut || record.size() > kShownRecordBytes)
        shown += "...";
    return shown;
}

// A name the file can hold: anything else would split or merge records.
bool IsRecordableName(const QByteArray& name)
{
    if (name.isEmpty() || name.size() > kMaxComputerName)
        return false;
    for (char c : name)
        if (c == ',' || c == ';' || IsBlank(c) || static_cast<unsigned char>(c) < 0x20)
            return false;
    return true;
}

// The records of the file as they stream past: the texts between ";",
// blanks around them ignored.
class RecordScan
{
public:
    explicit RecordScan(const QByteArray& name) : m_name(name) {}

    void Feed(const char* bytes, qsizetype count)
    {
        for (qsizetype i = 0; i < count; ++i) {
            const char c = bytes[i];
            if (!IsBlank(c)) {
                m_sawText = true;
                m_lastNonBlank = c;
            }
            if (c == ';') {
                EndRecord();
            } else if (!m_overlong) {
                m_record.append(c);
                if (m_record.size() > kMaxRecordText) {
                    m_overlong = true;
                    m_overlongHead = m_record.trimmed().left(kShownRecordBytes);
                    m_record.clear();
                }
            }
        }
    }

    // The text after the last ";" is a record too, if one without its end.
    void Finish() { EndRecord(); }

    // The first record that was never written so; empty when none is.
    const QByteArray& damagedRecord() const { return m_damaged; }

    bool found() const { return m_found; }
    // Letters of this computer's record; empty when it is not well-formed.
    const QByteArray& ownLetters() const { return m_ownLetters; }
    // This computer's record when it is not well-formed, as shown.
    const QByteArray& ownRecord() const { return m_ownRecord; }
    // Letters of the last well-formed record; empty when there is none.
    const QByteArray& lastLetters() const { return m_lastLetters; }
    // The file holds something and its last byte that is not blank is no
    // ";", so a record appended now would join the last one.
    bool needsSeparator() const { return m_sawText && m_lastNonBlank != ';'; }

private:
    void EndRecord()
    {
        if (!m_overlong)
            Take(m_record.trimmed());
        else if (m_damaged.isEmpty())
            m_damaged = Shown(m_overlongHead, true);
        m_record.clear();
        m_overlong = false;
    }

    void Take(const QByteArray& record)
    {
        const qsizetype comma = record.indexOf(',');
        const QByteArray name = (comma < 0 ? record : record.left(comma)).trimmed();
        const QByteArray letters = comma < 0 ? QByteArray() : record.mid(comma + 1).trimmed();
        const bool wellFormed = comma >= 0 && !name.isEmpty() && AreLetters(letters);
        if (wellFormed)
            m_lastLetters = letters;
        else if (!record.isEmpty() && m_damaged.isEmpty())
            m_damaged = Shown(record, false);
        // The first record of the name counts, as the search from the start
        // of the file always found it.
        if (!m_found && name == m_name) {
            m_found = true;
            if (wellFormed)
                m_ownLetters = letters;
            else
                m_ownRecord = Shown(record, false);
        }
    }

    QByteArray m_name;
    QByteArray m_record;
    bool m_overlong = false;
    // A NUL is text too, so whether there was any is kept apart.
    bool m_sawText = false;
    char m_lastNonBlank = 0;
    bool m_found = false;
    QByteArray m_ownLetters;
    QByteArray m_ownRecord; // when it is not well-formed
    QByteArray m_lastLetters;
    QByteArray m_damaged;
    QByteArray m_overlongHead;
};

// The letters after these, counting from the right in base 26; empty after
// ZZZZZZ.
QByteArray NextLetters(const QByteArray& letters)
{
    if (letters.isEmpty())
        return QByteArray(kLetterCount, 'A');
    QByteArray next = letters;
    for (qsizetype i = next.size() - 1; i >= 0; --i) {
        if (next[i] != 'Z') {
            next[i] = static_cast<char>(next[i] + 1);
            return next;
        }
        next[i] = 'A';
    }
    return {};
}

bool WriteAll(int fd, const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

// The file open and locked for one search and append; unlocked and closed
// on every road out.
class LockedFile
{
public:
    explicit LockedFile(const QString& path)
    {
        const QByteArray local = QFile::encodeName(path);
        do {
            m_fd.Reset(::open(local.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666));
        } while (!m_fd.IsOpen() && errno == EINTR);
        if (!m_fd.IsOpen())
            return;
        struct stat info
        {};
        if (::fstat(m_fd.Get(), &info) != 0 || !S_ISREG(info.st_mode)) {
            m_fd.Reset();
            return;
        }
        // Every computer appends to the same file: the lock makes finding
        // the last letters and appending the next ones one step, so two
        // computers never get the same letters. A file system without locks
        // is used as it is; a lock another holds past the wait is a failure.
        if (kwvd::FileLock::LockDescriptor(m_fd.Get(), kwvd::FileLock::Mode::Exclusive) == EWOULDBLOCK)
            m_fd.Reset();
    }
    ~LockedFile() { Close(); }
    LockedFile(const LockedFile&) = delete;
    LockedFile& operator=(const LockedFile&) = delete;

    int fd() const { return m_fd.Get(); }
    bool isOpen() const { return m_fd.IsOpen(); }

    bool Close()
    {
        if (!m_fd.IsOpen())
            return true;
        // close releases the lock; an EINTR still closed the descriptor.
        return ::close(m_fd.Release()) == 0 || errno == EINTR;
    }

private:
    kwvd::UniqueFd m_fd;
};

} // namespace

UniqueNameOutcome FindOrAddUniqueName(const QString& localPath, const QByteArray& computerName)
{
    UniqueNameOutcome outcome;
    if (!IsRecordableName(computerName)) {
        outcome.status = UniqueNameStatus::NoComputerName;
        return outcome;
    }

    LockedFile file(localPath);
    if (!file.isOpen()) {
        outcome.status = UniqueNameStatus::OpenFailed;
        return outcome;
    }

    RecordScan scan(computerName);
    off_t size = 0;
    char buffer[2048];
    for (;;) {
        const ssize_t n = ::read(file.fd(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            outcome.status = UniqueNameStatus::ReadFailed;
            return outcome;
        }
        if (n == 0)
            break;
        scan.Feed(buffer, n);
        size += n;
    }
    scan.Finish();

    if (scan.found()) {
        if (scan.ownLetters().isEmpty()) {
            outcome.status = UniqueNameStatus::NoComma;
            outcome.record = scan.ownRecord();
            return outcome;
        }
        outcome.letters = scan.ownLetters();
    } else if (!scan.damagedRecord().isEmpty()) {
        outcome.status = UniqueNameStatus::DamagedRecord;
        outcome.record = scan.damagedRecord();
        return outcome;
    } else {
        outcome.letters = NextLetters(scan.lastLetters());
        if (outcome.letters.isEmpty()) {
            outcome.status = UniqueNameStatus::LettersExhausted;
            return outcome;
        }
        QByteArray record;
        if (scan.needsSeparator())
            record += ';';
        record += computerName + ',' + outcome.letters + ';';
        // A failed write leaves no half record behind for the next reader;
        // it is reported as the close failure a buffered write would end in.
        if (::lseek(file.fd(), 0, SEEK_END) != size || !WriteAll(file.fd(), record)) {
            if (::ftruncate(file.fd(), size) != 0) {
                // Nothing more can be done; the failure is reported below.
            }
            file.Close();
            outcome.status = UniqueNameStatus::CloseFailed;
            outcome.letters.clear();
            return outcome;
        }
        outcome.added = true;
    }

    if (!file.Close()) {
        outcome.status = UniqueNameStatus::CloseFailed;
        outcome.letters.clear();
        outcome.added = false;
        return outcome;
    }
    outcome.status = UniqueNameStatus::Ok;
    return outcome;
}

QByteArray ComputerName()
{
    QByteArray host;
    if (qEnvironmentVariableIsSet("KWVD_COMPUTER_NAME")) {
        host = qgetenv("KWVD_COMPUTER_NAME");
    } else {
        char name[256] = {};
        if (::gethostname(name, sizeof name - 1) != 0)
            return {};
        host = QByteArray(name);
    }
    const qsizetype dot = host.indexOf('.');
    if (dot >= 0)
        host.truncate(dot);
    host = host.left(kMaxComputerName);
    for (char& c : host)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return host;
}
