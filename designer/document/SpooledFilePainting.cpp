// How a page of the spooled file is painted: the cells the painter's clip
// reaches, the painter given back as it came.

#include "designer/document/SpooledFile.h"

#include "designer/document/DesignerDoc.h"
#include "designer/document/DesignerServices.h"
#include "designer/document/Page.h"
#include "designer/document/SpooledFileStrings.h"
#include "designer/preferences/Preferences.h"
#include "designer/resources/fonts/FontManager.h"
#include "platform/framework/Archive.h"
#include "platform/framework/Exceptions.h"
#include "platform/framework/File.h"
#include "platform/framework/Paths.h"
#include "platform/ui/MessageFormat.h"
#include "platform/ui/PromptHelpers.h"
#include "platform/ui/PromptService.h"
#include "platform/ui/StringTable.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <span>
#include <unordered_set>
#include <vector>

namespace {

// Clip boxes are kept well inside int so that padding them and turning them
// into cells cannot overflow.
constexpr double kClipLimit = 1 << 28;

int ClipCoordinate(double value)
{
    return static_cast<int>(std::clamp(value, -kClipLimit, kClipLimit));
}

// The painter's clip in its own coordinates, or the whole device when it
// has none; empty when nothing can be painted.
kwvd::Rect ClipBox(const QPainter& painter)
{
    QRectF box;
    if (painter.hasClipping()) {
        box = painter.clipBoundingRect();
    } else if (const QPaintDevice* device = painter.device()) {
        bool invertible = false;
        const QTransform toLogical = painter.combinedTransform().inverted(&invertible);
        if (invertible)
            box = toLogical.mapRect(QRectF(0, 0, device->width(), device->height()));
    }
    if (box.isEmpty())
        return {};
    return kwvd::Rect(ClipCoordinate(std::floor(box.left())), ClipCoordinate(std::floor(box.top())),
                      ClipCoordinate(std::ceil(box.right())), ClipCoordinate(std::ceil(box.bottom())));
}

// Whatever the page drawing changes on the caller's painter goes back.
class PainterStateKeeper
{
public:
    explicit PainterStateKeeper(QPainter& painter) : m_painter(painter) { m_painter.save(); }
    ~PainterStateKeeper() { m_painter.restore(); }
    PainterStateKeeper(const PainterStateKeeper&) = delete;
    PainterStateKeeper& operator=(const PainterStateKeeper&) = delete;

private:
    QPainter& m_painter;
};

// Each character stands in a cell of its own: a font wider than the cell
// is narrowed to it, so that no glyph reaches over its neighbours.
QFont FittedToCell(const QFont& font, int cellWidth)
{
    const double natural = QFontMetricsF(font).horizontalAdvance(QLatin1Char('M'));
    if (cellWidth <= 0 || natural <= cellWidth)
        return font;
    QFont fitted = font;
    const int stretch = font.stretch() > 0 ? font.stretch() : 100;
    fitted.setStretch(std::max(1, static_cast<int>(std::floor(stretch * cellWidth / natural))));
    return fitted;
}

} // namespace

QFont CSpooledFile::FallbackDisplayFont(int cellWidth, int cellHeight)
{
    // The same cell is asked for at every repaint.
    static int cachedWidth = -1;
    static int cachedHeight = -1;
    static QFont cached;
    if (cellWidth == cachedWidth && cellHeight == cachedHeight)
        return cached;

    QFont font;
    font.setFamilies(
        {QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Monospace")});
    font.setStyleHint(QFont::Monospace, QFont::PreferDefault);
    font.setFixedPitch(true);
    // Advances that grow in step with the zoom, without hinting's rounding.
    font.setHintingPreference(QFont::PreferNoHinting);
    const int width = std::max(cellWidth, 1);
    int pixels = std::max(cellHeight, 1);
    font.setPixelSize(pixels);
    const double natural = QFontMetricsF(font).horizontalAdvance(QLatin1Char('M'));
    if (natural > width) {
        pixels = std::max(1, static_cast<int>(std::floor(pixels * width / natural)));
        font.setPixelSize(pixels);
    }
    // Nor may a line of it reach into the next.
    const double height = QFontMetricsF(font).height();
    if (height > std::max(cellHeight, 1)) {
        pixels = std::max(1, static_cast<int>(std::floor(pixels * std::max(cellHeight, 1) / height)));
        font.setPixelSize(pixels);
    }
    // What is left of the cell goes between the characters.
    const double advance = QFontMetricsF(font).horizontalAdvance(QLatin1Char('M'));
    font.setLetterSpacing(QFont::AbsoluteSpacing, width - advance);

    cachedWidth = cellWidth;
    cachedHeight = cellHeight;
    cached = font;
    return font;
}

void CSpooledFile::DrawPage(QPainter& painter) const
{
    CPage* sourcePage = m_pDocument != nullptr ? m_pDocument->GetSourcePage() : nullptr;
    if (sourcePage == nullptr || !painter.isActive())
        return;
    kwvd::Rect clip = ClipBox(painter);
    if (clip.IsEmpty())
        return;
    // Glyphs stray a pixel past their cells: the cells around the clip are
    // drawn too, so that their edges inside it are not lost.
    clip.Inflate(1, 1);
    kwvd::Rect cells = clip;
    sourcePage->RectToCells(cells);

    QStringList lines;
    if (!GetTextInRect(cells.left, cells.top, cells.right + 1, cells.bottom + 1, lines, DisplayShiftMode))
        return;

    const PainterStateKeeper keeper(painter);
    CFontManager* fonts = sourcePage->GetFontManager();
    const QFont* pageFont = fonts != nullptr ? fonts->GetWindowsFont(0) : nullptr;
    painter.setFont(pageFont != nullptr ? FittedToCell(*pageFont, sourcePage->GetCellWidth())
                                        : FallbackDisplayFont(sourcePage->GetCellWidth(), sourcePage->GetCellHeight()));
    painter.setBackgroundMode(Qt::TransparentMode);
    painter.setClipRect(clip.ToQRect(), Qt::IntersectClip);

    qsizetype longest = 0;
    for (const QString& line : lines)
        longest = std::max(longest, line.size());
    const std::span<const int> advances =
        sourcePage->GetCharWidths(static_cast<int>(std::min<qsizetype>(longest, kMaxPageDimension)));

    const QFont& font = painter.font();
    // Blanks ink nothing unless the font lines them.
    const bool drawBlanks = font.underline() || font.strikeOut();
    // Text stands on the bottom of its line's cells, not on its baseline;
    // a whole-pixel baseline keeps the glyphs sharp and off the next line.
    const double descent = std::ceil(QFontMetricsF(font).descent());
    // GetTextInRect starts at column 1 when the rectangle starts left of it.
    const double left = static_cast<double>(sourcePage->GetCellWidth()) * (std::max(cells.left, 1) - 1);
    const double cellHeight = sourcePage->GetCellHeight();

    for (qsizetype row = 0; row < lines.size(); ++row) {
        const QString& text = lines.at(row);
        if (text.isEmpty())
            continue;
        const double baseline = cellHeight * (static_cast<double>(cells.top) + static_cast<double>(row)) - descent;
        double x = left;
        const qsizetype cellCount = std::min<qsizetype>(text.size(), static_cast<qsizetype>(advances.size()));
        for (qsizetype i = 0; i < cellCount; ++i) {
            // A character outside the basic plane takes its two units' cells.
            const qsizetype units =
                text.at(i).isHighSurrogate() && i + 1 < cellCount && text.at(i + 1).isLowSurrogate() ? 2 : 1;
            if (drawBlanks || !text.at(i).isSpace())
                painter.drawText(QPointF(x, baseline), text.mid(i, units));
            for (qsizetype u = 0; u < units; ++u)
                x += advances[static_cast<size_t>(i + u)];
            i += units - 1;
        }
    }
}
