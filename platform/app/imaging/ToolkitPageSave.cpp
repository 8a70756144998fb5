#include "platform/app/imaging/ToolkitPageSave.h"

#include "platform/framework/Exceptions.h"

ToolkitPageSave::ToolkitPageSave(const QString& target, const QString& extension)
    : m_target(target), m_extension(extension)
{
    try {
        // The core writes the temporary file by name, each page replacing it
        // with one page more.
        m_file = std::make_unique<kwvd::ReplacingFile>(target);
    } catch (const CException&) {
        m_file.reset();
    }
}

ToolkitPageSave::~ToolkitPageSave() = default;

BOOL ToolkitPageSave::AddPage(const ToolkitImage& page)
{
    if (!m_file || m_failed)
        return FALSE;
    QString options;
    const BOOL singlePage = ToolkitImage::BuildOptionText(m_file->WritePath(), m_extension, options);
    if (singlePage && m_pages > 0) {
        m_failed = true;
        return FALSE;
    }
    if (m_pages == 0) {
        // The first page makes the file: the empty temporary one is no file
        // of the format to append to.
        options.replace(QStringLiteral("APPEND = ON\r"), QStringLiteral("APPEND = OFF\r"));
    }
    if (!page.SaveWithOptions(options)) {
        m_failed = true;
        return FALSE;
    }
    ++m_pages;
    return TRUE;
}

BOOL ToolkitPageSave::Commit()
{
    if (!m_file || m_failed || m_pages == 0)
        return FALSE;
    try {
        m_file->Commit();
    } catch (const CException&) {
        m_failed = true;
        return FALSE;
    }
    m_file.reset();
    return TRUE;
}
