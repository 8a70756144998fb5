#include "faxclient/ui/MessageWnd.h"

#include "faxclient/ui/ClientDialogSupport.h"
#include "faxclient/ui/ClientIcons.h"
#include "faxclient/ui/FrameToolWindow.h"
#include "platform/app/DialogControls.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>

CMessageWnd::CMessageWnd(QWidget* frame)
    : QWidget(frame, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus), m_frame(frame)
{
    RegisterClientDialogStrings();
    const CDialogControls controls(this, IDD);
    setAttribute(Qt::WA_ShowWithoutActivating);

    auto* etched = new QFrame(this);
    etched->setFrameStyle(QFrame::Box | QFrame::Sunken);
    const CDialogControls inFrame = controls.In(etched);
    m_icon = inFrame.Static(IDC_ICON);
    m_icon->setPixmap(ClientIcon(kMessageIcon));
    m_icon->setFixedSize(32, 32);
    m_textLabel = inFrame.Static(IDC_TEXT);
    m_textLabel->setText(controls.Text(IDC_TEXT));
    m_textLabel->setMinimumWidth(220);

    auto* row = new QHBoxLayout(etched);
    row->addWidget(m_icon);
    row->addWidget(m_textLabel, 1);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(etched);
    setAutoFillBackground(true);
    adjustSize();
    hide();
}

void CMessageWnd::ShowText(const QString& text, int iconId)
{
    m_shown = true;
    if (iconId == m_iconId && text == m_text)
        return;
    if (iconId != m_iconId) {
        m_iconId = iconId;
        m_icon->setPixmap(ClientIcon(iconId));
    }
    m_text = text;
    m_textLabel->setText(text);
    adjustSize();
    CentreOnFrame();
    // Hidden while the frame is minimised: the text waits for the restore.
    if (m_frame && (m_frame->isMinimized() || !m_frame->isVisible()))
        return;
    ShowFrameToolWindow(*this);
    repaint();
}

void CMessageWnd::HideText()
{
    if (!m_shown)
        return;
    m_text.clear();
    m_iconId = 0;
    hide();
    m_shown = false;
}

void CMessageWnd::FollowFrame(bool frameVisible)
{
    if (!frameVisible) {
        hide();
    } else if (m_shown) {
        CentreOnFrame();
        ShowFrameToolWindow(*this);
        repaint();
    }
}

void CMessageWnd::CentreOnFrame()
{
    if (!m_frame)
        return;
    const QRect frame = m_frame->frameGeometry();
    move(frame.center() - QPoint(width() / 2, height() / 2));
}
