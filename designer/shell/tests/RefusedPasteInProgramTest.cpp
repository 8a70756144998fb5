// Ctrl+V of what the design's type does not take, in either pane and in the
// explorer: nothing is pasted, and nothing says otherwise: the same bytes
// saved, no "*" in the title, no Undo step.

#include "designer/commands/CommandIds.h"
#include "designer/document/DesignerDoc.h"
#include "designer/document/ServerItem.h"
#include "designer/elements/FormElement.h"
#include "designer/shell/MainFrame.h"
#include "designer/shell/WVDDesignerApp.h"
#include "designer/shell/tests/ProgramTestFixture.h"
#include "designer/views/explorer/ExplorerPane.h"
#include "designer/views/explorer/ExplorerTreeCtrl.h"
#include "tests/support/JvxDocumentFixture.h"
#include "tests/support/RealDialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QTest>

#include <string>
#include <tuple>
#include <vector>

namespace refused_paste_in_program_test {

namespace {

using T = FormElementType;

class RefusedPasteInProgram : public ProgramTest, public ::testing::WithParamInterface<bool>
{
protected:
    bool Xml() const { return GetParam(); }

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(StartProgram({}, QSize(1100, 700), QStringLiteral(KWVD_MERROW2_STUB_DIR)));
        if (Xml()) {
            RealDialogs dialogs;
            app->OnFileNew(1);
            dialogs.Settle();
        }
        doc = app->GetDocument();
        ASSERT_EQ(doc->IsXmlDocument(), Xml() ? TRUE : FALSE);
        {
            CDocChangeGuard change(doc);
            ASSERT_NE(doc->CreateNewElement(T::Variable, 0, kwvd::Rect(8, 16, 80, 48), nullptr), nullptr);
        }
        ASSERT_TRUE(doc->OnSaveDocument(env.folder.filePath(QStringLiteral("design.wvd"))));
        doc->SetModifiedFlag(FALSE);
    }
};

TEST_P(RefusedPasteInProgram, LeavesNoMark)
{
    // What another design of the other type copied: a kind of its own, with
    // a child of its own kind.
    CDesignerDoc other;
    ASSERT_TRUE(other.OnNewDocument());
    other.SetDocType(Xml() ? 0 : 1);
    CFormElement* copied = nullptr;
    {
        CDocChangeGuard change(&other);
        const kwvd::Rect box(8, 16, 80, 48);
        copied = other.CreateNewElement(Xml() ? T::Text : T::XmlElement, 0, box, nullptr);
        ASSERT_NE(copied, nullptr);
        if (!Xml()) {
            ASSERT_NE(other.CreateNewElement(T::XmlComment, 0, box, copied), nullptr);
        }
    }

    const Bytes before = StoreDocument(*doc);
    const auto undoSteps = doc->GetUndoList().GetCount();
    const QString caption = frame->windowTitle();
    const qsizetype elements = doc->GetElementList().GetCount();
    auto* explorer = dynamic_cast<CExplorerPane*>(frame->GetExplorerPane());
    ASSERT_NE(explorer, nullptr);
    // Each copied where the user copies for it: a pane takes its own format.
    const std::tuple<QWidget*, CServerItem::Format, const char*> targets[] = {
        {frame->GetPaneView(0), CServerItem::SrcFormat, "input pane"},
        {frame->GetPaneView(1), CServerItem::DestFormat, "output pane"},
        {explorer->GetTree(), CServerItem::ExplFormat, "explorer"},
    };
    for (const auto& [target, format, name] : targets) {
        SCOPED_TRACE(name);
        ASSERT_NE(target, nullptr);
        {
            CServerItem item(&other, format, {copied}, nullptr);
            item.SetWithChildren(TRUE);
            ASSERT_TRUE(item.CopyToClipboard());
        }
        // The user clicks into the main window's pane or explorer.
        frame->activateWindow();
        QApplication::setActiveWindow(frame);
        target->setFocus(Qt::MouseFocusReason);
        QCoreApplication::processEvents();
        frame->UpdateCommandUI();
        // Greyed as the Insert command of the kind is.
        EXPECT_FALSE(frame->GetAction(ID_EDIT_PASTE)->isEnabled());
        env.prompts->ClearRecorded();
        QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier);
        QCoreApplication::processEvents();

        EXPECT_TRUE(env.prompts->Recorded().empty());
        EXPECT_EQ(doc->GetElementList().GetCount(), elements);
        const Bytes after = StoreDocument(*doc);
        EXPECT_TRUE(after == before) << FirstDifference(before, after);
        EXPECT_FALSE(doc->IsModified());
        EXPECT_EQ(frame->windowTitle(), caption);
        EXPECT_EQ(doc->GetUndoList().GetCount(), undoSteps);
    }
    QGuiApplication::clipboard()->clear();
    other.OnCloseDocument();
}

// A clipboard that holds kinds of both types: Paste is offered, what the
// design takes is pasted, and the user is told how many were left out.
TEST_P(RefusedPasteInProgram, APartlyRefusedPasteSaysWhatWasLeftOut)
{
    CDesignerDoc other;
    ASSERT_TRUE(other.OnNewDocument());
    other.SetDocType(Xml() ? 0 : 1);
    std::vector<CFormElement*> copied;
    {
        CDocChangeGuard change(&other);
        const kwvd::Rect box(8, 16, 80, 48);
        // Both types take a Conditional; the other is the other type's.
        copied.push_back(other.CreateNewElement(T::Conditional, 0, box, nullptr));
        copied.push_back(other.CreateNewElement(Xml() ? T::Text : T::XmlComment, 0, box, nullptr));
        ASSERT_TRUE(copied[0] != nullptr && copied[1] != nullptr);
    }
    auto* explorer = dynamic_cast<CExplorerPane*>(frame->GetExplorerPane());
    ASSERT_NE(explorer, nullptr);
    // Each copied where the user copies for it: a pane takes its own format.
    const std::tuple<QWidget*, CServerItem::Format, const char*> targets[] = {
        {frame->GetPaneView(1), CServerItem::DestFormat, "output pane"},
        {explorer->GetTree(), CServerItem::ExplFormat, "explorer"},
    };
    for (const auto& [target, format, name] : targets) {
        SCOPED_TRACE(name);
        ASSERT_NE(target, nullptr);
        {
            CServerItem item(&other, format, copied, nullptr);
            ASSERT_TRUE(item.CopyToClipboard());
        }
        const qsizetype elements = doc->GetElementList().GetCount();
        // The user clicks into the main window's pane or explorer.
        frame->activateWindow();
        QApplication::setActiveWindow(frame);
        target->setFocus(Qt::MouseFocusReason);
        QCoreApplication::processEvents();
        frame->UpdateCommandUI();
        EXPECT_TRUE(frame->GetAction(ID_EDIT_PASTE)->isEnabled());
        env.prompts->ClearRecorded();
        QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier);
        QCoreApplication::processEvents();

        EXPECT_EQ(doc->GetElementList().GetCount(), elements + 1) << "the Conditional alone";
        ASSERT_EQ(env.prompts->Recorded().size(), 1u);
        EXPECT_EQ(env.prompts->Recorded()[0].text,
                  QStringLiteral("1 of the elements on the clipboard were not pasted: %1 does not hold their kinds.")
                      .arg(Xml() ? QStringLiteral("an XML design") : QStringLiteral("a print design")));
        EXPECT_TRUE(doc->IsModified());
    }
    QGuiApplication::clipboard()->clear();
    other.OnCloseDocument();
}

INSTANTIATE_TEST_SUITE_P(PrintAndXml, RefusedPasteInProgram, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "XmlDesign" : "PrintDesign");
                         });

} // namespace

} // namespace refused_paste_in_program_test
