#pragma once
// One image held by the imaging toolkit core. Always on the heap: made only
// by the static makers and the producing operations, freed only by Destroy.
// A wrapper owns its image handle, its display copy and their palettes.

#include "platform/framework/Types.h"
#include "platform/imaging/Pictra.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QRect>
#include <QRgb>
#include <QString>

#include <cstddef>
#include <memory>

class QPainter;

// What the user chose in the save chooser: the file, its format and the
// option text that writes it.
struct ToolkitSaveChoice
{
    QString path;
    QString extension;       // upper case; empty when no filter entry was chosen
    QString optionText;      // names path
    BOOL singlePage = FALSE; // the format holds one page ("APPEND = OFF")
};

class ToolkitImage
{
public:
    // A new wrapper for the file (UTF-8 path); its handle is null when the
    // core cannot open the file.
    static ToolkitImage* LoadFromFile(const QString& path);
    // A new wrapper for an image of the core made from the bitmap in its
    // device-independent form; its handle is null when that fails.
    static ToolkitImage* FromBitmap(const QImage& bitmap);
    // The bitmap as the core takes it: a 40-byte header (width, height, 1
    // plane, the depth, no resolution), a colour table of 2, 16 or 256
    // entries for 1, 4 and 8 bits, and the rows bottom first, each padded to
    // 32 bits. The depth is 1 for a monochrome bitmap, 4 for an indexed one
    // of at most 16 colours, 8 for another indexed or a grey one, 24 for the
    // rest. Empty for a null bitmap.
    static QByteArray DeviceIndependentBitmap(const QImage& bitmap);
    // A new wrapper around a handle the core has just produced (taken over;
    // null gives a wrapper without an image).
    static ToolkitImage* Attach(PtImage handle);

    // New images; this one is left untouched. A failure gives a wrapper
    // whose handle is null. source is in image pixels, right and bottom
    // inclusive; null means the whole image.
    ToolkitImage* Resize(const PtRect* source, int width, int height) const;
    // Counter-clockwise by degrees (90 and 270 are the ones in use).
    ToolkitImage* Rotate(int degrees) const;
    ToolkitImage* ReduceColours(ULONGLONG colours) const;

    // Pages of the file the image came from (a multi-page TIFF opens on its
    // first page); 1 for an image made in memory, 0 without an image.
    int PageCount() const { return m_pageCount; }
    // The page shown, counted from 0; 0 without an image.
    int GetPage() const;
    // Switches to page (counted from 0): the core reads the file again, and
    // the information, palettes and display copy follow the new page. FALSE
    // when there is no such page or it cannot be read; the image then stays
    // on the page it had.
    BOOL SetPage(int page);

    // Draws the image scaled into rect (painter units): the display copy
    // when there is one. FALSE without an image.
    BOOL Draw(QPainter* painter, const QRect& rect) const;
    // Prints the image itself, never the display copy, scaled into rect.
    BOOL Print(QPainter* painter, const QRect& rect) const;

    // The save chooser's filter for the formats the core writes, in its
    // order: "label|*.ext|" each, and one more "|".
    static QString BuildSaveFilter();
    // The same from the core's export list: entries of 6 bytes with the
    // extension in 3 characters at byte 2.
    static QString SaveFilterFromFormats(const char* entries, std::size_t size);
    // The extension (upper case) of the filter's entry at filterIndex,
    // counted from 1; empty when there is no such entry.
    static QString FilterExtension(const QString& filter, int filterIndex);
    // The option text that writes path in the format of extension, each
    // entry ended by CR. Returns the single-page flag: TRUE when the format
    // holds one page ("APPEND = OFF"), FALSE for the formats with pages.
    static BOOL BuildOptionText(const QString& path, const QString& extension, QString& optionText);
    // Asks for the file and the format through the prompt service's save
    // chooser (it asks before replacing a file and refuses a missing
    // folder). FALSE when the user cancelled. An existing file is left as it
    // is: the save puts its new file in place.
    // The chooser starts in initialFolder with fileName offered; a name
    // chosen without an extension gets the one of the format chosen.
    static BOOL ChooseSaveFile(ToolkitSaveChoice& choice, const QString& initialFolder = {},
                               const QString& fileName = {});

    // Writes a file as the option text prescribes (FILENAME names it; UTF-8).
    // TRUE when the core reports it written.
    BOOL SaveWithOptions(const QString& optionText) const;

    // Frees the palettes, the handles and the wrapper.
    void Destroy();

    PtImage Handle() const { return m_image; }
    PtImage DisplayHandle() const { return m_display; }
    // Empty when the image has none.
    const QList<QRgb>& Palette() const { return m_palette; }
    const QList<QRgb>& DisplayPalette() const { return m_displayPalette; }
    bool HasPalette() const { return m_hasPalette; }
    bool HasDisplayPalette() const { return m_hasDisplayPalette; }
    // Owned by the core; valid while the handle lives. Null without an image.
    const BitmapInfoHeader* Info() const { return m_info; }
    DWORD InfoFlags() const { return m_infoFlags; }

    // From the information; 0 without it.
    int Width() const;
    int Height() const; // always positive
    int BitsPerPixel() const;

    // Frees through Destroy, for owners that hold a wrapper for a scope.
    struct Deleter
    {
        void operator()(ToolkitImage* image) const
        {
            if (image)
                image->Destroy();
        }
    };

private:
    ToolkitImage() = default;
    ~ToolkitImage();

    // Information, page count, palettes and display copy of the image held;
    // the display copy is reduced to displayColours with displayOption.
    void Describe(ULONGLONG displayColours, int displayOption);
    void ForgetDescription();

    PtImage m_image = nullptr;
    PtImage m_display = nullptr;
    QList<QRgb> m_palette;
    QList<QRgb> m_displayPalette;
    bool m_hasPalette = false;
    bool m_hasDisplayPalette = false;
    const BitmapInfoHeader* m_info = nullptr;
    DWORD m_infoFlags = 0;
    int m_pageCount = 0;
    ULONGLONG m_displayColours = 0;
    int m_displayOption = 0;
};

using ToolkitImagePtr = std::unique_ptr<ToolkitImage, ToolkitImage::Deleter>;
