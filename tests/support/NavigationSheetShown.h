#pragma once
// A navigation sheet (platform/app/NavigationSheet.h) as the user first sees
// it: shown on its first page, at the size that page needs, a size it keeps
// once its events have run. A sheet that grows a moment after it is mapped
// moves its fields from under the user's pointer; and a page's controls are
// enabled as its values say from the moment they are seen.

#include "platform/app/NavigationSheet.h"
#include "tests/support/DialogControlFinder.h"
#include "tests/support/DialogSteps.h"

#include <QCoreApplication>
#include <QListWidget>
#include <QRect>
#include <QScreen>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

// Wholly on the screen it is shown on, buttons and all (the offscreen
// screen is a small one).
inline void ExpectWithinTheScreen(const CNavigationSheet& sheet)
{
    const QRect screen = sheet.screen()->availableGeometry();
    EXPECT_LE(sheet.width(), screen.width()) << "on a screen of " << screen.width() << "x" << screen.height();
    EXPECT_LE(sheet.height(), screen.height()) << "on a screen of " << screen.width() << "x" << screen.height();
}

inline void ExpectShownAtTheSizeOfItsFirstPage(CNavigationSheet& sheet)
{
    ASSERT_GT(sheet.GetPageCount(), 0);
    sheet.show();
    const QSize shown = sheet.size();
    QWidget* view = sheet.GetPageView(0);
    ASSERT_NE(view, nullptr) << "the sheet was shown without its first page";
    EXPECT_EQ(sheet.GetActiveIndex(), 0);
    const QSize needed = view->minimumSizeHint();
    EXPECT_GE(shown.width(), needed.width() + sheet.NavigationList()->width())
        << "shown " << shown.width() << " wide for a page of " << needed.width();
    EXPECT_GE(shown.height(), needed.height())
        << "shown " << shown.height() << " high for a page of " << needed.height();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(sheet.size(), shown) << "the sheet changed its size after it was shown: " << sheet.width() << "x"
                                   << sheet.height() << " from " << shown.width() << "x" << shown.height();
    ExpectWithinTheScreen(sheet);
}

// The page chosen in the shown sheet's list with the mouse: each control
// (by id) enabled or not as given.
inline void ExpectPageEnabledAs(CNavigationSheet& sheet, int page, const std::vector<std::pair<int, bool>>& enabled)
{
    ClickRow(sheet.NavigationList(), page);
    ASSERT_EQ(sheet.GetActiveIndex(), page);
    for (const auto& [id, on] : enabled) {
        const QWidget* control = RequireDialogControl<QWidget>(sheet.GetPageView(page), id);
        if (control != nullptr) {
            EXPECT_EQ(control->isEnabled(), on) << "control " << id << " of page " << page;
        }
    }
    ExpectWithinTheScreen(sheet);
}
