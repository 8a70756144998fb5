// The window rectangle as the client's profile holds it ("0010 0010 0500
// 0400"), a text anyone can edit: whatever it holds, each coordinate read
// stays within what the text form can carry, and what is read is written
// and read back unchanged.
//   window_rect_fuzz <work folder> seeds/window_rect_fuzz

#include "faxclient/ClientSettings.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const kwvd::Rect fallback(10, 10, 500, 400);
    const kwvd::Rect rect = ParseWindowRect(text, fallback);
    for (const long coordinate : {long(rect.left), long(rect.top), long(rect.right), long(rect.bottom)}) {
        if (coordinate < -999 || coordinate > 9999)
            std::abort();
    }
    if (ParseWindowRect(FormatWindowRect(rect), fallback) != rect)
        std::abort();
    return 0;
}
