#pragma once
// The names of the programs' own file kinds, by extension, as a chooser's
// Type column shows them. The desktop's MIME database knows none of them
// unless the package is installed, and then only the document.

#include <QString>

// The kind's name for a file extension (without the dot, any case); empty
// for an extension that is not one of ours.
QString OwnFileKindName(const QString& suffix);
