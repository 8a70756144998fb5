// File > Import WVD... with a file that cannot be imported, in a print and
// an XML design: every way the file can fail leaves the document as it was
// (the same bytes saved, no "*", no Undo step), names the line at fault and
// offers the chooser again. The rows run one after the other on the same
// document, so that a row that leaves anything behind shows in the next.

#include "designer/commands/CommandIds.h"
#include "designer/document/DesignerDoc.h"
#include "designer/elements/FormElement.h"
#include "designer/shell/MainFrame.h"
#include "designer/shell/WVDDesignerApp.h"
#include "designer/shell/tests/ProgramTestFixture.h"
#include "tests/support/JvxDocumentFixture.h"
#include "tests/support/RealDialogs.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <functional>
#include <string>
#include <vector>

namespace import_refusal_in_program_test {

namespace {

using T = FormElementType;

// The 0-based index of the line whose record has the opcode, the nth of
// them; -1 when there is none.
int RecordLine(const QList<QByteArray>& lines, const QByteArray& opcode, int nth = 0)
{
    for (int i = 1; i < lines.size(); ++i)
        if (lines[i].mid(6, 4) == opcode.leftJustified(4, ' ') && nth-- == 0)
            return i;
    return -1;
}

QByteArray Joined(const QList<QByteArray>& lines)
{
    return lines.join("\r\n");
}

// A damaged copy of the exported file and the 1-based line the box names
// (0: the box names none).
struct Damaged
{
    QByteArray bytes;
    int line = 0;
};

struct Row
{
    const char* name;
    // From the exported file's lines (split at CR LF) and the indexes of
    // the leaf records: the first at the top level, the one inside the Loop
    // and the last at the top level.
    std::function<Damaged(QList<QByteArray> lines, int first, int inLoop, int last)> damage;
    // The box's text begins with "Error reading file: <path>." and holds this.
    const char* says;
};

Damaged OpcodeAt(QList<QByteArray> lines, int index, const char* opcode)
{
    EXPECT_GE(index, 0);
    if (index < 0)
        return {};
    lines[index].replace(6, 4, QByteArray(opcode).leftJustified(4, ' '));
    return {Joined(lines), index + 1};
}

const Row kRows[] = {
    {"a record of an unknown type at the top level",
     [](QList<QByteArray> l, int, int, int last) { return OpcodeAt(l, last, "ZZZZ"); },
     "could not be read: its record type (ZZZZ) is not one this program reads."},
    {"a record of an unknown type inside a Loop",
     [](QList<QByteArray> l, int, int in, int) { return OpcodeAt(l, in, "ZZZZ"); },
     "could not be read: its record type (ZZZZ) is not one this program reads."},
    {"an end record at the top level",
     [](QList<QByteArray> l, int first, int, int) { return OpcodeAt(l, first, "ENDL"); },
     "could not be read: its ENDL record ends or breaks what was not begun there."},
    {"a Conditional's end inside a Loop", [](QList<QByteArray> l, int, int in, int) { return OpcodeAt(l, in, "ENDI"); },
     "could not be read: its ENDI record ends or breaks what was not begun there."},
    {"a record line one character too long",
     [](QList<QByteArray> l, int, int, int i) {
         l[i] += 'Q';
         return Damaged{Joined(l), i + 1};
     },
     "could not be read: "},
    // The rest of the file follows: only the line was cut.
    {"a Loop's line cut short mid-file",
     [](QList<QByteArray> l, int, int, int) {
         const int loop = RecordLine(l, "LOOP");
         EXPECT_GE(loop, 0);
         l[loop].truncate(20);
         return Damaged{Joined(l), loop + 1};
     },
     "could not be read: the line ends"},
    {"a line inside a Loop cut short mid-file",
     [](QList<QByteArray> l, int, int i, int) {
         l[i].truncate(120);
         return Damaged{Joined(l), i + 1};
     },
     "could not be read: the line ends"},
    {"a file cut inside a record",
     [](QList<QByteArray> l, int, int, int i) {
         l[i].truncate(40);
         return Damaged{Joined(l.mid(0, i + 1)), i + 1};
     },
     "The file ends inside line"},
    {"a file that ends inside a Loop",
     [](QList<QByteArray> l, int, int i, int) {
         return Damaged{Joined(l.mid(0, i + 1)) + "\r\n", i + 1};
     },
     "The file ends after line"},
    {"a font section without its group line",
     [](QList<QByteArray> l, int, int, int) {
         for (QByteArray& line : l)
             if (line.startsWith("#F "))
                 line[1] = 'X';
         return Damaged{Joined(l), 0};
     },
     ""},
};

class ImportRefusalInProgram : public ProgramTest, public ::testing::WithParamInterface<int>
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(StartProgram({}, QSize(1100, 700), QStringLiteral(KWVD_MERROW2_STUB_DIR)));
        // The chooser starts in the export folder.
        app->GetPreferences().SetDefaultExportPath(env.folder.path());
        if (Xml()) {
            RealDialogs dialogs;
            app->OnFileNew(1);
            dialogs.Settle();
        }
        doc = app->GetDocument();
        ASSERT_TRUE(doc->IsXmlDocument() == Xml());
        // A leaf at the top level before and after a Loop with a child, and
        // a Conditional with a Variable.
        {
            CDocChangeGuard change(doc);
            const kwvd::Rect box(8, 16, 80, 48);
            const int leaf = Xml() ? T::XmlElement : T::Text;
            const auto makeLeaf = [&](CFormElement* into) {
                CFormElement* element = doc->CreateNewElement(leaf, 0, box, into);
                NameIfXml(element);
                return element;
            };
            ASSERT_NE(makeLeaf(nullptr), nullptr);
            CFormElement* loop = doc->CreateNewElement(T::Loop, 0, box, nullptr);
            ASSERT_NE(loop, nullptr);
            ASSERT_NE(makeLeaf(loop), nullptr);
            CFormElement* conditional = doc->CreateNewElement(T::Conditional, 0, box, nullptr);
            ASSERT_NE(conditional, nullptr);
            ASSERT_NE(doc->CreateNewElement(T::Variable, 0, box, conditional), nullptr);
            ASSERT_NE(makeLeaf(nullptr), nullptr);
        }
        QString member = QStringLiteral("REFUSE");
        exported = env.folder.filePath(QStringLiteral("whole.jvx"));
        ASSERT_TRUE(doc->ExportJVXFile(exported, member, 18));
        QFile file(exported);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        whole = file.readAll();
        ASSERT_TRUE(doc->OnSaveDocument(env.folder.filePath(QStringLiteral("design.wvd"))));
        doc->SetModifiedFlag(FALSE);
        env.prompts->ClearRecorded();
    }

    bool Xml() const { return GetParam() == 1; }
    // The record opcode of the leaf kind in the document's type.
    QByteArray Leaf() const { return Xml() ? "XMLE" : "MOVE"; }

    QString exported;
    QByteArray whole;
};

TEST_P(ImportRefusalInProgram, EveryFailedImportLeavesTheDocumentAndOffersTheChooserAgain)
{
    QList<QByteArray> lines = whole.split('\n');
    for (QByteArray& line : lines)
        line.chop(line.endsWith('\r') ? 1 : 0);
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    const int first = RecordLine(lines, Leaf(), 0);
    const int inLoop = RecordLine(lines, Leaf(), 1);
    const int last = RecordLine(lines, Leaf(), 2);
    ASSERT_TRUE(first > 0 && first < inLoop && inLoop < last) << whole.toStdString();
    const Bytes before = StoreDocument(*doc);
    const auto undoSteps = doc->GetUndoList().GetCount();
    const QString caption = frame->windowTitle();
    ASSERT_FALSE(caption.contains(u'*')) << caption.toStdString();

    for (const Row& row : kRows) {
        SCOPED_TRACE(row.name);
        const Damaged damaged = row.damage(lines, first, inLoop, last);
        ASSERT_FALSE(damaged.bytes.isEmpty());
        const QString path = env.folder.filePath(QStringLiteral("damaged.jvx"));
        {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(damaged.bytes);
        }
        RealDialogs dialogs;
        dialogs.Answer(DialogAnswer::ChooseFile(path))
            .Answer(DialogAnswer::Button(QStringLiteral("OK")))
            .Answer(DialogAnswer::Key(Qt::Key_Escape));
        EXPECT_TRUE(frame->ExecuteCommand(ID_FILE_IMPORT_WVD));
        dialogs.Settle();
        const std::vector<ShownDialog> shown = dialogs.Shown();
        // The chooser, the box naming the line, the chooser again.
        EXPECT_EQ(shown.size(), 3u) << dialogs.Texts().join(u'|').toStdString();
        EXPECT_TRUE(!shown.empty() && shown[0].kind == QStringLiteral("QFileDialog"));
        const QString box = shown.size() > 1 ? shown[1].text : QString();
        EXPECT_TRUE(shown.size() > 1 && shown[1].kind == QStringLiteral("QMessageBox"));
        EXPECT_TRUE(box.startsWith(QStringLiteral("Error reading file: %1.").arg(path))) << box.toStdString();
        EXPECT_TRUE(box.contains(QString::fromLatin1(row.says))) << box.toStdString();
        if (damaged.line != 0) {
            EXPECT_TRUE(box.contains(QStringLiteral(" line %1").arg(damaged.line))) << box.toStdString();
        }
        EXPECT_TRUE(shown.size() > 2 && shown[2].kind == QStringLiteral("QFileDialog")) << "the chooser offered again";

        const Bytes after = StoreDocument(*doc);
        EXPECT_TRUE(after == before) << FirstDifference(before, after);
        EXPECT_FALSE(doc->IsModified());
        EXPECT_EQ(frame->windowTitle(), caption);
        EXPECT_EQ(doc->GetUndoList().GetCount(), undoSteps);
        EXPECT_EQ(doc->IsXmlDocument(), Xml());
    }
}

INSTANTIATE_TEST_SUITE_P(PrintAndXml, ImportRefusalInProgram, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(info.param == 1 ? "XmlDesign" : "PrintDesign");
                         });

} // namespace

} // namespace import_refusal_in_program_test
