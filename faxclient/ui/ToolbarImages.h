#pragma once
// The 18 images of the client's toolbar bitmap, drawn here: 0 queue, 1 info,
// 2 fax, 3 notify, 4 copy, 5 previous and 6 next page, 7 scale, 8 full size,
// 9 fit to window, 10 rotate 90, 11 flip, 12 rotate 270, 13 thumbnail,
// 14 print, 15 directory, 16 help, 17 context help.

#include <QImage>

inline constexpr int kToolbarImageCount = 18;
inline constexpr int kToolbarImageSize = 16;

// One image on a transparent ground; a null image for another index.
QImage ClientToolbarImage(int index);
// All of them side by side, as the bitmap holds them.
QImage ClientToolbarBitmap();
