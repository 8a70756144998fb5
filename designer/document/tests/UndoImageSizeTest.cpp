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

namespace {

// Every kind a user places on the report, beside an element it does not
// touch, moved and resized on both panes: the in-place read of the one
// element gives the bytes of the whole snapshot back. A text's size follows
// its text; the in-place table of the undo tests changes that.
struct KindCase
{
    const char* name;
    int type;
    int side;
};

const KindCase kKindCases[] = {
    {"address", FormElementType::Address, 1},
    {"barcode", FormElementType::Barcode, 1},
    {"conditional", FormElementType::Conditional, 1},
    {"eraser", FormElementType::Eraser, 2},
    {"image_on_input", FormElementType::Image, 1},
    {"image_fixed", FormElementType::Image, 2},
    {"loop", FormElementType::Loop, 1},
    {"source", FormElementType::Source, 1},
    {"variable", FormElementType::Variable, 1},
    {"xml_element", FormElementType::XmlElement, 1},
};

class UndoEveryKindTest : public ::testing::TestWithParam<KindCase>
{
protected:
    static void SetUpTestSuite() { EnsureQtApplication<QGuiApplication>(); }

    CDesignerDoc& Doc() { return *env.doc; }

    ImageDocEnvironment env;
};

TEST_P(UndoEveryKindTest, UndoAndRedoOfAResizeGiveTheSnapshotsBytes)
{
    const KindCase& c = GetParam();
    CFormElement* element = nullptr;
    {
        CDocChangeGuard change(&Doc());
        ASSERT_NE(Doc().CreateNewElement(FormElementType::Text, 2, kwvd::Rect(20, 400, 140, 432), nullptr), nullptr);
        env.env.prompts->AnswerFile(
            env.WriteImage(env.Folder(QStringLiteral("files")), QStringLiteral("logo.bmp"), 40, 20));
        element = Doc().CreateNewElement(c.type, c.side, kwvd::Rect(20, 48, 140, 96), nullptr);
        ASSERT_NE(element, nullptr);
    }
    const Bytes before = StoreDocument(Doc());
    {
        CDocChangeGuard change(&Doc());
        const int corner = ElementMoveFlags::Right | ElementMoveFlags::Bottom;
        element->ResizeSource(20, 16, corner, FALSE);
        element->ResizeDest(30, 32, corner, FALSE);
        element->MoveDest(10, 16, 0, FALSE);
    }
    const Bytes after = StoreDocument(Doc());
    ASSERT_FALSE(after == before) << "the resize changed nothing";

    Doc().OnEditUndo();
    EXPECT_TRUE(StoreDocument(Doc()) == before) << "the undo's bytes differ from the snapshot's";
    Doc().OnEditRedo();
    EXPECT_TRUE(StoreDocument(Doc()) == after) << "the redo's bytes differ from the snapshot's";
    Doc().OnEditUndo();
    EXPECT_TRUE(StoreDocument(Doc()) == before) << "the second undo's bytes differ from the snapshot's";
}

INSTANTIATE_TEST_SUITE_P(Kinds, UndoEveryKindTest, ::testing::ValuesIn(kKindCases),
                         [](const ::testing::TestParamInfo<KindCase>& info) { return info.param.name; });

} // namespace
