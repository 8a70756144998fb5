#pragma once
// The message window (dialog 101): a small box without a caption, centred on
// the main frame, in which the frame shows what the client is waiting for
// ("Creating DataQueues") with an icon. Showing the same text and icon again
// draws nothing, so a text repeated at every idle pass does not flicker. It
// hides while the frame is minimised or hidden and comes back with it while
// a text is shown; the frame tells it through FollowFrame.

#include <QString>
#include <QWidget>

class QLabel;

class CMessageWnd : public QWidget
{
public:
    enum {
        IDD = 101
    };
    enum ControlId : int {
        IDC_ICON = 1000,
        IDC_TEXT = 1002,
    };

    // Created hidden; frame is the main frame it is centred on.
    explicit CMessageWnd(QWidget* frame);

    void ShowText(const QString& text, int iconId);
    void HideText();

    // The frame's minimise, hide, restore or show: frameVisible is whether
    // the frame is on the screen and not minimised now.
    void FollowFrame(bool frameVisible);

    const QString& GetText() const { return m_text; }
    int GetIconId() const { return m_iconId; }
    bool IsShown() const { return m_shown; }

private:
    void CentreOnFrame();

    QWidget* m_frame;
    QLabel* m_icon;
    QLabel* m_textLabel;
    QString m_text;
    int m_iconId = 0;
    bool m_shown = false;
};
