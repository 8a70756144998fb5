// The master font list and its file: loading on first use, saving by the last
// manager, the exchange file that replaces it, deletion and best match.

#include "designer/resources/fonts/AS400Font.h"
#include "designer/resources/fonts/AS400FontLib.h"
#include "designer/resources/fonts/FontManager.h"
#include "designer/resources/fonts/SelectedFontHolder.h"
#include "platform/framework/MathHelpers.h"
#include "tests/support/FontTestEnvironment.h"
#include "tests/support/RowNames.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include <cstdio>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

// One exchange record from the format's rules: S8 S8 N5 N5 N5 N3 S50 N5 N5
// N4 S10 S8 S1 and CR LF.
std::string ExchangeLine(const char* typeface, int fgid, int flags, const char* library, int height = 100)
{
    char line[200];
    std::snprintf(line, sizeof line, "%-8s%-8s%05d%05d%05d%03d%-50s%05d%05d%04d%-10s%-8sN\r\n", "C1", "", fgid, 0, 0,
                  0x31, typeface, 833, height, flags, library, "");
    return line;
}

DWORD MulDivCell(int cell, int pixelsPerThousand)
{
    return static_cast<DWORD>(MulDiv(cell, 1000, pixelsPerThousand));
}

CAS400Font* MakeFont(const char* typeface, const char* library = "LIB", DWORD flags = 0)
{
    auto* font = new CAS400Font(QString(), QString(), 0, 0, 0, CAS400Font::FF_MODERN, QString::fromLatin1(typeface),
                                833, 100, FALSE, FALSE, FALSE, FALSE, QString::fromLatin1(library), QString(), FALSE);
    font->SetFlags(flags);
    return font;
}

class MasterFontFileTest : public FontTestEnvironment
{
protected:
    void SetUp() override
    {
        FontTestEnvironment::SetUp();
        ASSERT_EQ(CFontManager::GetLiveManagerCount(), 0);
    }

    // A master file holding these faces, written through a manager's life.
    void WriteMaster(std::initializer_list<const char*> faces)
    {
        {
            CFontManager writer;
            for (const char* face : faces)
                ASSERT_TRUE(CFontManager::AddToMasterList(MakeFont(face)));
        }
        FreshPrompts();
    }

    static QStringList MasterFaces()
    {
        QStringList faces;
        for (CObject* object : *CFontManager::GetMasterFontList())
            faces << static_cast<CAS400Font*>(object)->GetTypeface();
        return faces;
    }
};

TEST_F(MasterFontFileTest, FirstUseFillsTheDefaultPathAndTheLastManagerSavesThere)
{
    {
        CFontManager fonts;
        ASSERT_NE(CFontManager::GetMasterFontList(), nullptr);
        EXPECT_EQ(m_preferences.MasterFontFileV2, PathOf("WvdFontsV2.dat"));
        EXPECT_TRUE(m_prompts->Recorded().empty()); // a first start: no file yet, no message
        EXPECT_TRUE(CFontManager::AddToMasterList(MakeFont("Courier")));
        EXPECT_FALSE(QFileInfo::exists(PathOf("WvdFontsV2.dat")));
    }
    ASSERT_TRUE(QFileInfo::exists(PathOf("WvdFontsV2.dat")));

    CFontManager again;
    EXPECT_EQ(MasterFaces(), QStringList{QStringLiteral("Courier")});
    const CAS400FontLib* library = CFontManager::FindFontLibrary(QStringLiteral("LIB"));
    ASSERT_NE(library, nullptr);
    EXPECT_TRUE(library->IsInstalled());
}

TEST_F(MasterFontFileTest, TwoManagersReadOnceAndTheLastOneWrites)
{
    WriteMaster({"Courier"});
    auto first = std::make_unique<CFontManager>();
    auto second = std::make_unique<CFontManager>();
    ASSERT_EQ(MasterFaces().size(), 1);
    ASSERT_TRUE(QFile::remove(PathOf("WvdFontsV2.dat")));

    first.reset();
    EXPECT_FALSE(QFileInfo::exists(PathOf("WvdFontsV2.dat")));
    second.reset();
    EXPECT_TRUE(QFileInfo::exists(PathOf("WvdFontsV2.dat")));
}

TEST_F(MasterFontFileTest, ManagersThatNeverUsedTheListsWriteNothing)
{
    {
        CFontManager unused;
    }
    EXPECT_FALSE(QFileInfo::exists(PathOf("WvdFontsV2.dat")));
    EXPECT_TRUE(m_prompts->Recorded().empty());
}

TEST_F(MasterFontFileTest, ANewFileReplacesTheListAndBecomesTheOldFile)
{
    WriteMaster({"Courier"});
    const QByteArray exchange = QByteArray::fromStdString(ExchangeLine("Imported", 0, 0, "NEWLIB"));
    WriteAll(PathOf("WvdFontsV2.dat.new"), exchange);
    WriteAll(PathOf("WvdFontsV2.dat.old"), "stale");
    {
        CFontManager fonts;
        EXPECT_EQ(MasterFaces(), QStringList{QStringLiteral("Imported")});
        EXPECT_FALSE(QFileInfo::exists(PathOf("WvdFontsV2.dat.new")));
        EXPECT_EQ(ReadAll(PathOf("WvdFontsV2.dat.old")), exchange);
    }
    CFontManager reread;
    EXPECT_EQ(MasterFaces(), QStringList{QStringLiteral("Imported")});
}

TEST_F(MasterFontFileTest, AFailedSwapIsReportedAndTheLoadGoesOn)
{
    WriteMaster({"Courier"});
    WriteAll(PathOf("WvdFontsV2.dat.new"), QByteArray::fromStdString(ExchangeLine("Imported", 0, 0, "NEWLIB")));
    // The old name is taken by a folder that cannot be removed as a file.
    ASSERT_TRUE(QDir(m_dir.path()).mkpath(QStringLiteral("WvdFontsV2.dat.old/inside")));

    CFontManager fonts;
    EXPECT_NO_THROW(CFontManager::GetMasterFontList());
    EXPECT_EQ(MasterFaces(), QStringList{QStringLiteral("Imported")});
    EXPECT_GE(m_prompts->Recorded().size(), 1u);
}

// The box of a damaged file: what was read stays, and where the file goes.
QString DamagedReadMessage(const QString& path, int fonts, int libraries, const QString& kept)
{
    return QStringLiteral("Error reading master font file: %1\nThe font list keeps what was read before the damage: "
                          "fonts %2, font libraries %3. The file was kept as %4, and a new one holding what was read "
                          "was written in its place.")
        .arg(path)
        .arg(fonts)
        .arg(libraries)
        .arg(kept);
}

TEST_F(MasterFontFileTest, DamagedFileKeepsWhatWasReadAndSaysSo)
{
    WriteMaster({"Courier", "Arial"});
    QByteArray bytes = ReadAll(PathOf("WvdFontsV2.dat"));
    // Cut inside the second font's record.
    bytes.chop(bytes.size() - bytes.indexOf(QByteArray("A\0r\0i\0a\0l", 9)) - 2);
    WriteAll(PathOf("WvdFontsV2.dat"), bytes);

    // A copy kept from an earlier damage stays: this one takes the next name.
    WriteAll(PathOf("WvdFontsV2.dat.damaged"), QByteArray("older"));

    {
        CFontManager fonts;
        EXPECT_EQ(MasterFaces(), QStringList{QStringLiteral("Courier")});
        ASSERT_FALSE(Shown().isEmpty());
        EXPECT_EQ(Shown().back(),
                  DamagedReadMessage(PathOf("WvdFontsV2.dat"), 1, 1, PathOf("WvdFontsV2.dat.2.damaged")));
    }
    // The save does what the box said.
    EXPECT_EQ(ReadAll(PathOf("WvdFontsV2.dat.2.damaged")), bytes);
    EXPECT_EQ(ReadAll(PathOf("WvdFontsV2.dat.damaged")), QByteArray("older"));
}

// A damaged file set aside must not hide the fonts read from it: each
// font read names a library the list knows, so the font dialog offers it and
// the Server page lists the library; a library the user unticked, when its
// entry was read, stays unticked.
struct DamagedCutCase
{
    const char* name;
    // Where the file ends: the bytes before the first of these from the end
    // (UTF-16 or Latin-1), moved by the offset.
    const char* cutBefore;
    bool utf16;
    int offset;
    QStringList fontsRead;
    QStringList installed; // libraries offered after the load
    QStringList notInstalled;
    QStringList offered; // fonts the font dialog lists
};

void PrintTo(const DamagedCutCase& c, std::ostream* os)
{
    *os << c.name;
}

class DamagedMasterFileTest : public MasterFontFileTest, public ::testing::WithParamInterface<DamagedCutCase>
{};

TEST_P(DamagedMasterFileTest, FontsReadStayReachableThroughTheirLibraries)
{
    const DamagedCutCase& c = GetParam();
    {
        CFontManager writer;
        ASSERT_TRUE(CFontManager::AddToMasterList(MakeFont("Courier", "LIBA")));
        ASSERT_TRUE(CFontManager::AddToMasterList(MakeFont("Arial", "LIBB")));
        // The user unticked LIBA on the Server page.
        CFontManager::FindFontLibrary(QStringLiteral("LIBA"))->SetInstalled(FALSE);
    }
    FreshPrompts();
    QByteArray bytes = ReadAll(PathOf("WvdFontsV2.dat"));
    QByteArray marker = QByteArray(c.cutBefore);
    if (c.utf16) {
        const QString text = QString::fromLatin1(c.cutBefore);
        marker = QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    }
    const qsizetype at = bytes.lastIndexOf(marker);
    ASSERT_GT(at, 0) << c.cutBefore;
    bytes.truncate(at + c.offset);
    WriteAll(PathOf("WvdFontsV2.dat"), bytes);

    CFontManager fonts;
    EXPECT_EQ(MasterFaces(), c.fontsRead);
    ASSERT_FALSE(Shown().isEmpty());
    EXPECT_EQ(Shown().back(), DamagedReadMessage(PathOf("WvdFontsV2.dat"), static_cast<int>(c.fontsRead.size()),
                                                 static_cast<int>(CFontManager::GetFontLibraryList()->GetCount()),
                                                 PathOf("WvdFontsV2.dat.damaged")));
    for (const QString& name : c.installed) {
        const CAS400FontLib* library = CFontManager::FindFontLibrary(name);
        ASSERT_NE(library, nullptr) << name.toStdString() << " is not listed";
        EXPECT_TRUE(library->IsInstalled()) << name.toStdString();
    }
    for (const QString& name : c.notInstalled) {
        const CAS400FontLib* library = CFontManager::FindFontLibrary(name);
        ASSERT_NE(library, nullptr) << name.toStdString() << " is not listed";
        EXPECT_FALSE(library->IsInstalled()) << name.toStdString();
    }
    std::vector<CAS400Font*> offered;
    ASSERT_TRUE(CFontManager::GetInstalledFonts(offered));
    QStringList offeredFaces;
    for (const CAS400Font* font : offered)
        offeredFaces << font->GetTypeface();
    EXPECT_EQ(offeredFaces, c.offered);

    // An equal font is still refused: the one read serves.
    std::unique_ptr<CAS400Font> again(MakeFont("Courier", "LIBA"));
    EXPECT_FALSE(CFontManager::AddToMasterList(again.get()));
}

const DamagedCutCase kDamagedCutCases[] = {
    {"cut_inside_the_second_font", "Arial", true, 2, {"Courier"}, {"LIBA"}, {}, {"Courier"}},
    {"cut_before_the_library_list",
     "CAS400FontLib",
     false,
     -6,
     {"Courier", "Arial"},
     {"LIBA", "LIBB"},
     {},
     {"Courier", "Arial"}},
    {"cut_inside_the_second_library", "LIBB", true, 2, {"Courier", "Arial"}, {"LIBB"}, {"LIBA"}, {"Arial"}},
};

INSTANTIATE_TEST_SUITE_P(MasterFonts, DamagedMasterFileTest, ::testing::ValuesIn(kDamagedCutCases), NamedByRow);

TEST_F(MasterFontFileTest, AShorterListSavedOverALongerFileReadsBackExactly)
{
    WriteMaster({"Courier", "Arial", "Times"});
    const qint64 longer = QFileInfo(PathOf("WvdFontsV2.dat")).size();
    {
        CFontManager fonts;
        CObList* master = CFontManager::GetMasterFontList();
        EXPECT_TRUE(fonts.DeleteMasterFont(static_cast<CAS400Font*>(master->GetTail())));
        EXPECT_TRUE(fonts.DeleteMasterFont(static_cast<CAS400Font*>(master->GetTail())));
    }
    EXPECT_LT(QFileInfo(PathOf("WvdFontsV2.dat")).size(), longer);
    const QStringList entries = QDir(m_dir.path()).entryList(QDir::Files);
    EXPECT_EQ(entries, QStringList{QStringLiteral("WvdFontsV2.dat")});

    CFontManager reread;
    EXPECT_EQ(MasterFaces(), QStringList{QStringLiteral("Courier")});
    EXPECT_EQ(m_prompts->Recorded().size(), 0u);
}

TEST_F(MasterFontFileTest, DeletingAsksWhyNotOnlyForFontsInUse)
{
    WriteMaster({"Courier", "Arial", "Times"});
    CFontManager fonts;
    CFontManager otherDocument;
    CObList* master = CFontManager::GetMasterFontList();
    auto* courier = static_cast<CAS400Font*>(master->GetHead());
    auto* arial = static_cast<CAS400Font*>(*std::next(master->begin()));
    auto* times = static_cast<CAS400Font*>(master->GetTail());
    fonts.GetFontList().SetPrimaryFont(0, courier);
    otherDocument.GetFontList().SetPrimaryFont(3, arial);

    EXPECT_FALSE(fonts.DeleteMasterFont(courier));
    EXPECT_FALSE(fonts.DeleteMasterFont(arial));
    ASSERT_EQ(Shown().size(), 2);
    EXPECT_TRUE(Shown()[0].startsWith(QStringLiteral("You cannot delete the default font.")));
    EXPECT_EQ(Shown()[1], QStringLiteral("Cannot delete this font.  It is in use by a currently opened document."));

    EXPECT_TRUE(fonts.DeleteMasterFont(times));
    EXPECT_EQ(Shown().size(), 2);
    EXPECT_EQ(MasterFaces(), (QStringList{QStringLiteral("Courier"), QStringLiteral("Arial")}));
    // The record outlives its removal.
    EXPECT_EQ(times->GetTypeface(), QStringLiteral("Times"));
}

TEST_F(MasterFontFileTest, BestMatchScansEveryInstalledFont)
{
    CFontManager fonts;
    CAS400Font wanted(QStringLiteral("C1"), QStringLiteral("T1V10037"), 11, 0, 0, CAS400Font::FF_MODERN,
                      QStringLiteral("Courier"), 833, 100, FALSE, FALSE, FALSE, FALSE, QStringLiteral("LIB"),
                      QStringLiteral("X0"), FALSE);
    auto* scoresZero = new CAS400Font(wanted);
    scoresZero->SetCodedFontName(QStringLiteral("Y0"));
    auto* scoresBelowZero = new CAS400Font(wanted);
    ASSERT_EQ(wanted.MatchScore(*scoresZero), 0);
    ASSERT_EQ(wanted.MatchScore(*scoresBelowZero), -300);
    ASSERT_TRUE(CFontManager::AddToMasterList(scoresZero));
    // An equal record is refused; make it differ where identity looks only.
    scoresBelowZero->SetFamily(CAS400Font::FF_MODERN | 1);
    ASSERT_TRUE(CFontManager::AddToMasterList(scoresBelowZero));

    EXPECT_EQ(CFontManager::FindBestMatch(&wanted), scoresBelowZero);

    CFontManager::FindFontLibrary(QStringLiteral("LIB"))->SetInstalled(FALSE);
    EXPECT_EQ(CFontManager::FindBestMatch(&wanted), nullptr);
    fonts.SetCharacterCell(800, 600, 8, 14);
    ASSERT_NE(fonts.GetFontList().GetHolder(0), nullptr);
    EXPECT_EQ(fonts.GetFontList().GetHolder(0)->GetPrimary(), nullptr);
}

TEST_F(MasterFontFileTest, AddingAnEqualFontIsRefused)
{
    CFontManager fonts;
    ASSERT_TRUE(CFontManager::AddToMasterList(MakeFont("Courier")));
    std::unique_ptr<CAS400Font> again(MakeFont("Courier"));
    EXPECT_FALSE(CFontManager::AddToMasterList(again.get()));
    EXPECT_EQ(MasterFaces().size(), 1);
}

TEST_F(MasterFontFileTest, DefaultFontFollowsTheGridThroughTheBestMatch)
{
    CFontManager fonts;
    CAS400Font* fixed = MakeFont("Courier");
    fixed->SetWidth(MulDivCell(8, 72));
    fixed->SetHeight(MulDivCell(14, 140));
    ASSERT_TRUE(CFontManager::AddToMasterList(fixed));
    ASSERT_TRUE(CFontManager::AddToMasterList(MakeFont("Wide", "LIB", CAS400Font::kBold)));

    fonts.SetCharacterCell(800, 600, 8, 14);
    EXPECT_EQ(fonts.GetFont(0), fixed);
    EXPECT_TRUE(fonts.IsUsableFontIndex(0));
}

// Font 0 draws the spooled page, a grid of character cells: only a
// fixed-pitch master font may take it, however well another matches.
struct SourcePageFontCase
{
    const char* name;
    std::vector<const char*> masterFonts; // a leading '*' marks a proportional bold face
    const char* font0;                    // nullptr: the page's own fixed-pitch face
};

void PrintTo(const SourcePageFontCase& c, std::ostream* os)
{
    *os << c.name;
}

class SourcePageFontTest : public MasterFontFileTest, public ::testing::WithParamInterface<SourcePageFontCase>
{};

TEST_P(SourcePageFontTest, TheSourcePageFontIsAlwaysFixedPitch)
{
    const SourcePageFontCase& c = GetParam();
    CFontManager fonts;
    for (const char* face : c.masterFonts) {
        const bool proportional = face[0] == '*';
        CAS400Font* font = MakeFont(face + (proportional ? 1 : 0), "LIB", proportional ? CAS400Font::kBold : 0);
        // Every face has the cell's size: only the pitch tells them apart.
        font->SetWidth(MulDivCell(8, 72));
        font->SetHeight(MulDivCell(14, 140));
        if (proportional)
            font->SetFamily(CAS400Font::FF_SWISS);
        ASSERT_TRUE(CFontManager::AddToMasterList(font));
    }
    fonts.SetCharacterCell(800, 600, 8, 14);
    const CAS400Font* font0 = fonts.GetFont(0);
    if (c.font0 == nullptr) {
        EXPECT_EQ(font0, nullptr);
    } else {
        ASSERT_NE(font0, nullptr);
        EXPECT_EQ(font0->GetTypeface(), QString::fromLatin1(c.font0));
    }
}

const SourcePageFontCase kSourcePageFontCases[] = {
    {"only_a_proportional_font", {"*HELVETICA"}, nullptr},
    {"a_proportional_font_listed_first", {"*HELVETICA", "COURIER"}, "COURIER"},
    {"a_proportional_font_added_later", {"COURIER", "*HELVETICA"}, "COURIER"},
    {"no_master_fonts", {}, nullptr},
};

INSTANTIATE_TEST_SUITE_P(MasterFonts, SourcePageFontTest, ::testing::ValuesIn(kSourcePageFontCases), NamedByRow);

} // namespace
