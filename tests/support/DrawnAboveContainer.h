#pragma once
// The panes and print draw the document's z-order list from its head, and
// a container covers its whole box: an element behind its container never
// shows. This names every element that lies behind its container.

#include "designer/document/DesignerDoc.h"
#include "designer/elements/FormElement.h"

#include <QString>

#include <string>
#include <unordered_map>

inline std::string ElementsDrawnUnderTheirContainer(const CDesignerDoc& doc)
{
    std::unordered_map<const CObject*, qsizetype> place;
    qsizetype at = 0;
    for (const CObject* object : doc.GetZOrderList())
        place.emplace(object, at++);
    std::string found;
    for (CObject* object : doc.GetElementList()) {
        const auto* element = static_cast<const CFormElement*>(object);
        const CFormElement* container = element->GetParent();
        if (container == nullptr)
            continue;
        const auto mine = place.find(element);
        const auto its = place.find(container);
        if (mine == place.end() || its == place.end() || mine->second > its->second)
            found += element->GetDescription().toStdString() + " (" + std::to_string(element->GetType()) + ") under "
                     + container->GetDescription().toStdString() + "; ";
    }
    return found;
}
