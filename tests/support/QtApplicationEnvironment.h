#pragma once
// One QApplication for a whole test program, made before the first test and
// gone after the last; offscreen unless the environment names a platform.
// Including this header registers it; QtApplication.h has the other classes
// and lifetimes.

#include "tests/support/QtApplication.h"

#include <QApplication>

inline const auto* const kQtApplicationEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtApplicationEnvironment<QApplication>);
