#pragma once
// The rule a name the user gives an XML element, attribute or processing
// instruction must keep, so that the host writes well-formed XML: an XML
// Name (a letter, "_" or ":" first; then letters, digits, ".", "-", "_",
// ":" and the combining marks XML allows, non-ASCII letters included), no
// longer than the record's name field, and for an instruction not the
// name the XML declaration keeps for itself. Names read from files are
// taken as they are; only what the user types is checked.

#include "platform/framework/Types.h"

#include <QString>

inline constexpr UINT IDS_XML_NAME_EMPTY = 14401;
inline constexpr UINT IDS_XML_NAME_FIRST = 14402;     // %1 the name, %2 its first character
inline constexpr UINT IDS_XML_NAME_CHARACTER = 14403; // %1 the name, %2 the character
inline constexpr UINT IDS_XML_NAME_LENGTH = 14404;    // %1 the limit
inline constexpr UINT IDS_XML_NAME_RESERVED = 14405;  // %1 the name
inline constexpr UINT IDS_XML_COMMENT_HYPHENS = 14406;
inline constexpr UINT IDS_XML_COMMENT_END = 14407;

// The width of the record field that carries the name.
inline constexpr int kXmlNameLimit = 256;

enum class XmlNameKind {
    Element, // an element's or an attribute's name
    Target,  // a processing instruction's target
};

// The message that says which rule the name breaks, or an empty text when
// it may stand.
QString XmlNameFault(const QString& name, XmlNameKind kind = XmlNameKind::Element);

// The same for the text the user gives an XML comment: XML ends a comment
// at "--", so the text may hold no two hyphens together and may not end in
// one. Texts read from files are taken as they are.
QString XmlCommentFault(const QString& text);

class CFormElement;

// The name of an XML element, attribute or instruction; null for any other
// element.
const QString* XmlNameOf(const CFormElement* element);

// Called once at start-up (through RegisterElementClasses), and by tests.
void RegisterXmlNameStrings();
