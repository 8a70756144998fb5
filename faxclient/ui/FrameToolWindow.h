#pragma once
// The frame's own small windows (the thumbnail, the message window) are
// tool windows over it. The window manager minimises them with the frame and
// the toolkit keeps that state after they were hidden; one mapped again with
// it is taken as a minimise request, and the window manager minimises the
// whole family, the restored frame too, leaving the keyboard nowhere.

class QWidget;

// window shown again, no longer minimised.
void ShowFrameToolWindow(QWidget& window);
