#pragma once
// A logout, a shutdown or a plain kill asks a program to end with SIGTERM
// (SIGHUP when its terminal goes). Left to the default the process dies at
// once, without the exit steps that write what the user changed. Routed
// here, the signal only writes a byte to a pipe; the event loop reads it and
// calls the program's handler, which ends the program as closing its main
// window would. The desktop session's own request (a logout that asks the
// program to save) goes to the same handler.

#include <functional>

// Installs the handler for the program's life; call once, after the
// application object exists. The handler runs once. A second signal after
// the first ends the process at once, as the signal's default does,
// whatever the first left running: the user asked twice.
void RouteTerminationRequests(std::function<void()> handler);

// Whether a request was taken (the handler has run). A request that came
// while a start-up box ran its own loop closed that box; the start checks
// this when it returns and ends instead of going on.
bool TerminationRequested();

// Closes the open modal windows, innermost first, as Escape would: what a
// handler does before it ends the program. One that refuses stays.
void CloseModalWindows();
