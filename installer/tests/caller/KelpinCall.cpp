// kelpin-call: calls one export of libKelpin.so as an installer does. It
// loads the library by name, builds a variable block from NAME=VALUE
// arguments, calls the export and prints its result and every variable.
//
//   kelpin-call [--library PATH] [--capacity N] [--name-width N]
//               [--value-width N] [--parameter TEXT] EXPORT [NAME=VALUE...]
//
// Without --library the library is looked for beside this program, then in
// $KWVD_LIBRARY_PATH. Output: "result=N", then "NAME=VALUE" per variable in
// table order; a line break inside a value goes on in a line starting with
// a tab. Exit status 0 when the export was called, 2 otherwise.

#include "installer/InstallerVariableBlock.h"
#include "tests/support/LibraryByName.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

int Usage(const char* why)
{
    std::fprintf(stderr,
                 "kelpin-call: %s\nusage: kelpin-call [--library PATH] [--capacity N] [--name-width N] "
                 "[--value-width N] [--parameter TEXT] EXPORT [NAME=VALUE...]\n",
                 why);
    return 2;
}

bool Number(const char* text, std::uint32_t* value)
{
    char* end = nullptr;
    const unsigned long parsed = std::strtoul(text, &end, 10);
    if (!*text || *end || parsed > 65536)
        return false;
    *value = static_cast<std::uint32_t>(parsed);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    std::string library;
    std::string parameter;
    std::uint32_t capacity = 32;
    std::uint32_t nameWidth = 32;
    std::uint32_t valueWidth = 260;
    int i = 1;
    for (; i < argc && std::strncmp(argv[i], "--", 2) == 0; ++i) {
        const std::string option = argv[i];
        if (i + 1 >= argc)
            return Usage(("no value for " + option).c_str());
        const char* value = argv[++i];
        if (option == "--library")
            library = value;
        else if (option == "--parameter")
            parameter = value;
        else if (option == "--capacity"      ? !Number(value, &capacity)
                 : option == "--name-width"  ? !Number(value, &nameWidth)
                 : option == "--value-width" ? !Number(value, &valueWidth)
                                             : true)
            return Usage(("bad option " + option).c_str());
    }
    if (i >= argc)
        return Usage("no export named");
    const char* exportName = argv[i++];

    std::vector<char> names(std::size_t(capacity) * nameWidth + 1, '\0');
    std::vector<char> values(std::size_t(capacity) * valueWidth + 1, '\0');
    InstallerVariableBlock block{};
    block.capacity = capacity;
    block.nameSlotWidth = nameWidth;
    block.valueSlotWidth = valueWidth;
    block.names = names.data();
    block.values = values.data();
    block.parameter = parameter.data();
    for (; i < argc; ++i) {
        const char* equals = std::strchr(argv[i], '=');
        if (!equals)
            return Usage("a variable is NAME=VALUE");
        const std::string name = '%' + std::string(argv[i], static_cast<std::size_t>(equals - argv[i])) + '%';
        const std::string value = equals + 1;
        if (block.count >= capacity || name.size() >= nameWidth || value.size() >= valueWidth)
            return Usage("the variables do not fit the table");
        std::memcpy(names.data() + std::size_t(block.count) * nameWidth, name.c_str(), name.size() + 1);
        std::memcpy(values.data() + std::size_t(block.count) * valueWidth, value.c_str(), value.size() + 1);
        ++block.count;
    }

    void* kelpin = LoadLibraryByName("libKelpin.so", library);
    if (!kelpin) {
        std::fprintf(stderr, "kelpin-call: libKelpin.so not loaded: %s\n", ::dlerror());
        return 2;
    }
    const auto entry = reinterpret_cast<KelpinExport>(::dlsym(kelpin, exportName));
    if (!entry) {
        std::fprintf(stderr, "kelpin-call: libKelpin.so has no export %s\n", exportName);
        return 2;
    }
    const int result = entry(&block);
    std::printf("result=%d\n", result);
    for (std::uint32_t slot = 0; slot < block.count && slot < capacity; ++slot) {
        const std::string name(names.data() + std::size_t(slot) * nameWidth,
                               strnlen(names.data() + std::size_t(slot) * nameWidth, nameWidth));
        const std::string value(values.data() + std::size_t(slot) * valueWidth,
                                strnlen(values.data() + std::size_t(slot) * valueWidth, valueWidth));
        const bool percent = name.size() >= 2 && name.front() == '%' && name.back() == '%';
        std::string shown;
        for (const char c : value) {
            shown += c;
            if (c == '\n')
                shown += '\t';
        }
        std::printf("%s=%s\n", percent ? name.substr(1, name.size() - 2).c_str() : name.c_str(), shown.c_str());
    }
    ::dlclose(kelpin);
    return 0;
}
