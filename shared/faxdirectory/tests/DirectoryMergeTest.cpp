// One directory file edited by two programs at once: each save applies what
// its own directory added, changed and deleted to the file as the other left
// it, so neither loses the other's work; and two processes adding entries
// in turn keep every entry.

#include "shared/faxdirectory/tests/DirectoryFixture.h"
#include "tests/support/RowNames.h"

#include <cstdio>
#include <functional>

#include <sys/wait.h>
#include <unistd.h>

namespace {

using Edit = std::function<void(CQorDir&)>;

struct MergeCase
{
    const char* name;
    Edit first;  // saved first
    Edit second; // loaded before the first saved, saved after it
    // The file afterwards, head first: "code company".
    std::vector<std::string> expected;
};

void PrintTo(const MergeCase& c, std::ostream* os)
{
    *os << c.name;
}

Edit Add(const char* code, const char* company)
{
    return [=](CQorDir& dir) { dir.AddEntry(code, company, "1", ""); };
}

Edit Change(const char* code, const char* company)
{
    return [=](CQorDir& dir) { ASSERT_TRUE(dir.UpdateEntry(code, company, "1", "")); };
}

Edit Delete(const char* code)
{
    return [=](CQorDir& dir) { ASSERT_TRUE(dir.DeleteEntry(code)); };
}

Edit Both(Edit a, Edit b)
{
    return [=](CQorDir& dir) {
        a(dir);
        b(dir);
    };
}

const MergeCase kMergeCases[] = {
    {"both add", Add("NEWA", "A"), Add("NEWB", "B"), {"NEWB B", "NEWA A", "ACME Acme", "SMITH Smith"}},
    {"several added keep their order",
     Both(Add("A1", "A"), Add("A2", "A")),
     Both(Add("B1", "B"), Add("B2", "B")),
     {"B2 B", "B1 B", "A2 A", "A1 A", "ACME Acme", "SMITH Smith"}},
    {"one deletes, the other adds", Delete("SMITH"), Add("NEWB", "B"), {"NEWB B", "ACME Acme"}},
    {"each deletes another", Delete("SMITH"), Delete("ACME"), {}},
    {"each changes another, in place",
     Change("SMITH", "Smith & Co"),
     Change("ACME", "Acme Ltd"),
     {"ACME Acme Ltd", "SMITH Smith & Co"}},
    {"both change one: the later save stands",
     Change("ACME", "by A"),
     Change("ACME", "by B"),
     {"ACME by B", "SMITH Smith"}},
    {"deleted there, changed here: the change stands",
     Delete("ACME"),
     Change("ACME", "by B"),
     {"ACME by B", "SMITH Smith"}},
    {"changed there, deleted here: the change stands",
     Change("ACME", "by A"),
     Delete("ACME"),
     {"ACME by A", "SMITH Smith"}},
    {"added and deleted before the save changes nothing",
     Add("NEWA", "A"),
     Both(Add("TEMP", "B"), Delete("TEMP")),
     {"NEWA A", "ACME Acme", "SMITH Smith"}},
};

class DirectoryMerge : public DirectoryFixture, public ::testing::WithParamInterface<MergeCase>
{
protected:
    std::vector<std::string> Rows(const QString& path)
    {
        CQorDir dir(DirVariant::Client);
        dir.SetCurrentPath(path);
        EXPECT_EQ(dir.LoadDirectory(), TRUE);
        std::vector<std::string> rows;
        for (DirPosition position = dir.GetFirstEntryPosition(); position;) {
            dir.GetNextEntry(position);
            rows.push_back(dir.Code() + " " + dir.Company());
        }
        return rows;
    }
};

TEST_P(DirectoryMerge, TheSecondSaveKeepsWhatTheFirstDid)
{
    const MergeCase& c = GetParam();
    for (const DirVariant variant : {DirVariant::Library, DirVariant::Client}) {
        SCOPED_TRACE(variant == DirVariant::Library ? "library" : "client");
        const QString path = Path(QStringLiteral("shared.dir"));
        WriteFile(path, Word(2) + FirstEntry("ACME", "Acme", "1", "") + LaterEntry("SMITH", "Smith", "1", ""));
        CQorDir first(variant);
        CQorDir second(variant);
        for (CQorDir* dir : {&first, &second}) {
            dir->SetCurrentPath(path);
            ASSERT_EQ(dir->LoadDirectory(), TRUE);
        }
        c.first(first);
        c.second(second);
        EXPECT_EQ(first.Close(), TRUE);
        EXPECT_EQ(second.Close(), TRUE);

        EXPECT_EQ(Rows(path), c.expected);
        EXPECT_TRUE(m_prompts.Texts().isEmpty()) << m_prompts.Texts().join(u'|').toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, DirectoryMerge, ::testing::ValuesIn(kMergeCases), NamedByRow);

TEST_F(DirectoryFixture, EachSaveAppliesOnlyWhatChangedSinceTheLastOne)
{
    const QString path = Path(QStringLiteral("client.dir"));
    CQorDir mine(DirVariant::Client);
    mine.SetCurrentPath(path);
    ASSERT_EQ(mine.LoadDirectory(), TRUE);
    mine.AddEntry("MINE1", "", "1", "");
    ASSERT_EQ(mine.Save(), TRUE);

    // The other program deletes the entry this one saved.
    CQorDir other(DirVariant::Library);
    other.SetCurrentPath(path);
    ASSERT_EQ(other.LoadDirectory(), TRUE);
    other.DeleteEntry("MINE1");
    other.AddEntry("OTHER", "", "1", "");
    other.Close();

    // Saved once, the entry is no change of this program's any more.
    mine.AddEntry("MINE2", "", "1", "");
    ASSERT_EQ(mine.Save(), TRUE);
    mine.Close();
    CQorDir reread(DirVariant::Client);
    reread.SetCurrentPath(path);
    ASSERT_EQ(reread.LoadDirectory(), TRUE);
    EXPECT_EQ(Codes(reread), (std::vector<std::string>{"MINE2", "OTHER"}));
}

TEST_F(DirectoryFixture, AFileSpoiltSinceTheLoadIsKeptAsideAndNotMergedInto)
{
    const QString path = Path(QStringLiteral("spoilt.dir"));
    WriteFile(path, Word(1) + FirstEntry("ACME", "Acme", "1", ""));
    CQorDir dir(DirVariant::Library);
    dir.SetCurrentPath(path);
    ASSERT_EQ(dir.LoadDirectory(), TRUE);
    WriteFile(path, Ascii("spoilt"));
    dir.AddEntry("NEW", "", "1", "");
    dir.Close();

    EXPECT_EQ(ReadFile(path + ".damaged"), Ascii("spoilt"));
    EXPECT_EQ(ReadFile(path), Word(2) + FirstEntry("NEW", "", "1", "") + LaterEntry("ACME", "Acme", "1", ""));
    EXPECT_EQ(
        m_prompts.Texts(),
        QStringList{QStringLiteral("The directory file %1 could not be read. It was kept as %1.damaged.").arg(path)});
}

// Two processes take turns as two users would: both open the directory,
// then both add an entry and close, every round. A barrier of pipes puts
// both loads before both saves, however the processes are scheduled.
TEST_F(DirectoryFixture, TwoProcessesAddingInTurnKeepEveryEntry)
{
    constexpr int kRounds = 50;
    const QString path = Path(QStringLiteral("two programs.dir"));
    int toFirst[2];
    int toSecond[2];
    ASSERT_EQ(::pipe(toFirst), 0);
    ASSERT_EQ(::pipe(toSecond), 0);

    const auto run = [&](const std::string& tag, int tell, int hear) -> int {
        const auto barrier = [&] {
            char byte = 0;
            return ::write(tell, &byte, 1) == 1 && ::read(hear, &byte, 1) == 1;
        };
        int failed = 0;
        for (int round = 0; round < kRounds; ++round) {
            CQorDir dir(tag == "A" ? DirVariant::Library : DirVariant::Client);
            dir.SetCurrentPath(path);
            failed += dir.LoadDirectory() != TRUE;
            if (!barrier())
                return 100;
            dir.AddEntry(tag + std::to_string(round), "Company", "1", "");
            failed += dir.Save() != TRUE;
            dir.Close();
            if (!barrier())
                return 100;
        }
        return failed;
    };
    std::vector<pid_t> children;
    for (const auto& [tag, tell, hear] : {std::tuple{"A", toSecond[1], toFirst[0]}, {"B", toFirst[1], toSecond[0]}}) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0)
            ::_exit(run(tag, tell, hear));
        children.push_back(child);
    }
    for (const int fd : {toFirst[0], toFirst[1], toSecond[0], toSecond[1]})
        ::close(fd);
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }

    CQorDir dir(DirVariant::Client);
    dir.SetCurrentPath(path);
    ASSERT_EQ(dir.LoadDirectory(), TRUE);
    EXPECT_EQ(dir.EntryCount(), 2u * kRounds);
    for (int round = 0; round < kRounds; ++round) {
        EXPECT_TRUE(dir.FindEntry("A" + std::to_string(round))) << round;
        EXPECT_TRUE(dir.FindEntry("B" + std::to_string(round))) << round;
    }
}

// One program saves the file over and over while another loads it in a
// loop and saves what it added: a load beside a save always finds the file
// whole, so none is refused and nothing is set aside as damaged.
TEST_F(DirectoryFixture, LoadsBesideAnotherProgramsSavesAreNeverRefused)
{
    // KWVD_DIRECTORY_STRESS_SAVES raises the count for a longer run.
    const int saves = qEnvironmentVariableIntValue("KWVD_DIRECTORY_STRESS_SAVES") > 0
                          ? qEnvironmentVariableIntValue("KWVD_DIRECTORY_STRESS_SAVES")
                          : 200;
    const QString path = Path(QStringLiteral("shared.dir"));
    {
        CQorDir dir(DirVariant::Library);
        dir.SetCurrentPath(path);
        ASSERT_EQ(dir.LoadDirectory(), TRUE);
    }
    const pid_t saver = ::fork();
    ASSERT_GE(saver, 0);
    if (saver == 0) {
        int failed = 0;
        for (int round = 0; round < saves; ++round) {
            CQorDir dir(DirVariant::Library);
            dir.SetCurrentPath(path);
            failed += dir.LoadDirectory() != TRUE;
            dir.AddEntry("S" + std::to_string(round), "Saver", "1", "");
            failed += dir.Save() != TRUE;
            dir.Close();
        }
        ::_exit(failed > 100 ? 100 : failed);
    }

    int loads = 0;
    int refused = 0;
    int added = 0;
    int status = 0;
    for (;;) {
        const pid_t ended = ::waitpid(saver, &status, WNOHANG);
        ASSERT_GE(ended, 0);
        if (ended == saver)
            break;
        CQorDir dir(DirVariant::Client);
        dir.SetCurrentPath(path);
        const bool loaded = dir.LoadDirectory() == TRUE;
        refused += !loaded;
        // Now and then, and after every refused load, this program saves
        // too: a load that took a sound file for damage would set it aside.
        if (!loaded || loads % 16 == 0) {
            dir.AddEntry("L" + std::to_string(loads), "Loader", "1", "");
            EXPECT_EQ(dir.Save(), TRUE);
            ++added;
        }
        dir.Close();
        ++loads;
    }
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "loads refused or saves failed in the saving program";
    std::printf("%d saves, %d loads beside them, %d refused\n", saves, loads, refused);
    EXPECT_EQ(refused, 0) << "of " << loads << " loads";
    EXPECT_FALSE(QFile::exists(path + QStringLiteral(".damaged")));

    CQorDir dir(DirVariant::Client);
    dir.SetCurrentPath(path);
    ASSERT_EQ(dir.LoadDirectory(), TRUE);
    EXPECT_EQ(dir.EntryCount(), static_cast<size_t>(saves + added));
}

} // namespace
