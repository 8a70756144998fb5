#include "faxclient/ui/FrameToolWindow.h"

#include <QWidget>
#include <QWindow>

void ShowFrameToolWindow(QWidget& window)
{
    if (window.windowState() & Qt::WindowMinimized)
        window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    // The native window may hold the state when the widget no longer does.
    if (QWindow* handle = window.windowHandle(); handle != nullptr && (handle->windowStates() & Qt::WindowMinimized))
        handle->setWindowStates(handle->windowStates() & ~Qt::WindowMinimized);
    window.show();
}
