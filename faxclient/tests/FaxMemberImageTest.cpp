// Images named in a fax: found in the image folder, names from the host
// checked, multi-page files spread over pages, heights by the resolutions.

#include "faxclient/tests/FaxDocFixture.h"

#include "tests/support/RowNames.h"

#include <QImage>
#include <QPainter>

#include <cstdio>
#include <cstdlib>
#include <ostream>

namespace {

using Heard = FaxHintView::Heard;

CFaxMbrImage* ImageMember(CFaxDoc& document, int page)
{
    return dynamic_cast<CFaxMbrImage*>(document.GetFirstMember(page));
}

TEST_F(FaxDocTest, ThreePageFileGivesMembersOnThreePagesSharingOneImage)
{
    WriteTiff(QStringLiteral("three.tif"), 3);
    Open(310);
    Stream("#Gthree.tif\nafter\n");
    document->OnHostMessage(kHostEndOfReplies, {}, {});

    ASSERT_EQ(document->PageCount(), 3);
    EXPECT_EQ(Members(0), (std::vector<std::string>{"I0 " + Folder() + "three.tif"}));
    EXPECT_EQ(Members(1), (std::vector<std::string>{"I0 "}));
    EXPECT_EQ(Members(2), (std::vector<std::string>{"I0 ", "T1 after"}));
    CFaxMbrImage* first = ImageMember(*document, 0);
    CFaxMbrImage* second = ImageMember(*document, 1);
    CFaxMbrImage* third = ImageMember(*document, 2);
    ASSERT_TRUE(first && second && third);
    ASSERT_NE(first->Image(), nullptr);
    EXPECT_EQ(second->Image(), first->Image());
    EXPECT_EQ(third->Image(), first->Image());
    EXPECT_TRUE(first->OwnsImage());
    EXPECT_FALSE(second->OwnsImage());
    EXPECT_TRUE(third->IsLoaded());
    EXPECT_EQ(std::vector<int>({first->Page(), second->Page(), third->Page()}), std::vector<int>({0, 1, 2}));
    // Each page's own size, its rows twice as high at 200 by 100 dots per inch.
    EXPECT_EQ(std::vector<int>({first->Width(), second->Width(), third->Width()}), std::vector<int>({64, 72, 80}));
    EXPECT_EQ(std::vector<int>({document->GetPageHeight(0), document->GetPageHeight(1), document->GetPageHeight(2)}),
              std::vector<int>({80, 88, 96 + kLineHeight}));
    EXPECT_EQ(view.heard,
              (std::vector<Heard>{
                  {FaxDocHint::PageComplete, 0}, {FaxDocHint::PageComplete, 1}, {FaxDocHint::EndOfImage, -1}}));
    EXPECT_TRUE(prompts.Texts().isEmpty());
}

TEST_F(FaxDocTest, NumberedLineGoesOnAtLineOneAfterAMultiPageFile)
{
    WriteTiff(QStringLiteral("two.tif"), 2);
    Open(249);
    document->OnHostMessage(kHostFaxPages, {}, Numbered("   3", "#Gtwo.tif tail"));
    EXPECT_EQ(document->CurrentLine(), 1);
    EXPECT_EQ(Trimmed(Members(0)), (std::vector<std::string>{"I2 " + Folder() + "two.tif"}));
    EXPECT_EQ(Trimmed(Members(1)), (std::vector<std::string>{"I0", "T0  tail"}));
}

TEST_F(FaxDocTest, ImageAndTextOnOneLine)
{
    WriteTiff(QStringLiteral("letter.tif"), 1);
    Open(310);
    Stream("#Gletter.tif more\n");
    EXPECT_EQ(Members(0), (std::vector<std::string>{"I0 " + Folder() + "letter.tif", "T0  more"}));
    // A line that ends in text adds a line height to the image's.
    EXPECT_EQ(document->RunningHeight(), 80 + kLineHeight);
}

TEST_F(FaxDocTest, InlineImagesOffGiveHeightZero)
{
    WriteTiff(QStringLiteral("letter.tif"), 1);
    settings.DisplayInlineImages = 0;
    Open(310);
    Stream("#Gletter.tif\n");
    CFaxMbrImage* image = ImageMember(*document, 0);
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(image->IsLoaded());
    EXPECT_EQ(image->GetHeight(), 0);
    EXPECT_EQ(image->ImageHeight(), 80);
    EXPECT_EQ(image->Token(), "#Gletter.tif");
    // Drawn as its token, the line takes a line height.
    EXPECT_EQ(document->RunningHeight(), kLineHeight);
}

TEST_F(FaxDocTest, NamesMatchWithoutRegardToCaseAndBackslashesSeparateFolders)
{
    WriteTiff(QStringLiteral("Sub/Letter.TIF"), 1);
    Open(310);
    Stream("#Gsub\\letter.tif\n");
    CFaxMbrImage* image = ImageMember(*document, 0);
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(image->IsLoaded());
    EXPECT_TRUE(prompts.Texts().isEmpty());
}

struct ResolutionCase
{
    const char* name;
    double xDpi;
    double yDpi;
    int height; // of a 40-row image
};

void PrintTo(const ResolutionCase& c, std::ostream* os)
{
    *os << c.name;
}

class FaxImageResolution : public FaxDocTest, public ::testing::WithParamInterface<ResolutionCase>
{};

TEST_P(FaxImageResolution, CorrectsTheHeight)
{
    const ResolutionCase& c = GetParam();
    WriteTiff(QStringLiteral("r.tif"), 1, c.xDpi, c.yDpi);
    Open(310);
    Stream("#Gr.tif\n");
    CFaxMbrImage* image = ImageMember(*document, 0);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetHeight(), c.height) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Table, FaxImageResolution,
                         ::testing::Values(ResolutionCase{"fax_normal_rows_doubled", 200.0, 100.0, 80},
                                           ResolutionCase{"square_pixels_kept", 200.0, 200.0, 40},
                                           ResolutionCase{"taller_rows_shrunk", 100.0, 200.0, 20}),
                         NamedByRow);

struct NotFoundCase
{
    const char* name;
    const char* token;
    const char* shownName;
};

void PrintTo(const NotFoundCase& c, std::ostream* os)
{
    *os << c.name;
}

class FaxImageNotFound : public FaxDocTest, public ::testing::WithParamInterface<NotFoundCase>
{};

TEST_P(FaxImageNotFound, IsReportedAndKeepsNoImage)
{
    const NotFoundCase& c = GetParam();
    // Every refused name would find this file if it were followed.
    WriteTiff(QStringLiteral("x.tif"), 1);
    WriteTiff(QStringLiteral("inner/x.tif"), 1);
    settings.ImageFilePath += QStringLiteral("inner/");
    Open(310);
    Stream(QByteArray(c.token) + "\n");
    CFaxMbrImage* image = ImageMember(*document, 0);
    ASSERT_NE(image, nullptr);
    EXPECT_FALSE(image->IsLoaded());
    EXPECT_EQ(image->Image(), nullptr);
    EXPECT_EQ(image->GetHeight(), 0);
    ASSERT_EQ(prompts->Recorded().size(), 1u);
    const RecordedPrompt& shown = prompts->Recorded().front();
    EXPECT_EQ(shown.text, QStringLiteral("File: %1%2 not found").arg(settings.ImageFilePath, c.shownName)) << c.name;
    EXPECT_EQ(shown.caption, QStringLiteral("Error"));
    EXPECT_EQ(shown.Icon(), MB_ICONEXCLAMATION);
    // Drawn as its token: a line height, not an image's.
    EXPECT_EQ(document->RunningHeight(), kLineHeight);
}

// A file that is there while the TIFF library is not: the box names the
// library to install rather than call the file missing. The check runs in a
// process of its own, whose first TIFF call is the core's first.
TEST_F(FaxDocTest, ImageWithoutTheTiffLibraryNamesTheLibrary)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    WriteTiff(QStringLiteral("fax.tif"), 1);
    const auto openWithoutTiff = [this] {
        ::setenv("KWVD_TIFF_LIBRARY", "libkwvd-no-such-tiff.so.6", 1);
        Open(310);
        Stream("#Gfax.tif\n");
        const auto& recorded = prompts->Recorded();
        const QString expected =
            QStringLiteral("File: %1fax.tif cannot be shown: TIFF files cannot be read or written: "
                           "libkwvd-no-such-tiff.so.6 cannot be loaded")
                .arg(settings.ImageFilePath);
        if (recorded.size() != 1 || !recorded.front().text.startsWith(expected)) {
            std::fprintf(stderr, "shown: %s\n", recorded.empty() ? "nothing" : qPrintable(recorded.front().text));
            std::_Exit(1);
        }
        std::_Exit(0);
    };
    EXPECT_EXIT(openWithoutTiff(), testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(Table, FaxImageNotFound,
                         ::testing::Values(NotFoundCase{"missing", "#Gnone.tif", "none.tif"},
                                           NotFoundCase{"climbing", "#G..\\x.tif", "..\\x.tif"},
                                           NotFoundCase{"climbing_with_slash", "#Gsub/../../x.tif", "sub/../../x.tif"},
                                           NotFoundCase{"absolute", "#G/x.tif", "/x.tif"},
                                           NotFoundCase{"absolute_backslash", "#G\\x.tif", "\\x.tif"},
                                           NotFoundCase{"drive", "#GC:x.tif", "C:x.tif"},
                                           NotFoundCase{"empty_name", "#G", ""}, NotFoundCase{"a_folder", "#G.", "."}),
                         NamedByRow);

TEST_F(FaxDocTest, InlineImageIsDrawnAtTheLeftEdgeAndMovesThePositionDown)
{
    WriteTiff(QStringLiteral("mark.tif"), 1);
    Open(310);
    Stream("#Gmark.tif\n");
    CFaxMbrImage* image = ImageMember(*document, 0);
    ASSERT_NE(image, nullptr);
    QImage page(200, 200, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    FaxDrawContext context{&painter, QPoint(30, 10)};
    image->Draw(context);
    painter.end();
    EXPECT_EQ(context.position, QPoint(30, 90));
    // Row 0 of the file holds 8 black pixels from the left: drawn twice as high.
    EXPECT_EQ(page.pixel(2, 10), qRgb(0, 0, 0));
    EXPECT_EQ(page.pixel(2, 11), qRgb(0, 0, 0));
    EXPECT_EQ(page.pixel(20, 10), qRgb(255, 255, 255));
    EXPECT_EQ(page.pixel(2, 12), qRgb(255, 255, 255));
}

} // namespace
