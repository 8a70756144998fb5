#include "designer/document/XmlLibrary.h"

#include "platform/framework/LibraryHandle.h"

#include <cstring>
#include <string>

namespace {

struct LoadedXml
{
    XmlLibrary library;
    bool whole = false;
    QString error;
};

LoadedXml LoadXml()
{
    LoadedXml loaded;
    std::string reason;
    kwvd::LibraryHandle handle = kwvd::LibraryHandle::Open(kwvd::ByName::Xml2, &reason);
    if (!handle.IsOpen()) {
        loaded.error = QString::fromStdString(reason);
        return loaded;
    }
    XmlLibrary& bound = loaded.library;
    decltype(&::xmlInitParser) initParser = nullptr;
    // xmlFree is a variable of the library holding its deallocator.
    xmlFreeFunc* freeVariable = nullptr;
    const bool whole =
        handle.Bind("xmlInitParser", &initParser) && handle.Bind("xmlReadMemory", &bound.readMemory)
        && handle.Bind("xmlFreeDoc", &bound.freeDoc) && handle.Bind("xmlNodeGetContent", &bound.nodeGetContent)
        && handle.Bind("xmlSearchNs", &bound.searchNs)
        && handle.Bind("xmlFindCharEncodingHandler", &bound.findCharEncodingHandler)
        && handle.Bind("xmlCharEncCloseFunc", &bound.charEncCloseFunc)
        && handle.Bind("xmlXPathNewContext", &bound.xpathNewContext) && handle.Bind("xmlXPathEval", &bound.xpathEval)
        && handle.Bind("xmlXPathFreeContext", &bound.xpathFreeContext)
        && handle.Bind("xmlXPathFreeObject", &bound.xpathFreeObject)
        && handle.Bind("xmlNewParserCtxt", &bound.newParserCtxt)
        && handle.Bind("xmlCtxtReadMemory", &bound.ctxtReadMemory)
        && handle.Bind("xmlCtxtGetLastError", &bound.ctxtGetLastError)
        && handle.Bind("xmlFreeParserCtxt", &bound.freeParserCtxt) && handle.Bind("xmlFree", &freeVariable)
        && *freeVariable != nullptr;
    if (!whole) {
        const std::string_view file = kwvd::Library(kwvd::ByName::Xml2).file;
        loaded.error = QStringLiteral("%1 lacks an entry point the designer needs")
                           .arg(QString::fromLatin1(file.data(), static_cast<qsizetype>(file.size())));
        return loaded;
    }
    bound.free = *freeVariable;
    initParser();
    loaded.whole = true;
    // Documents read through it live as long as the process may.
    handle.Release();
    return loaded;
}

} // namespace

const XmlLibrary* Xml(QString* error)
{
    static const LoadedXml loaded = LoadXml();
    if (!loaded.whole && error != nullptr)
        *error = loaded.error;
    return loaded.whole ? &loaded.library : nullptr;
}

bool XmlNamesEqual(const xmlChar* a, const xmlChar* b)
{
    if (a == b)
        return true;
    if (a == nullptr || b == nullptr)
        return false;
    return std::strcmp(reinterpret_cast<const char*>(a), reinterpret_cast<const char*>(b)) == 0;
}

xmlNode* XmlRootElement(const xmlDoc* document)
{
    if (document == nullptr)
        return nullptr;
    for (xmlNode* node = document->children; node != nullptr; node = node->next)
        if (node->type == XML_ELEMENT_NODE)
            return node;
    return nullptr;
}
