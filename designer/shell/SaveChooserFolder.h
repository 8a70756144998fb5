#pragma once
// Where the save chooser of Save and Save As opens: the document's own
// folder, else the user's documents folder; never the program's folder or
// the folder the last chooser of the run happened to show. The scope hands
// the document's proposed name to the installed prompter as a path inside
// that folder for as long as it lives.

#include "platform/framework/Document.h"

#include <QString>

#include <memory>

class SaveChooserFolderScope
{
public:
    explicit SaveChooserFolderScope(const QString& folder);
    ~SaveChooserFolderScope();

    SaveChooserFolderScope(const SaveChooserFolderScope&) = delete;
    SaveChooserFolderScope& operator=(const SaveChooserFolderScope&) = delete;

    // The folder of documentPath when it has one that exists, else
    // documentsFolder when it exists, else the user's documents folder of
    // the system, else the home folder.
    static QString FolderFor(const QString& documentPath, const QString& documentsFolder);

private:
    std::shared_ptr<DocumentPrompter> m_previous;
};
