#pragma once
// What the sources of several element kinds share: the WVD schema they
// write, the length of a description made from an element's text, and the
// element colour table of the preferences.

#include "designer/elements/FormElement.h"
#include "designer/preferences/Preferences.h"
#include "platform/framework/Types.h"

namespace element_kinds {

// The schema an element writes when the archive asks for the current one.
inline constexpr UINT kCurrentSchema = 20;
// A description taken from an element's text is cut to this length.
inline constexpr int kDescriptionLength = 50;
// The last index of the preferences' element colour table.
inline constexpr int kLastColourIndex = 77;

// The colour the preferences give an element kind.
inline COLORREF TableColour(int type)
{
    return Preferences().GetElementColour(type - FormElementType::Address);
}

} // namespace element_kinds
