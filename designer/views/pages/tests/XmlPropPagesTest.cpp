#include "designer/views/pages/tests/DataPositionPageFixture.h"

#include "designer/elements/FormXmlAttributeElement.h"
#include "designer/elements/FormXmlCommentElement.h"
#include "designer/elements/FormXmlElement.h"
#include "designer/elements/FormXmlInstructionElement.h"
#include "designer/views/pages/XmlPropPages.h"
#include "tests/support/HintRecorder.h"
#include "tests/support/RowNames.h"

#include <ostream>
#include <string>
#include <tuple>

namespace {

class XmlPagesTest : public DataPositionPageTest
{
protected:
    XmlPagesTest() { Doc().AddChangeListener(&counter); }
    ~XmlPagesTest() override { Doc().RemoveChangeListener(&counter); }

    CFormElement* MakeXml(int type)
    {
        CFormElement* element = type == FormElementType::XmlInstruction
                                    ? Make(type, {})
                                    : Make(type, SourceCells(2, 4, 10, 5), nullptr, PaneSide::Input);
        counter.Clear();
        return element;
    }

    HintRecorder counter;
};

// The named pages: one model over the ids of its dialog.
struct NamedCase
{
    const char* name;
    int type;
    const XmlNamedPageIds* ids;
};

void PrintTo(const NamedCase& c, std::ostream* os)
{
    *os << c.name;
}

const NamedCase kNamed[] = {
    {"XmlElement", FormElementType::XmlElement, &CXmlElementPropPage::kIds},
    {"XmlAttribute", FormElementType::XmlAttribute, &CXmlAttributePropPage::kIds},
};

class XmlNamedPageTest : public XmlPagesTest, public ::testing::WithParamInterface<NamedCase>
{
protected:
    std::unique_ptr<CXmlElementPropPage> NamedPage(CFormElement* element)
    {
        if (GetParam().type == FormElementType::XmlAttribute)
            return KindPage<CXmlAttributePropPage>(element);
        return KindPage<CXmlElementPropPage>(element);
    }
};

TEST_P(XmlNamedPageTest, NameAppliesAtEveryKeystrokeAndTheDescriptionFollows)
{
    CFormElement* element = MakeXml(GetParam().type);
    ASSERT_NE(element, nullptr);
    std::unique_ptr<CXmlElementPropPage> page = NamedPage(element);
    ASSERT_NE(page, nullptr);
    const int nameId = GetParam().ids->name;
    EXPECT_EQ(page->GetDialogId(), GetParam().ids->dialog);
    EXPECT_EQ(&page->Ids(), GetParam().ids);
    const DWORD start = Doc().GetBuildId();

    const QString typed[] = {QStringLiteral("I"), QStringLiteral("In"), QStringLiteral("Inv")};
    for (const QString& text : typed) {
        Type(*page, nameId, text);
        EXPECT_EQ(element->GetDescription(), text);
    }
    EXPECT_EQ(Doc().GetBuildId(), start + 3) << "one change at each keystroke";
    EXPECT_EQ(counter.Count(DocumentHint::ElementChanged), 3);

    // A description typed on the General page no longer follows.
    std::unique_ptr<CGeneralPropPage> general = GeneralPage(element);
    Type(*general, CGeneralPropPage::IDC_DESCRIPTION, QStringLiteral("Invoice"), PageNotification::KillFocus);
    Type(*page, nameId, QStringLiteral("Invo"));
    EXPECT_EQ(element->GetDescription(), QStringLiteral("Invoice"));
    EXPECT_EQ(page->Data().name, QStringLiteral("Invo"));
}

INSTANTIATE_TEST_SUITE_P(Pages, XmlNamedPageTest, ::testing::ValuesIn(kNamed), NamedByRow);

TEST_F(XmlPagesTest, ElementStylesEndWithTheOccursLineWithoutABreak)
{
    auto* element = static_cast<CFormXmlElement*>(MakeXml(FormElementType::XmlElement));
    ASSERT_NE(element, nullptr);
    element->SetMinOccurs(QStringLiteral("0"));
    element->SetMaxOccurs(QStringLiteral("*"));
    std::unique_ptr<CXmlElementPropPage> page = KindPage<CXmlElementPropPage>(element);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->FindControl(CXmlElementPropPage::IDC_STYLES)->text, QStringLiteral("Occurs = \t0 - *"));
}

TEST_F(XmlPagesTest, CommentDataIsTheCommentText)
{
    auto* comment = static_cast<CFormXmlCommentElement*>(MakeXml(FormElementType::XmlComment));
    ASSERT_NE(comment, nullptr);
    std::unique_ptr<CXmlCommentPropPage> page = KindPage<CXmlCommentPropPage>(comment);
    ASSERT_NE(page, nullptr);
    Click(*page, CXmlCommentPropPage::IDC_DATA_RADIO);
    Type(*page, CXmlCommentPropPage::IDC_DATA, QStringLiteral("Totals follow"));
    EXPECT_EQ(comment->GetText(), QStringLiteral("Totals follow"));
    EXPECT_TRUE(comment->GetConstantDataFlag());

    Click(*page, CXmlCommentPropPage::IDC_POSITION_RADIO);
    EXPECT_FALSE(comment->GetConstantDataFlag());
    EXPECT_FALSE(Enabled(*page, CXmlCommentPropPage::IDC_DATA));
    for (const int id :
         {CXmlCommentPropPage::IDC_COLUMN, CXmlCommentPropPage::IDC_LINE, CXmlCommentPropPage::IDC_WIDTH})
        EXPECT_TRUE(Enabled(*page, id)) << id;
}

// XML ends a comment at "--": a text the host would write as a broken
// comment waits while the user types and is refused when the field is
// left, as a bad name is; a comment read from a file keeps its text.
TEST_F(XmlPagesTest, ACommentTextXmlCannotHoldIsRefused)
{
    const QString hyphens = QStringLiteral("An XML comment cannot hold two hyphens together (--).");
    const QString end = QStringLiteral("An XML comment cannot end with a hyphen (-).");
    struct Case
    {
        const char* name;
        QString typed;
        QString refusal; // empty: taken
    };
    const Case cases[] = {
        {"one hyphen inside", QStringLiteral("net-of-tax"), {}},
        {"hyphen first", QStringLiteral("-net"), {}},
        {"empty", QString(), {}},
        {"two hyphens inside", QStringLiteral("net -- of tax"), hyphens},
        {"only two hyphens", QStringLiteral("--"), hyphens},
        {"three hyphens", QStringLiteral("a---b"), hyphens},
        {"hyphen last", QStringLiteral("total -"), end},
        {"hyphen alone", QStringLiteral("-"), end},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* comment = static_cast<CFormXmlCommentElement*>(MakeXml(FormElementType::XmlComment));
        ASSERT_NE(comment, nullptr);
        std::unique_ptr<CXmlCommentPropPage> page = KindPage<CXmlCommentPropPage>(comment);
        ASSERT_NE(page, nullptr);
        Click(*page, CXmlCommentPropPage::IDC_DATA_RADIO);
        Type(*page, CXmlCommentPropPage::IDC_DATA, QStringLiteral("Before"));
        ASSERT_EQ(comment->GetText(), QStringLiteral("Before"));
        env.env.prompts->ClearRecorded();

        Type(*page, CXmlCommentPropPage::IDC_DATA, c.typed);
        EXPECT_TRUE(env.env.prompts->Recorded().empty()) << "a box while the user types";
        Type(*page, CXmlCommentPropPage::IDC_DATA, c.typed, PageNotification::KillFocus);

        if (c.refusal.isEmpty()) {
            EXPECT_EQ(comment->GetText(), c.typed);
            EXPECT_TRUE(env.env.prompts->Recorded().empty());
            EXPECT_EQ(page->TakeFailedControl(), 0);
            continue;
        }
        EXPECT_EQ(comment->GetText(), QStringLiteral("Before")) << "the comment took a text XML refuses";
        ASSERT_EQ(env.env.prompts->Recorded().size(), 1u);
        EXPECT_EQ(env.env.prompts->Recorded()[0].text, c.refusal);
        EXPECT_EQ(page->TakeFailedControl(), CXmlCommentPropPage::IDC_DATA);
        EXPECT_EQ(page->Control(CXmlCommentPropPage::IDC_DATA).text, c.typed);
    }

    auto* fromFile = static_cast<CFormXmlCommentElement*>(MakeXml(FormElementType::XmlComment));
    {
        CDocChangeGuard change(&Doc());
        fromFile->SetConstantData(TRUE);
        fromFile->SetText(QStringLiteral("old -- text"));
    }
    std::unique_ptr<CXmlCommentPropPage> page = KindPage<CXmlCommentPropPage>(fromFile);
    ASSERT_NE(page, nullptr);
    env.env.prompts->ClearRecorded();
    page->OnControlNotify(CXmlCommentPropPage::IDC_DATA, PageNotification::KillFocus);
    EXPECT_TRUE(env.env.prompts->Recorded().empty());
    EXPECT_EQ(page->TakeFailedControl(), 0);
}

TEST_F(XmlPagesTest, InstructionNameAppliesAndShowsWhatTheElementTook)
{
    auto* instruction = static_cast<CFormXmlInstructionElement*>(MakeXml(FormElementType::XmlInstruction));
    ASSERT_NE(instruction, nullptr);
    std::unique_ptr<CXmlInstructionPropPage> page = KindPage<CXmlInstructionPropPage>(instruction);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetTitle(), QStringLiteral("XML Instruction"));
    const DWORD start = Doc().GetBuildId();

    Type(*page, CXmlInstructionPropPage::IDC_NAME, QStringLiteral("xml-stylesheet"));
    EXPECT_EQ(instruction->GetName(), QStringLiteral("xml-stylesheet"));
    EXPECT_EQ(instruction->GetDescription(), QStringLiteral("xml-stylesheet"));
    EXPECT_EQ(Doc().GetBuildId(), start + 1);

    // The same name again is no change; a change made elsewhere shows on refresh.
    Type(*page, CXmlInstructionPropPage::IDC_NAME, QStringLiteral("xml-stylesheet"));
    EXPECT_EQ(Doc().GetBuildId(), start + 1);
    {
        CDocChangeGuard change(&Doc());
        instruction->SetName(QStringLiteral("pi"));
    }
    EXPECT_EQ(page->OnUpdateData(), 1);
    EXPECT_EQ(page->FindControl(CXmlInstructionPropPage::IDC_NAME)->text, QStringLiteral("pi"));
}

// Every name field of the XML kinds over each class of character: a name
// that is not an XML name waits unapplied while the user types and is
// refused with the rule it breaks when the field is left; a good one is
// the element's at once.
struct NameCase
{
    const char* name;
    QString typed;
    // Empty: taken. Otherwise the box's text, with %1 the name.
    QString refusal;
};

void PrintTo(const NameCase& c, std::ostream* os)
{
    *os << c.name;
}

const QString kFirst = QStringLiteral("The XML name \"%1\" cannot begin with \"%2\". An XML name begins with a "
                                      "letter, an underscore (_) or a colon (:).");
const QString kLater = QStringLiteral("The XML name \"%1\" cannot hold \"%2\". An XML name holds only letters, "
                                      "digits, underscores (_), hyphens (-), periods (.) and colons (:), without "
                                      "spaces.");

const NameCase kNames[] = {
    {"letters", QStringLiteral("Invoice"), {}},
    {"underscore_first", QStringLiteral("_total"), {}},
    {"colon_first_and_prefix", QStringLiteral("inv:Line"), {}},
    {"digits_hyphen_period_later", QStringLiteral("line-2.total_3"), {}},
    {"non_ascii_letters", QStringLiteral(u"Größe_Ñandú_名前"), {}},
    {"combining_mark_later", QStringLiteral(u"e\u0301te"), {}},
    {"letter_beyond_the_basic_plane", QStringLiteral(u"\U00010400x"), {}},
    {"longest", QString(256, u'n'), {}},
    {"empty", QString(), QStringLiteral("Enter a name: an XML name cannot be empty.")},
    {"digit_first", QStringLiteral("1st"), kFirst.arg(QStringLiteral("1st"), QStringLiteral("1"))},
    {"hyphen_first", QStringLiteral("-x"), kFirst.arg(QStringLiteral("-x"), QStringLiteral("-"))},
    {"period_first", QStringLiteral(".x"), kFirst.arg(QStringLiteral(".x"), QStringLiteral("."))},
    {"combining_mark_first", QStringLiteral(u"\u0301x"),
     kFirst.arg(QStringLiteral(u"\u0301x"), QStringLiteral(u"\u0301"))},
    {"space_inside", QStringLiteral("my element"), kLater.arg(QStringLiteral("my element"), QStringLiteral(" "))},
    {"space_at_the_end", QStringLiteral("total "), kLater.arg(QStringLiteral("total "), QStringLiteral(" "))},
    {"less_than", QStringLiteral("a<b"), kLater.arg(QStringLiteral("a<b"), QStringLiteral("<"))},
    {"ampersand", QStringLiteral("a&b"), kLater.arg(QStringLiteral("a&b"), QStringLiteral("&"))},
    {"quote", QStringLiteral("a\"b"), kLater.arg(QStringLiteral("a\"b"), QStringLiteral("\""))},
    {"tab", QStringLiteral("a\tb"), kLater.arg(QStringLiteral("a\tb"), QStringLiteral("\t"))},
    {"sign_between_letters", QStringLiteral(u"a×b"), kLater.arg(QStringLiteral(u"a×b"), QStringLiteral(u"×"))},
    {"one_too_long", QString(257, u'n'), QStringLiteral("An XML name can have at most 256 characters.")},
};

struct NameFieldCase
{
    const char* name;
    int type;
};

void PrintTo(const NameFieldCase& c, std::ostream* os)
{
    *os << c.name;
}

const NameFieldCase kNameFields[] = {
    {"Element", FormElementType::XmlElement},
    {"Attribute", FormElementType::XmlAttribute},
    {"Instruction", FormElementType::XmlInstruction},
};

class XmlNameFieldTest : public XmlPagesTest, public ::testing::WithParamInterface<std::tuple<NameFieldCase, NameCase>>
{
protected:
    std::unique_ptr<CElementPropPage> PageOf(CFormElement* element, int& nameId)
    {
        switch (std::get<0>(GetParam()).type) {
        case FormElementType::XmlInstruction:
            nameId = CXmlInstructionPropPage::IDC_NAME;
            return KindPage<CXmlInstructionPropPage>(element);
        case FormElementType::XmlAttribute:
            nameId = CXmlAttributePropPage::IDC_NAME;
            return KindPage<CXmlAttributePropPage>(element);
        default:
            nameId = CXmlElementPropPage::IDC_NAME;
            return KindPage<CXmlElementPropPage>(element);
        }
    }

    static QString NameOf(const CFormElement* element)
    {
        if (const auto* instruction = dynamic_cast<const CFormXmlInstructionElement*>(element))
            return instruction->GetName();
        if (const auto* attribute = dynamic_cast<const CFormXmlAttributeElement*>(element))
            return attribute->GetName();
        return static_cast<const CFormXmlElement*>(element)->GetName();
    }
};

TEST_P(XmlNameFieldTest, ABadNameIsRefusedWithItsRuleAndAGoodOneTaken)
{
    const auto& [field, c] = GetParam();
    CFormElement* element = MakeXml(field.type);
    ASSERT_NE(element, nullptr);
    int nameId = 0;
    std::unique_ptr<CElementPropPage> page = PageOf(element, nameId);
    ASSERT_NE(page, nullptr);
    Type(*page, nameId, QStringLiteral("Before"));
    ASSERT_EQ(NameOf(element), QStringLiteral("Before"));
    env.env.prompts->ClearRecorded();
    const DWORD start = Doc().GetBuildId();

    // Typed key by key, then the field left.
    Type(*page, nameId, c.typed);
    EXPECT_TRUE(env.env.prompts->Recorded().empty()) << "a box while the user types";
    Type(*page, nameId, c.typed, PageNotification::KillFocus);

    if (c.refusal.isEmpty()) {
        EXPECT_EQ(NameOf(element), c.typed);
        EXPECT_EQ(Doc().GetBuildId(), start + 1);
        EXPECT_TRUE(env.env.prompts->Recorded().empty());
        EXPECT_EQ(page->TakeFailedControl(), 0);
        return;
    }
    EXPECT_EQ(NameOf(element), QStringLiteral("Before")) << "the element took a name XML refuses";
    EXPECT_EQ(element->GetDescription(), QStringLiteral("Before"));
    EXPECT_EQ(Doc().GetBuildId(), start) << "a refused name made a change";
    ASSERT_EQ(env.env.prompts->Recorded().size(), 1u);
    EXPECT_EQ(env.env.prompts->Recorded()[0].text, c.refusal);
    EXPECT_EQ(env.env.prompts->Recorded()[0].Icon(), MB_ICONEXCLAMATION);
    EXPECT_EQ(page->TakeFailedControl(), nameId) << "the user does not go on in the name";
    EXPECT_EQ(page->Control(nameId).text, c.typed) << "what the user typed stays to correct";
}

INSTANTIATE_TEST_SUITE_P(Fields, XmlNameFieldTest,
                         ::testing::Combine(::testing::ValuesIn(kNameFields), ::testing::ValuesIn(kNames)),
                         [](const ::testing::TestParamInfo<XmlNameFieldTest::ParamType>& info) {
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

// A new element's empty name, or one a file gave it, is no entry of the
// user's: passing through the field says nothing of it.
TEST_F(XmlPagesTest, LeavingANameTheElementAlreadyHoldsSaysNothing)
{
    struct Case
    {
        const char* name;
        int type;
        int field;
        const char* held; // as read from a file
    };
    const Case cases[] = {
        {"new element", FormElementType::XmlElement, CXmlElementPropPage::IDC_NAME, nullptr},
        {"new attribute", FormElementType::XmlAttribute, CXmlAttributePropPage::IDC_NAME, nullptr},
        {"new instruction", FormElementType::XmlInstruction, CXmlInstructionPropPage::IDC_NAME, nullptr},
        {"element from a file", FormElementType::XmlElement, CXmlElementPropPage::IDC_NAME, "2 bad"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CFormElement* element = MakeXml(c.type);
        ASSERT_NE(element, nullptr);
        if (c.held != nullptr) {
            CDocChangeGuard change(&Doc());
            static_cast<CFormXmlElement*>(element)->SetName(QString::fromLatin1(c.held));
        }
        std::unique_ptr<CElementPropPage> page;
        if (c.type == FormElementType::XmlInstruction)
            page = KindPage<CXmlInstructionPropPage>(element);
        else if (c.type == FormElementType::XmlAttribute)
            page = KindPage<CXmlAttributePropPage>(element);
        else
            page = KindPage<CXmlElementPropPage>(element);
        ASSERT_NE(page, nullptr);
        env.env.prompts->ClearRecorded();
        page->OnControlNotify(c.field, PageNotification::KillFocus);
        EXPECT_TRUE(env.env.prompts->Recorded().empty());
        EXPECT_EQ(page->TakeFailedControl(), 0);
        EXPECT_EQ(page->Control(c.field).text, QString::fromLatin1(c.held != nullptr ? c.held : ""));
    }
}

TEST_F(XmlPagesTest, AnInstructionMayNotTakeTheDeclarationsName)
{
    const QString reserved = QStringLiteral("The name \"%1\" is kept for the XML declaration. Choose another name for "
                                            "the instruction.");
    auto* instruction = static_cast<CFormXmlInstructionElement*>(MakeXml(FormElementType::XmlInstruction));
    ASSERT_NE(instruction, nullptr);
    std::unique_ptr<CXmlInstructionPropPage> page = KindPage<CXmlInstructionPropPage>(instruction);
    ASSERT_NE(page, nullptr);
    for (const QString& name : {QStringLiteral("xml"), QStringLiteral("XmL")}) {
        SCOPED_TRACE(name.toStdString());
        env.env.prompts->ClearRecorded();
        Type(*page, CXmlInstructionPropPage::IDC_NAME, name, PageNotification::KillFocus);
        EXPECT_EQ(instruction->GetName(), QString());
        ASSERT_EQ(env.env.prompts->Recorded().size(), 1u);
        EXPECT_EQ(env.env.prompts->Recorded()[0].text, reserved.arg(name));
    }
    // An element may be called so; so may an instruction that only begins so.
    Type(*page, CXmlInstructionPropPage::IDC_NAME, QStringLiteral("xml-stylesheet"), PageNotification::KillFocus);
    EXPECT_EQ(instruction->GetName(), QStringLiteral("xml-stylesheet"));
}

} // namespace
