#include "platform/app/imaging/ImagingToolkit.h"
#include "platform/app/imaging/ToolkitImage.h"
#include "platform/app/imaging/ToolkitPageSave.h"
#include "tests/support/ImageFixtures.h"
#include "tests/support/ScopedPrompts.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <tiffio.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using imagetest::ReadBytes;

namespace {

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

TEST(ToolkitOptionText, EntriesEndedByCarriageReturnAndAppendByFormat)
{
    struct Case
    {
        const char* extension;
        const char* text;
        BOOL singlePage;
    };
    const Case cases[] = {
        {"TIF", "COMPRESS = ON\rFILENAME = /fax/A.TIF\rOVERWRITE = ON\rEXTENSION = TIF\rAPPEND = ON\r", FALSE},
        {"MMR", "COMPRESS = ON\rFILENAME = /fax/A.TIF\rOVERWRITE = ON\rEXTENSION = MMR\rAPPEND = ON\r", FALSE},
        {"DCX", "COMPRESS = ON\rFILENAME = /fax/A.TIF\rOVERWRITE = ON\rEXTENSION = DCX\rAPPEND = ON\r", FALSE},
        {"LGO", "COMPRESS = ON\rFILENAME = /fax/A.TIF\rOVERWRITE = ON\rEXTENSION = LGO\rAPPEND = ON\r", FALSE},
        {"BMP", "COMPRESS = ON\rFILENAME = /fax/A.TIF\rOVERWRITE = ON\rEXTENSION = BMP\rAPPEND = OFF\r", TRUE},
        {"PNG", "COMPRESS = ON\rFILENAME = /fax/A.TIF\rOVERWRITE = ON\rEXTENSION = PNG\rAPPEND = OFF\r", TRUE},
        {"", "COMPRESS = ON\rFILENAME = /fax/A.TIF\rOVERWRITE = ON\rAPPEND = OFF\r", TRUE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extension);
        QString text = QStringLiteral("left over");
        EXPECT_EQ(ToolkitImage::BuildOptionText(QStringLiteral("/fax/A.TIF"), QString::fromLatin1(c.extension), text),
                  c.singlePage);
        EXPECT_EQ(text, QString::fromLatin1(c.text));
        EXPECT_FALSE(text.contains(u'\n'));
    }
}

TEST(ToolkitSaveFilter, LabelsEachExportFormatInTheCoresOrder)
{
    // Entries of 6 bytes, the extension at byte 2; a short last entry is no entry.
    const std::string formats = std::string("\0\0TIF\0", 6) + std::string("\0\0MMR\0", 6) + std::string("\0\0xyz\0", 6)
                                + std::string("\0\0PNG\0", 6) + std::string("\0\0JPG\0", 6)
                                + std::string("\0\0BMP\0", 6) + std::string("\0\0PCX\0", 6)
                                + std::string("\0\0EPS\0", 6) + std::string("\0\0DCX\0", 6)
                                + std::string("\0\0GIF\0", 6) + std::string("\0\0QDX", 5);
    EXPECT_EQ(ToolkitImage::SaveFilterFromFormats(formats.data(), formats.size()),
              QStringLiteral("Tag Image File Format (*.tif)|*.tif|IBM mmr (*.mmr)|*.mmr|XYZ Images (*.xyz)|*.xyz|"
                             "PNG Images (*.png)|*.png|JPEG (*.jpg)|*.jpg|Windows Bitmap (*.bmp)|*.bmp|"
                             "PC Paintbrush (*.pcx)|*.pcx|Encapsulated Postscript (*.eps)|*.eps|"
                             "DCX files (*.dcx)|*.dcx|Compuserve GIF (*.gif)|*.gif||"));
    EXPECT_EQ(ToolkitImage::SaveFilterFromFormats(nullptr, 0), QStringLiteral("|"));

    const QString filter = ToolkitImage::SaveFilterFromFormats(formats.data(), formats.size());
    const struct
    {
        int index;
        const char* extension;
    } entries[] = {{1, "TIF"}, {3, "XYZ"}, {10, "GIF"}, {0, ""}, {11, ""}, {-1, ""}};
    for (const auto& entry : entries)
        EXPECT_EQ(ToolkitImage::FilterExtension(filter, entry.index), QString::fromLatin1(entry.extension))
            << entry.index;
}

TEST(ToolkitSaveFilter, CoreOffersTiffAndMmrFirstAndThePlugInFormats)
{
    ImagingToolkit toolkit(24);
    const QString filter = ToolkitImage::BuildSaveFilter();
    EXPECT_TRUE(filter.startsWith(QStringLiteral("Tag Image File Format (*.tif)|*.tif|IBM mmr (*.mmr)|*.mmr|")))
        << filter.toStdString();
    EXPECT_TRUE(filter.contains(QStringLiteral("PNG Images (*.png)|*.png|"))) << filter.toStdString();
    EXPECT_TRUE(filter.contains(QStringLiteral("QDX Images (*.qdx)|*.qdx|"))) << filter.toStdString();
    EXPECT_TRUE(filter.endsWith(QStringLiteral("||")));
    EXPECT_FALSE(filter.contains(QStringLiteral("*.bmp")));
}

class ToolkitSaveTest : public ::testing::Test
{
protected:
    QString Path(const QString& name) const { return folder.filePath(name); }

    ImagingToolkit toolkit{24};
    QTemporaryDir folder;
    ScopedPromptAnswers prompts;
};

TEST_F(ToolkitSaveTest, ChooserGivesThePathFormatAndOptionTextAndLeavesAnOldFile)
{
    const QString path = Path(QStringLiteral("Fax.mmr"));
    WriteFile(path, "old");

    prompts->AnswerSaveFile(path, 2);
    ToolkitSaveChoice choice;
    ASSERT_TRUE(ToolkitImage::ChooseSaveFile(choice));
    EXPECT_EQ(choice.path, path);
    EXPECT_EQ(choice.extension, QStringLiteral("MMR"));
    EXPECT_FALSE(choice.singlePage);
    QString expected;
    ToolkitImage::BuildOptionText(path, QStringLiteral("MMR"), expected);
    EXPECT_EQ(choice.optionText, expected);
    EXPECT_EQ(ReadBytes(path), (imagetest::ByteVector{'o', 'l', 'd'})) << "the save replaces it, not the chooser";

    ASSERT_EQ(prompts->Recorded().size(), 1u);
    const FileDialogRequest request = prompts->Recorded()[0].file;
    EXPECT_EQ(request.filter, ToolkitImage::BuildSaveFilter());
    EXPECT_TRUE(request.confirmOverwrite);
    EXPECT_TRUE(request.folderMustExist);
    EXPECT_TRUE(request.fileName.isEmpty());
    // The chooser adds the extension of the type chosen; the first type's at first.
    EXPECT_EQ(request.defaultExtension, ToolkitImage::FilterExtension(request.filter, 1).toLower());

    // A name without an extension gets the one of the type chosen.
    prompts->AnswerSaveFile(Path(QStringLiteral("second")), 2);
    ASSERT_TRUE(ToolkitImage::ChooseSaveFile(choice, Path(QString()), QStringLiteral("F00104-1")));
    EXPECT_EQ(choice.path, Path(QStringLiteral("second.mmr")));
    EXPECT_EQ(prompts->Recorded().back().file.fileName, QStringLiteral("F00104-1"));
    EXPECT_EQ(prompts->Recorded().back().file.initialFolder, Path(QString()));

    // The PNG entry: a format of one page.
    const int png = static_cast<int>(request.filter.split(u'|').indexOf(QStringLiteral("*.png")) + 1) / 2;
    prompts->AnswerSaveFile(Path(QStringLiteral("page.png")), png);
    ASSERT_TRUE(ToolkitImage::ChooseSaveFile(choice));
    EXPECT_EQ(choice.extension, QStringLiteral("PNG"));
    EXPECT_TRUE(choice.singlePage);
    EXPECT_TRUE(choice.optionText.endsWith(QStringLiteral("APPEND = OFF\r")));

    ToolkitSaveChoice untouched;
    EXPECT_FALSE(ToolkitImage::ChooseSaveFile(untouched));
    EXPECT_TRUE(untouched.path.isEmpty());
}

// Bilevel pages told apart by their sizes and a black bar at their own place.
QImage FaxPage(int page)
{
    QImage bitmap(1728 / 8 + 16 * page, 40 + 8 * page, QImage::Format_Mono);
    bitmap.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    bitmap.fill(0);
    for (int y = 2; y < 6; ++y)
        for (int x = 0; x < 8; ++x)
            bitmap.setPixel(12 * page + x, y, 1);
    return bitmap;
}

TEST_F(ToolkitSaveTest, PagesGoPageByPageIntoOneTiffThatReplacesTheTarget)
{
    const QString target = Path(QStringLiteral("Fax.tif"));
    WriteFile(target, "an older fax");

    {
        ToolkitPageSave save(target, QStringLiteral("TIF"));
        ASSERT_TRUE(save.IsOpen());
        for (int page = 0; page < 3; ++page) {
            ToolkitImagePtr image(ToolkitImage::FromBitmap(FaxPage(page)));
            ASSERT_TRUE(save.AddPage(*image)) << page;
            EXPECT_EQ(ReadBytes(target).size(), 12u) << "the old file stays until every page is written";
        }
        EXPECT_EQ(save.PagesWritten(), 3);
        ASSERT_TRUE(save.Commit());
    }
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("Fax.tif")});

    TIFF* tif = TIFFOpen(target.toUtf8().constData(), "r");
    ASSERT_NE(tif, nullptr);
    EXPECT_EQ(TIFFNumberOfDirectories(tif), 3);
    for (int page = 0; page < 3; ++page) {
        SCOPED_TRACE(page);
        ASSERT_EQ(TIFFSetDirectory(tif, static_cast<tdir_t>(page)), 1);
        const QImage expected = FaxPage(page);
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        std::uint16_t compression = 0;
        std::uint16_t photometric = 0;
        TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width);
        TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height);
        TIFFGetField(tif, TIFFTAG_COMPRESSION, &compression);
        TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &photometric);
        EXPECT_EQ(width, static_cast<std::uint32_t>(expected.width()));
        EXPECT_EQ(height, static_cast<std::uint32_t>(expected.height()));
        EXPECT_EQ(compression, COMPRESSION_CCITTFAX4);
        std::vector<std::uint8_t> row(static_cast<std::size_t>(TIFFScanlineSize(tif)));
        int differences = 0;
        for (std::uint32_t y = 0; y < height; ++y) {
            ASSERT_EQ(TIFFReadScanline(tif, row.data(), y, 0), 1);
            for (std::uint32_t x = 0; x < width; ++x) {
                const bool set = (row[x / 8] & (0x80 >> (x % 8))) != 0;
                const bool black = photometric == PHOTOMETRIC_MINISWHITE ? set : !set;
                differences += black != (expected.pixelIndex(static_cast<int>(x), static_cast<int>(y)) == 1);
            }
        }
        EXPECT_EQ(differences, 0);
    }
    TIFFClose(tif);
}

TEST_F(ToolkitSaveTest, FailedOrDroppedSaveKeepsTheOldFile)
{
    const QString target = Path(QStringLiteral("Fax.tif"));
    const imagetest::ByteVector older{'o', 'l', 'd', 'e', 'r'};
    WriteFile(target, "older");
    ToolkitImagePtr good(ToolkitImage::FromBitmap(FaxPage(0)));
    ToolkitImagePtr none(ToolkitImage::LoadFromFile(Path(QStringLiteral("missing.tif"))));

    struct Case
    {
        const char* name;
        QString extension;
        std::vector<const ToolkitImage*> pages;
        int written;
    };
    const Case cases[] = {
        {"a page that cannot be written", QStringLiteral("TIF"), {good.get(), none.get(), good.get()}, 1},
        {"no page", QStringLiteral("TIF"), {}, 0},
        {"a second page for a format of one", QStringLiteral("PNG"), {good.get(), good.get()}, 1},
        {"a format the core does not write", QStringLiteral("XYZ"), {good.get()}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ToolkitPageSave save(target, c.extension);
        ASSERT_TRUE(save.IsOpen());
        bool allWritten = true;
        for (const ToolkitImage* page : c.pages)
            allWritten = save.AddPage(*page) && allWritten;
        EXPECT_EQ(allWritten, c.pages.empty());
        EXPECT_EQ(save.PagesWritten(), c.written);
        EXPECT_FALSE(save.Commit());
        EXPECT_EQ(ReadBytes(target), older);
    }
    {
        // Given up before Commit: the pages written go with the temporary file.
        ToolkitPageSave save(target, QStringLiteral("TIF"));
        ASSERT_TRUE(save.AddPage(*good));
    }
    EXPECT_EQ(ReadBytes(target), older);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("Fax.tif")});

    ToolkitPageSave nowhere(Path(QStringLiteral("no such folder/Fax.tif")), QStringLiteral("TIF"));
    EXPECT_FALSE(nowhere.IsOpen());
    EXPECT_FALSE(nowhere.AddPage(*good));
    EXPECT_FALSE(nowhere.Commit());
}

TEST_F(ToolkitSaveTest, SingleAndPagedFormatsWriteThroughTheirWriters)
{
    ToolkitImagePtr page(ToolkitImage::FromBitmap(FaxPage(1)));
    const struct
    {
        const char* extension;
        int pages;
    } formats[] = {{"PNG", 1}, {"MMR", 2}, {"TIF", 2}};
    for (const auto& format : formats) {
        SCOPED_TRACE(format.extension);
        const QString extension = QString::fromLatin1(format.extension);
        const QString target = Path(QStringLiteral("page.") + extension.toLower());
        ToolkitPageSave save(target, extension);
        for (int i = 0; i < format.pages; ++i) {
            ASSERT_TRUE(save.AddPage(*page)) << i;
        }
        ASSERT_TRUE(save.Commit());
        ToolkitImagePtr back(ToolkitImage::LoadFromFile(target));
        ASSERT_NE(back->Handle(), nullptr);
        EXPECT_EQ(back->Width(), page->Width());
        EXPECT_EQ(back->Height(), page->Height());
        EXPECT_EQ(back->PageCount(), format.pages);
    }
}

} // namespace
