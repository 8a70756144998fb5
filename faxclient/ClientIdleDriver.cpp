#include "faxclient/ClientIdleDriver.h"

#include "faxclient/QorClientApp.h"

CClientIdleDriver::CClientIdleDriver(CQorClientApp& app, std::function<bool()> modalOpen)
    : m_app(app), m_modalOpen(std::move(modalOpen))
{
    m_timer.setSingleShot(true);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { Pass(); });
    m_app.SetRequestListener([this] { Wake(); });
}

void CClientIdleDriver::Wake()
{
    m_idleCount = 0;
    if (!m_guard.IsBusy())
        m_timer.start(0);
}

void CClientIdleDriver::Pass()
{
    if (m_guard.IsBusy())
        return;
    if (m_modalOpen && m_modalOpen()) {
        m_timer.start(kModalRetryMs);
        return;
    }
    bool more = false;
    bool tookMessage = false;
    {
        const ReentryGuard::Scope scope = m_guard.TryEnter();
        const long readsBefore = m_app.IdleReads();
        more = m_app.OnIdle(m_idleCount++);
        tookMessage = m_app.IdleReads() != readsBefore && m_app.LastIdleReadTookMessage();
    }
    // A Wake during the pass asked for a pass from count 0.
    if (m_idleCount == 0 || more) {
        m_timer.start(tookMessage || m_idleCount == 0 ? 0 : kQuietIntervalMs);
    } else if (m_app.QueuesOpen()) {
        // Connected with nothing asked: a stray reply left in the queue
        // would be taken for the answer to the next request.
        m_idleCount = 0;
        m_timer.start(kDrainIntervalMs);
    }
}
