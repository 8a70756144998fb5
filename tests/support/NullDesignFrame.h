#pragma once
// A frame for panes under test that does nothing and answers as a frame
// without explorer, sheet or settings: the Select tool, no anchor, no layout
// key. A test that checks what a pane asks derives from it and records only
// those calls.

#include "designer/views/DesignFrame.h"

class NullDesignFrame : public IDesignFrame
{
public:
    int GetCurrentTool() const override { return DrawingTool::Select; }
    void ResetToolUnlessLocked() override {}
    CFormElement* GetAnchorElement() const override { return nullptr; }
    BOOL IsPropertySheetShown() const override { return FALSE; }
    void ShowPropertySheet() override {}
    void RefreshPropertySheet() override {}
    BOOL ExecuteCommand(UINT) override { return FALSE; }
    std::optional<kwvd::RegistryKey> OpenLayoutKey(const QString&, bool) override { return std::nullopt; }
    void OnPaneActivated(CDesignView*) override {}
};
