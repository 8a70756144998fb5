#include "platform/app/imaging/ImagingToolkit.h"
#include "platform/app/imaging/ToolkitImage.h"
#include "tests/support/FaxStreams.h"
#include "tests/support/ImageFixtures.h"

#include <QTemporaryDir>

#include <tiffio.h>

#include <gtest/gtest.h>

#include <vector>

using imagetest::Pixels;

namespace {

// Written at fax resolution, 204 by 98 dots per inch.
bool WriteG4Tiff(const QString& path, const std::vector<faxtest::Bitmap>& pages)
{
    return faxtest::WriteG4Tiff(path.toStdString(), pages, 204.0, 98.0);
}

// Three pages told apart by their sizes and by a black mark at a different place.
std::vector<faxtest::Bitmap> ThreePages()
{
    std::vector<faxtest::Bitmap> pages;
    for (int p = 0; p < 3; ++p) {
        faxtest::Bitmap page(64 + 8 * p, 40 + 4 * p);
        for (int y = 0; y < 4; ++y)
            page.Run(y, 10 * p, 4);
        pages.push_back(page);
    }
    return pages;
}

class ToolkitImagePagesTest : public ::testing::Test
{
protected:
    QString Path(const QString& name) const { return folder.filePath(name); }

    ImagingToolkit toolkit{24};
    QTemporaryDir folder;
};

TEST_F(ToolkitImagePagesTest, SwitchesBetweenThePagesOfAG4Tiff)
{
    const QString path = Path(QStringLiteral("fax.tif"));
    const std::vector<faxtest::Bitmap> pages = ThreePages();
    ASSERT_TRUE(WriteG4Tiff(path, pages));

    ToolkitImagePtr image(ToolkitImage::LoadFromFile(path));
    ASSERT_NE(image->Handle(), nullptr);
    EXPECT_EQ(image->PageCount(), 3);
    EXPECT_EQ(image->GetPage(), 0);

    for (int p : {2, 0, 1, 2}) {
        SCOPED_TRACE(p);
        ASSERT_TRUE(image->SetPage(p));
        EXPECT_EQ(image->GetPage(), p);
        EXPECT_EQ(image->PageCount(), 3);
        ASSERT_NE(image->Info(), nullptr);
        EXPECT_EQ(image->Width(), pages[p].width);
        EXPECT_EQ(image->Height(), pages[p].height);
        EXPECT_EQ(image->BitsPerPixel(), 1);
        EXPECT_TRUE(image->HasPalette());
        const QImage pixels = Pixels(image->Handle());
        for (int mark = 0; mark < 3; ++mark)
            EXPECT_EQ(pixels.pixel(10 * mark + 1, 1) == qRgb(0, 0, 0), mark == p) << "mark " << mark;
    }
}

TEST_F(ToolkitImagePagesTest, RefusedPageLeavesTheImageOnItsPage)
{
    const QString path = Path(QStringLiteral("fax.tif"));
    ASSERT_TRUE(WriteG4Tiff(path, ThreePages()));
    ToolkitImagePtr image(ToolkitImage::LoadFromFile(path));
    ASSERT_TRUE(image->SetPage(1));

    for (int page : {-1, 3, 100})
        EXPECT_FALSE(image->SetPage(page)) << page;
    EXPECT_EQ(image->GetPage(), 1);
    EXPECT_EQ(image->Width(), 72);

    // The core reads the file again at each change: a file gone since is a
    // failed change, not a lost page.
    ASSERT_TRUE(QFile::remove(path));
    EXPECT_FALSE(image->SetPage(2));
    EXPECT_EQ(image->GetPage(), 1);
    EXPECT_EQ(image->Width(), 72);
    EXPECT_EQ(Pixels(image->Handle()).pixel(11, 1), qRgb(0, 0, 0));
}

TEST_F(ToolkitImagePagesTest, ImageMadeInMemoryHasOnePage)
{
    ToolkitImagePtr image = imagetest::TestBitmap(16, 8, 1).Image();
    EXPECT_EQ(image->PageCount(), 1);
    EXPECT_EQ(image->GetPage(), 0);
    EXPECT_TRUE(image->SetPage(0));
    EXPECT_FALSE(image->SetPage(1));

    ToolkitImagePtr turned(image->Rotate(90));
    EXPECT_EQ(turned->PageCount(), 1);

    ToolkitImagePtr none(ToolkitImage::LoadFromFile(Path(QStringLiteral("missing.tif"))));
    EXPECT_EQ(none->PageCount(), 0);
    EXPECT_EQ(none->GetPage(), 0);
    EXPECT_FALSE(none->SetPage(0));
}

} // namespace
