#pragma once
// What a program does between its start and its first painted main window,
// tuned for that stretch. Both calls are for a program's main function;
// neither changes what the program does, only what its start costs.

// The start allocates a few megabytes: many small pieces, and images of a
// window's size (the backing stores, the splash picture). Taken one page at
// a time each new page costs a fault, which dominates on a virtual machine
// whose page tables the hypervisor keeps. This grows the heap once, from a
// large-page boundary, and asks the kernel for large pages there, and keeps
// images of up to 32 MB in the heap instead of a mapping of their own (where
// the allocator's own adjustment would bring them after its first large
// free anyway). Without large pages in the kernel, or with a sanitizer's
// allocator, nothing changes but where images lie. Call first thing in
// main, before the application object and before any other thread starts.
void PrepareStartupHeap();

// Qt's raster engine hands a fill or blend of more than about a hundred
// rows to helper threads of the global thread pool and waits for them. The
// first such fills of a program come in its first paint, and there the pool
// starts a new thread for each band: more time goes into starting threads
// than the bands save. Until the first main window has been painted the
// pool keeps to one thread; after that pass it gets back the size it had.
// Call once, after the application object exists and before the main
// window is shown.
void HoldPaintHelpersUntilFirstPaint();
