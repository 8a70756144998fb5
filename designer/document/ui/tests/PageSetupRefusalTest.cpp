// The Page Setup sheet with a value it refuses, times every way the user may
// close it, through the document's Page Setup command and real clicks and
// keys offscreen: a way of accepting shows the refusal once and keeps the
// sheet open with the refused field focused; a way of giving up closes it
// with no box. Either way the document keeps its page setup, neither the
// refused value nor another field typed on the way is applied.

#include "designer/document/DesignerDoc.h"
#include "designer/document/Page.h"
#include "designer/document/ui/PageSetupSheet.h"
#include "platform/ui/DialogModel.h"
#include "tests/support/ClosingWays.h"
#include "tests/support/DialogControlFinder.h"
#include "tests/support/DialogSteps.h"
#include "tests/support/QtApplicationEnvironment.h"
#include "tests/support/RealDialogs.h"
#include "tests/support/WvdDocumentFixture.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>

#include <ostream>
#include <string>
#include <tuple>

namespace page_setup_refusal_test {

namespace {

enum Page {
    Size,
    Output,
    PagePage,
    Conditional,
};

struct SheetField
{
    const char* name;
    Page page;
    int field;
    QString refused;
    QString message; // a part of the box's text
    int other;       // typed over first, on the same page
    QString otherValue;
};

void PrintTo(const SheetField& f, std::ostream* os)
{
    *os << f.name;
}

using SizePage = CPageSizePropPage;
using PagesPage = CPagePagePropPage;
using CondPage = CPageCondPropPage;

const SheetField kFields[] = {
    {"size_width", Size, SizePage::IDC_WIDTH, QStringLiteral("100"), QStringLiteral("between 0.01 and 99"),
     SizePage::IDC_CPI, QStringLiteral("12")},
    {"size_height", Size, SizePage::IDC_HEIGHT, QStringLiteral("0"), QStringLiteral("between 0.01 and 99"),
     SizePage::IDC_WIDTH, QStringLiteral("9")},
    {"size_border", Size, SizePage::IDC_BORDER, QStringLiteral("3000"), QStringLiteral("between 0 and 2880"),
     SizePage::IDC_WIDTH, QStringLiteral("9")},
    {"size_cpi", Size, SizePage::IDC_CPI, QStringLiteral("100"), QStringLiteral("between 1 and 99"), SizePage::IDC_LPI,
     QStringLiteral("8")},
    {"size_lpi", Size, SizePage::IDC_LPI, QStringLiteral("0"), QStringLiteral("between 1 and 99"), SizePage::IDC_CPI,
     QStringLiteral("12")},
    {"pages_from_unreadable", PagePage, PagesPage::IDC_FROM, QStringLiteral("99999999999"),
     QStringLiteral("Enter an integer"), PagesPage::IDC_DESCRIPTION, QStringLiteral("OTHER")},
    {"pages_from_beyond_the_digits", PagePage, PagesPage::IDC_FROM, QStringLiteral("99999"),
     QStringLiteral("between 0 and 999"), PagesPage::IDC_TO, QStringLiteral("2")},
    {"pages_from_after_to", PagePage, PagesPage::IDC_FROM, QStringLiteral("5"), QStringLiteral("start after they end"),
     PagesPage::IDC_TO, QStringLiteral("2")},
    {"condition_column", Conditional, CondPage::IDC_COLUMN, QStringLiteral("1000"), QStringLiteral("between 0 and 999"),
     CondPage::IDC_LINE, QStringLiteral("7")},
    {"condition_width", Conditional, CondPage::IDC_WIDTH, QStringLiteral("100"), QStringLiteral("between 0 and 99"),
     CondPage::IDC_COLUMN, QStringLiteral("30")},
};

// What the sheet may change in the document, compared as a whole.
struct Stored
{
    double width, height;
    int orientation, border, cpi, lpi;
    QString description;
    int from, to, line, column, conditionWidth;
    bool operator==(const Stored&) const = default;
};

Stored StoredIn(CDesignerDoc& doc)
{
    PageSetupValues v;
    doc.FillPageSetup(v);
    return {v.size.width,        v.size.height,       v.size.orientation,   v.size.border,
            v.size.charsPerInch, v.size.linesPerInch, v.header.description, v.header.pagesFrom,
            v.header.pagesTo,    v.header.line,       v.header.column,      v.header.width};
}

class PageSetupRefusal : public ::testing::TestWithParam<std::tuple<SheetField, ClosingWayRow>>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(doc.OnNewDocument());
        // The first page found by position, so the condition's fields are open.
        doc.FirstPageText().SetValue(QString());
        doc.FirstPageTextLine().SetValue(4);
        doc.FirstPageTextColumn().SetValue(20);
        doc.FirstPageTextWidth().SetValue(6);
        doc.SetModifiedFlag(FALSE);
    }

    WvdTestEnvironment env;
    CDesignerDoc doc;
};

TEST_P(PageSetupRefusal, AppliesNothingAndKeepsTheRefusedFieldOpen)
{
    const auto& [field, way] = GetParam();
    const Stored before = StoredIn(doc);

    BOOL applied = FALSE;
    const RefusalRow row = RunRefusalRow(
        [&](RealDialogs& dialogs, QWidget* window, RefusalRow& met) {
            auto* sheet = dynamic_cast<CPageSetupSheet*>(window);
            ASSERT_NE(sheet, nullptr) << "no Page Setup sheet";
            if (field.page != 0)
                ClickRow(sheet->NavigationList(), field.page);
            ASSERT_EQ(sheet->GetActiveIndex(), field.page);
            TypeRefusedAndClose(dialogs, window, sheet->GetPageView(field.page), field.other, field.otherValue,
                                field.field, field.refused, way, field.message, met);
        },
        [&] {
            CFontManager* fonts = doc.GetOutputPage()->GetFontManager();
            applied =
                doc.OnFilePageSetup([fonts](PageSetupValues& values) { return RunPageSetupSheet(values, fonts); });
        });

    EXPECT_FALSE(applied) << "the sheet closed as accepted";
    EXPECT_TRUE(StoredIn(doc) == before) << "the document took a field";
    EXPECT_FALSE(doc.IsModified());
    ExpectRefusalOutcome(way, row, field.message);
}

INSTANTIATE_TEST_SUITE_P(PageSetup, PageSetupRefusal,
                         ::testing::Combine(::testing::ValuesIn(kFields), ::testing::ValuesIn(kClosingWays)),
                         RefusalRowName<PageSetupRefusal::ParamType>);

} // namespace

} // namespace page_setup_refusal_test
