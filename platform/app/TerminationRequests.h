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
// application object exists. A second signal while the first is handled
// changes nothing.
void RouteTerminationRequests(std::function<void()> handler);
