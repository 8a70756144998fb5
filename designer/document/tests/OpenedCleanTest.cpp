// A design the program saved opens without the modified mark, whatever
// it holds, also after the first revalidation the views' zoom makes.

#include "tests/support/ImageDocFixture.h"

#include "tests/support/QtApplication.h"

#include <QDir>
#include <QGuiApplication>

#include <gtest/gtest.h>

using namespace imagetest;

namespace {

// Every kind as an insert leaves it, saved and opened again: the first
// revalidation after the open (the views' first zoom) finds nothing to
// change, so the document opens without the modified mark.
struct OpenedKindCase
{
    const char* name;
    int type;
    int side;
    bool xmlDesign;
};

const OpenedKindCase kOpenedKindCases[] = {
    {"address", FormElementType::Address, 1, false},
    {"barcode", FormElementType::Barcode, 1, false},
    {"conditional", FormElementType::Conditional, 1, false},
    {"eraser", FormElementType::Eraser, 2, false},
    {"exit_program", FormElementType::ExitProgram, 0, false},
    {"image_fixed", FormElementType::Image, 2, false},
    {"loop", FormElementType::Loop, 1, false},
    {"remark", FormElementType::Remark, 0, false},
    {"source", FormElementType::Source, 1, false},
    {"text", FormElementType::Text, 2, false},
    {"position_variable", FormElementType::Variable, 1, false},
    {"data_variable", FormElementType::Variable, 0, false},
    {"xml_data_variable", FormElementType::Variable, 0, true},
    {"xml_element", FormElementType::XmlElement, 1, true},
    {"xml_attribute", FormElementType::XmlAttribute, 1, true},
    {"xml_comment", FormElementType::XmlComment, 1, true},
    {"xml_instruction", FormElementType::XmlInstruction, 1, true},
};

class OpenedCleanTest : public ::testing::TestWithParam<OpenedKindCase>
{
protected:
    static void SetUpTestSuite() { EnsureQtApplication<QGuiApplication>(); }

    CDesignerDoc& Doc() { return *env.doc; }

    ImageDocEnvironment env;
};

TEST_P(OpenedCleanTest, ASavedDesignOpensUnmodified)
{
    const OpenedKindCase& c = GetParam();
    if (c.xmlDesign)
        Doc().SetDocType(1);
    {
        CDocChangeGuard change(&Doc());
        env.env.prompts->AnswerFile(
            env.WriteImage(env.Folder(QStringLiteral("files")), QStringLiteral("logo.bmp"), 40, 20));
        ASSERT_NE(Doc().CreateNewElement(c.type, c.side, kwvd::Rect(20, 48, 140, 96), nullptr), nullptr);
    }
    const QString path = QDir(env.Folder(QStringLiteral("files"))).filePath(QStringLiteral("form.wvd"));
    ASSERT_TRUE(Doc().OnSaveDocument(path));

    ASSERT_TRUE(Doc().OnOpenDocument(path));
    ASSERT_FALSE(Doc().IsModified()) << "modified by the read itself";
    Doc().RevalidateElements(0);
    EXPECT_FALSE(Doc().IsModified()) << "modified by the first revalidation";
}

INSTANTIATE_TEST_SUITE_P(Kinds, OpenedCleanTest, ::testing::ValuesIn(kOpenedKindCases),
                         [](const ::testing::TestParamInfo<OpenedKindCase>& info) { return info.param.name; });

} // namespace
