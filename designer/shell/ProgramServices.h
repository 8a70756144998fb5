#pragma once
// The designer services as the program gives them: each dialog from the
// library of the subsystem that owns its data, run modally over the active
// window, and the host access library the program loaded. The application
// object owns one and installs it at start-up.

#include "designer/document/DesignerServices.h"

class ServerAccess;

class ProgramServices final : public IDesignerServices
{
public:
    explicit ProgramServices(const ServerAccess& serverAccess) : m_serverAccess(serverAccess) {}

    const IHostLibrary& HostLibrary() override;

    void ShowSpooledFileData(const SpooledFileIdentity& identity) override;
    bool ShowIncorrectVersion(const QString& fileName) override;
    bool RunExportDialog(ExportChoice& choice) override;
    bool RunExecuteWvdDialog(CrtWvdRequest& request) override;
    bool RunPageSetupSheet(PageSetupValues& values, CFontManager* fonts) override;
    int ChooseSpooledPage(int current, int total) override;
    std::unique_ptr<IOutputDeviceSettingsWindow>
    MakeOutputDeviceSettingsWindow(QWidget* parent, int type, const OutputDeviceSettingsContext& context) override;
    BOOL RunOutputDeviceDialog(QWidget* parent, COutputDeviceManager& manager, COutputDevice* current,
                               COutputDevice*& chosen) override;
    BOOL RunFontDialog(CFontManager& manager, FontDialogRun& run) override;
    BOOL RunFontAddDialog(CFontManager& manager, CAS400Font*& font, BOOL editMode, QObject* parent) override;
    BOOL RunBarcodeSettings(QWidget* parent, CBarcodeManager& manager, CBarcode* initial, CBarcode*& chosen) override;

private:
    const ServerAccess& m_serverAccess;
};
