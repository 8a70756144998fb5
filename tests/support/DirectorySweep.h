#pragma once
// The world of the directory-edit sweep: two directory files, a.dir and
// b.dir, each in a folder of its own so that a failure can strike one of
// them; the failures a write of either can meet (a file that refuses
// writing, its folder's lock held past the bound, a full disk); the state
// of both files before and after an edit; the invariants that hold after
// every step; and a kill at each write point of an edit, found by running
// the edit in a child killed at the first, second... pass of each point
// until the child ends without passing it.
//
// Invariants. In the process: the dialog shows what the files hold, and
// the files hold either the state after the edit (no box) or the state
// before it (the user told once). After a kill: each file is whole, as it
// was before or after the edit, and no entry that was there and that the
// edit keeps is in no file; once the edit has ended, the files hold it.
//
// A failing kill row names its point; KWVD_SWEEP_KILL set to that point
// replays it alone, KWVD_SWEEP_ALL_KILLS=1 runs every kill of every row
// (CI runs a bounded part: SweepKillsOf).

#include "platform/framework/CrashPoint.h"
#include "platform/framework/FileLock.h"
#include "shared/faxdirectory/DirEntry.h"
#include "shared/faxdirectory/QorDir.h"
#include "tests/support/ArchiveBytes.h"
#include "tests/support/CrashHelper.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/RealDialogs.h"

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <sys/stat.h>
#include <vector>

struct SweepEntry
{
    std::string code;
    std::string company;
    std::string faxNumber;
    std::string attention;

    bool operator==(const SweepEntry&) const = default;
    auto operator<=>(const SweepEntry&) const = default;
};

// A file's entries, sorted.
using SweepFile = std::vector<SweepEntry>;

struct SweepState
{
    SweepFile a;
    SweepFile b;

    bool operator==(const SweepState&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const SweepFile& file)
{
    os << "{";
    for (const SweepEntry& entry : file)
        os << " " << entry.code << "|" << entry.company << "|" << entry.faxNumber << "|" << entry.attention;
    return os << " }";
}

inline std::ostream& operator<<(std::ostream& os, const SweepState& state)
{
    return os << "a.dir " << state.a << ", b.dir " << state.b;
}

inline SweepFile Sorted(SweepFile file)
{
    std::sort(file.begin(), file.end());
    return file;
}

// The entries of a directory, sorted.
inline SweepFile EntriesOfDirectory(CQorDir& directory)
{
    SweepFile entries;
    for (DirPosition position = directory.GetFirstEntryPosition(); position;) {
        directory.GetNextEntry(position);
        const CDirEntry* entry = directory.CurrentEntry();
        entries.push_back({entry->m_code, entry->m_company, entry->m_faxNumber, entry->m_attention});
    }
    return Sorted(entries);
}

// A directory file of the entries, written from the format's rules.
inline QByteArray SweepFileBytes(const SweepFile& entries)
{
    Bytes bytes = Word(static_cast<long long>(entries.size()));
    bool first = true;
    for (const SweepEntry& entry : entries) {
        bytes = bytes + (first ? Hex("FF FF 01 00 09 00") + Ascii("CDirEntry") : Hex("01 80"));
        first = false;
        for (const std::string* text : {&entry.code, &entry.company, &entry.faxNumber, &entry.attention})
            bytes = bytes + Text8(text->c_str());
    }
    return ToByteArray(bytes);
}

// The two files of a sweep in a folder: a.dir and b.dir in folders of their own.
class SweepFiles
{
public:
    explicit SweepFiles(const QString& base) : m_base(base) {}

    QString A() const { return m_base + QStringLiteral("/A/a.dir"); }
    QString B() const { return m_base + QStringLiteral("/B/b.dir"); }
    QString Path(int file) const { return file == 0 ? A() : B(); }

    void Write(const SweepState& state) const
    {
        for (int file : {0, 1}) {
            const QString path = Path(file);
            ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
            QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
            QFile out(path);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
            out.write(SweepFileBytes(file == 0 ? state.a : state.b));
        }
    }

    // What the files hold now, each read by a directory of its own.
    SweepState Read() const
    {
        SweepState state;
        for (int file : {0, 1}) {
            CQorDir reader(DirVariant::Client);
            reader.SetCurrentPath(Path(file));
            EXPECT_TRUE(reader.LoadDirectory(CQorDir::MissingFile::LeaveUnmade)) << Path(file).toStdString();
            (file == 0 ? state.a : state.b) = EntriesOfDirectory(reader);
            reader.Close();
        }
        return state;
    }

private:
    QString m_base;
};

enum class SweepFailureKind {
    None,
    ReadOnly, // the file refuses writing (no write permission bit: refused for the superuser too)
    LockHeld, // another program holds its folder's lock past the bound
    DiskFull, // no file may grow past a few bytes
};

struct SweepFailure
{
    const char* name;
    SweepFailureKind kind;
    int file; // 0 a.dir, 1 b.dir, -1 both
};

inline const SweepFailure kSweepFailures[] = {
    {"none", SweepFailureKind::None, -1},           {"a_read_only", SweepFailureKind::ReadOnly, 0},
    {"b_read_only", SweepFailureKind::ReadOnly, 1}, {"a_lock_held", SweepFailureKind::LockHeld, 0},
    {"b_lock_held", SweepFailureKind::LockHeld, 1}, {"disk_full", SweepFailureKind::DiskFull, -1},
};

inline void PrintTo(const SweepFailure& failure, std::ostream* os)
{
    *os << failure.name;
}

// The failure for a scope, set up once the dialog is open (its load reads
// under the lock a held lock would refuse) and taken back before the files
// are read again.
class SweepFailureScope
{
public:
    SweepFailureScope(const SweepFailure& failure, const SweepFiles& files)
    {
        switch (failure.kind) {
        case SweepFailureKind::None:
            break;
        case SweepFailureKind::ReadOnly:
            m_readOnly = files.Path(failure.file);
            EXPECT_TRUE(QFile::setPermissions(m_readOnly, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
            break;
        case SweepFailureKind::LockHeld:
            m_lock = kwvd::FileLock::OnFolderOf(files.Path(failure.file), kwvd::FileLock::Mode::Exclusive);
            break;
        case SweepFailureKind::DiskFull:
            // Smaller than a directory file of one entry.
            m_full.emplace(16);
            break;
        }
    }
    ~SweepFailureScope()
    {
        m_full.reset();
        m_lock.Release();
        if (!m_readOnly.isEmpty())
            QFile::setPermissions(m_readOnly, QFile::ReadOwner | QFile::WriteOwner);
    }
    SweepFailureScope(const SweepFailureScope&) = delete;
    SweepFailureScope& operator=(const SweepFailureScope&) = delete;

private:
    QString m_readOnly;
    kwvd::FileLock m_lock;
    std::optional<FileSizeLimitScope> m_full;
};

// A lock held past the bound is met in a moment, not in 20 s.
class SweepLockWait
{
public:
    SweepLockWait() : m_previous(kwvd::FileLock::DefaultWait())
    {
        kwvd::FileLock::SetDefaultWait(std::chrono::milliseconds(200));
    }
    ~SweepLockWait() { kwvd::FileLock::SetDefaultWait(m_previous); }
    SweepLockWait(const SweepLockWait&) = delete;
    SweepLockWait& operator=(const SweepLockWait&) = delete;

private:
    std::chrono::milliseconds m_previous;
};

// The message boxes the user met since the count of dialogs was shownBefore.
inline int BoxesShownSince(const RealDialogs& dialogs, int shownBefore)
{
    int boxes = 0;
    const std::vector<ShownDialog> shown = dialogs.Shown();
    for (size_t i = static_cast<size_t>(shownBefore); i < shown.size(); ++i)
        boxes += shown[i].kind == QLatin1String("QMessageBox") ? 1 : 0;
    return boxes;
}

// The invariant after an edit in the process.
inline void ExpectEditHeld(const SweepFailure& failure, const SweepState& before, const SweepState& after,
                           const SweepState& disk, const SweepState& shown, int boxes)
{
    EXPECT_EQ(shown, disk) << "the dialog shows other than the files hold";
    if (failure.kind == SweepFailureKind::None) {
        EXPECT_EQ(disk, after) << "the edit is not on disk";
        EXPECT_EQ(boxes, 0);
        return;
    }
    if (disk == after) {
        EXPECT_EQ(boxes, 0) << "the edit was made, yet the user was told of a failure";
    } else if (disk == before) {
        EXPECT_EQ(boxes, 1) << "the edit was not made: the user must be told, once";
    } else {
        ADD_FAILURE() << "the files hold neither the state before the edit (" << before << ") nor after it (" << after
                      << ")";
    }
}

// The invariant after a kill at a point of an edit.
inline void ExpectKillLostNothing(const SweepState& before, const SweepState& after, const SweepState& disk)
{
    EXPECT_TRUE(disk.a == before.a || disk.a == after.a) << "a.dir is neither as before nor as after: " << disk.a;
    EXPECT_TRUE(disk.b == before.b || disk.b == after.b) << "b.dir is neither as before nor as after: " << disk.b;
    // An entry there before and kept by the edit; a new one is checked at
    // the edit's end, where the user has seen it stored.
    std::set<std::string> there;
    for (const SweepFile* file : {&before.a, &before.b})
        for (const SweepEntry& entry : *file)
            there.insert(entry.code);
    std::set<std::string> kept;
    for (const SweepFile* file : {&after.a, &after.b})
        for (const SweepEntry& entry : *file)
            if (there.count(entry.code) == 1)
                kept.insert(entry.code);
    std::set<std::string> held;
    for (const SweepFile* file : {&disk.a, &disk.b})
        for (const SweepEntry& entry : *file)
            held.insert(entry.code);
    for (const std::string& code : kept)
        EXPECT_TRUE(held.count(code) == 1) << code << " is in no file";
}

namespace directory_sweep_detail {
inline constexpr char kFolderVariable[] = "KWVD_SWEEP_FOLDER";
inline constexpr char kStepDone[] = "sweep-step-done";
} // namespace directory_sweep_detail

// The folder of the sweep's files: the parent's, in a kill child.
inline QString SweepFolder(const QString& own)
{
    const QString parent = qEnvironmentVariable(directory_sweep_detail::kFolderVariable);
    return parent.isEmpty() ? own : parent;
}

// Called by the child when its edit has ended: the user has seen its result.
inline void SweepStepDone()
{
    kwvd::CrashPoint(directory_sweep_detail::kStepDone);
}

// Which kills a row of the sweep runs.
enum class SweepKillDepth {
    None,
    StepEnd,    // once the edit has ended: the user saw its result
    EveryPoint, // each pass of each write point, then the end
};

// CI kills the rows without a failure: at every point for the edits named
// (those writing two files), at their end for the others. By hand,
// KWVD_SWEEP_ALL_KILLS=1 kills every row at every point.
inline SweepKillDepth SweepKillsOf(const SweepFailure& failure, bool everyPointInCi)
{
    if (qEnvironmentVariableIntValue("KWVD_SWEEP_ALL_KILLS") == 1)
        return SweepKillDepth::EveryPoint;
    if (failure.kind != SweepFailureKind::None)
        return SweepKillDepth::None;
    return everyPointInCi ? SweepKillDepth::EveryPoint : SweepKillDepth::StepEnd;
}

// The edit of testCase run in a child over files as before, killed at each
// pass of each write point and at its end; the files checked after each.
// madeWithoutFailure: no failure can stop the edit, so at its end the
// files hold it.
inline void SweepKills(const QString& testCase, const QString& folder, const SweepState& before,
                       const SweepState& after, SweepKillDepth depth, bool madeWithoutFailure)
{
    if (depth == SweepKillDepth::None)
        return;
    const SweepFiles files(folder);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(directory_sweep_detail::kFolderVariable), folder);
    const auto killAt = [&](const QString& point) {
        files.Write(before);
        const ChildRun run = RunTestCaseToCrashPoint(testCase, point, environment, std::chrono::seconds(60));
        if (run.end == ChildEnd::KilledAtPoint) {
            const std::string trace =
                "killed at " + point.toStdString() + " (replay: KWVD_SWEEP_KILL=" + point.toStdString() + ")";
            const SweepState disk = files.Read();
            {
                SCOPED_TRACE(trace);
                ExpectKillLostNothing(before, after, disk);
            }
            // Once the edit has ended the user has seen it made.
            if (point == QLatin1String(directory_sweep_detail::kStepDone) && madeWithoutFailure) {
                EXPECT_EQ(disk, after) << "the edit the user saw made is not on disk; " << trace;
            }
        }
        return run;
    };
    if (const QString only = qEnvironmentVariable("KWVD_SWEEP_KILL"); !only.isEmpty()) {
        const ChildRun run = killAt(only);
        EXPECT_EQ(run.end, ChildEnd::KilledAtPoint) << run;
        return;
    }
    for (const char* point : {kwvd::crash_points::kSaveBeforeRename, kwvd::crash_points::kSaveAfterRename}) {
        if (depth != SweepKillDepth::EveryPoint)
            break;
        for (int pass = 1;; ++pass) {
            const ChildRun run = killAt(QString::fromLatin1(point) + u'#' + QString::number(pass));
            if (run.end == ChildEnd::KilledAtPoint)
                continue;
            EXPECT_EQ(run.end, ChildEnd::EndedWithoutPoint) << run;
            break;
        }
    }
    const ChildRun run = killAt(QString::fromLatin1(directory_sweep_detail::kStepDone));
    EXPECT_EQ(run.end, ChildEnd::KilledAtPoint) << run;
}
