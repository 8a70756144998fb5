#include "installer/InstallerVariables.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace kwvd::installer {

namespace {

// The slots the table says are in use, never more than it can hold.
std::uint32_t SlotsInUse(const InstallerVariableBlock* block)
{
    return std::min(block->count, block->capacity);
}

bool Usable(const InstallerVariableBlock* block)
{
    return block && block->names && block->values && block->nameSlotWidth > 0 && block->valueSlotWidth > 0;
}

// A slot's text: up to its NUL, or the whole slot when it has none.
std::string_view SlotText(const char* slot, std::uint32_t width)
{
    const void* end = std::memchr(slot, '\0', width);
    return {slot, end ? static_cast<std::size_t>(static_cast<const char*>(end) - slot) : width};
}

std::optional<std::uint32_t> FindSlot(const InstallerVariableBlock* block, std::string_view name)
{
    const std::string stored = '%' + std::string(name) + '%';
    for (std::uint32_t i = 0; i < SlotsInUse(block); ++i) {
        if (SlotText(block->names + std::size_t(i) * block->nameSlotWidth, block->nameSlotWidth) == stored)
            return i;
    }
    return std::nullopt;
}

void CopyIntoSlot(char* slot, std::uint32_t width, std::string_view text)
{
    const std::size_t length = std::min<std::size_t>(text.size(), width - 1);
    std::memcpy(slot, text.data(), length);
    slot[length] = '\0';
}

} // namespace

std::string GetInstallerVariable(const InstallerVariableBlock* block, std::string_view name)
{
    if (!Usable(block))
        return {};
    const auto slot = FindSlot(block, name);
    if (!slot)
        return {};
    return std::string(SlotText(block->values + std::size_t(*slot) * block->valueSlotWidth, block->valueSlotWidth));
}

void SetInstallerVariable(InstallerVariableBlock* block, std::string_view name, std::string_view value)
{
    if (!Usable(block))
        return;
    std::optional<std::uint32_t> slot = FindSlot(block, name);
    if (!slot) {
        const std::uint32_t used = SlotsInUse(block);
        // "%" + name + "%" and the NUL must fit: a cut name would be another
        // variable's.
        if (used >= block->capacity || name.size() + 3 > block->nameSlotWidth)
            return;
        CopyIntoSlot(block->names + std::size_t(used) * block->nameSlotWidth, block->nameSlotWidth,
                     '%' + std::string(name) + '%');
        block->count = used + 1;
        slot = used;
    }
    CopyIntoSlot(block->values + std::size_t(*slot) * block->valueSlotWidth, block->valueSlotWidth, value);
}

} // namespace kwvd::installer
