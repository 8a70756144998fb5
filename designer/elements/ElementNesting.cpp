#include "designer/elements/ElementNesting.h"

#include "designer/elements/FormElement.h"

#include <utility>
#include <vector>

namespace elementnesting {

int LevelOf(const CFormElement* element)
{
    int level = 0;
    for (const CFormElement* at = element; at != nullptr; at = at->GetParent()) {
        ++level;
        // A broken parent chain must not hold the caller forever.
        if (level > kMaxLevels * 4)
            break;
    }
    return level;
}

int HeightOf(const CFormElement* element)
{
    if (element == nullptr)
        return 0;
    int height = 0;
    std::vector<std::pair<const CFormElement*, int>> pending{{element, 1}};
    while (!pending.empty()) {
        const auto [at, level] = pending.back();
        pending.pop_back();
        if (level > height)
            height = level;
        ChildPosition position = at->GetFirstChildPosition();
        while (!position.IsNull())
            if (const CFormElement* child = at->GetNextChild(position))
                pending.emplace_back(child, level + 1);
    }
    return height;
}

bool Fits(const CFormElement* container, const CFormElement* child)
{
    return LevelOf(container) + HeightOf(child) <= kMaxLevels;
}

QString TooDeepText()
{
    return QStringLiteral("Elements can be nested at most %1 levels deep.").arg(kMaxLevels);
}

} // namespace elementnesting
