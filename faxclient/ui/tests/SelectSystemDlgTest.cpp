// "Select AS/400": the configured systems listed, OK disabled until one is
// picked, and the name the dialog gives back.

#include "faxclient/ui/SelectSystemDlg.h"
#include "faxclient/ui/SystemListBox.h"
#include "faxclient/ui/tests/ClientUiTestSupport.h"
#include "platform/clientaccess/HostSetup.h"
#include "tests/support/DialogControlFinder.h"
#include "tests/support/QtApplicationEnvironment.h"
#include "tests/support/RealDialogs.h"
#include "tests/support/RowNames.h"
#include "tests/support/ScopedEmuhostStore.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

namespace ca = kwvd::clientaccess;

class SelectSystem : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const char* name : {"HOSTA", "HOSTB", "HOSTC"}) {
            QString error;
            ca::HostSystem system;
            system.name = QString::fromLatin1(name);
            ASSERT_TRUE(ca::AddSystem(system, false, &error)) << error.toStdString();
        }
    }

    // A click on the row, as the user makes it.
    static void ClickRow(CSystemListBox* list, int row)
    {
        const QRect rect = list->visualItemRect(list->item(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    }

    ScopedEmuhostStore store;
};

TEST_F(SelectSystem, ListsTheConfiguredSystemsInTheirOrder)
{
    CSelectSystemDlg dialog;
    const CSystemListBox* list = dialog.SystemList();
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->GetItemText(0), QStringLiteral("HOSTA"));
    EXPECT_EQ(list->GetItemText(2), QStringLiteral("HOSTC"));
    EXPECT_EQ(list->GetItemText(3), QString());
    EXPECT_EQ(list->GetItemText(-1), QString());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Select AS/400"));
    bool labelFound = false;
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        labelFound |= label->text() == QStringLiteral("Select the As/400 System to connect to:");
    EXPECT_TRUE(labelFound);
}

TEST_F(SelectSystem, OkStaysDisabledUntilASystemIsClicked)
{
    CSelectSystemDlg dialog;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_FALSE(dialog.OkButton()->isEnabled());
    EXPECT_EQ(dialog.SystemList()->GetSelectionState(), 0);
    EXPECT_LT(dialog.SystemList()->GetListIndex(), 0);

    ClickRow(dialog.SystemList(), 1);
    EXPECT_TRUE(dialog.OkButton()->isEnabled());
    EXPECT_NE(dialog.SystemList()->GetSelectionState(), 0);

    dialog.SystemList()->clearSelection();
    EXPECT_FALSE(dialog.OkButton()->isEnabled());
}

struct PickCase
{
    const char* name;
    int clickedRow; // -1: OK reached without a pick
    const char* expected;
};

void PrintTo(const PickCase& c, std::ostream* os)
{
    *os << c.name;
}

class SelectSystemPick : public SelectSystem, public ::testing::WithParamInterface<PickCase>
{};

TEST_P(SelectSystemPick, OkGivesTheSystemPicked)
{
    const PickCase& c = GetParam();
    CSelectSystemDlg dialog;
    ASSERT_NO_FATAL_FAILURE(ShowActive(&dialog));
    if (c.clickedRow >= 0) {
        ClickRow(dialog.SystemList(), c.clickedRow);
        ASSERT_TRUE(dialog.OkButton()->isEnabled()) << c.name;
        QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
    } else {
        EXPECT_LT(dialog.SystemList()->GetListIndex(), 0) << c.name;
        // Return without a pick: the disabled OK takes it not.
        QTest::keyClick(dialog.focusWidget() != nullptr ? dialog.focusWidget() : &dialog, Qt::Key_Return);
        EXPECT_TRUE(dialog.isVisible()) << c.name;
        // No user gets past that; the program's own accept still names a
        // system of the list.
        dialog.accept();
    }
    EXPECT_EQ(dialog.result(), QDialog::Accepted) << c.name;
    EXPECT_EQ(dialog.GetSystemName(), QString::fromLatin1(c.expected)) << c.name;
}

const PickCase kPickCases[] = {
    {"SecondSystemClicked", 1, "HOSTB"},
    {"LastSystemClicked", 2, "HOSTC"},
    {"NegativeIndexTakesTheFirst", -1, "HOSTA"},
};

INSTANTIATE_TEST_SUITE_P(Picks, SelectSystemPick, ::testing::ValuesIn(kPickCases), NamedByRow);

TEST_F(SelectSystem, ChooseSystemGivesTheNameOrNothingOnCancel)
{
    // The user clicks a system in the list and OK; then another, and
    // Escape.
    const auto clickRow = [](int row) {
        return [row](QWidget* window) {
            auto* dialog = dynamic_cast<CSelectSystemDlg*>(window);
            ASSERT_NE(dialog, nullptr);
            QListWidget* list = dialog->SystemList();
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
        };
    };
    RealDialogs dialogs;
    dialogs.Answer(DialogAnswer::Do(clickRow(2), QStringLiteral("HOSTC")).ThenButton(QStringLiteral("OK")));
    EXPECT_EQ(CSelectSystemDlg::ChooseSystem(nullptr), std::optional<QString>(QStringLiteral("HOSTC")));

    dialogs.Answer(DialogAnswer::Do(clickRow(1), QStringLiteral("HOSTB")).ThenKey(Qt::Key_Escape));
    EXPECT_EQ(CSelectSystemDlg::ChooseSystem(nullptr), std::nullopt);
    dialogs.Settle();
    EXPECT_EQ(dialogs.Titles(), (QStringList{"Select AS/400", "Select AS/400"}));
}

TEST(SelectSystemWithoutSystems, AnEmptyListKeepsOkDisabled)
{
    ScopedEmuhostStore emptyStore;
    CSelectSystemDlg dialog;
    EXPECT_EQ(dialog.SystemList()->count(), 0);
    dialog.OnClickList();
    EXPECT_FALSE(dialog.OkButton()->isEnabled());
}

TEST_F(SelectSystem, PictureShowsThePickedSystemAndOkOn)
{
    CSelectSystemDlg dialog;
    dialog.show();
    ClickRow(dialog.SystemList(), 1);
    ASSERT_NE(dialog.SystemList()->currentItem(), nullptr);
    EXPECT_EQ(dialog.SystemList()->currentItem()->text(), QStringLiteral("HOSTB"));
    EXPECT_TRUE(dialog.SystemList()->currentItem()->isSelected());
    EXPECT_TRUE(dialog.OkButton()->isEnabled());
    ExpectControlsWhole(&dialog);
    SaveScreenshot(&dialog, QStringLiteral("client-select-system-154.png"));
}

} // namespace
