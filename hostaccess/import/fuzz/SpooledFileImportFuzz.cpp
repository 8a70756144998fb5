// Fuzz target for a spooled file of the emulated host as another process
// leaves it, read the way Merrow2 imports it: the bytes up to the first 0 are
// its attributes file (<number>.json), the rest its data (<number>.SPLF). The
// select dialog lists the queue, sorts it by every column and takes the file;
// the import then reads its attributes and its pages. Nothing may crash, and
// no more pages come back than the dialog asked for.
//   spooled_file_import_fuzz -rss_limit_mb=2048 -malloc_limit_mb=512 <work folder> seeds/spooled_file_import_fuzz

#include "hostaccess/import/SelSpooledFileDialog.h"
#include "hostaccess/import/SpooledFileImport.h"
#include "platform/clientaccess/HostSetup.h"
#include "platform/clientaccess/OutputQueues.h"
#include "platform/ui/PromptService.h"
#include "platform/ui/ScriptedPromptService.h"
#include "tests/fuzz/FuzzSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

using namespace kwvd::clientaccess;

namespace {

const QString kSystem = QStringLiteral("KWVDSYS");
const QString kLibrary = QStringLiteral("KWVD");
const QString kQueue = QStringLiteral("QPRINT");

void Fail(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

void Replace(const QString& path, const char* data, std::size_t size)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(data, static_cast<qint64>(size)) != static_cast<qint64>(size))
        Fail("cannot write into the queue folder");
}

void SetUpHost()
{
    const QDir scratch = kwvd::fuzz::ScratchFolder();
    qputenv("KWVD_EMUHOST", scratch.filePath(QStringLiteral("host")).toLocal8Bit());
    qputenv("KWVD_REGISTRY_DIR", scratch.filePath(QStringLiteral("registry")).toLocal8Bit());
    HostSystem system;
    system.name = kSystem;
    system.ccsid = 285;
    system.userId = QStringLiteral("FUZZER");
    QString error;
    if (!AddSystem(system, true, &error) || !AddLibrary(kSystem, kLibrary, &error)
        || !AddOutputQueue(kSystem, kLibrary, kQueue, &error))
        Fail(qPrintable(error));
}

void FreePages(SpooledPageList& pages)
{
    for (CObject* page : pages)
        delete page;
    pages.RemoveAll();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication application(*argc, *argv);
    SetUpHost();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    SetPrompts(std::make_shared<ScriptedPromptService>());
    const char* bytes = reinterpret_cast<const char*>(data);
    const void* end = std::memchr(bytes, 0, size);
    const std::size_t attributesSize = end ? static_cast<const char*>(end) - bytes : size;
    const std::size_t dataAt = std::min(attributesSize + 1, size);

    QDir folder(OutputQueueFolder(kSystem, kLibrary, kQueue));
    for (const QString& name : folder.entryList({QStringLiteral("0*")}, QDir::Files))
        folder.remove(name);
    Replace(folder.filePath(QStringLiteral("000001.json")), bytes, attributesSize);
    Replace(folder.filePath(QStringLiteral("000001.SPLF")), bytes + dataAt, size - dataAt);

    CSelSpooledFileDialog dialog;
    dialog.system = kSystem;
    dialog.outputQueue = kQueue;
    dialog.library = kLibrary;
    dialog.maximumPages = 3;
    dialog.OnInitDialog();
    dialog.RefreshList();
    if (dialog.Rows().empty())
        return 0;
    for (int column = 0; column < CSelSpooledFileDialog::kColumnCount; ++column)
        dialog.SortByColumn(column);
    dialog.OnOK(0, 0);
    if (dialog.GetChosenObject() == 0)
        return 0;
    SpooledFileIdentity identity;
    ReadSpooledFileAttributes(dialog.Host(), dialog.GetChosenObject(), identity, dialog.GetDateSettings());
    SpooledPageList pages;
    ImportSpooledFile(dialog, &pages);
    if (pages.GetCount() > dialog.maximumPages)
        Fail("more pages than the dialog asked for");
    FreePages(pages);
    return 0;
}
