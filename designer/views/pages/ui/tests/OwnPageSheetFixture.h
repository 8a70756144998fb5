#pragma once
// The shown property sheet of the element page tests on the element's own
// page, with its controls found by id and its picture saved.

#include "designer/views/pages/tests/TextKindPageFixture.h"
#include "designer/views/pages/ui/ElementPropertySheetWnd.h"
#include "designer/views/pages/ui/tests/SheetTestFrame.h"

#include <QCoreApplication>
#include <QTest>

#include <memory>

class OwnPageSheetTest : public TextKindPageTest
{
protected:
    ~OwnPageSheetTest() override { shown.reset(); }

    CElementPropertySheetWnd& Window() const { return static_cast<CElementPropertySheetWnd&>(*shown->GetWindow()); }

    // The sheet shown on the element's own page.
    QWidget* ShowOwnPage(CFormElement* element) { return ShowPage(element, 1); }

    // The sheet shown on its page of the index (0 the General page).
    QWidget* ShowPage(CFormElement* element, int index)
    {
        shown->SetElement(element);
        shown->ShowSheet();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&Window()));
        shown->SetActivePageIndex(index);
        // A view made for a shown window appears once its show is delivered.
        QCoreApplication::processEvents();
        return Window().PageView(index);
    }

    void SavePicture(const char* name) { SaveSheetPicture(Window(), name); }

    std::unique_ptr<CElementPropertySheet> shown = CElementPropertySheetWnd::Create(nullptr, nullptr);
};
