#pragma once
// The keys of the frame's table that sit on the keypad. On X11, Qt matches a
// shortcut without the keypad modifier, so a keypad digit would run the
// main keyboard's digit instead of its own command. These keys are taken
// before the focused control, as the frame's accelerators are, and sent to
// their command's action as its shortcut; a field that takes typed digits
// keeps them.

#include <QHash>
#include <QKeyCombination>
#include <QObject>

#include <functional>

class QAction;
class QWidget;

class CKeypadAccelerators : public QObject
{
public:
    // window: the frame whose keys these are; action: the action of a
    // command, or null.
    CKeypadAccelerators(QWidget& window, std::function<QAction*(unsigned)> action);
    ~CKeypadAccelerators() override;
    CKeypadAccelerators(const CKeypadAccelerators&) = delete;
    CKeypadAccelerators& operator=(const CKeypadAccelerators&) = delete;

    // The keypad's entries of the table: key (with the keypad modifier) ->
    // command.
    void SetKeys(const QHash<QKeyCombination, unsigned>& keys);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& m_window;
    std::function<QAction*(unsigned)> m_action;
    QHash<QKeyCombination, unsigned> m_keys;
    // The press that follows a key taken here goes no further.
    QKeyCombination m_taken;
};
