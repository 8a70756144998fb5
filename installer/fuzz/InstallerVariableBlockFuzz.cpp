// The installer's table of variables, laid out as any installer might: slot
// widths, capacity and count from the input, slots filled with its bytes,
// without NULs where it says so. Reading and writing must stay inside the
// slots given, never count past the capacity, and a value set must read
// back as far as its slot holds it.

#include "installer/InstallerVariables.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

using namespace kwvd::installer;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 4)
        return 0;
    const std::uint32_t capacity = data[0] % 9;
    const std::uint32_t nameWidth = data[1] % 40;
    const std::uint32_t valueWidth = data[2] % 80;
    const std::uint32_t count = capacity == 0 ? 0 : data[3] % (capacity + 1);
    data += 4;
    size -= 4;

    // Exactly the slots the block names, so a sanitizer sees any step out.
    std::vector<char> names(static_cast<size_t>(capacity) * nameWidth);
    std::vector<char> values(static_cast<size_t>(capacity) * valueWidth);
    size_t used = 0;
    for (char& c : names)
        c = used < size ? static_cast<char>(data[used++]) : '\0';
    for (char& c : values)
        c = used < size ? static_cast<char>(data[used++]) : '\0';
    const std::string text(reinterpret_cast<const char*>(data + used), size - used);

    InstallerVariableBlock block{};
    block.capacity = capacity;
    block.nameSlotWidth = nameWidth;
    block.valueSlotWidth = valueWidth;
    block.count = count;
    block.names = names.empty() ? nullptr : names.data();
    block.values = values.empty() ? nullptr : values.data();

    for (const char* name : {"DRIVER_NAME", "PRINTER_PATH", "DLLERROR", "SPLIT_PATH"})
        (void)GetInstallerVariable(&block, name);
    const std::string name = text.substr(0, text.size() / 2);
    const std::string value = text.substr(text.size() / 2);
    SetInstallerVariable(&block, name, value);
    SetInstallerVariable(&block, std::string(kDllError), value);
    if (block.count > block.capacity)
        std::abort();
    const std::string back = GetInstallerVariable(&block, std::string(kDllError));
    // What fits is kept: the value up to its slot, never another text.
    if (back.size() > value.size() || value.compare(0, back.size(), back) != 0)
        std::abort();
    return 0;
}
