#include "platform/app/MenuCommandHelp.h"

#include "platform/app/CommandRouter.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>

CMenuCommandHelp::CMenuCommandHelp(QObject* owner, ShowHelp showHelp) : QObject(owner), m_showHelp(std::move(showHelp))
{
    qApp->installEventFilter(this);
}

CMenuCommandHelp::~CMenuCommandHelp()
{
    qApp->removeEventFilter(this);
}

bool CMenuCommandHelp::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    auto* menu = qobject_cast<QMenu*>(watched);
    if (menu == nullptr || key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier)
        return false;
    const QAction* item = menu->activeAction();
    const UINT command = item != nullptr && item->menu() == nullptr ? CommandIdOf(item) : 0;
    if (command == 0)
        return false;
    // Help comes up over the frame, not under a menu that stays open.
    while (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
    m_showHelp(command);
    return true;
}
