#pragma once
// What the conversation's own source files share; not for its callers.

#include "platform/framework/Cp1252.h"

#include <QLoggingCategory>
#include <QString>

#include <string>

Q_DECLARE_LOGGING_CATEGORY(lcHostConversation)

namespace faxhost {

inline std::string Narrow(const QString& text)
{
    return kwvd::ToCp1252(text);
}

} // namespace faxhost
