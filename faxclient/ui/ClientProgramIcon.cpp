#include "faxclient/ui/ClientProgramIcon.h"

#include <QString>

QIcon ClientProgramIcon()
{
    return QIcon(QStringLiteral(":/kwvd/program/kwvd-client.svg"));
}
