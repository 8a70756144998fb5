#pragma once
// Whether a line edit shows its whole text: how many pixels of it are out
// of sight when the cursor stands at its end. The edit must be shown.

#include <QFontMetrics>
#include <QLineEdit>

// 0 when the text shows whole; else the pixels its start is scrolled by.
inline int HiddenPixels(QLineEdit* edit)
{
    // The scroll follows the cursor at the next paint.
    const auto cursorX = [edit] {
        edit->repaint();
        return edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().left();
    };
    edit->home(false);
    const int start = cursorX();
    edit->end(false);
    const int end = cursorX();
    const int hidden = start + edit->fontMetrics().horizontalAdvance(edit->text()) - end;
    return hidden > 0 ? hidden : 0;
}
