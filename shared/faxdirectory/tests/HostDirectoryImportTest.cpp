// The host's directory ADIRFAX: fixed records read in blocks, the first
// record of a code kept, the list in reverse file order, read-only.

#include "shared/faxdirectory/tests/DirectoryFixture.h"

#include "platform/clientaccess/tests/EmulatedHostFixture.h"

#include <QDir>

namespace {

// One 139-byte record: the host's key, then code, company, fax number and
// attention, each padded with blanks to its width.
std::string Record(const std::string& code, const std::string& company = "", const std::string& fax = "",
                   const std::string& attention = "")
{
    auto field = [](std::string text, size_t width) {
        text.resize(width, ' ');
        return text;
    };
    std::string record =
        field("KEY0000001", 20) + field(code, 19) + field(company, 50) + field(fax, 20) + field(attention, 30);
    EXPECT_EQ(record.size(), CDirEntry::kHostRecordLength);
    return record;
}

std::string Records(size_t count)
{
    std::string bytes;
    for (size_t i = 0; i < count; ++i)
        bytes += Record("CODE" + std::to_string(i), "Company " + std::to_string(i), std::to_string(1000 + i),
                        "Attention " + std::to_string(i));
    return bytes;
}

struct EntryTexts
{
    std::string code, company, faxNumber, attention;
    bool operator==(const EntryTexts&) const = default;
};

void PrintTo(const EntryTexts& t, std::ostream* out)
{
    *out << '[' << t.code << '|' << t.company << '|' << t.faxNumber << '|' << t.attention << ']';
}

std::vector<EntryTexts> Entries(CQorDir& dir)
{
    std::vector<EntryTexts> entries;
    for (DirPosition position = dir.GetFirstEntryPosition(); position;) {
        dir.GetNextEntry(position);
        entries.push_back({dir.Code(), dir.Company(), dir.FaxNumber(), dir.Attention()});
    }
    return entries;
}

// The entries the n records of Records() give, in reverse file order.
std::vector<EntryTexts> ReversedEntries(size_t count)
{
    std::vector<EntryTexts> entries;
    for (size_t i = count; i-- > 0;)
        entries.push_back({"CODE" + std::to_string(i), "Company " + std::to_string(i), std::to_string(1000 + i),
                           "Attention " + std::to_string(i)});
    return entries;
}

} // namespace

class HostDirectory : public DirectoryFixture, public ::testing::WithParamInterface<DirVariant>
{
protected:
    std::unique_ptr<CQorDir> ReadHost(const std::string& bytes)
    {
        WriteFile(Path(QStringLiteral("ADIRFAX")), Bytes(bytes.begin(), bytes.end()));
        auto dir = std::make_unique<CQorDir>(GetParam());
        dir->SetHostFolder(m_folder.path() + u'/');
        dir->SetCurrentPath(dir->HostDirectoryName());
        EXPECT_EQ(dir->LoadDirectory(), TRUE);
        EXPECT_TRUE(dir->IsImported());
        EXPECT_FALSE(dir->IsDirty());
        return dir;
    }
};

INSTANTIATE_TEST_SUITE_P(Variants, HostDirectory, ::testing::Values(DirVariant::Library, DirVariant::Client));

TEST_P(HostDirectory, RecordsBecomeEntriesFirstOfACodeKeptInReverseOrder)
{
    struct Case
    {
        const char* name;
        std::string bytes;
        std::vector<EntryTexts> entries;
    };
    const std::string smithFirst = Record("SMITH", "Smith First", "111", "A");
    const Case cases[] = {
        {"the first SMITH is kept",
         smithFirst + Record("SMITH", "Smith Second", "222", "B"),
         {{"SMITH", "Smith First", "111", "A"}}},
        {"A, B, C give C, B, A",
         Record("A") + Record("B") + Record("C"),
         {{"C", "", "", ""}, {"B", "", "", ""}, {"A", "", "", ""}}},
        {"trailing blanks cut, others kept",
         Record(" ACME", "Acme  Ltd", "01234 567", "  Sales dept"),
         {{" ACME", "Acme  Ltd", "01234 567", "  Sales dept"}}},
        {"fields filled to their widths",
         Record(std::string(19, 'C'), std::string(50, 'o'), std::string(20, '9'), std::string(30, 'a')),
         {{std::string(19, 'C'), std::string(50, 'o'), std::string(20, '9'), std::string(30, 'a')}}},
        {"an all-blank code is the empty code",
         Record("", "No Code Ltd", "333") + Record("", "Second", "444"),
         {{"", "No Code Ltd", "333", ""}}},
        {"an incomplete tail is dropped", Records(3) + Record("TAIL").substr(0, 100), ReversedEntries(3)},
        {"a tail of one byte is dropped", Records(2) + "X", ReversedEntries(2)},
        {"records across the blocks of both programs", Records(40), ReversedEntries(40)},
        {"an incomplete tail after the first block", Records(15) + Record("TAIL").substr(0, 50), ReversedEntries(15)},
        {"an empty file", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto dir = ReadHost(c.bytes);
        EXPECT_EQ(Entries(*dir), c.entries);
    }
    EXPECT_TRUE(m_prompts.Texts().isEmpty());
}

TEST_P(HostDirectory, ProgressIsReportedAfterEachBlockToTheEnd)
{
    // Large enough that the dialogs would show it; a tail that is dropped.
    const std::string bytes = Records(3000) + "PARTIAL";
    const std::uint64_t size = bytes.size();
    std::vector<std::pair<std::uint64_t, std::uint64_t>> reports;
    WriteFile(Path(QStringLiteral("ADIRFAX")), Bytes(bytes.begin(), bytes.end()));
    CQorDir dir(GetParam());
    dir.SetHostFolder(m_folder.path());
    dir.SetImportProgress([&](std::uint64_t read, std::uint64_t total) { reports.emplace_back(read, total); });
    ASSERT_EQ(dir.ImportHostDirectory(), TRUE);
    EXPECT_EQ(dir.EntryCount(), 3000u);
    EXPECT_TRUE(dir.FindEntry("CODE2999"));

    const std::uint64_t block = GetParam() == DirVariant::Library ? 2048 : 2085;
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.front().first, block);
    EXPECT_EQ(reports.back(), std::make_pair(size, size));
    for (size_t i = 1; i < reports.size(); ++i) {
        EXPECT_EQ(reports[i].second, size);
        EXPECT_GT(reports[i].first, reports[i - 1].first);
        EXPECT_LE(reports[i].first - reports[i - 1].first, block);
    }
}

TEST_P(HostDirectory, TheHostDirectoryIsNeverWritten)
{
    auto dir = ReadHost(Record("A") + Record("B"));
    dir->AddEntry("NEW", "", "1", "");
    dir->DeleteEntry("A");
    EXPECT_EQ(dir->Save(), TRUE);
    dir->Close();
    EXPECT_EQ(QDir(m_folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"ADIRFAX"});
    EXPECT_EQ(QFileInfo(Path(QStringLiteral("ADIRFAX"))).size(), 2 * 139);
}

TEST_P(HostDirectory, AMissingHostDirectoryFailsQuietlyButASwitchToItSaysSo)
{
    const QString file = Path(QStringLiteral("local.dir"));
    CQorDir dir(GetParam());
    dir.SetHostFolder(m_folder.path() + u'/');
    dir.SetCurrentPath(dir.HostDirectoryName());
    EXPECT_EQ(dir.LoadDirectory(), FALSE);
    EXPECT_EQ(dir.ImportHostDirectory(), FALSE);
    EXPECT_TRUE(m_prompts.Texts().isEmpty());

    dir.SetCurrentPath(file);
    ASSERT_EQ(dir.LoadDirectory(), TRUE);
    dir.AddEntry("LOCAL", "", "1", "");
    EXPECT_EQ(dir.SwitchDirectory(dir.HostDirectoryName()), file);
    const QString cannotOpen = GetParam() == DirVariant::Library ? QStringLiteral("Cannot open Directory: ")
                                                                 : QStringLiteral("Cannot open Directory:  ");
    EXPECT_EQ(m_prompts.Texts(), QStringList{cannotOpen + "AS400 DIRECTORY"});
    EXPECT_EQ(Codes(dir), std::vector<std::string>{"LOCAL"});
    EXPECT_FALSE(dir.IsImported());
}

class HostDirectoryOnTheHost : public EmulatedHost
{
protected:
    void SetUp() override
    {
        faxdir::RegisterDirectoryClasses();
        Add(System(QStringLiteral("KWVDSYS")));
        ASSERT_TRUE(m_folder.isValid());
    }
    QTemporaryDir m_folder;
    ScopedPromptAnswers m_prompts;
};

TEST_F(HostDirectoryOnTheHost, ADirectoryInTheHostsFolderIsFoundWhateverTheCaseOfItsName)
{
    const std::string bytes = Record("SMITH", "Smith & Co", "0987-654", "J Smith") + Record("ACME", "Acme Ltd");
    HostFile(QStringLiteral("KWVDSYS"), QStringLiteral("QDLS/Darvel/adirfax"), QByteArray::fromStdString(bytes));
    for (DirVariant variant : {DirVariant::Library, DirVariant::Client}) {
        CQorDir dir(variant);
        dir.SetHostFolder(QStringLiteral("\\\\KWVDSYS\\QDLS\\DARVEL\\"));
        const QString local = m_folder.path() + QStringLiteral("/local.dir");
        dir.SetCurrentPath(local);
        ASSERT_EQ(dir.LoadDirectory(), TRUE);
        EXPECT_EQ(dir.SwitchDirectory(dir.HostDirectoryName()), "AS400 DIRECTORY");
        EXPECT_TRUE(dir.IsImported());
        EXPECT_EQ(Codes(dir), (std::vector<std::string>{"ACME", "SMITH"}));
        EXPECT_EQ(dir.RecentFiles(), (std::vector<QString>{"AS400 DIRECTORY", local}));
        EXPECT_EQ(dir.SwitchDirectory(local), local);
        EXPECT_FALSE(dir.IsImported());
    }
    EXPECT_TRUE(m_prompts.Texts().isEmpty());

    // A system that is not configured has no directory.
    CQorDir elsewhere;
    elsewhere.SetHostFolder(QStringLiteral("\\\\NOSYS\\QDLS\\DARVEL\\"));
    EXPECT_EQ(elsewhere.ImportHostDirectory(), FALSE);
}
