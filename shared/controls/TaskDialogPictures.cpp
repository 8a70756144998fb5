#include "shared/controls/TaskDialogPictures.h"

#include "platform/app/CommandPictures.h"

#include <QIcon>

namespace {

struct StockPicture
{
    UINT id;
    const char* svg;
};

// Ours in every theme: a task dialog looks the same on every desktop; on a
// 16-colour screen, the flat set.
constexpr StockPicture kStockPictures[] = {
    {IDI_TASK_ARROW, "task-arrow"}, {IDI_TASK_SHIELD, "task-shield"},   {IDI_TASK_HOT_ARROW, "task-arrow-hot"},
    {IDI_TASK_ERROR, "task-error"}, {IDI_TASK_WARNING, "task-warning"}, {IDI_TASK_INFORMATION, "task-information"},
};

} // namespace

QPixmap TaskDialogStockPicture(UINT id, int size)
{
    const bool arrow = id == IDI_TASK_ARROW || id == IDI_TASK_HOT_ARROW;
    if ((size != 16 && size != 32) || (arrow && size != 16))
        return {};
    for (const StockPicture& picture : kStockPictures) {
        if (picture.id == id)
            return ResolvePicture(nullptr, picture.svg, ScreenPictureColours()).pixmap(size);
    }
    return {};
}
