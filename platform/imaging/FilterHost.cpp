#include "platform/imaging/FilterHost.h"

#include <utility>

namespace {

// The core itself, for filters that look up ImgXOptBlkGet in it.
void* CoreModule()
{
    static const kwvd::LibraryHandle module =
        kwvd::LibraryHandle::Containing(reinterpret_cast<const void*>(&FilterHost::Instance));
    return module.Native();
}

std::string Upper(std::string text)
{
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

} // namespace

FilterHost& FilterHost::Instance()
{
    static FilterHost host;
    return host;
}

void FilterHost::ReportError(const void*, int code, const char*, const char*)
{
    m_lastFilterError = code;
}

kwvd::LibraryHandle FilterHost::Load(const std::string& fileName)
{
    // Beside the core, then in $KWVD_LIBRARY_PATH.
    return kwvd::LibraryHandle::OpenByName(fileName, reinterpret_cast<const void*>(&FilterHost::Instance));
}

const ExportFilter* FilterHost::Export(const std::string& type)
{
    const std::string key = Upper(type);
    std::lock_guard<std::mutex> lock(m_mutex);
    if (auto it = m_exports.find(key); it != m_exports.end())
        return &it->second;
    if (m_missing.count("X" + key))
        return nullptr;
    ExportFilter filter;
    filter.module = Load("PT31X" + key + ".so");
    PTXDLget_ext_fn getExt = nullptr;
    if (!filter.module.Bind("PTXDLget_ext", &getExt) || !filter.module.Bind("PTXDLbegin_write", &filter.beginWrite)
        || !filter.module.Bind("PTXDLwrite_block", &filter.writeBlock)
        || !filter.module.Bind("PTXDLend_write", &filter.endWrite)) {
        m_missing["X" + key] = true;
        return nullptr;
    }
    filter.info.errorCallback = &FilterHost::ReportError;
    filter.info.coreModule = CoreModule();
    const char* ext = getExt(&filter.info);
    const std::string text = ext ? ext : "";
    const auto semicolon = text.find(';');
    filter.extension = Upper(text.substr(0, semicolon));
    filter.description = semicolon == std::string::npos ? std::string() : text.substr(semicolon + 1);
    return &m_exports.emplace(key, std::move(filter)).first->second;
}

const ImportFilter* FilterHost::Import(const std::string& type)
{
    const std::string key = Upper(type);
    std::lock_guard<std::mutex> lock(m_mutex);
    if (auto it = m_imports.find(key); it != m_imports.end())
        return &it->second;
    if (m_missing.count(key))
        return nullptr;
    ImportFilter filter;
    filter.module = Load("PT31" + key + ".so");
    if (!filter.module.Bind("PTDLverify_img", &filter.verify)
        || !filter.module.Bind("PTDLinit_image", &filter.initImage)
        || !filter.module.Bind("PTDLclose_image", &filter.closeImage)
        || !filter.module.Bind("PTDLread_rows", &filter.readRows) || !filter.module.Bind("PTDLset_row", &filter.setRow)
        || !filter.module.Bind("PTDLset_page", &filter.setPage)
        || !filter.module.Bind("PTDLbuildDIBhead", &filter.buildHeader)) {
        m_missing[key] = true;
        return nullptr;
    }
    return &m_imports.emplace(key, std::move(filter)).first->second;
}

void FilterHost::UnloadAll()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_exports.clear();
    m_imports.clear();
    m_missing.clear();
}
