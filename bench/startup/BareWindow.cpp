// The floor of the start-up benchmark: the least Qt program that shows a
// main window as a user meets one, a menu and a status line (so that it
// draws text, as every program does), with the same first-paint hook and the
// same start-up treatment as the programs measured. With --empty the window
// shows nothing at all.

#include "platform/app/FirstPaintMark.h"
#include "platform/app/StartupTuning.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    kwvd::InstallFirstPaintMark();
    HoldPaintHelpersUntilFirstPaint();
    QMainWindow window;
    if (!QApplication::arguments().contains(QStringLiteral("--empty"))) {
        window.setWindowTitle(QStringLiteral("Window"));
        window.menuBar()
            ->addMenu(QStringLiteral("&File"))
            ->addAction(QStringLiteral("E&xit"), &application, &QApplication::quit);
        window.statusBar()->showMessage(QStringLiteral("Ready"));
    }
    window.resize(800, 600);
    window.show();
    return QApplication::exec();
}
