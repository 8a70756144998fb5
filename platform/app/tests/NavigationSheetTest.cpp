// The navigation sheet: pages made when first shown, validated when left,
// applied on OK in page order, deleted from the last to the first. The user's
// part is played with the mouse and keys: pages clicked in the list, numbers
// typed, the buttons clicked, the boxes answered as they come up.

#include "platform/app/NavigationSheet.h"
#include "platform/ui/DialogModel.h"
#include "platform/ui/qt/DialogBinder.h"

#include "tests/support/DialogSteps.h"
#include "tests/support/QtApplicationEnvironment.h"
#include "tests/support/RealDialogs.h"
#include "tests/support/ScopedPrompts.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <string>
#include <vector>

#include <algorithm>

namespace {

constexpr int kNumberId = 1001;

using Journal = std::vector<std::string>;

// A page with one number edit (0..999) that notes what the sheet does to it.
class JournalPage : public CNavigationSheetPage
{
public:
    JournalPage(std::string name, Journal* journal, bool refuseApply = false)
        : m_name(std::move(name)), m_journal(journal), m_refuseApply(refuseApply)
    {
        m_model.BindInt(kNumberId, &m_value, 0, 999);
    }
    ~JournalPage() override { Note("delete"); }

    QString Title() const override { return QString::fromStdString(m_name); }

    QWidget* CreateView(QWidget* parent) override
    {
        Note("create");
        m_view = new QWidget(parent);
        auto* edit = new QLineEdit(m_view);
        edit->setObjectName(QString::number(kNumberId));
        // The journal may be gone when the view is: note through a copy.
        QObject::connect(m_view, &QObject::destroyed,
                         [journal = m_journal, name = m_name] { journal->push_back(name + " view deleted"); });
        UpdateData(m_model, m_view, false);
        return m_view;
    }

    void OnSetActive() override { Note("activate"); }
    bool OnKillActive() override { return UpdateData(m_model, m_view, true); }
    bool OnApply() override
    {
        Note(m_refuseApply ? "refuse" : "apply");
        return m_refuseApply ? false : CNavigationSheetPage::OnApply();
    }
    void OnOK() override { stored = m_value; }

    QLineEdit* Edit() const { return m_view ? m_view->findChild<QLineEdit*>() : nullptr; }

    int stored = -1;

private:
    void Note(const char* what) { m_journal->push_back(m_name + " " + what); }

    std::string m_name;
    Journal* m_journal;
    bool m_refuseApply;
    CDialogModel m_model;
    int m_value = 0;
    QWidget* m_view = nullptr;
};

class NavigationSheetTest : public ::testing::Test
{
protected:
    ScopedPromptAnswers m_prompts;

    // Three pages "A", "B", "C"; refusing names the one that refuses OK.
    void AddPages(const std::string& refusing = {})
    {
        for (const char* name : {"A", "B", "C"}) {
            auto page = std::make_unique<JournalPage>(name, &journal, refusing == name);
            pages.push_back(page.get());
            sheet->AddPage(std::move(page));
        }
    }

    void ShowActive()
    {
        sheet->show();
        QApplication::setActiveWindow(sheet.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(sheet.get()));
    }

    void Click(QDialogButtonBox::StandardButton which)
    {
        QTest::mouseClick(sheet->findChild<QDialogButtonBox*>()->button(which), Qt::LeftButton);
    }
    void ClickOk() { Click(QDialogButtonBox::Ok); }
    void ClickPage(int row) { ClickRow(sheet->NavigationList(), row); }

    Journal journal;
    std::unique_ptr<CNavigationSheet> sheet = std::make_unique<CNavigationSheet>(QStringLiteral("Sheet"));
    std::vector<JournalPage*> pages;
};

TEST_F(NavigationSheetTest, TitlesStandInANarrowListAndThereIsNoApply)
{
    AddPages();
    EXPECT_EQ(sheet->windowTitle(), QStringLiteral("Sheet"));
    EXPECT_TRUE(sheet->isModal());
    QListWidget* list = sheet->NavigationList();
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->item(1)->text(), QStringLiteral("B"));
    EXPECT_EQ(list->width(), 100);
    sheet->SetNavigationWidth(140);
    EXPECT_EQ(list->width(), 140);
    const QList<QAbstractButton*> buttons = sheet->findChild<QDialogButtonBox*>()->buttons();
    EXPECT_EQ(buttons.size(), 2);
    EXPECT_EQ(sheet->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Apply), nullptr);
}

TEST_F(NavigationSheetTest, PagesAreMadeWhenFirstShownAndToldOnEveryActivation)
{
    AddPages();
    EXPECT_TRUE(journal.empty()) << "nothing is made before the sheet shows";
    ShowActive();
    EXPECT_EQ(sheet->GetActiveIndex(), 0);
    ClickPage(1);
    ClickPage(0);
    EXPECT_EQ(journal, (Journal{"A create", "A activate", "B create", "B activate", "A activate"}));
    EXPECT_EQ(sheet->GetPageView(2), nullptr);
}

TEST_F(NavigationSheetTest, OkAfterShowingOnlyTheFirstPageStoresOnlyThatPage)
{
    AddPages();
    ShowActive();
    TypeOver(pages[0]->Edit(), QStringLiteral("42"));
    ClickOk();
    EXPECT_EQ(sheet->result(), QDialog::Accepted);
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_EQ(pages[0]->stored, 42);
    EXPECT_EQ(pages[1]->stored, -1);
    EXPECT_EQ(pages[2]->stored, -1);
    EXPECT_EQ(journal, (Journal{"A create", "A activate", "A apply"}));
    EXPECT_TRUE(m_prompts.Texts().isEmpty());
}

TEST_F(NavigationSheetTest, OkAppliesEveryShownPageInPageOrder)
{
    AddPages();
    ShowActive();
    ClickPage(2);
    TypeOver(pages[2]->Edit(), QStringLiteral("7"));
    ClickOk();
    EXPECT_EQ(sheet->result(), QDialog::Accepted);
    EXPECT_EQ(journal.back(), "C apply");
    EXPECT_EQ(*(journal.end() - 2), "A apply") << "A was shown, B never";
    EXPECT_EQ(pages[2]->stored, 7);
    EXPECT_EQ(pages[1]->stored, -1);
}

TEST_F(NavigationSheetTest, CancelAppliesNothing)
{
    AddPages();
    ShowActive();
    TypeOver(pages[0]->Edit(), QStringLiteral("42"));
    ClickPage(1);
    EXPECT_EQ(pages[0]->stored, -1) << "leaving a page stores nothing";
    Click(QDialogButtonBox::Cancel);
    EXPECT_EQ(sheet->result(), QDialog::Rejected);
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_EQ(pages[0]->stored, -1);
    EXPECT_EQ(pages[1]->stored, -1);
}

TEST_F(NavigationSheetTest, AnInvalidNumberBlocksSwitchingAndOkWithTheFocusOnIt)
{
    struct Case
    {
        const char* name;
        const char* typed;
        const char* message;
    };
    const Case cases[] = {
        {"not a number", "12a", "Enter an integer."},
        {"out of range", "1000", "Enter an integer between 0 and 999."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sheet = std::make_unique<CNavigationSheet>(QStringLiteral("Sheet"));
        pages.clear();
        AddPages();
        ShowActive();
        const QString message = QString::fromLatin1(c.message);
        RealDialogs dialogs;
        dialogs.Answer(DialogAnswer::Button(QStringLiteral("OK")).ForText(message))
            .Answer(DialogAnswer::Button(QStringLiteral("OK")).ForText(message));
        QLineEdit* edit = pages[0]->Edit();
        TypeOver(edit, QString::fromLatin1(c.typed));

        // The click on the list takes the focus from the field; the box
        // hands it back, the refused text selected for typing over.
        ClickPage(2);
        EXPECT_EQ(sheet->GetActiveIndex(), 0);
        EXPECT_EQ(sheet->NavigationList()->currentRow(), 0) << "the list shows the page that stayed";
        // Once the click has ended too, only the page shown stands out.
        QCoreApplication::processEvents();
        const QList<QListWidgetItem*> highlighted = sheet->NavigationList()->selectedItems();
        ASSERT_EQ(highlighted.size(), 1);
        EXPECT_EQ(highlighted.front()->text(), QStringLiteral("A"));
        EXPECT_EQ(sheet->GetPageView(2), nullptr);
        EXPECT_EQ(NextKeyTarget(sheet.get()), edit);
        EXPECT_EQ(edit->selectedText(), QString::fromLatin1(c.typed));

        ClickOk();
        EXPECT_TRUE(sheet->isVisible());
        EXPECT_EQ(pages[0]->stored, -1);
        EXPECT_EQ(NextKeyTarget(sheet.get()), edit);
        dialogs.Settle();
        EXPECT_EQ(dialogs.Texts(), QStringList(2, message));

        TypeOver(edit, QStringLiteral("999"));
        ClickPage(1);
        EXPECT_EQ(sheet->GetActiveIndex(), 1);
        ClickOk();
        EXPECT_EQ(sheet->result(), QDialog::Accepted);
        EXPECT_EQ(pages[0]->stored, 999);
        EXPECT_EQ(pages[1]->stored, 0);
    }
}

TEST_F(NavigationSheetTest, APageThatRefusesItsApplyKeepsTheSheetOpenOnIt)
{
    AddPages("B");
    ShowActive();
    TypeOver(pages[0]->Edit(), QStringLiteral("3"));
    ClickPage(1);
    ClickPage(2);
    journal.clear();
    ClickOk();
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_NE(sheet->result(), QDialog::Accepted);
    EXPECT_EQ(sheet->GetActiveIndex(), 1);
    EXPECT_EQ(sheet->NavigationList()->currentRow(), 1);
    EXPECT_EQ(journal, (Journal{"A apply", "B refuse", "B activate"})) << "C is not applied";
    EXPECT_EQ(pages[0]->stored, 3) << "the page before it has stored";
    EXPECT_EQ(pages[2]->stored, -1);
}

TEST_F(NavigationSheetTest, PagesAreDeletedFromTheLastToTheFirst)
{
    struct Case
    {
        const char* name;
        bool shown;
        Journal expected;
    };
    const Case cases[] = {
        {"never shown", false, {"C delete", "B delete", "A delete"}},
        {"shown: each view before its page",
         true,
         {"C delete", "B view deleted", "B delete", "A view deleted", "A delete"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sheet = std::make_unique<CNavigationSheet>(QStringLiteral("Sheet"));
        AddPages();
        if (c.shown) {
            sheet->show();
            sheet->SetActivePage(1);
        }
        journal.clear();
        sheet.reset();
        EXPECT_EQ(journal, c.expected);
        pages.clear();
    }
}

} // namespace

namespace {

// A page whose view takes at least the given size.
class SizedPage : public CNavigationSheetPage
{
public:
    SizedPage(QString title, QSize size) : m_title(std::move(title)), m_size(size) {}
    QString Title() const override { return m_title; }
    QWidget* CreateView(QWidget* parent) override
    {
        auto* view = new QWidget(parent);
        view->setMinimumSize(m_size);
        return view;
    }

private:
    QString m_title;
    QSize m_size;
};

} // namespace

// A larger page grows the sheet; near the screen's right or bottom edge it
// comes back within the screen, so that OK and Cancel stay in reach.
TEST_F(NavigationSheetTest, ASheetGrownByALargerPageStaysWithinTheScreen)
{
    sheet->AddPage(std::make_unique<SizedPage>(QStringLiteral("Small"), QSize(120, 80)));
    sheet->AddPage(std::make_unique<SizedPage>(QStringLiteral("Large"), QSize(420, 330)));
    ShowActive();
    const QRect available = sheet->screen()->availableGeometry();
    ASSERT_LT(sheet->frameGeometry().width() + 200, available.width()) << "the small page's sheet is not small";
    sheet->move(available.right() - sheet->frameGeometry().width() - 4,
                available.bottom() - sheet->frameGeometry().height() - 4);
    ASSERT_TRUE(QTest::qWaitFor([&] { return available.contains(sheet->frameGeometry()); }, 2000));
    const QSize small = sheet->frameGeometry().size();

    ClickPage(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet->frameGeometry().width() > small.width() + 200; }, 2000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return available.contains(sheet->frameGeometry()); }, 2000))
        << "the sheet at " << sheet->frameGeometry().x() << "," << sheet->frameGeometry().y() << " size "
        << sheet->frameGeometry().width() << "x" << sheet->frameGeometry().height() << " leaves the screen "
        << available.width() << "x" << available.height();
}

// The sheet comes up at the size its first page needs: grown only once
// shown, it was mapped small and laid out anew under the user's pointer.
TEST_F(NavigationSheetTest, TheSheetIsShownAtTheSizeOfItsFirstPage)
{
    sheet->AddPage(std::make_unique<SizedPage>(QStringLiteral("Large"), QSize(420, 330)));
    sheet->show();
    const QSize shown = sheet->size();
    QWidget* view = sheet->GetPageView(0);
    ASSERT_NE(view, nullptr);
    EXPECT_GE(shown.width(), 420 + sheet->NavigationList()->width()) << "shown " << shown.width() << " wide";
    EXPECT_GE(shown.height(), 330) << "shown " << shown.height() << " high";
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(sheet->size(), shown) << "the sheet changed its size after it was shown";
}

// A sheet sized for every page opens at its largest page's size and keeps
// it from page to page; a page never shown still has no view, and OK
// applies only the pages shown.
TEST_F(NavigationSheetTest, ASheetSizedForEveryPageKeepsOneSize)
{
    sheet->SizeForEveryPage();
    sheet->AddPage(std::make_unique<SizedPage>(QStringLiteral("Small"), QSize(120, 80)));
    sheet->AddPage(std::make_unique<SizedPage>(QStringLiteral("Large"), QSize(420, 330)));
    AddPages(); // rows 2 to 4
    ShowActive();
    const QSize opened = sheet->size();
    EXPECT_GE(opened.width(), 420 + sheet->NavigationList()->width());
    EXPECT_EQ(sheet->GetPageView(1), nullptr) << "a page not shown yet has a view";

    for (int row : {1, 2, 3, 0}) {
        ClickPage(row);
        QCoreApplication::processEvents();
        EXPECT_EQ(sheet->size(), opened) << "row " << row;
    }
    ClickOk();
    EXPECT_EQ(pages[0]->stored, 0) << "a page shown is applied";
    EXPECT_EQ(pages[2]->stored, -1) << "a page never shown is not";
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "A create"), 2) << "measured, then made when shown";
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "C create"), 1) << "only measured";
}
