#include "faxclient/ClientIdleDriver.h"

#include "faxclient/QorClientApp.h"

CClientIdleDriver::CClientIdleDriver(CQorClientApp& app, std::function<bool()> modalOpen)
    : CClientIdleDriver(
        app.Conversation(), [&app](long idleCount) { return app.OnIdle(idleCount); }, std::move(modalOpen))
{}

CClientIdleDriver::CClientIdleDriver(CFaxHostConversation& conversation, std::function<bool()> modalOpen)
    : CClientIdleDriver(
        conversation, [&conversation](long idleCount) { return conversation.OnIdle(idleCount); }, std::move(modalOpen))
{}

CClientIdleDriver::CClientIdleDriver(CFaxHostConversation& conversation, std::function<bool(long)> idle,
                                     std::function<bool()> modalOpen)
    : m_conversation(conversation), m_idle(std::move(idle)), m_modalOpen(std::move(modalOpen))
{
    m_timer.setSingleShot(true);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { Pass(); });
    m_conversation.SetRequestListener([this] { Wake(); });
}

void CClientIdleDriver::Wake()
{
    m_idleCount = 0;
    if (!m_guard.IsBusy())
        m_timer.start(0);
}

void CClientIdleDriver::Pass()
{
    if (m_guard.IsBusy()) {
        // A box or dialog the pass itself opened (the conversation's own
        // box, the entry dialog on a reply): replies are read under it too,
        // or a late answer would wait there until it closes.
        m_timer.start(m_modalOpen && m_modalOpen() ? ModalReadPass() : kModalRetryMs);
        return;
    }
    if (m_modalOpen && m_modalOpen()) {
        // The documents ask nothing meanwhile, but replies are read: a stray
        // left waiting would be taken for the answer to the next request.
        int next = kModalRetryMs;
        {
            const ReentryGuard::Scope scope = m_guard.TryEnter();
            next = ModalReadPass();
        }
        m_timer.start(next);
        return;
    }
    bool more = false;
    bool tookMessage = false;
    {
        // Should the pass open a box or dialog, this brings the reads under it.
        m_timer.start(kModalRetryMs);
        const ReentryGuard::Scope scope = m_guard.TryEnter();
        const long readsBefore = m_conversation.IdleReads();
        more = m_idle(m_idleCount++);
        tookMessage = m_conversation.IdleReads() != readsBefore && m_conversation.LastIdleReadTookMessage();
    }
    // A Wake during the pass asked for a pass from count 0.
    if (m_idleCount == 0 || more) {
        m_timer.start(tookMessage || m_idleCount == 0 ? 0 : kQuietIntervalMs);
    } else if (m_conversation.QueuesOpen()) {
        // Connected with nothing asked: a stray reply left in the queue
        // would be taken for the answer to the next request.
        m_idleCount = 0;
        m_timer.start(m_drainIntervalMs);
    } else {
        m_timer.stop();
    }
}

int CClientIdleDriver::ModalReadPass()
{
    // An answer under a dialog is read as fast as without one: the next
    // read comes at once while replies come, the retry only when a read
    // found none.
    const long readsBefore = m_conversation.IdleReads();
    m_conversation.ReadPass();
    if (m_conversation.IdleReads() == readsBefore)
        return kQuietIntervalMs; // a pass of the back-off's count, as without a dialog
    return m_conversation.LastIdleReadTookMessage() ? 0 : kModalRetryMs;
}
