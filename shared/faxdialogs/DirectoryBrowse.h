#pragma once
// Browse in the directory dialogs of both programs: the file chooser for a
// directory file, opened where the user works.

#include <QString>

class CQorDir;

// The directory file the user chose, or an empty text after Cancel. The
// chooser starts in the folder of the directory's current file, else (the
// host's directory, a folder that is gone) in its data folder. A name not
// there yet is taken as it is: naming it makes no file.
QString BrowseForDirectoryFile(const CQorDir& directory);
