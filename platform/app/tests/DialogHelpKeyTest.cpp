// F1 in a dialog or on a sheet's page: the Help button's click where the
// dialog has one, else the program's help with the id of the dialog or page
// where the keyboard is; a window's own answer to F1 comes first, and a
// main window is left to its own shortcuts.

#include "platform/app/DialogHelpKey.h"
#include "platform/app/CommandRouter.h"
#include "platform/app/DialogControls.h"
#include "platform/app/NavigationSheet.h"
#include "platform/ui/HelpPrompt.h"

#include "tests/support/QtApplicationEnvironment.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QShortcut>
#include <QTest>
#include <QVBoxLayout>

#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace {

constexpr UINT kDialogId = 141;
constexpr int kFieldId = 1001;

// What F1 led to: the Help button's clicks and the program's help asked for.
struct Asked
{
    int helpClicks = 0;
    std::vector<UINT> programHelp;
};

class DialogHelpKeyTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InstallDialogHelpKey([this](QWidget*, UINT dialogId) { asked.programHelp.push_back(dialogId); });
    }
    void TearDown() override { InstallDialogHelpKey({}); }

    // A dialog as the builder makes them: one field, OK and Cancel, and a
    // Help button when asked for.
    std::unique_ptr<QDialog> MakeDialog(bool withHelp)
    {
        auto dialog = std::make_unique<QDialog>();
        const CDialogControls controls(dialog.get(), kDialogId);
        auto* field = controls.Edit(kFieldId, 10);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog.get());
        if (withHelp) {
            buttons->addButton(QDialogButtonBox::Help);
            QObject::connect(buttons, &QDialogButtonBox::helpRequested, [this] { ++asked.helpClicks; });
        }
        auto* layout = new QVBoxLayout(dialog.get());
        layout->addWidget(field);
        layout->addWidget(buttons);
        dialog->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        field->setFocus();
        return dialog;
    }

    Asked asked;
};

TEST_F(DialogHelpKeyTest, F1InADialogPressesItsHelpButtonElseAsksForTheDialogsTopic)
{
    const struct
    {
        const char* name;
        bool withHelp;
        int helpClicks;
        std::vector<UINT> programHelp;
    } cases[] = {
        {"with a Help button", true, 1, {}},
        {"without one", false, 0, {kDialogId}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        asked = {};
        const std::unique_ptr<QDialog> dialog = MakeDialog(c.withHelp);
        QTest::keyClick(dialog->focusWidget(), Qt::Key_F1);
        EXPECT_EQ(asked.helpClicks, c.helpClicks);
        EXPECT_EQ(asked.programHelp, c.programHelp);
        // Shift+F1 asks nothing yet: context help waits for a click.
        QTest::keyClick(dialog->focusWidget(), Qt::Key_F1, Qt::ShiftModifier);
        EXPECT_EQ(asked.helpClicks, c.helpClicks);
        EXPECT_EQ(asked.programHelp, c.programHelp);
    }
}

// Shift+F1, then a click: the click is the question, so the control does
// not act; it opens the control's own topic, else what F1 there opens.
// Escape or a click in another window ends the mode, and clicks act again.
TEST_F(DialogHelpKeyTest, ShiftF1ThenAClickAsksForTheClickedControlAndTheClickDoesNotAct)
{
    enum class Then {
        ClickApply,
        Escape,
        ClickElsewhere
    };
    const struct
    {
        const char* name;
        bool withHelp;
        bool controlTopic;
        Then then;
        int helpClicks;
        std::vector<UINT> programHelp;
        int controlAsked;
    } cases[] = {
        {"a dialog with a Help button", true, false, Then::ClickApply, 1, {}, 0},
        {"a dialog without one", false, false, Then::ClickApply, 0, {kDialogId}, 0},
        {"a control with a topic of its own", true, true, Then::ClickApply, 0, {}, 1},
        {"Escape first", true, false, Then::Escape, 0, {}, 0},
        {"a click in another window", false, false, Then::ClickElsewhere, 0, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        asked = {};
        int controlAsked = 0;
        const std::unique_ptr<QDialog> dialog = MakeDialog(c.withHelp);
        auto* apply = new QPushButton(QStringLiteral("Apply"), dialog.get());
        dialog->layout()->addWidget(apply);
        apply->show();
        int applied = 0;
        QObject::connect(apply, &QPushButton::clicked, [&applied] { ++applied; });
        // A dialog that answers F1 per control does so through its shortcut.
        if (c.controlTopic) {
            auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), dialog.get());
            f1->setContext(Qt::WidgetWithChildrenShortcut);
            QObject::connect(f1, &QShortcut::activated, [&] {
                EXPECT_EQ(dialog->focusWidget(), apply) << "F1 answered for another control";
                ++controlAsked;
            });
        }
        QPushButton elsewhere(QStringLiteral("Elsewhere"));
        elsewhere.show();
        int elsewhereClicks = 0;
        QObject::connect(&elsewhere, &QPushButton::clicked, [&elsewhereClicks] { ++elsewhereClicks; });

        QTest::keyClick(dialog->focusWidget(), Qt::Key_F1, Qt::ShiftModifier);
        EXPECT_EQ(DialogContextHelpWindow(), dialog.get());
        if (c.then == Then::Escape)
            QTest::keyClick(dialog->focusWidget(), Qt::Key_Escape);
        if (c.then == Then::ClickElsewhere) {
            QTest::mouseClick(&elsewhere, Qt::LeftButton);
            EXPECT_EQ(elsewhereClicks, 1) << "a click in another window acts";
        }
        EXPECT_TRUE(dialog->isVisible()) << "Escape ended the mode, not the dialog";
        QTest::mouseClick(apply, Qt::LeftButton);
        EXPECT_EQ(applied, c.then == Then::ClickApply ? 0 : 1);
        EXPECT_EQ(asked.helpClicks, c.helpClicks);
        EXPECT_EQ(asked.programHelp, c.programHelp);
        EXPECT_EQ(controlAsked, c.controlAsked);
        EXPECT_EQ(DialogContextHelpWindow(), nullptr);
        // Over: the next click acts.
        QTest::mouseClick(apply, Qt::LeftButton);
        EXPECT_EQ(applied, c.then == Then::ClickApply ? 1 : 2);
    }
}

// A window kept beside the main one (a property sheet) whose page has the
// keyboard: Shift+F1 there is the page's context help, not the main
// window's, which Qt lends the tool window's keys to.
TEST_F(DialogHelpKeyTest, ShiftF1OnAToolWindowsPageIsThePagesContextHelp)
{
    QMainWindow frame;
    frame.setCentralWidget(new QLineEdit(&frame));
    int frameContextHelp = 0;
    auto* contextHelp = new QAction(&frame);
    contextHelp->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F1));
    frame.addAction(contextHelp);
    QObject::connect(contextHelp, &QAction::triggered, [&frameContextHelp] { ++frameContextHelp; });
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));

    auto* sheet = new QWidget(&frame, Qt::Tool);
    auto* page = new QWidget(sheet);
    const CDialogControls controls(page, 159);
    auto* field = controls.Edit(kFieldId, 10);
    auto* other = controls.Edit(kFieldId + 1, 10);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(field);
    layout->addWidget(other);
    (new QVBoxLayout(sheet))->addWidget(page);
    sheet->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet));
    field->setFocus();

    QTest::keyClick(field, Qt::Key_F1, Qt::ShiftModifier);
    EXPECT_EQ(frameContextHelp, 0) << "the main window's context help answered";
    EXPECT_EQ(DialogContextHelpWindow(), sheet);
    QTest::mouseClick(other, Qt::LeftButton);
    EXPECT_EQ(asked.programHelp, std::vector<UINT>{159});
    EXPECT_EQ(DialogContextHelpWindow(), nullptr);
}

// A dialog that answers F1 itself (as the task dialog does) keeps it.
TEST_F(DialogHelpKeyTest, ADialogThatAnswersF1ItselfKeepsIt)
{
    class OwnF1 : public QDialog
    {
    public:
        int own = 0;

    protected:
        void keyPressEvent(QKeyEvent* event) override
        {
            if (event->key() == Qt::Key_F1)
                ++own;
            else
                QDialog::keyPressEvent(event);
        }
    };
    OwnF1 dialog;
    const CDialogControls controls(&dialog, kDialogId);
    auto* field = controls.Edit(kFieldId, 10);
    new QVBoxLayout(&dialog);
    dialog.layout()->addWidget(field);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QTest::keyClick(field, Qt::Key_F1);
    EXPECT_EQ(dialog.own, 1);
    EXPECT_TRUE(asked.programHelp.empty());

    EXPECT_EQ(asked.helpClicks, 0);
}

// A file chooser's name field takes every key it is given; F1 there still
// asks for help.
TEST_F(DialogHelpKeyTest, F1InAFileChoosersNameFieldAsksForHelp)
{
    QFileDialog chooser;
    chooser.setOption(QFileDialog::DontUseNativeDialog);
    chooser.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&chooser));
    ASSERT_NE(chooser.focusWidget(), nullptr);
    QTest::keyClick(chooser.focusWidget(), Qt::Key_F1);
    EXPECT_EQ(asked.programHelp, std::vector<UINT>{0});
}

TEST_F(DialogHelpKeyTest, AMainWindowIsLeftToItsOwnShortcuts)
{
    QMainWindow frame;
    auto* field = new QLineEdit(&frame);
    frame.setCentralWidget(field);
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    QTest::keyClick(field, Qt::Key_F1);
    EXPECT_TRUE(asked.programHelp.empty());
}

// A page whose view the builder made: F1 on it, and on the sheet's page
// list, asks for that page's topic.
class IdPage : public CNavigationSheetPage
{
public:
    explicit IdPage(UINT id) : m_id(id) {}
    QString Title() const override { return QStringLiteral("Page %1").arg(m_id); }
    QWidget* CreateView(QWidget* parent) override
    {
        auto* view = new QWidget(parent);
        const CDialogControls controls(view, m_id);
        auto* layout = new QVBoxLayout(view);
        layout->addWidget(controls.Edit(kFieldId, 10));
        return view;
    }

private:
    UINT m_id;
};

TEST_F(DialogHelpKeyTest, F1OnASheetAsksForThePageShownFromThePageAndFromTheList)
{
    CNavigationSheet sheet(QStringLiteral("Sheet"));
    sheet.AddPage(std::make_unique<IdPage>(157));
    sheet.AddPage(std::make_unique<IdPage>(158));
    sheet.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    ASSERT_TRUE(sheet.SetActivePage(1));
    auto* field = sheet.GetPageView(1)->findChild<QLineEdit*>();
    ASSERT_NE(field, nullptr);
    QTest::keyClick(field, Qt::Key_F1);
    sheet.NavigationList()->setFocus();
    QTest::keyClick(sheet.NavigationList(), Qt::Key_F1);
    ASSERT_TRUE(sheet.SetActivePage(0));
    QTest::keyClick(sheet.NavigationList(), Qt::Key_F1);
    EXPECT_EQ(asked.programHelp, (std::vector<UINT>{158, 158, 157}));
}

// F1 in a window with no Help button of its own (a box, a chooser): its
// own topic, else what the window under it opens, else the topic of the
// command that showed it, else that of the main window under it.
class CommandThatRuns : public CCmdTarget
{
public:
    CommandThatRuns(UINT id, Handler run) { OnCommand(id, std::move(run)); }
};

class TopicOfWhatOpenedItTest : public ::testing::Test
{
protected:
    static constexpr DWORD kMainWindowTopic = 0x30001;
    static constexpr UINT kCommand = 32771;
    static constexpr DWORD kCommandTopic = 0x10000 + kCommand;
    static constexpr DWORD kDialogTopic = 0x20000 + kDialogId;

    void SetUp() override
    {
        ProgramHelpTopics topics;
        topics.show = [this](DWORD context) { shown.push_back(context); };
        topics.hasTopic = [this](DWORD context) { return known.count(context) != 0; };
        topics.dialogBase = 0x20000;
        topics.commandContext = [](UINT command) { return 0x10000 + command; };
        topics.windowContext = [](QWidget*) { return kMainWindowTopic; };
        InstallDialogHelpKey(TopicOfWhatOpenedIt(std::move(topics)));
    }
    void TearDown() override { InstallDialogHelpKey({}); }

    std::set<DWORD> known;
    std::vector<DWORD> shown;
};

TEST_F(TopicOfWhatOpenedItTest, F1InAWindowWithoutAHelpButtonOpensTheTopicOfWhatOpenedIt)
{
    enum class Under {
        MainWindow,
        DialogWithHelpButton,
        DialogOfATopic,
        DialogOfNoTopic,
        Nothing
    };
    const struct
    {
        const char* name;
        Under under;
        bool boxOverABox;
        bool chooser;
        bool inCommand;
        std::set<DWORD> known;
        std::optional<DWORD> context; // the program's help context
        int helpClicks;
        std::vector<DWORD> shown;
    } cases[] = {
        {"a box over a dialog with a Help button", Under::DialogWithHelpButton, false, false, false, {}, {}, 1, {}},
        {"a box over a box over it", Under::DialogWithHelpButton, true, false, true, {kCommandTopic}, {}, 1, {}},
        {"a chooser over a dialog of a topic",
         Under::DialogOfATopic,
         false,
         true,
         true,
         {kDialogTopic, kCommandTopic},
         {},
         0,
         {kDialogTopic}},
        {"a box over a dialog of no topic, in a command",
         Under::DialogOfNoTopic,
         false,
         false,
         true,
         {kCommandTopic},
         {},
         0,
         {kCommandTopic}},
        {"a chooser over the main window, in a command",
         Under::MainWindow,
         false,
         true,
         true,
         {kCommandTopic},
         {},
         0,
         {kCommandTopic}},
        {"a box over the main window, in a command of no topic",
         Under::MainWindow,
         false,
         false,
         true,
         {},
         {},
         0,
         {kMainWindowTopic}},
        {"a box over the main window, in no command",
         Under::MainWindow,
         false,
         false,
         false,
         {kCommandTopic},
         {},
         0,
         {kMainWindowTopic}},
        {"a box of nobody's, in a command",
         Under::Nothing,
         false,
         false,
         true,
         {kCommandTopic},
         {},
         0,
         {kCommandTopic}},
        {"a box of nobody's, in no command", Under::Nothing, false, false, false, {}, {}, 0, {0}},
        {"the program's help context first",
         Under::DialogWithHelpButton,
         false,
         false,
         true,
         {kCommandTopic},
         0x777,
         0,
         {0x777}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        known = c.known;
        shown.clear();
        int helpClicks = 0;
        QMainWindow frame;
        frame.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
        std::unique_ptr<QDialog> dialog;
        QWidget* under = c.under == Under::MainWindow ? &frame : nullptr;
        if (c.under == Under::DialogWithHelpButton || c.under == Under::DialogOfATopic
            || c.under == Under::DialogOfNoTopic) {
            dialog = std::make_unique<QDialog>(&frame);
            // The dialog layer names a dialog's id; one of no topic is one
            // the help does not know.
            const CDialogControls controls(dialog.get(), c.under == Under::DialogOfNoTopic ? kDialogId + 1 : kDialogId);
            auto* layout = new QVBoxLayout(dialog.get());
            layout->addWidget(controls.Edit(kFieldId, 10));
            if (c.under == Under::DialogWithHelpButton) {
                auto* buttons = new QDialogButtonBox(QDialogButtonBox::Help, dialog.get());
                QObject::connect(buttons, &QDialogButtonBox::helpRequested, [&helpClicks] { ++helpClicks; });
                layout->addWidget(buttons);
            }
            dialog->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
            under = dialog.get();
        }
        std::unique_ptr<QDialog> window;
        if (c.chooser) {
            auto chooser = std::make_unique<QFileDialog>(under);
            chooser->setOption(QFileDialog::DontUseNativeDialog);
            window = std::move(chooser);
        } else {
            window =
                std::make_unique<QMessageBox>(QMessageBox::Warning, QStringLiteral("Box"),
                                              QStringLiteral("The value is out of range."), QMessageBox::Ok, under);
        }
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        std::unique_ptr<QMessageBox> over;
        if (c.boxOverABox) {
            over = std::make_unique<QMessageBox>(QMessageBox::Warning, QStringLiteral("Box"), QStringLiteral("Again."),
                                                 QMessageBox::Ok, window.get());
            over->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(over.get()));
        }
        QWidget* top = over != nullptr ? static_cast<QWidget*>(over.get()) : window.get();
        top->activateWindow();
        QWidget* focus = top->focusWidget() != nullptr ? top->focusWidget() : top;
        const auto f1 = [focus, &c] {
            std::optional<HelpPromptContextScope> context;
            if (c.context)
                context.emplace(*c.context);
            QTest::keyClick(focus, Qt::Key_F1);
        };
        if (c.inCommand) {
            // The command shows the window: F1 comes while it runs.
            CommandThatRuns target(kCommand, f1);
            const CCommandRouter router([&target] { return std::vector<CCmdTarget*>{&target}; });
            EXPECT_TRUE(router.Execute(kCommand));
        } else {
            f1();
        }
        EXPECT_EQ(helpClicks, c.helpClicks);
        EXPECT_EQ(shown, c.shown);
    }
}

} // namespace
