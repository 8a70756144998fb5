#include "platform/app/DialogHelpKey.h"

#include "platform/app/CommandRouter.h"
#include "platform/app/DialogControls.h"
#include "platform/ui/HelpPrompt.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPointer>
#include <QScopeGuard>
#include <QShortcut>
#include <QStackedWidget>
#include <QTabWidget>

#include <optional>
#include <utility>

namespace {

// AskDialogHelp with the widget the keyboard is at.
bool AskDialogHelpAt(QWidget* window, const QWidget* focus);

class DialogHelpKey : public QObject
{
public:
    explicit DialogHelpKey(DialogHelp withoutButton) : QObject(qApp), m_withoutButton(std::move(withoutButton))
    {
        qApp->installEventFilter(this);
    }
    ~DialogHelpKey() override { EndContextHelp(); }
    DialogHelp Set(DialogHelp withoutButton) { return std::exchange(m_withoutButton, std::move(withoutButton)); }
    const DialogHelp& WithoutButton() const { return m_withoutButton; }
    QWidget* ContextHelpWindow() const { return m_contextWindow; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (m_contextWindow != nullptr || m_takeRelease)
            if (const std::optional<bool> taken = InContextHelp(watched, event))
                return *taken;
        if ((event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) && IsShiftF1(event)) {
            // Taken in the shortcut pass too: Qt lends a tool window's keys
            // to its parent's shortcuts, whose context help knows no pages.
            QWidget* window = ContextHelpWindowAt(watched);
            if (window == nullptr)
                return false;
            if (event->type() == QEvent::KeyPress)
                StartContextHelp(window);
            event->accept();
            return true;
        }
        if (event->type() == QEvent::ShortcutOverride && IsF1(event) && OnPageOfAToolWindow(watched)) {
            // Qt lends a tool window's keys to its parent's shortcuts: the
            // main window's F1 would answer with its own topic, not the
            // page's. Taken here, F1 comes as a key press below.
            event->accept();
            return true;
        }
        if (event->type() != QEvent::KeyPress || m_dispatching || !IsF1(event))
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        // Taken where it first arrives: a control has no use for F1, and some
        // take every key (a file chooser's name field).
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget == nullptr)
            return false;
        QWidget* window = widget->window();
        QWidget* focus = window->focusWidget() != nullptr ? window->focusWidget() : widget;
        if (qobject_cast<QDialog*>(window) == nullptr && DialogIdAt(focus) == 0)
            return false;
        // The window's own answer to the key (a task dialog's) comes first.
        QKeyEvent again(key->type(), key->key(), key->modifiers(), key->text(), key->isAutoRepeat(), key->count());
        m_dispatching = true;
        QCoreApplication::sendEvent(window, &again);
        m_dispatching = false;
        if (again.isAccepted())
            return true;
        (void)AskDialogHelpAt(window, focus);
        return true;
    }

private:
    static bool IsShiftF1(QEvent* event)
    {
        const auto* key = static_cast<QKeyEvent*>(event);
        return key->key() == Qt::Key_F1 && key->modifiers() == Qt::ShiftModifier;
    }
    // The dialog, or the tool window with a page at the keyboard, where
    // Shift+F1 in watched starts context help; null where the window's own
    // context help answers (a main window).
    static QWidget* ContextHelpWindowAt(QObject* watched)
    {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget == nullptr)
            return nullptr;
        QWidget* window = widget->window();
        if (qobject_cast<QDialog*>(window) != nullptr)
            return window;
        const QWidget* focus = window->focusWidget() != nullptr ? window->focusWidget() : widget;
        return window->windowType() == Qt::Tool && DialogIdAt(focus) != 0 ? window : nullptr;
    }
    void StartContextHelp(QWidget* window)
    {
        if (!std::exchange(m_cursorSet, true))
            QApplication::setOverrideCursor(Qt::WhatsThisCursor);
        m_contextWindow = window;
    }
    void EndContextHelp()
    {
        if (m_contextWindow.isNull() && !m_cursorSet)
            return;
        m_contextWindow = nullptr;
        if (std::exchange(m_cursorSet, false))
            QApplication::restoreOverrideCursor();
    }
    // What the context help mode makes of event: taken or let through; none
    // when the mode has no word on it.
    std::optional<bool> InContextHelp(QObject* watched, QEvent* event)
    {
        switch (event->type()) {
        case QEvent::ShortcutOverride:
        case QEvent::KeyPress:
            if (m_contextWindow == nullptr || static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape)
                return std::nullopt;
            if (event->type() == QEvent::KeyPress)
                EndContextHelp();
            event->accept();
            return true;
        case QEvent::Hide:
            if (watched == m_contextWindow)
                EndContextHelp();
            return std::nullopt;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            auto* widget = qobject_cast<QWidget*>(watched);
            if (widget == nullptr || m_contextWindow == nullptr)
                return m_takeRelease && widget != nullptr;
            const QPointer<QWidget> window = m_contextWindow.data();
            EndContextHelp();
            // A click in another window ends the mode and acts as ever.
            if (widget->window() != window)
                return false;
            // The press is the question: neither it nor its release acts.
            m_takeRelease = true;
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
                ShowControlHelp(window, widget);
            return true;
        }
        case QEvent::MouseButtonRelease:
            if (!m_takeRelease || qobject_cast<QWidget*>(watched) == nullptr)
                return std::nullopt;
            m_takeRelease = false;
            return true;
        default:
            return std::nullopt;
        }
    }
    static void ShowControlHelp(QWidget* window, QWidget* control)
    {
        // What F1 there opens, the window's own answer first: the keyboard
        // goes where the click went, as a click takes it anyway.
        // The click may land on a part of the control (a text box's view).
        for (QWidget* w = control; w != nullptr && w != window; w = w->parentWidget())
            if ((w->focusPolicy() & Qt::ClickFocus) != 0 && w->isEnabled()) {
                w->setFocus(Qt::MouseFocusReason);
                control = w;
                break;
            }
        if (window->focusWidget() != nullptr
            && (window->focusWidget() == control || window->focusWidget()->isAncestorOf(control))) {
            control = window->focusWidget();
            // An F1 shortcut of the window (a control's own help) answers
            // the key before any widget sees it.
            for (QShortcut* shortcut : window->findChildren<QShortcut*>()) {
                auto* scope = qobject_cast<QWidget*>(shortcut->parent());
                if (shortcut->isEnabled() && shortcut->key() == QKeySequence(Qt::Key_F1) && scope != nullptr
                    && scope->window() == window && (scope == control || scope->isAncestorOf(control))) {
                    emit shortcut->activated();
                    return;
                }
            }
            QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
            QCoreApplication::sendEvent(control, &f1);
            return;
        }
        (void)AskDialogHelpAt(window, control);
    }
    static bool IsF1(QEvent* event)
    {
        const auto* key = static_cast<QKeyEvent*>(event);
        return key->key() == Qt::Key_F1 && key->modifiers() == Qt::NoModifier;
    }
    // A page with a dialog id in a window that is no dialog (a property
    // sheet kept beside the main window).
    static bool OnPageOfAToolWindow(QObject* watched)
    {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget == nullptr || qobject_cast<QDialog*>(widget->window()) != nullptr)
            return false;
        QWidget* window = widget->window();
        if (window->windowType() != Qt::Tool)
            return false;
        return DialogIdAt(window->focusWidget() != nullptr ? window->focusWidget() : widget) != 0;
    }

    DialogHelp m_withoutButton;
    bool m_dispatching = false;
    // Context help started by Shift+F1 in this window, waiting for a click.
    QPointer<QWidget> m_contextWindow;
    bool m_cursorSet = false;
    // The press of the click that asked was taken: its release goes too.
    bool m_takeRelease = false;
};

// The dialog id of page or of the first view inside it that has one.
UINT PageIdIn(const QWidget* page)
{
    const QVariant own = page->property(CDialogControls::kDialogIdProperty);
    if (own.isValid())
        return own.toUInt();
    for (const QWidget* inner : page->findChildren<QWidget*>()) {
        const QVariant id = inner->property(CDialogControls::kDialogIdProperty);
        if (id.isValid())
            return id.toUInt();
    }
    return 0;
}

QPointer<DialogHelpKey>& Installed()
{
    static QPointer<DialogHelpKey> installed;
    return installed;
}

bool AskDialogHelpAt(QWidget* window, const QWidget* focus)
{
    // A Help button or a program's help that asks again (for a control of
    // no topic of its own) is answered once, not round for ever.
    static bool asking = false;
    if (window == nullptr || asking)
        return false;
    asking = true;
    const auto done = qScopeGuard([] { asking = false; });
    if (PressDialogHelpButton(window))
        return true;
    const QPointer<DialogHelpKey>& installed = Installed();
    if (!installed || !installed->WithoutButton())
        return false;
    // A copy: the program's help may install another while it runs.
    const DialogHelp help = installed->WithoutButton();
    help(window, DialogIdAt(focus));
    return true;
}

} // namespace

QWidget* DialogContextHelpWindow()
{
    const QPointer<DialogHelpKey>& installed = Installed();
    return installed ? installed->ContextHelpWindow() : nullptr;
}

DialogHelp InstallDialogHelpKey(DialogHelp withoutButton)
{
    QPointer<DialogHelpKey>& installed = Installed();
    if (!withoutButton) {
        DialogHelp before = installed ? installed->Set({}) : DialogHelp();
        delete installed.data();
        return before;
    }
    if (installed)
        return installed->Set(std::move(withoutButton));
    installed = new DialogHelpKey(std::move(withoutButton));
    return {};
}

DialogHelp TopicOfWhatOpenedIt(ProgramHelpTopics program)
{
    return [program = std::move(program)](QWidget* window, UINT dialogId) {
        const auto known = [&program](DWORD context) {
            return context != 0 && (!program.hasTopic || program.hasTopic(context));
        };
        if (const DWORD own = dialogId != 0 ? program.dialogBase + dialogId : 0; known(own))
            return program.show(own);
        if (const DWORD context = HelpPromptContext(); context != 0)
            return program.show(context);
        // The window under this one, as its Help button or F1 there shows
        // it: a box over a box goes down to the first that knows.
        for (QWidget* opener = window; opener != nullptr;) {
            opener = opener->parentWidget() != nullptr ? opener->parentWidget()->window() : nullptr;
            if (opener == nullptr || !opener->isVisible())
                break;
            if (qobject_cast<QMainWindow*>(opener) != nullptr) {
                // Over a main window: the command that showed it, else the
                // main window's own topic.
                if (const UINT command = RunningCommand(); command != 0 && program.commandContext)
                    if (const DWORD context = program.commandContext(command); known(context))
                        return program.show(context);
                return program.show(program.windowContext ? program.windowContext(opener) : 0);
            }
            if (PressDialogHelpButton(opener))
                return;
            const QWidget* focus = opener->focusWidget() != nullptr ? opener->focusWidget() : opener;
            if (const UINT id = DialogIdAt(focus); known(id != 0 ? program.dialogBase + id : 0))
                return program.show(program.dialogBase + id);
        }
        // A window of nobody's (a library's dialog shown by itself): the
        // command running, if any.
        if (const UINT command = RunningCommand(); command != 0 && program.commandContext)
            if (const DWORD context = program.commandContext(command); known(context))
                return program.show(context);
        program.show(0);
    };
}

bool AskDialogHelp(QWidget* window)
{
    return window != nullptr
           && AskDialogHelpAt(window, window->focusWidget() != nullptr ? window->focusWidget() : window);
}

QAbstractButton* DialogHelpButton(QWidget* window)
{
    if (window == nullptr)
        return nullptr;
    for (auto* box : window->findChildren<QDialogButtonBox*>()) {
        for (QAbstractButton* button : box->buttons())
            if (box->buttonRole(button) == QDialogButtonBox::HelpRole && button->window() == window
                && button->isVisible() && button->isEnabled())
                return button;
    }
    return nullptr;
}

bool PressDialogHelpButton(QWidget* window)
{
    QAbstractButton* button = DialogHelpButton(window);
    if (button == nullptr)
        return false;
    button->click();
    return true;
}

UINT DialogIdAt(const QWidget* widget)
{
    // The keyboard left on a page no longer shown (a sheet that brought
    // another page forward): the page shown is the one asked about.
    for (const QWidget* inner = widget; inner != nullptr && !inner->isWindow(); inner = inner->parentWidget()) {
        const auto* stack = qobject_cast<const QStackedWidget*>(inner->parentWidget());
        if (stack != nullptr && stack->currentWidget() != nullptr && stack->currentWidget() != inner)
            if (const UINT shown = PageIdIn(stack->currentWidget()))
                return shown;
    }
    for (; widget != nullptr; widget = widget->parentWidget()) {
        const QVariant id = widget->property(CDialogControls::kDialogIdProperty);
        if (id.isValid())
            return id.toUInt();
        // On a tab bar the keyboard is at the page the tabs show.
        if (const auto* tabs = qobject_cast<const QTabWidget*>(widget); tabs != nullptr && tabs->currentWidget())
            if (const UINT shown = PageIdIn(tabs->currentWidget()))
                return shown;
        if (widget->isWindow())
            break;
    }
    return 0;
}
