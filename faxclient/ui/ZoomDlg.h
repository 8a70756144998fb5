#pragma once
// "Zoom" (dialog 102): the fax view's magnification as one of ten fixed
// percentages, a custom percentage from 0 to 1000, or "Fit to Window"
// (magnification 0), and "Maintain aspect ratio". Focusing the custom edit
// chooses "Custom". OK refuses a custom text that is not an integer from 0
// to 1000 and stays open.

#include "platform/ui/DialogModel.h"

#include <QDialog>

#include <array>

class CZoomDlg : public QDialog, public CDialogModel
{
public:
    enum {
        IDD = 102
    };
    enum ControlId : int {
        IDC_ASPECT = 1001,
        IDC_FIRST_PERCENT = 1003, // "25%" to "200%": 1003 to 1012
        IDC_CUSTOM = 1013,
        IDC_CUSTOM_PERCENT = 1020,
        IDC_FIT = 1066,
    };

    static constexpr std::array<int, 10> kPercents = {25, 33, 50, 66, 75, 100, 125, 150, 175, 200};
    static constexpr int kCustomChoice = 10;
    static constexpr int kFitChoice = 11;
    static constexpr int kMaxCustomPercent = 1000;

    CZoomDlg(int magnification, bool retainAspect, QWidget* parent = nullptr);

    // The radio button of a choice, and the choice of a magnification.
    static int ChoiceControl(int choice);
    static int ChoiceOf(int magnification);

    // After OK.
    int GetMagnification() const { return Magnification; }
    bool GetRetainAspect() const { return RetainAspect != 0; }

    // The custom edit got the focus.
    void OnCustomFocus();
    // OK: false (the dialog stays) when the custom value was refused.
    bool OnOK();
    void accept() override;

    int Choice = 0;
    int CustomPercent = 0;
    int RetainAspect = 0;
    int Magnification = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
