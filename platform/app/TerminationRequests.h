#pragma once
// A logout, a shutdown or a plain kill asks a program to end with SIGTERM
// (SIGHUP when its terminal goes). Left to the default the process dies at
// once, without the exit steps that write what the user changed. Routed
// here, the signal only writes a byte to a pipe; the event loop reads it and
// calls the program's handler, which ends the program as closing its main
// window would.
//
// The desktop session asks otherwise before it ends: first that each program
// save what it keeps, while the logout may still be cancelled. That request
// ends nothing; the end, when the session does end, comes on its own.

#include <functional>

class QObject;

// What a second signal does while the first is being handled.
enum class SecondRequest {
    // Ends the process at once, as the signal's default does, whatever the
    // first left running: the user asked twice.
    EndsAtOnce,
    // Nothing: the first is on its way through the exit steps, which a
    // handler that asks nothing cannot keep waiting, and which a second
    // request must not cut short.
    JoinsTheFirst,
};

// Installs the handler for the program's life; call once, after the
// application object exists. The handler runs once.
void RouteTerminationRequests(std::function<void()> handler, SecondRequest second = SecondRequest::EndsAtOnce);

// Whether a request was taken (the handler has run). A request that came
// while a start-up box ran its own loop closed that box; the start checks
// this when it returns and ends instead of going on.
bool TerminationRequested();

// Installs save for the life of context (the program's main window): it
// runs at each save request of the session and writes what the exit steps
// would write, without closing anything. Call after the application object
// exists.
void RouteSessionSaveRequests(QObject* context, std::function<void()> save);

// Closes the open modal windows, innermost first, as Escape would: what a
// handler does before it ends the program. A dialog that refuses to close
// without an answer ends unanswered; any other window that refuses stays.
void CloseModalWindows();
