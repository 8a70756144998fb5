#pragma once
// Saving the pages of one document as one image file: each page goes,
// appended to the ones before, into a temporary file beside the target,
// which takes the target's place only once every page is written. An
// existing file stays as it was until then, and for good when the save
// fails or is given up.

#include "platform/app/imaging/ToolkitImage.h"
#include "platform/framework/SafeFileSave.h"
#include "platform/framework/Types.h"

#include <QString>

#include <memory>

class ToolkitPageSave
{
public:
    // extension names the format as ToolkitImage::BuildOptionText takes it.
    // A target that may not be replaced (a folder, a read-only file, a
    // missing folder) makes a save that is not open.
    ToolkitPageSave(const QString& target, const QString& extension);
    // Without Commit the temporary file goes; the target stays.
    ~ToolkitPageSave();

    ToolkitPageSave(const ToolkitPageSave&) = delete;
    ToolkitPageSave& operator=(const ToolkitPageSave&) = delete;

    BOOL IsOpen() const { return m_file != nullptr; }
    int PagesWritten() const { return m_pages; }

    // Writes the page after those written; a format without pages takes
    // the first page only. FALSE when the page was not written: the save
    // has failed then, and Commit refuses.
    BOOL AddPage(const ToolkitImage& page);
    // Puts the file in place of the target. FALSE, the target untouched,
    // when no page was written, a page failed or the file cannot be put in
    // place.
    BOOL Commit();

private:
    QString m_target;
    QString m_extension;
    std::unique_ptr<kwvd::ReplacingFile> m_file;
    int m_pages = 0;
    bool m_failed = false;
};
