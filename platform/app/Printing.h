#pragma once
// Printing and its dialogs through a module of our own opened at the first
// print, page setup or preview: Qt's printing library is not mapped and
// relocated at every start of a program that may never print. A QPrinter is
// still the programs' type for a printer (painted on as any paint device);
// what needs that library's own code goes through here.

#include <QRectF>
#include <QString>

#include <functional>
#include <memory>

class QPrinter;
class QPrintPreviewDialog;
class QWidget;

namespace kwvd {

// The pages a print dialog left chosen: all, or first..last.
struct PrintedPages
{
    bool range = false;
    int first = 0;
    int last = 0;
};

class PrintingSupport
{
public:
    virtual ~PrintingSupport() = default;

    // A printer at the desktop's default printer, at screen resolution.
    virtual std::unique_ptr<QPrinter> MakePrinter() const = 0;

    virtual QString PrinterName(const QPrinter& printer) const = 0;
    virtual void SetPrinterName(QPrinter& printer, const QString& name) const = 0;
    virtual QString OutputFileName(const QPrinter& printer) const = 0;
    // Whether the system knows a printer of that name.
    virtual bool PrinterExists(const QString& name) const = 0;

    // The sheet and its printable part, in device pixels; whether the
    // painter's origin is the sheet's corner rather than the printable part's.
    virtual QRectF PaperRect(const QPrinter& printer) const = 0;
    virtual QRectF PageRect(const QPrinter& printer) const = 0;
    virtual bool FullPage(const QPrinter& printer) const = 0;
    virtual PrintedPages Pages(const QPrinter& printer) const = 0;

    // The print dialog over parent; lastPage > 0 offers pages 1..lastPage.
    // True when the user chose to print.
    virtual bool RunPrintDialog(QPrinter& printer, QWidget* parent, int lastPage) const = 0;
    // name, when given, is the dialog's object name.
    virtual void RunPageSetupDialog(QPrinter& printer, QWidget* parent, const QString& name) const = 0;
    // A preview over parent that paints with paint; run, when given, is
    // handed the dialog instead of its own loop (tests).
    virtual void RunPreview(QPrinter& printer, QWidget* parent, const std::function<void(QPrinter&)>& paint,
                            const std::function<void(QPrintPreviewDialog&)>& run) const = 0;
};

// The module's support, opened at the first call and kept; null, with
// *error saying why, when the module cannot be opened (an installation
// without it): printing is then off, the rest of the program unchanged.
// The programs' printers all come from MakePrinter, so where a printer is
// at hand this is never null.
const PrintingSupport* Printing(QString* error = nullptr);

// A new printer from the module; null after a box that says why printing
// is not available.
std::unique_ptr<QPrinter> MakePrinterOrSayWhyNot();

} // namespace kwvd

// The module's one entry point.
extern "C" __attribute__((visibility("default"))) const kwvd::PrintingSupport* KwvdPrintingSupport();
