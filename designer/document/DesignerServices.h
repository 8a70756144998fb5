#pragma once
// What the model may ask of the user beyond the prompt service (the dialogs
// of the other designer libraries) and of the host access library. The model
// has no dialogs and does not load the library, so the program installs one
// implementation of these at start-up and tests install a scripted one.
//
// Without any installed, every dialog answers Cancel, nothing is shown for
// the spooled file's data, a file of a newer version is reported by the
// model's own message, and there is no host library.

#include "platform/framework/Types.h"

#include <memory>

class CAS400Font;
class CBarcode;
class CBarcodeManager;
class CFontManager;
class COutputDevice;
class COutputDeviceManager;
class CrtWvdRequest;
class IHostLibrary;
class IOutputDeviceSettingsWindow;
class QObject;
class QString;
class QWidget;
class SpooledFileIdentity;
struct ExportChoice;
struct FontDialogRun;
struct OutputDeviceSettingsContext;
struct PageSetupValues;

class IDesignerServices
{
public:
    virtual ~IDesignerServices() = default;

    // The one way to the host access library.
    virtual const IHostLibrary& HostLibrary() = 0;

    // The host attributes of the loaded spooled file.
    virtual void ShowSpooledFileData(const SpooledFileIdentity& identity) = 0;
    // Tells the user the file was written by a newer version of the
    // designer; false when nothing was shown, and the model says it itself.
    virtual bool ShowIncorrectVersion(const QString& fileName) = 0;
    // The export dialog; false when the user cancelled.
    virtual bool RunExportDialog(ExportChoice& choice) = 0;
    // The run parameters of CRTWVD; false when the user cancelled.
    virtual bool RunExecuteWvdDialog(CrtWvdRequest& request) = 0;
    // The Page Setup sheet over the values (fonts: the output page's, may
    // be null); true after OK.
    virtual bool RunPageSetupSheet(PageSetupValues& values, CFontManager* fonts) = 0;
    // The page of the spooled file to go to, 1..total; 0 when cancelled.
    virtual int ChooseSpooledPage(int current, int total) = 0;

    // The settings window for a device type 0..7; null when there is none.
    virtual std::unique_ptr<IOutputDeviceSettingsWindow>
    MakeOutputDeviceSettingsWindow(QWidget* parent, int type, const OutputDeviceSettingsContext& context) = 0;
    // The output device dialog for the manager's document, opened on the
    // element's device (may be null). TRUE on OK, with the device chosen:
    // the default device, a master device, or none.
    virtual BOOL RunOutputDeviceDialog(QWidget* parent, COutputDeviceManager& manager, COutputDevice* current,
                                       COutputDevice*& chosen) = 0;

    // The font dialog; TRUE when it ended with OK.
    virtual BOOL RunFontDialog(CFontManager& manager, FontDialogRun& run) = 0;
    // The add-font dialog (edit mode for an existing font); font is the
    // starting or edited font and receives the font added. Returns whether
    // a font was added or changed.
    virtual BOOL RunFontAddDialog(CFontManager& manager, CAS400Font*& font, BOOL editMode, QObject* parent) = 0;

    // The barcode settings dialog for a definition of the manager (none for
    // an element without barcode). TRUE on OK, with the definition the user
    // chose, which may be none.
    virtual BOOL RunBarcodeSettings(QWidget* parent, CBarcodeManager& manager, CBarcode* initial,
                                    CBarcode*& chosen) = 0;
};

// The services installed, or those of a program without dialogs and without
// the host library.
IDesignerServices& DesignerServices();
// The services installed, or null.
IDesignerServices* InstalledDesignerServices();
// Installs the services (null: none; the caller keeps ownership) and returns
// those installed before.
IDesignerServices* SetDesignerServices(IDesignerServices* services);
