#pragma once
// The program's real dialogs in a test, answered as a user answers them.
// RealDialogs installs the Qt prompt service for its scope (the message
// boxes, questions, choosers and task dialogs a user meets) and watches
// every modal window the process shows, the program's own dialogs too. Each
// one is recorded (its kind, title, text, buttons, icon, the widget with the
// focus) and answered from the queue of DialogAnswer the test gave, with
// real key and mouse events once the window is shown and active. On the
// offscreen platform, which has no window manager, the driver makes the
// window under a closed dialog active again itself, as a window manager
// would; in the desktop lane (tests/support/DesktopLane.h) the window manager
// does, and the driver never activates a window, so where the user's next
// key goes is what the program and the window manager make it. A modal
// window with no answer queued is closed as a user who backs out would
// (Escape) and fails the test; so does one that stays open after its answer,
// and a chain of boxes that does not end is cut off after a bound. A test
// therefore never hangs on a dialog, and can require exactly the boxes a user
// should see.

#include "platform/ui/qt/QtPromptService.h"
#include "tests/support/ScopedPrompts.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <utility>
#include <vector>

// One modal window as the user saw it when it came up.
struct ShownDialog
{
    QString kind;        // the window's class: "QMessageBox", "QFileDialog", "CommandLinkDialog"...
    QString title;       // the window title
    QString text;        // a message box's text (and informative text); else the labels' texts, one a line
    QStringList buttons; // the visible buttons' texts, mnemonics removed
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString focus; // the class and object name of the widget that had the focus when answered
    // A file chooser's state when it came up.
    QString folder;
    QString fileName;
    QStringList nameFilters;
    QString selectedNameFilter;
    QString answer;       // what the user did, or "unexpected"
    bool expected = true; // an answer was queued for it
    bool active = false;  // it was the active window when answered
};

inline void PrintTo(const ShownDialog& d, std::ostream* os)
{
    *os << d.kind.toStdString() << " \"" << d.title.toStdString() << "\": \"" << d.text.toStdString() << "\" -> "
        << d.answer.toStdString();
}

// What the user does in one dialog: a list of steps on the dialog, run in
// order once it is shown and active.
class DialogAnswer
{
public:
    using Step = std::function<void(QWidget* dialog)>;

    // Clicks the visible button whose text, without its mnemonic '&', is text.
    static DialogAnswer Button(const QString& text) { return DialogAnswer().ThenButton(text); }
    // A key pressed where the dialog's focus is.
    static DialogAnswer Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        return DialogAnswer().ThenKey(key, modifiers);
    }
    // Text typed where the dialog's focus is (added to what the field holds:
    // a field whose text is selected is replaced, as by a user).
    static DialogAnswer Type(const QString& text) { return DialogAnswer().ThenType(text); }
    // A file chooser answered by typing path into its name field and pressing Enter.
    static DialogAnswer ChooseFile(const QString& path);
    // Anything else; description names it in the record.
    static DialogAnswer Do(Step step, const QString& description = QStringLiteral("custom"))
    {
        return DialogAnswer().Then(std::move(step), description);
    }

    DialogAnswer ThenButton(const QString& text) const;
    DialogAnswer ThenKey(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const;
    DialogAnswer ThenType(const QString& text) const;
    DialogAnswer Then(Step step, const QString& description) const
    {
        DialogAnswer next = *this;
        next.m_steps.push_back(std::move(step));
        next.m_description += (next.m_description.isEmpty() ? QString() : QStringLiteral(", ")) + description;
        return next;
    }

    // The answer is meant for a dialog whose text holds this; another dialog
    // in its place fails the test and is closed as unexpected.
    DialogAnswer ForText(const QString& part) const
    {
        DialogAnswer next = *this;
        next.m_textPart = part;
        return next;
    }

    const QString& Description() const { return m_description; }
    const QString& TextPart() const { return m_textPart; }
    void Run(QWidget* dialog) const
    {
        for (const Step& step : m_steps) {
            if (dialog == nullptr || !dialog->isVisible())
                return;
            step(dialog);
        }
    }

private:
    std::vector<Step> m_steps;
    QString m_description;
    QString m_textPart;
};

namespace real_dialogs_detail {

inline QString WithoutMnemonic(QString text)
{
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return text;
}

// Where the user's keys go: the focus widget when it lies in the dialog,
// else the dialog.
inline QWidget* KeyTarget(QWidget* dialog)
{
    QWidget* focus = QApplication::focusWidget();
    if (focus && (focus == dialog || dialog->isAncestorOf(focus)))
        return focus;
    if (QWidget* own = dialog->focusWidget())
        return own;
    return dialog;
}

inline QList<QAbstractButton*> VisibleButtons(QWidget* dialog)
{
    QList<QAbstractButton*> visible;
    for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
        if (button->isVisibleTo(dialog) && !button->text().isEmpty())
            visible << button;
    }
    return visible;
}

inline QString KeyName(int key, Qt::KeyboardModifiers modifiers)
{
    return QKeySequence(static_cast<int>(modifiers) | key).toString();
}

} // namespace real_dialogs_detail

inline DialogAnswer DialogAnswer::ThenButton(const QString& text) const
{
    const QString wanted = real_dialogs_detail::WithoutMnemonic(text);
    return Then(
        [wanted](QWidget* dialog) {
            for (QAbstractButton* button : real_dialogs_detail::VisibleButtons(dialog)) {
                if (real_dialogs_detail::WithoutMnemonic(button->text()) == wanted) {
                    if (!button->isEnabled())
                        ADD_FAILURE() << "the button \"" << wanted.toStdString() << "\" is disabled";
                    QTest::mouseClick(button, Qt::LeftButton);
                    return;
                }
            }
            QStringList offered;
            for (QAbstractButton* button : real_dialogs_detail::VisibleButtons(dialog))
                offered << real_dialogs_detail::WithoutMnemonic(button->text());
            ADD_FAILURE() << "no button \"" << wanted.toStdString() << "\" in \"" << dialog->windowTitle().toStdString()
                          << "\"; it offers: " << offered.join(QStringLiteral(", ")).toStdString();
        },
        QStringLiteral("button ") + wanted);
}

inline DialogAnswer DialogAnswer::ThenKey(int key, Qt::KeyboardModifiers modifiers) const
{
    return Then(
        [key, modifiers](QWidget* dialog) {
            QTest::keyClick(real_dialogs_detail::KeyTarget(dialog), static_cast<Qt::Key>(key), modifiers);
        },
        QStringLiteral("key ") + real_dialogs_detail::KeyName(key, modifiers));
}

inline DialogAnswer DialogAnswer::ThenType(const QString& text) const
{
    return Then([text](QWidget* dialog) { QTest::keyClicks(real_dialogs_detail::KeyTarget(dialog), text); },
                QStringLiteral("type \"") + text + QLatin1Char('"'));
}

inline DialogAnswer DialogAnswer::ChooseFile(const QString& path)
{
    return DialogAnswer().Then(
        [path](QWidget* dialog) {
            auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (edit == nullptr) {
                ADD_FAILURE() << "\"" << dialog->windowTitle().toStdString() << "\" is no file chooser";
                return;
            }
            edit->setFocus(Qt::OtherFocusReason);
            QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(edit, Qt::Key_Delete);
            QTest::keyClicks(edit, path);
            // The completion list may have opened over the field; a user's
            // Enter then goes to it, and closes it, before the chooser.
            if (edit->completer() && edit->completer()->popup() && edit->completer()->popup()->isVisible())
                QTest::keyClick(edit->completer()->popup(), Qt::Key_Escape);
            QTest::keyClick(edit, Qt::Key_Return);
        },
        QStringLiteral("choose \"") + path + QLatin1Char('"'));
}

class RealDialogs : public QObject
{
public:
    struct Bounds
    {
        int answerAfterMs = 2000;     // a shown dialog that never becomes active is answered anyway
        int openAfterAnswerMs = 3000; // still open this long after its answer: closed, and the test fails
        int settleMs = 5000;          // Settle gives up after this
        int chainLimit = 25;          // more dialogs than this in one scope: the rest are closed at once
    };

    enum class Prompts {
        Install,
        Keep
    };

    explicit RealDialogs(Prompts prompts = Prompts::Install) : RealDialogs(prompts, Bounds()) {}
    RealDialogs(Prompts prompts, Bounds bounds)
        : m_bounds(bounds), m_windowManager(qEnvironmentVariableIntValue("KWVD_DESKTOP_LANE") == 1
                                            && QGuiApplication::platformName() == QLatin1String("xcb"))
    {
        // A window manager may take a moment to map and activate a window.
        if (m_windowManager && m_bounds.answerAfterMs < 5000)
            m_bounds.answerAfterMs = 5000;
        if (prompts == Prompts::Install)
            m_scope.emplace(std::make_shared<QtPromptService>());
        qApp->installEventFilter(this);
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { Poll(); });
        m_timer.start();
    }

    ~RealDialogs() override
    {
        Settle();
        qApp->removeEventFilter(this);
        m_timer.stop();
        for (const DialogAnswer& unused : m_answers)
            ADD_FAILURE() << "no dialog came for the answer \"" << unused.Description().toStdString() << "\"";
    }

    RealDialogs(const RealDialogs&) = delete;
    RealDialogs& operator=(const RealDialogs&) = delete;

    // The answer to every dialog that comes up when no queued answer is for
    // it, for a test that counts the boxes itself (a sweep whose rows may
    // or may not meet one); an empty answer takes it back.
    RealDialogs& OtherwiseAnswer(std::optional<DialogAnswer> answer)
    {
        m_otherwise = std::move(answer);
        return *this;
    }

    // The answer to the next dialog that comes up with none queued before it.
    RealDialogs& Answer(DialogAnswer answer)
    {
        m_answers.push_back(std::move(answer));
        return *this;
    }

    // Runs the event loop until no dialog is open, no answer is waiting for
    // one already shown and the events posted meanwhile are handled; a dialog
    // still open at the bound is closed and fails the test.
    void Settle()
    {
        // Quiet for a while, so that what a closed box queued (a refocus,
        // a check on leaving a field) has run and shown what it shows.
        constexpr int kQuietMs = 50;
        QElapsedTimer clock;
        clock.start();
        QElapsedTimer quiet;
        quiet.start();
        while (clock.elapsed() < m_bounds.settleMs) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            Poll();
            if (OpenDialogs() != 0 || HasUnansweredShown())
                quiet.restart();
            else if (quiet.elapsed() >= kQuietMs)
                return;
        }
        for (Entry& entry : m_entries) {
            if (entry.dialog && entry.dialog->isVisible()) {
                ADD_FAILURE() << "a dialog is still open: \"" << entry.shown.title.toStdString() << "\": \""
                              << entry.shown.text.toStdString() << "\"";
                ForceClose(entry.dialog);
            }
        }
    }

    // Every modal window shown in this scope, in order.
    std::vector<ShownDialog> Shown() const
    {
        std::vector<ShownDialog> shown;
        for (const Entry& entry : m_entries)
            shown.push_back(entry.shown);
        return shown;
    }

    QStringList Texts() const
    {
        QStringList texts;
        for (const Entry& entry : m_entries)
            texts << entry.shown.text;
        return texts;
    }

    QStringList Titles() const
    {
        QStringList titles;
        for (const Entry& entry : m_entries)
            titles << entry.shown.title;
        return titles;
    }

    int Count() const { return static_cast<int>(m_entries.size()); }

    // Forgets the dialogs seen so far (the answers still queued stay).
    void Forget() { m_entries.clear(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            if (widget->isWindow() && widget->windowModality() != Qt::NonModal && widget->windowType() != Qt::ToolTip
                && widget->windowType() != Qt::Popup)
                Seen(widget);
        } else if (event->type() == QEvent::Hide && watched->isWidgetType()) {
            Closed(static_cast<QWidget*>(watched));
        }
        return false;
    }

private:
    struct Entry
    {
        QPointer<QWidget> dialog;
        QPointer<QWidget> returnTo; // the window active under it
        ShownDialog shown;
        QElapsedTimer since; // from the show, then from the answer
        bool scheduled = false;
        bool answered = false;
        bool failedOpen = false;
    };

    void Seen(QWidget* dialog)
    {
        for (const Entry& entry : m_entries) {
            if (entry.dialog == dialog && !entry.answered)
                return; // shown again before it was answered
        }
        Entry entry;
        entry.dialog = dialog;
        QWidget* active = QApplication::activeWindow();
        if (active != nullptr && active != dialog)
            entry.returnTo = active;
        else if (dialog->parentWidget() != nullptr)
            entry.returnTo = dialog->parentWidget()->window();
        entry.since.start();
        m_entries.push_back(entry);
    }

    // A window manager gives the activation back to the window under a
    // dialog that closes; the offscreen platform leaves none active, which no
    // user meets. As with a window manager, it comes back after the events
    // already posted. In the desktop lane the real window manager decides.
    void Closed(QWidget* dialog)
    {
        if (m_windowManager)
            return;
        for (const Entry& entry : m_entries) {
            if (entry.dialog != dialog || !entry.returnTo)
                continue;
            QTimer::singleShot(0, this, [returnTo = entry.returnTo] {
                QWidget* modal = QApplication::activeModalWidget();
                if (!returnTo || !returnTo->isVisible() || (modal != nullptr && modal != returnTo->window()))
                    return;
                if (QApplication::activeWindow() == nullptr)
                    returnTo->activateWindow();
            });
            return;
        }
    }

    bool HasUnansweredShown() const
    {
        for (const Entry& entry : m_entries) {
            if (entry.dialog && entry.dialog->isVisible() && !entry.answered)
                return true;
        }
        return false;
    }

    int OpenDialogs() const
    {
        int open = 0;
        for (const Entry& entry : m_entries) {
            if (entry.dialog && entry.dialog->isVisible())
                ++open;
        }
        return open;
    }

    static ShownDialog Describe(QWidget* dialog)
    {
        ShownDialog shown;
        shown.kind = QString::fromLatin1(dialog->metaObject()->className());
        shown.title = dialog->windowTitle();
        if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
            shown.text = box->text();
            if (!box->informativeText().isEmpty())
                shown.text += QLatin1Char('\n') + box->informativeText();
            shown.icon = box->icon();
        } else if (auto* chooser = qobject_cast<QFileDialog*>(dialog)) {
            shown.folder = chooser->directory().absolutePath();
            if (auto* edit = chooser->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                shown.fileName = edit->text();
            shown.nameFilters = chooser->nameFilters();
            shown.selectedNameFilter = chooser->selectedNameFilter();
        } else {
            QStringList labels;
            for (QLabel* label : dialog->findChildren<QLabel*>()) {
                if (label->isVisibleTo(dialog) && !label->text().isEmpty())
                    labels << label->text();
            }
            shown.text = labels.join(QLatin1Char('\n'));
        }
        for (QAbstractButton* button : real_dialogs_detail::VisibleButtons(dialog))
            shown.buttons << real_dialogs_detail::WithoutMnemonic(button->text());
        return shown;
    }

    static void ForceClose(QWidget* dialog)
    {
        QPointer<QWidget> open = dialog;
        if (auto* modalDialog = qobject_cast<QDialog*>(dialog))
            modalDialog->reject();
        if (open && open->isVisible())
            open->close();
        // A dialog that takes no Cancel (a task dialog without one) still
        // ends, so the test goes on to fail instead of hanging.
        if (auto* modalDialog = qobject_cast<QDialog*>(open.data()); modalDialog && modalDialog->isVisible())
            modalDialog->QDialog::done(QDialog::Rejected);
    }

    // Re-entered from the nested event loop of a dialog that an answer
    // opened: entries are reached by index, as the list may grow meanwhile.
    void Poll()
    {
        for (std::size_t i = 0; i < m_entries.size(); ++i) {
            QPointer<QWidget> dialog = m_entries[i].dialog;
            if (!dialog || !dialog->isVisible())
                continue;
            if (m_entries[i].scheduled && !m_entries[i].answered)
                continue;
            if (!m_entries[i].answered) {
                const bool active = QApplication::activeWindow() == dialog;
                if (!active && m_entries[i].since.elapsed() < m_bounds.answerAfterMs)
                    continue;
                // Answered from a timer of its own: this one does not fire
                // again while its handler runs, and an answer may open the
                // next dialog in a nested event loop.
                m_entries[i].scheduled = true;
                QTimer::singleShot(0, this, [this, i, dialog] {
                    if (i < m_entries.size() && m_entries[i].dialog == dialog && dialog && dialog->isVisible())
                        AnswerEntry(i);
                });
            } else if (m_entries[i].since.elapsed() > m_bounds.openAfterAnswerMs && !m_entries[i].failedOpen) {
                m_entries[i].failedOpen = true;
                ADD_FAILURE() << "the dialog \"" << m_entries[i].shown.title.toStdString() << "\" (\""
                              << m_entries[i].shown.text.toStdString() << "\") stayed open after \""
                              << m_entries[i].shown.answer.toStdString() << "\"";
                ForceClose(dialog);
            }
        }
    }

    void AnswerEntry(std::size_t index)
    {
        QPointer<QWidget> dialog = m_entries[index].dialog;
        m_entries[index].shown = Describe(dialog);
        m_entries[index].shown.active = QApplication::activeWindow() == dialog;
        if (QWidget* focus = real_dialogs_detail::KeyTarget(dialog))
            m_entries[index].shown.focus =
                QString::fromLatin1(focus->metaObject()->className()) + QLatin1Char(' ') + focus->objectName();
        m_entries[index].answered = true;
        m_entries[index].since.restart();

        const bool chainTooLong = static_cast<int>(m_entries.size()) > m_bounds.chainLimit;
        const bool matches = !m_answers.empty()
                             && (m_answers.front().TextPart().isEmpty()
                                 || m_entries[index].shown.text.contains(m_answers.front().TextPart())
                                 || m_entries[index].shown.title.contains(m_answers.front().TextPart()));
        if (!chainTooLong && !matches && m_otherwise) {
            m_entries[index].shown.answer = m_otherwise->Description();
            m_otherwise->Run(dialog);
            return;
        }
        if (chainTooLong || !matches) {
            m_entries[index].shown.expected = false;
            m_entries[index].shown.answer = QStringLiteral("unexpected");
            if (chainTooLong && !m_reportedChain) {
                m_reportedChain = true;
                ADD_FAILURE() << "more than " << m_bounds.chainLimit << " dialogs in a row; the last: \""
                              << m_entries[index].shown.text.toStdString() << "\"";
            } else if (!chainTooLong) {
                ADD_FAILURE() << "a dialog no answer was given for: " << m_entries[index].shown.kind.toStdString()
                              << " \"" << m_entries[index].shown.title.toStdString() << "\": \""
                              << m_entries[index].shown.text.toStdString() << "\"";
            }
            QTest::keyClick(real_dialogs_detail::KeyTarget(dialog), Qt::Key_Escape);
            if (dialog && dialog->isVisible())
                ForceClose(dialog);
            return;
        }
        const DialogAnswer answer = m_answers.front();
        m_answers.pop_front();
        m_entries[index].shown.answer = answer.Description();
        answer.Run(dialog);
    }

    Bounds m_bounds;
    bool m_windowManager = false; // the desktop lane: the window manager activates windows
    std::optional<ScopedPromptService> m_scope;
    QTimer m_timer;
    std::deque<DialogAnswer> m_answers;
    std::optional<DialogAnswer> m_otherwise;
    std::vector<Entry> m_entries;
    bool m_reportedChain = false;
};
