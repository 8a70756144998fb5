#pragma once
// The desktop session's request to save, as the platform sends it before a
// logout: QGuiApplication::commitDataRequest with the application's own
// session manager, emitted from inside the running event loop.

#include <QCoreApplication>
#include <QGuiApplication>
#include <QObject>
#include <QSessionManager>
#include <QTimer>

#include <gtest/gtest.h>

// True when the event loop went on after the request (the request ended
// nothing); false when the request quit it, or when there is no session
// manager to send it with.
inline bool RequestSessionSaveInRunningLoop()
{
    auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    QSessionManager* manager = gui != nullptr ? gui->findChild<QSessionManager*>() : nullptr;
    if (manager == nullptr) {
        ADD_FAILURE() << "the application has no session manager";
        return false;
    }
    constexpr int kWentOn = 0x5e55;
    constexpr int kTimedOut = 0x7e55;
    // Timers of this call only: one left over must not end a later loop.
    QObject scope;
    QTimer::singleShot(0, &scope, [gui, manager, &scope] {
        emit gui->commitDataRequest(*manager);
        // Whatever the request posted runs before this.
        QTimer::singleShot(0, &scope, [] { QCoreApplication::exit(kWentOn); });
    });
    QTimer::singleShot(20000, &scope, [] { QCoreApplication::exit(kTimedOut); });
    const int code = QCoreApplication::exec();
    EXPECT_NE(code, kTimedOut) << "the request did not return";
    return code == kWentOn;
}
