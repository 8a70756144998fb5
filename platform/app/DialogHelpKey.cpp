#include "platform/app/DialogHelpKey.h"

#include "platform/app/DialogControls.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QPointer>

#include <utility>

namespace {

class DialogHelpKey : public QObject
{
public:
    explicit DialogHelpKey(DialogHelp withoutButton) : QObject(qApp), m_withoutButton(std::move(withoutButton))
    {
        qApp->installEventFilter(this);
    }
    DialogHelp Set(DialogHelp withoutButton) { return std::exchange(m_withoutButton, std::move(withoutButton)); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || m_dispatching)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier)
            return false;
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
        if (!PressDialogHelpButton(window) && m_withoutButton)
            m_withoutButton(window, DialogIdAt(focus));
        return true;
    }

private:
    DialogHelp m_withoutButton;
    bool m_dispatching = false;
};

QPointer<DialogHelpKey>& Installed()
{
    static QPointer<DialogHelpKey> installed;
    return installed;
}

} // namespace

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
    for (; widget != nullptr; widget = widget->parentWidget()) {
        const QVariant id = widget->property(CDialogControls::kDialogIdProperty);
        if (id.isValid())
            return id.toUInt();
        if (widget->isWindow())
            break;
    }
    return 0;
}
