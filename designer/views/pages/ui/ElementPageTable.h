#pragma once
// The element property sheet's pages, one row per kind with a page of its
// own: the kind, its page data, the kind's update and apply, the page model
// and the view. The element asks the table for its record (through the
// sheet), the sheet for the page and the window for the view, each by the
// element's kind, so a new page is one row here. The General page and the
// "No Selection." placeholder belong to the sheet and its window.

#include "designer/views/pages/ElementPropertySheet.h"

#include <memory>
#include <span>

class CElementPropPageView;
class QWidget;

class CElementPageTable : public IElementPageTable
{
public:
    struct Row
    {
        int type; // FormElementType
        std::unique_ptr<CElementPageRecord> (*makeRecord)(CFormElement& element);
        std::unique_ptr<CElementPropPage> (*makePage)(std::unique_ptr<CElementPageRecord> record);
        CElementPropPageView* (*makeView)(CElementPropPage& page, QWidget* parent);
    };

    static const CElementPageTable& Instance();

    std::span<const Row> Rows() const;
    // The row of the kind, or null for a kind with the General page only.
    const Row* Find(int type) const;

    // ---- IElementPageTable
    std::unique_ptr<CElementPageRecord> MakeRecord(CFormElement& element) const override;
    std::unique_ptr<CElementPropPage> MakePage(std::unique_ptr<CElementPageRecord> record) const override;

    // The view of a kind's page, or null when the page is none of the table's.
    CElementPropPageView* MakeView(CElementPropPage& page, QWidget* parent) const;
};
