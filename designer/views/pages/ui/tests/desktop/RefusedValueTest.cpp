// A value a page refuses, under a real window manager: the sheet is a tool
// window over a main window, as in the designer, and openbox gives a tool
// window no activation back after a box. Once the user has closed the box,
// the keys typed next go to the refused field, with its text selected, and
// none to the main window; what they make of it is what the element gets.

#include "designer/views/pages/ui/tests/RefusedValueCases.h"
#include "designer/views/pages/ui/tests/desktop/SheetOverMainWindow.h"

#include "designer/views/pages/ui/ElementPropertySheetWnd.h"
#include "platform/ui/qt/DialogBinder.h"
#include "tests/support/ComboChoices.h"
#include "tests/support/DesktopLane.h"
#include "tests/support/DialogControlFinder.h"
#include "tests/support/QtApplicationEnvironment.h"
#include "tests/support/RowNames.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <tuple>

namespace {

// The sheet over a main window, the element's page shown and a value
// refused in it as the row says, the box answered.
class RefusedValueLaneTest : public SheetOverMainWindowTest
{
protected:
    // Up to the box answered; refused is the field, before what the
    // element held.
    void Refuse(const RefusedValueCase& c, const BoxAnswer& boxAnswer)
    {
        ASSERT_TRUE(InDesktopLane()) << "run through tests/desktop/run-in-desktop";
        element = c.make(*this);
        main->show();
        ASSERT_TRUE(WaitUntilActive(main.get())) << "the window manager never activated the main window";
        bait->setFocus();
        view = ShowPage(element, c.page);
        ASSERT_TRUE(WaitUntilActive(&Window())) << "the window manager never activated the sheet";
        if (c.jpegList != 0) {
            auto* list = RequireDialogControl<QComboBox>(view, c.jpegList);
            ChooseInList(list, list->itemText(2), ComboRoad::ArrowKeys);
        }
        auto* field = RequireDialogControl<QLineEdit>(view, c.field);
        ASSERT_NE(field, nullptr);
        ASSERT_TRUE(field->isEnabled());
        refused = field;
        before = c.stored(*this, element);

        dialogs.emplace().Answer(boxAnswer.answer());
        ClickAsUser(field);
        ASSERT_EQ(WidgetWithKeyboard(), field) << Describe(WidgetWithKeyboard());
        ASSERT_TRUE(PressKey(QStringLiteral("ctrl+a")).delivered);
        switch (c.entry) {
        case Entry::TypedThenTab:
            ASSERT_TRUE(TypeText(c.refused).delivered);
            ASSERT_TRUE(PressKeysOpeningAModal({QStringLiteral("Tab")})) << "no box came";
            break;
        case Entry::TypedThenEnter:
            ASSERT_TRUE(TypeText(c.refused).delivered);
            ASSERT_TRUE(PressKeysOpeningAModal({QStringLiteral("Return")})) << "no box came";
            break;
        case Entry::TypedThenClick:
            ASSERT_TRUE(TypeText(c.refused).delivered);
            ASSERT_TRUE(ClickAsUserOpeningAModal(RequireDialogControl<QWidget>(view, c.clicked))) << "no box came";
            break;
        case Entry::Pasted: {
            const ScopedClipboardText pasted(c.refused);
            ASSERT_TRUE(PressKeysOpeningAModal({QStringLiteral("ctrl+v")})) << "no box came";
            break;
        }
        }
        dialogs->Settle();
        ASSERT_EQ(dialogs->Texts().join(QLatin1Char('\n')).toStdString(), c.message.toStdString());
        EXPECT_EQ(c.stored(*this, element), before) << "a refused value is not stored";
        EXPECT_TRUE(Window().isVisible()) << "the sheet went when the box closed";
    }

    // A user reads the box's outcome before typing on: meanwhile the window
    // manager hands the activation around and the sheet asks it back.
    void UntilTheActivationSettles()
    {
        ASSERT_TRUE(QTest::qWaitFor([this] { return !AwaitsActivationAfterRefusal(&Window()); }, 5000))
            << "the sheet still asks for the activation";
    }

    CFormElement* element = nullptr;
    QWidget* view = nullptr;
    QPointer<QLineEdit> refused;
    int before = 0;
    std::optional<RealDialogs> dialogs; // from the sheet shown on
};

class RefusedValueInTheLane : public RefusedValueLaneTest,
                              public ::testing::WithParamInterface<std::tuple<RefusedValueCase, BoxAnswer>>
{};

TEST_P(RefusedValueInTheLane, TheKeysAfterTheBoxReplaceTheRefusedValue)
{
    const auto& [c, boxAnswer] = GetParam();
    ASSERT_NO_FATAL_FAILURE(Refuse(c, boxAnswer));
    ASSERT_NO_FATAL_FAILURE(UntilTheActivationSettles());

    // The user's next keys, with no click in between.
    const LandedKeys removed = PressKey(QStringLiteral("Delete"));
    ASSERT_TRUE(removed.delivered) << "the keys went to no window of ours";
    EXPECT_EQ(removed.Last(), refused.data()) << "Delete went to " << Describe(removed.Last());
    const LandedKeys typed = TypeText(c.corrected);
    ASSERT_EQ(typed.widgets.size(), static_cast<std::size_t>(c.corrected.size()));
    for (const QPointer<QWidget>& landed : typed.widgets)
        EXPECT_EQ(landed.data(), refused.data()) << "a digit went to " << Describe(landed.data());
    ASSERT_FALSE(refused.isNull());
    EXPECT_EQ(refused->text(), c.corrected) << "Delete removed the whole refused value, the digits replaced it";
    EXPECT_TRUE(bait->text().isEmpty()) << "the main window got \"" << bait->text().toStdString() << "\"";

    const LandedKeys left = PressKey(QStringLiteral("Tab"));
    EXPECT_TRUE(left.delivered) << "Tab went to no window of ours";
    dialogs->Settle();
    // The value is applied from the page's own posted update: waited for,
    // bounded, so a busy machine does not read the element before it.
    (void)QTest::qWaitFor([&] { return c.stored(*this, element) == c.corrected.toInt(); }, 5000);
    EXPECT_EQ(c.stored(*this, element), c.corrected.toInt());
    EXPECT_EQ(dialogs->Count(), 1) << "no box for the value taken";
    EXPECT_NE(WidgetWithKeyboard(), refused.data()) << "a value taken does not call the focus back";
}

INSTANTIATE_TEST_SUITE_P(InTheSheet, RefusedValueInTheLane,
                         ::testing::Combine(::testing::ValuesIn(kRefusedValueCases), ::testing::ValuesIn(kBoxAnswers)),
                         NamedBy([](const auto& row) {
                             return std::string(std::get<0>(row).name) + "_" + std::get<1>(row).name;
                         }));

// ---------------------------------------------------------------- the way out

// How the user gives up on the refused value, once the box is closed.
enum class WayOut {
    Escape,          // the sheet stays, the field shows the element's value
    CloseBox,        // the sheet goes
    MainWindowClick, // the sheet, not pinned, goes
};

struct WayOutCase
{
    const char* name;
    WayOut way;
};

void PrintTo(const WayOutCase& w, std::ostream* os)
{
    *os << w.name;
}

const WayOutCase kWaysOut[] = {
    {"escape", WayOut::Escape},
    {"close_box", WayOut::CloseBox},
    {"main_window_click", WayOut::MainWindowClick},
};

class RefusedValueWayOut : public RefusedValueLaneTest,
                           public ::testing::WithParamInterface<std::tuple<RefusedValueCase, WayOutCase>>
{};

// The element keeps what it held, the field shows it again, no second box
// comes, and the user's next key lands where the sheet's going (or staying)
// sends it.
TEST_P(RefusedValueWayOut, GivesBackTheElementsValueWithNoSecondBox)
{
    const auto& [c, way] = GetParam();
    ASSERT_NO_FATAL_FAILURE(Refuse(c, kBoxAnswers[0]));
    const QString applied = QString::number(before);

    // As a user who has made up their mind.
    switch (way.way) {
    case WayOut::Escape: {
        ASSERT_NO_FATAL_FAILURE(UntilTheActivationSettles());
        ASSERT_EQ(WidgetWithKeyboard(), refused.data()) << Describe(WidgetWithKeyboard());
        const LandedKeys escape = PressKey(QStringLiteral("Escape"));
        ASSERT_TRUE(escape.delivered);
        ASSERT_FALSE(refused.isNull());
        EXPECT_EQ(refused->text().toStdString(), applied.toStdString()) << "Escape puts back what the element holds";
        EXPECT_TRUE(Window().isVisible()) << "Escape gives up the value, not the sheet";
        // The field keeps the keyboard with its text selected: typing
        // replaces it, and leaving it reports nothing.
        const LandedKeys typed = TypeText(c.corrected);
        ASSERT_TRUE(typed.delivered);
        for (const QPointer<QWidget>& landed : typed.widgets)
            EXPECT_EQ(landed.data(), refused.data()) << "a digit went to " << Describe(landed.data());
        EXPECT_EQ(refused->text().toStdString(), c.corrected.toStdString());
        (void)PressKey(QStringLiteral("Tab"));
        dialogs->Settle();
        EXPECT_EQ(c.stored(*this, element), c.corrected.toInt());
        EXPECT_NE(WidgetWithKeyboard(), refused.data()) << "the field let the user out";
        break;
    }
    case WayOut::CloseBox:
        CloseBoxAsUser(&Window());
        break;
    case WayOut::MainWindowClick: {
        ASSERT_NO_FATAL_FAILURE(ClickMainWindow());
        break;
    }
    }
    if (way.way != WayOut::Escape) {
        ASSERT_TRUE(QTest::qWaitFor([this] { return !Window().isVisible(); }, 3000)) << "the sheet stayed";
        EXPECT_FALSE(shown->IsShown());
        ASSERT_TRUE(WaitUntilActive(main.get())) << "the main window never got the activation";
        dialogs->Settle();
        EXPECT_EQ(c.stored(*this, element), before) << "the sheet gone, the element keeps what it held";
        if (!refused.isNull()) {
            EXPECT_EQ(refused->text().toStdString(), applied.toStdString())
                << "the field still reads the refused value";
        }
        // The keys now go to the main window.
        const LandedKeys typed = TypeText(QStringLiteral("7"));
        ASSERT_TRUE(typed.delivered) << "the keys went to no window of ours";
        EXPECT_EQ(typed.Last(), bait) << "the key went to " << Describe(typed.Last());
        // Shown again, the page reads the element.
        view = ShowPage(element, c.page);
        auto* field = RequireDialogControl<QLineEdit>(view, c.field);
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->text().toStdString(), applied.toStdString());
    }
    EXPECT_EQ(dialogs->Count(), 1) << dialogs->Texts().join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(InTheSheet, RefusedValueWayOut,
                         ::testing::Combine(::testing::ValuesIn(kRefusedValueCases), ::testing::ValuesIn(kWaysOut)),
                         NamedBy([](const auto& row) {
                             return std::string(std::get<0>(row).name) + "_" + std::get<1>(row).name;
                         }));

} // namespace
