// WIN.INI as other programs and people leave it, read for the ports of its
// [Ports] section: every key found is a trimmed, non-empty text of one line
// that the bytes hold, and none is found in a file without the section.
//   ini_ports_fuzz <work folder> seeds/ini_ports_fuzz

#include "platform/spooler/SpoolerStore.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace kwvd::spooler;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    std::vector<std::string> ports;
    AppendIniSectionKeys(bytes, "Ports", &ports);
    for (const std::string& port : ports) {
        const QByteArray key = QByteArray::fromStdString(port);
        if (key.isEmpty() || key != key.trimmed() || key.contains('\n') || !bytes.contains(key))
            std::abort();
    }
    if (!ports.empty() && !bytes.toLower().contains("ports"))
        std::abort();
    return 0;
}
