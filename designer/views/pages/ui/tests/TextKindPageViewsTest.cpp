// The spooled-file, text, Loop, Conditional and Remark pages in the real
// sheet window, offscreen: the notifications their widgets send and the
// focus rules. That every control is there is
// PageViewsShowTheirControlsTest's.

#include "designer/views/pages/ui/tests/OwnPageSheetFixture.h"

#include "designer/elements/FormConditionalElement.h"
#include "designer/elements/FormLoopElement.h"
#include "designer/elements/FormRemarkElement.h"
#include "designer/elements/FormSourceElement.h"
#include "designer/elements/FormTextElement.h"
#include "designer/views/pages/ConditionalPropPage.h"
#include "designer/views/pages/LoopPropPage.h"
#include "designer/views/pages/RemarkPropPage.h"
#include "designer/views/pages/SourceTextPropPages.h"
#include "designer/views/pages/ui/ElementPropertySheetWnd.h"
#include "platform/ui/qt/UpDownControl.h"
#include "tests/support/DialogControlFinder.h"
#include "tests/support/ScriptedDesignerServices.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <algorithm>

#include <functional>
#include <ostream>

namespace text_kind_page_views_test {

namespace {

// Hands a selection hint to the sheet as the main frame does.
class SelectionRoute : public DocumentChangeListener
{
public:
    explicit SelectionRoute(CElementPropertySheet& sheet) : m_sheet(sheet) {}
    void OnDocumentChanged(LPARAM hint, const void*, CObject* element) override
    {
        if (hint == DocumentHint::SelectionChanged)
            m_sheet.SetElement(dynamic_cast<CFormElement*>(element));
    }

private:
    CElementPropertySheet& m_sheet;
};

class TextKindSheetTest : public OwnPageSheetTest
{
protected:
    TextKindSheetTest() { Doc().AddChangeListener(&route); }
    ~TextKindSheetTest() override { Doc().RemoveChangeListener(&route); }

    CFormTextElement* StaticText(const QString& text, const kwvd::Rect& cells)
    {
        auto* element = static_cast<CFormTextElement*>(Make(FormElementType::Text, cells));
        CDocChangeGuard change(&Doc());
        element->SetText(text);
        return element;
    }

    SelectionRoute route{*shown};
};

// ---------------------------------------------------------------- notifications

using Source = CSourcePropPage;
using Text = CTextPropPage;
using Loop = CLoopPropPage;
using Cond = CConditionalPropPage;

TEST_F(TextKindSheetTest, SpooledFileWidgetsReachTheElement)
{
    CFormElement* loop = Make(FormElementType::Loop, In(1, 1, 41, 10), nullptr, PaneSide::Input);
    auto* section =
        static_cast<CFormSourceElement*>(Make(FormElementType::Source, In(4, 1, 28, 3), loop, PaneSide::Input));
    QWidget* view = ShowOwnPage(section);
    auto* group = RequireDialogControl<QGroupBox>(view, Source::IDC_POSITION_GROUP);
    EXPECT_EQ(group->title(), QStringLiteral("Position (Relative)"));
    auto* force = RequireDialogControl<QCheckBox>(view, Source::IDC_FORCE_ABSOLUTE);
    ASSERT_TRUE(force->isEnabled());
    force->click();
    EXPECT_TRUE(section->IsSourceAbsolute());
    EXPECT_EQ(group->title(), QStringLiteral("Position (Absolute)"));

    RequireDialogControl<QCheckBox>(view, Source::IDC_ALIGN)->click();
    EXPECT_TRUE(section->GetAlignToGrid());

    auto* width = RequireDialogControl<QLineEdit>(view, Source::IDC_WIDTH);
    width->setFocus();
    width->selectAll();
    QTest::keyClicks(width, QStringLiteral("99"));
    EXPECT_EQ(width->text(), QString::number(static_cast<CSourcePropPage*>(shown->GetPage(1))->Data().width));
    EXPECT_EQ(section->SourceRect().right, Input().GetPixelWidth()) << "cut to the page";
    EXPECT_EQ(RequireDialogControl<CUpDownControl>(view, Source::IDC_HEIGHT_SPIN)->Maximum(),
              Input().GetPixelHeight() / Input().GetCellHeight());

    // The font button opens the dialog with the sheet kept.
    bool opened = false;
    {
        ScriptedDesignerServices services;
        services.fontDialog = [&](CFontManager&, FontDialogRun&) -> BOOL {
            opened = shown->IsBusy();
            return FALSE;
        };
        RequireDialogControl<QPushButton>(view, Source::IDC_FONT)->click();
    }
    EXPECT_TRUE(opened);
    EXPECT_FALSE(shown->IsBusy());
}

TEST_F(TextKindSheetTest, TypingTheTextAppliesAtEveryKeystroke)
{
    CFormTextElement* text = StaticText(QString(), Cells(5, 5, 6, 6));
    QWidget* view = ShowOwnPage(text);
    Window().activateWindow();
    (void)QTest::qWaitForWindowActive(&Window());
    auto* edit = RequireDialogControl<QLineEdit>(view, Text::IDC_TEXT);
    edit->setFocus();
    const qsizetype steps = UndoSteps();
    QTest::keyClicks(edit, QStringLiteral("Net"));
    EXPECT_EQ(text->GetText(), QStringLiteral("Net"));
    EXPECT_EQ(text->GetDescription(), QStringLiteral("Net"));
    EXPECT_EQ(UndoSteps(), steps + 1) << "the keys of one edit are one step";
    EXPECT_EQ(edit->cursorPosition(), 3);
}

TEST_F(TextKindSheetTest, TextPageTakesTheFocusButNotFromAPane)
{
    QWidget main;
    auto* pane = new QLineEdit(&main);
    main.show();
    CFormTextElement* first = StaticText(QStringLiteral("Total"), Cells(5, 5, 6, 6));
    CFormTextElement* second = StaticText(QStringLiteral("Tax"), Cells(5, 8, 6, 9));

    // Activated inside the shown sheet: the focus goes into the text edit.
    QWidget* view = ShowOwnPage(first);
    Window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Window()));
    shown->SetActivePageIndex(0);
    shown->SetActivePageIndex(1);
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), RequireDialogControl<QLineEdit>(view, Text::IDC_TEXT));

    // A pane selects another element: the page is rebuilt and activated,
    // the focus stays in the pane.
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    pane->setFocus();
    shown->SetElement(second);
    QCoreApplication::processEvents();
    EXPECT_EQ(shown->GetActiveIndex(), 1);
    EXPECT_TRUE(pane->hasFocus());
}

TEST_F(TextKindSheetTest, LoopBoxesDriveTheHeight)
{
    auto* loop = static_cast<CFormLoopElement*>(Make(FormElementType::Loop, In(1, 3, 41, 7), nullptr, PaneSide::Input));
    QWidget* view = ShowOwnPage(loop);
    auto* endOfPage = RequireDialogControl<QCheckBox>(view, Loop::IDC_END_OF_PAGE);
    auto* endOfDocument = RequireDialogControl<QCheckBox>(view, Loop::IDC_END_OF_DOCUMENT);
    auto* height = RequireDialogControl<QLineEdit>(view, Loop::IDC_HEIGHT);
    endOfDocument->click();
    endOfPage->click();
    EXPECT_EQ(loop->GetLoopMode(), LoopMode::ToPageEnd);
    EXPECT_TRUE(endOfPage->isChecked());
    EXPECT_FALSE(endOfDocument->isChecked());
    EXPECT_FALSE(height->isEnabled());
    EXPECT_FALSE(RequireDialogControl<CUpDownControl>(view, Loop::IDC_HEIGHT_SPIN)->isEnabled());
    endOfPage->click();
    EXPECT_EQ(loop->GetLoopMode(), LoopMode::FixedHeight);
    EXPECT_TRUE(height->isEnabled());
}

TEST_F(TextKindSheetTest, SubjectChangeRefreshesThePageUnderItsOwnHandler)
{
    auto* conditional = static_cast<CFormConditionalElement*>(
        Make(FormElementType::Conditional, In(4, 1, 28, 2), nullptr, PaneSide::Input));
    QWidget* view = ShowOwnPage(conditional);
    CElementPropPage* page = shown->GetPage(1);
    auto* subject = RequireDialogControl<QComboBox>(view, Cond::IDC_SUBJECT);
    auto* column = RequireDialogControl<QLineEdit>(view, Cond::IDC_COLUMN);
    ASSERT_EQ(subject->currentText(), QStringLiteral("POSITION"));
    ASSERT_TRUE(column->isEnabled());

    // The user picks "PAGE": SelectionChanged tells the sheet its element again.
    subject->setCurrentIndex(1);
    emit subject->activated(1);
    EXPECT_EQ(conditional->GetSubject(), QStringLiteral("PAGE"));
    EXPECT_EQ(shown->GetPage(1), page) << "refreshed, not rebuilt";
    EXPECT_EQ(subject->currentText(), QStringLiteral("PAGE"));
    EXPECT_FALSE(column->isEnabled());
    EXPECT_FALSE(RequireDialogControl<QLineEdit>(view, Cond::IDC_WIDTH)->isEnabled());

    auto* type = RequireDialogControl<QComboBox>(view, Cond::IDC_OPERATOR);
    type->setCurrentIndex(5);
    emit type->activated(5);
    EXPECT_EQ(conditional->GetOperator(), ConditionalOperator::LessOrEqual);

    subject->setCurrentIndex(0);
    emit subject->activated(0);
    EXPECT_TRUE(column->isEnabled());
    SavePicture("conditional-position");
}

TEST_F(TextKindSheetTest, TabbingIntoTheRemarkLeavesTheCaretAtTheEnd)
{
    auto* remark = static_cast<CFormRemarkElement*>(Make(FormElementType::Remark, {}));
    {
        CDocChangeGuard change(&Doc());
        remark->SetRemark(QStringLiteral("Check the totals\nbefore printing"));
    }
    QWidget* view = ShowOwnPage(remark);
    Window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Window()));
    auto* edit = RequireDialogControl<QPlainTextEdit>(view, CRemarkPropPage::IDC_REMARK);
    ASSERT_EQ(edit->toPlainText(), remark->GetRemark());
    edit->clearFocus();
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QCoreApplication::sendEvent(edit, &in);
    EXPECT_FALSE(edit->textCursor().hasSelection());
    EXPECT_EQ(edit->textCursor().position(), remark->GetRemark().size());

    edit->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(edit, QStringLiteral("!"));
    EXPECT_EQ(remark->GetRemark(), QStringLiteral("Check the totals\nbefore printing!"));
}

} // namespace

} // namespace text_kind_page_views_test
