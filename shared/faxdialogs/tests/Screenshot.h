#pragma once
// A widget's picture saved into the build's screenshot folder, to look at.

#include <QDir>
#include <QString>
#include <QWidget>

inline bool SaveScreenshot(QWidget& widget, const QString& name)
{
    return QDir().mkpath(QStringLiteral(KWVD_SCREENSHOT_DIR))
           && widget.grab().save(QStringLiteral(KWVD_SCREENSHOT_DIR "/") + name + QStringLiteral(".png"));
}
