#pragma once
// The client's help: a small HTML page of our own beside the program
// ("client-help/index.html"), shown through the help layer. A control's
// pop-up is the topic of 0x50000 + its id; a topic the page does not have
// shows the contents.

#include "platform/framework/Types.h"

#include <QString>

QString ClientHelpFilePath();
// The contents (context 0) or the topic of a context id. False, with a
// message, when the page could not be shown.
bool ShowClientHelp(DWORD context);
