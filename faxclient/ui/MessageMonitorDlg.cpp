#include "faxclient/ui/MessageMonitorDlg.h"

#include "faxclient/ui/ClientDialogSupport.h"
#include "faxclient/ui/ClientIcons.h"
#include "platform/app/DialogControls.h"
#include "platform/framework/Cp1252.h"
#include "platform/ui/PromptService.h"
#include "platform/ui/qt/DialogBinder.h"

#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

CMessageMonitorDlg::CMessageMonitorDlg(QWidget* ownerView, ViewClient viewClient)
    : QDialog(nullptr, Qt::Dialog | Qt::WindowStaysOnTopHint), m_owner(ownerView), m_viewClient(std::move(viewClient))
{
    RegisterClientDialogStrings();
    const CDialogControls controls(this, IDD);
    setWindowTitle(controls.Text(0));
    m_icon = controls.Control<QLabel>(IDC_ICON);
    m_icon->setFixedSize(32, 32);
    m_edit = controls.Control<QPlainTextEdit>(IDC_TEXT);
    m_edit->setReadOnly(true);
    m_edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ShowIcon(kFirstMonitorIcon);

    auto* buttons = new QDialogButtonBox(this);
    controls.Button(buttons, IDOK, QDialogButtonBox::AcceptRole);
    controls.Button(buttons, IDCANCEL, QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &CMessageMonitorDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CMessageMonitorDlg::reject);

    auto* top = new QHBoxLayout;
    top->addWidget(m_icon, 0, Qt::AlignTop);
    top->addWidget(m_edit, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(buttons);
    resize(360, 180);
    InstallControlHelp(this);

    m_timer.setInterval(kTimerInterval);
    connect(&m_timer, &QTimer::timeout, this, &CMessageMonitorDlg::OnTimer);
}

CMessageMonitorDlg::~CMessageMonitorDlg() = default;

QString CMessageMonitorDlg::MessageOf(const QByteArray& body)
{
    QByteArray text = body.left(body.indexOf('\0') < 0 ? body.size() : body.indexOf('\0'));
    const qsizetype at = text.indexOf('@');
    if (at >= 0) {
        text.truncate(at);
        while (text.endsWith(' '))
            text.chop(1);
    }
    return kwvd::FromCp1252(std::string_view(text.constData(), static_cast<size_t>(text.size())));
}

void CMessageMonitorDlg::AddMessage(const QByteArray& body)
{
    const QString message = MessageOf(body);
    m_text = m_text.isEmpty() ? message : m_text + u'\n' + message;
    m_edit->setPlainText(m_text);
    m_timer.start();
    // Placed once shown, when its frame's size is known.
    show();
    PlaceNearOwner();
    repaint();
}

void CMessageMonitorDlg::PlaceNearOwner()
{
    QWidget* top = m_owner ? m_owner->window() : nullptr;
    QScreen* screen = top != nullptr && top->screen() != nullptr ? top->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return;
    const kwvd::Rect screenRect = kwvd::Rect::FromQRect(screen->geometry());
    // The owner's client area: the monitor's own title bar then lies inside
    // the owner's frame, never above it.
    const kwvd::Rect reference =
        top != nullptr && !top->isMinimized() ? kwvd::Rect::FromQRect(top->geometry()) : screenRect;
    move(MonitorPlace(reference, screenRect, frameGeometry().size()));
}

QPoint CMessageMonitorDlg::MonitorPlace(const kwvd::Rect& reference, const kwvd::Rect& screen, QSize size)
{
    const int left = reference.left + reference.Width() / 2 - size.width() / 2;
    const int top = reference.top;
    // A monitor larger than the screen keeps its top-left corner on it.
    const int maxLeft = std::max(screen.left, screen.right - size.width());
    const int maxTop = std::max(screen.top, screen.bottom - size.height());
    return {std::clamp(left, screen.left, maxLeft), std::clamp(top, screen.top, maxTop)};
}

void CMessageMonitorDlg::OnTimer()
{
    if (m_counter < kMonitorFrames) {
        ShowIcon(kFirstMonitorIcon + m_counter);
        ++m_counter;
    } else {
        m_counter = 0;
    }
}

void CMessageMonitorDlg::accept()
{
    Dismiss();
    if (m_viewClient)
        m_viewClient();
    QDialog::accept();
}

void CMessageMonitorDlg::reject()
{
    Dismiss();
    QDialog::reject();
}

void CMessageMonitorDlg::Dismiss()
{
    m_timer.stop();
    m_text.clear();
    m_edit->setPlainText(m_text);
}

void CMessageMonitorDlg::ShowIcon(int id)
{
    m_iconId = id;
    m_icon->setPixmap(ClientIcon(id));
}
