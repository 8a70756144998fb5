#include "faxclient/ui/ImageOptionsPage.h"

#include "faxclient/ui/ClientDialogSupport.h"
#include "faxclient/ui/ZoomDlg.h"
#include "platform/app/DialogControls.h"
#include "platform/ui/qt/DialogBinder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <array>

namespace {

// The setting behind each entry of the rotation list, "0" to "270".
constexpr std::array<int, 4> kRotations = {0, 270, 180, 90};

class ImagePageView : public QWidget, private CDialogControls
{
public:
    ImagePageView(CImageOptionsPage& page, QWidget* parent) : QWidget(parent), CDialogControls(this, page.GetDialogId())
    {
        using P = CImageOptionsPage;
        auto* layout = new QVBoxLayout(this);

        QGroupBox* startup = TitledGroup(P::IDC_STARTUP_GROUP);
        (new QVBoxLayout(startup))->addWidget(In(startup).Check(P::IDC_MAX_NEW_IMAGE));
        layout->addWidget(startup);

        QGroupBox* text = TitledGroup(P::IDC_TEXT_GROUP);
        const CDialogControls inText = In(text);
        auto* grid = new QGridLayout(text);
        QLineEdit* lines = inText.Edit(P::IDC_LINES_PER_INCH);
        QLineEdit* font = inText.Edit(P::IDC_DEFAULT_FONT);
        QLineEdit* margin = inText.Edit(P::IDC_MARGIN);
        grid->addWidget(inText.Label(P::IDC_LINES_LABEL, lines), 0, 0);
        grid->addWidget(lines, 0, 1);
        grid->addWidget(inText.Label(P::IDC_FONT_LABEL, font), 1, 0);
        grid->addWidget(font, 1, 1);
        grid->addWidget(inText.Label(P::IDC_MARGIN_LABEL, margin), 2, 0);
        grid->addWidget(margin, 2, 1);
        grid->addWidget(inText.Label(P::IDC_CHARS_LABEL), 2, 2);
        grid->addWidget(inText.Check(P::IDC_INLINE_IMAGES), 3, 0, 1, 3);
        grid->addWidget(inText.Check(P::IDC_FORMATTED_TEXT), 4, 0, 1, 3);
        grid->addWidget(inText.Check(P::IDC_CONTROL_CHARS), 5, 0, 1, 3);
        layout->addWidget(text);

        auto* lower = new QHBoxLayout;
        QGroupBox* zoom = TitledGroup(P::IDC_MAGNIFICATION_GROUP);
        const CDialogControls inZoom = In(zoom);
        auto* zoomGrid = new QGridLayout(zoom);
        zoomGrid->addWidget(inZoom.Edit(P::IDC_MAGNIFICATION), 0, 0);
        zoomGrid->addWidget(inZoom.Label(P::IDC_PERCENT_LABEL), 0, 1);
        QPushButton* change = inZoom.Button(P::IDC_CHANGE_ZOOM);
        change->setAutoDefault(false);
        zoomGrid->addWidget(change, 0, 2);
        zoomGrid->addWidget(inZoom.Check(P::IDC_FIT_TO_WINDOW), 1, 0, 1, 3);
        lower->addWidget(zoom, 1);

        QGroupBox* rotation = TitledGroup(P::IDC_ROTATION_GROUP);
        (new QVBoxLayout(rotation))->addWidget(In(rotation).DropList(P::IDC_ROTATION));
        lower->addWidget(rotation);
        layout->addLayout(lower);
        layout->addStretch(1);

        connect(change, &QPushButton::clicked, this, [this, &page] {
            ReadDialogModel(page, this);
            if (page.OnChangeZoom(this))
                ShowDialogModel(page, this);
            else
                FocusFailedControl(page, this);
        });
        page.OnInitDialog();
        ShowDialogModel(page, this);
    }
};

} // namespace

// Checked in the order the page shows them.
CImageOptionsPage::CImageOptionsPage(ClientSettings& values) : CClientOptionsPage(IDD, values)
{
    BindSetting(IDC_MAX_NEW_IMAGE);
    BindSetting(IDC_LINES_PER_INCH);
    BindSetting(IDC_DEFAULT_FONT);
    BindSetting(IDC_MARGIN);
    BindSetting(IDC_INLINE_IMAGES);
    BindSetting(IDC_FORMATTED_TEXT);
    BindSetting(IDC_CONTROL_CHARS);
    BindSetting(IDC_MAGNIFICATION);
    BindCheck(IDC_FIT_TO_WINDOW, &FitToWindow);
    BindSelection(IDC_ROTATION, &m_rotationIndex);
}

CImageOptionsPage::~CImageOptionsPage() = default;

QStringList CImageOptionsPage::RotationTexts()
{
    return {QStringLiteral("0"), QStringLiteral("90"), QStringLiteral("180"), QStringLiteral("270")};
}

int CImageOptionsPage::RotationIndexOf(int defaultRotation)
{
    for (size_t i = 0; i < kRotations.size(); ++i)
        if (kRotations[i] == defaultRotation)
            return static_cast<int>(i);
    return -1;
}

int CImageOptionsPage::RotationOf(int index)
{
    return index >= 0 && index < static_cast<int>(kRotations.size()) ? kRotations[static_cast<size_t>(index)] : 0;
}

void CImageOptionsPage::OnInitDialog()
{
    Control(IDC_ROTATION).items = RotationTexts();
    m_rotationIndex = RotationIndexOf(Values().DefaultRotation);
    FitToWindow = Values().DefaultMagnification == 0 ? 1 : 0;
    Push();
}

bool CImageOptionsPage::OnChangeZoom(QWidget* parent)
{
    if (!Pull())
        return false;
    ClientSettings& values = Values();
    CZoomDlg zoom(values.DefaultMagnification, values.RetainAspect != 0, parent);
    if (zoom.exec() != QDialog::Accepted)
        return true;
    values.DefaultMagnification = zoom.GetMagnification();
    values.RetainAspect = zoom.GetRetainAspect() ? 1 : 0;
    FitToWindow = values.DefaultMagnification == 0 ? 1 : 0;
    Push();
    return true;
}

void CImageOptionsPage::OnOK()
{
    Values().DefaultRotation = RotationOf(m_rotationIndex);
    if (FitToWindow)
        Values().DefaultMagnification = 0;
}

QWidget* CImageOptionsPage::MakeView(QWidget* parent)
{
    return new ImagePageView(*this, parent);
}
