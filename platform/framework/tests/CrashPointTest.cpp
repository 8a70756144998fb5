// Crash points and the runner that takes a child to one: which settings kill
// at which pass, and how the runner tells a child killed at its point from
// one that ended, hung or died otherwise. A replacing save killed at each of
// its points leaves the old file or the new one, whole, and the next save
// of another process cleans up after it.

#include "platform/framework/CrashPoint.h"
#include "platform/framework/SafeFileSave.h"
#include "platform/framework/tests/FileTestHelpers.h"
#include "tests/support/CrashHelper.h"
#include "tests/support/RowNames.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;
namespace points = kwvd::crash_points;

void appendToFile(const QString& path, const char* text)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Append))
        file.write(text);
}

// ------------------------------------------------------------ matching

struct MatchCase
{
    const char* name;
    const char* setting;  // KWVD_CRASH_AT
    const char* detail;   // the detail the point passes, or none
    ChildEnd end;         // after passing the point twice
    const char* progress; // what the child noted after each pass
};

void PrintTo(const MatchCase& c, std::ostream* os)
{
    *os << c.name;
}

class CrashPointMatching : public ::testing::TestWithParam<MatchCase>
{};

TEST_P(CrashPointMatching, KillsAtTheNamedPassOnly)
{
    const MatchCase& c = GetParam();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString notes = folder.filePath(QStringLiteral("notes"));

    const ChildRun run = RunChildToCrashPoint(QString::fromUtf8(c.setting), [&] {
        for (const char* note : {"1", "2"}) {
            if (c.detail != nullptr)
                kwvd::CrashPoint(points::kSaveBeforeRename, QString::fromUtf8(c.detail));
            else
                kwvd::CrashPoint(points::kSaveBeforeRename);
            appendToFile(notes, note);
        }
    });

    EXPECT_EQ(run.end, c.end) << run;
    EXPECT_EQ(QFile(notes).exists() ? contentOf(notes) : QByteArray(), QByteArray(c.progress));
}

const MatchCase kMatchCases[] = {
    {"PointAloneAtAnyDetail", "save-before-rename", "A.DAT", ChildEnd::KilledAtPoint, ""},
    {"PointWithoutDetail", "save-before-rename", nullptr, ChildEnd::KilledAtPoint, ""},
    {"PointAndItsDetail", "save-before-rename:A.DAT", "A.DAT", ChildEnd::KilledAtPoint, ""},
    {"SecondPass", "save-before-rename#2", "A.DAT", ChildEnd::KilledAtPoint, "1"},
    {"SecondPassOfTheDetail", "save-before-rename:A.DAT#2", "A.DAT", ChildEnd::KilledAtPoint, "1"},
    {"FirstPassCountedAsOne", "save-before-rename#1", nullptr, ChildEnd::KilledAtPoint, ""},
    {"APassNeverReached", "save-before-rename#3", "A.DAT", ChildEnd::EndedWithoutPoint, "12"},
    {"AnotherDetail", "save-before-rename:B.DAT", "A.DAT", ChildEnd::EndedWithoutPoint, "12"},
    {"ADetailAskedOfAPointWithout", "save-before-rename:A.DAT", nullptr, ChildEnd::EndedWithoutPoint, "12"},
    {"APartOfTheName", "save-before", "A.DAT", ChildEnd::EndedWithoutPoint, "12"},
    {"ALongerName", "save-before-rename-x", "A.DAT", ChildEnd::EndedWithoutPoint, "12"},
    {"AnotherCase", "SAVE-BEFORE-RENAME", "A.DAT", ChildEnd::EndedWithoutPoint, "12"},
    {"AnotherPoint", "save-after-rename", "A.DAT", ChildEnd::EndedWithoutPoint, "12"},
    {"ACountOfZero", "save-before-rename#0", "A.DAT", ChildEnd::EndedWithoutPoint, "12"},
    {"Nothing", "", "A.DAT", ChildEnd::EndedWithoutPoint, "12"},
};

INSTANTIATE_TEST_SUITE_P(Settings, CrashPointMatching, ::testing::ValuesIn(kMatchCases), NamedByRow);

// ------------------------------------------------------------ the runner

// A runner that reported "killed at the point" for any ending would let
// every crash test pass: each other ending is reported as what it is.
TEST(CrashRunner, TellsEachEndingApart)
{
    const ChildRun ended = RunChildToCrashPoint(QStringLiteral("save-before-rename"), [] {});
    EXPECT_EQ(ended.end, ChildEnd::EndedWithoutPoint) << ended;
    EXPECT_EQ(ended.exitCode, 0);

    const ChildRun threw =
        RunChildToCrashPoint(QStringLiteral("save-before-rename"), [] { throw std::runtime_error("no disk"); });
    EXPECT_EQ(threw.end, ChildEnd::EndedWithoutPoint) << threw;
    EXPECT_EQ(threw.exitCode, 2);

    // Killed, but not by the point: as the kernel's memory killer would.
    const ChildRun killed = RunChildToCrashPoint(QStringLiteral("save-before-rename"), [] { ::raise(SIGKILL); });
    EXPECT_EQ(killed.end, ChildEnd::Died) << killed;
    EXPECT_EQ(killed.signal, SIGKILL);

    // Killed with a point's line, but not the point asked for.
    const ChildRun other = RunChildToCrashPoint(QStringLiteral("save-before-rename"), [] {
        std::fputs("kwvd: killed at crash point save-after-rename\n", stderr);
        std::fflush(stderr);
        ::raise(SIGKILL);
    });
    EXPECT_EQ(other.end, ChildEnd::Died) << other;

    const ChildRun atPoint = RunChildToCrashPoint(QStringLiteral("save-before-rename:A.DAT"), [] {
        kwvd::CrashPoint(points::kSaveBeforeRename, QStringLiteral("A.DAT"));
    });
    EXPECT_EQ(atPoint.end, ChildEnd::KilledAtPoint) << atPoint;
    EXPECT_EQ(atPoint.signal, SIGKILL);
    EXPECT_EQ(atPoint.output, "kwvd: killed at crash point save-before-rename:A.DAT\n");

    const ChildRun aborted = RunChildToCrashPoint(QStringLiteral("save-before-rename"), [] { std::abort(); });
    EXPECT_EQ(aborted.end, ChildEnd::Died) << aborted;
    EXPECT_EQ(aborted.signal, SIGABRT);
}

TEST(CrashRunner, AChildStillRunningAtTheBoundIsKilledAndSaidToBe)
{
    const ChildRun run = RunChildToCrashPoint(
        QStringLiteral("save-before-rename"),
        [] {
            std::fputs("waiting\n", stderr);
            for (;;)
                ::pause();
        },
        300ms);
    EXPECT_EQ(run.end, ChildEnd::TimedOut) << run;
    EXPECT_EQ(run.output, "waiting\n");
}

TEST(CrashRunner, AProgramThatEndsWithoutThePointIsSaidToHave)
{
    const ChildRun run = RunProgramToCrashPoint(
        QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("echo at $KWVD_CRASH_AT; exit 3")},
        QStringLiteral("dialog-ok:Options"));
    EXPECT_EQ(run.end, ChildEnd::EndedWithoutPoint) << run;
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_EQ(run.output, "at dialog-ok:Options\n");
}

TEST(CrashRunner, AProgramThatCannotBeStartedEndsWith127)
{
    const ChildRun run =
        RunProgramToCrashPoint(QStringLiteral("/nonexistent/program"), {}, QStringLiteral("dialog-ok"));
    EXPECT_EQ(run.end, ChildEnd::EndedWithoutPoint) << run;
    EXPECT_EQ(run.exitCode, 127);
}

// ------------------------------------------------------------ saves

struct SaveCase
{
    const char* name;
    const char* point;
    ChildEnd end;
    bool newContent; // the target holds what the killed save wrote
};

void PrintTo(const SaveCase& c, std::ostream* os)
{
    *os << c.name;
}

class SaveKilled : public ::testing::TestWithParam<SaveCase>
{
protected:
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }

    // Contents large enough to take several writes, each line numbered, so
    // that a mix of the two or a cut one cannot pass for either.
    static QByteArray Content(char tag)
    {
        QByteArray bytes;
        for (int line = 0; line < 4000; ++line)
            bytes += tag + QByteArray::number(line).rightJustified(6, '0') + '\n';
        return bytes;
    }

    static void Save(const QString& path, const QByteArray& bytes)
    {
        kwvd::SaveFileReplacing(path,
                                [&](CFile& file) { file.Write(bytes.constData(), static_cast<UINT>(bytes.size())); });
    }

    QStringList Entries() const { return QDir(folder.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

    QTemporaryDir folder;
};

TEST_P(SaveKilled, LeavesOneWholeFileAndTheNextSaveCleansUp)
{
    const SaveCase& c = GetParam();
    const QString path = folder.filePath(QStringLiteral("QUEUE.DVQ"));
    const QByteArray old = Content('o');
    const QByteArray replacement = Content('n');
    writeFile(path, old);
    // Another file saved in the same folder before: its passes are counted
    // with the target's unless the point names the target.
    const QString other = folder.filePath(QStringLiteral("CLIENT.DAT"));

    const ChildRun run = RunChildToCrashPoint(QString::fromLatin1(c.point), [&] {
        Save(other, "other");
        Save(path, replacement);
    });

    ASSERT_EQ(run.end, c.end) << run;
    EXPECT_EQ(contentOf(path), c.newContent ? replacement : old);
    EXPECT_EQ(contentOf(other), QByteArray("other"));

    // The next save, in this process: the killed one's temporary goes.
    const QByteArray next = Content('x');
    Save(path, next);
    EXPECT_EQ(contentOf(path), next);
    EXPECT_EQ(Entries(), QStringList({QStringLiteral("CLIENT.DAT"), QStringLiteral("QUEUE.DVQ")}));
}

const SaveCase kSaveCases[] = {
    {"BeforeTheRenameOfTheTarget", "save-before-rename:QUEUE.DVQ", ChildEnd::KilledAtPoint, false},
    {"BeforeTheRenameOfTheSecondSave", "save-before-rename#2", ChildEnd::KilledAtPoint, false},
    {"AfterTheRenameOfTheTarget", "save-after-rename:QUEUE.DVQ", ChildEnd::KilledAtPoint, true},
    {"AtAFileNotSaved", "save-before-rename:OTHER.DVQ", ChildEnd::EndedWithoutPoint, true},
};

INSTANTIATE_TEST_SUITE_P(Points, SaveKilled, ::testing::ValuesIn(kSaveCases), NamedByRow);

// Killed before the rename, the new bytes were all in the temporary file:
// the point comes after the data is on disk, not before.
TEST_F(SaveKilled, TheTemporaryLeftBeforeTheRenameHoldsTheWholeNewFile)
{
    const QString path = folder.filePath(QStringLiteral("Darvel.dir"));
    writeFile(path, "old");
    const QByteArray replacement = Content('n');

    const ChildRun run =
        RunChildToCrashPoint(QStringLiteral("save-before-rename:Darvel.dir"), [&] { Save(path, replacement); });

    ASSERT_EQ(run.end, ChildEnd::KilledAtPoint) << run;
    const QStringList entries = Entries();
    ASSERT_EQ(entries.size(), 2) << entries.join(u' ').toStdString();
    EXPECT_EQ(entries.at(1), QStringLiteral("Darvel.dir"));
    EXPECT_TRUE(entries.at(0).startsWith(QStringLiteral(".Darvel.dir."))) << entries.at(0).toStdString();
    EXPECT_EQ(contentOf(folder.filePath(entries.at(0))), replacement);
    EXPECT_EQ(contentOf(path), QByteArray("old"));
}

} // namespace
