#pragma once
// The property sheet over a main window, as the designer's frame owns it,
// for the desktop lane: the main window holds one field that takes what
// reaches it, and a click there gives it the activation.

#include "designer/views/pages/ui/tests/ImageKindSheetFixture.h"

#include "designer/views/pages/ui/ElementPropertySheetWnd.h"
#include "tests/support/DesktopLane.h"

#include <QLineEdit>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

class SheetOverMainWindowTest : public ImageKindSheetTest
{
protected:
    SheetOverMainWindowTest()
    {
        main->setWindowTitle(QStringLiteral("Main window"));
        auto* layout = new QVBoxLayout(main.get());
        bait = new QLineEdit(main.get());
        bait->setObjectName(QStringLiteral("main window's field"));
        layout->addWidget(bait);
        main->resize(900, 600);
        shown = CElementPropertySheetWnd::Create(nullptr, main.get());
    }
    // The sheet goes before the main window that holds its window.
    ~SheetOverMainWindowTest() override { shown.reset(); }

    // A click on the main window's field where the sheet does not cover it.
    void ClickMainWindow()
    {
        const QPoint at(bait->width() - 8, bait->height() / 2);
        ASSERT_FALSE(Window().frameGeometry().contains(bait->mapToGlobal(at))) << "the sheet covers the main window";
        ClickAsUser(bait, at);
    }

    std::unique_ptr<QWidget> main = std::make_unique<QWidget>();
    QLineEdit* bait = nullptr; // takes what reaches the main window
};
