// The fax document receiving a fax: the numbered lines of hosts below 2.50,
// the stream of later hosts, the end and the errors, page heights and the
// views' hints.

#include "faxclient/tests/FaxDocFixture.h"

#include "faxclient/FaxClientClasses.h"
#include "tests/support/ClassTableCheck.h"
#include "tests/support/RowNames.h"

#include <algorithm>
#include <functional>
#include <limits>

namespace {

using Heard = FaxHintView::Heard;

// --- numbered lines --------------------------------------------------------

TEST_F(FaxDocTest, NumberedAdvanceRaisesLineAndHeight)
{
    Open(249);
    document->OnHostMessage(kHostFaxPages, {}, Numbered("   5", "five"));
    ASSERT_EQ(document->CurrentLine(), 5);
    ASSERT_EQ(document->RunningHeight(), 5 * kLineHeight);
    document->OnHostMessage(kHostFaxPages, {}, Numbered("   2", "seven"));
    EXPECT_EQ(document->CurrentLine(), 7);
    EXPECT_EQ(document->RunningHeight(), 7 * kLineHeight);
    EXPECT_EQ(Trimmed(Members(0)), (std::vector<std::string>{"T4 five", "T6 seven"}));
}

TEST_F(FaxDocTest, NumberedControlEndingInZeroAdvancesNothing)
{
    Open(249);
    document->OnHostMessage(kHostFaxPages, {}, Numbered("   3", "first"));
    document->OnHostMessage(kHostFaxPages, {}, Numbered("0010", "over"));
    EXPECT_EQ(document->CurrentLine(), 3);
    EXPECT_EQ(Trimmed(Members(0)), (std::vector<std::string>{"T2 first", "T2 over"}));
}

TEST_F(FaxDocTest, LowerLineNumberStartsAPageAndTellsTheViews)
{
    Open(249);
    document->OnHostMessage(kHostFaxPages, {}, Numbered("  15", "bottom"));
    document->OnHostMessage(kHostFaxPages, {}, Numbered("   4", "top"));
    EXPECT_EQ(document->ReceivingPage(), 1);
    EXPECT_EQ(view.heard, (std::vector<Heard>{{FaxDocHint::PageComplete, 0}}));
    EXPECT_EQ(view.pagesKnown, std::vector<int>{2});
    EXPECT_EQ(Trimmed(Members(0)), (std::vector<std::string>{"T14 bottom"}));
    EXPECT_EQ(Trimmed(Members(1)), (std::vector<std::string>{"T3 top"}));
    EXPECT_EQ(document->GetPageHeight(0), 15 * kLineHeight);
    // The height moves by the line difference across the page.
    EXPECT_EQ(document->RunningHeight(), 4 * kLineHeight);
}

TEST_F(FaxDocTest, NumberedTextIs198CharactersAtMost)
{
    Open(249);
    document->OnHostMessage(kHostFaxPages, {}, Numbered("   1", QByteArray(300, 'x')));
    EXPECT_EQ(Members(0), (std::vector<std::string>{"T0 " + std::string(198, 'x')}));
}

// --- the stream ------------------------------------------------------------

TEST_F(FaxDocTest, BodyWithoutDelimiterOnlyWaits)
{
    Open(310);
    document->OnHostMessage(kHostFaxPages, {}, Streamed("half a li"));
    EXPECT_EQ(Members(0), std::vector<std::string>{});
    EXPECT_EQ(document->PendingText(), "half a li");
    document->OnHostMessage(kHostFaxPages, {}, Streamed("ne\x03next\n"));
    EXPECT_EQ(Members(0), (std::vector<std::string>{"T0 half a line", "T1 next"}));
    EXPECT_EQ(document->RunningHeight(), 2 * kLineHeight);
    EXPECT_EQ(document->PendingText(), "");
}

TEST_F(FaxDocTest, LongStreamedLineShowsIts198FirstCharactersHoweverLongItRuns)
{
    Open(310);
    // Longer than the pending text the host's client kept, spread over bodies.
    Stream(QByteArray(250, 'a') + "\n" + QByteArray(3000, 'b') + "\nshort\n");
    EXPECT_EQ(Members(0),
              (std::vector<std::string>{"T0 " + std::string(198, 'a'), "T1 " + std::string(198, 'b'), "T2 short"}));
}

TEST_F(FaxDocTest, FormFeedEndsThePage)
{
    Open(310);
    Stream("one\ntwo\fthree\n");
    EXPECT_EQ(view.heard, (std::vector<Heard>{{FaxDocHint::PageComplete, 0}}));
    EXPECT_EQ(Members(0), (std::vector<std::string>{"T0 one", "T1 two"}));
    EXPECT_EQ(Members(1), (std::vector<std::string>{"T0 three"}));
    EXPECT_EQ(document->GetPageHeight(0), 2 * kLineHeight);
    EXPECT_EQ(document->CurrentLine(), 1);
}

TEST_F(FaxDocTest, TextPendingAtTheEndIsTheLastLine)
{
    Open(310);
    Stream("one\nlast words");
    document->OnHostMessage(kHostEndOfReplies, {}, {});
    EXPECT_EQ(Members(0), (std::vector<std::string>{"T0 one", "T1 last words"}));
    EXPECT_EQ(document->GetPageHeight(0), 2 * kLineHeight);
    EXPECT_EQ(document->PendingText(), "");
}

TEST_F(FaxDocTest, FormFeedClosingTheLastPageOpensNoBlankPage)
{
    Open(310);
    Stream("page one\fpage two\f");
    document->OnHostMessage(kHostEndOfReplies, {}, {});
    EXPECT_EQ(document->PageCount(), 2);
    EXPECT_EQ(view.heard,
              (std::vector<Heard>{
                  {FaxDocHint::PageComplete, 0}, {FaxDocHint::PageComplete, 1}, {FaxDocHint::EndOfImage, -1}}));
    EXPECT_EQ(document->GetPageHeight(1), kLineHeight);
    EXPECT_EQ(document->GetFirstMember(2), nullptr);
}

TEST_F(FaxDocTest, NulEndsWhatABodyAdds)
{
    Open(310);
    QByteArray body("one\ntw");
    body += '\0';
    body += "hidden\n";
    document->OnHostMessage(kHostFaxPages, {}, Streamed(body));
    EXPECT_EQ(document->PendingText(), "tw");
    EXPECT_EQ(Members(0), (std::vector<std::string>{"T0 one"}));
}

// --- the replies -----------------------------------------------------------

TEST_F(FaxDocTest, ProgressReadsReceivingWithThePageAndClearsAtTheEnd)
{
    Open(310);
    Stream("one\f");
    Stream("two\f");
    document->OnHostMessage(kHostEndOfReplies, {}, {});
    EXPECT_TRUE(Messages().contains(QStringLiteral("Receiving Image - page 1")));
    EXPECT_TRUE(Messages().contains(QStringLiteral("Receiving Image - page 2")));
    ASSERT_FALSE(frame.messages.empty());
    EXPECT_EQ(frame.messages.back().text, QString());
    EXPECT_EQ(frame.messages.back().icon, 0);
    EXPECT_EQ(frame.messages.front().icon, CFaxDoc::kMessageIcon);
    EXPECT_FALSE(document->RequestOutstanding());
}

struct ErrorCase
{
    const char* name;
    int code;
    const char* message;
};

void PrintTo(const ErrorCase& c, std::ostream* os)
{
    *os << c.name;
}

class FaxDocErrors : public FaxDocTest, public ::testing::WithParamInterface<ErrorCase>
{};

TEST_P(FaxDocErrors, CloseTheDocumentWithTheirMessage)
{
    const ErrorCase& c = GetParam();
    Open(310);
    EXPECT_EQ(document->OnHostMessage(c.code, {}, Streamed("x\n")), 0);
    EXPECT_EQ(prompts.Texts(), QStringList{QString::fromLatin1(c.message)});
    ASSERT_FALSE(frame.messages.empty());
    EXPECT_EQ(frame.messages.back().text, QString());
}

INSTANTIATE_TEST_SUITE_P(
    Table, FaxDocErrors,
    ::testing::Values(ErrorCase{"not_authorised", kHostNotAuthorised,
                                "You are not authorised to view this queue entry."},
                      ErrorCase{"host_error", kHostError, "Error reported by AS/400, Closing Document."},
                      ErrorCase{"unexpected_code", 12, "Error reported by AS/400, Closing Document."}),
    NamedByRow);

// A reply of the fax lost while its pages arrive: what came before stays
// as it came, nothing after the cut is added to it, and the fax is never
// shown whole.
struct CutCase
{
    const char* name;
    std::function<void(CFaxDoc&)> cut;
    bool endsWithItsEnd; // the host's end of replies still comes
    int boxes;           // the document's own (the conversation told the others)
};

void PrintTo(const CutCase& c, std::ostream* os)
{
    *os << c.name;
}

class FaxDocCuts : public FaxDocTest, public ::testing::WithParamInterface<CutCase>
{};

TEST_P(FaxDocCuts, KeepWhatCameBeforeTheCutAndNothingAfter)
{
    const CutCase& c = GetParam();
    Open(310);
    Stream("line one\nline two\fline three\nhalf of fo");
    c.cut(*document);
    Stream("ur\nline five\f");
    if (c.endsWithItsEnd) {
        EXPECT_EQ(document->OnHostMessage(kHostEndOfReplies, {}, {}), 1);
    }
    EXPECT_EQ(Members(0), (std::vector<std::string>{"T0 line one", "T1 line two"}));
    EXPECT_EQ(Members(1), (std::vector<std::string>{"T0 line three", "T1 half of fo"}));
    EXPECT_EQ(document->PageCount(), 2);
    EXPECT_TRUE(document->IsCut());
    EXPECT_FALSE(document->IsWhole());
    EXPECT_EQ(prompts.Texts().size(), static_cast<qsizetype>(c.boxes)) << prompts.Texts().join(u'|').toStdString();
    // The views hear of the cut before the end, and the end once.
    const auto cutAt = std::find(view.heard.begin(), view.heard.end(), Heard{FaxDocHint::Cut, -1});
    const auto endAt = std::find(view.heard.begin(), view.heard.end(), Heard{FaxDocHint::EndOfImage, -1});
    EXPECT_LT(cutAt, endAt);
    EXPECT_EQ(std::count(view.heard.begin(), view.heard.end(), Heard{FaxDocHint::EndOfImage, -1}), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FaxDocCuts,
    ::testing::Values(
        CutCase{"ARefusedPageReply",
                [](CFaxDoc& fax) { EXPECT_EQ(fax.OnRequestFault(kHostFaxPages, fax.HostReplyKey(), false), 1); }, true,
                0},
        CutCase{"APageReplyThatAnswersNothing",
                [](CFaxDoc& fax) {
                    DqReplyHeader reply;
                    reply.code = kHostFaxPages;
                    fax.OnUnansweredReply(reply, HostKey(fax.HostReplyKey()), {});
                },
                true, 1},
        // Its program ended or went silent: the pages that came stay, cut.
        CutCase{"TheRequestDroppedUnanswered",
                [](CFaxDoc& fax) { EXPECT_EQ(fax.OnRequestFault(kHostFaxPages, fax.HostReplyKey(), true), 1); }, false,
                0}),
    NamedByRow);

TEST_F(FaxDocTest, ARequestDroppedBeforeAnyPageClosesTheFax)
{
    Open(310);
    EXPECT_EQ(document->OnRequestFault(kHostFaxPages, document->HostReplyKey(), true), 0);
    EXPECT_FALSE(document->IsCut());
}

TEST_F(FaxDocTest, CloseRunsTheOwnersHandlerOrClosesItself)
{
    Open(310);
    Stream("one\n");
    int handled = 0;
    document->SetCloseHandler([&handled] { ++handled; });
    document->CloseFromConversation();
    EXPECT_EQ(handled, 1);
    EXPECT_EQ(document->GetViews().size(), 1u) << "the owner decides";

    document->SetCloseHandler({});
    document->Close();
    EXPECT_TRUE(document->GetViews().empty());
    EXPECT_EQ(document->GetFirstMember(0), nullptr);
    EXPECT_EQ(document->GetPageHeight(0), 0);
}

TEST_F(FaxDocTest, EndAfterCloseFindsNoPagesAndKeepsNone)
{
    Open(310);
    Stream("one\n");
    document->OnCloseDocument();
    document->OnHostMessage(kHostEndOfReplies, {}, {});
    EXPECT_EQ(document->PageCount(), 1);
    EXPECT_EQ(document->GetFirstMember(0), nullptr);
}

TEST_F(FaxDocTest, ActivateViewsTellsEveryView)
{
    Open(310);
    document->ActivateViews();
    EXPECT_EQ(view.heard, (std::vector<Heard>{{FaxDocHint::Activate, -1}}));
}

TEST_F(FaxDocTest, OpenTakesTheSettings)
{
    settings.LinesPerInch = 8;
    settings.DefaultFont = 2;
    settings.DisplayInlineImages = 0;
    Open(310);
    EXPECT_EQ(document->GetKey(), QStringLiteral("ABC123"));
    EXPECT_EQ(document->GetTitle(), QStringLiteral("ABC123"));
    EXPECT_EQ(document->LineHeight(), 27);
    EXPECT_EQ(document->TextFlags(), kFaxFont2);
    EXPECT_EQ(document->ImageFlags(), 0);
    EXPECT_EQ(document->HostReplyKey(), QByteArray("ABC123"));
    EXPECT_FALSE(document->OnIdle(0));
}

TEST_F(FaxDocTest, RequestWithoutAConversationFails)
{
    Open(310);
    CQrecord record;
    EXPECT_FALSE(document->RequestImage(record));
    EXPECT_FALSE(document->RequestOutstanding());
}

// --- heights and iteration ---------------------------------------------------

TEST_F(FaxDocTest, PageHeightIsSummedWhenNotRecordedAndNeverAbove65535)
{
    Open(310);
    Stream("a\nb#B1\n");
    // Not recorded while the page is received: a line height per member.
    EXPECT_EQ(document->GetPageHeight(0), 3 * kLineHeight);
    EXPECT_EQ(document->GetPageHeight(1), 0);
    EXPECT_EQ(document->GetPageHeight(-1), 0);

    Open(310);
    // 2000 lines of 36 pixels: 72000, kept without wrapping, drawn at the most.
    Stream(QByteArray().leftJustified(2000, '\n'));
    EXPECT_EQ(document->RunningHeight(), 2000 * kLineHeight);
    document->OnHostMessage(kHostEndOfReplies, {}, {});
    EXPECT_EQ(document->GetPageHeight(0), CFaxDoc::kMostPageHeight);
}

// --- the class table ---------------------------------------------------------

TEST(FaxClientClassTable, HoldsTheDocumentAndTheMemberKinds)
{
    RegisterFaxClientClasses();
    for (const ClassRow& row : {ClassRow{"CFaxMbrText", "CFaxMember", 1}, ClassRow{"CFaxMbrTxtCtl", "CFaxMember", 1},
                                ClassRow{"CFaxMbrImage", "CFaxMember", 1}})
        ExpectRegisteredClass(row);
    const struct
    {
        const char* name;
        const char* base;
    } kNeverStored[] = {{"CFaxDoc", "CDocument"}, {"CFaxMember", "CObject"}};
    for (const auto& row : kNeverStored) {
        const CRuntimeClass* runtimeClass = CRuntimeClass::FromName(row.name);
        ASSERT_NE(runtimeClass, nullptr) << row.name;
        ASSERT_NE(runtimeClass->baseClass, nullptr) << row.name;
        EXPECT_STREQ(runtimeClass->baseClass->className, row.base);
        EXPECT_FALSE(runtimeClass->IsSerializable()) << row.name;
    }
}

} // namespace
