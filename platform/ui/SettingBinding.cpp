#include "platform/ui/SettingBinding.h"

#include "platform/ui/DialogModel.h"

void BindSettingControl(CDialogModel& page, int controlId, const SettingBinding& binding)
{
    switch (binding.control) {
    case SettingControl::Check:
        Q_ASSERT(binding.number != nullptr);
        page.BindCheck(controlId, binding.number);
        break;
    case SettingControl::Number:
        if (binding.word != nullptr)
            page.BindUInt(controlId, binding.word, static_cast<UINT>(binding.lowest),
                          static_cast<UINT>(binding.highest));
        else
            page.BindInt(controlId, binding.number, binding.lowest, binding.highest);
        break;
    case SettingControl::Text:
        Q_ASSERT(binding.text != nullptr);
        page.BindText(controlId, binding.text, binding.maxChars);
        break;
    case SettingControl::None:
    case SettingControl::OwnControl:
        // The page binds a control of its own.
        Q_ASSERT(false);
        break;
    }
}
