#include "designer/shell/WholeValueField.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMargins>
#include <QSize>
#include <QString>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>

namespace {

// What the edit keeps beside its text: two pixels on either side and the
// cursor after the last letter.
constexpr int kSideMargins = 2 * 2;
constexpr int kCursor = 1;

int WholeValueWidthOf(const QLineEdit* edit, int characters)
{
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
    const QMargins margins = edit->textMargins();
    const QFontMetrics metrics = edit->fontMetrics();
    const QSize text(metrics.horizontalAdvance(QString(characters, u'W')) + kSideMargins + kCursor + margins.left()
                         + margins.right(),
                     metrics.height() + margins.top() + margins.bottom());
    const int styled = edit->style()->sizeFromContents(QStyle::CT_LineEdit, &option, text, edit).width();
    // A style that leaves the frame out of its size still draws it.
    return std::max(styled, text.width() + 2 * option.lineWidth);
}

class WholeValueKeeper : public QObject
{
public:
    WholeValueKeeper(QLineEdit* edit, int characters, WholeValueWidth width)
        : QObject(edit), m_edit(edit), m_characters(characters), m_width(width)
    {
        Apply();
        edit->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::FontChange:
        case QEvent::StyleChange:
        case QEvent::Polish:
            Apply();
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void Apply()
    {
        const int width = WholeValueWidthOf(m_edit, m_characters);
        if (m_width == WholeValueWidth::Exactly)
            m_edit->setFixedWidth(width);
        else
            m_edit->setMinimumWidth(width);
    }

    QLineEdit* m_edit;
    int m_characters;
    WholeValueWidth m_width;
};

} // namespace

void ShowWholeValue(QLineEdit* edit, int characters, WholeValueWidth width)
{
    if (edit != nullptr && characters > 0)
        new WholeValueKeeper(edit, characters, width);
}
