// How deep the element tree nests: every road that nests elements stops at
// the one limit, everything nested up to it comes back through every reader
// (the file, the recovery copy, the undo history, the clipboard, the JVX
// round trip), and a file nested past it is refused in words, the document
// left as it was.

#include "designer/document/ServerItem.h"
#include "designer/document/jvx/JVXArchive.h"
#include "designer/elements/ElementNesting.h"
#include "designer/elements/FormElement.h"
#include "tests/support/FakeExplorerTree.h"
#include "tests/support/JvxDocumentFixture.h"
#include "tests/support/QtApplication.h"

#include <QFile>
#include <QGuiApplication>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace nesting_depth_test {

namespace {

using T = FormElementType;
constexpr int kLimit = elementnesting::kMaxLevels;

int DeepestLevel(const CDesignerDoc& doc)
{
    int deepest = 0;
    for (CObject* object : doc.GetElementList())
        deepest = std::max(deepest, elementnesting::LevelOf(static_cast<CFormElement*>(object)));
    return deepest;
}

CFormElement* Deepest(const CDesignerDoc& doc)
{
    CFormElement* deepest = nullptr;
    for (CObject* object : doc.GetElementList()) {
        auto* element = static_cast<CFormElement*>(object);
        if (deepest == nullptr || elementnesting::LevelOf(element) > elementnesting::LevelOf(deepest))
            deepest = element;
    }
    return deepest;
}

CFormElement* Root(const CDesignerDoc& doc)
{
    for (CObject* object : doc.GetElementList())
        if (auto* element = static_cast<CFormElement*>(object);
            !element->HasParent() && element->GetType() != T::Output)
            return element;
    return nullptr;
}

const kwvd::Rect kBox(8, 16, 80, 48);

// The XML sample: levels nested elements, the innermost with an attribute
// when withAttribute (one level more in the design).
QByteArray NestedXml(int elements, bool withAttribute)
{
    QByteArray text = "<?xml version=\"1.0\"?>\n";
    for (int i = 0; i < elements; ++i)
        text += (i + 1 == elements && withAttribute) ? "<e a=\"1\">" : "<e>";
    for (int i = 0; i < elements; ++i)
        text += "</e>";
    return text;
}

class NestingDepthTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { EnsureQtApplication<QGuiApplication>(); }

    void SetUp() override { ASSERT_TRUE(doc.OnNewDocument()); }

public:
    QString PathOf(const char* name) const { return env.folder.filePath(QString::fromLatin1(name)); }

    std::vector<QString> Messages() const { return ImportMessages(env); }

    // A chain of Conditionals, each drawn into the one before.
    static void DrawChain(CDesignerDoc& into, int levels)
    {
        CDocChangeGuard change(&into);
        CFormElement* last = nullptr;
        for (int i = 0; i < levels; ++i)
            last = into.CreateNewElement(T::Conditional, 0, kBox, last);
    }

    // A chain of Conditionals drawn side by side, then each dropped into
    // the one before, as the explorer drops them.
    static void DropChain(CDesignerDoc& into, int levels)
    {
        CDocChangeGuard change(&into);
        std::vector<CFormElement*> made;
        for (int i = 0; i < levels; ++i)
            made.push_back(into.CreateNewElement(T::Conditional, 0, kBox, nullptr));
        for (int i = 1; i < levels; ++i)
            into.MoveElement(made[i - 1], made[i], 1);
    }

    bool ImportXml(CDesignerDoc& into, int elements, bool withAttribute)
    {
        const QString path = PathOf("deep.xml");
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(NestedXml(elements, withAttribute)) < 0)
            return false;
        file.close();
        CDocChangeGuard change(&into);
        return CDesignerDoc::ImportXmlFile(&into, path) == TRUE;
    }

    bool ExportAndImport(CDesignerDoc& from, CDesignerDoc& into)
    {
        QString member = QStringLiteral("DEEP");
        const QString path = PathOf("deep.jvx");
        if (!from.ExportJVXFile(path, member, CJVXArchive::kLastVersion))
            return false;
        return ImportInTransaction(into, path) == TRUE;
    }

    WvdTestEnvironment env;
    CDesignerDoc doc;
};

struct Road
{
    const char* name;
    bool xml;
    // Nests the document to the limit.
    std::function<void(NestingDepthTest&, CDesignerDoc&)> toTheLimit;
    // Tries to nest one level more; what the user is told, if anything.
    std::function<void(NestingDepthTest&, CDesignerDoc&)> onePast;
};

} // namespace

class NestingRoadsTest : public NestingDepthTest
{
protected:
    static std::vector<Road> Roads()
    {
        return {
            {"drawn into a container", false, [](NestingDepthTest&, CDesignerDoc& d) { DrawChain(d, kLimit); },
             [](NestingDepthTest& t, CDesignerDoc& d) {
                 CDocChangeGuard change(&d);
                 // Refused inside, it stands after the deepest instead, and
                 // the user is told why.
                 t.env.prompts->ClearRecorded();
                 CFormElement* deepest = Deepest(d);
                 CFormElement* made = d.CreateNewElement(T::Variable, 0, kBox, deepest);
                 ASSERT_NE(made, nullptr);
                 EXPECT_EQ(made->GetParent(), deepest->GetParent());
                 const std::vector<QString> messages = t.Messages();
                 ASSERT_EQ(messages.size(), 1u);
                 EXPECT_TRUE(messages.front().startsWith(elementnesting::TooDeepText()))
                     << messages.front().toStdString();
             }},
            {"dropped into a container", false, [](NestingDepthTest&, CDesignerDoc& d) { DropChain(d, kLimit); },
             [](NestingDepthTest&, CDesignerDoc& d) {
                 CDocChangeGuard change(&d);
                 CFormElement* loose = d.CreateNewElement(T::Variable, 0, kBox, nullptr);
                 ASSERT_NE(loose, nullptr);
                 EXPECT_FALSE(d.MoveElement(Deepest(d), loose, 1));
                 EXPECT_FALSE(loose->HasParent());
             }},
            {"XML sample import", true,
             [](NestingDepthTest& t, CDesignerDoc& d) { EXPECT_TRUE(t.ImportXml(d, kLimit - 1, true)); },
             [](NestingDepthTest& t, CDesignerDoc& d) { EXPECT_FALSE(t.ImportXml(d, kLimit, true)); }},
            {"JVX import", false,
             [](NestingDepthTest& t, CDesignerDoc& d) {
                 CDesignerDoc from;
                 ASSERT_TRUE(from.OnNewDocument());
                 DrawChain(from, kLimit);
                 EXPECT_TRUE(t.ExportAndImport(from, d));
             },
             [](NestingDepthTest&, CDesignerDoc& d) {
                 // A file past the limit cannot be written: the hostile
                 // files below stand for it.
                 CDocChangeGuard change(&d);
                 EXPECT_FALSE(d.MoveElement(Deepest(d), Root(d), 1));
             }},
        };
    }
};

TEST_F(NestingRoadsTest, EachRoadStopsAtTheLimitAndEveryReaderBringsTheTreeBack)
{
    for (const Road& road : Roads()) {
        SCOPED_TRACE(road.name);
        CDesignerDoc d;
        ASSERT_TRUE(d.OnNewDocument());
        d.SetDocType(road.xml ? 1 : 0);
        road.toTheLimit(*this, d);
        ASSERT_EQ(DeepestLevel(d), kLimit);

        road.onePast(*this, d);
        EXPECT_EQ(DeepestLevel(d), kLimit);

        // Saved and opened again.
        const QString path = PathOf("deep.wvd");
        ASSERT_TRUE(d.OnSaveDocument(path));
        {
            CDesignerDoc reopened;
            EXPECT_TRUE(reopened.OnOpenDocument(path));
            EXPECT_EQ(DeepestLevel(reopened), kLimit);
        }

        // Listed in the explorer, the deepest too.
        {
            FakeExplorerTree tree;
            ASSERT_TRUE(d.FillExplorerTree(tree));
            EXPECT_NE(tree.FindElementItem(Deepest(d)), nullptr);
        }

        // Kept as a recovery copy, as when the program is asked to end,
        // and opened again.
        const QString copy = PathOf("deep.recovered.wvd");
        ASSERT_TRUE(d.StoreCopy(copy));
        {
            CDesignerDoc recovered;
            EXPECT_TRUE(recovered.OnOpenDocument(copy));
            EXPECT_EQ(DeepestLevel(recovered), kLimit);
        }

        // Everything deleted, then undone.
        const int before = static_cast<int>(d.GetElementList().GetCount());
        {
            CDocChangeGuard change(&d);
            for (CObject* object : d.GetElementList())
                static_cast<CFormElement*>(object)->Select(TRUE);
            d.DeleteSelectedElements();
        }
        ASSERT_LT(DeepestLevel(d), kLimit);
        d.OnEditUndo();
        EXPECT_EQ(DeepestLevel(d), kLimit);
        EXPECT_EQ(static_cast<int>(d.GetElementList().GetCount()), before);

        // The whole branch copied and pasted back at the top.
        CFormElement* root = Root(d);
        ASSERT_NE(root, nullptr);
        ASSERT_TRUE(CServerItem::OfTree(&d, CServerItem::ExplFormat, {root}, true, nullptr)->CopyToClipboard());
        CServerItem pasted(&d);
        pasted.SetWithChildren(TRUE);
        ASSERT_TRUE(pasted.PasteFromClipboard());
        std::vector<CFormElement*> added;
        {
            CDocChangeGuard change(&d);
            added = CServerItem::AddToDocument(d, pasted.TakeElements(TRUE), nullptr);
        }
        int pastedHeight = 0;
        for (CFormElement* element : added)
            if (!element->HasParent())
                pastedHeight = std::max(pastedHeight, elementnesting::HeightOf(element));
        EXPECT_EQ(pastedHeight, kLimit);

        // Exported and imported into another document.
        CDesignerDoc other;
        ASSERT_TRUE(other.OnNewDocument());
        other.SetDocType(road.xml ? 1 : 0);
        EXPECT_TRUE(ExportAndImport(d, other));
        EXPECT_EQ(DeepestLevel(other), kLimit);
    }
}

// A container with one child, exported; its lines taken apart so that a
// file can repeat the container's own line and its end line at will.
struct ContainerLines
{
    Bytes head;      // up to the container's line
    Bytes open;      // the container's line
    Bytes child;     // its one child's line
    Bytes close;     // its end line
    Bytes rest;      // the output device's line and what follows
    int openLine{0}; // the container's line number in the export
};

struct HostileCase
{
    const char* name;
    int container;
    int child;
    bool xml;
    int levels; // containers, the child one more when ended
    bool closed;
    // What the one message says; empty when the file is taken.
    QString says;
};

class HostileJvxTest : public NestingDepthTest
{
protected:
    // One file, imported into a document with one element of its own.
    void ImportRow(const HostileCase& c, const QString& tooDeep)
    {
        const ContainerLines lines = Lines(c.container, c.child, c.xml);
        Bytes file = lines.head;
        for (int i = 0; i < c.levels; ++i)
            file.insert(file.end(), lines.open.begin(), lines.open.end());
        if (c.closed) {
            file.insert(file.end(), lines.child.begin(), lines.child.end());
            for (int i = 0; i < c.levels; ++i)
                file.insert(file.end(), lines.close.begin(), lines.close.end());
            file.insert(file.end(), lines.rest.begin(), lines.rest.end());
        }
        const QString path = PathOf("hostile.jvx");
        ASSERT_TRUE(WriteFileBytes(path, file));

        CDesignerDoc mine;
        ASSERT_TRUE(mine.OnNewDocument());
        mine.SetDocType(c.xml ? 1 : 0);
        {
            CDocChangeGuard change(&mine);
            ASSERT_NE(mine.CreateNewElement(c.xml ? T::XmlComment : T::Remark, 0, kBox, nullptr), nullptr);
        }
        const std::vector<int> types = TypesOf(mine.GetElementList());
        const BOOL modified = mine.IsModified();
        env.prompts->ClearRecorded();
        const BOOL imported = ImportInTransaction(mine, path);
        const std::vector<QString> messages = Messages();
        if (c.says.isEmpty()) {
            EXPECT_TRUE(imported);
            EXPECT_TRUE(messages.empty()) << messages.front().toStdString();
            EXPECT_EQ(DeepestLevel(mine), c.levels + 1);
            return;
        }
        EXPECT_FALSE(imported);
        EXPECT_EQ(TypesOf(mine.GetElementList()), types);
        EXPECT_EQ(mine.IsModified(), modified);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_TRUE(messages.front().contains(c.says)) << messages.front().toStdString();
        // A box a screen can show.
        EXPECT_LT(messages.front().size(), 600) << messages.front().toStdString();
        if (c.says == tooDeep) {
            EXPECT_TRUE(messages.front().contains(QStringLiteral("line %1").arg(lines.openLine + kLimit)))
                << messages.front().toStdString();
        }
    }

    // In the row's own process: its failures, and only its, on stderr for
    // the test to show, and the exit status says whether there were any.
    [[noreturn]] void ImportRowAndExit(const HostileCase& c, const QString& tooDeep)
    {
        ::testing::TestPartResultArray results;
        {
            const ::testing::ScopedFakeTestPartResultReporter reporter(
                ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
            ImportRow(c, tooDeep);
        }
        for (int i = 0; i < results.size(); ++i)
            std::fprintf(stderr, "%s\n", results.GetTestPartResult(i).message());
        std::_Exit(results.size() == 0 ? 0 : 1);
    }

    ContainerLines Lines(int containerType, int childType, bool xml)
    {
        CDesignerDoc from;
        EXPECT_TRUE(from.OnNewDocument());
        from.SetDocType(xml ? 1 : 0);
        {
            CDocChangeGuard change(&from);
            CFormElement* outer = from.CreateNewElement(containerType, 0, kBox, nullptr);
            EXPECT_NE(outer, nullptr);
            NameIfXml(outer);
            EXPECT_NE(from.CreateNewElement(childType, 0, kBox, outer), nullptr);
        }
        QString member = QStringLiteral("DEEP");
        const QString path = PathOf("one.jvx");
        EXPECT_TRUE(from.ExportJVXFile(path, member, CJVXArchive::kLastVersion));
        const Bytes whole = ReadFileBytes(path);
        // Lines of two-byte characters after the six-byte header word.
        std::vector<size_t> starts{6};
        for (size_t at = 6; at + 2 <= whole.size(); at += 2)
            if (whole[at] == '\n' && whole[at + 1] == 0)
                starts.push_back(at + 2);
        const size_t lines = starts.size() - 1;
        EXPECT_GE(lines, 5u);
        const auto part = [&](size_t from, size_t to) {
            return Bytes(whole.begin() + static_cast<std::ptrdiff_t>(from),
                         whole.begin() + static_cast<std::ptrdiff_t>(to));
        };
        ContainerLines c;
        c.head = part(0, starts[lines - 4]);
        c.open = part(starts[lines - 4], starts[lines - 3]);
        c.child = part(starts[lines - 3], starts[lines - 2]);
        c.close = part(starts[lines - 2], starts[lines - 1]);
        c.rest = part(starts[lines - 1], whole.size());
        c.openLine = static_cast<int>(lines) - 3;
        return c;
    }
};

TEST_F(HostileJvxTest, NestingPastTheLimitIsRefusedInWordsAndTheDocumentStays)
{
    const QString tooDeep = QStringLiteral("nests elements deeper than the %1 levels a design can hold").arg(kLimit);
    const HostileCase cases[] = {
        {"Conditionals ended, at the limit", T::Conditional, T::Variable, false, kLimit - 1, true, {}},
        {"Conditionals ended, one past", T::Conditional, T::Variable, false, kLimit, true, tooDeep},
        {"Conditionals ended, 10,000", T::Conditional, T::Variable, false, 10000, true, tooDeep},
        {"Conditionals never ended, 7,000", T::Conditional, T::Variable, false, 7000, false, tooDeep},
        {"Conditionals never ended, at the limit", T::Conditional, T::Variable, false, kLimit, false,
         QStringLiteral(", inside %1 more containers, is not ended").arg(kLimit - 3)},
        {"Loops never ended, 10,000", T::Loop, T::Variable, false, 10000, false, tooDeep},
        {"XML elements never ended, 7,000", T::XmlElement, T::XmlComment, true, 7000, false, tooDeep},
        {"XML elements ended, one past", T::XmlElement, T::XmlComment, true, kLimit, true, tooDeep},
    };
    // Each file in a process of its own: a reading that overflows the stack
    // fails its row, not the whole program.
    for (const HostileCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EXIT(ImportRowAndExit(c, tooDeep), ::testing::ExitedWithCode(0), "");
    }
}

class XmlSampleDepthTest : public NestingDepthTest
{};

TEST_F(XmlSampleDepthTest, ASampleNestedPastTheLimitIsRefusedInTheDesignersWords)
{
    struct Case
    {
        const char* name;
        int elements;
        bool withAttribute;
    };
    // One past the design's levels, and past the parser's own depth.
    const Case cases[] = {
        {"an attribute one level past", kLimit, true},
        {"elements one level past", kLimit + 1, false},
        {"elements far past", 2000, false},
    };
    const QString says = QStringLiteral("Its elements are nested deeper than the %1 levels a design can hold; nothing "
                                        "of it was imported.")
                             .arg(kLimit);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDesignerDoc mine;
        ASSERT_TRUE(mine.OnNewDocument());
        mine.SetDocType(1);
        const std::vector<int> types = TypesOf(mine.GetElementList());
        env.prompts->ClearRecorded();
        EXPECT_FALSE(ImportXml(mine, c.elements, c.withAttribute));
        EXPECT_EQ(TypesOf(mine.GetElementList()), types);
        const std::vector<QString> messages = Messages();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_TRUE(messages.front().contains(says)) << messages.front().toStdString();
    }
}

// A schema of a chain of element types, each holding the next once: the
// design built from it nests levels deep.
QByteArray ChainSchema(int levels)
{
    QByteArray xml = "<?xml version=\"1.0\"?>\n<Schema xmlns=\"urn:schemas-microsoft-com:xml-data\">\n";
    for (int n = 0; n + 1 < levels; ++n)
        xml += QStringLiteral("<ElementType name=\"T%1\" content=\"eltOnly\"><element type=\"T%2\"/></ElementType>\n")
                   .arg(n)
                   .arg(n + 1)
                   .toUtf8();
    xml += QStringLiteral("<ElementType name=\"T%1\" content=\"textOnly\"/>\n</Schema>\n").arg(levels - 1).toUtf8();
    return xml;
}

TEST_F(XmlSampleDepthTest, ASchemaBuildsToTheLimitAndIsRefusedPastIt)
{
    struct Case
    {
        const char* name;
        int levels;
        bool built;
    };
    const Case cases[] = {
        {"at the limit", kLimit, true},
        {"one past", kLimit + 1, false},
        {"far past", 3000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = PathOf("chain.xdr");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(ChainSchema(c.levels));
        file.close();
        CDesignerDoc mine;
        ASSERT_TRUE(mine.OnNewDocument());
        mine.SetDocType(1);
        const std::vector<int> types = TypesOf(mine.GetElementList());
        env.prompts->ClearRecorded();
        env.prompts->AnswerMessageBox(IDYES); // "T0" is the document element
        {
            CDocChangeGuard change(&mine);
            EXPECT_TRUE(CDesignerDoc::ImportXmlFile(&mine, path));
        }
        const std::vector<QString> messages = Messages();
        if (c.built) {
            EXPECT_EQ(DeepestLevel(mine), kLimit);
            EXPECT_EQ(messages.size(), 1u) << "only the question";
            continue;
        }
        EXPECT_EQ(TypesOf(mine.GetElementList()), types);
        ASSERT_EQ(messages.size(), 2u);
        EXPECT_EQ(messages[1], QStringLiteral("Error loading Xml Schema %1.\nThe schema nests its elements deeper than "
                                              "the %2 levels a design can hold. Nothing was imported.")
                                   .arg(path)
                                   .arg(kLimit));
    }
}

} // namespace nesting_depth_test
