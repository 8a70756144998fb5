#include "platform/ui/qt/DialogBinder.h"

#include "platform/ui/PromptService.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <QWindow>

#include <algorithm>
#include <utility>

namespace {

class DigitsOnlyFilter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            const QString text = key->text();
            // A key that reaches the field with Alt or AltGr held took no
            // shortcut of the window: it types nothing, not even a digit.
            // With Ctrl alone it edits (Ctrl+A, Ctrl+V) and types nothing.
            const Qt::KeyboardModifiers mods = key->modifiers();
            const bool typing = !(mods & (Qt::AltModifier | Qt::MetaModifier | Qt::GroupSwitchModifier));
            const bool editing = typing && (mods & Qt::ControlModifier);
            const bool digits = std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
            if (!editing && !text.isEmpty() && text[0].isPrint() && (!typing || !digits)) {
                Prompts().MessageBeep(MB_SIMPLEBEEP);
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

// Cuts what the user would add beyond the limit. A text that only shrinks,
// or that the program set, passes: the edit emits textEdited (for the user's
// changes only) before textChanged, so the text before the edit is at hand.
class TypedLengthLimit : public QObject
{
public:
    TypedLengthLimit(QLineEdit* edit, int maxChars) : QObject(edit), m_before(edit->text()), m_max(maxChars)
    {
        connect(edit, &QLineEdit::textEdited, this, [this, edit](const QString& text) { Limit(edit, text); });
        // The edit reports its text changed after textEdited, also when the
        // handler cut it meanwhile: keep what it holds now.
        connect(edit, &QLineEdit::textChanged, this, [this, edit] { m_before = edit->text(); });
    }

private:
    void Limit(QLineEdit* edit, const QString& text)
    {
        const qsizetype before = m_before.size();
        if (text.size() <= m_max || text.size() <= before)
            return;
        const qsizetype cut = (text.size() - before) - std::max<qsizetype>(0, m_max - before);
        const int pos = edit->cursorPosition();
        QString kept = text;
        kept.remove(pos - cut, cut);
        edit->setText(kept);
        edit->setCursorPosition(static_cast<int>(pos - cut));
        edit->setModified(true);
    }

    QString m_before;
    qsizetype m_max;
};

QLineEdit* ControlEdit(QWidget* widget)
{
    if (auto* combo = qobject_cast<QComboBox*>(widget))
        return combo->lineEdit();
    return qobject_cast<QLineEdit*>(widget);
}

QString ControlText(QWidget* widget)
{
    const QLineEdit* edit = ControlEdit(widget);
    return edit != nullptr ? edit->text() : QString();
}

void SelectControlText(QWidget* widget)
{
    if (QLineEdit* edit = ControlEdit(widget))
        edit->selectAll();
}

// A control whose value a box refused, or from which a modal window was
// opened, held until the user's keys reach it again. When the box closes
// the window manager gives the activation to a window of its choice, and
// may do so after the program asked for the control's window: openbox
// falls back from a box over a tool window to the main window, whose keys
// delete elements and pick tools. For a moment the activation that goes to
// another window of the program is asked back, the control's window does
// not count as left, and the control's value, already told, is not checked
// again for it. A click of the user's in another window of the program
// ends the hold at once: that window keeps the activation.
class RefusedControlHold : public QObject
{
public:
    // One for the application, made with the first refusal; it goes with
    // the application.
    static RefusedControlHold& Instance()
    {
        if (!s_hold)
            s_hold = new RefusedControlHold(qApp);
        return *s_hold;
    }

    // The control held now, if any.
    static QWidget* HeldNow() { return s_hold ? s_hold->Held() : nullptr; }
    // Counts the holds, to tell whether a control was held since; the
    // control held last, held still or not.
    static int Holds() { return s_holds; }
    static QWidget* LastHeld() { return s_hold ? s_hold->m_control.data() : nullptr; }

    void Hold(QWidget* control)
    {
        ++s_holds;
        m_control = control;
        m_text = ControlText(control);
        m_askedBack = 0;
        m_since.start();
        qApp->installEventFilter(this);
        Activate();
        // The field that was losing the focus when the box came up ends that
        // focus change after this: its selection and caret go. Once it is
        // through, they come back.
        QMetaObject::invokeMethod(
            this, [this] { Settle(); }, Qt::QueuedConnection);
    }

    // The control, while it is held: its text unchanged since the box and
    // the window manager's answer not yet settled.
    QWidget* Held() const
    {
        if (!m_control || !m_since.isValid() || m_since.elapsed() > kSettleMs || !m_control->isVisible()
            || ControlText(m_control) != m_text)
            return nullptr;
        return m_control;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if ((type != QEvent::MouseButtonPress && type != QEvent::NonClientAreaMouseButtonPress) || !event->spontaneous()
            || !watched->isWidgetType())
            return false;
        QWidget* control = Held();
        QWidget* pressed = static_cast<QWidget*>(watched)->window();
        if (control != nullptr && pressed == control->window())
            return false;
        qApp->removeEventFilter(this);
        if (control != nullptr) {
            m_since.invalidate();
            // After the activation asked back, if any.
            pressed->activateWindow();
        }
        return false;
    }

private:
    // Long enough for the window manager's answer to the box closing on a
    // loaded machine; short against a user who clicks another window.
    static constexpr qint64 kSettleMs = 2000;
    static constexpr int kAskBackLimit = 3;

    explicit RefusedControlHold(QObject* parent) : QObject(parent)
    {
        connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* now) { OnFocusWindow(now); });
    }

    // No other modal window stands in front of the control's.
    static bool Reachable(QWidget* control)
    {
        const QWidget* modal = QApplication::activeModalWidget();
        return modal == nullptr || modal == control->window();
    }

    void Activate()
    {
        QWidget* window = m_control->window();
        if (window->isVisible() && Reachable(m_control))
            window->activateWindow();
    }

    // Openbox may also leave the keyboard with no window at all: the keys
    // then reach the window under the pointer, which Qt does not count as
    // active, so a Tab out of the control reports nothing.
    void OnFocusWindow(QWindow* now)
    {
        QWidget* control = Held();
        if (control == nullptr || !Reachable(control))
            return;
        if (now != nullptr && now == control->window()->windowHandle()) {
            Settle();
        } else if (m_askedBack < kAskBackLimit) {
            ++m_askedBack;
            Activate();
        }
    }

    // The focus on the control with its text selected and its caret shown.
    void Settle()
    {
        QWidget* control = Held();
        if (control == nullptr || !control->isEnabled() || !Reachable(control))
            return;
        if (control->window()->focusWidget() != control) {
            control->setFocus(Qt::OtherFocusReason);
        } else if (QLineEdit* edit = ControlEdit(control);
                   edit != nullptr && edit->hasFocus() && !edit->text().isEmpty() && !edit->hasSelectedText()) {
            // It kept the focus but lost its caret with the focus change.
            QFocusEvent regained(QEvent::FocusIn, Qt::OtherFocusReason);
            QCoreApplication::sendEvent(edit, &regained);
        }
        SelectControlText(control);
    }

    static inline QPointer<RefusedControlHold> s_hold;
    static inline int s_holds = 0;

    QPointer<QWidget> m_control;
    QString m_text;
    QElapsedTimer m_since;
    int m_askedBack = 0;
};

} // namespace

void ShowDialogModel(const CDialogModel& model, QWidget* dialog)
{
    for (const int id : model.ControlIds()) {
        QWidget* widget = FindDialogControl(dialog, id);
        const DialogControlState* state = model.FindControl(id);
        if (!widget || !state)
            continue;
        widget->setEnabled(state->enabled);
        if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
            if (edit->text() != state->text)
                edit->setText(state->text);
        } else if (auto* lines = qobject_cast<QPlainTextEdit*>(widget)) {
            // Setting the text moves the caret: only a new text is set.
            if (lines->toPlainText() != state->text)
                lines->setPlainText(state->text);
        } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
            QStringList current;
            for (int i = 0; i < combo->count(); ++i)
                current << combo->itemText(i);
            if (current != state->items) {
                combo->clear();
                combo->addItems(state->items);
            }
            // An edit that shows no entry and already reads the text keeps
            // its caret: the user may be typing in it.
            const bool typed = combo->isEditable() && state->selection < 0 && combo->currentIndex() < 0;
            if (!typed || combo->currentText() != state->text) {
                combo->setCurrentIndex(state->selection);
                if (combo->isEditable() && state->selection < 0)
                    combo->setEditText(state->text);
            }
        } else if (auto* check = qobject_cast<QCheckBox*>(widget)) {
            check->setCheckState(state->check == 2 ? Qt::PartiallyChecked : state->check ? Qt::Checked : Qt::Unchecked);
        } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            button->setChecked(state->check != 0);
        } else if (auto* list = qobject_cast<QListWidget*>(widget)) {
            list->clear();
            list->addItems(state->items);
            list->setCurrentRow(state->selection);
        } else if (auto* label = qobject_cast<QLabel*>(widget)) {
            label->setText(state->text);
        }
    }
}

void ReadDialogModel(CDialogModel& model, QWidget* dialog)
{
    for (const int id : model.ControlIds()) {
        QWidget* widget = FindDialogControl(dialog, id);
        if (!widget)
            continue;
        DialogControlState& state = model.Control(id);
        state.enabled = widget->isEnabled();
        if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
            state.text = edit->text();
        } else if (auto* lines = qobject_cast<QPlainTextEdit*>(widget)) {
            state.text = lines->toPlainText();
        } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
            state.items.clear();
            for (int i = 0; i < combo->count(); ++i)
                state.items << combo->itemText(i);
            state.selection = combo->currentIndex();
            state.text = combo->currentText();
        } else if (auto* check = qobject_cast<QCheckBox*>(widget)) {
            state.check = check->checkState() == Qt::PartiallyChecked ? 2 : check->isChecked() ? 1 : 0;
        } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            state.check = button->isChecked() ? 1 : 0;
        } else if (auto* list = qobject_cast<QListWidget*>(widget)) {
            state.items.clear();
            for (int i = 0; i < list->count(); ++i)
                state.items << list->item(i)->text();
            state.selection = list->currentRow();
        } else if (auto* label = qobject_cast<QLabel*>(widget)) {
            state.text = label->text();
        }
    }
}

bool UpdateData(CDialogModel& model, QWidget* dialog, bool saveAndValidate)
{
    if (!saveAndValidate) {
        model.Push();
        ShowDialogModel(model, dialog);
        return true;
    }
    ReadDialogModel(model, dialog);
    if (model.Pull())
        return true;
    FocusFailedControl(model, dialog);
    return false;
}

void FocusFailedControl(const CDialogModel& model, QWidget* dialog)
{
    FocusDialogControl(dialog, model.FailedControl());
}

void FocusDialogControl(QWidget* dialog, int id)
{
    QWidget* widget = id != 0 ? FindDialogControl(dialog, id) : nullptr;
    if (widget == nullptr)
        return;
    widget->setFocus(Qt::OtherFocusReason);
    SelectControlText(widget);
    RefusedControlHold::Instance().Hold(widget);
}

void ReturnFocusAfterDialog(QWidget* control)
{
    if (control == nullptr || !control->isVisible() || !control->isEnabled())
        return;
    control->setFocus(Qt::OtherFocusReason);
    RefusedControlHold::Instance().Hold(control);
}

namespace {

// Watches the window for the block a modal window puts on it and for the
// end of that block.
class DialogReturnWatch : public QObject
{
public:
    static inline const QString name = QStringLiteral("DialogReturnWatch");

    explicit DialogReturnWatch(QWidget* window) : QObject(window), m_window(window)
    {
        setObjectName(name);
        window->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_window)
            return false;
        if (event->type() == QEvent::WindowBlocked) {
            // Only a dialog the user opened here: a box the main window
            // opens blocks this window too, and the keys go back there.
            m_blockedWhileActive = QApplication::activeWindow() == m_window;
            m_control = m_blockedWhileActive ? m_window->focusWidget() : nullptr;
            m_holds = RefusedControlHold::Holds();
        } else if (event->type() == QEvent::WindowUnblocked && std::exchange(m_blockedWhileActive, false)) {
            // Once the handler that ran the dialog is through: it may
            // refresh, enable or disable what the control is.
            QMetaObject::invokeMethod(
                this,
                [this, control = m_control] {
                    // A box that refused a value here: the refused control has
                    // the keys, not the one that had the focus when it came.
                    const QWidget* held = RefusedControlHold::LastHeld();
                    if (RefusedControlHold::Holds() != m_holds && held != nullptr && held->window() == m_window)
                        return;
                    QWidget* target = control ? control.data() : nullptr;
                    if (target == nullptr || !target->isVisible() || !target->isEnabled())
                        target = m_window;
                    ReturnFocusAfterDialog(target);
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    QWidget* m_window;
    QPointer<QWidget> m_control;
    bool m_blockedWhileActive = false;
    int m_holds = 0;
};

} // namespace

void ReturnFocusAfterDialogs(QWidget* window)
{
    if (window != nullptr
        && window->findChild<QObject*>(DialogReturnWatch::name, Qt::FindDirectChildrenOnly) == nullptr)
        new DialogReturnWatch(window);
}

bool AwaitsActivationAfterRefusal(const QWidget* window)
{
    const QWidget* held = RefusedControlHold::HeldNow();
    return held != nullptr && held->window() == window;
}

bool LeavesControl(const QFocusEvent& event, const QWidget* control)
{
    if (event.reason() == Qt::PopupFocusReason)
        return false;
    if (event.reason() == Qt::ActiveWindowFocusReason) {
        // The window manager moving the activation after a box: the value
        // was told and is still what the user sees.
        if (RefusedControlHold::HeldNow() == control)
            return false;
        const QWidget* modal = QApplication::activeModalWidget();
        if (modal != nullptr && modal != control->window())
            return false;
    }
    return true;
}

void SetDigitsOnly(QLineEdit* edit)
{
    edit->installEventFilter(new DigitsOnlyFilter(edit));
}

void LimitTypedLength(QLineEdit* edit, int maxChars)
{
    if (maxChars > 0)
        new TypedLengthLimit(edit, maxChars);
}

namespace {

// One watcher of the kind on the application's events, made with the first
// call; it goes with the application.
template <class Watcher>
void WatchApplicationOnce()
{
    static QPointer<Watcher> installed;
    if (installed.isNull() && qApp != nullptr) {
        installed = new Watcher(qApp);
        qApp->installEventFilter(installed);
    }
}

// The mark of a dialog or page whose greyed controls keep the keys away.
constexpr const char* kKeepsKeysFromGreyed = "kwvdKeepsKeysFromGreyed";

// A press on a greyed control reaches the control first (then its parents,
// where a group box takes it): there, inside a marked dialog or page, the
// keys are taken from the field that had them, so what the user types next
// changes no field. One watcher for the process; it acts on marked windows
// only and goes with the application.
class DisabledControlClicks : public QObject
{
public:
    static void Install() { WatchApplicationOnce<DisabledControlClicks>(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonDblClick)
            return false;
        auto* hit = qobject_cast<QWidget*>(watched);
        if (hit == nullptr || hit->isEnabled() || !IsGreyedControlOfMarked(hit))
            return false;
        QWidget* window = hit->window();
        QWidget* focus = window->focusWidget();
        if (focus != nullptr && focus != window)
            window->setFocus(Qt::MouseFocusReason);
        return true;
    }

private:
    template <class Watcher>
    friend void WatchApplicationOnce();
    using QObject::QObject;

    static bool IsGreyedControlOfMarked(const QWidget* hit)
    {
        bool control = false;
        for (const QWidget* w = hit; w != nullptr; w = w->parentWidget()) {
            control = control || (!w->isEnabled() && (w->focusPolicy() & Qt::ClickFocus) != 0);
            if (w->property(kKeepsKeysFromGreyed).toBool())
                return control;
            if (w->isWindow())
                break;
        }
        return false;
    }
};

// A key with Alt or Meta that no shortcut of its window took (a mnemonic
// the window lacks) reaches the field with the keyboard, where Qt would type
// its letter: it types nothing, with a beep. AltGr makes its characters
// without either modifier, so they still type. An editable combo box or a
// spin box hands keys to its line edit directly, past any filter of the
// edit's, so the box is watched as the field. One watcher for the process.
class AltKeysTypeNothing : public QObject
{
public:
    static void Install() { WatchApplicationOnce<AltKeysTypeNothing>(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers mods = key->modifiers();
        if (!(mods & (Qt::AltModifier | Qt::MetaModifier)) || (mods & Qt::GroupSwitchModifier))
            return false;
        const QString text = key->text();
        if (text.isEmpty() || !text[0].isPrint() || !TakesTypedText(watched))
            return false;
        Prompts().MessageBeep(MB_SIMPLEBEEP);
        return true;
    }

private:
    template <class Watcher>
    friend void WatchApplicationOnce();
    using QObject::QObject;

    static bool TakesTypedText(QObject* watched)
    {
        if (const auto* edit = qobject_cast<QLineEdit*>(watched))
            return !edit->isReadOnly();
        if (const auto* combo = qobject_cast<QComboBox*>(watched))
            return combo->isEditable();
        if (const auto* spin = qobject_cast<QAbstractSpinBox*>(watched))
            return !spin->isReadOnly();
        if (const auto* plain = qobject_cast<QPlainTextEdit*>(watched))
            return !plain->isReadOnly();
        if (const auto* rich = qobject_cast<QTextEdit*>(watched))
            return !rich->isReadOnly();
        return false;
    }
};

} // namespace

void KeepKeysFromDisabledControls(QWidget* dialog)
{
    if (dialog == nullptr)
        return;
    dialog->setProperty(kKeepsKeysFromGreyed, true);
    DisabledControlClicks::Install();
    KeepAltKeysFromTextFields();
}

void KeepAltKeysFromTextFields()
{
    AltKeysTypeNothing::Install();
}
