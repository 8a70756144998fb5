#pragma once
// Runs the idle handler (CQorClientApp::OnIdle, or a conversation's own
// idle pass without an application) from the Qt event loop as the
// framework's idle handler ran it: pass after pass with a growing idle
// count while more idle time is wanted, and again from count 0 when a request
// goes out. A pass never runs inside another (a box shown while a reply is
// handled runs a nested event loop); while a modal window is open, also one
// that pass opened, only the receive queue is read. Passes that read nothing are spaced by a
// short timer, so a silent host costs no busy loop; the call counts of the
// back-off stay as they are. While the queues are open and nothing more is
// wanted, a pass still runs about once a second: a reply that comes then
// answers nothing and is taken off before a new request could take it for
// its own.

#include "platform/ui/ReentryGuard.h"

#include <QTimer>

#include <functional>

class CFaxHostConversation;
class CQorClientApp;

class CClientIdleDriver
{
public:
    // The pause after a pass that read nothing, and the look again while a
    // modal window is open.
    static constexpr int kQuietIntervalMs = 20;
    static constexpr int kModalRetryMs = 100;
    // The pass that keeps the receive queue empty while nothing is asked.
    static constexpr int kDrainIntervalMs = 1000;

    // modalOpen: whether a modal dialog or message box is open (the program
    // asks its widgets; none given: never).
    explicit CClientIdleDriver(CQorClientApp& app, std::function<bool()> modalOpen = {});
    // The conversation's idle pass alone.
    explicit CClientIdleDriver(CFaxHostConversation& conversation, std::function<bool()> modalOpen = {});
    CClientIdleDriver(const CClientIdleDriver&) = delete;
    CClientIdleDriver& operator=(const CClientIdleDriver&) = delete;

    // Tests space the drain passes closer, so that a settled conversation
    // is seen sooner; the program keeps kDrainIntervalMs.
    void SetDrainInterval(int ms) { m_drainIntervalMs = ms; }

    // Something happened: passes start again from idle count 0.
    void Wake();
    bool Running() const { return m_timer.isActive(); }
    long IdleCount() const { return m_idleCount; }

private:
    CClientIdleDriver(CFaxHostConversation& conversation, std::function<bool(long)> idle,
                      std::function<bool()> modalOpen);
    void Pass();
    // One read under a modal window; the pause before the next one.
    int ModalReadPass();

    CFaxHostConversation& m_conversation;
    std::function<bool(long)> m_idle;
    std::function<bool()> m_modalOpen;
    QTimer m_timer;
    ReentryGuard m_guard;
    long m_idleCount = 0;
    int m_drainIntervalMs = kDrainIntervalMs;
};
