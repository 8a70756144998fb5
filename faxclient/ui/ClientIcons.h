#pragma once
// The client's icons that its dialogs show, as SVGs of ours in pictures/
// (a 16-colour set in pictures/16/): 111, the message window's (a host
// system with a signal), 116 to 127, the about box's logo, a disc turned a
// twelfth further in each, 129 to 131, the queue window's list light, and
// 138 to 146, the message monitor's, a letter whose rays turn a ninth
// further in each. An animation is one SVG whose group "turning" is turned
// for each frame.

#include <QPixmap>

inline constexpr int kMessageIcon = 111;
inline constexpr int kFirstLogoIcon = 116;
inline constexpr int kLogoFrames = 12;
// The queue window's light: the list still arriving, complete, and the
// host not connected (the rows are the cached ones).
inline constexpr int kListArrivingIcon = 129;
inline constexpr int kListCompleteIcon = 130;
inline constexpr int kListOfflineIcon = 131;
inline constexpr int kFirstMonitorIcon = 138;
inline constexpr int kMonitorFrames = 9;

// The icon of the id at size x size pixels, in the colours the screen can
// show; a null pixmap for an id the client has no icon for.
QPixmap ClientIcon(int id, int size = 32);
