#pragma once
// The splash window of start-up: the brand picture with the version text at
// its bottom right. It closes itself after its timeout or when clicked or a
// key reaches it, and deletes itself once closed. A box that opens while it
// is up ends it at once, so that no box is ever hidden beneath it.

#include "platform/framework/Types.h"

#include <QImage>
#include <QRect>
#include <QSize>
#include <QTimer>
#include <QWidget>

#include <functional>

class QPropertyAnimation;

class CSplashScreenEx : public QWidget
{
    Q_OBJECT

public:
    enum Style : DWORD {
        FadeIn = 1,
        FadeOut = 2,
        Shadow = 4,
        CentreScreen = 8,
        CentreParent = 16,
        HideOnAnyInput = 32,
    };
    static constexpr DWORD kDesignerStyle = FadeIn | FadeOut | Shadow | CentreScreen;
    static constexpr int kDefaultTimeout = 2000;

    explicit CSplashScreenEx(QWidget* parent = nullptr);
    ~CSplashScreenEx() override;

    // The picture, drawn from the painter's origin at each paint: no copy
    // of it is kept beside the window's own buffer.
    void SetPicture(QSize size, std::function<void(QPainter&)> draw)
    {
        m_pictureSize = size;
        m_drawPicture = std::move(draw);
    }
    // The whole window as drawn beforehand, the text included: painted as it
    // is, with no font loaded nor text laid out.
    void SetDrawn(QImage whole) { m_drawn = std::move(whole); }
    void SetStyle(DWORD style) { m_style = style; }
    void SetTimeout(int milliseconds) { m_timeout = milliseconds; }
    void SetText(const QString& text) { m_text = text; }

    // Lays the window out and shows it; FALSE when there is no picture.
    BOOL Show();
    // Hides (fading out with FadeOut) and then destroys the window.
    void Hide();

    const QString& Text() const { return m_text; }
    QRect TextRect() const { return m_textRect; }
    int Timeout() const { return m_timeout; }
    bool IsTimerRunning() const { return m_timer.isActive(); }
    // The timer's end, run at once; tests use it instead of waiting.
    void FireTimer();

    // Where the text goes over a picture of that size, and the text drawn
    // there as the splash draws it.
    static QRect TextRectFor(QSize picture);
    static void DrawText(QPainter& painter, const QRect& rect, const QString& text);
    // The face the text is drawn in: Arial, or its metric twin where only
    // the twin is installed.
    static QString TextFamily();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool IsBox(const QObject* object) const;
    void EndForBox();

    QSize m_pictureSize;
    std::function<void(QPainter&)> m_drawPicture;
    QImage m_drawn;
    QString m_text;
    QRect m_textRect;
    DWORD m_style = 0;
    int m_timeout = kDefaultTimeout;
    QTimer m_timer;
    QPropertyAnimation* m_fade = nullptr;
    bool m_hiding = false;
    bool m_closing = false;
};
