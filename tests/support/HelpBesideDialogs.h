#pragma once
// The sweep of help beside a program's dialogs, in the desktop lane: each
// dialog a program opens from its menus, times the ways help is open while
// it is (none; asked for in the dialog; open before it; asked for in a
// dialog the dialog opened), times what the user then does in help (a click
// into its Find field, text and Enter; a click on a contents entry;
// Escape). Every cell checks what the user relies on:
// - help searched or moved, every key of it landed in help;
// - the dialog still open and its fields as they were;
// - F1 in the dialog opened help, at the topic its Help button opens; in a
//   window without one (a box, a chooser), at its own topic or the one of
//   what opened it (the dialog under it, else the command);
// - once the dialog is closed, the keyboard is in the window it came from.
//
// A program's test lists its dialogs as rows (DialogRows turns the "..."
// items of the program's menus into rows); RunHelpSweep runs them. In CI each
// row runs one cell, chosen in turn so that every state and action is met;
// KWVD_HELP_SWEEP=full runs every cell of every row, KWVD_HELP_SWEEP_SEED
// turns the choice, and KWVD_HELP_SWEEP_ROW / KWVD_HELP_SWEEP_CELL (a row's
// name, a cell's as printed) replay one.

#include "platform/app/CommandRouter.h"
#include "platform/app/DialogHelpKey.h"
#include "platform/help/HelpWindow.h"
#include "tests/support/DesktopLane.h"
#include "tests/support/HelpPagesShown.h"
#include "tests/support/HelpPlacement.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace help_sweep {

enum class HelpState {
    None,
    AskedInDialog,
    OpenBefore,
    AskedInNested,
    // Asked for in the dialog, then the dialog opens another window.
    AskedBeforeNested,
    // Shift+F1 in the dialog, then a click on the field with the keyboard.
    ContextHelpInDialog
};
enum class HelpAction {
    Search,
    Contents,
    Escape
};

struct Cell
{
    HelpState state = HelpState::None;
    HelpAction action = HelpAction::Search;
};

inline std::string Name(const Cell& cell)
{
    static const char* const states[] = {
        "none", "asked-in-dialog", "open-before", "asked-in-nested", "asked-before-nested", "context-help"};
    static const char* const actions[] = {"search", "contents", "escape"};
    std::string name = states[static_cast<int>(cell.state)];
    if (cell.state != HelpState::None && cell.state != HelpState::ContextHelpInDialog)
        name += std::string("/") + actions[static_cast<int>(cell.action)];
    return name;
}

// Every cell of a row: without help, Shift+F1 and a click, then each state
// with help times each action.
inline std::vector<Cell> AllCells()
{
    std::vector<Cell> cells{{HelpState::None, HelpAction::Search},
                            {HelpState::ContextHelpInDialog, HelpAction::Search}};
    for (HelpState state :
         {HelpState::AskedInDialog, HelpState::OpenBefore, HelpState::AskedInNested, HelpState::AskedBeforeNested})
        for (HelpAction action : {HelpAction::Search, HelpAction::Contents, HelpAction::Escape})
            cells.push_back({state, action});
    return cells;
}

// One dialog of a program.
struct DialogRow
{
    QString name;
    // Runs the program's command that shows the dialog modally; returns once
    // it is closed.
    std::function<void()> open;
    // Shows a dialog from inside this one, modally (a button of it); empty:
    // the program's message box over it stands in.
    std::function<void(QWidget* dialog)> openNested;
    // Set for a window that stays beside the main window (a property
    // sheet): open shows it and returns at once, this gives the window,
    // which the user then clicks into and closes with its close box.
    std::function<QWidget*()> modelessWindow;
    // A row for the window openNested shows (a box, a chooser, a
    // sub-dialog): only the cells with a window over the dialog run.
    bool nestedOnly = false;
    // The command open runs, 0 when none (a dialog opened by hand).
    UINT command = 0;
    // A window that closes when another window of the program takes the
    // keyboard (an unpinned property sheet): only the cells with help asked
    // for from it run, help being no such window.
    bool helpFromItOnly = false;
};

// What the sweep needs of the program.
struct Program
{
    QPointer<QWidget> mainWindow;
    // Shows a message box of the program (its prompt service) over the
    // active window and returns once it is closed.
    std::function<void()> messageBox;
    // True while the program waits for its peer (a command whose dialog
    // comes with the host's answer): a dialog may come until it is done.
    std::function<bool()> waitingForPeer;
    // The topic F1 opens on a control that has its own (a field's pop-up),
    // empty where the control has none and F1 is the dialog's.
    std::function<QString(QWidget* focus)> controlTopic;
    // F1 in a window without a Help button opens its own topic (its dialog
    // id plus dialogTopicBase), else the topic of what opened it: what the
    // Help button of the dialog under it opens, else the topic of the
    // command that showed it; never the page's top.
    bool f1AlwaysReachesATopic = false;
    DWORD dialogTopicBase = 0x20000;
    std::function<DWORD(UINT command)> commandContext;
};

// The visible items of the program's menu bar whose text ends with "..."
// (the menus' sign of a command that opens a dialog), enabled, as rows that
// run their commands through run (the program's command routing, as the
// menu does; the menus may be made again meanwhile).
inline std::vector<DialogRow> DialogRowsOfMenus(QMenuBar* bar, const std::function<void(UINT)>& run,
                                                const QStringList& skipped = {})
{
    std::vector<DialogRow> rows;
    std::function<void(QMenu*, const QString&)> walk = [&](QMenu* menu, const QString& path) {
        // The program fills and enables its menus as they are about to show.
        emit menu->aboutToShow();
        for (QAction* action : menu->actions()) {
            if (action->isSeparator() || !action->isVisible())
                continue;
            QString text = action->text();
            text.remove(QLatin1Char('&'));
            text = text.section(QLatin1Char('\t'), 0, 0);
            if (action->menu() != nullptr) {
                walk(action->menu(), path + text + QLatin1String(" > "));
                continue;
            }
            const UINT command = CommandIdOf(action);
            if (!text.endsWith(QLatin1String("...")) || !action->isEnabled() || command == 0 || skipped.contains(text))
                continue;
            rows.push_back({path + text, [run, command] { run(command); }, {}, {}, false, command});
        }
        emit menu->aboutToHide();
    };
    for (QAction* top : bar->actions())
        if (top->menu() != nullptr && top->isVisible()) {
            QString text = top->text();
            text.remove(QLatin1Char('&'));
            walk(top->menu(), text + QLatin1String(" > "));
        }
    return rows;
}

// The topic of a field's own pop-up in the fax programs' help (0x50000 plus
// the control's id) where helpFile has it, for Program::controlTopic.
inline std::function<QString(QWidget*)> FieldTopicsIn(const QString& helpFile)
{
    QFile page(helpFile);
    const QByteArray text = page.open(QIODevice::ReadOnly) ? page.readAll() : QByteArray();
    EXPECT_FALSE(text.isEmpty()) << "no help page " << helpFile.toStdString();
    return [text](QWidget* focus) {
        for (QWidget* w = focus; w != nullptr && !w->isWindow(); w = w->parentWidget()) {
            bool numbered = false;
            const int id = w->objectName().toInt(&numbered);
            if (numbered && id > 0) {
                const QString anchor = QStringLiteral("topic-%1").arg(0x50000 + id);
                return text.contains("id=\"" + anchor.toUtf8() + '"') ? anchor : QString();
            }
        }
        return QString();
    };
}

namespace detail {

// The values a user may change in window, control by control.
inline QStringList Fields(QWidget* window)
{
    QStringList fields;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (w->window() != window)
            continue;
        const QString who = QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(' ') + w->objectName();
        if (auto* edit = qobject_cast<QLineEdit*>(w))
            fields << who + QLatin1String(" = ") + edit->text();
        else if (auto* combo = qobject_cast<QComboBox*>(w))
            fields << who + QLatin1String(" = ") + combo->currentText();
        else if (auto* button = qobject_cast<QAbstractButton*>(w); button != nullptr && button->isCheckable())
            fields << who + QLatin1String(" = ") + (button->isChecked() ? QLatin1String("on") : QLatin1String("off"));
        else if (auto* spin = qobject_cast<QAbstractSpinBox*>(w))
            fields << who + QLatin1String(" = ") + spin->text();
        else if (auto* text = qobject_cast<QTextEdit*>(w))
            fields << who + QLatin1String(" = ") + text->toPlainText();
        else if (auto* plain = qobject_cast<QPlainTextEdit*>(w))
            fields << who + QLatin1String(" = ") + plain->toPlainText();
    }
    return fields;
}

inline QAbstractButton* HelpButton(QWidget* dialog)
{
    for (auto* box : dialog->findChildren<QDialogButtonBox*>())
        for (QAbstractButton* button : box->buttons())
            if (box->buttonRole(button) == QDialogButtonBox::HelpRole && button->isVisible() && button->isEnabled()
                && button->window() == dialog)
                return button;
    for (auto* button : dialog->findChildren<QAbstractButton*>()) {
        QString text = button->text();
        text.remove(QLatin1Char('&'));
        if (text == QLatin1String("Help") && button->isVisible() && button->isEnabled() && button->window() == dialog)
            return button;
    }
    return nullptr;
}

inline QString ShownTopic()
{
    const kwvd::CHelpWindow* help = kwvd::ShownHelpWindow();
    return help != nullptr ? help->CurrentAnchor() : QString();
}

inline QString TopicAnchor(DWORD context)
{
    return context != 0 ? QStringLiteral("topic-%1").arg(context) : QString();
}

// The topic of the window's own dialog or page where the keyboard is, empty
// when it has no id.
inline QString OwnTopic(const Program& program, const QWidget* focus)
{
    const UINT id = DialogIdAt(focus);
    return id != 0 ? TopicAnchor(program.dialogTopicBase + id) : QString();
}

// F1 in a window without a Help button: its own topic or one of what opened
// it (any of opened, where it names one).
inline void ExpectTopicOfWhatOpenedIt(const Program& program, const QString& topic, const QString& own,
                                      QStringList opened, const std::string& where)
{
    opened.removeAll(QString());
    if (!program.f1AlwaysReachesATopic || topic.isEmpty() || opened.isEmpty())
        return;
    EXPECT_TRUE(topic == own || opened.contains(topic))
        << "F1 in " << where << " opened " << topic.toStdString() << ", neither its own topic ("
        << (own.isEmpty() ? "none" : own.toStdString()) << ") nor that of what opened it, "
        << opened.join(QLatin1String(" or ")).toStdString();
}

// The contents mark the topic shown and nothing else (none at the page's
// top or for a topic without a heading).
inline void ExpectContentsFollowTheTopic()
{
    const kwvd::CHelpWindow* help = kwvd::ShownHelpWindow();
    if (help == nullptr)
        return;
    const QString shown = help->CurrentAnchor();
    QStringList marked;
    for (const QTreeWidgetItem* item : help->Contents()->selectedItems())
        if (!item->data(0, Qt::UserRole + 1).toStringList().contains(shown) || shown.isEmpty())
            marked << item->text(0);
    EXPECT_TRUE(marked.isEmpty()) << "help shows " << (shown.isEmpty() ? "the page's top" : shown.toStdString())
                                  << " but its contents mark " << marked.join(u',').toStdString();
}

// The user does action in the help window, which is on the screen.
inline void ActInHelp(HelpAction action, const QPointer<QWidget>& dialog)
{
    kwvd::CHelpWindow* help = kwvd::ShownHelpWindow();
    ASSERT_NE(help, nullptr);
    WaitUntilHelpAtRest();
    switch (action) {
    case HelpAction::Search: {
        const QString text = QStringLiteral("the");
        ExpectHelpSearched(SearchInHelpAsUser(text), text);
        break;
    }
    case HelpAction::Contents: {
        QTreeWidget* contents = help->Contents();
        QTreeWidgetItem* pick = nullptr;
        for (QTreeWidgetItemIterator it(contents); *it != nullptr && pick == nullptr; ++it)
            if (*it != contents->currentItem() && (*it)->data(0, Qt::UserRole).toString() != help->CurrentAnchor())
                pick = *it;
        ASSERT_NE(pick, nullptr) << "the help page has one heading only";
        contents->scrollToItem(pick);
        const QString anchor = pick->data(0, Qt::UserRole).toString();
        ClickAsUser(contents->viewport(), contents->visualItemRect(pick).center());
        EXPECT_EQ(help->CurrentAnchor().toStdString(), anchor.toStdString()) << "a click on a contents entry";
        break;
    }
    case HelpAction::Escape: {
        ClickAsUser(help->Browser());
        const LandedKeys escape = PressKey(QStringLiteral("Escape"));
        EXPECT_TRUE(escape.delivered) << "the keyboard was with no window of the program";
        if (!escape.widgets.empty()) {
            EXPECT_EQ(escape.Last() != nullptr ? escape.Last()->window() : nullptr, help)
                << "Escape went to " << Describe(escape.Last());
        }
        break;
    }
    }
    ASSERT_FALSE(dialog.isNull());
    EXPECT_TRUE(dialog->isVisible()) << "a key or click meant for help closed the dialog";
}

// The user goes back to window (the window manager's activation, as a pick
// from the task list) and closes it with Escape; then the keyboard must be
// in cameFrom.
inline void CloseAsUser(const QPointer<QWidget>& window, bool modeless = false)
{
    if (window.isNull() || !window->isVisible())
        return;
    if (modeless) {
        ActivateAsUser(window);
        EXPECT_TRUE(WaitUntilActive(window)) << "the window could not be made active again";
        CloseBoxAsUser(window);
        EXPECT_TRUE(QTest::qWaitFor([&] { return window.isNull() || !window->isVisible(); }, 3000))
            << "the close box did not close " << Describe(window);
        return;
    }
    ActivateAsUser(window);
    EXPECT_TRUE(WaitUntilActive(window)) << "the dialog could not be made active again";
    ExpectNotCoveredByHelp(window, "the user went back to the dialog");
    const QWidget* active = QApplication::activeWindow();
    if (active == window->window())
        (void)PressKeysOpeningAModal({QStringLiteral("Escape")}, 300);
    if (!QTest::qWaitFor([&] { return window.isNull() || !window->isVisible(); }, 3000)) {
        ADD_FAILURE() << "Escape did not close " << Describe(window);
        if (auto* dialog = qobject_cast<QDialog*>(window.data()))
            dialog->reject();
    }
}

inline void ExpectKeyboardBackIn(QWidget* cameFrom, const char* what)
{
    ASSERT_NE(cameFrom, nullptr);
    // The window manager settles the keyboard a moment after the close.
    QWidget* with = nullptr;
    (void)QTest::qWaitFor([&] { return (with = WindowWithKeyboard(1000)) == cameFrom->window(); }, 3000);
    EXPECT_EQ(with, cameFrom->window()) << "after " << what << " closed the keyboard is in " << Describe(with)
                                        << ", not in " << Describe(cameFrom);
    ExpectNotCoveredByHelp(with, (std::string("after ") + what + " closed").c_str());
}

// Runs open, which shows a modal window and returns once it closed; inside,
// once the window is active, user runs with it.
inline void WithModal(QWidget* outer, const std::function<void()>& open, const std::function<void(QWidget*)>& user,
                      const std::function<bool()>& waitingForPeer = {})
{
    // Once the program waits for nothing, a dialog that has not come by
    // then is not coming; the peer's answer is waited for as long as the
    // program itself waits.
    constexpr qint64 kShownWithinMs = 10000;
    constexpr int kPeerBoundMs = 120000;
    bool ran = false;
    bool inside = false;
    QElapsedTimer since;
    since.start();
    // The step runs inside the dialog's own event loop, whether the command
    // shows it at once or once the host has answered.
    QTimer step;
    step.setInterval(50);
    QObject::connect(&step, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (inside || modal == nullptr || modal == outer || !modal->isVisible())
            return;
        inside = true;
        step.stop();
        EXPECT_TRUE(WaitUntilActive(modal)) << "the window manager never activated " << Describe(modal);
        user(modal);
        ran = true;
        // Whatever the checks left, the dialog ends here.
        if (QApplication::activeModalWidget() == modal)
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
    });
    step.start();
    open();
    (void)QTest::qWaitFor(
        [&] {
            if (!inside && waitingForPeer && waitingForPeer())
                since.restart();
            return ran || (!inside && since.elapsed() > kShownWithinMs);
        },
        kPeerBoundMs);
    step.stop();
    EXPECT_TRUE(ran) << "no dialog came up, or it ended before the user was done";
}

// Runs open, which shows the row's window beside the main window; once the
// user has clicked into it (the window manager's activation), user runs
// with it.
inline void WithModeless(const DialogRow& row, const std::function<void(QWidget*)>& user)
{
    row.open();
    QWidget* window = row.modelessWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([window] { return window->isVisible(); }, 10000)) << "the window never came up";
    ActivateAsUser(window);
    ASSERT_TRUE(WaitUntilActive(window)) << "the window manager never activated " << Describe(window);
    user(window);
}

// F1 where the dialog's keyboard is: help opens; with a Help button, at the
// topic the button opens.
inline void AskForHelpInDialog(const Program& program, QWidget* dialog, UINT command)
{
    QWidget* focus = QApplication::focusWidget();
    const QString ofControl = program.controlTopic ? program.controlTopic(focus) : QString();
    // A window without a Help button over a dialog with one (a box over it)
    // is answered for by that button, which may open the page's top.
    QWidget* opener = dialog->parentWidget() != nullptr ? dialog->parentWidget()->window() : nullptr;
    QAbstractButton* helpUnder = HelpButton(dialog) == nullptr && opener != nullptr ? HelpButton(opener) : nullptr;
    const LandedKeys f1 = PressKey(QStringLiteral("F1"));
    EXPECT_TRUE(f1.delivered) << "F1 went to no window of the program";
    ASSERT_TRUE(HelpOnScreen()) << "F1 in " << Describe(dialog) << " opened no help";
    const QString byKey = ShownTopic();
    ExpectContentsFollowTheTopic();
    if (program.f1AlwaysReachesATopic && helpUnder == nullptr) {
        EXPECT_FALSE(byKey.isEmpty()) << "F1 on " << Describe(focus) << " opened the top of the help page";
    }
    // What F1 and the Help button reach, for the programs' coverage.
    std::printf("    F1 on %s: %s", Describe(focus).c_str(), byKey.isEmpty() ? "(the page's top)" : qPrintable(byKey));
    const auto done = qScopeGuard([] {
        std::printf("\n");
        std::fflush(stdout);
    });
    if (!ofControl.isEmpty() && byKey == ofControl) {
        std::printf(", the field's own topic");
        return;
    }
    if (QAbstractButton* button = HelpButton(dialog)) {
        delete kwvd::ShownHelpWindow();
        ActivateAsUser(dialog);
        ASSERT_TRUE(WaitUntilActive(dialog));
        ClickAsUser(button);
        ASSERT_TRUE(HelpOnScreen()) << "the Help button opened no help";
        std::printf(", Help button: %s", qPrintable(ShownTopic()));
        EXPECT_EQ(byKey.toStdString(), ShownTopic().toStdString()) << "F1 and the Help button open other topics";
    } else if (helpUnder != nullptr) {
        // This window blocks the user's click there: pressed for them.
        delete kwvd::ShownHelpWindow();
        helpUnder->click();
        ASSERT_TRUE(HelpOnScreen()) << "the Help button under it opened no help";
        std::printf(", no Help button; the one under it: %s",
                    ShownTopic().isEmpty() ? "(the page's top)" : qPrintable(ShownTopic()));
        EXPECT_EQ(byKey.toStdString(), ShownTopic().toStdString())
            << "F1 and the Help button of the dialog under it open other topics";
    } else {
        std::printf(", no Help button");
        const DWORD ofCommand = command != 0 && program.commandContext ? program.commandContext(command) : 0;
        ExpectTopicOfWhatOpenedIt(program, byKey, OwnTopic(program, focus), {TopicAnchor(ofCommand)}, Describe(dialog));
    }
}

// Shift+F1 in the dialog, then a click on the field with the keyboard: help
// opens at the field's own topic or the one F1 there opens, and the click
// does not act on the field (the caller compares the dialog's fields).
inline void AskForContextHelpInDialog(const Program& program, QWidget* dialog)
{
    QWidget* focus = QApplication::focusWidget();
    if (focus == nullptr || focus->window() != dialog)
        focus = dialog;
    const QString ofControl = program.controlTopic ? program.controlTopic(focus) : QString();
    (void)PressKey(QStringLiteral("F1"));
    ASSERT_TRUE(HelpOnScreen()) << "F1 in " << Describe(dialog) << " opened no help";
    const QString byKey = ShownTopic();
    delete kwvd::ShownHelpWindow();
    ActivateAsUser(dialog);
    ASSERT_TRUE(WaitUntilActive(dialog));
    (void)PressKey(QStringLiteral("shift+F1"));
    ClickAsUser(focus);
    ASSERT_TRUE(HelpOnScreen()) << "Shift+F1 and a click on " << Describe(focus) << " opened no help";
    std::printf("    Shift+F1 and a click on %s: %s\n", Describe(focus).c_str(),
                ShownTopic().isEmpty() ? "(the page's top)" : qPrintable(ShownTopic()));
    EXPECT_TRUE(ShownTopic() == byKey || (!ofControl.isEmpty() && ShownTopic() == ofControl))
        << "Shift+F1 and a click on " << Describe(focus) << " opened " << ShownTopic().toStdString() << ", F1 there "
        << byKey.toStdString();
}

// The topics of dialog, back in it: its Help button's; without one, its own
// topic and the one F1 opens there.
inline QStringList TopicsOfDialog(const Program& program, QWidget* dialog)
{
    if (QAbstractButton* button = HelpButton(dialog)) {
        ClickAsUser(button);
        EXPECT_TRUE(HelpOnScreen()) << "no help from the Help button of " << Describe(dialog);
        return {ShownTopic()};
    }
    ActivateAsUser(dialog);
    EXPECT_TRUE(WaitUntilActive(dialog));
    const QString own = OwnTopic(program, QApplication::focusWidget());
    (void)PressKey(QStringLiteral("F1"));
    EXPECT_TRUE(HelpOnScreen()) << "no help from F1 in " << Describe(dialog);
    return {own, ShownTopic()};
}

} // namespace detail

namespace detail {

// A box nobody in the cell expects (one that a key meant for help made the
// dialog show) would wait for an answer for ever: after a while it is
// closed, as a user who backs out would, and the cell fails naming it.
class StrayBoxes : public QObject
{
public:
    StrayBoxes()
    {
        m_timer.setInterval(250);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Check(); });
        m_timer.start();
    }
    void Expect(QWidget* window) { m_expected.emplace_back(window); }
    // The row's dialog is done with: a box the command shows after it (the
    // next step of a chain the user backs out of) is closed without fault.
    void ChainFollows() { m_chain = true; }

private:
    void Check()
    {
        QWidget* modal = QApplication::activeModalWidget();
        const bool expected = modal == nullptr
                              || std::any_of(m_expected.begin(), m_expected.end(),
                                             [modal](const QPointer<QWidget>& w) { return w == modal; });
        if (expected || modal != m_stray) {
            m_stray = expected ? nullptr : modal;
            m_since.start();
            return;
        }
        if (m_since.elapsed() < (m_chain ? 300 : 4000))
            return;
        QString text;
        for (const QLabel* label : modal->findChildren<QLabel*>())
            text += label->text() + QLatin1Char(' ');
        if (m_chain)
            std::printf("    then \"%s\", closed\n", qPrintable(modal->windowTitle()));
        else
            ADD_FAILURE() << "an unexpected box came up: \"" << modal->windowTitle().toStdString() << "\" "
                          << text.simplified().toStdString();
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
        m_stray = nullptr;
    }

    QTimer m_timer;
    std::vector<QPointer<QWidget>> m_expected;
    QPointer<QWidget> m_stray;
    QElapsedTimer m_since;
    bool m_chain = false;
};

} // namespace detail

// One cell of one row; cameFrom is the window the dialog is opened from.
inline void RunCell(const Program& program, const DialogRow& row, const Cell& cell)
{
    using namespace detail;
    StrayBoxes strays;
    QWidget* cameFrom = program.mainWindow;
    ASSERT_NE(cameFrom, nullptr);
    HelpPagesShown pages;
    ActivateAsUser(cameFrom);
    ASSERT_TRUE(WaitUntilActive(cameFrom)) << "the main window is not active to start with";
    if (cell.state == HelpState::OpenBefore) {
        (void)PressKey(QStringLiteral("F1"));
        ASSERT_TRUE(HelpOnScreen()) << "F1 in the main window opened no help";
        // The user goes back to the main window for the command.
        ActivateAsUser(cameFrom);
        ASSERT_TRUE(WaitUntilActive(cameFrom));
    }
    strays.Expect(cameFrom);
    const bool modeless = static_cast<bool>(row.modelessWindow);
    const auto with = [&](const std::function<void(QWidget*)>& user) {
        if (modeless)
            WithModeless(row, user);
        else
            WithModal(cameFrom, row.open, user, program.waitingForPeer);
    };
    with([&](QWidget* modal) {
        strays.Expect(modal);
        QPointer<QWidget> dialog = modal;
        QStringList before = Fields(dialog);
        switch (cell.state) {
        case HelpState::None:
            break;
        case HelpState::ContextHelpInDialog:
            AskForContextHelpInDialog(program, dialog);
            break;
        case HelpState::AskedInDialog:
            AskForHelpInDialog(program, dialog, row.command);
            if (!HelpOnScreen(0))
                return;
            ActInHelp(cell.action, dialog);
            break;
        case HelpState::OpenBefore:
            ASSERT_NE(kwvd::ShownHelpWindow(), nullptr) << "help went when the dialog opened";
            // Help becomes a modal dialog's own window, made anew on the
            // screen; a window beside the main one blocks nothing.
            if (!modeless) {
                EXPECT_TRUE(QTest::qWaitFor([&] { return kwvd::ShownHelpWindow()->parentWidget() == dialog; }, 3000))
                    << "help did not become the dialog's";
            } else {
                // Help is where it was, perhaps under the main window: the
                // user brings it forward from the task list.
                ActivateAsUser(kwvd::ShownHelpWindow());
                EXPECT_TRUE(WaitUntilActive(kwvd::ShownHelpWindow()));
            }
            ASSERT_TRUE(HelpOnScreen()) << "help is not on the screen beside the dialog";
            if (!modeless)
                ExpectNotCoveredByHelp(dialog, "the dialog opened");
            ActInHelp(cell.action, dialog);
            break;
        case HelpState::AskedBeforeNested:
            AskForHelpInDialog(program, dialog, row.command);
            if (!HelpOnScreen(0))
                return;
            // Help read, the user goes back to the dialog to go on there.
            ActivateAsUser(dialog);
            ASSERT_TRUE(WaitUntilActive(dialog)) << "the dialog could not be made active again";
            ExpectNotCoveredByHelp(dialog, "the user went back to the dialog");
            [[fallthrough]];
        case HelpState::AskedInNested: {
            const auto openNested = [&] {
                if (row.openNested)
                    row.openNested(dialog);
                else
                    program.messageBox();
            };
            // F1 in an inner window without a Help button, for the check
            // against the dialog under it once it is closed.
            QString nestedTopic;
            QString nestedOwn;
            std::string nestedName;
            WithModal(dialog, openNested, [&](QWidget* nestedWindow) {
                strays.Expect(nestedWindow);
                QPointer<QWidget> nested = nestedWindow;
                const QStringList nestedBefore = Fields(nested);
                // What the user did to bring the window up (a value the box
                // is about) stays; from here on nothing may change it.
                before = Fields(dialog);
                if (cell.state == HelpState::AskedInNested) {
                    QWidget* focus = QApplication::focusWidget();
                    (void)PressKey(QStringLiteral("F1"));
                    ASSERT_TRUE(HelpOnScreen()) << "F1 in " << Describe(nested) << " opened no help";
                    std::printf("    F1 in %s: %s\n", Describe(nested).c_str(),
                                ShownTopic().isEmpty() ? "(the page's top)" : qPrintable(ShownTopic()));
                    ExpectContentsFollowTheTopic();
                    if (program.f1AlwaysReachesATopic) {
                        EXPECT_FALSE(ShownTopic().isEmpty())
                            << "F1 in " << Describe(nested) << " opened the top of the help page";
                    }
                    const QString ofControl = program.controlTopic ? program.controlTopic(focus) : QString();
                    if (HelpButton(nested) == nullptr && (ofControl.isEmpty() || ShownTopic() != ofControl)) {
                        nestedTopic = ShownTopic();
                        nestedOwn = OwnTopic(program, focus);
                        nestedName = Describe(nested);
                    }
                } else {
                    ASSERT_TRUE(HelpOnScreen()) << "help went when " << Describe(nested) << " opened";
                    ExpectNotCoveredByHelp(nested, "the inner window opened");
                }
                ActInHelp(cell.action, nested);
                if (!nested.isNull()) {
                    EXPECT_EQ(Fields(nested).join(u'\n').toStdString(), nestedBefore.join(u'\n').toStdString())
                        << "a key meant for help changed the inner dialog";
                }
                CloseAsUser(nested);
            });
            ExpectKeyboardBackIn(dialog, "the inner dialog");
            if (!nestedTopic.isEmpty() && program.f1AlwaysReachesATopic && !dialog.isNull()) {
                const QStringList under = TopicsOfDialog(program, dialog);
                std::printf("    the dialog under it: %s\n", qPrintable(under.join(u' ')));
                ExpectTopicOfWhatOpenedIt(program, nestedTopic, nestedOwn, under, nestedName);
            }
            break;
        }
        }
        if (dialog.isNull())
            return;
        EXPECT_TRUE(dialog->isVisible()) << "the dialog closed under the user";
        EXPECT_EQ(Fields(dialog).join(u'\n').toStdString(), before.join(u'\n').toStdString())
            << "a key meant for help changed the dialog";
        strays.ChainFollows();
        CloseAsUser(dialog, modeless);
    });
    ExpectKeyboardBackIn(cameFrom, "the dialog");
}

// The cells this run takes for row index of rows: every cell with
// KWVD_HELP_SWEEP=full, else one, turned by the seed, so that a table of ten
// rows or more meets every state and action.
inline std::vector<Cell> CellsOf(int index, bool nestedOnly = false, bool helpFromItOnly = false)
{
    std::vector<Cell> all = AllCells();
    if (nestedOnly)
        std::erase_if(all, [](const Cell& cell) {
            return cell.state != HelpState::AskedInNested && cell.state != HelpState::AskedBeforeNested;
        });
    if (helpFromItOnly)
        std::erase_if(all, [](const Cell& cell) {
            return cell.state != HelpState::AskedInDialog && cell.state != HelpState::ContextHelpInDialog;
        });
    if (qEnvironmentVariable("KWVD_HELP_SWEEP") == QLatin1String("full"))
        return all;
    const int seed = qEnvironmentVariableIntValue("KWVD_HELP_SWEEP_SEED");
    return {all[static_cast<std::size_t>(index + seed) % all.size()]};
}

// Runs the rows' cells, each under a trace naming it as
// KWVD_HELP_SWEEP_ROW and KWVD_HELP_SWEEP_CELL take it.
// firstIndex: the index of the first row where a program's table runs in
// parts (the program put into another state between them).
inline void RunHelpSweep(const Program& program, const std::vector<DialogRow>& rows, std::size_t firstIndex = 0)
{
    const QString onlyRow = qEnvironmentVariable("KWVD_HELP_SWEEP_ROW");
    const QString onlyCell = qEnvironmentVariable("KWVD_HELP_SWEEP_CELL");
    std::printf("help sweep: %zu dialogs x %zu cells, seed %d%s\n", rows.size(), AllCells().size(),
                qEnvironmentVariableIntValue("KWVD_HELP_SWEEP_SEED"),
                qEnvironmentVariable("KWVD_HELP_SWEEP") == QLatin1String("full") ? ", every cell" : "");
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const DialogRow& row = rows[i];
        if (!onlyRow.isEmpty() && row.name != onlyRow)
            continue;
        const std::vector<Cell> cells =
            onlyCell.isEmpty() ? CellsOf(static_cast<int>(firstIndex + i), row.nestedOnly, row.helpFromItOnly)
                               : AllCells();
        for (const Cell& cell : cells) {
            if (!onlyCell.isEmpty() && QString::fromStdString(Name(cell)) != onlyCell)
                continue;
            const std::string where =
                "KWVD_HELP_SWEEP_ROW='" + row.name.toStdString() + "' KWVD_HELP_SWEEP_CELL='" + Name(cell) + "'";
            SCOPED_TRACE(where);
            const ::testing::TestResult* result = ::testing::UnitTest::GetInstance()->current_test_info()->result();
            const int failedBefore = result->total_part_count();
            RunCell(program, row, cell);
            bool failed = false;
            for (int part = failedBefore; part < result->total_part_count(); ++part)
                failed = failed || result->GetTestPartResult(part).failed();
            std::printf("  %s %s\n", failed ? "FAILED" : "ok    ", where.c_str());
            std::fflush(stdout);
        }
    }
}

} // namespace help_sweep
