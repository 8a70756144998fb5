#pragma once
// The explorer's pictures: the tree's image list (the element kinds'
// pictures by image index, designer/commands/DesignerPictures.h) and the
// buttons of the pane's bar.

#include "platform/app/CommandPictures.h"
#include "platform/framework/Types.h"

#include <QIcon>

#include <vector>

// The image of an item of that type: its kind's picture, or for the root
// and the kinds of no picture 1 while expanded and 0 while collapsed.
int GetElementIcon(int type, bool expanded);

// The tree's images in index order.
std::vector<QIcon> LoadExplorerImageList(PictureColours colours);

// The pane toolbar's buttons in order, 0 for a separator.
std::vector<UINT> ExplorerToolBarButtons();
