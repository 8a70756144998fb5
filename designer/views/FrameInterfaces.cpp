#include "designer/views/FrameInterfaces.h"

IExplorerPane::~IExplorerPane() = default;

BOOL IExplorerPane::IsSender(const void*) const
{
    return FALSE;
}

void IExplorerPane::OnTitleChanged(const QString&) {}

CFormElement* IExplorerPane::GetSelectedElement() const
{
    return nullptr;
}

IElementPropertySheet::~IElementPropertySheet() = default;

BOOL IElementPropertySheet::IsSender(const void*) const
{
    return FALSE;
}

IFindReplaceDialog::~IFindReplaceDialog() = default;
