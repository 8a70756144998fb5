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

CImageOptionsPage::CImageOptionsPage() : CClientOptionsPage(IDD)
{
    BindCheck(IDC_MAX_NEW_IMAGE, &MaxNewImage);
    BindUInt(IDC_LINES_PER_INCH, &LinesPerInch, kMinLinesPerInch, kMaxLinesPerInch);
    BindUInt(IDC_DEFAULT_FONT, &DefaultFont, 0, kMaxDefaultFont);
    BindUInt(IDC_MARGIN, &Margin, 0, kMaxMargin);
    BindCheck(IDC_INLINE_IMAGES, &DisplayInlineImages);
    BindCheck(IDC_FORMATTED_TEXT, &DisplayFormattedText);
    BindCheck(IDC_CONTROL_CHARS, &DisplayTextControlChars);
    // The view keeps magnifications as unsigned 16 bits and the zoom dialog
    // between 0 and 1000: a larger or negative one would wrap there.
    BindInt(IDC_MAGNIFICATION, &DefaultMagnification, 0, kMaxMagnification);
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
    m_rotationIndex = RotationIndexOf(DefaultRotation);
    Push();
}

bool CImageOptionsPage::OnChangeZoom(QWidget* parent)
{
    if (!Pull())
        return false;
    CZoomDlg zoom(DefaultMagnification, RetainAspect != 0, parent);
    if (zoom.exec() != QDialog::Accepted)
        return true;
    DefaultMagnification = zoom.GetMagnification();
    RetainAspect = zoom.GetRetainAspect() ? 1 : 0;
    FitToWindow = DefaultMagnification == 0 ? 1 : 0;
    Push();
    return true;
}

void CImageOptionsPage::OnOK()
{
    DefaultRotation = RotationOf(m_rotationIndex);
    if (FitToWindow)
        DefaultMagnification = 0;
}

QWidget* CImageOptionsPage::MakeView(QWidget* parent)
{
    return new ImagePageView(*this, parent);
}
