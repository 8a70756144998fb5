#pragma once
// A small button that shows one of three bitmaps of its own: normal,
// pressed and focused, as the date and time steps of the fax dialogs use
// them ("AddUp", "AddDown", "AddFocus" for plus, "SubUp", "SubDown",
// "SubFocus" for minus), and a fourth while disabled where the dialog gives
// one ("AddDsble", "SubDsble"). The bitmaps are our SVGs, built into this
// library and resolved by name, so every program that links it shows the
// same buttons.

#include <QAbstractButton>
#include <QPixmap>
#include <QString>

class CStepButton : public QAbstractButton
{
    Q_OBJECT

public:
    explicit CStepButton(QWidget* parent = nullptr);

    // Attaches the three state bitmaps by name. False when one of them is
    // unknown: the button keeps the bitmaps it had (none at first, a blank
    // square).
    bool LoadBitmaps(const QString& up, const QString& down, const QString& focus);
    // The same with the disabled state's bitmap.
    bool LoadBitmaps(const QString& up, const QString& down, const QString& focus, const QString& disabled);
    // The button as large as its normal bitmap.
    void SizeToContent();

    QSize sizeHint() const override;

    // The bitmap of the name, or a null pixmap for a name we have none of.
    static QPixmap StepBitmap(const QString& name);
    // The bitmap the button shows in its present state.
    QPixmap CurrentBitmap() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_up;
    QPixmap m_down;
    QPixmap m_focus;
    QPixmap m_disabled; // none: the normal bitmap while disabled
};
