#pragma once
// "Qorvane Message Monitor" (dialog 137): the host's messages for the user,
// shown on top of every window when the queue document's monitor poll
// brings them. Each message adds a line, shows the window near the owner
// view's top-level window and starts an icon animation (icons 138 to 146,
// a tick every 200 ms, one tick's pause after the last). "&View Client"
// brings the main window up; either button hides the window, stops the
// animation and forgets the messages.
//
// The window has no Qt parent: the queue document owns it through the
// monitor interface, and the owner view is only where it is placed.

#include "faxclient/QueueDocPeers.h"
#include "platform/framework/Rect.h"

#include <QDialog>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QTimer>

#include <functional>

class QLabel;
class QPlainTextEdit;

class CMessageMonitorDlg : public QDialog, public CQueueMonitorWindow
{
public:
    enum {
        IDD = 137
    };
    enum ControlId : int {
        IDC_TEXT = 1002,
        IDC_ICON = 1131,
    };
    static constexpr int kTimerInterval = 200; // ms
    // The main window brought up by "&View Client".
    using ViewClient = std::function<void()>;

    CMessageMonitorDlg(QWidget* ownerView, ViewClient viewClient);
    ~CMessageMonitorDlg() override;

    // The message is the body's text before its first "@", without the
    // blanks before it; a body without "@" is the message whole. The body
    // ends at its end or its first NUL.
    void AddMessage(const QByteArray& body) override;
    // The message a monitor reply's body carries.
    static QString MessageOf(const QByteArray& body);

    // Near the owner's top-level window, or the screen while that is
    // minimised.
    void PlaceNearOwner();
    // Centred on the reference's middle, at its top, held on the screen.
    static QPoint MonitorPlace(const kwvd::Rect& reference, const kwvd::Rect& screen, QSize size);

    // A tick of the animation.
    void OnTimer();
    bool IsAnimating() const { return m_timer.isActive(); }
    int TimerInterval() const { return m_timer.interval(); }
    int IconId() const { return m_iconId; }
    int FrameCounter() const { return m_counter; }
    const QString& Text() const { return m_text; }

    // "&View Client" and "&Ignore".
    void accept() override;
    void reject() override;

private:
    void ShowIcon(int id);
    // The animation stopped and the messages forgotten.
    void Dismiss();

    QPointer<QWidget> m_owner;
    ViewClient m_viewClient;
    QPlainTextEdit* m_edit = nullptr;
    QLabel* m_icon = nullptr;
    QTimer m_timer;
    QString m_text;
    int m_iconId = 0;
    int m_counter = 0;
};
