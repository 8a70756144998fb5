#pragma once
// What a program does between its start and its first painted main window,
// tuned for that stretch: a call for a program's main function that changes
// nothing of what the program does, only what its start costs.

// Qt's raster engine hands a fill or blend of more than about a hundred
// rows to helper threads of the global thread pool and waits for them. The
// first such fills of a program come in its first paint, and there the pool
// starts a new thread for each band: more time goes into starting threads
// than the bands save. Until the first main window has been painted the
// pool keeps to one thread; after that pass it gets back the size it had.
// Call once, after the application object exists and before the main
// window is shown.
void HoldPaintHelpersUntilFirstPaint();
