// The directory's entries, its current entry, classification and its part
// of the settings archive, in both programs' builds.

#include "shared/faxdirectory/tests/DirectoryFixture.h"

#include "tests/support/ClassTableCheck.h"

class Directory : public DirectoryFixture
{
protected:
    // A directory of the variant, loaded from an empty file, holding ACME
    // and SMITH (head first).
    std::unique_ptr<CQorDir> Filled(DirVariant variant, const std::string& validChars = "0123456789 -")
    {
        auto dir = std::make_unique<CQorDir>(variant);
        dir->SetValidFaxChars(validChars);
        dir->SetCurrentPath(Path(QStringLiteral("test.dir")));
        EXPECT_EQ(dir->LoadDirectory(), TRUE);
        dir->AddEntry("SMITH", "Smith & Co", "0987-654", "J Smith");
        dir->AddEntry("ACME", "Acme Ltd", "01234 567", "Sales");
        return dir;
    }
};

namespace {

struct CurrentTexts
{
    std::string code, company, faxNumber, attention;
    bool operator==(const CurrentTexts&) const = default;
};

CurrentTexts TextsOf(const CQorDir& dir)
{
    return {dir.Code(), dir.Company(), dir.FaxNumber(), dir.Attention()};
}

void PrintTo(const CurrentTexts& t, std::ostream* out)
{
    *out << '[' << t.code << '|' << t.company << '|' << t.faxNumber << '|' << t.attention << ']';
}

} // namespace

TEST_F(Directory, ClassifyAddressSortsATextIntoItsKindAndFillsTheCurrentTexts)
{
    struct Case
    {
        const char* name;
        DirVariant variant;
        const char* validChars;
        const char* text;
        DirAddressKind kind;
        CurrentTexts texts; // after ACME was classified first
    };
    const auto L = DirVariant::Library;
    const auto C = DirVariant::Client;
    const CurrentTexts acme{"ACME", "Acme Ltd", "01234 567", "Sales"};
    const Case cases[] = {
        {"empty text", L, "0123456789 -", "", DirAddressKind::Empty, {}},
        {"an entry", L, "0123456789 -", "ACME", DirAddressKind::DirectoryEntry, acme},
        {"an entry, client", C, "0123456789 -", "ACME", DirAddressKind::DirectoryEntry, acme},
        {"a fax number carries no code",
         L,
         "0123456789 -",
         "01234 567",
         DirAddressKind::FaxNumber,
         {"", "", "01234 567", ""}},
        {"fax number, client", C, "0123456789 -", "01234 567", DirAddressKind::FaxNumber, {"", "", "01234 567", ""}},
        {"a slash is no fax character",
         L,
         "0123456789 -",
         "01234/567",
         DirAddressKind::OtherText,
         {"01234/567", "", "", ""}},
        {"codes are compared exactly", L, "0123456789 -", "acme", DirAddressKind::OtherText, {"acme", "", "", ""}},
        {"no valid characters accept any text",
         L,
         "",
         "Anything at all",
         DirAddressKind::FaxNumber,
         {"", "", "Anything at all", ""}},
        {"LOGO1 without an entry",
         L,
         "0123456789 -",
         "LOGO1",
         DirAddressKind::LogoEntry,
         {"LOGO1", "Logo", "1", "Logo"}},
        {"LOGO2 without an entry",
         L,
         "0123456789 -",
         "LOGO2",
         DirAddressKind::LogoEntry,
         {"LOGO2", "Logo", "1", "Logo Half Height"}},
        {"the client knows no logos", C, "0123456789 -", "LOGO2", DirAddressKind::OtherText, {"LOGO2", "", "", ""}},
        {"the client takes LOGO1 as a fax number when it may be one",
         C,
         "",
         "LOGO1",
         DirAddressKind::FaxNumber,
         {"", "", "LOGO1", ""}},
        {"logos are not fax numbers in the library",
         L,
         "",
         "LOGO1",
         DirAddressKind::LogoEntry,
         {"LOGO1", "Logo", "1", "Logo"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto dir = Filled(c.variant, c.validChars);
        ASSERT_EQ(dir->ClassifyAddress("ACME"), DirAddressKind::DirectoryEntry);
        EXPECT_EQ(dir->ClassifyAddress(c.text), c.kind);
        EXPECT_EQ(TextsOf(*dir), c.texts);
    }
}

TEST_F(Directory, ALogoWithAnEntryIsALogoInTheLibraryAndAnEntryInTheClient)
{
    for (DirVariant variant : {DirVariant::Library, DirVariant::Client}) {
        auto dir = Filled(variant);
        dir->AddEntry("LOGO1", "Our Logo", "9", "Top");
        EXPECT_EQ(dir->ClassifyAddress("LOGO1"),
                  variant == DirVariant::Library ? DirAddressKind::LogoEntry : DirAddressKind::DirectoryEntry);
        EXPECT_EQ(TextsOf(*dir), (CurrentTexts{"LOGO1", "Our Logo", "9", "Top"}));
    }
}

TEST_F(Directory, FindUpdateAndDeleteGoByTheExactCode)
{
    auto dir = Filled(DirVariant::Library);
    ASSERT_EQ(dir->Save(), TRUE);
    EXPECT_FALSE(dir->FindEntry("acme"));
    EXPECT_EQ(dir->CurrentEntry(), nullptr);
    EXPECT_FALSE(dir->UpdateEntry("acme", "x", "1", "y"));
    EXPECT_FALSE(dir->DeleteEntry("Smith"));
    EXPECT_FALSE(dir->IsDirty());

    ASSERT_TRUE(dir->FindEntry("SMITH"));
    EXPECT_EQ(dir->CurrentEntry()->m_code, "SMITH");
    EXPECT_TRUE(dir->UpdateEntry("SMITH", "Smith Bros", "111", "Accounts"));
    EXPECT_TRUE(dir->IsDirty());
    ASSERT_TRUE(dir->FindEntry("SMITH"));
    EXPECT_EQ(dir->CurrentEntry()->m_company, "Smith Bros");
    EXPECT_EQ(dir->CurrentEntry()->m_faxNumber, "111");
    EXPECT_EQ(dir->CurrentEntry()->m_attention, "Accounts");

    EXPECT_TRUE(dir->DeleteEntry("ACME"));
    EXPECT_EQ(Codes(*dir), std::vector<std::string>{"SMITH"});
    EXPECT_FALSE(dir->FindEntry("ACME"));
}

TEST_F(Directory, AddEntryPutsTheEntryAtTheHeadWithoutLookingForItsCode)
{
    for (DirVariant variant : {DirVariant::Library, DirVariant::Client}) {
        SCOPED_TRACE(variant == DirVariant::Library ? "library" : "client");
        auto dir = Filled(variant);
        dir->ClassifyAddress("");
        EXPECT_EQ(dir->AddEntry("ACME", "Second Acme", "2", "B"), TRUE);
        EXPECT_EQ(Codes(*dir), (std::vector<std::string>{"ACME", "ACME", "SMITH"}));
        dir->ClassifyAddress("");
        dir->AddEntry("NEW", "New Ltd", "3", "C");
        ASSERT_NE(dir->CurrentEntry(), nullptr);
        EXPECT_EQ(dir->CurrentEntry()->m_company, "New Ltd");
        // Only the client's build copies the new entry into the current texts.
        const CurrentTexts expected =
            variant == DirVariant::Client ? CurrentTexts{"NEW", "New Ltd", "3", "C"} : CurrentTexts{};
        EXPECT_EQ(TextsOf(*dir), expected);
    }
}

TEST_F(Directory, IterationFillsTheCurrentTextsAndEmptiesThemAtTheEnd)
{
    auto dir = Filled(DirVariant::Library);
    DirPosition position = dir->GetFirstEntryPosition();
    EXPECT_EQ(dir->GetNextEntry(position), "ACME");
    EXPECT_EQ(TextsOf(*dir), (CurrentTexts{"ACME", "Acme Ltd", "01234 567", "Sales"}));
    EXPECT_EQ(dir->CurrentEntry()->m_code, "ACME");
    EXPECT_EQ(dir->GetNextEntry(position), "SMITH");
    EXPECT_FALSE(position.has_value());
    EXPECT_EQ(dir->GetNextEntry(position), "");
    EXPECT_EQ(TextsOf(*dir), CurrentTexts{});

    CQorDir empty;
    EXPECT_FALSE(empty.GetFirstEntryPosition().has_value());
}

TEST_F(Directory, CloseEmptiesTheEntriesAndTheCurrentTexts)
{
    auto dir = Filled(DirVariant::Client);
    dir->ClassifyAddress("ACME");
    EXPECT_EQ(dir->Close(), TRUE);
    EXPECT_EQ(dir->EntryCount(), 0u);
    EXPECT_EQ(TextsOf(*dir), CurrentTexts{});
    EXPECT_EQ(dir->CurrentEntry(), nullptr);
    EXPECT_FALSE(dir->IsDirty());
}

TEST_F(Directory, IsValidFaxNumberAcceptsOnlyTheValidCharacters)
{
    struct Case
    {
        const char* validChars;
        const char* text;
        BOOL valid;
    };
    const Case cases[] = {
        {"0123456789 -", "01234 567-8", TRUE},
        {"0123456789 -", "01234/567", FALSE},
        {"0123456789 -", "", TRUE},
        {"0123456789", "+44", FALSE},
        {"", "anything", TRUE},
    };
    for (const Case& c : cases) {
        CQorDir dir;
        dir.SetValidFaxChars(c.validChars);
        EXPECT_EQ(dir.IsValidFaxNumber(c.text), c.valid) << c.validChars << " / " << c.text;
    }
}

TEST_F(Directory, TheClientsCopyTakesTheSettingsButNoEntries)
{
    auto dir = Filled(DirVariant::Client);
    dir->SetHostFolder(QStringLiteral("\\\\SYS\\QDLS\\DARVEL\\"));
    dir->SetDataFolder(m_folder.path());
    dir->ClassifyAddress("ACME");
    CQorDir copy(*dir);
    EXPECT_EQ(copy.Variant(), DirVariant::Client);
    EXPECT_EQ(copy.CurrentPath(), dir->CurrentPath());
    EXPECT_EQ(copy.RecentFiles(), dir->RecentFiles());
    EXPECT_EQ(copy.ValidFaxChars(), dir->ValidFaxChars());
    EXPECT_EQ(copy.HostFolder(), dir->HostFolder());
    EXPECT_EQ(copy.DataFolder(), dir->DataFolder());
    EXPECT_EQ(copy.HostDirectoryName(), "AS400 DIRECTORY");
    EXPECT_EQ(copy.EntryCount(), 0u);
    EXPECT_EQ(TextsOf(copy), CurrentTexts{});
    EXPECT_FALSE(copy.IsDirty());
    EXPECT_FALSE(copy.IsImported());
    EXPECT_EQ(copy.CurrentEntry(), nullptr);
    // Loaded, it reads the file the original saved.
    dir->Save();
    EXPECT_EQ(copy.LoadDirectory(), TRUE);
    EXPECT_EQ(Codes(copy), (std::vector<std::string>{"ACME", "SMITH"}));
}

TEST_F(Directory, StoringWithoutRecentFilesWritesTheCurrentPathThenTheHostDirectory)
{
    CQorDir dir;
    dir.SetCurrentPath(QStringLiteral("/fax/Darvel.dir"));
    const Bytes stored = Store([&](CArchive& ar) { dir.Serialize(ar); });
    EXPECT_EQ(stored, Text8("/fax/Darvel.dir") + Word(2) + Text8("/fax/Darvel.dir") + Text8("AS400 DIRECTORY"));
    EXPECT_EQ(dir.RecentFiles(), (std::vector<QString>{"/fax/Darvel.dir", "AS400 DIRECTORY"}));
}

TEST_F(Directory, LoadingTheDirectorysPartPutsTheCurrentPathFirstAndTheHostDirectoryLast)
{
    struct Case
    {
        const char* name;
        Bytes bytes;
        const char* currentPath;
        std::vector<QString> recent;
    };
    const Case cases[] = {
        {"current path moved to the head",
         Text8("/b.dir") + Word(2) + Text8("/a.dir") + Text8("/b.dir"),
         "/b.dir",
         {"/b.dir", "/a.dir", "AS400 DIRECTORY"}},
        {"an empty path keeps the one given",
         Text8("") + Word(1) + Text8("/a.dir"),
         "/given.dir",
         {"/given.dir", "/a.dir", "AS400 DIRECTORY"}},
        {"the host directory where it stands",
         Text8("/a.dir") + Word(2) + Text8("AS400 DIRECTORY") + Text8("/a.dir"),
         "/a.dir",
         {"/a.dir", "AS400 DIRECTORY"}},
        {"the host directory current", Text8("AS400 DIRECTORY") + Word(0), "AS400 DIRECTORY", {"AS400 DIRECTORY"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CQorDir dir;
        dir.SetCurrentPath(QStringLiteral("/given.dir"));
        Load(c.bytes, [&](CArchive& ar) { dir.Serialize(ar); });
        EXPECT_EQ(dir.CurrentPath(), c.currentPath);
        EXPECT_EQ(dir.RecentFiles(), c.recent);
    }
}

TEST_F(Directory, BothClassesAreRegisteredWithSchemaOne)
{
    for (const ClassRow& row : {ClassRow{"CDirEntry", "CObject", 1}, ClassRow{"CQorDir", "CObject", 1}})
        ExpectRegisteredClass(row);
}
