// Every preference an Options page binds to a control of its own row, edited
// through that control in the real sheet: a check box clicked flips its
// preference, a text typed is stored as the row keeps it, and a number is
// taken at each end of its declared range and refused one past each end with
// the range's message, leaving the preference as it was (below 0, a
// digits-only field does not take the minus sign at all).

#include "designer/preferences/PreferenceRows.h"
#include "designer/shell/options/OptionsAS400PropPage.h"
#include "designer/shell/options/tests/OptionsTestFixture.h"

#include <QCheckBox>
#include <QLineEdit>

#include <ostream>
#include <string>
#include <vector>

namespace {

using Server = COptionsAS400PropPage;

enum class Edit {
    Flip,
    Type,
    Lowest,
    Highest,
    BelowLowest,
    AboveHighest,
};

struct DeclaredCase
{
    const PreferenceRow* row;
    Edit edit;
};

std::string CaseName(const DeclaredCase& c)
{
    static const char* const kEdits[] = {"Flip", "Type", "Lowest", "Highest", "BelowLowest", "AboveHighest"};
    return std::string(c.row->key) + "_" + kEdits[static_cast<int>(c.edit)];
}

void PrintTo(const DeclaredCase& c, std::ostream* os)
{
    *os << CaseName(c);
}

std::vector<DeclaredCase> DeclaredCases()
{
    std::vector<DeclaredCase> cases;
    for (const PreferenceRow& row : PreferenceRows()) {
        switch (row.control) {
        case SettingControl::Check:
            cases.push_back({&row, Edit::Flip});
            break;
        case SettingControl::Text:
            cases.push_back({&row, Edit::Type});
            break;
        case SettingControl::Number:
            for (const Edit edit : {Edit::Lowest, Edit::Highest, Edit::BelowLowest, Edit::AboveHighest})
                cases.push_back({&row, edit});
            break;
        case SettingControl::None:
        case SettingControl::OwnControl:
            break;
        }
    }
    return cases;
}

// The sheet's page that shows the dialog.
int PageIndex(UINT dialogId)
{
    switch (dialogId) {
    case 134:
        return 0;
    case 133:
        return 1;
    case 132:
        return 2;
    case 135:
        return 3;
    default:
        ADD_FAILURE() << "no page " << dialogId;
        return 0;
    }
}

class DeclaredPreferences : public OptionsTest, public ::testing::WithParamInterface<DeclaredCase>
{};

TEST_P(DeclaredPreferences, EditedThroughTheirControl)
{
    const PreferenceRow& row = *GetParam().row;
    const Edit edit = GetParam().edit;
    const int page = PageIndex(row.page);
    // The port is offered only while the export goes through sockets.
    prefs.ExportUsingSockets = row.controlId == Server::IDC_PORT ? TRUE : FALSE;
    const CPreferences before = prefs;

    if (edit == Edit::Flip) {
        const Outcome outcome = Run([&](COptionsSheet& sheet) {
            QTest::mouseClick(Control<QCheckBox>(sheet, page, row.controlId), Qt::LeftButton);
        });
        ASSERT_TRUE(outcome.accepted);
        EXPECT_EQ(prefs.*row.number, before.*row.number ? FALSE : TRUE);
        return;
    }
    if (edit == Edit::Type) {
        // Within every declared length, with blanks a trimmed row drops.
        const QString typed = QStringLiteral(" NEWV ");
        const Outcome outcome =
            Run([&](COptionsSheet& sheet) { TypeOver(Control<QLineEdit>(sheet, page, row.controlId), typed); });
        ASSERT_TRUE(outcome.accepted) << env.MessageTexts().join(u'|').toStdString();
        QString expected = row.trimmed ? typed.trimmed() : typed;
        if (row.closingSeparator)
            expected += u'/';
        EXPECT_EQ(prefs.*row.text, expected);
        return;
    }

    const long long number = edit == Edit::Lowest        ? row.lowest
                             : edit == Edit::Highest     ? row.highest
                             : edit == Edit::BelowLowest ? row.lowest - 1LL
                                                         : row.highest + 1LL;
    QString shown;
    const Outcome outcome = Run([&](COptionsSheet& sheet) {
        auto* field = Control<QLineEdit>(sheet, page, row.controlId);
        TypeOver(field, QString::number(number));
        shown = field->text();
    });
    if (number < 0 && shown != QString::number(number)) {
        // A digits-only field takes no minus sign: the digits reach the
        // check, and they are in range.
        EXPECT_EQ(shown, QString::number(-number));
        ASSERT_TRUE(outcome.accepted) << env.MessageTexts().join(u'|').toStdString();
        EXPECT_EQ(prefs.*row.number, -number);
        return;
    }
    if (edit == Edit::Lowest || edit == Edit::Highest) {
        ASSERT_TRUE(outcome.accepted) << env.MessageTexts().join(u'|').toStdString();
        EXPECT_EQ(prefs.*row.number, number);
        EXPECT_TRUE(env.MessageTexts().isEmpty());
        return;
    }
    EXPECT_FALSE(outcome.accepted);
    EXPECT_TRUE(outcome.keptOpen);
    EXPECT_EQ(outcome.activePage, page);
    EXPECT_EQ(env.MessageTexts(),
              QStringList{QStringLiteral("Enter an integer between %1 and %2.").arg(row.lowest).arg(row.highest)});
    EXPECT_EQ(prefs.*row.number, before.*row.number);
}

INSTANTIATE_TEST_SUITE_P(Rows, DeclaredPreferences, ::testing::ValuesIn(DeclaredCases()),
                         [](const ::testing::TestParamInfo<DeclaredCase>& info) { return CaseName(info.param); });

// The rows the pages read their ranges from are the ones the sheet was
// built for: no control is declared twice, and every page edit has a row.
TEST(DeclaredPreferenceRows, EachControlIsDeclaredOnce)
{
    for (const PreferenceRow& row : PreferenceRows()) {
        if (row.control != SettingControl::Check && row.control != SettingControl::Number
            && row.control != SettingControl::Text)
            continue;
        SCOPED_TRACE(row.key);
        EXPECT_EQ(PreferenceOfControl(row.page, row.controlId), &row);
    }
}

// The ranges the number edits are declared with, written out here rather
// than read from the rows: the port takes any port a host server may
// listen on.
TEST(DeclaredPreferenceRows, NumberEditsHoldTheirRanges)
{
    struct Range
    {
        const char* key;
        int lowest;
        int highest;
    };
    const Range expected[] = {
        {"ExportSocketsPort", 0, 65535},
        {"MaximumUndoBufferSize", 0, 1024},
        {"MaxSpooledFilePages", 1, 9999},
    };
    std::vector<std::string> numberRows;
    for (const PreferenceRow& row : PreferenceRows())
        if (row.control == SettingControl::Number)
            numberRows.push_back(row.key);
    EXPECT_EQ(numberRows.size(), std::size(expected));
    for (const Range& range : expected) {
        SCOPED_TRACE(range.key);
        const PreferenceRow* found = nullptr;
        for (const PreferenceRow& row : PreferenceRows())
            if (qstrcmp(row.key, range.key) == 0)
                found = &row;
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->control, SettingControl::Number);
        EXPECT_EQ(found->lowest, range.lowest);
        EXPECT_EQ(found->highest, range.highest);
    }
}

} // namespace
