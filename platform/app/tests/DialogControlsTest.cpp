#include "platform/app/DialogControls.h"

#include "platform/ui/DialogTextId.h"
#include "platform/ui/PromptService.h"
#include "platform/ui/StringTable.h"
#include "platform/ui/qt/UpDownControl.h"

#include "tests/support/QtApplicationEnvironment.h"
#include "tests/support/RowNames.h"
#include "tests/support/ScopedPrompts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <typeinfo>

namespace {

constexpr UINT kDialog = 0x0ABC;
constexpr int kControl = 1042;

// A language source with one text for each control of the test's dialog,
// installed for the test's scope.
class ScriptedTexts : public StringSource
{
public:
    std::optional<QString> Lookup(UINT id) const override
    {
        if (id < DialogTextId(kDialog, 0) || id > DialogTextId(kDialog, 0xFFFF))
            return std::nullopt;
        return QStringLiteral("Text %1").arg(id - DialogTextId(kDialog, 0));
    }
};

class DialogControlsTest : public ::testing::Test
{
protected:
    void SetUp() override { m_previous = StringTable::SetSource(std::make_shared<ScriptedTexts>()); }
    void TearDown() override { StringTable::SetSource(m_previous); }

    QWidget m_dialog;
    CDialogControls m_controls{&m_dialog, kDialog};
    std::shared_ptr<StringSource> m_previous;
};

// What a control shows of its text, whatever its kind.
QString ShownText(const QWidget* widget)
{
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        return label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        return button->text();
    if (const auto* group = qobject_cast<const QGroupBox*>(widget))
        return group->title();
    if (const auto* edit = qobject_cast<const QLineEdit*>(widget))
        return edit->text();
    if (const auto* combo = qobject_cast<const QComboBox*>(widget))
        return combo->currentText();
    return {};
}

struct KindCase
{
    const char* name;
    std::function<QWidget*(const CDialogControls&, int)> make;
    bool (*isKind)(const QWidget*);
    bool named;         // found by its id
    bool showsItsLabel; // its text is the control's label
};

void PrintTo(const KindCase& c, std::ostream* os)
{
    *os << c.name;
}

class DialogControlKinds : public DialogControlsTest, public ::testing::WithParamInterface<KindCase>
{};

TEST_P(DialogControlKinds, MakesTheWidgetNamedByItsIdAndLabelledFromTheDialogsTexts)
{
    const KindCase& c = GetParam();
    QWidget* made = c.make(m_controls, kControl);

    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(c.isKind(made)) << made->metaObject()->className();
    EXPECT_EQ(made->parentWidget(), &m_dialog);
    EXPECT_EQ(FindDialogControl(&m_dialog, kControl), c.named ? made : nullptr);
    EXPECT_EQ(made->objectName(), c.named ? QStringLiteral("1042") : QString());
    EXPECT_EQ(ShownText(made), c.showsItsLabel ? QStringLiteral("Text 1042") : QString());
}

// Exactly that class: a check box is no radio button, a label made for a
// value no edit.
template <class Widget>
bool Is(const QWidget* widget)
{
    return typeid(*widget) == typeid(Widget);
}

QLineEdit* Buddy(const CDialogControls& controls)
{
    return controls.Edit(kControl + 1);
}

const KindCase kKinds[] = {
    {"Label", [](auto& m, int id) { return m.Label(id); }, Is<QLabel>, false, true},
    {"Static", [](auto& m, int id) { return m.Static(id); }, Is<QLabel>, true, false},
    {"Edit", [](auto& m, int id) { return m.Edit(id); }, Is<QLineEdit>, true, false},
    {"NumberEdit", [](auto& m, int id) { return m.NumberEdit(id); }, Is<QLineEdit>, true, false},
    {"DropList", [](auto& m, int id) { return m.DropList(id); }, Is<QComboBox>, true, false},
    {"Check", [](auto& m, int id) { return m.Check(id); }, Is<QCheckBox>, true, true},
    {"Radio", [](auto& m, int id) { return m.Radio(id); }, Is<QRadioButton>, true, true},
    {"Button", [](auto& m, int id) { return m.Button(id); }, Is<QPushButton>, true, true},
    {"Group", [](auto& m, int id) { return m.Group(id); }, Is<QGroupBox>, true, true},
    {"TitledGroup", [](auto& m, int id) { return m.TitledGroup(id); }, Is<QGroupBox>, false, true},
    {"UpDown", [](auto& m, int id) { return m.UpDown(id, Buddy(m)); }, Is<CUpDownControl>, true, false},
};

INSTANTIATE_TEST_SUITE_P(Kinds, DialogControlKinds, ::testing::ValuesIn(kKinds), NamedByRow);

TEST_F(DialogControlsTest, CaptionIsTheTextOfControlZeroAndAnotherDialogHasItsOwnTexts)
{
    EXPECT_EQ(m_controls.Text(0), QStringLiteral("Text 0"));
    // Ids outside the scripted dialog have no text anywhere.
    EXPECT_EQ(CDialogControls(&m_dialog, kDialog + 1).Check(kControl)->text(), QStringLiteral("???"));
}

TEST_F(DialogControlsTest, ControlsMadeInAGroupBelongToItAndKeepTheDialogsTexts)
{
    QGroupBox* group = m_controls.TitledGroup(kControl);
    QCheckBox* check = m_controls.In(group).Check(kControl + 1);
    EXPECT_EQ(check->parentWidget(), group);
    EXPECT_EQ(check->text(), QStringLiteral("Text 1043"));
    EXPECT_EQ(FindDialogControl<QCheckBox>(&m_dialog, kControl + 1), check);
}

TEST_F(DialogControlsTest, LabelOfAFieldFocusesItAndButtonsOfTheBoxTakeTheirRoles)
{
    QLineEdit* edit = m_controls.Edit(kControl);
    EXPECT_EQ(m_controls.Label(kControl, edit)->buddy(), edit);

    auto* box = new QDialogButtonBox(&m_dialog);
    QPushButton* ok = m_controls.Button(box, IDOK, QDialogButtonBox::AcceptRole);
    QPushButton* cancel = m_controls.Button(box, IDCANCEL, QDialogButtonBox::RejectRole);
    EXPECT_EQ(box->buttonRole(ok), QDialogButtonBox::AcceptRole);
    EXPECT_EQ(box->buttonRole(cancel), QDialogButtonBox::RejectRole);
    EXPECT_EQ(ok->text(), QStringLiteral("Text %1").arg(IDOK));
    EXPECT_EQ(FindDialogControl<QPushButton>(&m_dialog, IDCANCEL), cancel);
}

TEST_F(DialogControlsTest, FoundOnlyAsTheTypeItWasMadeAs)
{
    QLineEdit* edit = m_controls.Edit(kControl);
    EXPECT_EQ(FindDialogControl<QLineEdit>(&m_dialog, kControl), edit);
    EXPECT_EQ(FindDialogControl<QComboBox>(&m_dialog, kControl), nullptr);
    EXPECT_EQ(FindDialogControl<QLineEdit>(&m_dialog, kControl + 1), nullptr);
}

TEST_F(DialogControlsTest, EditLimitsWhatIsTypedButKeepsALongerTextSetByTheProgram)
{
    QLineEdit* limited = m_controls.Edit(kControl, 3);
    QTest::keyClicks(limited, QStringLiteral("ABCDE"));
    EXPECT_EQ(limited->text(), QStringLiteral("ABC"));
    limited->setText(QStringLiteral("LONGER"));
    EXPECT_EQ(limited->text(), QStringLiteral("LONGER"));

    QLineEdit* open = m_controls.Edit(kControl + 1);
    QTest::keyClicks(open, QStringLiteral("ABCDE"));
    EXPECT_EQ(open->text(), QStringLiteral("ABCDE"));
}

TEST_F(DialogControlsTest, NumberEditRefusesOtherCharactersWithABeep)
{
    ScopedPromptAnswers prompts;
    QLineEdit* number = m_controls.NumberEdit(kControl, 4);
    QTest::keyClicks(number, QStringLiteral("1x23456"));
    EXPECT_EQ(number->text(), QStringLiteral("1234"));
    EXPECT_EQ(prompts->Beeps().size(), 1u);
}

TEST_F(DialogControlsTest, UpDownStepsItsBuddy)
{
    QLineEdit* edit = m_controls.NumberEdit(kControl);
    edit->setText(QStringLiteral("7"));
    CUpDownControl* upDown = m_controls.UpDown(kControl + 1, edit);
    EXPECT_EQ(upDown->Buddy(), edit);
    upDown->Step(+1);
    EXPECT_EQ(edit->text(), QStringLiteral("8"));
}

} // namespace
