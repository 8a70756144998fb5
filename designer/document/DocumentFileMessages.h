#pragma once
// Messages the readers of the document's files (WVD and JVX) share.

#include "platform/ui/MessageFormat.h"

#include <QString>

inline QString ErrorReadingFileMessage(const QString& path)
{
    return FormatMessageText(QStringLiteral("Error reading file: %1."), path);
}
