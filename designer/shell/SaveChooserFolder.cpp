#include "designer/shell/SaveChooserFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// The installed prompter with the proposed name put into the folder; every
// other question goes to it unchanged.
class FolderPrompter : public DocumentPrompter
{
public:
    FolderPrompter(std::shared_ptr<DocumentPrompter> kept, DocumentPrompter& inner, QString folder)
        : m_kept(std::move(kept)), m_inner(inner), m_folder(std::move(folder))
    {}

    SaveChoice AskToSave(const QString& name) override { return m_inner.AskToSave(name); }
    QString ChooseSavePath(const QString& proposedName, const QString& filter, const QString& defaultExtension) override
    {
        const QString proposed = m_folder.isEmpty() || QFileInfo(proposedName).isAbsolute()
                                     ? proposedName
                                     : QDir(m_folder).filePath(proposedName);
        return m_inner.ChooseSavePath(proposed, filter, defaultExtension);
    }
    void ReportSaveLoadException(const QString& path, const CException& error, bool saving) override
    {
        m_inner.ReportSaveLoadException(path, error, saving);
    }
    bool AskToReplaceChangedFile(const QString& path) override { return m_inner.AskToReplaceChangedFile(path); }

private:
    std::shared_ptr<DocumentPrompter> m_kept;
    DocumentPrompter& m_inner;
    QString m_folder;
};

bool IsFolder(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

} // namespace

SaveChooserFolderScope::SaveChooserFolderScope(const QString& folder)
{
    DocumentPrompter& inner = DocumentPrompts();
    m_previous = SetDocumentPrompter(nullptr);
    SetDocumentPrompter(std::make_shared<FolderPrompter>(m_previous, inner, folder));
}

SaveChooserFolderScope::~SaveChooserFolderScope()
{
    SetDocumentPrompter(m_previous);
}

QString SaveChooserFolderScope::FolderFor(const QString& documentPath, const QString& documentsFolder)
{
    if (!documentPath.isEmpty()) {
        const QString own = QFileInfo(documentPath).absolutePath();
        if (IsFolder(own))
            return own;
    }
    if (IsFolder(documentsFolder))
        return QDir(documentsFolder).absolutePath();
    const QString system = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (IsFolder(system))
        return system;
    return QDir::homePath();
}
