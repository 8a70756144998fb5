// A value a page refuses, under a real window manager: the sheet is a tool
// window over a main window, as in the designer, and openbox gives a tool
// window no activation back after a box. Once the user has closed the box,
// the keys typed next go to the refused field, with its text selected, and
// none to the main window; what they make of it is what the element gets.

#include "designer/views/pages/ui/tests/RefusedValueCases.h"

#include "designer/views/pages/ui/ElementPropertySheetWnd.h"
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
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>
#include <tuple>

namespace {

class RefusedValueInTheLane : public ImageKindSheetTest,
                              public ::testing::WithParamInterface<std::tuple<RefusedValueCase, BoxAnswer>>
{
protected:
    RefusedValueInTheLane()
    {
        main->setWindowTitle(QStringLiteral("Main window"));
        auto* layout = new QVBoxLayout(main.get());
        bait = new QLineEdit(main.get());
        bait->setObjectName(QStringLiteral("main window's field"));
        layout->addWidget(bait);
        main->resize(900, 600);
        // The sheet over the main window, as the designer's frame owns it.
        shown = CElementPropertySheetWnd::Create(nullptr, main.get());
    }
    // The sheet goes before the main window that holds its window.
    ~RefusedValueInTheLane() override { shown.reset(); }

    std::unique_ptr<QWidget> main = std::make_unique<QWidget>();
    QLineEdit* bait = nullptr; // takes what reaches the main window
};

TEST_P(RefusedValueInTheLane, TheKeysAfterTheBoxReplaceTheRefusedValue)
{
    ASSERT_TRUE(InDesktopLane()) << "run through tests/desktop/run-in-desktop";
    const auto& [c, boxAnswer] = GetParam();
    CFormElement* element = c.make(*this);
    main->show();
    ASSERT_TRUE(WaitUntilActive(main.get())) << "the window manager never activated the main window";
    bait->setFocus();
    QWidget* view = ShowPage(element, c.page);
    ASSERT_TRUE(WaitUntilActive(&Window())) << "the window manager never activated the sheet";
    if (c.jpegList != 0) {
        auto* list = RequireDialogControl<QComboBox>(view, c.jpegList);
        ChooseInList(list, list->itemText(2), ComboRoad::ArrowKeys);
    }
    auto* field = RequireDialogControl<QLineEdit>(view, c.field);
    ASSERT_NE(field, nullptr);
    ASSERT_TRUE(field->isEnabled());
    const QPointer<QLineEdit> refused = field;
    const int before = c.stored(*this, element);

    RealDialogs dialogs;
    dialogs.Answer(boxAnswer.answer());
    ClickAsUser(field);
    ASSERT_EQ(WidgetWithKeyboard(), field) << Describe(WidgetWithKeyboard());
    ASSERT_TRUE(PressKey(QStringLiteral("ctrl+a")).delivered);
    switch (c.entry) {
    case Entry::TypedThenTab:
        ASSERT_TRUE(TypeText(c.refused).delivered);
        (void)PressKey(QStringLiteral("Tab"));
        break;
    case Entry::TypedThenClick:
        ASSERT_TRUE(TypeText(c.refused).delivered);
        ClickAsUser(RequireDialogControl<QWidget>(view, c.clicked));
        break;
    case Entry::Pasted:
        QApplication::clipboard()->setText(c.refused);
        (void)PressKey(QStringLiteral("ctrl+v"));
        break;
    }
    dialogs.Settle();
    ASSERT_EQ(dialogs.Texts().join(QLatin1Char('\n')).toStdString(), c.message.toStdString());
    EXPECT_EQ(c.stored(*this, element), before) << "a refused value is not stored";
    EXPECT_TRUE(Window().isVisible()) << "the sheet went when the box closed";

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

    (void)PressKey(QStringLiteral("Tab"));
    dialogs.Settle();
    EXPECT_EQ(c.stored(*this, element), c.corrected.toInt());
    EXPECT_EQ(dialogs.Count(), 1) << "no box for the value taken";
    EXPECT_NE(WidgetWithKeyboard(), refused.data()) << "a value taken does not call the focus back";
}

INSTANTIATE_TEST_SUITE_P(InTheSheet, RefusedValueInTheLane,
                         ::testing::Combine(::testing::ValuesIn(kRefusedValueCases), ::testing::ValuesIn(kBoxAnswers)),
                         NamedBy([](const auto& row) {
                             return std::string(std::get<0>(row).name) + "_" + std::get<1>(row).name;
                         }));

} // namespace
