// Fuzz target for CLIENT.DAT: each input is the file as a client (or anything
// else) may have left it in the data folder. Reading gives either all of it
// or, with message 24690 once, the defaults; what was read is written and
// reads back the same; a file that could not be read is kept as
// "CLIENT.DAT.damaged", byte for byte, by the write that follows.
//   client_data_file_fuzz -rss_limit_mb=2048 <work folder> seeds/client_data_file_fuzz

#include "faxclient/ClientData.h"
#include "faxclient/ClientStrings.h"
#include "faxclient/FaxClientClasses.h"
#include "platform/ui/PromptService.h"
#include "platform/ui/ScriptedPromptService.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

QString g_path;

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

bool SameData(const CClientData& a, const CClientData& b)
{
    if (a.userNames != b.userNames || a.sortField != b.sortField || a.sortDirection != b.sortDirection
        || a.columns.size() != b.columns.size())
        return false;
    for (size_t i = 0; i < a.columns.size(); ++i) {
        const CQCol& x = *a.columns[i];
        const CQCol& y = *b.columns[i];
        if (x.title != y.title || x.titleLength != y.titleLength || x.field != y.field || x.mask != y.mask
            || x.format != y.format || x.width != y.width || x.reserved != y.reserved || x.position != y.position)
            return false;
    }
    return true;
}

bool IsDefault(const CClientData& data)
{
    return SameData(data, CClientData());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    char folder[] = "/tmp/client_data_file_fuzz.XXXXXX";
    if (::mkdtemp(folder) == nullptr)
        std::abort();
    g_path = ClientDataPath(QString::fromLocal8Bit(folder) + u'/');
    RegisterFaxClientClasses();
    RegisterClientStrings();
    RegisterClientDataClasses();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QFile::remove(g_path + QStringLiteral(".damaged"));
    {
        QFile file(g_path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(input) != input.size())
            std::abort();
    }
    auto prompts = std::make_shared<ScriptedPromptService>();
    const std::shared_ptr<PromptService> previous = SetPrompts(prompts);

    ClientDataFile file;
    CClientData read;
    read.sortField = 99; // the defaults must come back after a failure
    file.Load(g_path, read);
    const bool failed = !prompts->Recorded().empty();
    if (prompts->Recorded().size() > 1)
        Fail("more than one message for one read");
    if (failed && !IsDefault(read))
        Fail("a failed read left something other than the defaults");

    if (!file.Store(g_path, read))
        Fail("the file could not be written");
    if (failed != QFile::exists(g_path + QStringLiteral(".damaged")))
        Fail("a damaged file was not kept, or a good one was");
    if (failed && ReadFile(g_path + QStringLiteral(".damaged")) != input)
        Fail("the kept file differs from the one read");
    if (prompts->Recorded().size() > 1)
        Fail("keeping the damaged file told the user again");

    CClientData again;
    file.Load(g_path, again);
    if (!SameData(again, read))
        Fail("what was written does not read back the same");
    if (prompts->Recorded().size() > 1)
        Fail("the file written could not be read");
    SetPrompts(previous);
    return 0;
}
