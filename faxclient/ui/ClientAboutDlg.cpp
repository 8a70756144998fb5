#include "faxclient/ui/ClientAboutDlg.h"

#include "faxclient/ui/ClientDialogSupport.h"
#include "faxclient/ui/ClientIcons.h"
#include "platform/app/DialogControls.h"
#include "platform/ui/PromptService.h"
#include "platform/ui/StringTable.h"

#include <QCursor>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

namespace {

constexpr UINT IDS_DEFAULT_VERSION = 24748;
constexpr UINT IDS_VERSION_FORMAT = 24749;

// The chase starts after the sixth turn of the logo.
constexpr int kTurnsBeforeChase = 6;

constexpr int Sign(int value)
{
    return (value > 0) - (value < 0);
}

} // namespace

AboutLogoTick NextLogoTick(const AboutLogoState& state)
{
    AboutLogoTick tick;
    tick.next = state;
    if (tick.next.frame >= kLogoFrames) {
        tick.next.frame = 0;
        tick.startChase = tick.next.cycles == kTurnsBeforeChase - 1;
        ++tick.next.cycles;
    }
    tick.iconId = kFirstLogoIcon + tick.next.frame;
    ++tick.next.frame;
    return tick;
}

QRect ChaseStep(const QRect& dialog, const QPoint& pointer, const QPoint& buttonCentre)
{
    return dialog.translated(Sign(pointer.x() - buttonCentre.x()), Sign(pointer.y() - buttonCentre.y()));
}

QString RotateLeft(const QString& text)
{
    return text.isEmpty() ? text : text.mid(1) + text.front();
}

QString RotateRight(const QString& text)
{
    return text.isEmpty() ? text : text.back() + text.left(text.size() - 1);
}

CClientAboutDlg::CClientAboutDlg(QWidget* parent, std::optional<ClientProductVersion> version) : QDialog(parent)
{
    RegisterClientDialogStrings();
    // The client's strings for the version; the same texts again are harmless.
    StringTable::Add(IDS_DEFAULT_VERSION, QStringLiteral("1.5.0.0"));
    StringTable::Add(IDS_VERSION_FORMAT, QStringLiteral("%d.%d.%d.%d"));
    const CDialogControls controls(this, IDD);
    setWindowTitle(controls.Text(0));

    m_logoIcon = controls.Static(IDC_LOGO);
    m_logoIcon->setPixmap(ClientIcon(kFirstLogoIcon));
    m_logoIcon->setFixedSize(32, 32);
    m_version = controls.Static(IDC_VERSION);
    QString versionText;
    const QString line = controls.Text(IDC_VERSION);
    // A version that cannot be read leaves the template as it is.
    m_version->setText(GetVersionText(version, versionText) ? QString(line).replace(QStringLiteral("%s"), versionText)
                                                            : line);
    m_second = controls.Static(IDC_SECOND_LINE);
    m_second->setText(controls.Text(IDC_SECOND_LINE));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    m_ok = NameDialogControl(buttons->button(QDialogButtonBox::Ok), IDOK);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* layout = new QGridLayout(this);
    layout->addWidget(m_logoIcon, 0, 0, 2, 1, Qt::AlignTop);
    layout->addWidget(m_version, 0, 1);
    layout->addWidget(m_second, 1, 1);
    layout->addWidget(buttons, 2, 0, 1, 2);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    setMouseTracking(true);
    InstallControlHelp(this);

    for (int i = 0; i < static_cast<int>(m_timers.size()); ++i) {
        const int id = kStartTimer + i;
        m_timers[static_cast<size_t>(i)] = new QTimer(this);
        connect(m_timers[static_cast<size_t>(i)], &QTimer::timeout, this, [this, id] { OnTimer(id); });
    }
    Timer(kStartTimer)->start(kStartDelayMs);
}

CClientAboutDlg::~CClientAboutDlg()
{
    StopAll();
}

bool CClientAboutDlg::GetVersionText(const std::optional<ClientProductVersion>& version, QString& text)
{
    text = LoadResString(IDS_DEFAULT_VERSION);
    if (!version)
        return false;
    QString format = LoadResString(IDS_VERSION_FORMAT);
    for (const quint16 part : *version)
        format.replace(format.indexOf(QStringLiteral("%d")), 2, QString::number(part));
    text = format;
    return true;
}

QTimer* CClientAboutDlg::Timer(int timerId) const
{
    const int index = timerId - kStartTimer;
    return index >= 0 && index < static_cast<int>(m_timers.size()) ? m_timers[static_cast<size_t>(index)] : nullptr;
}

std::optional<int> CClientAboutDlg::RunningTimer(int timerId) const
{
    const QTimer* timer = Timer(timerId);
    if (!timer || !timer->isActive())
        return std::nullopt;
    return timer->interval();
}

void CClientAboutDlg::OnTimer(int timerId)
{
    switch (timerId) {
    case kStartTimer:
        Timer(kStartTimer)->stop();
        Timer(kLogoTimer)->start(kLogoIntervalMs);
        break;
    case kLogoTimer: {
        const AboutLogoTick tick = NextLogoTick(m_logo);
        m_logo = tick.next;
        if (tick.startChase && !m_chasing) {
            StartChase();
            Timer(kChaseTimer)->start(kChaseIntervalMs);
        }
        m_logoIcon->setPixmap(ClientIcon(tick.iconId));
        break;
    }
    case kChaseTimer:
        if (!m_chasing)
            break;
        m_chaseRect = ChaseStep(m_chaseRect, mapFromGlobal(m_pointer), m_buttonCentre);
        m_version->setText(RotateLeft(m_version->text()));
        m_second->setText(RotateRight(m_second->text()));
        move(m_chaseRect.topLeft());
        break;
    default:
        break;
    }
}

QString CClientAboutDlg::VersionLine() const
{
    return m_version->text();
}

QString CClientAboutDlg::SecondLine() const
{
    return m_second->text();
}

void CClientAboutDlg::StartChase()
{
    // Where the window stands now, as move() takes it, so the first step
    // moves it by one pixel and no more.
    m_chaseRect = QRect(pos(), frameGeometry().size());
    m_buttonRect = QRect(m_ok->mapTo(this, QPoint(0, 0)), m_ok->size());
    m_buttonCentre = m_buttonRect.center();
    m_pointer = QCursor::pos();
    m_chasing = true;
    grabMouse();
}

void CClientAboutDlg::StopAll()
{
    for (QTimer* timer : m_timers)
        if (timer)
            timer->stop();
    if (m_chasing && mouseGrabber() == this)
        releaseMouse();
    m_chasing = false;
}

void CClientAboutDlg::done(int result)
{
    StopAll();
    QDialog::done(result);
}

void CClientAboutDlg::mouseMoveEvent(QMouseEvent* event)
{
    m_pointer = event->globalPosition().toPoint();
    QDialog::mouseMoveEvent(event);
}

void CClientAboutDlg::mousePressEvent(QMouseEvent* event)
{
    if (m_chasing && event->button() == Qt::LeftButton && m_buttonRect.contains(event->position().toPoint())) {
        accept();
        return;
    }
    QDialog::mousePressEvent(event);
}
