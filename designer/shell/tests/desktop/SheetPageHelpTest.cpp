// F1 on the element property sheet, in the running designer under a real
// window manager, with its shipped help page: on every page of every kind
// of element, with the keyboard where the sheet left it, on a field of the
// page or on the page's tab, help opens at the page's own topic, not at the
// main window's. The
// sheet is a tool window, whose keys Qt lends to the main window's
// shortcuts, F1 among them.

#include "designer/commands/CommandIds.h"
#include "designer/document/DesignerDoc.h"
#include "designer/elements/FormElement.h"
#include "designer/shell/MainFrame.h"
#include "designer/shell/WVDDesignerApp.h"
#include "designer/shell/tests/InProgramSupport.h"
#include "designer/shell/tests/ProgramTestFixture.h"
#include "designer/views/explorer/ExplorerPane.h"
#include "designer/views/explorer/ExplorerTreeCtrl.h"
#include "designer/views/pages/ElementPropPage.h"
#include "designer/views/pages/ElementPropertySheet.h"
#include "platform/help/HelpWindow.h"
#include "tests/support/DesktopLane.h"
#include "tests/support/HelpPagesShown.h"

#include <QApplication>
#include <QFile>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const QString kHelpFile = QStringLiteral(KWVD_SOURCE_DIR "/designer/shell/help/index.html");

class SheetPageHelp : public ProgramTest
{
protected:
    void StartOn(const QStringList& arguments)
    {
        ASSERT_TRUE(InDesktopLane()) << "run through tests/desktop/run-in-desktop";
        CWVDDesignerApp::Environment e = QuietEnvironment(env);
        e.helpFile = kHelpFile;
        ASSERT_NO_FATAL_FAILURE(StartProgramIn(e, arguments, QSize(900, 700)));
        ASSERT_TRUE(WaitUntilActive(frame)) << "the window manager never activated the main window";
        explorer = dynamic_cast<CExplorerPane*>(frame->GetExplorerPane());
        ASSERT_NE(explorer, nullptr);
        QFile page(kHelpFile);
        ASSERT_TRUE(page.open(QIODevice::ReadOnly));
        helpText = page.readAll();
    }

    // F1 on every page of the element's sheet, with the keyboard first in
    // the page, then on its tab.
    void F1OnEveryPageOf(CFormElement* element)
    {
        ASSERT_NE(element, nullptr);
        const std::string kind = FormElementType::DisplayName(element->GetType()).toStdString();
        ActivateAsUser(frame);
        ASSERT_TRUE(WaitUntilActive(frame));
        explorer->GetTree()->setFocus();
        explorer->GetTree()->SelectCaret(explorer->FindItem(element));
        auto* sheet = dynamic_cast<CElementPropertySheet*>(frame->ElementPropertySheet());
        ASSERT_NE(sheet, nullptr);
        ASSERT_EQ(sheet->GetElement(), element) << kind;
        // Pinned, the sheet stays while help has the keyboard.
        if (!sheet->IsPinned())
            sheet->TogglePin();
        for (int index = 0; index < sheet->GetPageCount(); ++index) {
            const UINT pageId = sheet->GetPage(index)->GetDialogId();
            const QString topic = QStringLiteral("topic-%1").arg(CWVDDesignerApp::kDialogHelpBase + pageId);
            SCOPED_TRACE(kind + ", page " + sheet->GetPage(index)->GetTitle().toStdString() + " (" + topic.toStdString()
                         + ")");
            EXPECT_TRUE(helpText.contains("id=\"" + topic.toUtf8() + '"')) << "the help has no topic for the page";
            // Where the keyboard is: as the sheet came up, in a field of
            // the page, on the page's tab.
            enum class Keyboard {
                AsShown,
                Field,
                Tab
            };
            // In CI each page takes one of them, turned by the page;
            // KWVD_HELP_SWEEP=full takes all three on every page.
            std::vector<Keyboard> keyboards{Keyboard::AsShown, Keyboard::Field, Keyboard::Tab};
            if (qEnvironmentVariable("KWVD_HELP_SWEEP") != QLatin1String("full")) {
                const int turn = m_pagesSeen++ + qEnvironmentVariableIntValue("KWVD_HELP_SWEEP_SEED");
                keyboards = {keyboards[static_cast<std::size_t>(turn) % keyboards.size()]};
            }
            for (const Keyboard keyboard : keyboards) {
                const bool onTab = keyboard == Keyboard::Tab;
                HelpPagesShown help;
                ActivateAsUser(frame);
                ASSERT_TRUE(WaitUntilActive(frame));
                ASSERT_TRUE(frame->ExecuteCommand(ID_EDIT_PROPERTIES));
                sheet->SetActivePageIndex(index);
                QWidget* window = sheet->GetWidget();
                // A pinned sheet already shown stays where the keyboard is
                // not: the user clicks into it.
                ActivateAsUser(window);
                ASSERT_TRUE(WaitUntilActive(window)) << "the window manager never activated the property sheet";
                auto* tabs = window->findChild<QTabWidget*>();
                ASSERT_NE(tabs, nullptr);
                QWidget* field = tabs->currentWidget();
                while (field != nullptr && keyboard == Keyboard::Field) {
                    field = field->nextInFocusChain();
                    if (field == tabs->currentWidget() || field->focusPolicy() & Qt::TabFocus)
                        break;
                }
                if (onTab || field == nullptr || !tabs->currentWidget()->isAncestorOf(field))
                    field = tabs->tabBar();
                if (keyboard == Keyboard::AsShown)
                    field = QApplication::focusWidget();
                else
                    field->setFocus(Qt::TabFocusReason);
                const LandedKeys f1 = PressKey(QStringLiteral("F1"));
                EXPECT_TRUE(f1.delivered) << "F1 went to no window of ours";
                ASSERT_TRUE(QTest::qWaitFor([] { return kwvd::ShownHelpWindow() != nullptr; }, 5000))
                    << "F1 on " << Describe(field) << " opened no help";
                EXPECT_EQ(kwvd::ShownHelpWindow()->CurrentAnchor().toStdString(), topic.toStdString())
                    << "F1 with the keyboard on " << Describe(field);
            }
        }
    }

    CFormElement* NewElement(int type)
    {
        CDocChangeGuard change(doc);
        CFormElement* element = doc->CreateNewElement(type, PaneSide::Output, kwvd::Rect(), nullptr);
        EXPECT_NE(element, nullptr) << FormElementType::DisplayName(type).toStdString();
        return element;
    }

    CExplorerPane* explorer = nullptr;
    QByteArray helpText;
    int m_pagesSeen = 0;
};

TEST_F(SheetPageHelp, F1OnEveryPageOfASpooledFileDesignsElementsOpensThePagesTopic)
{
    ASSERT_NO_FATAL_FAILURE(StartOn({kSampleDocument}));
    for (const int type :
         {FormElementType::Source, FormElementType::Eraser, FormElementType::Text, FormElementType::Loop,
          FormElementType::Conditional, FormElementType::Image, FormElementType::Output, FormElementType::ExitProgram,
          FormElementType::ExitParam, FormElementType::Variable, FormElementType::Address, FormElementType::Remark,
          FormElementType::Barcode, FormElementType::Resource})
        ASSERT_NO_FATAL_FAILURE(F1OnEveryPageOf(NewElement(type)));
}

// The sheet first opened by a double click on an image in the explorer
// shows the image's own page, while the keyboard may stay on the General
// page it made first: F1 is about the page shown.
TEST_F(SheetPageHelp, F1AfterADoubleClickOnAnElementOpensThePageShown)
{
    ASSERT_NO_FATAL_FAILURE(StartOn({kSampleDocument}));
    CFormElement* logo = nullptr;
    for (CObject* object : doc->GetElementList())
        if (static_cast<CFormElement*>(object)->GetType() == FormElementType::Image)
            logo = static_cast<CFormElement*>(object);
    ASSERT_NE(logo, nullptr) << "the sample has no image";
    auto* tree = explorer->GetTree();
    QTreeWidgetItem* item = CExplorerTreeCtrl::FromItem(explorer->FindItem(logo));
    ASSERT_NE(item, nullptr);
    tree->scrollToItem(item);
    const QPoint at = tree->viewport()->mapToGlobal(tree->visualItemRect(item).center());
    QStringList doubleClick = desktop_lane_detail::ClickAt(at);
    doubleClick << QStringLiteral("click") << QStringLiteral("1");
    ASSERT_TRUE(desktop_lane_detail::RunXdotool(doubleClick));
    auto* sheet = dynamic_cast<CElementPropertySheet*>(frame->ElementPropertySheet());
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([sheet] { return sheet->GetWidget()->isVisible(); }, 5000)) << "no property sheet";
    ASSERT_TRUE(WaitUntilActive(sheet->GetWidget())) << "the window manager never activated the property sheet";
    ASSERT_EQ(sheet->GetElement(), logo);
    const QString topic =
        QStringLiteral("topic-%1")
            .arg(CWVDDesignerApp::kDialogHelpBase + sheet->GetPage(sheet->GetActiveIndex())->GetDialogId());
    HelpPagesShown help;
    const LandedKeys f1 = PressKey(QStringLiteral("F1"));
    EXPECT_TRUE(f1.delivered) << "F1 went to no window of ours";
    ASSERT_TRUE(QTest::qWaitFor([] { return kwvd::ShownHelpWindow() != nullptr; }, 5000)) << "F1 opened no help";
    EXPECT_EQ(kwvd::ShownHelpWindow()->CurrentAnchor().toStdString(), topic.toStdString())
        << "F1 with the keyboard on " << Describe(f1.Last()) << ", page "
        << sheet->GetPage(sheet->GetActiveIndex())->GetTitle().toStdString() << " shown";
}

TEST_F(SheetPageHelp, F1OnEveryPageOfAnXmlDocumentsElementsOpensThePagesTopic)
{
    ASSERT_NO_FATAL_FAILURE(StartOn({}));
    ASSERT_TRUE(frame->ExecuteCommand(ID_FILE_NEW_XML));
    doc = app->GetDocument();
    ASSERT_TRUE(doc->IsXmlDocument());
    for (const int type : {FormElementType::XmlElement, FormElementType::XmlAttribute, FormElementType::XmlComment,
                           FormElementType::XmlInstruction})
        ASSERT_NO_FATAL_FAILURE(F1OnEveryPageOf(NewElement(type)));
}

} // namespace
