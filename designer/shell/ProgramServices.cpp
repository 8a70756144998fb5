#include "designer/shell/ProgramServices.h"

#include "designer/document/ui/ExportToAS400Dialog.h"
#include "designer/document/ui/PageSelectDlg.h"
#include "designer/document/ui/PageSetupSheet.h"
#include "designer/document/ui/SplfDtaDlg.h"
#include "designer/output/ui/OutputDeviceDialogView.h"
#include "designer/output/ui/OutputDeviceSettingsSheets.h"
#include "designer/resources/ui/AS400FontAddDialogView.h"
#include "designer/resources/ui/BarcodeSettingsDialogView.h"
#include "designer/shell/IncorrectVersionDlg.h"
#include "designer/shell/host/KWVDDataDlg.h"
#include "designer/shell/host/ServerAccess.h"

const IHostLibrary& ProgramServices::HostLibrary()
{
    return m_serverAccess;
}

void ProgramServices::ShowSpooledFileData(const SpooledFileIdentity& identity)
{
    ::ShowSpooledFileData(identity);
}

bool ProgramServices::ShowIncorrectVersion(const QString& fileName)
{
    ShowIncorrectVersionDialog(fileName);
    return true;
}

bool ProgramServices::RunExportDialog(ExportChoice& choice)
{
    return RunExportToAS400Dialog(choice);
}

bool ProgramServices::RunExecuteWvdDialog(CrtWvdRequest& request)
{
    return ::RunExecuteWvdDialog(request);
}

bool ProgramServices::RunPageSetupSheet(PageSetupValues& values, CFontManager* fonts)
{
    return ::RunPageSetupSheet(values, fonts);
}

int ProgramServices::ChooseSpooledPage(int current, int total)
{
    return RunPageSelectDialog(current, total);
}

std::unique_ptr<IOutputDeviceSettingsWindow>
ProgramServices::MakeOutputDeviceSettingsWindow(QWidget* parent, int type, const OutputDeviceSettingsContext& context)
{
    return ::MakeOutputDeviceSettingsWindow(parent, type, context);
}

BOOL ProgramServices::RunOutputDeviceDialog(QWidget* parent, COutputDeviceManager& manager, COutputDevice* current,
                                            COutputDevice*& chosen)
{
    return ::RunOutputDeviceDialog(parent, manager, current, chosen);
}

BOOL ProgramServices::RunFontDialog(CFontManager& manager, FontDialogRun& run)
{
    return RunAS400FontDialog(manager, run);
}

BOOL ProgramServices::RunFontAddDialog(CFontManager& manager, CAS400Font*& font, BOOL editMode, QObject* parent)
{
    return RunAS400FontAddDialog(manager, font, editMode, parent);
}

BOOL ProgramServices::RunBarcodeSettings(QWidget* parent, CBarcodeManager& manager, CBarcode* initial,
                                         CBarcode*& chosen)
{
    return RunBarcodeSettingsDialog(parent, manager, initial, chosen);
}
