#pragma once
// The "Image" page (dialog 104) of the client's Options sheet: how a new fax
// window opens, how a fax's text is laid out and drawn, and the fax view's
// default magnification and rotation. The main frame fills the values before
// the sheet runs (FitToWindow when DefaultMagnification is 0) and reads them
// back after OK; a page never shown keeps what it was given.
//
// DefaultRotation is the setting: the angle the view turns the page
// counter-clockwise. The list shows the same turn clockwise, so "90" is 270
// and "270" is 90. After OK a checked FitToWindow has made
// DefaultMagnification 0, whatever the edit held.

#include "faxclient/ui/ClientOptionsPage.h"
#include "platform/framework/Types.h"

#include <QString>
#include <QStringList>

class CImageOptionsPage : public CClientOptionsPage
{
public:
    enum {
        IDD = 104
    };
    enum ControlId : int {
        IDC_ROTATION = 1014,
        IDC_FIT_TO_WINDOW = 1015,
        IDC_MAGNIFICATION = 1017,
        IDC_CHANGE_ZOOM = 1019,
        IDC_MAX_NEW_IMAGE = 1023,
        IDC_FORMATTED_TEXT = 1025,
        IDC_CONTROL_CHARS = 1026,
        IDC_LINES_PER_INCH = 1081,
        IDC_MARGIN = 1082,
        IDC_DEFAULT_FONT = 1083,
        IDC_INLINE_IMAGES = 1130,
        // Labels and groups without an id of their own.
        IDC_STARTUP_GROUP = 0xFF01,
        IDC_TEXT_GROUP = 0xFF02,
        IDC_MAGNIFICATION_GROUP = 0xFF03,
        IDC_ROTATION_GROUP = 0xFF04,
        IDC_LINES_LABEL = 0xFF05,
        IDC_FONT_LABEL = 0xFF06,
        IDC_MARGIN_LABEL = 0xFF07,
        IDC_CHARS_LABEL = 0xFF08,
        IDC_PERCENT_LABEL = 0xFF09,
    };

    explicit CImageOptionsPage(ClientSettings& values);
    ~CImageOptionsPage() override;

    // "0", "90", "180", "270".
    static QStringList RotationTexts();
    // The entry showing a setting's rotation; -1 for none of the four.
    static int RotationIndexOf(int defaultRotation);
    // The setting of an entry; no entry gives 0.
    static int RotationOf(int index);

    // The view was made: the values shown, the rotation's entry selected.
    void OnInitDialog();
    // "&Change...": the values taken, the zoom dialog run over the
    // magnification and retain aspect; after its OK both are taken back and
    // FitToWindow follows the magnification. False when a value was refused
    // (reported); a cancelled zoom dialog changes nothing.
    bool OnChangeZoom(QWidget* parent);
    // After the values were taken: the rotation and a fit magnification.
    void OnOK() override;

    // The magnification is 0, whatever the edit holds: set from it when the
    // view is made.
    int FitToWindow = 0;

protected:
    QWidget* MakeView(QWidget* parent) override;

private:
    int m_rotationIndex = 0;
};
