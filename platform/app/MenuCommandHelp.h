#pragma once
// F1 on a highlighted menu command asks for that command's help. An open
// menu holds the keyboard, so the frame's own F1 never sees the key; this
// watches the menus for it. It lives as long as its owner (the frame).

#include "platform/framework/Types.h"

#include <QObject>

#include <functional>

class CMenuCommandHelp : public QObject
{
public:
    // showHelp gets the command's id, after the menus have closed.
    using ShowHelp = std::function<void(UINT command)>;
    CMenuCommandHelp(QObject* owner, ShowHelp showHelp);
    ~CMenuCommandHelp() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ShowHelp m_showHelp;
};
