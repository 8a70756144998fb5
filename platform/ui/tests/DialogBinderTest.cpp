#include "platform/ui/qt/DialogBinder.h"
#include "platform/ui/qt/UpDownControl.h"

#include "tests/support/QtApplicationEnvironment.h"
#include "tests/support/RowNames.h"
#include "tests/support/ScopedPrompts.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>

namespace {

class DialogBinderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto* layout = new QVBoxLayout(&m_dialog);
        m_name = Add<QLineEdit>(1001, layout);
        m_copies = Add<QLineEdit>(1002, layout);
        m_check = Add<QCheckBox>(1003, layout);
        m_combo = Add<QComboBox>(1004, layout);
    }

    template <class W>
    W* Add(int id, QVBoxLayout* layout)
    {
        auto* w = new W(&m_dialog);
        w->setObjectName(QString::number(id));
        layout->addWidget(w);
        return w;
    }

    ScopedPromptAnswers m_prompts;
    QDialog m_dialog;
    QLineEdit* m_name;
    QLineEdit* m_copies;
    QCheckBox* m_check;
    QComboBox* m_combo;
};

TEST_F(DialogBinderTest, ALongerStoredTextShowsWholeAndIsRefusedWithTheControlFocused)
{
    CDialogModel model;
    QString name(40, u'A');
    model.BindText(1001, &name, 30);
    LimitTypedLength(m_name, 30);
    m_dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m_dialog) || m_dialog.isVisible());

    UpdateData(model, &m_dialog, false);
    EXPECT_EQ(m_name->text().size(), 40);

    EXPECT_FALSE(UpdateData(model, &m_dialog, true));
    ASSERT_EQ(m_prompts->Recorded().size(), 1u);
    EXPECT_EQ(m_prompts->Recorded()[0].text, QStringLiteral("Enter no more than 30 characters."));
    EXPECT_EQ(QApplication::focusWidget(), m_name);
    EXPECT_EQ(m_name->selectedText().size(), 40);
    EXPECT_EQ(name.size(), 40);
}

TEST_F(DialogBinderTest, TypingStopsAtTheLimitButDeletingFromALongerTextWorks)
{
    LimitTypedLength(m_name, 5);
    m_name->setText(QStringLiteral("ABCDEFG"));
    m_name->setCursorPosition(7);
    QTest::keyClick(m_name, Qt::Key_Backspace);
    EXPECT_EQ(m_name->text(), QStringLiteral("ABCDEF"));
    QTest::keyClicks(m_name, QStringLiteral("X"));
    EXPECT_EQ(m_name->text(), QStringLiteral("ABCDEF"));

    m_name->clear();
    QTest::keyClicks(m_name, QStringLiteral("1234567"));
    EXPECT_EQ(m_name->text(), QStringLiteral("12345"));
}

TEST_F(DialogBinderTest, PushAndPullCarryEveryKindOfControl)
{
    CDialogModel model;
    QString name = QStringLiteral("PRT01");
    int copies = 3;
    int check = 1;
    int selection = 1;
    model.BindText(1001, &name);
    model.BindInt(1002, &copies, 1, 99);
    model.BindCheck(1003, &check);
    model.BindSelection(1004, &selection);
    model.Control(1004).items = {QStringLiteral("A"), QStringLiteral("B")};
    model.Control(1002).enabled = false;

    UpdateData(model, &m_dialog, false);
    EXPECT_EQ(m_name->text(), QStringLiteral("PRT01"));
    EXPECT_EQ(m_copies->text(), QStringLiteral("3"));
    EXPECT_FALSE(m_copies->isEnabled());
    EXPECT_TRUE(m_check->isChecked());
    EXPECT_EQ(m_combo->count(), 2);
    EXPECT_EQ(m_combo->currentIndex(), 1);

    m_name->setText(QStringLiteral("PRT02"));
    m_copies->setText(QStringLiteral("12"));
    m_check->setChecked(false);
    m_combo->setCurrentIndex(0);
    EXPECT_TRUE(UpdateData(model, &m_dialog, true));
    EXPECT_EQ(name, QStringLiteral("PRT02"));
    EXPECT_EQ(copies, 12);
    EXPECT_EQ(check, 0);
    EXPECT_EQ(selection, 0);
}

TEST_F(DialogBinderTest, DigitsOnlyRefusesOtherCharactersWithABeep)
{
    SetDigitsOnly(m_copies);
    QTest::keyClicks(m_copies, QStringLiteral("1a2-"));
    EXPECT_EQ(m_copies->text(), QStringLiteral("12"));
    EXPECT_EQ(m_prompts->Beeps().size(), 2u);
}

// A key with Alt, Ctrl or AltGr that no shortcut of the dialog took still
// reaches the field: it types nothing there, digit or not.
struct ModifiedKeyCase
{
    const char* name;
    Qt::Key key;
    const char* text;
    Qt::KeyboardModifiers modifiers;
};

void PrintTo(const ModifiedKeyCase& c, std::ostream* os)
{
    *os << c.name;
}

const ModifiedKeyCase kModifiedKeys[] = {
    {"AltLetter", Qt::Key_O, "o", Qt::AltModifier},
    {"AltShiftLetter", Qt::Key_K, "K", Qt::AltModifier | Qt::ShiftModifier},
    {"AltDigit", Qt::Key_5, "5", Qt::AltModifier},
    {"CtrlLetter", Qt::Key_Q, "q", Qt::ControlModifier},
    {"CtrlAltLetter", Qt::Key_E, "\u20ac", Qt::ControlModifier | Qt::AltModifier},
    {"AltGrLetter", Qt::Key_Q, "@", Qt::GroupSwitchModifier},
    {"AltGrDigit", Qt::Key_2, "2", Qt::GroupSwitchModifier},
    {"MetaLetter", Qt::Key_C, "c", Qt::MetaModifier},
};

class DigitsOnlyModifiedKeys : public DialogBinderTest, public ::testing::WithParamInterface<ModifiedKeyCase>
{};

TEST_P(DigitsOnlyModifiedKeys, TypeNothing)
{
    const ModifiedKeyCase& c = GetParam();
    SetDigitsOnly(m_copies);
    m_dialog.show();
    m_copies->setFocus();
    QTest::keyClicks(m_copies, QStringLiteral("5"));
    QTest::sendKeyEvent(QTest::Click, m_copies, c.key, QString::fromUtf8(c.text), c.modifiers);
    EXPECT_EQ(m_copies->text(), QStringLiteral("5"));
    // Digits still go in after it.
    QTest::keyClicks(m_copies, QStringLiteral("7"));
    EXPECT_EQ(m_copies->text(), QStringLiteral("57"));
}

INSTANTIATE_TEST_SUITE_P(Keys, DigitsOnlyModifiedKeys, ::testing::ValuesIn(kModifiedKeys), NamedByRow);

TEST_F(DialogBinderTest, DigitsOnlyLeavesTheDialogsMnemonicsWorking)
{
    SetDigitsOnly(m_copies);
    auto* ok = new QPushButton(QStringLiteral("&OK"), &m_dialog);
    m_dialog.layout()->addWidget(ok);
    int clicked = 0;
    QObject::connect(ok, &QPushButton::clicked, [&clicked] { ++clicked; });
    m_dialog.show();
    QApplication::setActiveWindow(&m_dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m_dialog));
    m_copies->setFocus();
    QTest::keyClicks(m_copies, QStringLiteral("5"));
    QTest::keyClick(m_copies, Qt::Key_O, Qt::AltModifier);
    // A mnemonic shows the button pressed a moment before it clicks.
    EXPECT_TRUE(QTest::qWaitFor([&clicked] { return clicked == 1; }, 2000));
    EXPECT_EQ(m_copies->text(), QStringLiteral("5"));
    // Editing keys with Ctrl still edit: Ctrl+A selects all of it.
    QTest::keyClicks(m_copies, QStringLiteral("7"));
    QTest::keyClick(m_copies, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(m_copies, Qt::Key_Backspace);
    EXPECT_EQ(m_copies->text(), QString());
}

// Every kind of text field the dialogs are made of, each named as a dialog
// control: a key with Alt or Meta that no mnemonic took types nothing there
// (a beep instead), while AltGr's characters still type.
struct TextFieldKind
{
    const char* name;
    std::function<QWidget*(QWidget* parent)> make;
    std::function<QString(QWidget*)> text;
};

void PrintTo(const TextFieldKind& k, std::ostream* os)
{
    *os << k.name;
}

const TextFieldKind kTextFieldKinds[] = {
    {"LineEdit", [](QWidget* parent) { return new QLineEdit(parent); },
     [](QWidget* w) { return static_cast<QLineEdit*>(w)->text(); }},
    {"EditableCombo",
     [](QWidget* parent) {
         auto* combo = new QComboBox(parent);
         combo->setEditable(true);
         return combo;
     },
     [](QWidget* w) { return static_cast<QComboBox*>(w)->currentText(); }},
    {"PlainTextEdit", [](QWidget* parent) { return new QPlainTextEdit(parent); },
     [](QWidget* w) { return static_cast<QPlainTextEdit*>(w)->toPlainText(); }},
    {"TextEdit",
     [](QWidget* parent) {
         auto* edit = new QTextEdit(parent);
         edit->setAcceptRichText(false);
         return edit;
     },
     [](QWidget* w) { return static_cast<QTextEdit*>(w)->toPlainText(); }},
};

struct TypedKeyCase
{
    const char* name;
    Qt::Key key;
    const char* text;
    Qt::KeyboardModifiers modifiers;
    bool types;
};

void PrintTo(const TypedKeyCase& c, std::ostream* os)
{
    *os << c.name;
}

const TypedKeyCase kTypedKeys[] = {
    {"AltLetter", Qt::Key_O, "o", Qt::AltModifier, false},
    {"AltShiftLetter", Qt::Key_K, "K", Qt::AltModifier | Qt::ShiftModifier, false},
    {"AltDigit", Qt::Key_5, "5", Qt::AltModifier, false},
    {"MetaLetter", Qt::Key_C, "c", Qt::MetaModifier, false},
    {"CtrlAltLetter", Qt::Key_E, "e", Qt::ControlModifier | Qt::AltModifier, false},
    // AltGr as Qt reports it on X11 (no modifier) and as it may elsewhere.
    {"AltGrAsPlainKey", Qt::Key_At, "@", Qt::NoModifier, true},
    {"AltGrSwitch", Qt::Key_Q, "@", Qt::GroupSwitchModifier, true},
    {"AltGrSwitchWithAlt", Qt::Key_E, "\u20ac", Qt::GroupSwitchModifier | Qt::AltModifier, true},
    {"PlainLetter", Qt::Key_O, "o", Qt::NoModifier, true},
};

class TextFieldModifiedKeys : public DialogBinderTest,
                              public ::testing::WithParamInterface<std::tuple<TextFieldKind, TypedKeyCase>>
{};

TEST_P(TextFieldModifiedKeys, TypeOnlyWithoutAltOrMeta)
{
    const auto& [kind, c] = GetParam();
    QWidget* field = NameDialogControl(kind.make(&m_dialog), 1010);
    m_dialog.layout()->addWidget(field);
    m_dialog.show();
    field->setFocus();
    QTest::keyClicks(field, QStringLiteral("ab"));
    ASSERT_EQ(kind.text(field), QStringLiteral("ab"));
    const std::size_t beeps = m_prompts->Beeps().size();
    QTest::sendKeyEvent(QTest::Click, field, c.key, QString::fromUtf8(c.text), c.modifiers);
    EXPECT_EQ(kind.text(field), c.types ? QStringLiteral("ab") + QString::fromUtf8(c.text) : QStringLiteral("ab"));
    EXPECT_EQ(m_prompts->Beeps().size(), beeps + (c.types ? 0u : 1u));
}

INSTANTIATE_TEST_SUITE_P(Fields, TextFieldModifiedKeys,
                         ::testing::Combine(::testing::ValuesIn(kTextFieldKinds), ::testing::ValuesIn(kTypedKeys)),
                         NamedBy([](const std::tuple<TextFieldKind, TypedKeyCase>& row) {
                             return std::string(std::get<0>(row).name) + "_" + std::get<1>(row).name;
                         }));

// A read-only field takes no text anyway: no beep for its keys.
TEST_F(DialogBinderTest, AltLetterInAReadOnlyFieldDoesNotBeep)
{
    NameDialogControl(m_name, 1001);
    m_name->setReadOnly(true);
    m_dialog.show();
    m_name->setFocus();
    QTest::keyClick(m_name, Qt::Key_O, Qt::AltModifier);
    EXPECT_TRUE(m_prompts->Beeps().empty());
}

// A mnemonic of the dialog still acts from a text field, and the letter
// goes in nowhere.
TEST_F(DialogBinderTest, AltLetterOfAMnemonicStillActsFromATextField)
{
    NameDialogControl(m_name, 1001);
    auto* label = new QLabel(QStringLiteral("&Copies:"), &m_dialog);
    label->setBuddy(m_copies);
    m_dialog.layout()->addWidget(label);
    m_dialog.show();
    QApplication::setActiveWindow(&m_dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m_dialog));
    m_name->setFocus();
    QTest::keyClicks(m_name, QStringLiteral("PRT"));
    QTest::keyClick(m_name, Qt::Key_C, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), m_copies);
    EXPECT_EQ(m_name->text(), QStringLiteral("PRT"));
    EXPECT_EQ(m_copies->text(), QString());
    EXPECT_TRUE(m_prompts->Beeps().empty());
}

struct UpDownCase
{
    const char* name;
    const char* shown;
    bool wrap;
    int direction;
    const char* after;
};

void PrintTo(const UpDownCase& c, std::ostream* os)
{
    *os << c.name;
}

class UpDownSteps : public DialogBinderTest, public ::testing::WithParamInterface<UpDownCase>
{};

const UpDownCase kUpDownCases[] = {
    {"UpAtTopWraps", "20", true, +1, "1"},
    {"UpAtTopStops", "20", false, +1, "20"},
    {"DownAtBottomWraps", "1", true, -1, "20"},
    {"DownAtBottomStops", "1", false, -1, "1"},
    {"UpInside", "7", false, +1, "8"},
    {"TypedAboveRangeIsBroughtIn", "45", false, -1, "19"},
    {"NoNumberStartsAtTheBottom", "", false, +1, "2"},
};

TEST_P(UpDownSteps, StepsWithinItsRange)
{
    const UpDownCase& c = GetParam();
    CUpDownControl spin(&m_dialog);
    spin.SetBuddy(m_copies);
    spin.SetRange(1, 20);
    spin.SetWrap(c.wrap);
    m_copies->setText(QString::fromUtf8(c.shown));
    spin.Step(c.direction);
    EXPECT_EQ(m_copies->text(), QString::fromUtf8(c.after)) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Table, UpDownSteps, ::testing::ValuesIn(kUpDownCases), NamedByRow);

TEST_F(DialogBinderTest, UpDownLeavesTypedTextAloneAndAnswersTheArrowKeys)
{
    CUpDownControl spin(&m_dialog);
    spin.SetBuddy(m_copies);
    spin.SetRange(1, 20000);
    QTest::keyClicks(m_copies, QStringLiteral("45"));
    EXPECT_EQ(m_copies->text(), QStringLiteral("45"));
    QTest::keyClick(m_copies, Qt::Key_Up);
    EXPECT_EQ(m_copies->text(), QStringLiteral("46"));
    m_copies->setText(QStringLiteral("1999"));
    QTest::keyClick(m_copies, Qt::Key_Up);
    EXPECT_EQ(m_copies->text(), QStringLiteral("2000")); // no thousands separator
    QTest::keyClick(m_copies, Qt::Key_Down);
    EXPECT_EQ(m_copies->text(), QStringLiteral("1999"));
}

} // namespace
