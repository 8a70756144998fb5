// The document's spooled-file tools and insert commands in the program: their
// enabling by document type and clipboard, the explorer's selection as the
// anchor of an insert and the property sheet opened on the new element; the
// questions and choosers they bring are the real ones.

#include "designer/commands/CommandIds.h"
#include "designer/document/DesignerDoc.h"
#include "designer/document/SpooledFile.h"
#include "designer/elements/FormElement.h"
#include "designer/shell/MainFrame.h"
#include "designer/shell/WVDDesignerApp.h"
#include "designer/shell/tests/InProgramSupport.h"
#include "designer/shell/tests/ProgramTestFixture.h"
#include "designer/views/explorer/ExplorerPane.h"
#include "designer/views/explorer/ExplorerTreeCtrl.h"
#include "designer/views/pages/ElementPropertySheet.h"
#include "platform/app/CommandRouter.h"
#include "tests/support/RealDialogs.h"
#include "tests/support/RowNames.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QTest>

#include <algorithm>
#include <ostream>

namespace {

struct InsertRow
{
    const char* name;
    UINT id;
    int type;
    BOOL inDesign;
    BOOL inXml;
    bool opensSheet;
};

const InsertRow kInsertRows[] = {
    {"address", ID_INSERT_ADDRESS, FormElementType::Address, TRUE, TRUE, true},
    {"barcode", ID_INSERT_BARCODE, FormElementType::Barcode, TRUE, FALSE, true},
    {"conditional", ID_INSERT_CONDITIONAL, FormElementType::Conditional, TRUE, TRUE, true},
    {"eraser", ID_INSERT_ERASER, FormElementType::Eraser, TRUE, FALSE, false},
    {"exit parameter", ID_INSERT_EXIT_PARAMETER, FormElementType::ExitParam, TRUE, TRUE, true},
    {"exit program", ID_INSERT_EXIT_PROGRAM, FormElementType::ExitProgram, TRUE, TRUE, true},
    {"image", ID_INSERT_IMAGE, FormElementType::Image, TRUE, FALSE, false},
    {"loop", ID_INSERT_LOOP, FormElementType::Loop, TRUE, TRUE, false},
    {"output device", ID_INSERT_OUTPUT_DEVICE, FormElementType::Output, TRUE, TRUE, true},
    {"remark", ID_INSERT_REMARK, FormElementType::Remark, TRUE, TRUE, true},
    {"resource", ID_INSERT_RESOURCE, FormElementType::Resource, TRUE, FALSE, true},
    {"spooled file", ID_INSERT_SPOOLED_FILE, FormElementType::Source, TRUE, FALSE, false},
    {"static text", ID_INSERT_STATIC_TEXT, FormElementType::Text, TRUE, FALSE, true},
    {"variable", ID_INSERT_VARIABLE, FormElementType::Variable, TRUE, TRUE, true},
    {"xml attribute", ID_INSERT_XML_ATTRIBUTE, FormElementType::XmlAttribute, FALSE, TRUE, true},
    {"xml comment", ID_INSERT_XML_COMMENT, FormElementType::XmlComment, FALSE, TRUE, true},
    {"xml element", ID_INSERT_XML_ELEMENT, FormElementType::XmlElement, FALSE, TRUE, true},
    {"xml instruction", ID_INSERT_XML_INSTRUCTION, FormElementType::XmlInstruction, FALSE, TRUE, true},
};

class SpooledFileCommandsInProgram : public ProgramTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(StartProgram({kSampleDocument}));
        explorer = dynamic_cast<CExplorerPane*>(frame->GetExplorerPane());
        ASSERT_NE(explorer, nullptr);
        sheet = dynamic_cast<CElementPropertySheet*>(frame->ElementPropertySheet());
        ASSERT_NE(sheet, nullptr);
    }

    CCmdUI Query(UINT id) const { return frame->Router().Query(id); }

    void Pick(CFormElement* element)
    {
        explorer->GetTree()->setFocus();
        explorer->GetTree()->SelectCaret(explorer->FindItem(element));
        ASSERT_EQ(frame->GetAnchorElement(), element);
    }

    CExplorerPane* explorer = nullptr;
    CElementPropertySheet* sheet = nullptr;
};

TEST_F(SpooledFileCommandsInProgram, InsertCommandsFollowTheDocumentType)
{
    ASSERT_EQ(doc->GetDocType(), 0);
    for (const InsertRow& row : kInsertRows)
        EXPECT_EQ(Query(row.id).IsEnabled(), row.inDesign) << row.name << " in a spooled-file design";
    ASSERT_TRUE(doc->SetDocType(1));
    for (const InsertRow& row : kInsertRows)
        EXPECT_EQ(Query(row.id).IsEnabled(), row.inXml) << row.name << " in an XML document";
}

TEST_F(SpooledFileCommandsInProgram, EachInsertMakesItsKindAndOpensTheSheetForTheMarkedOnes)
{
    for (const InsertRow& row : kInsertRows) {
        // An image asks for its file (below); the kinds of the other type are off.
        if (!row.inDesign || row.type == FormElementType::Image)
            continue;
        SCOPED_TRACE(row.name);
        sheet->HideSheet();
        const qsizetype before = doc->GetElementList().GetCount();
        ASSERT_TRUE(frame->ExecuteCommand(row.id));
        ASSERT_EQ(doc->GetElementList().GetCount(), before + 1);
        CFormElement* made = nullptr;
        for (CObject* object : doc->GetElementList())
            if (static_cast<CFormElement*>(object)->GetType() == row.type
                && static_cast<CFormElement*>(object)->IsSelected())
                made = static_cast<CFormElement*>(object);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(sheet->IsShown(), row.opensSheet ? TRUE : FALSE);
        if (row.opensSheet) {
            EXPECT_EQ(sheet->GetElement(), made);
            // Page 1, the element's own, where the sheet has one.
            EXPECT_EQ(sheet->GetActiveIndex(), std::min(1, sheet->GetPageCount() - 1));
        }
        made->Select(FALSE);
    }
}

TEST_F(SpooledFileCommandsInProgram, AVariableInsertedWithALoopSelectedGoesIntoTheLoop)
{
    ASSERT_TRUE(frame->ExecuteCommand(ID_INSERT_LOOP));
    CFormElement* loop = nullptr;
    for (CObject* object : doc->GetElementList())
        if (static_cast<CFormElement*>(object)->GetType() == FormElementType::Loop)
            loop = static_cast<CFormElement*>(object);
    ASSERT_NE(loop, nullptr);
    EXPECT_FALSE(sheet->IsShown());
    ASSERT_NO_FATAL_FAILURE(Pick(loop));

    ASSERT_TRUE(frame->ExecuteCommand(ID_INSERT_VARIABLE));

    CFormElement* variable = sheet->GetElement();
    ASSERT_NE(variable, nullptr);
    EXPECT_EQ(variable->GetType(), FormElementType::Variable);
    EXPECT_EQ(variable->GetParent(), loop);
    EXPECT_TRUE(sheet->IsShown());
    EXPECT_EQ(sheet->GetActiveIndex(), 1);
}

// An image is inserted from the file chosen in the real chooser, which
// opens in the image folder (made on first use).
TEST_F(SpooledFileCommandsInProgram, AnImageIsInsertedFromTheFileChosen)
{
    const QString images = env.folder.filePath(QStringLiteral("images"));
    app->GetPreferences().DefaultImageDirectory = images;
    const QString logo = env.folder.filePath(QStringLiteral("logo.png"));
    QImage picture(32, 16, QImage::Format_RGB32);
    picture.fill(Qt::darkBlue);
    ASSERT_TRUE(picture.save(logo));
    const qsizetype before = doc->GetElementList().GetCount();

    RealDialogs dialogs;
    dialogs.Answer(DialogAnswer::ChooseFile(logo));
    ASSERT_TRUE(frame->ExecuteCommand(ID_INSERT_IMAGE));
    dialogs.Settle();

    ASSERT_EQ(dialogs.Count(), 1) << ::testing::PrintToString(dialogs.Shown());
    EXPECT_EQ(dialogs.Shown()[0].kind, QStringLiteral("QFileDialog"));
    EXPECT_EQ(dialogs.Shown()[0].title, QStringLiteral("Open Image"));
    EXPECT_EQ(QDir(dialogs.Shown()[0].folder), QDir(images));
    ASSERT_EQ(doc->GetElementList().GetCount(), before + 1);
    const auto made = std::find_if(doc->GetElementList().begin(), doc->GetElementList().end(), [](CObject* object) {
        const auto* element = static_cast<CFormElement*>(object);
        return element->GetType() == FormElementType::Image && element->IsSelected();
    });
    EXPECT_NE(made, doc->GetElementList().end());
}

const QString kReplaceLink = QStringLiteral(
    "Replace current page.\nReplace the text of the current Spooled File page with the contents of the clipboard.");
const QString kAddLink =
    QStringLiteral("Add a new page\nAdd a new page at the end of the Spooled File, containing the contents of the "
                   "clipboard.");

struct PasteCase
{
    const char* name;
    DialogAnswer answer;
    bool onNewPage; // else the current page is replaced
};

void PrintTo(const PasteCase& c, std::ostream* os)
{
    *os << c.name;
}

class PasteChoice : public SpooledFileCommandsInProgram, public ::testing::WithParamInterface<PasteCase>
{};

// Paste is offered while the clipboard holds text, and asks whether the
// text replaces the current page or goes on a new one at the end; the
// question has no Cancel, so Escape leaves it up.
TEST_P(PasteChoice, PutsTheClipboardWhereTheUserChose)
{
    const PasteCase& c = GetParam();
    QGuiApplication::clipboard()->clear();
    EXPECT_FALSE(Query(ID_FILE_SPOOL_PASTE_FROM_CLIPBOARD).IsEnabled());
    auto* image = new QMimeData;
    image->setImageData(QImage(4, 4, QImage::Format_RGB32));
    QGuiApplication::clipboard()->setMimeData(image);
    EXPECT_FALSE(Query(ID_FILE_SPOOL_PASTE_FROM_CLIPBOARD).IsEnabled());
    QGuiApplication::clipboard()->setText(QStringLiteral("PASTED LINE\r\n"));
    ASSERT_TRUE(Query(ID_FILE_SPOOL_PASTE_FROM_CLIPBOARD).IsEnabled());

    CSpooledFile* spool = doc->GetSpooledFile();
    const int pages = spool->GetPageCount();
    const int current = spool->GetCurrentPageNumber();
    RealDialogs dialogs;
    dialogs.Answer(c.answer);
    ASSERT_TRUE(frame->ExecuteCommand(ID_FILE_SPOOL_PASTE_FROM_CLIPBOARD));
    dialogs.Settle();

    ASSERT_EQ(dialogs.Count(), 1);
    const ShownDialog choice = dialogs.Shown()[0];
    EXPECT_EQ(choice.title, QStringLiteral("Replace Spooled File Text"));
    EXPECT_TRUE(
        choice.text.contains(QStringLiteral("Would you like to replace the text of the current Spooled File page ?")))
        << choice.text.toStdString();
    EXPECT_EQ(choice.buttons, (QStringList{kReplaceLink, kAddLink})) << choice.buttons.join(u'|').toStdString();
    EXPECT_EQ(spool->GetPageCount(), pages + (c.onNewPage ? 1 : 0));
    EXPECT_EQ(spool->GetCurrentPageNumber(), c.onNewPage ? pages + 1 : current);
    EXPECT_EQ(spool->GetCurrentPageLines()->GetAt(1), QStringLiteral("PASTED LINE"));
    EXPECT_TRUE(doc->IsModified());

    // Copy puts it back as the program's own text.
    QGuiApplication::clipboard()->clear();
    ASSERT_TRUE(frame->ExecuteCommand(ID_FILE_SPOOL_COPY_TO_CLIPBOARD));
    EXPECT_TRUE(QGuiApplication::clipboard()->text().contains(QStringLiteral("PASTED LINE\r\n")));
    QGuiApplication::clipboard()->clear();
}

const PasteCase kPasteCases[] = {
    {"Add a new page clicked", DialogAnswer::Button(kAddLink), true},
    {"Alt A adds a new page", DialogAnswer::Key(Qt::Key_A, Qt::AltModifier), true},
    {"Replace current page clicked", DialogAnswer::Button(kReplaceLink), false},
    {"Alt R replaces", DialogAnswer::Key(Qt::Key_R, Qt::AltModifier), false},
    {"Enter takes the replacement", DialogAnswer::Key(Qt::Key_Return), false},
    {"Escape leaves the question up", DialogAnswer::Key(Qt::Key_Escape).ThenKey(Qt::Key_A, Qt::AltModifier), true},
};

INSTANTIATE_TEST_SUITE_P(Choices, PasteChoice, ::testing::ValuesIn(kPasteCases), NamedByRow);

TEST_F(SpooledFileCommandsInProgram, DeleteCurrentPageAndFileData)
{
    CSpooledFile* spool = doc->GetSpooledFile();
    const int pages = spool->GetPageCount();
    ASSERT_GE(pages, 1);
    EXPECT_TRUE(Query(ID_FILE_SPOOL_DELETE_PAGE).IsEnabled());
    ASSERT_TRUE(frame->ExecuteCommand(ID_FILE_SPOOL_DELETE_PAGE));
    EXPECT_EQ(spool->GetPageCount(), pages - 1);
    EXPECT_TRUE(doc->IsModified());

    spool->GetLoadedIdentity().Clear();
    EXPECT_FALSE(Query(ID_VIEW_SPOOLED_FILE_INFO).IsEnabled());
    spool->GetLoadedIdentity().SetFileName(QStringLiteral("QSYSPRT"));
    EXPECT_TRUE(Query(ID_VIEW_SPOOLED_FILE_INFO).IsEnabled());
}

// Load from PC is always offered; its chooser opens in the spooled-file
// folder (made on first use) and loads the file chosen, or nothing.
TEST_F(SpooledFileCommandsInProgram, LoadingASpooledFileFromThisComputerIsAlwaysOffered)
{
    EXPECT_TRUE(Query(ID_EDIT_OPEN_LOCAL_SPOOLED_FILE).IsEnabled());
    const QString spooled = env.folder.filePath(QStringLiteral("spooled"));
    app->GetPreferences().DefaultSpooledFileDirectory = spooled;
    const int pages = doc->GetSpooledFile()->GetPageCount();
    ASSERT_GT(pages, 1);
    {
        RealDialogs dialogs;
        dialogs.Answer(DialogAnswer::Key(Qt::Key_Escape));
        ASSERT_TRUE(frame->ExecuteCommand(ID_EDIT_OPEN_LOCAL_SPOOLED_FILE));
        dialogs.Settle();
        ASSERT_EQ(dialogs.Count(), 1);
        EXPECT_EQ(dialogs.Shown()[0].kind, QStringLiteral("QFileDialog"));
        EXPECT_EQ(dialogs.Shown()[0].title, QStringLiteral("Open Spooled File"));
        EXPECT_EQ(QDir(dialogs.Shown()[0].folder), QDir(spooled));
        EXPECT_EQ(doc->GetSpooledFile()->GetPageCount(), pages);
        EXPECT_FALSE(doc->IsModified());
    }

    const QString text = QDir(spooled).filePath(QStringLiteral("invoice.txt"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(KWVD_SOURCE_DIR "/samples/sample-spool.txt"), text));
    RealDialogs dialogs;
    dialogs.Answer(DialogAnswer::ChooseFile(text));
    ASSERT_TRUE(frame->ExecuteCommand(ID_EDIT_OPEN_LOCAL_SPOOLED_FILE));
    dialogs.Settle();
    EXPECT_EQ(dialogs.Count(), 1) << ::testing::PrintToString(dialogs.Shown());
    const CStringArray* lines = doc->GetSpooledFile()->GetCurrentPageLines();
    ASSERT_NE(lines, nullptr);
    QStringList page;
    for (qsizetype i = 0; i < lines->GetCount(); ++i)
        page << lines->GetAt(i);
    EXPECT_TRUE(page.join(u'\n').contains(QStringLiteral("ACME PARTS LTD"))) << page.join(u'\n').toStdString();
    EXPECT_TRUE(doc->IsModified());
}

} // namespace
