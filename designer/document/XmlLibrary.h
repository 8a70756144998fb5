#pragma once
// libxml2, opened by name at the first XML file imported or answer read, so
// that the designer does not map it at every start: its entry points bound
// once and kept for the life of the process.

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xpath.h>

#include <QString>

struct XmlLibrary
{
    decltype(&::xmlReadMemory) readMemory = nullptr;
    decltype(&::xmlFreeDoc) freeDoc = nullptr;
    decltype(&::xmlNodeGetContent) nodeGetContent = nullptr;
    decltype(&::xmlSearchNs) searchNs = nullptr;
    decltype(&::xmlFindCharEncodingHandler) findCharEncodingHandler = nullptr;
    decltype(&::xmlCharEncCloseFunc) charEncCloseFunc = nullptr;
    decltype(&::xmlXPathNewContext) xpathNewContext = nullptr;
    decltype(&::xmlXPathEval) xpathEval = nullptr;
    decltype(&::xmlXPathFreeContext) xpathFreeContext = nullptr;
    decltype(&::xmlXPathFreeObject) xpathFreeObject = nullptr;
    decltype(&::xmlNewParserCtxt) newParserCtxt = nullptr;
    decltype(&::xmlCtxtReadMemory) ctxtReadMemory = nullptr;
    decltype(&::xmlCtxtGetLastError) ctxtGetLastError = nullptr;
    decltype(&::xmlFreeParserCtxt) freeParserCtxt = nullptr;
    // The library's own deallocator, for the text it hands out.
    xmlFreeFunc free = nullptr;
};

// The library, loaded and initialised at the first call; null when it cannot
// be loaded, and then *error, when given, says why.
const XmlLibrary* Xml(QString* error = nullptr);

// What the designer reads of a tree without a call into the library.
bool XmlNamesEqual(const xmlChar* a, const xmlChar* b);
xmlNode* XmlRootElement(const xmlDoc* document);
