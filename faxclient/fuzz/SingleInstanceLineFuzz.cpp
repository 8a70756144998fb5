// What the running client reads from a peer on its instance socket: bytes
// arriving in any pieces. The verdict never changes once given (more bytes
// cannot turn a dropped peer into a request), never needs more than the
// longest line, and only the request itself brings the window forward.
//   single_instance_line_fuzz <work folder> seeds/single_instance_line_fuzz

#include "faxclient/ui/SingleInstance.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using Line = CSingleInstance::PeerLine;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    Line first = Line::Incomplete;
    for (qsizetype length = 0; length <= bytes.size(); ++length) {
        const Line line = CSingleInstance::ReadPeerLine(bytes.left(length));
        if (first != Line::Incomplete && line != first)
            std::abort();
        if (first == Line::Incomplete)
            first = line;
        if (line == Line::Incomplete && length > CSingleInstance::kLongestLine)
            std::abort();
    }
    if (first == Line::Activate && !bytes.startsWith("activate\n"))
        std::abort();
    return 0;
}
