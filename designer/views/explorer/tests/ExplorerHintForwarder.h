#pragma once
// The main frame's part between the document and the explorer pane under
// test: every hint goes on to the pane unless the pane announced it itself,
// and all are recorded (a selection heard is what the property sheet is
// given).

#include "designer/views/explorer/ExplorerPane.h"
#include "tests/support/HintRecorder.h"

#include <vector>

class ExplorerHintForwarder : public HintRecorder
{
public:
    CExplorerPane* pane = nullptr;

    void OnDocumentChanged(LPARAM hint, const void* sender, CObject* element) override
    {
        HintRecorder::OnDocumentChanged(hint, sender, element);
        if (pane != nullptr && !pane->IsSender(sender))
            pane->OnDocumentHint(element, hint);
    }

    std::vector<const CObject*> SheetElements() const { return ElementsOf(DocumentHint::SelectionChanged); }
};
