#pragma once
// Where the user's own files go: the one place that reads HOME and the XDG
// base folders for the programs and libraries. A folder is given only where
// the environment names it absolutely ($XDG_CONFIG_HOME, $XDG_DATA_HOME,
// else below an absolute $HOME); otherwise there is none, and the caller
// refuses with the reason, never falling back on the filesystem root or the
// current folder.

#include <QString>

#include <optional>

namespace kwvd {

enum class UserFolderKind {
    Config,    // $XDG_CONFIG_HOME, else $HOME/.config
    Data,      // $XDG_DATA_HOME, else $HOME/.local/share
    Documents, // the XDG documents folder below $HOME
};

// The folder, cleaned and without a final slash; nothing when the
// environment does not say where it is. It is not made.
std::optional<QString> UserFolder(UserFolderKind kind);

// Why there is no such folder, in words for a message.
QString WhyNoUserFolder(UserFolderKind kind);

} // namespace kwvd
