#pragma once
// An icon made when it is first asked for: a window that builds many icons
// at start (every command of its menus, every picture of a tree) pays only
// for those it shows.

#include <QIcon>

#include <functional>

// `make` runs once, at the icon's first use (size, paint or null check).
QIcon LazyIcon(std::function<QIcon()> make);
