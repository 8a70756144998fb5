// Undo and redo over whole documents with nested containers: the document
// image and the z-order come back exactly.

#include "designer/document/CompressedMemFile.h"
#include "designer/document/DesignerDoc.h"
#include "designer/document/DocumentClasses.h"
#include "designer/document/Page.h"
#include "designer/elements/ElementClasses.h"
#include "designer/elements/FormConditionalElement.h"
#include "designer/elements/FormLoopElement.h"
#include "designer/elements/FormTextElement.h"
#include "designer/output/OutputClasses.h"
#include "designer/preferences/Preferences.h"
#include "designer/resources/ResourceClasses.h"
#include "platform/framework/Archive.h"
#include "platform/framework/FrameworkClasses.h"
#include "platform/framework/MemFile.h"
#include "tests/support/ScopedPrompts.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using kwvd::Rect;
using Bytes = std::vector<BYTE>;

Rect Cells(int left, int top, int right, int bottom)
{
    return Rect((left - 1) * 10, (top - 1) * 16, (right - 1) * 10, (bottom - 1) * 16);
}

// Names the first byte that differs rather than dumping both images.
::testing::AssertionResult SameImage(const Bytes& actual, const Bytes& expected)
{
    const size_t common = std::min(actual.size(), expected.size());
    for (size_t i = 0; i < common; ++i)
        if (actual[i] != expected[i])
            return ::testing::AssertionFailure()
                   << "byte " << i << " is " << int(actual[i]) << ", expected " << int(expected[i]) << " after \""
                   << std::string(expected.begin() + static_cast<long>(i - std::min<size_t>(i, 24)),
                                  expected.begin() + static_cast<long>(i))
                   << "\"; expected then \""
                   << std::string(expected.begin() + static_cast<long>(i),
                                  expected.begin() + static_cast<long>(std::min(common, i + 24)))
                   << "\", actual \""
                   << std::string(actual.begin() + static_cast<long>(i),
                                  actual.begin() + static_cast<long>(std::min(common, i + 24)))
                   << "\"";
    if (actual.size() != expected.size())
        return ::testing::AssertionFailure() << actual.size() << " bytes, expected " << expected.size();
    return ::testing::AssertionSuccess();
}

CFormElement* AsElement(CObject* object)
{
    return dynamic_cast<CFormElement*>(object);
}

} // namespace

class UndoDocumentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterFrameworkClasses();
        RegisterDocumentClasses();
        RegisterElementClasses();
        RegisterOutputClasses();
        RegisterOutputStrings();
        RegisterResourceClasses();
        // The master device list must not touch the user's own.
        preferences.MasterOutputDeviceFileV2 = folder.filePath(QStringLiteral("wvdOutpV2.dat"));
        previousPreferences = SetPreferences(&preferences);
        doc = std::make_unique<CDesignerDoc>();
        ASSERT_TRUE(doc->OnNewDocument());

        // A Loop holding a Conditional holding a Text and a Source, beside a
        // top-level Variable and the default Output.
        CDocChangeGuard guard(doc.get());
        auto* loop = static_cast<CFormLoopElement*>(
            doc->CreateNewElement(FormElementType::Loop, 1, Cells(1, 5, 81, 12), nullptr));
        ASSERT_NE(loop, nullptr);
        loop->SetLoopMode(LoopMode::ToDocumentEnd);
        loop->ArrangeRects();
        auto* conditional = static_cast<CFormConditionalElement*>(
            doc->CreateNewElement(FormElementType::Conditional, 1, Cells(3, 6, 9, 7), loop));
        ASSERT_NE(conditional, nullptr);
        conditional->SetCompareValue(QStringLiteral("ABC"));
        text = static_cast<CFormTextElement*>(
            doc->CreateNewElement(FormElementType::Text, 2, Cells(10, 7, 15, 8), conditional));
        ASSERT_NE(text, nullptr);
        text->SetText(QStringLiteral("HELLO"));
        ASSERT_NE(doc->CreateNewElement(FormElementType::Source, 1, Cells(20, 6, 30, 7), conditional), nullptr);
        ASSERT_NE(doc->CreateNewElement(FormElementType::Variable, 1, Cells(1, 20, 10, 21), nullptr), nullptr);

        int n = 0;
        for (CObject* object : doc->GetElementList()) {
            AsElement(object)->SetAutoDescription(FALSE);
            CFormElement::SetDescription(QStringLiteral("element %1").arg(++n), AsElement(object));
        }
        // A z-order unlike the document order: a nested child at the front,
        // its container at the back.
        doc->BringToFront(text, FALSE);
        doc->SendToBack(loop, FALSE);
    }

    void TearDown() override
    {
        doc.reset();
        SetPreferences(previousPreferences);
    }

    // The document as the WVD file writes it.
    Bytes Image()
    {
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            ar.m_pDocument = doc.get();
            doc->Serialize(ar);
            ar.Close();
        }
        Bytes bytes(static_cast<size_t>(file.GetLength()));
        file.SeekToBegin();
        file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
        return bytes;
    }

    std::vector<QString> ZOrder() const
    {
        std::vector<QString> order;
        for (CObject* object : doc->GetZOrderList())
            order.push_back(AsElement(object)->GetDescription());
        return order;
    }

    void ChangeText(const QString& value)
    {
        CDocChangeGuard guard(doc.get());
        for (CObject* object : doc->GetElementList())
            if (auto* element = dynamic_cast<CFormTextElement*>(object))
                element->SetText(value);
    }

    void ExpectWholeTree() const
    {
        const CObList& elements = doc->GetElementList();
        EXPECT_EQ(doc->GetZOrderList().GetCount(), elements.GetCount());
        for (CObject* object : elements) {
            CFormElement* element = AsElement(object);
            ASSERT_NE(element, nullptr);
            EXPECT_EQ(element->GetDocument(), doc.get());
            if (CFormElement* parent = element->GetParent()) {
                EXPECT_TRUE(doc->ContainsElement(parent));
            }
        }
    }

    QTemporaryDir folder;
    CPreferences preferences;
    CPreferences* previousPreferences = nullptr;
    ScopedPromptAnswers prompts;
    std::unique_ptr<CDesignerDoc> doc;
    CFormTextElement* text = nullptr;
};

TEST_F(UndoDocumentTest, UndoTwiceThenRedoTwiceGivesTheSameBytes)
{
    const Bytes first = Image();
    const std::vector<QString> firstZOrder = ZOrder();
    ChangeText("WORLD");
    const Bytes second = Image();
    ChangeText("AGAIN");
    const Bytes third = Image();
    const std::vector<QString> thirdZOrder = ZOrder();
    ASSERT_NE(first, second);
    ASSERT_NE(second, third);

    doc->OnEditUndo();
    EXPECT_TRUE(SameImage(Image(), second));
    doc->OnEditUndo();
    EXPECT_TRUE(SameImage(Image(), first));
    EXPECT_EQ(ZOrder(), firstZOrder);
    ExpectWholeTree();

    doc->OnEditRedo();
    EXPECT_TRUE(SameImage(Image(), second));
    doc->OnEditRedo();
    EXPECT_TRUE(SameImage(Image(), third));
    EXPECT_EQ(ZOrder(), thirdZOrder);
    ExpectWholeTree();
    for (const RecordedPrompt& p : prompts->Recorded())
        ADD_FAILURE() << "unexpected message: " << p.text.toStdString();
}

// The snapshot holds the document image, and holds it as Compress() stores
// that image, for every state in turn: the snapshots share one zlib stream.
TEST_F(UndoDocumentTest, EachSnapshotIsTheCompressedImageOfItsState)
{
    for (const char* value : {"WORLD", "AGAIN", "", "A LONGER TEXT THAN BEFORE"}) {
        SCOPED_TRACE(value);
        ChangeText(value);
        const Bytes image = Image();
        CCompressedMemFile expected;
        expected.Write(image.data(), static_cast<UINT>(image.size()));
        expected.Compress();
        ASSERT_TRUE(expected.IsCompressed());

        auto* head = static_cast<CCompressedMemFile*>(doc->GetUndoList().GetHead());
        ASSERT_TRUE(head->IsCompressed());
        EXPECT_EQ(head->GetUncompressedLength(), image.size());
        EXPECT_EQ(head->GetLength(), head->GetCompressedLength());
        ASSERT_EQ(head->GetCompressedLength(), expected.GetCompressedLength());
        EXPECT_TRUE(std::equal(head->GetContents(), head->GetContents() + head->GetLength(), expected.GetContents()));

        head->Decompress();
        EXPECT_TRUE(SameImage(Bytes(head->GetContents(), head->GetContents() + head->GetLength()), image));
        head->Compress();
        EXPECT_TRUE(head->IsCompressed());
    }
}

// A restore reads a snapshot without changing it: every snapshot keeps its
// stored bytes, compressed, wherever undo and redo move it.
TEST_F(UndoDocumentTest, UndoAndRedoLeaveEverySnapshotAsItWasStored)
{
    ChangeText("WORLD");
    ChangeText("AGAIN");
    std::vector<std::pair<const CCompressedMemFile*, Bytes>> stored;
    for (CObject* item : doc->GetUndoList()) {
        const auto* snapshot = static_cast<const CCompressedMemFile*>(item);
        ASSERT_TRUE(snapshot->IsCompressed());
        stored.emplace_back(snapshot, Bytes(snapshot->GetContents(), snapshot->GetContents() + snapshot->GetLength()));
    }
    ASSERT_EQ(stored.size(), 4u) << "the new document, the fixture's elements and the two changes";

    auto expectAsStored = [&](const char* step) {
        SCOPED_TRACE(step);
        std::vector<const CObject*> held(doc->GetUndoList().begin(), doc->GetUndoList().end());
        held.insert(held.end(), doc->GetRedoList().begin(), doc->GetRedoList().end());
        EXPECT_EQ(held.size(), stored.size());
        for (const auto& [snapshot, bytes] : stored) {
            EXPECT_NE(std::find(held.begin(), held.end(), snapshot), held.end());
            EXPECT_TRUE(snapshot->IsCompressed());
            EXPECT_TRUE(
                SameImage(Bytes(snapshot->GetContents(), snapshot->GetContents() + snapshot->GetLength()), bytes));
        }
    };
    doc->OnEditUndo();
    expectAsStored("one undo");
    doc->OnEditUndo();
    expectAsStored("two undos");
    doc->OnEditRedo();
    expectAsStored("a redo");
    EXPECT_TRUE(prompts->Recorded().empty());
}

TEST_F(UndoDocumentTest, ZOrderSurvivesUndoWithContainers)
{
    const std::vector<QString> before = ZOrder();
    ASSERT_EQ(before.front(), text->GetDescription());
    ChangeText("WORLD");
    {
        CDocChangeGuard guard(doc.get());
        doc->SendToBack(AsElement(doc->GetZOrderList().GetHead()), FALSE);
    }
    ASSERT_NE(ZOrder(), before);

    doc->OnEditUndo();
    doc->OnEditUndo();
    EXPECT_EQ(ZOrder(), before);
    ExpectWholeTree();
}

// An undo rebuilds both lists from the snapshot: the restored elements take
// new places in them, and the document must read as before, z-order too.
TEST_F(UndoDocumentTest, DeleteThenUndoPutsBothOrdersBack)
{
    const Bytes before = Image();
    const std::vector<QString> zOrderBefore = ZOrder();
    const qsizetype count = doc->GetElementList().GetCount();
    {
        CDocChangeGuard guard(doc.get());
        doc->DeleteElement(text, FALSE);
    }
    ASSERT_EQ(doc->GetElementList().GetCount(), count - 1);

    doc->OnEditUndo();
    EXPECT_TRUE(SameImage(Image(), before));
    EXPECT_EQ(ZOrder(), zOrderBefore);
    ExpectWholeTree();

    // The restored elements' places are live: moving one works on them.
    CFormElement* front = AsElement(doc->GetZOrderList().GetHead());
    ASSERT_TRUE(doc->ContainsElement(front));
    {
        CDocChangeGuard guard(doc.get());
        doc->SendToBack(front, FALSE);
    }
    EXPECT_EQ(ZOrder().back(), front->GetDescription());
    EXPECT_EQ(ZOrder().size(), zOrderBefore.size());
    doc->OnEditUndo();
    EXPECT_TRUE(SameImage(Image(), before));
    EXPECT_EQ(ZOrder(), zOrderBefore);
    ExpectWholeTree();
}

TEST_F(UndoDocumentTest, ARestoreFromADamagedSnapshotLeavesTheDocumentAsItWas)
{
    ChangeText("WORLD");
    const Bytes current = Image();
    const std::vector<QString> zOrder = ZOrder();

    // The snapshot before the head: its stream no longer inflates.
    auto* previous = static_cast<CCompressedMemFile*>(*std::next(doc->GetUndoList().begin()));
    BYTE b = 0;
    previous->Seek(static_cast<LONGLONG>(previous->GetLength() / 2), CFile::begin);
    previous->Read(&b, 1);
    b ^= 0x5A;
    previous->Seek(-1, CFile::current);
    previous->Write(&b, 1);

    doc->OnEditUndo();

    EXPECT_TRUE(SameImage(Image(), current));
    EXPECT_EQ(ZOrder(), zOrder);
    ExpectWholeTree();
    EXPECT_FALSE(doc->CanRedo());
    EXPECT_EQ(doc->GetChangeDepth(), 0);
    EXPECT_EQ(doc->GetUpdateSuppression(), 0);
    ASSERT_EQ(prompts->Recorded().size(), 1u);
    EXPECT_TRUE(prompts->Recorded()[0].text.contains("could not be restored"));
}

// The zoom fields hold the panes' zoom, which a fit stores without a
// snapshot; undo and redo leave the panes alone, so the fields keep what
// the panes show and a later save writes that.
TEST_F(UndoDocumentTest, UndoAndRedoKeepThePanesZoom)
{
    ChangeText("WORLD");
    {
        CDocChangeGuard fit(doc.get());
        doc->m_sourceZoom[0] = doc->m_sourceZoom[1] = 72;
        doc->m_destZoom[0] = doc->m_destZoom[1] = 64;
        doc->m_sourceFit = doc->m_destFit = 4;
    }
    doc->OnEditUndo();
    for (int step = 0; step < 2; ++step) {
        EXPECT_EQ(doc->m_sourceZoom[0], 72);
        EXPECT_EQ(doc->m_sourceZoom[1], 72);
        EXPECT_EQ(doc->m_destZoom[0], 64);
        EXPECT_EQ(doc->m_destZoom[1], 64);
        EXPECT_EQ(doc->m_sourceFit, 4);
        EXPECT_EQ(doc->m_destFit, 4);
        doc->OnEditRedo();
    }
}

// A step that changes a few elements is taken back by reading only those;
// every other element object stays. A step that changes the tree or the
// z-order reads the whole document. Either way the bytes come back.
struct InPlaceCase
{
    const char* name;
    void (*change)(CDesignerDoc& doc, CFormTextElement* text);
    bool inPlace;
    // The elements the step's undo makes anew, by description.
    std::vector<QString> remade;
};

class UndoInPlaceTest : public UndoDocumentTest, public ::testing::WithParamInterface<InPlaceCase>
{};

CFormElement* Described(CDesignerDoc& doc, const QString& description)
{
    for (CObject* object : doc.GetElementList())
        if (AsElement(object)->GetDescription() == description)
            return AsElement(object);
    return nullptr;
}

TEST_P(UndoInPlaceTest, OnlyTheChangedElementsAreReadAgain)
{
    const InPlaceCase& c = GetParam();
    const Bytes before = Image();
    const std::vector<QString> zOrderBefore = ZOrder();
    std::vector<std::pair<QString, const CObject*>> objects;
    for (CObject* object : doc->GetElementList())
        objects.emplace_back(AsElement(object)->GetDescription(), object);
    {
        CDocChangeGuard guard(doc.get());
        c.change(*doc, text);
    }
    const Bytes after = Image();
    ASSERT_NE(before, after) << c.name;
    // Selected before the undo: a whole read would leave nothing selected.
    Described(*doc, QStringLiteral("element 1"))->Select(TRUE);
    const CDesignerDoc::RestoreCounts counts = doc->GetRestoreCounts();

    doc->OnEditUndo();
    EXPECT_TRUE(SameImage(Image(), before)) << c.name;
    EXPECT_EQ(ZOrder(), zOrderBefore) << c.name;
    ExpectWholeTree();
    EXPECT_EQ(doc->GetRestoreCounts().inPlace - counts.inPlace, c.inPlace ? 1u : 0u) << c.name;
    for (CObject* object : doc->GetElementList())
        EXPECT_FALSE(AsElement(object)->IsSelected()) << c.name;
    if (c.inPlace) {
        for (const auto& [description, object] : objects) {
            const bool remade = std::find(c.remade.begin(), c.remade.end(), description) != c.remade.end();
            EXPECT_EQ(Described(*doc, description) == object, !remade) << c.name << ": " << description.toStdString();
        }
    }

    doc->OnEditRedo();
    EXPECT_TRUE(SameImage(Image(), after)) << c.name;
    ExpectWholeTree();
    doc->OnEditUndo();
    EXPECT_TRUE(SameImage(Image(), before)) << c.name;
}

const InPlaceCase kInPlaceCases[] = {
    {"NestedLeafChanged",
     [](CDesignerDoc&, CFormTextElement* text) { text->SetText(QStringLiteral("CHANGED")); },
     true,
     {"element 3"}},
    {"ContainerFieldChanged",
     [](CDesignerDoc& doc, CFormTextElement*) {
         static_cast<CFormConditionalElement*>(Described(doc, QStringLiteral("element 2")))
             ->SetCompareValue(QStringLiteral("XYZ"));
     },
     true,
     {"element 2", "element 3", "element 4"}},
    {"TopLevelLeafRenamed",
     [](CDesignerDoc& doc, CFormTextElement*) {
         CFormElement::SetDescription(QStringLiteral("renamed"), Described(doc, QStringLiteral("element 5")));
     },
     true,
     {"element 5"}},
    {"TwoElementsRenamed",
     [](CDesignerDoc& doc, CFormTextElement*) {
         CFormElement::SetDescription(QStringLiteral("first"), Described(doc, QStringLiteral("element 5")));
         CFormElement::SetDescription(QStringLiteral("second"), Described(doc, QStringLiteral("element 4")));
     },
     true,
     {"element 4", "element 5"}},
    {"ElementAdded",
     [](CDesignerDoc& doc, CFormTextElement*) {
         doc.CreateNewElement(FormElementType::Text, 2, Cells(40, 20, 45, 21), nullptr);
     },
     false,
     {}},
    {"ElementDeleted", [](CDesignerDoc& doc, CFormTextElement* text) { doc.DeleteElement(text, TRUE); }, false, {}},
    {"ZOrderChanged", [](CDesignerDoc& doc, CFormTextElement* text) { doc.SendToBack(text, FALSE); }, false, {}},
};

INSTANTIATE_TEST_SUITE_P(Cases, UndoInPlaceTest, ::testing::ValuesIn(kInPlaceCases),
                         [](const ::testing::TestParamInfo<InPlaceCase>& info) { return info.param.name; });
