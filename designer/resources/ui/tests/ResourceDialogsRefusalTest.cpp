// The barcode and font windows with a value they refuse, times every way the
// user may close them, by real clicks and keys offscreen: a way of accepting
// shows the refusal once and keeps the window open with the refused field
// focused; a way of giving up closes it with no box. Either way nothing is
// stored, neither the refused value nor another field typed on the way.

#include "designer/resources/barcodes/Barcode.h"
#include "designer/resources/barcodes/BarcodeManager.h"
#include "designer/resources/barcodes/BarcodeStrings.h"
#include "designer/resources/fonts/AS400Font.h"
#include "designer/resources/fonts/FontManager.h"
#include "designer/resources/ui/AS400FontAddDialog.h"
#include "designer/resources/ui/AS400FontAddDialogView.h"
#include "designer/resources/ui/BarcodeSettingsDialogView.h"
#include "designer/resources/ui/tests/FontDialogFixture.h"
#include "platform/ui/DialogModel.h"
#include "tests/support/ClosingWays.h"
#include "tests/support/DialogControlFinder.h"
#include "tests/support/DialogSteps.h"
#include "tests/support/QtApplicationEnvironment.h"
#include "tests/support/RealDialogs.h"
#include "tests/support/ScriptedDesignerServices.h"
#include "tests/support/WvdDocumentFixture.h"

#include <gtest/gtest.h>

#include <QLineEdit>

#include <memory>
#include <ostream>
#include <string>
#include <tuple>

namespace resource_dialogs_refusal_test {

namespace {

// A field typed with a value the window refuses, after another field of the
// same window was typed over.
struct RefusedField
{
    const char* name;
    int field;
    QString refused;
    QString message; // a part of the box's text
    int other;
    QString otherValue;
};

void PrintTo(const RefusedField& f, std::ostream* os)
{
    *os << f.name;
}

// The user's part on the window: the other field, then the refused one, then
// one way of closing.
RefusalRow TypeAndClose(const RefusedField& field, const ClosingWayRow& way, const std::function<void()>& open)
{
    return RunRefusalRow(
        [&](RealDialogs& dialogs, QWidget* window, RefusalRow& met) {
            TypeRefusedAndClose(dialogs, window, window, field.other, field.otherValue, field.field, field.refused, way,
                                field.message, met);
        },
        open);
}

// ---- Barcodes

using Barcodes = CBarcodeSettingsDialog;

const RefusedField kBarcodeFields[] = {
    {"module_width_high", Barcodes::IDC_MODULE_WIDTH, QStringLiteral("1000"), QStringLiteral("between 1 and 999"),
     Barcodes::IDC_PREAMBLE, QStringLiteral("OTHER")},
    {"module_width_zero", Barcodes::IDC_MODULE_WIDTH, QStringLiteral("0"), QStringLiteral("between 1 and 999"),
     Barcodes::IDC_POSTAMBLE, QStringLiteral("OTHER")},
};

class BarcodeRefusal : public ::testing::TestWithParam<std::tuple<RefusedField, ClosingWayRow>>
{
protected:
    void SetUp() override
    {
        RegisterBarcodeStrings();
        RegisterBarcodeSettingsDialogTexts();
        doc = std::make_unique<CDesignerDoc>();
        ASSERT_TRUE(doc->OnNewDocument());
        m_services.barcodeSettings = &RunBarcodeSettingsDialog;
    }
    void TearDown() override { doc.reset(); }

    WvdTestEnvironment env;
    std::unique_ptr<CDesignerDoc> doc;

private:
    ScriptedDesignerServices m_services;
};

TEST_P(BarcodeRefusal, StoresNothingAndKeepsTheRefusedFieldOpen)
{
    const auto& [field, way] = GetParam();
    CBarcode definition(QStringLiteral("Warehouse label"));
    definition.SetTypeIndex(12);
    definition.SetPreamble(QStringLiteral("WH-"));
    definition.m_nModuleWidth = 5;
    int index = doc->GetBarcodeManager()->Add(definition);
    CBarcode before;
    before.Copy(*doc->GetBarcodeManager()->GetBarcode(index));

    BOOL changed = TRUE;
    const RefusalRow row = TypeAndClose(field, way, [&] { changed = doc->GetBarcodeManager()->EditBarcode(&index); });

    EXPECT_FALSE(changed) << "the window closed as accepted";
    const CBarcode* after = doc->GetBarcodeManager()->GetBarcode(index);
    ASSERT_NE(after, nullptr);
    EXPECT_TRUE(after->IsEqual(&before)) << "the definition stored a field";
    ExpectRefusalOutcome(way, row, field.message);
}

INSTANTIATE_TEST_SUITE_P(Barcodes, BarcodeRefusal,
                         ::testing::Combine(::testing::ValuesIn(kBarcodeFields), ::testing::ValuesIn(kClosingWays)),
                         RefusalRowName<BarcodeRefusal::ParamType>);

// ---- Edit Font

using FontAdd = CAS400FontAddDialog;

const RefusedField kFontFields[] = {
    {"family_empty", FontAdd::IDC_FAMILY_NAME, QString(), QStringLiteral("Family Name"), FontAdd::IDC_LIBRARY,
     QStringLiteral("OTHERLIB")},
    {"library_empty", FontAdd::IDC_LIBRARY, QString(), QStringLiteral("Server Library"), FontAdd::IDC_FAMILY_NAME,
     QStringLiteral("Other")},
    {"code_page_empty", FontAdd::IDC_CODE_PAGE_NAME, QString(), QStringLiteral("valid IBM Code Page"),
     FontAdd::IDC_FAMILY_NAME, QStringLiteral("Other")},
    {"height_range", FontAdd::IDC_HEIGHT, QStringLiteral("100000"), QStringLiteral("Font height"),
     FontAdd::IDC_FAMILY_NAME, QStringLiteral("Other")},
    {"fgid_range", FontAdd::IDC_FGID, QStringLiteral("100000"), QStringLiteral("Font Group ID"), FontAdd::IDC_HEIGHT,
     QStringLiteral("120")},
    {"width_range", FontAdd::IDC_WIDTH, QStringLiteral("100000"), QStringLiteral("Font Width"), FontAdd::IDC_HEIGHT,
     QStringLiteral("120")},
    {"character_id_range", FontAdd::IDC_CHARACTER_ID, QStringLiteral("100000"), QStringLiteral("Character ID"),
     FontAdd::IDC_HEIGHT, QStringLiteral("120")},
    {"code_page_id_range", FontAdd::IDC_CODE_PAGE_ID, QStringLiteral("100000"), QStringLiteral("Code Page ID"),
     FontAdd::IDC_HEIGHT, QStringLiteral("120")},
    // Too long for the framework's number: no number at all.
    {"fgid_unreadable", FontAdd::IDC_FGID, QStringLiteral("99999999999"), QStringLiteral("integer"),
     FontAdd::IDC_HEIGHT, QStringLiteral("120")},
};

// The font's fields the window edits, compared as a whole.
struct FontFields
{
    QString family, library, charSet, codePage;
    DWORD fgid, codePageId, characterId, width, height;
    bool operator==(const FontFields&) const = default;
};

FontFields FieldsOf(const CAS400Font& f)
{
    return {f.GetTypeface(), f.GetLibrary(),   f.GetCharSetName(), f.GetCodePageName(), f.m_nFGID,
            f.m_nCodePageId, f.m_nCharacterId, f.GetWidth(),       f.GetHeight()};
}

class FontRefusal : public FontDialogFixture<FontAdd>,
                    public ::testing::WithParamInterface<std::tuple<RefusedField, ClosingWayRow>>
{
protected:
    void SetUp() override
    {
        FontDialogFixture<FontAdd>::SetUp();
        RegisterFontDialogStrings();
    }
};

TEST_P(FontRefusal, StoresNothingAndKeepsTheRefusedFieldOpen)
{
    const auto& [field, way] = GetParam();
    // A printer-resident font, so that every check of the window applies.
    CAS400Font font(QStringLiteral("C0420090"), QStringLiteral("T1V10037"), 11, 37, 697, 0x12, QStringLiteral("Gothic"),
                    100, 100, FALSE, FALSE, FALSE, FALSE, QStringLiteral("QFNTCPL"), QString(), FALSE);
    const FontFields before = FieldsOf(font);
    const int masterCount = static_cast<int>(CFontManager::GetMasterFontList()->GetCount());

    BOOL changed = TRUE;
    const RefusalRow row = TypeAndClose(field, way, [&] {
        CAS400Font* edited = &font;
        changed = RunAS400FontAddDialog(*m_manager, edited, TRUE, nullptr);
    });

    EXPECT_FALSE(changed) << "the window closed as accepted";
    EXPECT_TRUE(FieldsOf(font) == before) << "the font stored a field";
    EXPECT_EQ(static_cast<int>(CFontManager::GetMasterFontList()->GetCount()), masterCount);
    ExpectRefusalOutcome(way, row, field.message);
}

INSTANTIATE_TEST_SUITE_P(EditFont, FontRefusal,
                         ::testing::Combine(::testing::ValuesIn(kFontFields), ::testing::ValuesIn(kClosingWays)),
                         RefusalRowName<FontRefusal::ParamType>);

} // namespace

} // namespace resource_dialogs_refusal_test
