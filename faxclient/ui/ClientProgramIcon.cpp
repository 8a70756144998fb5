#include "faxclient/ui/ClientProgramIcon.h"

#include "platform/app/SvgPicture.h"

#include <QString>

QIcon ClientProgramIcon()
{
    // Our own engine: the one Qt finds for a ".svg" name is a plug-in,
    // looked up and loaded before the window's first paint.
    return SvgPicture(QStringLiteral(":/kwvd/program/kwvd-client.svg"));
}
