#include "shared/faxdialogs/ImportProgress.h"

#include "shared/faxdialogs/tests/FaxDialogFixture.h"

#include <QProgressDialog>

#include <chrono>

namespace {

using namespace std::chrono_literals;

class ImportProgressTest : public FaxDialogTest
{
protected:
    // Enough records for many blocks of either program.
    void WriteLargeHostDirectory()
    {
        std::vector<TestEntry> records;
        for (int i = 0; i < 2000; ++i)
            records.push_back({"CODE" + std::to_string(i), "Company", "0123", "Someone"});
        WriteHostDirectory(records);
        m_size = 2000u * 139u;
    }

    std::uint64_t m_size = 0;
};

TEST_F(ImportProgressTest, ALongImportShowsItsProgressToTheEnd)
{
    WriteLargeHostDirectory();
    for (const DirVariant variant : {DirVariant::Library, DirVariant::Client}) {
        auto dir = OpenDirectory(variant, Path(QStringLiteral("fax.dir")));
        QWidget owner;
        CImportProgress progress(*dir, &owner, 0ms);
        ASSERT_TRUE(dir->ImportHostDirectory());
        ASSERT_NE(progress.Window(), nullptr);
        EXPECT_EQ(progress.FileSize(), m_size);
        EXPECT_EQ(progress.BytesRead(), m_size);
        EXPECT_EQ(progress.Window()->value(), progress.Window()->maximum());
        EXPECT_EQ(progress.Window()->labelText(), dir->HostDirectoryName());
        EXPECT_EQ(dir->EntryCount(), 2000u);
    }
}

TEST_F(ImportProgressTest, AShortImportShowsNoWindow)
{
    WriteLargeHostDirectory();
    auto dir = OpenDirectory(DirVariant::Library, Path(QStringLiteral("fax.dir")));
    CImportProgress progress(*dir, nullptr, std::chrono::hours(1));
    ASSERT_TRUE(dir->ImportHostDirectory());
    EXPECT_EQ(progress.Window(), nullptr);
    EXPECT_EQ(progress.BytesRead(), m_size);
}

TEST_F(ImportProgressTest, TheDirectoryNoLongerReportsOnceTheProgressIsGone)
{
    WriteLargeHostDirectory();
    auto dir = OpenDirectory(DirVariant::Client, Path(QStringLiteral("fax.dir")));
    {
        const CImportProgress progress(*dir, nullptr, 0ms);
    }
    // A report into the progress gone would touch freed memory.
    EXPECT_TRUE(dir->ImportHostDirectory());
    EXPECT_EQ(dir->EntryCount(), 2000u);
}

} // namespace
