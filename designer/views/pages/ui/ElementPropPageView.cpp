#include "designer/views/pages/ui/ElementPropPageView.h"

#include "designer/document/RegisteredMessages.h"
#include "platform/ui/qt/DialogBinder.h"
#include "platform/ui/qt/UpDownControl.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopedValueRollback>

#include <utility>

CElementPropPageView::CElementPropPageView(CElementPropPage& model, QWidget* parent)
    : QWidget(parent), CDialogControls(this, model.GetDialogId()), m_model(model)
{}

CElementPropPageView::~CElementPropPageView()
{
    m_model.DetachWindow();
}

void CElementPropPageView::InitDialog()
{
    m_model.AttachWindow([this] { Show(); });
    m_model.OnInitDialog();
    for (const PageControl& control : m_model.GetControlTable()) {
        QWidget* widget = FindDialogControl(this, control.id);
        if (widget == nullptr)
            continue;
        if (control.upDownId != 0) {
            if (auto* upDown = FindDialogControl<CUpDownControl>(this, control.upDownId)) {
                const auto [minimum, maximum] = UpDownRange(control.id);
                upDown->SetRange(minimum, maximum);
                upDown->SetWrap(false);
            }
        }
        const int id = control.id;
        auto changed = [this, id] {
            if (!m_showing)
                Notify(id, PageNotification::Change);
        };
        if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
            // The user's typing and the up-down's steps; never the view's own push.
            connect(edit, &QLineEdit::textChanged, this, changed);
            edit->installEventFilter(this);
        } else if (auto* lines = qobject_cast<QPlainTextEdit*>(widget)) {
            connect(lines, &QPlainTextEdit::textChanged, this, changed);
            lines->installEventFilter(this);
        } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            connect(button, &QAbstractButton::clicked, this, [this, id] { Notify(id, PageNotification::Clicked); });
        } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
            // A choice the user made in the list, never the view's own push.
            connect(combo, &QComboBox::activated, this, [this, id] { Notify(id, PageNotification::SelChange); });
            // Enter in its edit reaches the box.
            if (combo->isEditable())
                combo->installEventFilter(this);
        }
    }
    Show();
}

namespace {

bool IsEnter(const QEvent& event)
{
    if (event.type() != QEvent::KeyPress)
        return false;
    const auto& key = static_cast<const QKeyEvent&>(event);
    return (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter)
           && (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

} // namespace

bool CElementPropPageView::eventFilter(QObject* watched, QEvent* event)
{
    // Enter in a one-line field applies it as leaving it would, and the
    // user stays in it; a text of several lines takes Enter as a new line.
    if (IsEnter(*event) && !m_stopped && !m_notifying
        && (qobject_cast<QLineEdit*>(watched) != nullptr || qobject_cast<QComboBox*>(watched) != nullptr)) {
        bool ok = false;
        const int id = watched->objectName().toInt(&ok);
        if (ok && m_model.FindPageControl(id, PageNotification::KillFocus) != nullptr) {
            Notify(id, PageNotification::KillFocus);
            return true;
        }
    }
    // The control that takes the focus back from a refused field applies
    // nothing: the refused value would only be reported twice. Nor is a
    // refused value reported again when the user only turns to another
    // window: the sheet puts it back when it goes.
    if (event->type() == QEvent::FocusOut && !m_refocusing && !m_stopped) {
        const auto& focusOut = *static_cast<QFocusEvent*>(event);
        bool ok = false;
        const int id = watched->objectName().toInt(&ok);
        if (ok && LeavesControl(focusOut, static_cast<QWidget*>(watched))
            && !(focusOut.reason() == Qt::ActiveWindowFocusReason && ReadsRefusedValue(id)))
            Notify(id, PageNotification::KillFocus);
    }
    return QWidget::eventFilter(watched, event);
}

bool CElementPropPageView::event(QEvent* event)
{
    if (event->type() == RegisteredMessages::SetPageFocus()) {
        SetPageFocus();
        return true;
    }
    if (event->type() == RegisteredMessages::UpdateData()) {
        m_model.OnUpdateData();
        return true;
    }
    return QWidget::event(event);
}

void CElementPropPageView::Notify(int id, PageNotification notification)
{
    // Removing the pages of a sheet that is going moves the focus out of
    // their fields, and a combo box then reports the text it holds.
    if (m_stopped)
        return;
    // A box the handler shows takes the activation from the sheet, which
    // must not apply the field again meanwhile.
    const QScopedValueRollback<bool> notifying(m_notifying, true);
    ReadWidgets();
    const bool handled = m_model.FindPageControl(id, notification) != nullptr;
    // What the user left in the field, before an element that refuses it
    // has the page show its own value again.
    const QString typed = m_model.Control(id).text;
    m_model.OnControlNotify(id, notification);
    Show();
    if (const int refused = m_model.TakeFailedControl()) {
        m_refused = refused;
        m_refusedText = refused == id ? typed : m_model.Control(refused).text;
        // Once the focus change that reported the value is through: the
        // field that was losing the focus would drop the selection again.
        QMetaObject::invokeMethod(
            this,
            [this, refused] {
                const QScopedValueRollback<bool> refocusing(m_refocusing, true);
                FocusDialogControl(this, refused);
            },
            Qt::QueuedConnection);
    } else if (handled && id == m_refused) {
        m_refused = 0;
    }
    AfterHandler(id);
}

bool CElementPropPageView::ApplyFieldBeingLeft()
{
    if (m_stopped || m_refocusing || m_notifying)
        return false;
    // The control the focus is in is a page control, or inside one (the edit
    // of a combo box).
    QWidget* focus = window()->focusWidget();
    if (focus == nullptr || !isAncestorOf(focus))
        return false;
    int id = 0;
    for (QWidget* widget = focus; widget != nullptr && widget != this && id == 0; widget = widget->parentWidget()) {
        bool ok = false;
        const int named = widget->objectName().toInt(&ok);
        if (ok && m_model.FindControl(named) != nullptr)
            id = named;
    }
    if (id == 0 || ReadsRefusedValue(id) || m_model.FindPageControl(id, PageNotification::KillFocus) == nullptr)
        return false;
    Notify(id, PageNotification::KillFocus);
    return m_refused == id;
}

bool CElementPropPageView::ReadsRefusedValue(int id) const
{
    if (m_refused == 0 || id != m_refused)
        return false;
    // What the data exchange reads of the control.
    const QWidget* control = FindDialogControl(this, id);
    QString text;
    if (const auto* edit = qobject_cast<const QLineEdit*>(control))
        text = edit->text();
    else if (const auto* combo = qobject_cast<const QComboBox*>(control))
        text = combo->currentText();
    else if (const auto* lines = qobject_cast<const QPlainTextEdit*>(control))
        text = lines->toPlainText();
    else
        return false;
    return text == m_refusedText;
}

bool CElementPropPageView::PutBackRefusedValue()
{
    if (m_refused == 0)
        return false;
    const int id = std::exchange(m_refused, 0);
    m_model.ShowAppliedValues();
    Show();
    if (auto* edit = FindDialogControl<QLineEdit>(this, id); edit != nullptr && edit->hasFocus())
        edit->selectAll();
    return true;
}

void CElementPropPageView::Activate()
{
    ReadWidgets();
    m_model.OnSetActive();
    Show();
    QCoreApplication::postEvent(this, new CRegisteredMessageEvent(RegisteredMessages::SetPageFocus(), 0, 0));
}

void CElementPropPageView::SetPageFocus()
{
    QWidget* active = QApplication::activeWindow();
    const bool ours = active != nullptr && active == window();
    ReadWidgets();
    const std::optional<int> id = m_model.OnSetPageFocus(ours);
    Show();
    if (!id)
        return;
    if (QWidget* widget = FindDialogControl(this, *id))
        widget->setFocus(Qt::OtherFocusReason);
}

void CElementPropPageView::FocusFirstField()
{
    ReadWidgets();
    const std::optional<int> id = m_model.OnSetPageFocus(true);
    Show();
    QWidget* target = id ? FindDialogControl(this, *id) : nullptr;
    for (QWidget* next = nextInFocusChain(); target == nullptr && next != this; next = next->nextInFocusChain()) {
        if (isAncestorOf(next) && next->isEnabled() && next->isVisibleTo(this) && (next->focusPolicy() & Qt::TabFocus))
            target = next;
    }
    if (target == nullptr)
        return;
    target->setFocus(Qt::TabFocusReason);
    // As a dialog's own move into a field does, the field's text is
    // selected: what the user types replaces it. The focus-in that would
    // select it comes only once the window is active, and keys typed
    // before that reach the field already.
    auto* edit = qobject_cast<QLineEdit*>(target);
    if (auto* box = qobject_cast<QComboBox*>(target); box != nullptr && box->isEditable())
        edit = box->lineEdit();
    if (edit != nullptr)
        edit->selectAll();
}

void CElementPropPageView::ReadWidgets()
{
    // The page decides what is enabled; a widget reads as disabled while
    // the sheet's window is, during a rebuild.
    std::vector<std::pair<int, bool>> enabled;
    for (const int id : m_model.ControlIds())
        enabled.emplace_back(id, m_model.FindControl(id)->enabled);
    ReadDialogModel(m_model, this);
    for (const auto& [id, on] : enabled)
        m_model.Control(id).enabled = on;
}

void CElementPropPageView::Show()
{
    const QScopedValueRollback<bool> showing(m_showing, true);
    ShowDialogModel(m_model, this);
    // Group titles are the model's texts of the group's id.
    for (QGroupBox* group : findChildren<QGroupBox*>()) {
        bool ok = false;
        const int id = group->objectName().toInt(&ok);
        if (const DialogControlState* state = ok ? m_model.FindControl(id) : nullptr; state && !state->text.isEmpty())
            group->setTitle(state->text);
    }
}

QLineEdit* CElementPropPageView::NumberRow(QGridLayout* into, int row, int editId, int spinId)
{
    QLineEdit* edit = NumberEdit(editId);
    into->addWidget(Label(editId), row, 0);
    into->addWidget(edit, row, 1);
    into->addWidget(UpDown(spinId, edit), row, 2);
    return edit;
}
