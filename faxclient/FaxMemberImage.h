#pragma once
// An image named in the host's text ("#Gletter.tif"): the file is looked up
// in the image folder and loaded through the toolkit image wrapper. Each
// further page of a multi-page file is a member of its own, on a further
// page of the document, sharing the first member's image; the image lives as
// long as the last member that shows it, and the first member owns it.
//
// Names from the host are never trusted: a name that is absolute, has a
// drive or climbs with ".." is not opened and counts as not found. A name's
// backslashes separate folders, and its components are matched without
// regard to case, as the host's folders match them.

#include "faxclient/FaxMember.h"
#include "platform/app/imaging/ToolkitImage.h"

#include <QString>

#include <memory>

class CFaxMbrImage : public CFaxMember
{
    KWVD_DECLARE_SERIAL(CFaxMbrImage)

public:
    CFaxMbrImage() = default;
    // token: marker, "G" and the file name, as the host sent them (OEM).
    // imageFolder: "\\SYS\QDLS\...\" as the settings hold it, or a local
    // folder. A file that cannot be opened is reported ("File: %s not found")
    // and the member keeps no image.
    CFaxMbrImage(const std::string& token, const QString& imageFolder, int line, WORD flags);
    // The member showing page of first's file (line 0, no path of its own).
    CFaxMbrImage(const CFaxMbrImage& first, int page);

    BOOL IsImage() const override { return TRUE; }
    BOOL IsLoaded() const override { return m_loaded ? TRUE : FALSE; }
    void Draw(FaxDrawContext& context) override;
    // The image's height when inline images are shown, else 0.
    int GetHeight() override;

    // The file's pages; 1 without an image.
    int PageCount() const;
    int Page() const { return m_page; }
    int Width();
    // The height corrected by the resolutions, whether or not it is shown.
    int ImageHeight();
    bool OwnsImage() const { return m_ownsImage; }
    const ToolkitImage* Image() const { return m_image.get(); }
    const std::string& Token() const { return m_token; }

    // The local file a name means in the image folder, or empty when the name
    // is refused or nothing is found.
    static QString LocalImagePath(const QString& name, const QString& imageFolder);

private:
    void TakeSize();
    void EnsureSize();

    std::shared_ptr<ToolkitImage> m_image;
    std::string m_token;
    bool m_loaded = false;
    bool m_sized = false;
    int m_width = 0;
    int m_height = 0;
    int m_page = 0;
    bool m_ownsImage = false;
};
