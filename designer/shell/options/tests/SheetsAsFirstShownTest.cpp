// The designer's navigation sheets as the user first sees them: each comes
// up at the size of its first page, and each page's controls are enabled as
// its values say, whichever values the sheet was given.

#include "designer/document/PageSetup.h"
#include "designer/document/ui/PageSetupSheet.h"
#include "designer/shell/options/OptionsAS400PropPage.h"
#include "designer/shell/options/tests/OptionsTestFixture.h"
#include "tests/support/NavigationSheetShown.h"
#include "tests/support/RowNames.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace {

using Cond = CPageCondPropPage;
using Server = COptionsAS400PropPage;

constexpr int kPageSetupConditionPage = 3;
constexpr int kOptionsServerPage = 2;

// What a row gives its sheet.
struct Given
{
    PageSetupValues pageSetup;
    CPreferences* preferences = nullptr;
};

struct SheetCase
{
    const char* name;
    std::function<std::unique_ptr<CNavigationSheet>(Given&)> make;
    int page;
    std::vector<std::pair<int, bool>> enabled;
};

void PrintTo(const SheetCase& c, std::ostream* os)
{
    *os << c.name;
}

// An A4 page, as a new document has it, compared by mode.
std::unique_ptr<CNavigationSheet> PageSetupComparing(Given& given, int mode)
{
    PageSizeValues& size = given.pageSetup.size;
    size.width = 8.27;
    size.height = 11.69;
    size.border = 360;
    size.charsPerInch = 10;
    size.linesPerInch = 6;
    given.pageSetup.header.compareMode = mode;
    return std::make_unique<CPageSetupSheet>(given.pageSetup, nullptr);
}

std::unique_ptr<CNavigationSheet> OptionsExporting(Given& given, bool bySockets)
{
    given.preferences->ExportUsingSockets = bySockets ? TRUE : FALSE;
    auto sheet = std::make_unique<COptionsSheet>();
    sheet->Fill(*given.preferences);
    return sheet;
}

const SheetCase kSheets[] = {
    {"PageSetupComparingText",
     [](Given& g) { return PageSetupComparing(g, PageHeaderValues::CompareText); },
     kPageSetupConditionPage,
     {{Cond::IDC_TEXT, true},
      {Cond::IDC_AND_POSITION, true},
      {Cond::IDC_COMPARE_TYPE, false},
      {Cond::IDC_WIDTH, false},
      {Cond::IDC_LINE, false}}},
    {"PageSetupComparingPosition",
     [](Given& g) { return PageSetupComparing(g, PageHeaderValues::ComparePosition); },
     kPageSetupConditionPage,
     {{Cond::IDC_TEXT, false},
      {Cond::IDC_AND_POSITION, false},
      {Cond::IDC_COMPARE_TYPE, true},
      {Cond::IDC_COLUMN, true},
      {Cond::IDC_WIDTH, true},
      {Cond::IDC_LINE, true}}},
    {"OptionsExportingBySockets",
     [](Given& g) { return OptionsExporting(g, true); },
     kOptionsServerPage,
     {{Server::IDC_PORT, true}, {Server::IDC_EXPORT_PATH, false}, {Server::IDC_BROWSE_EXPORT_PATH, false}}},
    {"OptionsExportingToAFolder",
     [](Given& g) { return OptionsExporting(g, false); },
     kOptionsServerPage,
     {{Server::IDC_PORT, false}, {Server::IDC_EXPORT_PATH, true}, {Server::IDC_BROWSE_EXPORT_PATH, true}}},
};

class SheetsAsFirstShown : public OptionsTest, public ::testing::WithParamInterface<SheetCase>
{};

TEST_P(SheetsAsFirstShown, ComeUpAtTheirFirstPagesSizeWithControlsEnabledAsTheirValuesSay)
{
    Given given;
    given.preferences = &prefs;
    const std::unique_ptr<CNavigationSheet> sheet = GetParam().make(given);
    ExpectShownAtTheSizeOfItsFirstPage(*sheet);
    ExpectPageEnabledAs(*sheet, GetParam().page, GetParam().enabled);
}

INSTANTIATE_TEST_SUITE_P(Designer, SheetsAsFirstShown, ::testing::ValuesIn(kSheets), NamedByRow);

} // namespace
