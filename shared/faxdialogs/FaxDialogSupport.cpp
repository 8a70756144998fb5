#include "shared/faxdialogs/FaxDialogSupport.h"

#include "platform/app/DialogHelpKey.h"
#include "platform/ui/DialogModel.h"
#include "platform/ui/HelpPrompt.h"
#include "shared/faxdirectory/QorDir.h"

#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QWidget>

namespace {

constexpr char kLibraryLengthText[] = "Field cannot contain more than  %1 characters.";
constexpr char kClientLengthText[] = "Please enter no more than %1 characters.";

// The id of the control that holds widget (a combo box's edit belongs to
// the combo box), or 0 when it is none of the dialog's controls.
int ControlIdOf(QWidget* widget, const QWidget* dialog)
{
    for (; widget != nullptr && widget != dialog; widget = widget->parentWidget()) {
        bool ok = false;
        const int id = widget->objectName().toInt(&ok);
        if (ok && id > 0)
            return id;
    }
    return 0;
}

class MnemonicClicker : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Shortcut)
            return false;
        auto* button = qobject_cast<QPushButton*>(watched);
        // An ambiguous mnemonic moves the focus among its buttons, as Qt does.
        if (button == nullptr || static_cast<QShortcutEvent*>(event)->isAmbiguous() || !button->isEnabled())
            return false;
        button->click();
        return true;
    }
};

} // namespace

void ClickButtonsOnMnemonicAtOnce(QWidget* dialog)
{
    auto* clicker = new MnemonicClicker(dialog);
    for (QPushButton* button : dialog->findChildren<QPushButton*>())
        button->installEventFilter(clicker);
}

void InstallControlHelp(QWidget* dialog)
{
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), dialog);
    f1->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(f1, &QShortcut::activated, dialog, [dialog] {
        // The control with the focus, else the one under the pointer.
        for (QWidget* widget : {dialog->focusWidget(), QApplication::widgetAt(QCursor::pos())}) {
            if (widget == nullptr || !dialog->isAncestorOf(widget))
                continue;
            if (const int id = ControlIdOf(widget, dialog)) {
                RequestControlHelp(dialog, id);
                return;
            }
        }
        // No control of the dialog has the keyboard (a sheet's page list):
        // what the dialog's Help button opens, else the dialog's topic.
        if (PressDialogHelpButton(dialog->window()))
            return;
        HelpRequest request;
        request.item = dialog;
        request.owner = dialog;
        if (const UINT dialogId = DialogIdAt(dialog))
            request.contextId = kDialogHelpBase + dialogId;
        request.mousePos = QCursor::pos();
        SendHelpRequest(request);
    });
}

bool AskDialogHelpForControl(const HelpRequest& request, const std::function<bool(DWORD context)>& hasTopic)
{
    if (request.contextType != HELPINFO_WINDOW || request.controlId <= 0
        || hasTopic(kControlHelpBase + static_cast<DWORD>(request.controlId)))
        return false;
    const auto* item = qobject_cast<const QWidget*>(request.item);
    const auto* owner = qobject_cast<const QWidget*>(request.owner);
    QWidget* window = item != nullptr ? item->window() : owner != nullptr ? owner->window() : nullptr;
    // A main window's controls are described with the window.
    return qobject_cast<QDialog*>(window) != nullptr && AskDialogHelp(window);
}

bool RequestControlHelp(QWidget* dialog, int controlId)
{
    HelpRequest request;
    request.contextType = HELPINFO_WINDOW;
    request.controlId = controlId;
    request.item = dialog->findChild<QWidget*>(QString::number(controlId));
    request.owner = dialog;
    request.contextId = kControlHelpBase + static_cast<DWORD>(controlId);
    request.mousePos = QCursor::pos();
    return SendHelpRequest(request);
}

void CenterOnDesktop(QWidget* dialog)
{
    const QScreen* screen = dialog->screen() != nullptr ? dialog->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return;
    QRect frame = dialog->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    dialog->move(frame.topLeft());
}

void SetLengthCheckText(CDialogModel& model, DirVariant variant)
{
    model.SetCheckText(DialogCheckMessage::MaxChars,
                       QString::fromLatin1(variant == DirVariant::Library ? kLibraryLengthText : kClientLengthText));
}
