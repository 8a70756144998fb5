#pragma once
// The Qt application object of a test program, of the class the program needs:
// QCoreApplication for an event loop only, QGuiApplication for fonts, images and
// the clipboard, QApplication for windows. GUI ones run offscreen unless the
// environment names a platform. An application already there is always used;
// a second is never made.
//
// Three lifetimes: QtApplicationEnvironment<App> for the whole program (made
// before the first test, gone after the last; QtApplicationEnvironment.h
// registers the QApplication one), EnsureQtApplication<App>() from the first
// test that needs one to the end of the run (for programs whose earlier tests
// must run without one), and QtApplicationScope<App> for one test.

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <memory>
#include <type_traits>

namespace qt_application_detail {

inline int argc = 1;
inline char name[] = "kwvd_tests";
inline char* argv[] = {name, nullptr};

template <class Application>
Application* Make()
{
    if constexpr (!std::is_same_v<Application, QCoreApplication>) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    return new Application(argc, argv);
}

} // namespace qt_application_detail

template <class Application>
class QtApplicationScope
{
public:
    QtApplicationScope()
    {
        if (QCoreApplication::instance() == nullptr)
            m_app.reset(qt_application_detail::Make<Application>());
    }
    QtApplicationScope(const QtApplicationScope&) = delete;
    QtApplicationScope& operator=(const QtApplicationScope&) = delete;

private:
    std::unique_ptr<QCoreApplication> m_app;
};

template <class Application>
void EnsureQtApplication()
{
    // Never deleted, as a program's own lives until exit: windows and fonts
    // made by the tests may still refer to it when statics are torn down.
    if (QCoreApplication::instance() == nullptr)
        qt_application_detail::Make<Application>();
}

template <class Application>
class QtApplicationEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { m_scope = std::make_unique<QtApplicationScope<Application>>(); }
    void TearDown() override { m_scope.reset(); }

private:
    std::unique_ptr<QtApplicationScope<Application>> m_scope;
};
