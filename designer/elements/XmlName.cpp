#include "designer/elements/XmlName.h"

#include "designer/elements/FormXmlAttributeElement.h"
#include "designer/elements/FormXmlElement.h"
#include "designer/elements/FormXmlInstructionElement.h"

#include "platform/ui/MessageFormat.h"
#include "platform/ui/StringTable.h"

#include <QList>

namespace {

bool IsNameStart(char32_t c)
{
    return c == U':' || c == U'_' || (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') || (c >= 0xC0 && c <= 0xD6)
           || (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) || (c >= 0x370 && c <= 0x37D)
           || (c >= 0x37F && c <= 0x1FFF) || (c >= 0x200C && c <= 0x200D) || (c >= 0x2070 && c <= 0x218F)
           || (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) || (c >= 0xF900 && c <= 0xFDCF)
           || (c >= 0xFDF0 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0xEFFFF);
}

bool IsNameChar(char32_t c)
{
    return IsNameStart(c) || c == U'-' || c == U'.' || (c >= U'0' && c <= U'9') || c == 0xB7
           || (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}

QString CharacterText(char32_t c)
{
    return QString::fromUcs4(&c, 1);
}

} // namespace

QString XmlNameFault(const QString& name, XmlNameKind kind)
{
    if (name.isEmpty())
        return FormatResMessage(IDS_XML_NAME_EMPTY);
    if (name.size() > kXmlNameLimit)
        return FormatResMessage(IDS_XML_NAME_LENGTH, kXmlNameLimit);
    const QList<uint> characters = name.toUcs4();
    if (!IsNameStart(characters.front()))
        return FormatResMessage(IDS_XML_NAME_FIRST, name, CharacterText(characters.front()));
    for (const char32_t c : characters) {
        if (!IsNameChar(c))
            return FormatResMessage(IDS_XML_NAME_CHARACTER, name, CharacterText(c));
    }
    if (kind == XmlNameKind::Target && name.compare(QLatin1StringView("xml"), Qt::CaseInsensitive) == 0)
        return FormatResMessage(IDS_XML_NAME_RESERVED, name);
    return {};
}

QString XmlCommentFault(const QString& text)
{
    if (text.contains(QLatin1StringView("--")))
        return FormatResMessage(IDS_XML_COMMENT_HYPHENS);
    if (text.endsWith(QLatin1Char('-')))
        return FormatResMessage(IDS_XML_COMMENT_END);
    return {};
}

const QString* XmlNameOf(const CFormElement* element)
{
    if (const auto* xml = dynamic_cast<const CFormXmlElement*>(element))
        return &xml->GetName();
    if (const auto* attribute = dynamic_cast<const CFormXmlAttributeElement*>(element))
        return &attribute->GetName();
    if (const auto* instruction = dynamic_cast<const CFormXmlInstructionElement*>(element))
        return &instruction->GetName();
    return nullptr;
}

void RegisterXmlNameStrings()
{
    static constexpr StringTable::Entry kEntries[] = {
        {IDS_XML_NAME_EMPTY, "Enter a name: an XML name cannot be empty."},
        {IDS_XML_NAME_FIRST, "The XML name \"%1\" cannot begin with \"%2\". An XML name begins with a letter, "
                             "an underscore (_) or a colon (:)."},
        {IDS_XML_NAME_CHARACTER, "The XML name \"%1\" cannot hold \"%2\". An XML name holds only letters, digits, "
                                 "underscores (_), hyphens (-), periods (.) and colons (:), without spaces."},
        {IDS_XML_NAME_LENGTH, "An XML name can have at most %1 characters."},
        {IDS_XML_NAME_RESERVED, "The name \"%1\" is kept for the XML declaration. Choose another name for the "
                                "instruction."},
        {IDS_XML_COMMENT_HYPHENS, "An XML comment cannot hold two hyphens together (--)."},
        {IDS_XML_COMMENT_END, "An XML comment cannot end with a hyphen (-)."},
    };
    StringTable::Add(kEntries);
}
