#include "designer/shell/KeypadAccelerators.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QShortcutEvent>
#include <QTextEdit>
#include <QWidget>

namespace {

bool TakesTypedDigits(const QWidget* widget)
{
    if (qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget))
        return true;
    if (const auto* combo = qobject_cast<const QComboBox*>(widget))
        return combo->isEditable();
    if (const auto* edit = qobject_cast<const QTextEdit*>(widget))
        return !edit->isReadOnly();
    if (const auto* edit = qobject_cast<const QPlainTextEdit*>(widget))
        return !edit->isReadOnly();
    return false;
}

} // namespace

CKeypadAccelerators::CKeypadAccelerators(QWidget& window, std::function<QAction*(unsigned)> action)
    : m_window(window), m_action(std::move(action))
{
    qApp->installEventFilter(this);
}

CKeypadAccelerators::~CKeypadAccelerators()
{
    qApp->removeEventFilter(this);
}

void CKeypadAccelerators::SetKeys(const QHash<QKeyCombination, unsigned>& keys)
{
    m_keys = keys;
}

bool CKeypadAccelerators::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (!(key->modifiers() & Qt::KeypadModifier) || !watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    if (widget->window() != &m_window || TakesTypedDigits(widget))
        return false;
    const QKeyCombination combination = key->keyCombination();
    if (type == QEvent::KeyPress) {
        if (combination != m_taken)
            return false;
        m_taken = QKeyCombination();
        return true;
    }
    const auto found = m_keys.constFind(combination);
    if (found == m_keys.constEnd())
        return false;
    QAction* action = m_action(found.value());
    if (action == nullptr || !action->isEnabled())
        return false;
    // Accepted, the key is no shortcut of anything else.
    key->accept();
    m_taken = combination;
    QShortcutEvent shortcut(QKeySequence(combination), 0, false);
    QCoreApplication::sendEvent(action, &shortcut);
    return true;
}
