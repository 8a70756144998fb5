// The Page Setup sheet driven offscreen over the values of a new document:
// what each page shows, the checks that keep it open, the buttons that
// change other controls, what OK hands back, and the pages as pictures. What
// OK or Cancel ends is run modally and answered as a user answers it: pages
// chosen in the list, fields typed over, OK pressed, the real boxes.

#include "designer/document/ui/PageSetupSheet.h"

#include "designer/document/DesignerDoc.h"
#include "designer/document/Page.h"
#include "designer/resources/fonts/AS400Font.h"
#include "designer/resources/fonts/FontManager.h"
#include "platform/ui/qt/DialogBinder.h"
#include "platform/ui/qt/UpDownControl.h"
#include "shared/controls/CCSIDComboBox.h"
#include "tests/support/ComboChoices.h"
#include "tests/support/DialogSteps.h"
#include "tests/support/QtApplicationEnvironment.h"
#include "tests/support/RealDialogs.h"
#include "tests/support/ScopedPrompts.h"
#include "tests/support/ScriptedDesignerServices.h"
#include "tests/support/WvdDocumentFixture.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>

#include <utility>

namespace {

class PageSetupSheetTest : public ::testing::Test
{
protected:
    enum Page {
        Size,
        Output,
        PagePage,
        Conditional,
        Language,
        Information
    };

    void SetUp() override
    {
        ASSERT_TRUE(doc.OnNewDocument());
        doc.FirstPageText().SetValue(QString());
        doc.FirstPageTextLine().SetValue(4);
        doc.FirstPageTextColumn().SetValue(20);
        doc.FirstPageTextWidth().SetValue(6);
        doc.FillPageSetup(values);
        sheet = std::make_unique<CPageSetupSheet>(values, doc.GetOutputPage()->GetFontManager());
    }

    template <class Widget = QWidget>
    Widget* Control(Page page, int id)
    {
        EXPECT_TRUE(sheet->SetActivePage(page));
        return FindDialogControl<Widget>(sheet->GetPageView(page), id);
    }

    QLineEdit* EditOf(Page page, int id) { return Control<QLineEdit>(page, id); }

    // The page chosen in the sheet's list with the mouse; its control.
    void GoTo(Page page) { ClickRow(sheet->NavigationList(), page); }
    template <class Widget = QWidget>
    Widget* On(Page page, int id)
    {
        EXPECT_EQ(sheet->GetActiveIndex(), page);
        return FindDialogControl<Widget>(sheet->GetPageView(page), id);
    }

    struct Outcome
    {
        bool accepted = false;
        QStringList boxes; // the texts of the boxes the sheet showed
    };

    // The sheet run modally, as the Page Setup command runs it: the user's
    // part, then each box expected answered with OK.
    Outcome Run(const DialogAnswer& user, const QStringList& boxes = {})
    {
        RealDialogs dialogs;
        dialogs.Answer(user);
        for (const QString& box : boxes)
            dialogs.Answer(DialogAnswer::Button(QStringLiteral("OK")).ForText(box));
        Outcome outcome;
        outcome.accepted = sheet->exec() == QDialog::Accepted;
        dialogs.Settle();
        outcome.boxes = dialogs.Texts().mid(1);
        return outcome;
    }

    static DialogAnswer User(DialogAnswer::Step steps)
    {
        return DialogAnswer::Do(std::move(steps), QStringLiteral("the user's part"));
    }

    WvdTestEnvironment env;
    ScopedPromptAnswers prompts;
    CDesignerDoc doc;
    PageSetupValues values;
    std::unique_ptr<CPageSetupSheet> sheet;
};

TEST_F(PageSetupSheetTest, SixPagesInTheListLook)
{
    EXPECT_EQ(sheet->windowTitle(), QStringLiteral("Page Setup"));
    const QStringList titles = {"Size", "Output", "Page", "Conditional", "Language", "Information"};
    ASSERT_EQ(sheet->GetPageCount(), titles.size());
    for (int i = 0; i < titles.size(); ++i)
        EXPECT_EQ(sheet->NavigationList()->item(i)->text(), titles[i]);
    EXPECT_EQ(sheet->NavigationList()->width(), CNavigationSheet::kDefaultNavigationWidth);
}

// The user goes through every page: the sheet keeps one size, the one it
// opened with, whichever page is the widest.
TEST_F(PageSetupSheetTest, EveryPageShowsInASheetOfOneSize)
{
    std::vector<QSize> sizes;
    const Outcome outcome = Run(User([&](QWidget* window) {
                                    for (int page = Size; page <= Information; ++page) {
                                        GoTo(static_cast<Page>(page));
                                        QCoreApplication::processEvents();
                                        sizes.push_back(window->size());
                                    }
                                }).ThenButton(QStringLiteral("Cancel")));
    EXPECT_FALSE(outcome.accepted);
    ASSERT_EQ(sizes.size(), 6u);
    for (std::size_t page = 1; page < sizes.size(); ++page)
        EXPECT_EQ(sizes[page], sizes.front()) << "page " << page;
    // Within a small screen too (the offscreen one is 800x600).
    const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
    EXPECT_LE(sizes.front().width(), screen.width()) << "on a screen of " << screen.width() << "x" << screen.height();
    EXPECT_LE(sizes.front().height(), screen.height());
}

TEST_F(PageSetupSheetTest, SizePageShowsInchesAndTwips)
{
    EXPECT_EQ(EditOf(Size, CPageSizePropPage::IDC_WIDTH)->text(), QStringLiteral("8.27"));
    EXPECT_EQ(EditOf(Size, CPageSizePropPage::IDC_HEIGHT)->text(), QStringLiteral("11.69"));
    EXPECT_EQ(EditOf(Size, CPageSizePropPage::IDC_BORDER)->text(), QStringLiteral("360"));
    EXPECT_TRUE(Control<QRadioButton>(Size, CPageSizePropPage::IDC_PORTRAIT)->isChecked());
}

TEST_F(PageSetupSheetTest, EntriesOutOfRangeKeepTheSheetOpen)
{
    struct Case
    {
        const char* name;
        int id;
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"width 0", CPageSizePropPage::IDC_WIDTH, "0", "Enter a number between 0.01 and 99."},
        {"height 100", CPageSizePropPage::IDC_HEIGHT, "100", "Enter a number between 0.01 and 99."},
        {"width not a number", CPageSizePropPage::IDC_WIDTH, "8,5x", "Enter a number."},
        {"border 2881", CPageSizePropPage::IDC_BORDER, "2881", "Enter an integer between 0 and 2880."},
        {"characters 0", CPageSizePropPage::IDC_CPI, "0", "Enter an integer between 1 and 99."},
        {"lines 100", CPageSizePropPage::IDC_LPI, "100", "Enter an integer between 1 and 99."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        const QString message = QString::fromLatin1(c.message);
        const Outcome outcome = Run(User([&](QWidget*) { TypeOver(On(Size, c.id), QString::fromLatin1(c.text)); })
                                        .ThenButton(QStringLiteral("OK"))
                                        .Then(
                                            [&](QWidget*) {
                                                EXPECT_EQ(sheet->GetActiveIndex(), Size);
                                                // Another page cannot be chosen either.
                                                GoTo(Output);
                                                EXPECT_EQ(sheet->GetActiveIndex(), Size);
                                                EXPECT_EQ(sheet->NavigationList()->currentRow(), int(Size));
                                            },
                                            QStringLiteral("the Output page clicked"))
                                        .ThenButton(QStringLiteral("Cancel")),
                                    {message, message});
        EXPECT_FALSE(outcome.accepted);
        EXPECT_EQ(outcome.boxes, (QStringList{message, message}));
    }
}

TEST_F(PageSetupSheetTest, AltKeysTypeNothingInTheBorderAndMnemonicsStillWork)
{
    struct Key
    {
        const char* name;
        Qt::Key key;
        const char* text;
        Qt::KeyboardModifiers modifiers;
    };
    // Keys that match none of the sheet's mnemonics.
    const Key keys[] = {
        {"Alt+O", Qt::Key_O, "o", Qt::AltModifier},
        {"Alt+K", Qt::Key_K, "k", Qt::AltModifier},
        {"Ctrl+Alt+K", Qt::Key_K, "k", Qt::ControlModifier | Qt::AltModifier},
        {"AltGr+Q", Qt::Key_Q, "@", Qt::GroupSwitchModifier},
    };
    auto* landscape = Control<QRadioButton>(Size, CPageSizePropPage::IDC_LANDSCAPE);
    const Outcome outcome =
        Run(User([&](QWidget*) {
                auto* border = On<QLineEdit>(Size, CPageSizePropPage::IDC_BORDER);
                TypeOver(border, QStringLiteral("7"));
                for (const Key& k : keys) {
                    QTest::sendKeyEvent(QTest::Click, border, k.key, QString::fromUtf8(k.text), k.modifiers);
                    EXPECT_EQ(border->text(), QStringLiteral("7")) << k.name;
                }
                // Alt+L is the Landscape button's.
                QTest::keyClick(border, Qt::Key_L, Qt::AltModifier);
                EXPECT_TRUE(QTest::qWaitFor([&] { return landscape->isChecked(); }, 2000));
                EXPECT_EQ(border->text(), QStringLiteral("7"));
            }).ThenButton(QStringLiteral("OK")));
    EXPECT_TRUE(outcome.accepted);
    EXPECT_EQ(values.size.border, 7);
    EXPECT_EQ(values.size.orientation, 1);
}

TEST_F(PageSetupSheetTest, OrientationSwapsTheSizeShown)
{
    auto* landscape = Control<QRadioButton>(Size, CPageSizePropPage::IDC_LANDSCAPE);
    auto* portrait = Control<QRadioButton>(Size, CPageSizePropPage::IDC_PORTRAIT);
    const Outcome outcome =
        Run(User([&](QWidget*) {
                ClickOnText(landscape);
                EXPECT_EQ(On<QLineEdit>(Size, CPageSizePropPage::IDC_WIDTH)->text(), QStringLiteral("11.69"));
                EXPECT_EQ(On<QLineEdit>(Size, CPageSizePropPage::IDC_HEIGHT)->text(), QStringLiteral("8.27"));
                ClickOnText(portrait);
                EXPECT_EQ(On<QLineEdit>(Size, CPageSizePropPage::IDC_WIDTH)->text(), QStringLiteral("8.27"));
                ClickOnText(landscape);
            }).ThenButton(QStringLiteral("OK")));
    EXPECT_TRUE(outcome.accepted);
    EXPECT_EQ(values.size.orientation, 1);
    EXPECT_DOUBLE_EQ(values.size.width, 11.69);
    EXPECT_DOUBLE_EQ(values.size.height, 8.27);
}

TEST_F(PageSetupSheetTest, OrientationRefusedWhileTheSizeIsBad)
{
    const QString message = QStringLiteral("Enter a number between 0.01 and 99.");
    const Outcome outcome =
        Run(User([&](QWidget*) {
                TypeOver(On(Size, CPageSizePropPage::IDC_HEIGHT), QStringLiteral("10"));
                TypeOver(On(Size, CPageSizePropPage::IDC_WIDTH), QStringLiteral("0"));
                ClickOnText(On<QRadioButton>(Size, CPageSizePropPage::IDC_LANDSCAPE));
            })
                .Then(
                    [&](QWidget*) {
                        EXPECT_TRUE(On<QRadioButton>(Size, CPageSizePropPage::IDC_PORTRAIT)->isChecked())
                            << "the button shows the orientation the size is for";
                        EXPECT_FALSE(On<QRadioButton>(Size, CPageSizePropPage::IDC_LANDSCAPE)->isChecked());
                        QLineEdit* width = On<QLineEdit>(Size, CPageSizePropPage::IDC_WIDTH);
                        EXPECT_EQ(NextKeyTarget(sheet.get()), width) << "the refused field has the focus";
                        EXPECT_EQ(width->text(), QStringLiteral("0")) << "what was typed stays to be mended";
                        EXPECT_EQ(On<QLineEdit>(Size, CPageSizePropPage::IDC_HEIGHT)->text(), QStringLiteral("10"))
                            << "a value typed elsewhere is kept";
                    },
                    QStringLiteral("Landscape refused"))
                .ThenButton(QStringLiteral("Cancel")),
            {message});
    EXPECT_FALSE(outcome.accepted);
    EXPECT_EQ(outcome.boxes, QStringList{message});
    EXPECT_EQ(values.size.orientation, 0);
}

TEST_F(PageSetupSheetTest, UpDownsWrapAtTheirEnds)
{
    struct Case
    {
        const char* name;
        Page page;
        int editId;
        int upDownId;
        const char* start;
        int direction;
        const char* after;
    };
    const Case cases[] = {
        {"border past 2880", Size, CPageSizePropPage::IDC_BORDER, CPageSizePropPage::IDC_BORDER_SPIN, "2880", 1, "0"},
        {"characters below 1", Size, CPageSizePropPage::IDC_CPI, CPageSizePropPage::IDC_CPI_SPIN, "1", -1, "20"},
        {"lines past 15", Size, CPageSizePropPage::IDC_LPI, CPageSizePropPage::IDC_LPI_SPIN, "15", 1, "1"},
        {"from past 999", PagePage, CPagePagePropPage::IDC_FROM, CPagePagePropPage::IDC_FROM_SPIN, "999", 1, "0"},
        {"line below 0", Conditional, CPageCondPropPage::IDC_LINE, CPageCondPropPage::IDC_LINE_SPIN, "0", -1, "999"},
    };
    // The start typed into the field, then the arrow key pressed in it.
    const Outcome outcome = Run(User([&](QWidget*) {
                                    for (const Case& c : cases) {
                                        SCOPED_TRACE(c.name);
                                        GoTo(c.page);
                                        auto* edit = On<QLineEdit>(c.page, c.editId);
                                        ASSERT_NE(On<CUpDownControl>(c.page, c.upDownId), nullptr);
                                        TypeOver(edit, QString::fromLatin1(c.start));
                                        QTest::keyClick(edit, c.direction > 0 ? Qt::Key_Up : Qt::Key_Down);
                                        EXPECT_EQ(edit->text(), QString::fromLatin1(c.after));
                                    }
                                }).ThenButton(QStringLiteral("Cancel")));
    EXPECT_FALSE(outcome.accepted);
}

TEST_F(PageSetupSheetTest, OutputListStandsForTheTypes)
{
    const Outcome outcome = Run(User([&](QWidget*) {
                                    GoTo(Output);
                                    auto* type = On<QComboBox>(Output, CPageOutputPropPage::IDC_TYPE);
                                    ASSERT_EQ(type->count(), 8);
                                    EXPECT_EQ(type->currentText(), QStringLiteral("*SCS"));
                                    ChooseInList(type, QStringLiteral("*FIL"), ComboRoad::Mouse);
                                    QLineEdit* name = On<QLineEdit>(Output, CPageOutputPropPage::IDC_NAME);
                                    TypeOver(name, QStringLiteral("files"));
                                    EXPECT_EQ(name->text(), QStringLiteral("FILES"));
                                }).ThenButton(QStringLiteral("OK")));
    EXPECT_TRUE(outcome.accepted);
    EXPECT_EQ(values.output.type, 6);
    EXPECT_EQ(values.output.name, QStringLiteral("FILES")) << "the name is typed in upper case";
}

TEST_F(PageSetupSheetTest, ConditionalModesEnableTheirControls)
{
    const Outcome outcome = Run(User([&](QWidget*) {
                                    GoTo(Conditional);
                                    using Cond = CPageCondPropPage;
                                    auto* text = On<QRadioButton>(Conditional, Cond::IDC_MODE_TEXT);
                                    auto* position = On<QRadioButton>(Conditional, Cond::IDC_MODE_POSITION);
                                    auto* andPosition = On<QCheckBox>(Conditional, Cond::IDC_AND_POSITION);
                                    auto* column = On<QLineEdit>(Conditional, Cond::IDC_COLUMN);
                                    auto* line = On<QLineEdit>(Conditional, Cond::IDC_LINE);
                                    auto* compare = On<QComboBox>(Conditional, Cond::IDC_COMPARE_TYPE);
                                    auto* compareText = On<QLineEdit>(Conditional, Cond::IDC_TEXT);

                                    EXPECT_TRUE(position->isChecked()) << "no comparison text: position mode";
                                    EXPECT_FALSE(compareText->isEnabled());
                                    EXPECT_EQ(line->text(), QStringLiteral("4"));
                                    ChooseInList(compare, compare->itemText(1), ComboRoad::Mouse);

                                    ClickOnText(text);
                                    EXPECT_TRUE(compareText->isEnabled());
                                    EXPECT_FALSE(compare->isEnabled());
                                    EXPECT_EQ(compare->currentIndex(), 0) << "text compares Equal To";
                                    EXPECT_FALSE(column->isEnabled());
                                    EXPECT_EQ(column->text(), QStringLiteral("0"));
                                    EXPECT_FALSE(line->isEnabled());
                                    EXPECT_EQ(line->text(), QStringLiteral("0"));

                                    ClickToCheck(andPosition, true);
                                    EXPECT_TRUE(column->isEnabled());

                                    TypeOver(compareText, QStringLiteral("INVOICE"));
                                    ClickOnText(position);
                                    EXPECT_TRUE(compareText->text().isEmpty());
                                    EXPECT_FALSE(andPosition->isChecked());
                                    EXPECT_TRUE(line->isEnabled());
                                }).ThenButton(QStringLiteral("Cancel")));
    EXPECT_FALSE(outcome.accepted);
}

TEST_F(PageSetupSheetTest, ConditionalValueChecks)
{
    const QString message = QStringLiteral("Enter an integer between 0 and 99.");
    const Outcome outcome =
        Run(User([&](QWidget*) {
                GoTo(Conditional);
                EXPECT_TRUE(On<QRadioButton>(Conditional, CPageCondPropPage::IDC_MODE_POSITION)->isChecked());
                TypeOver(On(Conditional, CPageCondPropPage::IDC_WIDTH), QStringLiteral("100"));
            })
                .ThenButton(QStringLiteral("OK"))
                .Then(
                    [&](QWidget*) {
                        EXPECT_EQ(sheet->GetActiveIndex(), Conditional);
                        EXPECT_EQ(NextKeyTarget(sheet.get()), On(Conditional, CPageCondPropPage::IDC_WIDTH));
                    },
                    QStringLiteral("the refused field has the focus"))
                .ThenButton(QStringLiteral("Cancel")),
            {message});
    EXPECT_FALSE(outcome.accepted);
    EXPECT_EQ(outcome.boxes, QStringList{message});
}

TEST_F(PageSetupSheetTest, PagesNeverShownKeepTheirValues)
{
    EXPECT_TRUE(Run(DialogAnswer::Button(QStringLiteral("OK"))).accepted);
    EXPECT_EQ(values.header.compareMode, PageHeaderValues::ComparePosition);
    EXPECT_EQ(values.header.line, 4);
    EXPECT_EQ(values.header.column, 20);
    EXPECT_EQ(values.header.width, 6);
}

// Select Pages: each number fits the header's three digits, and a range
// may not end before it starts (To 0 leaves the end open).
TEST_F(PageSetupSheetTest, PageRangesOutsideTheHeaderOrBackwardsKeepTheSheetOpen)
{
    struct Case
    {
        const char* name;
        const char* from;
        const char* to;
        const char* message; // empty: taken
        int focused;         // the field the user goes on in
    };
    const int from = CPagePagePropPage::IDC_FROM;
    const int to = CPagePagePropPage::IDC_TO;
    const char* const range = "Enter an integer between 0 and 999.";
    const Case cases[] = {
        {"from after to", "99999", "2", range, from},
        {"from after to within the digits", "5", "2",
         "The pages to process start after they end: From 5, To 2. "
         "Enter a From no greater than To.",
         from},
        {"to beyond the digits", "1", "1000", range, to},
        {"from blank", "", "2", "Enter an integer.", from},
        {"to blank", "1", "", "Enter an integer.", to},
        {"from equal to", "3", "3", "", 0},
        {"from with to open", "7", "0", "", 0},
        // The sample is a few pages of one spooled file; the host's may be longer.
        {"beyond the sample's pages", "40", "50", "", 0},
        {"both 0", "0", "0", "", 0},
        {"the last page", "1", "999", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        const QString message = QString::fromLatin1(c.message);
        QStringList boxes;
        if (!message.isEmpty())
            boxes << message;
        DialogAnswer user = User([&](QWidget*) {
                                GoTo(PagePage);
                                TypeOver(On(PagePage, to), QString::fromLatin1(c.to));
                                TypeOver(On(PagePage, from), QString::fromLatin1(c.from));
                            }).ThenButton(QStringLiteral("OK"));
        if (!message.isEmpty()) {
            user = std::move(user)
                       .Then(
                           [&](QWidget*) {
                               EXPECT_EQ(sheet->GetActiveIndex(), PagePage);
                               EXPECT_EQ(sheet->focusWidget(), On(PagePage, c.focused))
                                   << "the keys are not in the field to correct";
                           },
                           QStringLiteral("the refused field looked at"))
                       .ThenButton(QStringLiteral("Cancel"));
        }
        const Outcome outcome = Run(user, boxes);
        EXPECT_EQ(outcome.accepted, message.isEmpty());
        EXPECT_EQ(outcome.boxes, boxes);
        if (message.isEmpty()) {
            EXPECT_EQ(values.header.pagesFrom, QString::fromLatin1(c.from).toInt());
            EXPECT_EQ(values.header.pagesTo, QString::fromLatin1(c.to).toInt());
        }
    }
}

TEST_F(PageSetupSheetTest, PagePageShowsTheResourceReadOnly)
{
    doc.ResourceLibrary().SetValue(QStringLiteral("QGPL"));
    doc.FillPageSetup(values);
    sheet = std::make_unique<CPageSetupSheet>(values, nullptr);
    const Outcome outcome = Run(User([&](QWidget*) {
                                    GoTo(PagePage);
                                    auto* resource = On<QLineEdit>(PagePage, CPagePagePropPage::IDC_PRINTER_RESOURCE);
                                    EXPECT_EQ(resource->text(), QStringLiteral("QGPL"));
                                    EXPECT_TRUE(resource->isReadOnly());
                                    TypeOver(On(PagePage, CPagePagePropPage::IDC_FROM), QStringLiteral("2"));
                                    ClickToCheck(On<QCheckBox>(PagePage, CPagePagePropPage::IDC_IGNORE_FIRST), true);
                                }).ThenButton(QStringLiteral("OK")));
    EXPECT_TRUE(outcome.accepted);
    EXPECT_EQ(values.header.pagesFrom, 2);
    EXPECT_EQ(values.header.ignoreFirstPage, 1);
}

TEST_F(PageSetupSheetTest, LanguagePageTakesTheCodePageAndCharSet)
{
    const Outcome outcome =
        Run(User([&](QWidget*) {
                GoTo(Language);
                auto* codePage = On<CCSIDComboBox>(Language, CPageLanguagePropPage::IDC_CODE_PAGE);
                ASSERT_NE(codePage, nullptr);
                const int ebcdic500 = codePage->findData(500);
                ASSERT_GE(ebcdic500, 0);
                ChooseInList(codePage, codePage->itemText(ebcdic500), ComboRoad::Enter);
                auto* charSet = On<QComboBox>(Language, CPageLanguagePropPage::IDC_CHAR_SET);
                ASSERT_EQ(charSet->count(), 13);
                ChooseInList(charSet, charSet->itemText(2), ComboRoad::ArrowKeys);
                EXPECT_TRUE(On<QLineEdit>(Language, CPageLanguagePropPage::IDC_GROUP_NAME)->isReadOnly());
            }).ThenButton(QStringLiteral("OK")));
    EXPECT_TRUE(outcome.accepted);
    EXPECT_EQ(values.language.codePageId, 500);
    EXPECT_EQ(values.language.charSetName, QString::fromLatin1(WindowsCharSetTable()[2].name));
}

TEST_F(PageSetupSheetTest, ChosenDefaultFontWaitsForOk)
{
    CAS400Font* letter = WvdTestEnvironment::AddInstalledFont(QStringLiteral("Letter"), 2);
    CFontManager& fonts = *doc.GetOutputPage()->GetFontManager();
    const CAS400Font* before = fonts.GetFont(0);
    ASSERT_NE(before, letter);
    ScriptedDesignerServices services;
    services.fontDialog = [letter](CFontManager&, FontDialogRun& run) {
        run.primary = letter;
        return TRUE;
    };
    const Outcome outcome = Run(
        User([&](QWidget*) {
            GoTo(Language);
            QTest::mouseClick(On<QPushButton>(Language, CPageLanguagePropPage::IDC_CHOOSE_FONT), Qt::LeftButton);
            EXPECT_EQ(On<QLabel>(Language, CPageLanguagePropPage::IDC_DEFAULT_FONT)->text(), letter->GetDescription());
            EXPECT_EQ(fonts.GetFont(0), before) << "nothing is applied before OK";
        }).ThenButton(QStringLiteral("OK")));
    EXPECT_TRUE(outcome.accepted);
    EXPECT_TRUE(values.language.defaultFontChosen);
    EXPECT_EQ(values.language.primaryFont, letter);
}

TEST_F(PageSetupSheetTest, InformationPageShowsTheBuild)
{
    values.info.buildId = 42;
    values.info.uploadPath = QStringLiteral("/host/INVOICE.WVD");
    sheet = std::make_unique<CPageSetupSheet>(values, nullptr);
    EXPECT_EQ(EditOf(Information, CPageInfoPropPage::IDC_BUILD_ID)->text(), QStringLiteral("42"));
    EXPECT_EQ(EditOf(Information, CPageInfoPropPage::IDC_UPLOAD_PATH)->text(), QStringLiteral("/host/INVOICE.WVD"));
}

TEST_F(PageSetupSheetTest, PagesAsPictures)
{
    const char* names[] = {"Size", "Output", "Page", "Conditional", "Language", "Information"};
    sheet->resize(560, 420);
    sheet->show();
    ASSERT_TRUE(QDir().mkpath(QStringLiteral(KWVD_SCREENSHOT_DIR)));
    for (int i = 0; i < sheet->GetPageCount(); ++i) {
        ASSERT_TRUE(sheet->SetActivePage(i));
        const QImage image = sheet->grab().toImage();
        EXPECT_FALSE(image.isNull());
        const QString path = QStringLiteral(KWVD_SCREENSHOT_DIR "/PageSetup%1.png").arg(QString::fromLatin1(names[i]));
        EXPECT_TRUE(image.save(path)) << names[i];
    }
    sheet->hide();
}

} // namespace
