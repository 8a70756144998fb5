#pragma once
// "About Client" (dialog 100): the product version in its text and a
// turning logo. Left open for six seconds the logo starts to turn (icons 116
// to 127, one every 100 ms); after six full turns the dialog starts to play:
// it creeps one pixel a step after the pointer, so that its OK button comes
// to the pointer, and its two text lines scroll. Clicking on OK then closes
// it. What happens at each tick is a pure function below, which the
// dialog's timers (3, 4 and 5) drive; closing the dialog stops them all.

#include <QDialog>
#include <QPoint>
#include <QRect>
#include <QString>

#include <array>
#include <optional>

class QLabel;
class QPushButton;
class QTimer;

// The four 16-bit parts of a product version: major, minor, build, revision.
using ClientProductVersion = std::array<quint16, 4>;

// The client's version, fixed when it is built.
inline constexpr ClientProductVersion kClientProductVersion = {1, 5, 0, 0};

// The logo at one tick of timer 4.
struct AboutLogoState
{
    int frame = 0;  // the next icon is 116 + frame
    int cycles = 0; // turns completed
};

struct AboutLogoTick
{
    AboutLogoState next;
    int iconId = 0;
    bool startChase = false; // the sixth turn has just completed
};

AboutLogoTick NextLogoTick(const AboutLogoState& state);

// One chase step: the dialog's rectangle (screen) one pixel nearer, on each
// axis, to where the pointer (dialog client coordinates) is beyond the OK
// button's centre (client coordinates).
QRect ChaseStep(const QRect& dialog, const QPoint& pointer, const QPoint& buttonCentre);

// The text lines' scroll: the first character to the end, the last to the
// front.
QString RotateLeft(const QString& text);
QString RotateRight(const QString& text);

class CClientAboutDlg : public QDialog
{
public:
    enum {
        IDD = 100
    };
    enum ControlId : int {
        IDC_LOGO = 1054,
        IDC_VERSION = 1077,
        IDC_SECOND_LINE = 1078,
    };
    enum TimerId : int {
        kStartTimer = 3,
        kLogoTimer = 4,
        kChaseTimer = 5,
    };
    static constexpr int kStartDelayMs = 6000;
    static constexpr int kLogoIntervalMs = 100;
    static constexpr int kChaseIntervalMs = 10;

    // The version is the program's own unless a test gives one; nothing
    // stands for a program whose version cannot be read.
    explicit CClientAboutDlg(QWidget* parent = nullptr,
                             std::optional<ClientProductVersion> version = kClientProductVersion);
    ~CClientAboutDlg() override;

    // "%d.%d.%d.%d" of the version into text; false (text the default
    // version) without one.
    static bool GetVersionText(const std::optional<ClientProductVersion>& version, QString& text);

    // A tick of one of the three timers, as the timers call it.
    void OnTimer(int timerId);
    // The interval of a running timer, or nothing when it is not running.
    std::optional<int> RunningTimer(int timerId) const;
    bool IsChasing() const { return m_chasing; }
    const AboutLogoState& LogoState() const { return m_logo; }
    QString VersionLine() const;
    QString SecondLine() const;
    QPushButton* OkButton() const { return m_ok; }

    void done(int result) override;

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void StartChase();
    void StopAll();
    QTimer* Timer(int timerId) const;

    QLabel* m_logoIcon;
    QLabel* m_version;
    QLabel* m_second;
    QPushButton* m_ok;
    std::array<QTimer*, 3> m_timers{};
    AboutLogoState m_logo;
    bool m_chasing = false;
    QRect m_chaseRect;
    QRect m_buttonRect;
    QPoint m_buttonCentre;
    // Where the pointer was last seen, on the screen: each step maps it into
    // the dialog as it stands then.
    QPoint m_pointer;
};
