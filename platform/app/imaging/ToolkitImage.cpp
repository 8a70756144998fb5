#include "platform/app/imaging/ToolkitImage.h"

#include "platform/app/imaging/ImagingCore.h"
#include "platform/app/imaging/ImagingToolkit.h"
#include "platform/ui/FileFilter.h"
#include "platform/ui/PromptService.h"

#include <QFileInfo>
#include <QPainter>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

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
    const ImagingCore* core = Imaging();
    const int count = core->palette(image, nullptr, 0);
    if (count <= 0)
        return false;
    QList<RgbQuad> entries(count);
    const int got = core->palette(image, entries.data(), count);
    palette.clear();
    for (int i = 0; i < got && i < count; ++i)
        palette.append(qRgb(entries[i].rgbRed, entries[i].rgbGreen, entries[i].rgbBlue));
    return true;
}

int BitmapDepth(const QImage& bitmap)
{
    switch (bitmap.format()) {
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
        return 1;
    case QImage::Format_Indexed8:
        return bitmap.colorCount() <= 16 ? 4 : 8;
    case QImage::Format_Grayscale8:
        return 8;
    default:
        return 24;
    }
}

void PutLe(QByteArray& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.append(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// Labels of the formats the save chooser knows by name.
QString SaveLabel(const QString& extension)
{
    static const struct
    {
        const char* extension;
        const char* label;
    } kLabels[] = {
        {"pcx", "PC Paintbrush (*.pcx)"},  {"eps", "Encapsulated Postscript (*.eps)"},
        {"jpg", "JPEG (*.jpg)"},           {"png", "PNG Images (*.png)"},
        {"dcx", "DCX files (*.dcx)"},      {"tif", "Tag Image File Format (*.tif)"},
        {"bmp", "Windows Bitmap (*.bmp)"}, {"gif", "Compuserve GIF (*.gif)"},
        {"mmr", "IBM mmr (*.mmr)"},
    };
    for (const auto& entry : kLabels)
        if (extension == QLatin1String(entry.extension))
            return QString::fromLatin1(entry.label);
    return extension.toUpper() + QStringLiteral(" Images (*.") + extension + u')';
}

PtRect Inclusive(const QRect& rect)
{
    return {rect.left(), rect.top(), rect.right(), rect.bottom()};
}

} // namespace

ToolkitImage::~ToolkitImage()
{
    // A handle held means the core is open.
    if (m_image)
        Imaging()->freeImage(m_image);
    if (m_display)
        Imaging()->freeImage(m_display);
}

void ToolkitImage::Destroy()
{
    delete this;
}

ToolkitImage* ToolkitImage::LoadFromFile(const QString& path)
{
    auto* wrapper = new ToolkitImage;
    if (const ImagingCore* core = Imaging())
        wrapper->m_image = core->openImage(path.toUtf8().constData());
    // A loaded image is reduced to the screen's own colour count.
    wrapper->Describe(ScreenColours(), 18);
    return wrapper;
}

QByteArray ToolkitImage::DeviceIndependentBitmap(const QImage& bitmap)
{
    if (bitmap.isNull())
        return {};
    const int depth = BitmapDepth(bitmap);
    const int colours = depth <= 8 ? 1 << depth : 0;
    const int width = bitmap.width();
    const int height = bitmap.height();
    const qsizetype rowBytes = (static_cast<qsizetype>(depth) * width + 31) / 32 * 4;

    QByteArray block;
    block.reserve(40 + 4 * colours + rowBytes * height);
    PutLe(block, 40, 4);
    PutLe(block, static_cast<std::uint32_t>(width), 4);
    PutLe(block, static_cast<std::uint32_t>(height), 4);
    PutLe(block, 1, 2);
    PutLe(block, static_cast<std::uint32_t>(depth), 2);
    PutLe(block, 0, 4); // no compression
    PutLe(block, static_cast<std::uint32_t>(rowBytes * height), 4);
    block.append(16, '\0'); // no resolution, the whole colour table

    QImage source;
    QList<QRgb> table;
    if (depth == 1) {
        source = bitmap.convertToFormat(QImage::Format_Mono);
        table = source.colorTable();
    } else if (depth <= 8 && bitmap.format() == QImage::Format_Indexed8) {
        source = bitmap;
        table = bitmap.colorTable();
    } else if (depth == 8) {
        source = bitmap.convertToFormat(QImage::Format_Indexed8, [] {
            QList<QRgb> ramp;
            for (int grey = 0; grey < 256; ++grey)
                ramp.append(qRgb(grey, grey, grey));
            return ramp;
        }());
        table = source.colorTable();
    } else {
        source = bitmap.convertToFormat(QImage::Format_RGB32);
    }
    for (int i = 0; i < colours; ++i) {
        const QRgb colour = i < table.size() ? table[i] : qRgb(0, 0, 0);
        block.append(static_cast<char>(qBlue(colour)));
        block.append(static_cast<char>(qGreen(colour)));
        block.append(static_cast<char>(qRed(colour)));
        block.append('\0');
    }

    QByteArray row(rowBytes, '\0');
    for (int y = height - 1; y >= 0; --y) {
        row.fill('\0');
        const uchar* line = source.constScanLine(y);
        switch (depth) {
        case 1:
            std::memcpy(row.data(), line, static_cast<std::size_t>((width + 7) / 8));
            break;
        case 4:
            for (int x = 0; x < width; ++x)
                row[x / 2] = static_cast<char>(row[x / 2] | ((line[x] & 0x0F) << (x % 2 ? 0 : 4)));
            break;
        case 8:
            std::memcpy(row.data(), line, static_cast<std::size_t>(width));
            break;
        default: {
            const auto* pixels = reinterpret_cast<const QRgb*>(line);
            for (int x = 0; x < width; ++x) {
                row[3 * x] = static_cast<char>(qBlue(pixels[x]));
                row[3 * x + 1] = static_cast<char>(qGreen(pixels[x]));
                row[3 * x + 2] = static_cast<char>(qRed(pixels[x]));
            }
            break;
        }
        }
        // Bits past the width stay clear, as the padding.
        if (depth == 1 && width % 8)
            row[width / 8] = static_cast<char>(row[width / 8] & (0xFF00 >> (width % 8)));
        block.append(row);
    }
    return block;
}

ToolkitImage* ToolkitImage::FromBitmap(const QImage& bitmap)
{
    const QByteArray block = DeviceIndependentBitmap(bitmap);
    // The core copies the block: it stays ours and goes with this scope.
    const ImagingCore* core = block.isEmpty() ? nullptr : Imaging();
    return Attach(core == nullptr ? nullptr
                                  : core->imageFromBitmap(block.constData(), static_cast<std::size_t>(block.size())));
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
    const ImagingCore* core = Imaging();
    m_info = core->imageInfo(m_image, &m_infoFlags);
    if (!m_info)
        return;
    std::int32_t pages = 1;
    m_pageCount = core->pageCount(m_image, &pages) ? pages : 1;
    if (m_infoFlags & kPtVectorImage) {
        m_hasPalette = ReadPalette(m_image, m_palette);
        return;
    }
    const int depth = m_info->biBitCount;
    if (depth <= 8)
        m_hasPalette = ReadPalette(m_image, m_palette);
    if (depth >= 8 && ScreenColours() <= 256) {
        m_display = core->reduceColours(m_image, displayColours, displayOption);
        if (m_display)
            m_hasDisplayPalette = ReadPalette(m_display, m_displayPalette);
    }
}

void ToolkitImage::ForgetDescription()
{
    if (m_display)
        Imaging()->freeImage(m_display);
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
    return m_image && Imaging()->getPage(m_image, &page) ? page : 0;
}

BOOL ToolkitImage::SetPage(int page)
{
    if (!m_image || page < 0 || page >= m_pageCount)
        return FALSE;
    if (page == GetPage())
        return TRUE;
    if (!Imaging()->setPage(m_image, page))
        return FALSE;
    // The core replaced the image's pixels and header: what was taken from
    // the old page no longer holds.
    ForgetDescription();
    Describe(m_displayColours, m_displayOption);
    return TRUE;
}

ToolkitImage* ToolkitImage::Resize(const PtRect* source, int width, int height) const
{
    return Attach(m_image ? Imaging()->resize(m_image, width, height, source, 1) : nullptr);
}

ToolkitImage* ToolkitImage::Rotate(int degrees) const
{
    return Attach(m_image ? Imaging()->rotate(m_image, degrees, 0) : nullptr);
}

ToolkitImage* ToolkitImage::ReduceColours(ULONGLONG colours) const
{
    return Attach(m_image ? Imaging()->reduceColours(m_image, colours, ReductionOption()) : nullptr);
}

BOOL ToolkitImage::Draw(QPainter* painter, const QRect& rect) const
{
    const PtImage shown = m_display ? m_display : m_image;
    if (!shown || !painter)
        return FALSE;
    const PtRect destination = Inclusive(rect);
    return Imaging()->drawImage(shown, painter, &destination, nullptr) ? TRUE : FALSE;
}

BOOL ToolkitImage::Print(QPainter* painter, const QRect& rect) const
{
    if (!m_image || !painter)
        return FALSE;
    const PtRect destination = Inclusive(rect);
    return Imaging()->drawImage(m_image, painter, &destination, nullptr) ? TRUE : FALSE;
}

QString ToolkitImage::SaveFilterFromFormats(const char* entries, std::size_t size)
{
    QString filter;
    for (std::size_t at = 0; entries && at + 6 <= size; at += 6) {
        const QString extension =
            QString::fromLatin1(entries + at + 2, static_cast<qsizetype>(strnlen(entries + at + 2, 3))).toLower();
        filter += SaveLabel(extension) + QStringLiteral("|*.") + extension + u'|';
    }
    return filter + u'|';
}

QString ToolkitImage::BuildSaveFilter()
{
    const ImagingCore* core = Imaging();
    if (core == nullptr)
        return SaveFilterFromFormats(nullptr, 0);
    const std::size_t size = core->exportFormatList(nullptr, 0);
    QByteArray entries(static_cast<qsizetype>(size) + 1, '\0');
    const std::size_t got = core->exportFormatList(entries.data(), size + 1);
    return SaveFilterFromFormats(entries.constData(), std::min(got, size));
}

QString ToolkitImage::FilterExtension(const QString& filter, int filterIndex)
{
    const std::vector<FileFilter> entries = ParseFileFilter(filter);
    if (filterIndex < 1 || static_cast<std::size_t>(filterIndex) > entries.size())
        return {};
    const QStringList& patterns = entries[static_cast<std::size_t>(filterIndex - 1)].patterns;
    if (patterns.isEmpty() || !patterns.front().startsWith(QLatin1String("*.")))
        return {};
    return patterns.front().mid(2, 3).toUpper();
}

BOOL ToolkitImage::BuildOptionText(const QString& path, const QString& extension, QString& optionText)
{
    static const QStringList kPagedFormats{QStringLiteral("TIF"), QStringLiteral("DCX"), QStringLiteral("MMR"),
                                           QStringLiteral("LGO")};
    const QChar cr(u'\r');
    optionText = QStringLiteral("COMPRESS = ON") + cr + QStringLiteral("FILENAME = ") + path + cr
                 + QStringLiteral("OVERWRITE = ON") + cr;
    if (!extension.isEmpty())
        optionText += QStringLiteral("EXTENSION = ") + extension + cr;
    const bool paged = kPagedFormats.contains(extension);
    optionText += (paged ? QStringLiteral("APPEND = ON") : QStringLiteral("APPEND = OFF")) + cr;
    return paged ? FALSE : TRUE;
}

BOOL ToolkitImage::ChooseSaveFile(ToolkitSaveChoice& choice, const QString& initialFolder, const QString& fileName)
{
    if (Imaging() == nullptr) {
        // No format could be written: say why rather than offer a chooser
        // without formats.
        Prompts().MessageBox(ImagingCoreUnavailable(), QStringLiteral("Save As"), MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    FileDialogRequest request;
    request.title = QStringLiteral("Save As");
    request.filter = BuildSaveFilter();
    request.confirmOverwrite = true;
    request.folderMustExist = true;
    request.initialFolder = initialFolder;
    request.fileName = fileName;
    // The chooser adds the extension of the format chosen.
    request.defaultExtension = FilterExtension(request.filter, 1).toLower();
    const SaveFileChoice chosen = Prompts().ChooseSaveFile(request);
    if (chosen.path.isEmpty())
        return FALSE;
    choice.path = chosen.path;
    choice.extension = FilterExtension(request.filter, chosen.filterIndex);
    if (QFileInfo(choice.path).suffix().isEmpty() && !choice.extension.isEmpty())
        choice.path += u'.' + choice.extension.toLower();
    choice.singlePage = BuildOptionText(choice.path, choice.extension, choice.optionText);
    return TRUE;
}

BOOL ToolkitImage::SaveWithOptions(const QString& optionText) const
{
    // The core takes FILENAME as a UTF-8 path.
    if (!m_image)
        return FALSE;
    const ImagingCore* core = Imaging();
    OptionBlockHandle block = core->optionBlockFromText(optionText.toUtf8().constData());
    BOOL written = FALSE;
    if (block)
        written = core->saveImage(m_image, block) != 0 ? TRUE : FALSE;
    core->freeOptionBlock(block);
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
