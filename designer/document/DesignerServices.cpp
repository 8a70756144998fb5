#include "designer/document/DesignerServices.h"

#include "designer/document/HostLibrary.h"
#include "designer/output/OutputDeviceManager.h"

#include <QString>

#include <utility>

namespace {

class NoHostLibrary final : public IHostLibrary
{
public:
    void* FindEntryPoint(const char*) const override { return nullptr; }
    ITranslator* CreateTranslator(int) const override { return nullptr; }
    RemoteProgramResult CallRemoteProgram(const QString&, const QString&, const QString&) const override
    {
        return {false, QStringLiteral("the host access library is not loaded")};
    }
    QString LocalFolderOfHostFolder(const QString&) const override { return {}; }
    QString HostFormOfFolder(const QString&) const override { return {}; }
};

// A library without a user must never block: every dialog is cancelled.
class NoDesignerServices final : public IDesignerServices
{
public:
    const IHostLibrary& HostLibrary() override { return m_host; }
    void ShowSpooledFileData(const SpooledFileIdentity&) override {}
    bool ShowIncorrectVersion(const QString&) override { return false; }
    bool RunExportDialog(ExportChoice&) override { return false; }
    bool RunExecuteWvdDialog(CrtWvdRequest&) override { return false; }
    bool RunPageSetupSheet(PageSetupValues&, CFontManager*) override { return false; }
    int ChooseSpooledPage(int, int) override { return 0; }
    std::unique_ptr<IOutputDeviceSettingsWindow>
    MakeOutputDeviceSettingsWindow(QWidget*, int, const OutputDeviceSettingsContext&) override
    {
        return nullptr;
    }
    BOOL RunOutputDeviceDialog(QWidget*, COutputDeviceManager&, COutputDevice*, COutputDevice*&) override
    {
        return FALSE;
    }
    BOOL RunFontDialog(CFontManager&, FontDialogRun&) override { return FALSE; }
    BOOL RunFontAddDialog(CFontManager&, CAS400Font*&, BOOL, QObject*) override { return FALSE; }
    BOOL RunBarcodeSettings(QWidget*, CBarcodeManager&, CBarcode*, CBarcode*&) override { return FALSE; }

private:
    NoHostLibrary m_host;
};

IDesignerServices*& InstalledServices()
{
    static IDesignerServices* installed = nullptr;
    return installed;
}

} // namespace

IDesignerServices& DesignerServices()
{
    static NoDesignerServices none;
    IDesignerServices* installed = InstalledServices();
    return installed != nullptr ? *installed : none;
}

IDesignerServices* InstalledDesignerServices()
{
    return InstalledServices();
}

IDesignerServices* SetDesignerServices(IDesignerServices* services)
{
    return std::exchange(InstalledServices(), services);
}
