#include "designer/views/explorer/ExplorerPictures.h"

#include "designer/commands/DesignerPictures.h"

int GetElementIcon(int type, bool expanded)
{
    for (size_t i = 0; i < std::size(kElementPictures); ++i)
        if (kElementPictures[i].type == type)
            return kFirstElementImage + int(i);
    return expanded ? 1 : 0;
}

std::vector<QIcon> LoadExplorerImageList(PictureColours colours)
{
    std::vector<QIcon> images;
    images.reserve(kFirstElementImage + std::size(kElementPictures));
    images.push_back(ResolvePicture(nullptr, kClosedFolderPicture, colours));
    images.push_back(ResolvePicture(nullptr, kOpenFolderPicture, colours));
    for (const ElementPicture& kind : kElementPictures)
        images.push_back(ResolvePicture(nullptr, kind.svg, colours));
    return images;
}

std::vector<UINT> ExplorerToolBarButtons()
{
    return {
        ID_EXPLORER_EXPAND_BRANCH, ID_EXPLORER_EXPAND_ALL, 0, ID_EXPLORER_COLLAPSE_BRANCH, ID_EXPLORER_COLLAPSE_ALL, 0,
        ID_EDIT_MOVE_UP,           ID_EDIT_MOVE_DOWN,      0, ID_EXPLORER_VIEW_PROPERTIES};
}
