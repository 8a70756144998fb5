#include "designer/output/ui/OutputDeviceSettingsSheets.h"

#include "designer/output/ui/OutputDevicePropPageSheetPage.h"
#include "designer/output/ui/OutputDeviceSettingsAddressPropPage.h"
#include "designer/output/ui/OutputDeviceSettingsAddressPropPageView.h"
#include "designer/output/ui/OutputDeviceSettingsDestinationPropPage.h"
#include "designer/output/ui/OutputDeviceSettingsDestinationPropPageView.h"
#include "designer/output/ui/OutputDeviceSettingsDocStoreGenPropPage.h"
#include "designer/output/ui/OutputDeviceSettingsDocStoreGenPropPageView.h"
#include "designer/output/ui/OutputDeviceSettingsDspDialogView.h"
#include "designer/output/ui/OutputDeviceSettingsEmailGenPropPage.h"
#include "designer/output/ui/OutputDeviceSettingsEmailGenPropPageView.h"
#include "designer/output/ui/OutputDeviceSettingsExitPgmParmPropPagesView.h"
#include "designer/output/ui/OutputDeviceSettingsFaxGenPropPage.h"
#include "designer/output/ui/OutputDeviceSettingsFaxGenPropPageView.h"
#include "designer/output/ui/OutputDeviceSettingsFileGenPropPage.h"
#include "designer/output/ui/OutputDeviceSettingsFileGenPropPageView.h"
#include "designer/output/ui/OutputDeviceSettingsPagePropPage.h"
#include "designer/output/ui/OutputDeviceSettingsPagePropPageView.h"
#include "designer/output/ui/OutputDeviceSettingsPrintGenPropPage.h"
#include "designer/output/ui/OutputDeviceSettingsPrintGenPropPageView.h"
#include "platform/ui/MessageFormat.h"
#include "platform/ui/StringTable.h"
#include "platform/ui/qt/DialogBinder.h"

namespace {

constexpr UINT IDS_PRINT_SHEET_CAPTION = 341;
constexpr UINT IDS_FAX_SHEET_CAPTION = 279;
constexpr UINT IDS_EMAIL_SHEET_CAPTION = 272;
constexpr UINT IDS_FILE_SHEET_CAPTION = 280;
constexpr UINT IDS_DOCSTORE_SHEET_CAPTION = 369;

// The display device's dialog keeps its own copy of the device it is given
// and writes it back on OK.
class DisplaySettingsWindow : public IOutputDeviceSettingsWindow
{
public:
    explicit DisplaySettingsWindow(QWidget* parent) : m_dialog(parent) {}

    COutputDevice* GetDeviceCopy() override { return nullptr; }
    void SetDevice(COutputDevice* device) override { m_dialog.Model().SetDevice(device); }
    BOOL DoModal() override { return m_dialog.exec() == QDialog::Accepted ? TRUE : FALSE; }

private:
    COutputDeviceSettingsDspDialogView m_dialog;
};

} // namespace

// ---------------------------------------------------------------- the sheets

COutputDeviceSettingsSheet::COutputDeviceSettingsSheet(const QString& caption, QWidget* parent)
    : CNavigationSheet(caption, parent)
{
    SetNavigationWidth(kDefaultNavigationWidth);
    ReturnFocusAfterDialogs(this);
}

BOOL COutputDeviceSettingsSheet::DoModal()
{
    m_givenUp = false;
    // The first page is made before the window opens, so the window is
    // sized for it rather than for an empty page.
    if (GetPageCount() > 0 && GetActiveIndex() < 0) {
        SetActivePage(0);
        adjustSize();
    }
    return exec() == QDialog::Accepted ? TRUE : FALSE;
}

void COutputDeviceSettingsSheet::reject()
{
    m_givenUp = true;
    CNavigationSheet::reject();
}

bool COutputDeviceSettingsSheet::GivenUp(const QWidget* window)
{
    const auto* sheet = dynamic_cast<const COutputDeviceSettingsSheet*>(window);
    return sheet != nullptr && sheet->m_givenUp;
}

QStringList COutputDeviceSettingsSheet::PageTitles() const
{
    QStringList titles;
    for (int i = 0; i < GetPageCount(); ++i)
        titles << GetPage(i)->Title();
    return titles;
}

template <class Page, class View>
void COutputDeviceSettingsSheet::AddDevicePage()
{
    AddPage(MakeDeviceSheetPage<Page, View>(&device));
}

COutputDeviceSettingsPrintSheet::COutputDeviceSettingsPrintSheet(QWidget* parent)
    : COutputDeviceSettingsSheet(FormatResMessage(IDS_PRINT_SHEET_CAPTION, QString()), parent)
{}

QString COutputDeviceSettingsPrintSheet::Caption() const
{
    QString code;
    if (device.GetType() >= OutputDeviceType::Scs && device.GetType() <= OutputDeviceType::Hpt)
        COutputDevice::GetTypeCode(device.GetType(), code);
    return FormatResMessage(IDS_PRINT_SHEET_CAPTION, code);
}

void COutputDeviceSettingsPrintSheet::AddPages()
{
    using View = COutputDeviceSettingsPrintGenPropPageView;
    switch (device.GetType()) {
    case OutputDeviceType::Scs:
        AddDevicePage<COutputDeviceSettingsScsGenPropPage, View>();
        break;
    case OutputDeviceType::Afp:
        AddDevicePage<COutputDeviceSettingsAfpGenPropPage, View>();
        break;
    case OutputDeviceType::Hpt:
        AddDevicePage<COutputDeviceSettingsHptGenPropPage, View>();
        break;
    default:
        break;
    }
    AddDevicePage<COutputDeviceSettingsPrintExitProgramPropPage, COutputDeviceSettingsDestinationPropPageView>();
    AddDevicePage<COutputDeviceSettingsPrintPagePropPage, COutputDeviceSettingsPagePropPageView>();
}

void COutputDeviceSettingsPrintSheet::showEvent(QShowEvent* event)
{
    // The copy was filled after the sheet was made.
    if (!m_captionSet) {
        setWindowTitle(Caption());
        m_captionSet = true;
    }
    COutputDeviceSettingsSheet::showEvent(event);
}

COutputDeviceSettingsFaxSheet::COutputDeviceSettingsFaxSheet(QWidget* parent)
    : COutputDeviceSettingsSheet(LoadResString(IDS_FAX_SHEET_CAPTION), parent)
{}

void COutputDeviceSettingsFaxSheet::AddPages()
{
    AddDevicePage<COutputDeviceSettingsFaxGenPropPage, COutputDeviceSettingsFaxGenPropPageView>();
    AddDevicePage<COutputDeviceSettingsFaxDestPropPage, COutputDeviceSettingsDestinationPropPageView>();
    AddDevicePage<COutputDeviceSettingsFaxAddrPropPage, COutputDeviceSettingsAddressPropPageView>();
    AddDevicePage<COutputDeviceSettingsFaxPagePropPage, COutputDeviceSettingsPagePropPageView>();
}

COutputDeviceSettingsEmailSheet::COutputDeviceSettingsEmailSheet(QWidget* parent)
    : COutputDeviceSettingsSheet(LoadResString(IDS_EMAIL_SHEET_CAPTION), parent)
{}

void COutputDeviceSettingsEmailSheet::AddPages()
{
    AddDevicePage<COutputDeviceSettingsEmailGenPropPage, COutputDeviceSettingsEmailGenPropPageView>();
    AddDevicePage<COutputDeviceSettingsEmailDestPropPage, COutputDeviceSettingsDestinationPropPageView>();
    AddDevicePage<COutputDeviceSettingsEmailAddrPropPage, COutputDeviceSettingsAddressPropPageView>();
    if (xmlDocument == L'0')
        AddDevicePage<COutputDeviceSettingsEmailPagePropPage, COutputDeviceSettingsPagePropPageView>();
}

COutputDeviceSettingsFileSheet::COutputDeviceSettingsFileSheet(QWidget* parent)
    : COutputDeviceSettingsSheet(LoadResString(IDS_FILE_SHEET_CAPTION), parent)
{}

void COutputDeviceSettingsFileSheet::AddPages()
{
    AddDevicePage<COutputDeviceSettingsFileGenPropPage, COutputDeviceSettingsFileGenPropPageView>();
    AddPage(MakeFileExitPgmSheetPage(&device));
    AddPage(MakeFileExitPgmParmSheetPage(&device));
    if (xmlDocument == L'0')
        AddDevicePage<COutputDeviceSettingsFilePagePropPage, COutputDeviceSettingsPagePropPageView>();
}

COutputDeviceSettingsDocStoreSheet::COutputDeviceSettingsDocStoreSheet(QWidget* parent)
    : COutputDeviceSettingsSheet(LoadResString(IDS_DOCSTORE_SHEET_CAPTION), parent)
{}

void COutputDeviceSettingsDocStoreSheet::AddPages()
{
    using General = COutputDeviceSettingsDocStoreGenPropPage;
    auto general = std::make_unique<General>();
    general->SetDevice(&device);
    general->SetDocStoreManager(docStoreManager);
    AddPage(std::make_unique<COutputDevicePropPageSheetPage>(
        std::move(general), [](COutputDevicePropPage& page, QWidget* parent) {
            return new COutputDeviceSettingsDocStoreGenPropPageView(static_cast<General&>(page), parent);
        }));
    AddPage(MakeDocStoreExitPgmSheetPage(&device, deviceManager));
    AddPage(MakeDocStoreExitPgmParmSheetPage(&device, deviceManager));
    if (xmlDocument == L'0')
        AddDevicePage<COutputDeviceSettingsDocStorePagePropPage, COutputDeviceSettingsPagePropPageView>();
}

// ---------------------------------------------------------------- the seam

std::unique_ptr<IOutputDeviceSettingsWindow> MakeOutputDeviceSettingsWindow(QWidget* parent, int type,
                                                                            const OutputDeviceSettingsContext& context)
{
    switch (type) {
    case OutputDeviceType::Scs:
    case OutputDeviceType::Afp:
    case OutputDeviceType::Hpt:
        return std::make_unique<COutputDeviceSettingsPrintSheet>(parent);
    case OutputDeviceType::Fax:
        return std::make_unique<COutputDeviceSettingsFaxSheet>(parent);
    case OutputDeviceType::Email: {
        auto sheet = std::make_unique<COutputDeviceSettingsEmailSheet>(parent);
        sheet->xmlDocument = context.xmlDocument;
        return sheet;
    }
    case OutputDeviceType::Display:
        return std::make_unique<DisplaySettingsWindow>(parent);
    case OutputDeviceType::File: {
        auto sheet = std::make_unique<COutputDeviceSettingsFileSheet>(parent);
        sheet->xmlDocument = context.xmlDocument;
        return sheet;
    }
    case OutputDeviceType::DocStore: {
        auto sheet = std::make_unique<COutputDeviceSettingsDocStoreSheet>(parent);
        sheet->xmlDocument = context.xmlDocument;
        sheet->deviceManager = context.deviceManager;
        sheet->docStoreManager = context.docStoreManager;
        return sheet;
    }
    default:
        return nullptr;
    }
}
