// A key pressed right after the step that makes its command possible runs
// the command: the program's keys are matched against the state the
// document is in when the key comes, not the one of the last idle pass of
// the command states. Each row is a pair of keys a user types in quick
// succession in the output pane of the sample.

#include "designer/commands/CommandIds.h"
#include "designer/document/DesignerDoc.h"
#include "designer/shell/tests/InProgramSupport.h"
#include "designer/shell/tests/ProgramTestFixture.h"
#include "designer/views/DDestView.h"
#include "tests/support/RowNames.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

#include <functional>
#include <ostream>
#include <vector>

namespace keys_right_after_a_change_test {

namespace {

struct Keys
{
    int key;
    Qt::KeyboardModifiers modifiers;
};

struct KeysCase
{
    const char* name;
    std::vector<Keys> keys;
    // What the keys leave: the element count from the count before.
    const char* expected;
    std::function<bool(qsizetype before, qsizetype after)> holds;
};

void PrintTo(const KeysCase& c, std::ostream* os)
{
    *os << c.name;
}

const Keys kSelectAll{Qt::Key_A, Qt::ControlModifier};
const Keys kDelete{Qt::Key_Delete, Qt::NoModifier};

const KeysCase kCases[] = {
    {"select_all_then_delete", {kSelectAll, kDelete}, "no element", [](qsizetype, qsizetype n) { return n == 0; }},
    {"select_all_then_cut",
     {kSelectAll, {Qt::Key_X, Qt::ControlModifier}},
     "no element",
     [](qsizetype, qsizetype n) { return n == 0; }},
    {"select_all_copy_paste",
     {kSelectAll, {Qt::Key_C, Qt::ControlModifier}, {Qt::Key_V, Qt::ControlModifier}},
     "more elements",
     [](qsizetype before, qsizetype n) { return n > before; }},
    {"delete_undo_redo",
     {kSelectAll, kDelete, {Qt::Key_Z, Qt::ControlModifier}, {Qt::Key_Y, Qt::ControlModifier}},
     "no element",
     [](qsizetype, qsizetype n) { return n == 0; }},
};

class KeysRightAfterAChange : public ProgramTest, public ::testing::WithParamInterface<KeysCase>
{};

TEST_P(KeysRightAfterAChange, RunTheirCommand)
{
    const KeysCase& c = GetParam();
    QGuiApplication::clipboard()->clear();
    ASSERT_NO_FATAL_FAILURE(StartProgram({kSampleDocument}, QSize(1100, 700), QStringLiteral(KWVD_MERROW2_STUB_DIR)));
    auto* output = dynamic_cast<CDDestView*>(frame->GetPaneView(1));
    ASSERT_NE(output, nullptr);
    output->setFocus();
    // The command states as an idle pass leaves them: nothing selected.
    frame->UpdateCommandUI();
    ASSERT_FALSE(frame->GetAction(ID_EDIT_CLEAR)->isEnabled());
    const qsizetype before = doc->GetElementList().GetCount();

    for (const Keys& k : c.keys)
        QTest::keyClick(output, static_cast<Qt::Key>(k.key), k.modifiers);
    const qsizetype after = doc->GetElementList().GetCount();
    EXPECT_TRUE(c.holds(before, after)) << "wanted " << c.expected << "; " << before << " elements before, " << after
                                        << " after";
}

INSTANTIATE_TEST_SUITE_P(Pairs, KeysRightAfterAChange, ::testing::ValuesIn(kCases), NamedByRow);

} // namespace

} // namespace keys_right_after_a_change_test
