// The tokens of a fax line and what control sequences do to the text flags.

#include "faxclient/tests/FaxDocFixture.h"

#include "tests/support/RowNames.h"

#include <ostream>

// In the type's namespace, where the test framework looks for a printer.
void PrintTo(const FaxToken& token, std::ostream* os)
{
    *os << (token.kind == FaxToken::Kind::Text      ? "text"
            : token.kind == FaxToken::Kind::Control ? "control"
                                                    : "image")
        << " \"" << token.text << "\"";
}

namespace {

struct TokenCase
{
    const char* name;
    std::string line;
    char marker;
    std::vector<FaxToken> tokens;
};

void PrintTo(const TokenCase& c, std::ostream* os)
{
    *os << c.name;
}

using K = FaxToken::Kind;

const TokenCase kTokenCases[] = {
    {"bold_around_a_word", "#B1Total#B0", '#', {{K::Control, "#B1"}, {K::Text, "Total"}, {K::Control, "#B0"}}},
    {"unknown_letter_is_text_to_the_next_marker", "#Xabc#B1", '#', {{K::Text, "#Xabc"}, {K::Control, "#B1"}}},
    {"image_name_ends_at_a_blank", "#Gletter.tif more", '#', {{K::Image, "#Gletter.tif"}, {K::Text, " more"}}},
    {"image_name_to_the_end", "see #Gsub\\a.tif", '#', {{K::Text, "see "}, {K::Image, "#Gsub\\a.tif"}}},
    {"every_control_letter",
     "#W3#F2#F9#I1#U2#V1#L5",
     '#',
     {{K::Control, "#W3"},
      {K::Control, "#F2"},
      {K::Control, "#F9"},
      {K::Control, "#I1"},
      {K::Control, "#U2"},
      {K::Control, "#V1"},
      {K::Control, "#L5"}}},
    {"control_cut_short_at_the_end", "ab#B", '#', {{K::Text, "ab"}, {K::Control, "#B"}}},
    {"lone_marker_at_the_end", "ab#", '#', {{K::Text, "ab"}, {K::Text, "#"}}},
    {"lower_case_letter_is_no_control", "#b1x", '#', {{K::Text, "#b1x"}}},
    {"another_marker", "$B1bold#B0", '$', {{K::Control, "$B1"}, {K::Text, "bold#B0"}}},
    {"plain_text", "no marker at all", '#', {{K::Text, "no marker at all"}}},
};

class FaxTokens : public ::testing::TestWithParam<TokenCase>
{};

TEST_P(FaxTokens, Line)
{
    const TokenCase& c = GetParam();
    std::vector<FaxToken> tokens;
    std::size_t pos = 0;
    while (pos < c.line.size() && tokens.size() <= c.line.size())
        tokens.push_back(CFaxDoc::NextToken(c.line, pos, c.marker));
    EXPECT_EQ(tokens, c.tokens) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Table, FaxTokens, ::testing::ValuesIn(kTokenCases), NamedByRow);

struct ControlCase
{
    const char* name;
    WORD before;
    const char* token;
    WORD after;
};

void PrintTo(const ControlCase& c, std::ostream* os)
{
    *os << c.name;
}

const ControlCase kControlCases[] = {
    {"bold_on_with_1", 0, "#B1", kFaxBold},
    {"bold_on_with_2", 0, "#B2", kFaxBold},
    {"bold_off_otherwise", kFaxBold | kFaxItalic, "#B0", kFaxItalic},
    {"font_1", kFaxFont2, "#F1", kFaxFont1},
    {"font_2_for_2", kFaxFont1, "#F2", kFaxFont2},
    {"font_2_for_9", 0, "#F9", kFaxFont2},
    {"font_2_for_any_character_to_7f", 0, "#Fz", kFaxFont2},
    {"font_0_for_0", kFaxFont1 | kFaxBold, "#F0", kFaxBold},
    {"font_0_above_7f", kFaxFont2, "#F\x80", 0},
    {"italic", 0, "#I1", kFaxItalic},
    {"single_underline", kFaxDoubleUnderline, "#U1", kFaxUnderline},
    {"double_underline", kFaxUnderline, "#U2", kFaxDoubleUnderline},
    {"no_underline", kFaxUnderline, "#U0", 0},
    {"reverse", 0, "#V1", kFaxReverse},
    {"width_3", kFaxBold, "#W3", kFaxBold | (2 << kFaxWidthShift)},
    {"width_5", 0, "#W5", 4 << kFaxWidthShift},
    {"width_6_is_normal", 4 << kFaxWidthShift, "#W6", 0},
    {"line_sequence_changes_nothing", kFaxBold | kFaxFont1, "#L1", kFaxBold | kFaxFont1},
    {"cut_short_is_off", kFaxBold, "#B", 0},
};

class FaxControls : public ::testing::TestWithParam<ControlCase>
{};

TEST_P(FaxControls, Flags)
{
    const ControlCase& c = GetParam();
    EXPECT_EQ(CFaxDoc::ApplyControl(c.before, c.token), c.after) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Table, FaxControls, ::testing::ValuesIn(kControlCases), NamedByRow);

// Members of one streamed line, with the flags each carries.
TEST_F(FaxDocTest, ControlItemsCarryTheFlagsAfterThemAndTextRunsTheFlagsInForce)
{
    Open(310);
    Stream("#B1Total#B0 caf\x82\n");
    EXPECT_EQ(Members(0), (std::vector<std::string>{"C0 #B1/1", "T0 Total/1", "C0 #B0", "T0  caf\xE9"}));
}

TEST_F(FaxDocTest, NulEndsTheLineAndTheRestIsDropped)
{
    Open(249);
    QByteArray text("before");
    text += '\0';
    text += "after #B1";
    document->OnHostMessage(kHostFaxPages, {}, Numbered("   1", text));
    EXPECT_EQ(Members(0), (std::vector<std::string>{"T0 before"}));
    EXPECT_EQ(document->TextFlags(), 0);
}

struct MarkerCase
{
    const char* name;
    int version;
    char delivered;
    char used;
};

void PrintTo(const MarkerCase& c, std::ostream* os)
{
    *os << c.name;
}

class FaxMarker : public FaxDocTest, public ::testing::WithParamInterface<MarkerCase>
{};

TEST_P(FaxMarker, FromTheHandshake)
{
    const MarkerCase& c = GetParam();
    Open(c.version, c.delivered);
    EXPECT_EQ(document->MemberMarker(), c.used) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Table, FaxMarker,
                         ::testing::Values(MarkerCase{"below_250_always_hash", 249, '$', '#'},
                                           MarkerCase{"from_250_as_delivered", 250, '$', '$'},
                                           MarkerCase{"blank_from_250_means_hash", 250, ' ', '#'},
                                           MarkerCase{"none_means_hash", 400, '\0', '#'}),
                         NamedByRow);

TEST_F(FaxDocTest, BlankMarkerFromA250HostTokenizesWithHash)
{
    Open(250, ' ');
    Stream("#B1x\n");
    EXPECT_EQ(Members(0), (std::vector<std::string>{"C0 #B1/1", "T0 x/1"}));
}

} // namespace
