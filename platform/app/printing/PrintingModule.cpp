// The module behind platform/app/Printing.h: everything of Qt's printing
// library the programs use, so that only this module links it.

#include "platform/app/Printing.h"

#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace {

class QtPrinting final : public kwvd::PrintingSupport
{
public:
    std::unique_ptr<QPrinter> MakePrinter() const override { return std::make_unique<QPrinter>(); }

    QString PrinterName(const QPrinter& printer) const override { return printer.printerName(); }
    void SetPrinterName(QPrinter& printer, const QString& name) const override { printer.setPrinterName(name); }
    QString OutputFileName(const QPrinter& printer) const override { return printer.outputFileName(); }
    bool PrinterExists(const QString& name) const override { return !QPrinterInfo::printerInfo(name).isNull(); }

    QRectF PaperRect(const QPrinter& printer) const override { return printer.paperRect(QPrinter::DevicePixel); }
    QRectF PageRect(const QPrinter& printer) const override { return printer.pageRect(QPrinter::DevicePixel); }
    bool FullPage(const QPrinter& printer) const override { return printer.fullPage(); }
    kwvd::PrintedPages Pages(const QPrinter& printer) const override
    {
        return {printer.printRange() == QPrinter::PageRange, printer.fromPage(), printer.toPage()};
    }

    bool RunPrintDialog(QPrinter& printer, QWidget* parent, int lastPage) const override
    {
        QPrintDialog dialog(&printer, parent);
        if (lastPage > 0)
            dialog.setMinMax(1, lastPage);
        return dialog.exec() == QDialog::Accepted;
    }
    void RunPageSetupDialog(QPrinter& printer, QWidget* parent, const QString& name) const override
    {
        QPageSetupDialog dialog(&printer, parent);
        if (!name.isEmpty())
            dialog.setObjectName(name);
        dialog.exec();
    }
    void RunPreview(QPrinter& printer, QWidget* parent, const std::function<void(QPrinter&)>& paint,
                    const std::function<void(QPrintPreviewDialog&)>& run) const override
    {
        QPrintPreviewDialog dialog(&printer, parent);
        QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&paint](QPrinter* preview) {
            if (preview != nullptr)
                paint(*preview);
        });
        if (run)
            run(dialog);
        else
            dialog.exec();
    }
};

} // namespace

extern "C" const kwvd::PrintingSupport* KwvdPrintingSupport()
{
    static const QtPrinting support;
    return &support;
}
