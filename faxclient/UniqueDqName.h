#pragma once
// The fax client's road to its six queue letters: the shared REGPCUSR.LOG of
// the host's folder, with the client's boxes for every way it can fail.

#include <QByteArray>
#include <QString>

// hostPath: the file's path as the host's folder names it
// ("\\SYS\QDLS\FOLDER\REGPCUSR.LOG"). The six letters, or empty after a box
// said why not.
QByteArray GetUniqueDqName(const QString& hostPath);
