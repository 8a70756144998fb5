#pragma once
// What the main frame's source files share: the status bar's first pane and
// the toolbar layout of a view; not for other callers.

#include "faxclient/ui/MainFrame.h"

#include <QLabel>
#include <QPainter>

#include <vector>

namespace {

// Status pane 0: menu prompts and progress texts, and the toolkit's black
// progress bar drawn over them while an image operation runs.
class MessagePane : public QLabel
{
public:
    explicit MessagePane(QWidget* parent) : QLabel(parent) {}

    // Below 0: no bar.
    void SetProgress(int percent)
    {
        m_percent = percent;
        repaint();
    }
    void setTextClearingBar(const QString& text)
    {
        m_percent = -1;
        setText(text);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QLabel::paintEvent(event);
        if (m_percent < 0)
            return;
        // Inset by a pixel at the top, left and bottom.
        const int width = (this->width() + 1) * m_percent / 100 - 3;
        if (width <= 0)
            return;
        QPainter painter(this);
        painter.fillRect(QRect(1, 1, width, height() - 2), Qt::black);
    }

private:
    int m_percent = -1;
};

inline MessagePane* PaneZero(const std::vector<QLabel*>& panes)
{
    return panes.empty() ? nullptr : static_cast<MessagePane*>(panes.front());
}

inline ToolbarLayout LayoutOf(const QObject* view, const QObject* frame)
{
    if (view == nullptr || view == frame)
        return ToolbarLayout::Default;
    const auto* kind = dynamic_cast<const CClientViewKind*>(view);
    return kind != nullptr ? kind->ViewLayout() : ToolbarLayout::Default;
}

} // namespace
