#pragma once
// What a program does between its start and its first painted main window,
// tuned for that stretch: calls for a program's main function that change
// nothing of what the program does, only what its start costs.
//
// One watch sees that first paint: the first paint of a main window (a
// QMainWindow) after the watch was set; what waits for it runs once that
// pass of the event loop is over, when the window's children have painted
// too. A run that shows no main window (one that prints and ends) says so,
// and an event loop that ends first ends the wait too: nothing stays held.

#include <functional>

// Runs `run` once, with painted true after the first paint of a main window,
// or with painted false when FirstPaintWillNotCome is called or the event
// loop is ending before such a paint. Needs the application object.
void AfterFirstPaint(std::function<void(bool painted)> run);

// Said by a start that will paint no main window: every wait on the first
// paint ends now (painted false). Nothing when nothing waits.
void FirstPaintWillNotCome();

// Qt's raster engine hands a fill or blend of more than about a hundred
// rows to helper threads of the global thread pool and waits for them. The
// first such fills of a program come in its first paint, and there the pool
// starts a new thread for each band: more time goes into starting threads
// than the bands save. Until the first paint the pool keeps to one thread;
// then it gets back the size it had. Call once, after the application
// object exists and before the main window is shown.
void HoldPaintHelpersUntilFirstPaint();
