#include "shared/faxdialogs/CoverTextDlg.h"

#include "platform/ui/qt/DialogBinder.h"
#include "shared/faxdialogs/tests/FaxDialogFixture.h"
#include "shared/faxdialogs/tests/Screenshot.h"
#include "tests/support/RowNames.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <ostream>

namespace {

const QString kTooLong = QStringLiteral("This line is too long to fit on the fax");

std::string Repeat(char c, int count)
{
    return std::string(static_cast<size_t>(count), c);
}

struct LineCase
{
    const char* name;
    std::string text;
    // Accepted: the cover lines. Refused: empty, and the line selected.
    std::vector<std::string> lines;
    std::string selected;
};

void PrintTo(const LineCase& c, std::ostream* os)
{
    *os << c.name;
}

const LineCase kLineCases[] = {
    {"EightyCharactersFit", Repeat('x', 80), {Repeat('x', 80)}, {}},
    {"EightyOneCharactersAreRefused", "Dear Sir\n" + Repeat('x', 81), {}, Repeat('x', 81)},
    {"WrappedParagraphGivesTwoLines", Repeat('a', 70) + " " + Repeat('b', 70), {Repeat('a', 70), Repeat('b', 70)}, {}},
    {"LongFirstLineOfAWrappedParagraphIsRefusedAlone", Repeat('x', 85) + " " + Repeat('y', 20), {}, Repeat('x', 85)},
    {"EmptyTextGivesOneEmptyLine", "", {""}, {}},
    {"FinalLineBreakGivesAnEmptyLine", "Regards\n", {"Regards", ""}, {}},
    {"BlankLinesBetweenParagraphsStay", "one\n\nthree", {"one", "", "three"}, {}},
};

class CoverLineCheck : public FaxDialogTest, public ::testing::WithParamInterface<LineCase>
{};

TEST_P(CoverLineCheck, LinesAsTheBoxShowsThem)
{
    const LineCase& c = GetParam();
    CCoverTextDlg dialog;
    dialog.SetCoverLines({"old line"});
    ShowActive(dialog);
    dialog.TextBox()->setPlainText(QString::fromLatin1(c.text));

    FindDialogControl<QPushButton>(&dialog, CCoverTextDlg::IDC_OK)->click();

    if (c.selected.empty()) {
        EXPECT_EQ(dialog.result(), QDialog::Accepted) << c.name;
        EXPECT_EQ(dialog.CoverLines(), c.lines) << c.name;
        EXPECT_TRUE(m_prompts.Texts().isEmpty()) << c.name;
        return;
    }
    EXPECT_TRUE(dialog.isVisible()) << c.name;
    EXPECT_TRUE(dialog.CoverLines().empty()) << c.name;
    ASSERT_EQ(m_prompts->Recorded().size(), 1u) << c.name;
    EXPECT_EQ(m_prompts->Recorded()[0].text, kTooLong) << c.name;
    EXPECT_EQ(m_prompts->Recorded()[0].Icon(), MB_ICONEXCLAMATION) << c.name;
    EXPECT_EQ(dialog.TextBox()->textCursor().selectedText().toStdString(), c.selected) << c.name;
    EXPECT_TRUE(dialog.TextBox()->hasFocus()) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Table, CoverLineCheck, ::testing::ValuesIn(kLineCases), NamedByRow);

TEST_F(FaxDialogTest, CoverTextOpensWithTheLinesAndGivesBackLogoAndSignature)
{
    CCoverTextDlg dialog;
    dialog.SetCoverLines({"Dear Sir", "", "Please find our offer attached."});
    dialog.SetLogo("LOGO1");
    dialog.SetSignature("JS");
    ShowActive(dialog);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Cover Page Text"));
    EXPECT_EQ(dialog.TextBox()->toPlainText(), QStringLiteral("Dear Sir\n\nPlease find our offer attached."));
    EXPECT_EQ(FindDialogControl<QLineEdit>(&dialog, CCoverTextDlg::IDC_LOGO)->text(), QStringLiteral("LOGO1"));
    EXPECT_TRUE(SaveScreenshot(dialog, QStringLiteral("CoverPageText")));

    QLineEdit* signature = FindDialogControl<QLineEdit>(&dialog, CCoverTextDlg::IDC_SIGNATURE);
    signature->clear();
    QTest::keyClicks(signature, QStringLiteral("Jane Smith-Jones"));
    EXPECT_EQ(signature->text(), QStringLiteral("Jane Smith")); // typing stops at the limit
    FindDialogControl<QPushButton>(&dialog, CCoverTextDlg::IDC_OK)->click();

    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Signature(), "Jane Smith");
    EXPECT_EQ(dialog.Logo(), "LOGO1");
    EXPECT_EQ(dialog.CoverLines(), (std::vector<std::string>{"Dear Sir", "", "Please find our offer attached."}));
}

TEST_F(FaxDialogTest, CoverTextEnterStartsANewLineAndARefusedLineIsScrolledIntoView)
{
    CCoverTextDlg dialog;
    std::vector<std::string> lines(40, "short line");
    dialog.SetCoverLines(lines);
    ShowActive(dialog);
    QPlainTextEdit* box = dialog.TextBox();
    box->moveCursor(QTextCursor::End);
    QTest::keyClick(box, Qt::Key_Return);
    QTest::keyClicks(box, QString(81, u'z'));
    EXPECT_TRUE(dialog.isVisible()); // Enter went into the box, not to OK
    box->moveCursor(QTextCursor::Start);
    box->ensureCursorVisible();

    FindDialogControl<QPushButton>(&dialog, CCoverTextDlg::IDC_OK)->click();

    EXPECT_EQ(m_prompts.Texts(), QStringList{kTooLong});
    EXPECT_EQ(box->textCursor().selectedText(), QString(81, u'z'));
    EXPECT_TRUE(box->viewport()->rect().intersects(box->cursorRect()));
}

TEST_F(FaxDialogTest, CoverTextRefusesALogoLongerThanItsFieldWithTheLibrarysMessage)
{
    CCoverTextDlg dialog;
    dialog.SetLogo("LOGOTOOLONG");
    ShowActive(dialog);

    FindDialogControl<QPushButton>(&dialog, CCoverTextDlg::IDC_OK)->click();

    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(m_prompts.Texts(), QStringList{QStringLiteral("Field cannot contain more than  10 characters.")});
    EXPECT_EQ(dialog.Logo(), "LOGOTOOLONG");
    EXPECT_TRUE(FindDialogControl<QLineEdit>(&dialog, CCoverTextDlg::IDC_LOGO)->hasFocus());
}

} // namespace
