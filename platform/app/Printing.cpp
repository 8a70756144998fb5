#include "platform/app/Printing.h"

#include "platform/framework/LibraryHandle.h"
#include "platform/ui/PromptHelpers.h"
#include "platform/ui/PromptService.h"

#include <QPrinter>

#include <string>

namespace kwvd {

namespace {

struct OpenedPrinting
{
    const PrintingSupport* support = nullptr;
    QString error;
};

OpenedPrinting OpenPrinting()
{
    OpenedPrinting opened;
    std::string reason;
    LibraryHandle module = LibraryHandle::OpenByName(std::string(Library(ByName::Printing).file),
                                                     reinterpret_cast<const void*>(&Printing), &reason);
    if (!module.IsOpen()) {
        opened.error = QString::fromStdString(reason);
        return opened;
    }
    decltype(&KwvdPrintingSupport) entry = nullptr;
    if (!module.Bind("KwvdPrintingSupport", &entry) || entry() == nullptr) {
        const std::string_view file = Library(ByName::Printing).file;
        opened.error = QStringLiteral("%1 has no printing support")
                           .arg(QString::fromLatin1(file.data(), static_cast<qsizetype>(file.size())));
        return opened;
    }
    opened.support = entry();
    // Printers and dialogs made through it may outlive any owner here.
    module.Release();
    return opened;
}

} // namespace

const PrintingSupport* Printing(QString* error)
{
    static const OpenedPrinting opened = OpenPrinting();
    if (opened.support == nullptr && error != nullptr)
        *error = opened.error;
    return opened.support;
}

std::unique_ptr<QPrinter> MakePrinterOrSayWhyNot()
{
    QString error;
    const PrintingSupport* printing = Printing(&error);
    if (printing == nullptr) {
        AfxMessageBox(QStringLiteral("Printing is not available: %1").arg(error), MB_OK | MB_ICONEXCLAMATION);
        return nullptr;
    }
    return printing->MakePrinter();
}

} // namespace kwvd
