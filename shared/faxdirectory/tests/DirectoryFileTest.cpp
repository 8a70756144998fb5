// Directory files (*.dir): their bytes, loading and saving, and what happens
// to a file that cannot be read.

#include "shared/faxdirectory/tests/DirectoryFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

class DirectoryFile : public DirectoryFixture, public ::testing::WithParamInterface<DirVariant>
{
protected:
    DirVariant Variant() const { return GetParam(); }

    // A directory of the variant on path, loaded.
    std::unique_ptr<CQorDir> Open(const QString& path)
    {
        auto dir = std::make_unique<CQorDir>(Variant());
        dir->SetCurrentPath(path);
        dir->LoadDirectory();
        return dir;
    }

    QString CannotOpen(const QString& path) const
    {
        return (Variant() == DirVariant::Library ? QStringLiteral("Cannot open Directory: ")
                                                 : QStringLiteral("Cannot open Directory:  "))
               + path;
    }
};

namespace {

const Bytes kTwoEntries = Word(2) + FirstEntry("ACME", "Acme Ltd", "01234 567", "Sales")
                          + LaterEntry("SMITH", "Smith & Co", "0987-654", "J Smith");

} // namespace

INSTANTIATE_TEST_SUITE_P(Variants, DirectoryFile, ::testing::Values(DirVariant::Library, DirVariant::Client));

TEST_P(DirectoryFile, AnEmptyDirectoryIsTwoZeroBytes)
{
    const QString path = Path(QStringLiteral("empty.dir"));
    auto dir = Open(path);
    // Adding and deleting leaves the directory changed: it is written.
    dir->AddEntry("ACME", "", "", "");
    dir->DeleteEntry("ACME");
    EXPECT_TRUE(dir->IsDirty());
    EXPECT_EQ(dir->Close(), TRUE);
    EXPECT_FALSE(dir->IsDirty());
    EXPECT_EQ(ReadFile(path), Hex("00 00"));
}

TEST_P(DirectoryFile, EntriesAreWrittenHeadFirstWithTheClassOnceThenItsReference)
{
    const QString path = Path(QStringLiteral("two.dir"));
    auto dir = Open(path);
    dir->AddEntry("SMITH", "Smith & Co", "0987-654", "J Smith");
    dir->AddEntry("ACME", "Acme Ltd", "01234 567", "Sales");
    ASSERT_EQ(dir->Save(), TRUE);
    const Bytes written = ReadFile(path);
    EXPECT_EQ(written, kTwoEntries);
    EXPECT_EQ(Bytes(written.begin(), written.begin() + 17), Hex("02 00 FF FF 01 00 09 00") + Ascii("CDirEntry"));
}

TEST_P(DirectoryFile, AFileIsReadInItsOrderAndItsStaleTailIsNeitherReadNorKept)
{
    const QString path = Path(QStringLiteral("tail.dir"));
    // An older writer left the rest of a longer list behind.
    const Bytes stale = kTwoEntries + LaterEntry("OLD", "Old Ltd", "1", "");
    WriteFile(path, stale);
    auto dir = Open(path);
    ASSERT_EQ(dir->EntryCount(), 2u);
    EXPECT_EQ(Codes(*dir), (std::vector<std::string>{"ACME", "SMITH"}));
    ASSERT_TRUE(dir->FindEntry("SMITH"));
    EXPECT_EQ(dir->CurrentEntry()->m_company, "Smith & Co");
    EXPECT_EQ(dir->CurrentEntry()->m_faxNumber, "0987-654");
    EXPECT_EQ(dir->CurrentEntry()->m_attention, "J Smith");
    EXPECT_FALSE(dir->IsDirty());

    // Unchanged, nothing is written.
    dir->Close();
    EXPECT_EQ(ReadFile(path), stale);

    dir = Open(path);
    dir->DeleteEntry("ACME");
    dir->Close();
    const Bytes expected = Word(1) + FirstEntry("SMITH", "Smith & Co", "0987-654", "J Smith");
    EXPECT_EQ(ReadFile(path), expected);
    EXPECT_TRUE(m_prompts.Texts().isEmpty()) << m_prompts.Texts().join(u'|').toStdString();
}

TEST_P(DirectoryFile, LargeListsAndLongTextsComeBackWhole)
{
    const QString path = Path(QStringLiteral("large.dir"));
    auto dir = Open(path);
    // 0xFFFF entries and more take the long count; the class reference
    // stays the same however many objects precede it.
    constexpr size_t kCount = 0x10005;
    const std::string longCompany(300, 'c');
    for (size_t i = 0; i < kCount; ++i)
        dir->AddEntry("E" + std::to_string(i), i == 0 ? longCompany : "Co", "1", "");
    dir->Close();
    const Bytes written = ReadFile(path);
    ASSERT_GE(written.size(), 6u);
    EXPECT_EQ(Bytes(written.begin(), written.begin() + 8), Hex("FF FF") + Long(kCount) + Hex("FF FF"));

    dir = Open(path);
    ASSERT_EQ(dir->EntryCount(), kCount);
    ASSERT_TRUE(dir->FindEntry("E0"));
    EXPECT_EQ(dir->CurrentEntry()->m_company, longCompany);
    EXPECT_EQ(Codes(*dir).front(), "E" + std::to_string(kCount - 1));
}

TEST_P(DirectoryFile, ZeroByteAndMissingFilesLoadEmpty)
{
    const QString zeroBytes = Path(QStringLiteral("zero.dir"));
    WriteFile(zeroBytes, {});
    // The missing file is made as it is spelled.
    const QString missing = Path(QStringLiteral("New Directory.DIR"));
    for (const QString& path : {zeroBytes, missing}) {
        SCOPED_TRACE(path.toStdString());
        CQorDir dir(Variant());
        dir.SetCurrentPath(path);
        EXPECT_EQ(dir.LoadDirectory(), TRUE);
        EXPECT_EQ(dir.EntryCount(), 0u);
        EXPECT_FALSE(dir.IsDirty());
        EXPECT_FALSE(dir.IsImported());
        EXPECT_TRUE(QFileInfo(path).isFile());
        EXPECT_EQ(QFileInfo(path).size(), 0);
        dir.Close();
        EXPECT_EQ(QFileInfo(path).size(), 0);
    }
    EXPECT_EQ(QDir(m_folder.path()).entryList(QDir::Files), QStringList({"New Directory.DIR", "zero.dir"}));
    EXPECT_TRUE(m_prompts.Texts().isEmpty());
}

TEST_P(DirectoryFile, AnEmptyCurrentPathOpensDefaultDirInTheDataFolder)
{
    for (const QString& folder : {m_folder.path(), m_folder.path() + u'/'}) {
        CQorDir dir(Variant());
        dir.SetDataFolder(folder);
        EXPECT_EQ(dir.LoadDirectory(), TRUE);
        EXPECT_EQ(dir.CurrentPath(), Path(QStringLiteral("default.dir")));
        EXPECT_TRUE(QFileInfo::exists(Path(QStringLiteral("default.dir"))));
        // The host directory is offered beside the file.
        EXPECT_EQ(dir.RecentFiles(), (std::vector<QString>{dir.HostDirectoryName(), dir.CurrentPath()}));
    }
}

namespace {

struct DamagedCase
{
    const char* name;
    Bytes bytes;
    const char* message;
};

const char* const kNotADirectory = "Not a Darvel Directory File";
const char* const kLatestVersion = "Latest Version of Darvel  driver required to read this file";

// The box of a file that is no directory names the file.
QString NotADirectory(const QString& path)
{
    return QString::fromUtf8(kNotADirectory) + QStringLiteral("\n\n") + path;
}

QString MessageFor(const char* message, const QString& path)
{
    return message == kNotADirectory ? NotADirectory(path) : QString::fromUtf8(message);
}

std::vector<DamagedCase> DamagedCases()
{
    const Bytes acme = Text8("ACME") + Text8("Acme Ltd") + Text8("1") + Text8("");
    return {
        {"a schema of a later build", Word(1) + Hex("FF FF") + Word(2) + Word(9) + Ascii("CDirEntry") + acme,
         kLatestVersion},
        {"schema 0", Word(1) + Hex("FF FF") + Word(0) + Word(9) + Ascii("CDirEntry") + acme, kLatestVersion},
        {"another class", Word(1) + Hex("FF FF") + Word(1) + Word(9) + Ascii("CDirEntrx") + acme, kNotADirectory},
        {"a class that is no entry", Word(1) + Hex("FF FF") + Word(1) + Word(7) + Ascii("CQorDir") + Text8("x"),
         kNotADirectory},
        {"cut short inside the list", Word(3) + FirstEntry("ACME", "Acme Ltd", "1", "") + Hex("01 80"), kNotADirectory},
        {"a text running past the end",
         Word(1) + Hex("FF FF") + Word(1) + Word(9) + Ascii("CDirEntry") + Hex("20") + Ascii("ACME"), kNotADirectory},
        {"a null entry", Word(2) + FirstEntry("ACME", "", "1", "") + Hex("00 00"), kNotADirectory},
        {"the first entry again", Word(2) + FirstEntry("ACME", "", "1", "") + Word(2), kNotADirectory},
        {"a count past the data", Hex("FF FF FF FF FF 7F"), kNotADirectory},
        {"one byte", Hex("01"), kNotADirectory},
        {"a text file", Ascii("ACME,Acme Ltd,01234 567,Sales\r\n"), kNotADirectory},
    };
}

} // namespace

TEST_P(DirectoryFile, AFileThatCannotBeReadGivesItsMessageAnEmptyListAndIsKeptAtTheFirstSave)
{
    for (const DamagedCase& c : DamagedCases()) {
        SCOPED_TRACE(c.name);
        m_prompts.Renew();
        const QString path = Path(QStringLiteral("damaged.dir"));
        QFile::remove(path + ".damaged");
        WriteFile(path, c.bytes);

        CQorDir dir(Variant());
        dir.SetCurrentPath(path);
        EXPECT_EQ(dir.LoadDirectory(), FALSE);
        EXPECT_EQ(dir.EntryCount(), 0u);
        EXPECT_EQ(m_prompts.Texts(), QStringList{MessageFor(c.message, path)});

        // Nothing changed: the file stays as it is.
        dir.Save();
        EXPECT_EQ(ReadFile(path), c.bytes);
        EXPECT_FALSE(QFileInfo::exists(path + ".damaged"));

        dir.AddEntry("NEW", "New Ltd", "2", "");
        EXPECT_EQ(dir.Save(), TRUE);
        EXPECT_EQ(ReadFile(path + ".damaged"), c.bytes);
        EXPECT_EQ(ReadFile(path), Word(1) + FirstEntry("NEW", "New Ltd", "2", ""));
        dir.AddEntry("NEXT", "", "3", "");
        dir.Close();
        EXPECT_EQ(ReadFile(path + ".damaged"), c.bytes);
        const QString kept = QStringLiteral("The directory file %1 could not be read. It was kept as %1.damaged.");
        EXPECT_EQ(m_prompts.Texts(), (QStringList{MessageFor(c.message, path), kept.arg(path)}));
    }
}

TEST_P(DirectoryFile, ASwitchToAFileThatIsNoDirectoryKeepsThePreviousEntriesUnmixed)
{
    const QString good = Path(QStringLiteral("good.dir"));
    const QString bad = Path(QStringLiteral("bad.dir"));
    WriteFile(good, kTwoEntries);
    const Bytes badBytes = Word(3) + FirstEntry("BAD", "", "1", "") + LaterEntry("WORSE", "", "2", "");
    WriteFile(bad, badBytes);

    auto dir = Open(good);
    dir->AddEntry("NEW", "", "3", "");
    EXPECT_EQ(dir->SwitchDirectory(bad), good);
    EXPECT_EQ(m_prompts.Texts(), (QStringList{NotADirectory(bad), CannotOpen(bad)}));
    EXPECT_EQ(dir->CurrentPath(), good);
    // The change reached the file before the switch, and came back with it.
    EXPECT_EQ(Codes(*dir), (std::vector<std::string>{"NEW", "ACME", "SMITH"}));
    EXPECT_FALSE(dir->IsDirty());
    EXPECT_EQ(dir->RecentFiles().front(), good);
    EXPECT_EQ(ReadFile(bad), badBytes);
}

TEST_P(DirectoryFile, ASwitchWhenTheOldFileFailsTooGivesAnEmptyText)
{
    const QString first = Path(QStringLiteral("first.dir"));
    const QString bad = Path(QStringLiteral("bad.dir"));
    WriteFile(first, kTwoEntries);
    WriteFile(bad, Ascii("not a directory"));
    auto dir = Open(first);
    // Someone else spoils the first file meanwhile.
    WriteFile(first, Ascii("spoilt"));
    EXPECT_EQ(dir->SwitchDirectory(bad), QString());
    EXPECT_EQ(dir->EntryCount(), 0u);
    EXPECT_EQ(dir->CurrentPath(), first);
    EXPECT_EQ(m_prompts.Texts(), (QStringList{NotADirectory(bad), CannotOpen(bad), NotADirectory(first)}));
}

TEST_P(DirectoryFile, ASwitchToTheCurrentPathNeitherSavesNorReloads)
{
    const QString path = Path(QStringLiteral("same.dir"));
    WriteFile(path, kTwoEntries);
    auto dir = Open(path);
    dir->AddEntry("NEW", "", "3", "");
    EXPECT_EQ(dir->SwitchDirectory(path), path);
    EXPECT_TRUE(dir->IsDirty());
    EXPECT_EQ(dir->EntryCount(), 3u);
    EXPECT_EQ(ReadFile(path), kTwoEntries);
}

TEST_P(DirectoryFile, ASwitchSavesTheOldFileAndPutsTheNewOneAtTheHeadOfTheRecentFiles)
{
    const QString first = Path(QStringLiteral("first.dir"));
    const QString second = Path(QStringLiteral("second.dir"));
    WriteFile(second, kTwoEntries);
    auto dir = Open(first);
    dir->AddEntry("NEW", "New Ltd", "3", "");
    EXPECT_EQ(dir->SwitchDirectory(second), second);
    EXPECT_EQ(ReadFile(first), Word(1) + FirstEntry("NEW", "New Ltd", "3", ""));
    EXPECT_EQ(Codes(*dir), (std::vector<std::string>{"ACME", "SMITH"}));
    EXPECT_EQ(dir->RecentFiles(), (std::vector<QString>{second, dir->HostDirectoryName(), first}));
    EXPECT_EQ(dir->SwitchDirectory(first), first);
    EXPECT_EQ(dir->RecentFiles(), (std::vector<QString>{first, second, dir->HostDirectoryName()}));
    EXPECT_TRUE(m_prompts.Texts().isEmpty());
}

TEST_P(DirectoryFile, AFileThatCannotBeCreatedOrReadSaysCannotOpenDirectory)
{
    const QString noFolder = Path(QStringLiteral("no such folder/x.dir"));
    const QString aFolder = Path(QStringLiteral("a folder.dir"));
    ASSERT_TRUE(QDir().mkpath(aFolder));
    for (const QString& path : {noFolder, aFolder}) {
        SCOPED_TRACE(path.toStdString());
        m_prompts.Renew();
        CQorDir dir(Variant());
        dir.SetCurrentPath(path);
        EXPECT_EQ(dir.LoadDirectory(), FALSE);
        EXPECT_EQ(dir.EntryCount(), 0u);
        EXPECT_EQ(m_prompts.Texts(), QStringList{CannotOpen(path)});
    }
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("no such folder"))));
}

TEST_P(DirectoryFile, ASaveThatFailsIsReportedAndLeavesTheDirectoryChanged)
{
    const QString path = Path(QStringLiteral("gone.dir"));
    auto dir = Open(path);
    dir->AddEntry("NEW", "", "3", "");
    // A folder now stands where the file was.
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QDir().mkpath(path));
    EXPECT_EQ(dir->Save(), FALSE);
    EXPECT_TRUE(dir->IsDirty());
    EXPECT_EQ(dir->EntryCount(), 1u);
    ASSERT_EQ(m_prompts.Texts().size(), 1);
    EXPECT_TRUE(QFileInfo(path).isDir());

    // A switch would lose the change: it does not happen.
    const QString other = Path(QStringLiteral("other.dir"));
    EXPECT_EQ(dir->SwitchDirectory(other), path);
    EXPECT_EQ(dir->CurrentPath(), path);
    EXPECT_EQ(Codes(*dir), std::vector<std::string>{"NEW"});
    EXPECT_FALSE(QFileInfo::exists(other));
    EXPECT_EQ(m_prompts.Texts().size(), 2);
}

TEST_P(DirectoryFile, ACloseAfterAFailedSaveNeverLetsALaterSaveEmptyTheFile)
{
    const QString path = Path(QStringLiteral("kept.dir"));
    WriteFile(path, kTwoEntries);
    auto dir = Open(path);
    dir->AddEntry("NEW", "", "3", "");
    // A folder stands where the file was while Close tries to save.
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QDir().mkpath(path));
    EXPECT_EQ(dir->Close(), TRUE);
    EXPECT_EQ(dir->EntryCount(), 0u);
    EXPECT_FALSE(dir->IsDirty());
    // The file is back: a later save leaves it as it is.
    ASSERT_TRUE(QDir(path).removeRecursively());
    WriteFile(path, kTwoEntries);
    EXPECT_EQ(dir->Save(), TRUE);
    dir->Close();
    EXPECT_EQ(ReadFile(path), kTwoEntries);
}

TEST_P(DirectoryFile, OnlyTheFileThatFailedToLoadIsKeptAside)
{
    const QString bad = Path(QStringLiteral("bad.dir"));
    const QString good = Path(QStringLiteral("good.dir"));
    WriteFile(bad, Ascii("not a directory"));
    WriteFile(good, kTwoEntries);
    auto dir = Open(bad);
    // The owner names another file without loading it.
    dir->SetCurrentPath(good);
    dir->AddEntry("NEW", "", "1", "");
    EXPECT_EQ(dir->Save(), TRUE);
    EXPECT_FALSE(QFileInfo::exists(good + ".damaged"));
    EXPECT_FALSE(QFileInfo::exists(bad + ".damaged"));
    EXPECT_EQ(ReadFile(bad), Ascii("not a directory"));
    EXPECT_EQ(m_prompts.Texts(), QStringList{NotADirectory(bad)});
}

TEST_P(DirectoryFile, TheDestructorDoesNotSave)
{
    const QString path = Path(QStringLiteral("unsaved.dir"));
    {
        auto dir = Open(path);
        dir->AddEntry("NEW", "", "3", "");
    }
    EXPECT_EQ(QFileInfo(path).size(), 0);
}

TEST_P(DirectoryFile, LoadingAgainReplacesTheEntriesInsteadOfAddingToThem)
{
    const QString path = Path(QStringLiteral("twice.dir"));
    WriteFile(path, kTwoEntries);
    auto dir = Open(path);
    EXPECT_EQ(dir->LoadDirectory(), TRUE);
    EXPECT_EQ(Codes(*dir), (std::vector<std::string>{"ACME", "SMITH"}));
}

namespace {

// What a switch from first.dir (two entries) meets at its target.
struct SwitchCase
{
    const char* name;
    const char* target; // a name in the test's folder, or the host directory's
    enum Target {
        Missing,
        NoDirectory,
        Folder
    } kind;
    bool opens;
    bool offeredAfter; // among the recent files once the switch ended
};

const SwitchCase kSwitches[] = {
    {"a new name opens empty and is offered", "new.dir", SwitchCase::Missing, true, true},
    {"a new name in a folder that is not there fails", "gone/new.dir", SwitchCase::Missing, false, false},
    {"a file that is no directory fails", "bad.dir", SwitchCase::NoDirectory, false, false},
    {"a folder fails", "folder.dir", SwitchCase::Folder, false, false},
    // The host's directory is always offered: its file may come back.
    {"the host's directory without its file fails", nullptr, SwitchCase::Missing, false, true},
};

} // namespace

TEST_P(DirectoryFile, ASwitchMakesNoFileAndDropsAPathThatCouldNotBeOpened)
{
    for (const SwitchCase& c : kSwitches) {
        SCOPED_TRACE(c.name);
        m_prompts.Renew();
        const QString first = Path(QStringLiteral("first.dir"));
        WriteFile(first, kTwoEntries);
        auto dir = Open(first);
        const QString target = c.target ? Path(QString::fromLatin1(c.target)) : dir->HostDirectoryName();
        if (c.kind == SwitchCase::NoDirectory)
            WriteFile(target, Ascii("not a directory"));
        if (c.kind == SwitchCase::Folder) {
            ASSERT_TRUE(QDir().mkpath(target));
        }

        const QString shown = dir->SwitchDirectory(target);

        EXPECT_EQ(shown, c.opens ? target : first);
        EXPECT_EQ(dir->EntryCount(), c.opens ? 0u : 2u);
        const auto& recent = dir->RecentFiles();
        EXPECT_EQ(std::find(recent.begin(), recent.end(), target) != recent.end(), c.offeredAfter);
        EXPECT_EQ(recent.front(), shown);
        if (c.kind == SwitchCase::Missing && c.target) {
            EXPECT_FALSE(QFileInfo::exists(target)) << "made by naming it";
        }
        if (c.opens)
            EXPECT_TRUE(m_prompts.Texts().isEmpty()) << m_prompts.Texts().join(u'|').toStdString();
        else
            EXPECT_EQ(m_prompts.Texts().back(), CannotOpen(target));
        dir->Close();
        QFile::remove(target);
        QDir(target).removeRecursively();
    }
}

// A file named by a switch is made by the first save that has something to
// write, or by SaveMakingFile; one left before that is no longer offered.
TEST_P(DirectoryFile, ANewNameIsMadeByItsFirstSave)
{
    const QString first = Path(QStringLiteral("first.dir"));
    const QString fresh = Path(QStringLiteral("fresh.dir"));
    WriteFile(first, kTwoEntries);
    auto dir = Open(first);

    ASSERT_EQ(dir->SwitchDirectory(fresh), fresh);
    EXPECT_EQ(dir->Save(), TRUE);
    EXPECT_FALSE(QFileInfo::exists(fresh)) << "nothing to write";
    ASSERT_EQ(dir->SwitchDirectory(first), first);
    EXPECT_FALSE(QFileInfo::exists(fresh));
    EXPECT_EQ(dir->RecentFiles(), (std::vector<QString>{first, dir->HostDirectoryName()}));

    ASSERT_EQ(dir->SwitchDirectory(fresh), fresh);
    dir->AddEntry("NEW", "New Ltd", "3", "");
    ASSERT_EQ(dir->SwitchDirectory(first), first);
    EXPECT_EQ(ReadFile(fresh), Word(1) + FirstEntry("NEW", "New Ltd", "3", ""));
    EXPECT_EQ(dir->RecentFiles(), (std::vector<QString>{first, fresh, dir->HostDirectoryName()}));

    const QString kept = Path(QStringLiteral("kept.dir"));
    ASSERT_EQ(dir->SwitchDirectory(kept), kept);
    EXPECT_EQ(dir->SaveMakingFile(), TRUE);
    EXPECT_EQ(ReadFile(kept), Hex("00 00"));
    EXPECT_FALSE(dir->IsDirty());
    EXPECT_TRUE(m_prompts.Texts().isEmpty()) << m_prompts.Texts().join(u'|').toStdString();
    dir->Close();
}
