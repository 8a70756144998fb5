#pragma once
// Where JVX files are exported to and imported from, and the emptying of a
// scratch folder. Host folders are written as the host's network paths
// ("\\SYS\QDLS\LIB\PCIN\"); the host library of the designer services
// turns such a path into a folder of this machine and gives a local folder's
// host form. Without a program nothing maps, and the export folder falls
// back to the preference or the user's browsing.
//
// DefaultExportPath keeps a folder inside a host's file system in its host
// form, as the host names it (display devices carry its root into the JVX
// file), and every chooser opens the local folder it maps to.

#include <QString>

// The local folder for a host folder path, or empty when that host folder
// cannot be reached from here.
QString MapHostFolder(const QString& hostFolder);

// The folder as DefaultExportPath keeps it: its host form when it lies in a
// host's file system, else the folder itself (the preference closes either
// with a separator).
QString ExportFolderToRemember(const QString& localFolder);
// A path as the user is shown it: its host form ("\\SYS\QDLS\...") when
// it lies in a host's file system, else as given.
QString PathAsShown(const QString& localPath);
// A folder as a chooser opens it: a host path that maps as its local
// folder, anything else as given.
QString LocalExportFolder(const QString& folder);

// Where the export and import choosers open: the preference
// DefaultExportPath (as its local folder); when empty, the default
// library's PCIN folder on the default system, tried as "\\S\..." and then
// "\\QS\...". When neither can be entered, or no system is set, the user is
// told to browse for it. A folder that is not one here (a host folder that
// does not map, a folder since removed) gives the documents folder, never
// the program's current folder.
void GetDefaultExportFolder(QString& folder);

// The local folder the host's import program reads: the default library's
// PCIN folder on the default system ("\\S\..." or "\\QS\..."), as it maps
// here; empty when no system is set or neither maps.
QString HostImportFolder();

// Removes everything below the folder and keeps the folder. A symbolic link
// is removed as a link, never followed, so nothing outside the folder goes.
// Failures are ignored: what cannot be removed stays.
void DeleteFolderContents(const QString& path);
