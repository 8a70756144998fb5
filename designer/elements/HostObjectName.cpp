#include "designer/elements/HostObjectName.h"

#include "platform/ui/MessageFormat.h"
#include "platform/ui/StringTable.h"

namespace {

bool IsNational(QChar c)
{
    return c == u'$' || c == u'#' || c == u'@';
}

bool IsLetter(QChar c)
{
    const QChar upper = c.toUpper();
    return upper >= u'A' && upper <= u'Z';
}

bool IsNameStart(QChar c)
{
    return IsLetter(c) || IsNational(c);
}

bool IsNameChar(QChar c)
{
    return IsNameStart(c) || (c >= u'0' && c <= u'9') || c == u'_' || c == u'.';
}

QString CharacterText(QChar c)
{
    return c == u' ' ? QStringLiteral("a space") : QString(c);
}

} // namespace

QString HostObjectNameFault(const QString& name)
{
    if (name.isEmpty())
        return FormatResMessage(IDS_HOST_NAME_EMPTY);
    if (name.size() > kHostObjectNameLimit)
        return FormatResMessage(IDS_HOST_NAME_LENGTH, kHostObjectNameLimit);
    if (!IsNameStart(name.front()))
        return FormatResMessage(IDS_HOST_NAME_FIRST, name, CharacterText(name.front()));
    for (const QChar c : name)
        if (!IsNameChar(c))
            return FormatResMessage(IDS_HOST_NAME_CHARACTER, name, CharacterText(c));
    return {};
}

QString HostLibraryNameFault(const QString& name)
{
    for (const QLatin1StringView special : {QLatin1StringView("*LIBL"), QLatin1StringView("*CURLIB")})
        if (name.compare(special, Qt::CaseInsensitive) == 0)
            return {};
    return HostObjectNameFault(name);
}

void RegisterHostObjectNameStrings()
{
    static constexpr StringTable::Entry kEntries[] = {
        {IDS_HOST_NAME_EMPTY, "Enter a name: the host cannot find an object without one."},
        {IDS_HOST_NAME_FIRST, "The name \"%1\" cannot begin with \"%2\". A host name begins with a letter, "
                              "$, # or @."},
        {IDS_HOST_NAME_CHARACTER, "The name \"%1\" cannot hold \"%2\". A host name holds only letters, digits, "
                                  "$, #, @, underscores (_) and periods (.), without spaces."},
        {IDS_HOST_NAME_LENGTH, "A host name can have at most %1 characters."},
    };
    StringTable::Add(kEntries);
}
