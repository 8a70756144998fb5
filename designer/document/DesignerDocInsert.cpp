// New elements made from the Insert menu, without drawing them.

#include "designer/document/DesignerDoc.h"
#include "designer/elements/FormElement.h"
#include "platform/framework/Rect.h"

#include <vector>

BOOL CDesignerDoc::CanInsertElement(int type) const
{
    switch (type) {
    // Kinds that stand on the printed page.
    case FormElementType::Barcode:
    case FormElementType::Eraser:
    case FormElementType::Image:
    case FormElementType::Resource:
    case FormElementType::Source:
    case FormElementType::Text:
        return !IsXmlDocument();
    case FormElementType::XmlAttribute:
    case FormElementType::XmlComment:
    case FormElementType::XmlElement:
    case FormElementType::XmlInstruction:
        return IsXmlDocument();
    default:
        return TRUE;
    }
}

namespace {

std::vector<CFormElement*> ChildrenOf(CFormElement* element)
{
    std::vector<CFormElement*> children;
    ChildPosition position = element->GetFirstChildPosition();
    while (!position.IsNull())
        if (CFormElement* child = element->GetNextChild(position))
            children.push_back(child);
    return children;
}

int CountWithChildren(CFormElement* element)
{
    int count = 1;
    for (CFormElement* child : ChildrenOf(element))
        count += CountWithChildren(child);
    return count;
}

} // namespace

BOOL CDesignerDoc::KeepKindsItTakes(CFormElement* element, int* refused)
{
    if (!CanInsertElement(element->GetType())) {
        // Its children go with it.
        if (refused != nullptr)
            *refused += CountWithChildren(element);
        return FALSE;
    }
    const std::vector<CFormElement*> children = ChildrenOf(element);
    for (CFormElement* child : children)
        if (!KeepKindsItTakes(child, refused))
            DeleteElement(child, TRUE);
    return TRUE;
}

QString CDesignerDoc::DesignTypePhrase() const
{
    return IsXmlDocument() ? QStringLiteral("an XML design") : QStringLiteral("a print design");
}

CFormElement* CDesignerDoc::InsertNewElement(int type, CFormElement* anchor)
{
    if (!CanInsertElement(type))
        return nullptr;
    CDocChangeGuard guard(this);
    CFormElement* element = CreateNewElement(type, 0, kwvd::Rect(), anchor);
    if (element != nullptr) {
        SelectOnlyElement(element);
        BroadcastHint(DocumentHint::SelectionChanged, element);
    }
    return element;
}
