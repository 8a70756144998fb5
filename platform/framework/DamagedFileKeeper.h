#pragma once
// A file that several runs and designer processes share (the master device
// list, the printer offsets presets) and that a read could not make sense
// of must not vanish under what little was read from it. The reader says
// when the file was there but could not be read; the next write then first
// keeps it as "<name>.damaged" and says so once. A copy kept before stays:
// the next is "<name>.2.damaged", then "<name>.3.damaged" and so on.
// A missing file is no failure: the first run simply has none, and neither
// is a file another program holds locked: it is sound, only busy.
//
// A write that fails after the file was kept puts it back: the user is
// never left with neither the old file nor a new one. The caller that
// holds a lock while it writes tells the user after letting it go, from
// what TakeKept gives.

#include "platform/framework/Exceptions.h"

#include <QString>

#include <functional>

namespace kwvd {

class DamagedFileKeeper
{
public:
    // Called with the file's path and the path it was kept as.
    using Tell = std::function<void(const QString& path, const QString& kept)>;

    // A new read starts: what an earlier one found no longer counts.
    void ReadStarting()
    {
        m_readFailed = false;
        m_userTold = false;
    }
    // The file was read in part or not at all.
    void ReadFailed() { m_readFailed = true; }
    // The reader told the user of the failed read: the keeping that follows
    // is done without telling again.
    void ReadFailureShown() { m_userTold = true; }
    // The file could not be opened for reading; a missing one, or one
    // another program holds locked, is no failure. True when the file
    // counts as damaged.
    bool OpenFailed(const CFileException& error, const QString& path);
    bool HasReadFailed() const { return m_readFailed; }

    // Before path is written: after a failed read, a file still there is
    // moved aside and tell is called, unless the user was told at the read.
    // The old file is moved only once: the write that follows makes a new
    // one in its place. Returns the path the file was kept as, or empty.
    QString KeepBeforeWrite(const QString& path, const Tell& tell = {});
    // The write after KeepBeforeWrite failed: the kept file goes back in
    // place, and still counts as damaged for the next write.
    void WriteFailed();
    // A new file stands: nothing is left to keep.
    void WriteSucceeded()
    {
        m_readFailed = false;
        m_userTold = false;
        m_keptFrom.clear();
        m_keptAs.clear();
    }

    // Keeps the file when it counts as damaged, runs write, and puts the
    // kept file back when write throws (the exception passes on). Returns
    // the path the file was kept as, for the caller to tell the user once
    // no lock is held; empty when nothing was kept or the user was told at
    // the read.
    QString WriteKeeping(const QString& path, const std::function<void()>& write);

    // Moves path aside under the first kept name not taken yet (a reader
    // that is not followed by a write of its own). Returns the kept path,
    // or empty when it could not be moved.
    static QString KeepAside(const QString& path);
    // The name of the number-th copy kept of path: "<path>.damaged" for the
    // first, "<path>.<number>.damaged" after it.
    static QString KeptName(const QString& path, int number);
    // Past this many copies of one file a new one is no longer kept.
    static constexpr int kMostKeptCopies = 1000;

private:
    bool m_readFailed = false;
    bool m_userTold = false;
    QString m_keptFrom; // the file moved aside by the last KeepBeforeWrite
    QString m_keptAs;
};

} // namespace kwvd
