#pragma once
// The control a test drives, found as the product finds it (by its id, as
// the type asked for) and required: a missing control, or one of another
// type, fails the test that asked for it with the id, rather than a crash
// further on.

#include "platform/ui/qt/DialogBinder.h"

#include <gtest/gtest.h>

template <class Widget>
Widget* RequireDialogControl(const QWidget* view, int id)
{
    Widget* widget = view != nullptr ? FindDialogControl<Widget>(view, id) : nullptr;
    EXPECT_NE(widget, nullptr) << "control " << id;
    return widget;
}
