// Fuzz target for profile files: each input is a WIN.INI as a user or
// another program may have left it. It must write out unchanged; a value
// written must read back, the file still read as it did everywhere else.
//   ini_file_fuzz -rss_limit_mb=2048 <work folder> seeds/ini_file_fuzz

#include "platform/registry/IniFile.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void Fail(const char* what, const QByteArray& bytes)
{
    std::fprintf(stderr, "%s\nfile: %s\n", what, bytes.toPercentEncoding().constData());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    kwvd::IniFile ini;
    ini.FromBytes(input);
    if (ini.ToBytes() != input)
        Fail("the file did not write out as it was read", input);

    // Values beside the one written keep what they read.
    const QByteArray shortDate = ini.Value("intl", "sShortDate", "<none>");
    const QByteArray port = ini.Value("Ports", "LPT1:", "<none>");
    const bool hadDate = ini.HasValue("INTL", "sdate");
    if (!ini.SetValue("intl", "sDate", "-"))
        Fail("a plain value was refused", input);
    if (ini.Value("intl", "sDate") != "-")
        Fail("the value written did not read back", ini.ToBytes());

    kwvd::IniFile again;
    again.FromBytes(ini.ToBytes());
    if (again.Value("intl", "sDate") != "-" || again.Value("intl", "sShortDate", "<none>") != shortDate
        || again.Value("Ports", "LPT1:", "<none>") != port)
        Fail("the file written did not read as expected", ini.ToBytes());
    // A key that was there keeps its line: the file grows only for a new one.
    if (hadDate && ini.ToBytes().size() > input.size() + 1)
        Fail("an existing key gained a line", ini.ToBytes());
    return 0;
}
