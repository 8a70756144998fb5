// One record of every element kind, print and XML, through everything the
// user does with it: the JVX file imported, the design saved as WVD and
// opened again, then exported: the element records come out as they went in.

#include "designer/document/Page.h"
#include "designer/document/jvx/JVXArchive.h"
#include "designer/elements/FormConditionalElement.h"
#include "designer/elements/FormElement.h"
#include "designer/elements/FormResourceElement.h"
#include "designer/resources/images/Resource.h"
#include "designer/resources/images/ResourceManager.h"
#include "tests/support/ImageDocFixture.h"
#include "tests/support/JvxDocumentFixture.h"
#include "tests/support/RowNames.h"

#include <QDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace kind_round_trip_test {

namespace {

using T = FormElementType;

struct KindRow
{
    const char* name;
    int type;
    bool xml;
    // The container the element is made in, or 0 for the top level.
    int inside = 0;
    // A Conditional that breaks its Loop.
    bool breaksLoop = false;
};

void PrintTo(const KindRow& row, std::ostream* os)
{
    *os << row.name;
}

// A Remark is the designer's own note: it writes no record.
const KindRow kKinds[] = {
    {"Address", T::Address, false, T::Output},
    {"Barcode", T::Barcode, false},
    {"Conditional", T::Conditional, false},
    {"BreakLoop", T::Conditional, false, T::Loop, true},
    {"Eraser", T::Eraser, false},
    {"ExitParam", T::ExitParam, false},
    {"ExitProgram", T::ExitProgram, false},
    {"Image", T::Image, false},
    {"Loop", T::Loop, false},
    {"Output", T::Output, false},
    {"Resource", T::Resource, false},
    {"Source", T::Source, false},
    {"Text", T::Text, false},
    {"Variable", T::Variable, false},
    {"XmlAttribute", T::XmlAttribute, true},
    {"XmlComment", T::XmlComment, true},
    {"XmlElement", T::XmlElement, true},
    {"XmlInstruction", T::XmlInstruction, true},
    {"XmlConditionalBreakingLoop", T::Conditional, true, T::Loop, true},
};

// The element records of an 8-bit export: the lines from the first record
// line on that are as long as one.
std::vector<std::string> ElementRecords(const Bytes& file)
{
    std::vector<std::string> records;
    std::string line;
    for (BYTE b : file) {
        line.push_back(static_cast<char>(b));
        if (b != '\n')
            continue;
        if (line.size() >= 222 && line[0] != '#')
            records.push_back(line);
        line.clear();
    }
    return records;
}

class KindRoundTrip : public ::testing::TestWithParam<KindRow>
{
protected:
    QString PathOf(const char* name) const { return images.env.folder.filePath(QString::fromLatin1(name)); }

    Bytes Export(CDesignerDoc& from, const char* name)
    {
        QString member = QStringLiteral("ROUND");
        // The images go beside the file, as the user's export puts them.
        EXPECT_TRUE(from.ExportJVXFile(PathOf(name), member, CJVXArchive::kLastEightBitVersion));
        return ReadFileBytes(PathOf(name));
    }

    imagetest::ImageDocEnvironment images;
};

TEST_P(KindRoundTrip, RecordInImportSaveReopenExportRecordOut)
{
    const KindRow& row = GetParam();
    Bytes in;
    {
        CDesignerDoc source;
        ASSERT_TRUE(source.OnNewDocument());
        CDocChangeGuard change(&source);
        source.RemoveAllElements();
        if (row.xml) {
            ASSERT_TRUE(source.SetDocType(1));
        }
        const kwvd::Rect box(8, 16, 80, 48);
        CFormElement* container = nullptr;
        if (row.inside != 0) {
            container = source.CreateNewElement(row.inside, 0, box, nullptr);
            ASSERT_NE(container, nullptr);
            NameIfXml(container);
        }
        const QString picture =
            images.WriteImage(images.Folder(QStringLiteral("pictures")), QStringLiteral("logo.bmp"), 97, 49);
        if (row.type == T::Image)
            images.env.prompts->AnswerFile(picture);
        CFormElement* element = source.CreateNewElement(row.type, 0, box, container);
        ASSERT_NE(element, nullptr);
        NameIfXml(element);
        if (row.type == T::Resource) {
            auto resource = std::make_unique<CResource>(&source);
            ASSERT_TRUE(resource->LoadImage(picture));
            ASSERT_EQ(source.GetResourceManager()->Add(resource.get()), 0);
            resource.release();
            ResourcePageData page;
            page.resourceIndex = 0;
            ASSERT_TRUE(dynamic_cast<CFormResourceElement&>(*element).ApplyPage(page, ResourcePageData::ResourceIndex));
        }
        ASSERT_EQ(element->GetParent(), container);
        if (row.breaksLoop) {
            ASSERT_TRUE(dynamic_cast<CFormConditionalElement&>(*element).SetBreakLoop(TRUE));
        }
        in = Export(source, "in.jvx");
    }
    const std::vector<std::string> recordsIn = ElementRecords(in);
    ASSERT_FALSE(recordsIn.empty());

    CDesignerDoc imported;
    ASSERT_TRUE(imported.OnNewDocument());
    imported.RemoveAllElements();
    // The import keeps the design's type, as the user chose it at New.
    if (row.xml) {
        ASSERT_TRUE(imported.SetDocType(1));
    }
    ASSERT_TRUE(ImportInTransaction(imported, PathOf("in.jvx")));
    ASSERT_TRUE(imported.DoSave(PathOf("saved.wvd"), TRUE));
    imported.OnCloseDocument();

    CDesignerDoc reopened;
    ASSERT_TRUE(reopened.OnOpenDocument(PathOf("saved.wvd")));
    EXPECT_EQ(ElementRecords(Export(reopened, "out.jvx")), recordsIn);
}

INSTANTIATE_TEST_SUITE_P(EveryKind, KindRoundTrip, ::testing::ValuesIn(kKinds), NamedByRow);

} // namespace

} // namespace kind_round_trip_test
