// The columns dialog: the two lists as the queue list's caller fills them,
// Add, Remove, Move, Reset and the double clicks, the buttons following the
// focus, the auto-size box and the columns OK gives.

#include "faxclient/ui/ColumnsDlg.h"
#include "faxclient/FaxClientClasses.h"
#include "faxclient/QueueRecord.h"
#include "faxclient/ui/tests/ClientUiTestSupport.h"
#include "platform/framework/Cp1252.h"
#include "tests/support/DialogControlFinder.h"
#include "tests/support/QtApplicationEnvironment.h"
#include "tests/support/RowNames.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

std::vector<int> Fields(const QueueColumns& columns)
{
    std::vector<int> fields;
    for (const auto& column : columns)
        fields.push_back(static_cast<int>(column->field));
    return fields;
}

QStringList Texts(const QListWidget* box)
{
    QStringList texts;
    for (int row = 0; row < box->count(); ++row)
        texts << box->item(row)->text();
    return texts;
}

QString Title(int field)
{
    return kwvd::FromCp1252(CQCol(field).title);
}

// The field names are in the string table before the dialog makes its
// columns, as the program registers them at start-up.
struct FieldNames
{
    FieldNames() { RegisterFaxClientClasses(); }
};

class ColumnsDialog : public ::testing::Test, private FieldNames
{
protected:
    // The dialog as the queue list opens it on its columns.
    void Open(const std::vector<int>& columns)
    {
        for (const int field : columns)
            dialog.MoveToDisplayed(field);
        dialog.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    }
    QListWidget* Available() { return RequireDialogControl<QListWidget>(&dialog, CColumnsDlg::IDC_AVAILABLE); }
    QListWidget* Displayed() { return RequireDialogControl<QListWidget>(&dialog, CColumnsDlg::IDC_DISPLAYED); }
    QPushButton* Button(int id) { return RequireDialogControl<QPushButton>(&dialog, id); }
    void Focus(QListWidget* box)
    {
        QFocusEvent focusIn(QEvent::FocusIn, Qt::MouseFocusReason);
        QApplication::sendEvent(box, &focusIn);
    }
    // As the window system sends one: press, release, press, double click,
    // release (QTest's own leaves out the second press, which the list needs).
    void DoubleClick(QListWidget* box, int row)
    {
        const QPoint at = box->visualItemRect(box->item(row)).center();
        QWidget* viewport = box->viewport();
        QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
        QTest::mousePress(viewport, Qt::LeftButton, {}, at);
        QMouseEvent doubleClick(QEvent::MouseButtonDblClick, at, viewport->mapToGlobal(at), Qt::LeftButton,
                                Qt::LeftButton, {});
        QApplication::sendEvent(viewport, &doubleClick);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
    }
    std::vector<int> DefaultFields() const { return {kDefaultColumnFields.begin(), kDefaultColumnFields.end()}; }
    // OK pressed with the mouse on the active dialog: whether it closed.
    bool PressOk()
    {
        ShowActive(&dialog);
        DialogAnswer::Button(QStringLiteral("OK")).Run(&dialog);
        return !dialog.isVisible() && dialog.result() == QDialog::Accepted;
    }

    CColumnsDlg dialog;
};

TEST_F(ColumnsDialog, OpensWithTheColumnsShownAndTheOtherFieldsSortedByTitle)
{
    for (const int id :
         {CColumnsDlg::IDC_ADD, CColumnsDlg::IDC_REMOVE, CColumnsDlg::IDC_MOVE_UP, CColumnsDlg::IDC_MOVE_DOWN})
        EXPECT_FALSE(Button(id)->isEnabled()) << id;
    Open(DefaultFields());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Columns"));
    EXPECT_EQ(Texts(Displayed()), (QStringList{"User", "Status", "Retry Date", "Retry Time", "Priority", "From",
                                               "Destination", "Attention"}));
    const QStringList available = Texts(Available());
    EXPECT_EQ(available.size(), QueueRecord::kFieldCount - 8);
    QStringList sorted = available;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    EXPECT_EQ(available, sorted);
    EXPECT_EQ(available.front(), QStringLiteral("Answer Back"));
    // Field 41 is also titled "Status" and is still to be had.
    EXPECT_TRUE(available.contains(QStringLiteral("Status")));
    EXPECT_FALSE(available.contains(QStringLiteral("User")));
    EXPECT_TRUE(Button(CColumnsDlg::IDC_RESET)->isEnabled());
}

TEST_F(ColumnsDialog, AFieldMovedTwiceIsDisplayedOnce)
{
    dialog.MoveToDisplayed(4);
    dialog.MoveToDisplayed(4);
    dialog.MoveToAvailable(4);
    dialog.MoveToAvailable(4);
    dialog.MoveToDisplayed(7);
    EXPECT_EQ(Fields(dialog.Displayed()), std::vector<int>{7});
    EXPECT_EQ(dialog.Available().size(), size_t(QueueRecord::kFieldCount - 1));
    const std::vector<int> available = Fields(dialog.Available());
    EXPECT_EQ(std::count(available.begin(), available.end(), 4), 1);
}

TEST_F(ColumnsDialog, AddAppendsTheSelectedFieldAndKeepsTheSelectionsPlace)
{
    Open({4, 8});
    Focus(Available());
    EXPECT_TRUE(Button(CColumnsDlg::IDC_ADD)->isEnabled());
    Available()->setCurrentRow(0); // "Answer Back"
    Button(CColumnsDlg::IDC_ADD)->click();
    EXPECT_EQ(Fields(dialog.Displayed()), (std::vector<int>{4, 8, 24}));
    EXPECT_EQ(Texts(Displayed()).back(), QStringLiteral("Answer Back"));
    EXPECT_EQ(Available()->currentRow(), 0);
    EXPECT_EQ(Available()->currentItem()->text(), QStringLiteral("Answer back"));

    // The last entry added: the selection goes to the new last one.
    const int last = Available()->count() - 1;
    const QString lastTitle = Available()->item(last)->text();
    const QString beforeLast = Available()->item(last - 1)->text();
    Available()->setCurrentRow(last);
    Button(CColumnsDlg::IDC_ADD)->click();
    EXPECT_EQ(Texts(Displayed()).back(), lastTitle);
    EXPECT_EQ(Available()->currentRow(), last - 1);
    EXPECT_EQ(Available()->currentItem()->text(), beforeLast);
}

TEST_F(ColumnsDialog, AddAndRemoveWithoutASelectionDoNothing)
{
    Open({4, 8});
    Available()->setCurrentRow(-1);
    dialog.OnAdd();
    Displayed()->setCurrentRow(-1);
    dialog.OnRemove();
    EXPECT_EQ(Fields(dialog.Displayed()), (std::vector<int>{4, 8}));
    EXPECT_EQ(Available()->count(), QueueRecord::kFieldCount - 2);
}

TEST_F(ColumnsDialog, RemoveShowsTheFieldAtItsSortedPlace)
{
    Open(DefaultFields());
    Focus(Displayed());
    EXPECT_TRUE(Button(CColumnsDlg::IDC_REMOVE)->isEnabled());
    Displayed()->setCurrentRow(5); // "From"
    Button(CColumnsDlg::IDC_REMOVE)->click();
    EXPECT_EQ(Fields(dialog.Displayed()), (std::vector<int>{4, 8, 16, 17, 11, 23, 25}));
    EXPECT_EQ(Fields(dialog.Available()).back(), 26);
    const QStringList available = Texts(Available());
    const qsizetype at = available.indexOf(QStringLiteral("From"));
    ASSERT_GT(at, 0);
    EXPECT_LT(available[at - 1].compare(QStringLiteral("From"), Qt::CaseInsensitive), 0);
    EXPECT_GT(available[at + 1].compare(QStringLiteral("From"), Qt::CaseInsensitive), 0);
    EXPECT_EQ(Displayed()->currentRow(), 5);
    EXPECT_EQ(Displayed()->currentItem()->text(), QStringLiteral("Destination"));

    Displayed()->setCurrentRow(6); // the last, "Attention"
    dialog.OnRemove();
    EXPECT_EQ(Displayed()->currentRow(), 5);
    EXPECT_EQ(Displayed()->currentItem()->text(), QStringLiteral("Destination"));
}

TEST_F(ColumnsDialog, DoubleClicksAddAndRemove)
{
    Open({4});
    const QString first = Available()->item(1)->text();
    DoubleClick(Available(), 1);
    EXPECT_EQ(Texts(Displayed()), (QStringList{"User", first}));
    DoubleClick(Displayed(), 0);
    EXPECT_EQ(Texts(Displayed()), QStringList{first});
    EXPECT_TRUE(Texts(Available()).contains(QStringLiteral("User")));
}

struct MoveCase
{
    const char* name;
    std::vector<int> columns;
    int row;
    bool up;
    std::vector<int> expected;
    int selectedRow;
};

void PrintTo(const MoveCase& c, std::ostream* os)
{
    *os << c.name;
}

class ColumnsMove : public ColumnsDialog, public ::testing::WithParamInterface<MoveCase>
{};

TEST_P(ColumnsMove, MovesTheSelectedColumnAndSelectsItAgain)
{
    const MoveCase& c = GetParam();
    Open(c.columns);
    Focus(Displayed());
    Displayed()->setCurrentRow(c.row);
    Button(c.up ? CColumnsDlg::IDC_MOVE_UP : CColumnsDlg::IDC_MOVE_DOWN)->click();
    EXPECT_EQ(Fields(dialog.Displayed()), c.expected) << c.name;
    QStringList titles;
    for (const int field : c.expected)
        titles << Title(field);
    EXPECT_EQ(Texts(Displayed()), titles) << c.name;
    EXPECT_EQ(Displayed()->currentRow(), c.selectedRow) << c.name;
    EXPECT_TRUE(Displayed()->currentItem()->isSelected()) << c.name;
}

const MoveCase kMoveCases[] = {
    {"MiddleUp", {4, 8, 16}, 1, true, {8, 4, 16}, 0},
    {"MiddleDown", {4, 8, 16}, 1, false, {4, 16, 8}, 2},
    {"FirstUpStays", {4, 8, 16}, 0, true, {4, 8, 16}, 0},
    {"LastDownStays", {4, 8, 16}, 2, false, {4, 8, 16}, 2},
    // "User Id" begins with "User": the moved "User" is selected, not it.
    {"TitleThatBeginsAnotherUp", {37, 4}, 1, true, {4, 37}, 0},
    {"RepeatedTitleDown", {8, 41, 4}, 0, false, {41, 8, 4}, 1},
};

INSTANTIATE_TEST_SUITE_P(Moves, ColumnsMove, ::testing::ValuesIn(kMoveCases), NamedByRow);

TEST_F(ColumnsDialog, ResetGivesTheDefaultColumnsAndEveryOtherField)
{
    Open({0, 1, 2});
    dialog.OnReset();
    EXPECT_EQ(Fields(dialog.Displayed()), DefaultFields());
    EXPECT_EQ(Displayed()->count(), 8);
    EXPECT_EQ(Available()->count(), QueueRecord::kFieldCount - 8);
    EXPECT_TRUE(Texts(Available()).contains(Title(0)));
}

TEST_F(ColumnsDialog, TheButtonsFollowTheListWithTheFocus)
{
    Open({4, 8});
    Displayed()->setCurrentRow(1);
    Focus(Available());
    EXPECT_TRUE(Button(CColumnsDlg::IDC_ADD)->isEnabled());
    for (const int id : {CColumnsDlg::IDC_REMOVE, CColumnsDlg::IDC_MOVE_UP, CColumnsDlg::IDC_MOVE_DOWN})
        EXPECT_FALSE(Button(id)->isEnabled()) << id;
    EXPECT_EQ(Displayed()->currentRow(), -1);

    Available()->setCurrentRow(3);
    Focus(Displayed());
    EXPECT_FALSE(Button(CColumnsDlg::IDC_ADD)->isEnabled());
    for (const int id : {CColumnsDlg::IDC_REMOVE, CColumnsDlg::IDC_MOVE_UP, CColumnsDlg::IDC_MOVE_DOWN})
        EXPECT_TRUE(Button(id)->isEnabled()) << id;
    EXPECT_EQ(Available()->currentRow(), -1);
}

TEST_F(ColumnsDialog, TheAutoSizeBoxGoesInAndComesBack)
{
    dialog.SetAutoSize(true);
    Open({4});
    QCheckBox* box = RequireDialogControl<QCheckBox>(&dialog, CColumnsDlg::IDC_AUTO_SIZE);
    EXPECT_TRUE(box->isChecked());
    EXPECT_EQ(box->text(), QStringLiteral("Automatically size column widths"));
    ShowActive(&dialog);
    ClickToCheck(box, false);
    EXPECT_TRUE(PressOk());
    EXPECT_FALSE(dialog.GetAutoSize());
}

TEST_F(ColumnsDialog, OkGivesColumnsAsWideAsTheirTitlesPlusTwelve)
{
    Open({26, 8, 16});
    ASSERT_TRUE(PressOk());
    const QFontMetrics font(dialog.font());
    const QueueColumns columns = dialog.TakeColumns(font);
    ASSERT_EQ(Fields(columns), (std::vector<int>{26, 8, 16}));
    for (const auto& column : columns) {
        EXPECT_EQ(column->width, font.horizontalAdvance(kwvd::FromCp1252(column->title)) + 12) << column->title;
        EXPECT_EQ(column->title, CQCol(static_cast<int>(column->field)).title);
    }
    EXPECT_EQ(columns[2]->format, CQCol::kRightAligned);
    EXPECT_EQ(columns[0]->format, CQCol::kLeftAligned);
}

TEST_F(ColumnsDialog, PictureShowsTheChosenColumnAndAutoSize)
{
    dialog.SetAutoSize(true);
    Open(DefaultFields());
    Displayed()->setCurrentRow(2);
    Focus(Displayed());
    EXPECT_EQ(Displayed()->currentItem()->text(), QStringLiteral("Retry Date"));
    EXPECT_TRUE(Displayed()->currentItem()->isSelected());
    EXPECT_TRUE(RequireDialogControl<QCheckBox>(&dialog, CColumnsDlg::IDC_AUTO_SIZE)->isChecked());
    EXPECT_FALSE(Button(CColumnsDlg::IDC_ADD)->isEnabled());
    for (const int id : {CColumnsDlg::IDC_REMOVE, CColumnsDlg::IDC_MOVE_UP, CColumnsDlg::IDC_MOVE_DOWN})
        EXPECT_TRUE(Button(id)->isEnabled()) << id;
    EXPECT_GT(Available()->height(), 4 * Available()->sizeHintForRow(0)) << "a few fields show at once";
    ExpectControlsWhole(&dialog);
    SaveScreenshot(&dialog, QStringLiteral("client-columns-157.png"));
}

} // namespace
