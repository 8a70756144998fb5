// The short-date pattern of WIN.INI's [intl] section (sShortDate) or the
// locale, from which the client takes the order of the host's dates: any
// text gives an order or none, and a pattern whose letters are all quoted
// gives none.
//   date_pattern_fuzz <work folder> seeds/date_pattern_fuzz

#include "faxclient/Qrecord.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string pattern(reinterpret_cast<const char*>(data), size);
    (void)DateOrderOfPattern(pattern);
    std::string quoted = "'";
    for (const char c : pattern) {
        if (c != '\'')
            quoted += c;
    }
    quoted += '\'';
    if (DateOrderOfPattern(quoted) != DateOrder::None)
        std::abort();
    return 0;
}
