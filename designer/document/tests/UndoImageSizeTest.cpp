// An image element's size lives in its element and in the image it shows,
// which every element naming that file shares: an undo and a redo give back
// the document a read of the whole snapshot gives, the shared image's size
// with it.

#include "tests/support/ImageDocFixture.h"

#include "designer/elements/FormImageElement.h"
#include "designer/resources/images/Image.h"
#include "tests/support/QtApplication.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace imagetest;

namespace {

struct ResizeCase
{
    const char* name;
    // Elements showing the same file; the first is resized.
    int sharing;
    int cx;
    int cy;
};

const ResizeCase kResizeCases[] = {
    {"wider", 1, 30, 0},        {"taller", 1, 0, 48},        {"smaller", 1, -10, -4},
    {"shared_wider", 2, 30, 0}, {"shared_taller", 3, 0, 48},
};

class UndoImageSizeTest : public ::testing::TestWithParam<ResizeCase>
{
protected:
    static void SetUpTestSuite() { EnsureQtApplication<QGuiApplication>(); }

    CDesignerDoc& Doc() { return *env.doc; }

    std::vector<std::string> Sizes()
    {
        std::vector<std::string> sizes;
        for (CFormImageElement* image : ElementsOf<CFormImageElement>(Doc())) {
            const kwvd::Rect dest = image->GetDestRect();
            int shown[2] = {-1, -1};
            if (const Image* picture = image->GetImage())
                picture->GetSize(shown);
            sizes.push_back(std::to_string(dest.Width()) + "x" + std::to_string(dest.Height()) + " showing "
                            + std::to_string(shown[0]) + "x" + std::to_string(shown[1]));
        }
        return sizes;
    }

    ImageDocEnvironment env;
};

TEST_P(UndoImageSizeTest, UndoAndRedoGiveBackTheWholeReadsSizes)
{
    const ResizeCase& c = GetParam();
    const QString file = env.WriteImage(env.Folder(QStringLiteral("files")), QStringLiteral("logo.bmp"), 40, 20);
    CFormImageElement* resized = nullptr;
    for (int i = 0; i < c.sharing; ++i) {
        CDocChangeGuard change(&Doc());
        env.env.prompts->AnswerFile(file);
        auto* image = static_cast<CFormImageElement*>(
            Doc().CreateNewElement(FormElementType::Image, 2, kwvd::Rect(20, 40 + i * 80, 140, 72 + i * 80), nullptr));
        ASSERT_NE(image, nullptr);
        ASSERT_NE(image->GetImage(), nullptr) << "the file was not taken";
        if (resized == nullptr)
            resized = image;
    }
    const Bytes before = StoreDocument(Doc());
    const std::vector<std::string> sizesBefore = Sizes();
    {
        CDocChangeGuard change(&Doc());
        resized->ResizeDest(c.cx, c.cy, ElementMoveFlags::Right | ElementMoveFlags::Bottom, FALSE);
    }
    const Bytes after = StoreDocument(Doc());
    const std::vector<std::string> sizesAfter = Sizes();
    ASSERT_NE(sizesAfter, sizesBefore) << "the resize changed nothing";

    Doc().OnEditUndo();
    EXPECT_EQ(Sizes(), sizesBefore);
    EXPECT_TRUE(StoreDocument(Doc()) == before) << "the undo's bytes differ from the snapshot's";
    Doc().OnEditRedo();
    EXPECT_EQ(Sizes(), sizesAfter);
    EXPECT_TRUE(StoreDocument(Doc()) == after) << "the redo's bytes differ from the snapshot's";
    Doc().OnEditUndo();
    EXPECT_EQ(Sizes(), sizesBefore);
}

INSTANTIATE_TEST_SUITE_P(Resizes, UndoImageSizeTest, ::testing::ValuesIn(kResizeCases),
                         [](const ::testing::TestParamInfo<ResizeCase>& info) { return info.param.name; });

} // namespace
