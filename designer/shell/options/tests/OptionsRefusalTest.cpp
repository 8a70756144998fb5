// The Options sheet's refusable fields, times every way the user may close
// it with a bad value still in the field, through the Options command and
// real keys and clicks offscreen: a way of accepting shows the refusal once
// and keeps the sheet open with the refused field focused; a way of giving
// up closes it with no box. Either way no preference changes, neither the
// refused one nor another typed on the way.

#include "designer/commands/CommandIds.h"
#include "designer/preferences/Preferences.h"
#include "designer/shell/WVDDesignerApp.h"
#include "designer/shell/options/OptionsAS400PropPage.h"
#include "designer/shell/options/OptionsGeneralPropPage.h"
#include "designer/shell/options/OptionsSheet.h"
#include "designer/shell/tests/ProgramTestFixture.h"
#include "platform/ui/qt/DialogBinder.h"
#include "tests/support/ClosingWays.h"
#include "tests/support/DialogSteps.h"
#include "tests/support/RealDialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>

#include <ostream>
#include <string>
#include <tuple>

namespace {

constexpr int kGeneralPage = 0;
constexpr int kServerPage = 2;

struct OptionsField
{
    const char* name;
    int page;
    int field;
    QString refused;
    QString message;
};

void PrintTo(const OptionsField& f, std::ostream* os)
{
    *os << f.name;
}

const OptionsField kFields[] = {
    {"undo_size", kGeneralPage, COptionsGeneralPropPage::IDC_UNDO_SIZE, QStringLiteral("2000"),
     QStringLiteral("between 0 and 1024")},
    {"max_pages", kServerPage, COptionsAS400PropPage::IDC_MAX_PAGES, QStringLiteral("0"),
     QStringLiteral("between 1 and 9999")},
    {"port", kServerPage, COptionsAS400PropPage::IDC_PORT, QStringLiteral("70000"),
     QStringLiteral("between 0 and 65535")},
};

// What the sheet may store, compared as a whole.
struct StoredOptions
{
    int undoSize;
    int maxPages;
    int port;
    QString library;
    bool operator==(const StoredOptions&) const = default;
};

StoredOptions Stored(const CPreferences& p)
{
    return {p.MaximumUndoBufferSize, p.MaxSpooledFilePages, p.ExportSocketsPort, p.DefaultLibrary};
}

class OptionsRefusal : public ProgramTest, public ::testing::WithParamInterface<std::tuple<OptionsField, ClosingWayRow>>
{};

TEST_P(OptionsRefusal, StoresNothingAndKeepsTheRefusedFieldOpen)
{
    const auto& [field, way] = GetParam();
    ASSERT_NO_FATAL_FAILURE(StartProgram({}, QSize()));
    CPreferences& preferences = app->GetPreferences();
    preferences.MaxSpooledFilePages = 50;
    // The port is offered while the export goes through sockets.
    preferences.ExportUsingSockets = TRUE;
    preferences.ExportSocketsPort = 4000;
    const StoredOptions before = Stored(preferences);

    const RefusalRow row = RunRefusalRow(
        [&](RealDialogs& dialogs, QWidget* window, RefusalRow& met) {
            auto* sheet = dynamic_cast<COptionsSheet*>(window);
            ASSERT_NE(sheet, nullptr) << "no Options sheet open";
            // Another field typed first, on the server page.
            ClickRow(sheet->NavigationList(), kServerPage);
            auto* library =
                FindDialogControl<QLineEdit>(sheet->GetPageView(kServerPage), COptionsAS400PropPage::IDC_LIBRARY);
            ASSERT_NE(library, nullptr);
            TypeOver(library, QStringLiteral("OTHERLIB"));
            ClickRow(sheet->NavigationList(), field.page);
            ASSERT_EQ(sheet->GetActiveIndex(), field.page);
            met.refusedField = FindDialogControl<QLineEdit>(sheet->GetPageView(field.page), field.field);
            ASSERT_NE(met.refusedField, nullptr);
            TypeOver(met.refusedField, field.refused);

            met.seen = CloseWithRefusedValue(dialogs, window, way, field.message);
        },
        [&] { EXPECT_TRUE(app->OnCmdMsg(ID_VIEW_OPTIONS)); });

    EXPECT_TRUE(Stored(preferences) == before) << "a preference was stored";
    ExpectRefusalOutcome(way, row, field.message);
}

INSTANTIATE_TEST_SUITE_P(Options, OptionsRefusal,
                         ::testing::Combine(::testing::ValuesIn(kFields), ::testing::ValuesIn(kClosingWays)),
                         RefusalRowName<OptionsRefusal::ParamType>);

} // namespace
