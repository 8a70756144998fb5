#pragma once
// The designer services with a test for a user and a host, installed for one
// scope. Each way a test scripts answers through its function; every way it
// leaves empty goes to the services installed before, so a script laid over
// the running program keeps the program's other dialogs and its host
// library, and one in a test of the model alone answers as a program without
// dialogs: Cancel, nothing shown, no library.
//
//     ScriptedDesignerServices services;
//     services.exportDialog = [](ExportChoice& choice) { ...; return true; };
//
// Scripts end in the order they began (the innermost first).

#include "designer/document/DesignerServices.h"
#include "designer/document/HostLibrary.h"
#include "designer/output/OutputDeviceManager.h"
#include "designer/resources/fonts/FontManager.h"

#include <QString>

#include <functional>
#include <memory>

class ScriptedDesignerServices : public IDesignerServices, private IHostLibrary
{
public:
    ScriptedDesignerServices() : m_previous(&DesignerServices()), m_installedBefore(SetDesignerServices(this)) {}
    ~ScriptedDesignerServices() override { SetDesignerServices(m_installedBefore); }
    ScriptedDesignerServices(const ScriptedDesignerServices&) = delete;
    ScriptedDesignerServices& operator=(const ScriptedDesignerServices&) = delete;

    // The user.
    std::function<void(const SpooledFileIdentity& identity)> spooledFileData;
    std::function<void(const QString& fileName)> incorrectVersion;
    std::function<bool(ExportChoice& choice)> exportDialog;
    std::function<bool(CrtWvdRequest& request)> executeWvdDialog;
    std::function<bool(PageSetupValues& values, CFontManager* fonts)> pageSetupSheet;
    std::function<int(int current, int total)> spooledPage;
    std::function<std::unique_ptr<IOutputDeviceSettingsWindow>(QWidget* parent, int type,
                                                               const OutputDeviceSettingsContext& context)>
        deviceSettingsWindow;
    std::function<BOOL(QWidget* parent, COutputDeviceManager& manager, COutputDevice* current, COutputDevice*& chosen)>
        outputDeviceDialog;
    std::function<BOOL(CFontManager& manager, FontDialogRun& run)> fontDialog;
    std::function<BOOL(CFontManager& manager, CAS400Font*& font, BOOL editMode, QObject* parent)> fontAddDialog;
    std::function<BOOL(QWidget* parent, CBarcodeManager& manager, CBarcode* initial, CBarcode*& chosen)>
        barcodeSettings;

    // The host access library.
    std::function<void*(const char* name)> entryPoint;
    std::function<ITranslator*(int mode)> translator;
    // Takes the call in the library's place; the program counts as run.
    std::function<void(const QString& system, const QString& program, const QString& parameters)> remoteProgram;
    std::function<QString(const QString& hostFolder)> localFolderOfHostFolder;
    std::function<QString(const QString& localFolder)> hostFormOfFolder;

    const IHostLibrary& HostLibrary() override { return *this; }

    void ShowSpooledFileData(const SpooledFileIdentity& identity) override
    {
        if (spooledFileData)
            spooledFileData(identity);
        else
            m_previous->ShowSpooledFileData(identity);
    }
    bool ShowIncorrectVersion(const QString& fileName) override
    {
        if (!incorrectVersion)
            return m_previous->ShowIncorrectVersion(fileName);
        incorrectVersion(fileName);
        return true;
    }
    bool RunExportDialog(ExportChoice& choice) override
    {
        return exportDialog ? exportDialog(choice) : m_previous->RunExportDialog(choice);
    }
    bool RunExecuteWvdDialog(CrtWvdRequest& request) override
    {
        return executeWvdDialog ? executeWvdDialog(request) : m_previous->RunExecuteWvdDialog(request);
    }
    bool RunPageSetupSheet(PageSetupValues& values, CFontManager* fonts) override
    {
        return pageSetupSheet ? pageSetupSheet(values, fonts) : m_previous->RunPageSetupSheet(values, fonts);
    }
    int ChooseSpooledPage(int current, int total) override
    {
        return spooledPage ? spooledPage(current, total) : m_previous->ChooseSpooledPage(current, total);
    }
    std::unique_ptr<IOutputDeviceSettingsWindow>
    MakeOutputDeviceSettingsWindow(QWidget* parent, int type, const OutputDeviceSettingsContext& context) override
    {
        return deviceSettingsWindow ? deviceSettingsWindow(parent, type, context)
                                    : m_previous->MakeOutputDeviceSettingsWindow(parent, type, context);
    }
    BOOL RunOutputDeviceDialog(QWidget* parent, COutputDeviceManager& manager, COutputDevice* current,
                               COutputDevice*& chosen) override
    {
        return outputDeviceDialog ? outputDeviceDialog(parent, manager, current, chosen)
                                  : m_previous->RunOutputDeviceDialog(parent, manager, current, chosen);
    }
    BOOL RunFontDialog(CFontManager& manager, FontDialogRun& run) override
    {
        return fontDialog ? fontDialog(manager, run) : m_previous->RunFontDialog(manager, run);
    }
    BOOL RunFontAddDialog(CFontManager& manager, CAS400Font*& font, BOOL editMode, QObject* parent) override
    {
        return fontAddDialog ? fontAddDialog(manager, font, editMode, parent)
                             : m_previous->RunFontAddDialog(manager, font, editMode, parent);
    }
    BOOL RunBarcodeSettings(QWidget* parent, CBarcodeManager& manager, CBarcode* initial, CBarcode*& chosen) override
    {
        return barcodeSettings ? barcodeSettings(parent, manager, initial, chosen)
                               : m_previous->RunBarcodeSettings(parent, manager, initial, chosen);
    }

private:
    const IHostLibrary& PreviousHost() const { return m_previous->HostLibrary(); }

    void* FindEntryPoint(const char* name) const override
    {
        return entryPoint ? entryPoint(name) : PreviousHost().FindEntryPoint(name);
    }
    ITranslator* CreateTranslator(int mode) const override
    {
        return translator ? translator(mode) : PreviousHost().CreateTranslator(mode);
    }
    RemoteProgramResult CallRemoteProgram(const QString& system, const QString& program,
                                          const QString& parameters) const override
    {
        if (!remoteProgram)
            return PreviousHost().CallRemoteProgram(system, program, parameters);
        remoteProgram(system, program, parameters);
        return {true, {}};
    }
    QString LocalFolderOfHostFolder(const QString& hostFolder) const override
    {
        return localFolderOfHostFolder ? localFolderOfHostFolder(hostFolder)
                                       : PreviousHost().LocalFolderOfHostFolder(hostFolder);
    }
    QString HostFormOfFolder(const QString& localFolder) const override
    {
        return hostFormOfFolder ? hostFormOfFolder(localFolder) : PreviousHost().HostFormOfFolder(localFolder);
    }

    IDesignerServices* m_previous;
    IDesignerServices* m_installedBefore;
};
