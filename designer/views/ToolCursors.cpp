#include "designer/views/ToolCursors.h"

#include "platform/app/CommandPictures.h"

#include <QIcon>

namespace {

struct CursorPicture
{
    int id;
    const char* svg;
};

// Each a crosshair with the tool's mark, in designer/commands/pictures.
constexpr CursorPicture kCursorPictures[] = {
    {ToolCursorId::Address, "cursor-address"},
    {ToolCursorId::Barcode, "cursor-barcode"},
    {ToolCursorId::Conditional, "cursor-conditional"},
    {ToolCursorId::Eraser, "cursor-eraser"},
    {ToolCursorId::ExitParameter, "cursor-exit-parameter"},
    {ToolCursorId::Image, "cursor-image"},
    {ToolCursorId::Loop, "cursor-loop"},
    {ToolCursorId::SpooledFile, "cursor-spooled-file"},
    {ToolCursorId::StaticText, "cursor-static-text"},
    {ToolCursorId::Variable, "cursor-variable"},
    {ToolCursorId::XmlAttribute, "cursor-xml-attribute"},
    {ToolCursorId::XmlComment, "cursor-xml-comment"},
    {ToolCursorId::XmlElement, "cursor-xml-element"},
};

const CursorPicture* FindPicture(int id)
{
    for (const CursorPicture& picture : kCursorPictures)
        if (picture.id == id)
            return &picture;
    return nullptr;
}

// Where the pictures put the crosshair's middle.
constexpr int kHotSpot = 8;
constexpr int kCursorSize = 32;

} // namespace

bool IsToolCursorId(int id)
{
    return FindPicture(id) != nullptr;
}

QPixmap ToolCursorPixmap(int id)
{
    const CursorPicture* picture = FindPicture(id);
    if (picture == nullptr)
        return QPixmap();
    return ResolvePicture(nullptr, picture->svg, ScreenPictureColours()).pixmap(kCursorSize);
}

QCursor ToolCursor(int id)
{
    const QPixmap pixmap = ToolCursorPixmap(id);
    if (pixmap.isNull())
        return QCursor(Qt::ArrowCursor);
    return QCursor(pixmap, kHotSpot, kHotSpot);
}
