#include "platform/app/imaging/ToolkitImage.h"

#include "platform/app/imaging/ImagingToolkit.h"

#include <cstdlib>

namespace {

// Without a toolkit object the screen counts as true colour: no display copies.
ULONGLONG ScreenColours()
{
    const ImagingToolkit* toolkit = ImagingToolkit::Instance();
    return toolkit ? toolkit->ScreenColourCount() : (ULONGLONG{1} << 24);
}

int ReductionOption()
{
    const ImagingToolkit* toolkit = ImagingToolkit::Instance();
    return toolkit ? toolkit->ColourReductionOption() : 0;
}

bool ReadPalette(PtImage image, QList<QRgb>& palette)
{
    const int count = PtPalette(image, nullptr, 0);
    if (count <= 0)
        return false;
    QList<RgbQuad> entries(count);
    const int got = PtPalette(image, entries.data(), count);
    palette.clear();
    for (int i = 0; i < got && i < count; ++i)
        palette.append(qRgb(entries[i].rgbRed, entries[i].rgbGreen, entries[i].rgbBlue));
    return true;
}

} // namespace

ToolkitImage::~ToolkitImage()
{
    if (m_image)
        PtFreeImage(m_image);
    if (m_display)
        PtFreeImage(m_display);
}

void ToolkitImage::Destroy()
{
    delete this;
}

ToolkitImage* ToolkitImage::LoadFromFile(const QString& path)
{
    auto* wrapper = new ToolkitImage;
    wrapper->m_image = PtOpenImage(path.toUtf8().constData());
    // A loaded image is reduced to the screen's own colour count.
    wrapper->Describe(ScreenColours(), 18);
    return wrapper;
}

ToolkitImage* ToolkitImage::Attach(PtImage handle)
{
    auto* wrapper = new ToolkitImage;
    wrapper->m_image = handle;
    // A produced image is reduced to 256 colours for a palette screen.
    wrapper->Describe(256, 20);
    return wrapper;
}

void ToolkitImage::Describe(ULONGLONG displayColours, int displayOption)
{
    m_displayColours = displayColours;
    m_displayOption = displayOption;
    if (!m_image)
        return;
    m_info = PtImageInfo(m_image, &m_infoFlags);
    if (!m_info)
        return;
    std::int32_t pages = 1;
    m_pageCount = PtPageCount(m_image, &pages) ? pages : 1;
    if (m_infoFlags & kPtVectorImage) {
        m_hasPalette = ReadPalette(m_image, m_palette);
        return;
    }
    const int depth = m_info->biBitCount;
    if (depth <= 8)
        m_hasPalette = ReadPalette(m_image, m_palette);
    if (depth >= 8 && ScreenColours() <= 256) {
        m_display = PtReduceColours(m_image, displayColours, displayOption);
        if (m_display)
            m_hasDisplayPalette = ReadPalette(m_display, m_displayPalette);
    }
}

void ToolkitImage::ForgetDescription()
{
    if (m_display)
        PtFreeImage(m_display);
    m_display = nullptr;
    m_palette.clear();
    m_displayPalette.clear();
    m_hasPalette = false;
    m_hasDisplayPalette = false;
    m_info = nullptr;
    m_infoFlags = 0;
    m_pageCount = 0;
}

int ToolkitImage::GetPage() const
{
    std::int32_t page = 0;
    return m_image && PtGetPage(m_image, &page) ? page : 0;
}

BOOL ToolkitImage::SetPage(int page)
{
    if (!m_image || page < 0 || page >= m_pageCount)
        return FALSE;
    if (page == GetPage())
        return TRUE;
    if (!PtSetPage(m_image, page))
        return FALSE;
    // The core replaced the image's pixels and header: what was taken from
    // the old page no longer holds.
    ForgetDescription();
    Describe(m_displayColours, m_displayOption);
    return TRUE;
}

ToolkitImage* ToolkitImage::Resize(const PtRect* source, int width, int height) const
{
    return Attach(m_image ? PtResize(m_image, width, height, source, 1) : nullptr);
}

ToolkitImage* ToolkitImage::Rotate(int degrees) const
{
    return Attach(m_image ? PtRotate(m_image, degrees, 0) : nullptr);
}

ToolkitImage* ToolkitImage::ReduceColours(ULONGLONG colours) const
{
    return Attach(m_image ? PtReduceColours(m_image, colours, ReductionOption()) : nullptr);
}

BOOL ToolkitImage::SaveWithOptions(const QString& optionText) const
{
    // The core takes FILENAME as a UTF-8 path.
    OptionBlockHandle block = PtOptionBlockFromText(optionText.toUtf8().constData());
    BOOL written = FALSE;
    if (m_image && block)
        written = PtSaveImage(m_image, block) != 0 ? TRUE : FALSE;
    PtFreeOptionBlock(block);
    return written;
}

int ToolkitImage::Width() const
{
    return m_info ? m_info->biWidth : 0;
}

int ToolkitImage::Height() const
{
    if (!m_info)
        return 0;
    return m_info->biHeight < 0 ? -m_info->biHeight : m_info->biHeight;
}

int ToolkitImage::BitsPerPixel() const
{
    return m_info ? m_info->biBitCount : 0;
}
