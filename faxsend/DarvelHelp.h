#pragma once
// The library's help: a small HTML page of our own that lies beside the
// library (or, for a library loaded from elsewhere, in $KWVD_LIBRARY_PATH).
// A control's topic is its context id, "topic-<id>" in the page.

#include "platform/framework/Types.h"

#include <QString>

// Empty when the page is in neither place.
QString DarvelHelpFilePath();

// The page's contents, or the topic of a context id; a missing page or a
// desktop that cannot show it is told to the user.
void ShowDarvelHelpContents();
void ShowDarvelHelpTopic(DWORD contextId);
