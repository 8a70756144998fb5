#pragma once
// An icon made when it is first asked for: a window that builds many icons
// at start (every command of its menus, every picture of a tree) pays only
// for those it shows.

#include <QIcon>

#include <functional>

enum class LazyIconNull {
    // Asking whether the icon is null makes it.
    Possible,
    // The maker never gives a null icon: asking makes nothing. A tool bar
    // asks that of every button when it is laid out, shown or not.
    Never,
};

// `make` runs once, at the icon's first use (size, paint or null check).
QIcon LazyIcon(std::function<QIcon()> make, LazyIconNull null = LazyIconNull::Possible);
