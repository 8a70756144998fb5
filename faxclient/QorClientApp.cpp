#include "faxclient/QorClientApp.h"

#include "shared/faxdirectory/QorDir.h"
#include "shared/faxdirectory/SettingsArchive.h"

#include "platform/framework/Cp1252.h"
#include "platform/framework/Exceptions.h"
#include "platform/ui/PromptHelpers.h"

#include <string>
#include <utility>

namespace {

// The directory data file in DataFilePath.
constexpr char kDirectoryDataFile[] = "DARVEL.DAT";

// The folder as the directory joins names to it: with its closing separator.
QString WithClosingSeparator(const QString& folder)
{
    if (folder.isEmpty() || folder.endsWith(u'/') || folder.endsWith(u'\\'))
        return folder;
    return folder + u'/';
}

} // namespace

CQorClientApp::CQorClientApp() = default;

CQorClientApp::~CQorClientApp() = default;

void CQorClientApp::CopySettings(const ConversationSettings& settings)
{
    m_conversation.CopySettings(settings);
    m_dataFilePath = WithClosingSeparator(settings.dataFilePath);
    m_validFaxChars = settings.validFaxChars;
}

QString CQorClientApp::DirectoryDataFile() const
{
    return faxdir::SettingsArchivePath(m_dataFilePath, QString::fromLatin1(kDirectoryDataFile));
}

CQorDir& CQorClientApp::GetDirectory()
{
    if (!m_directory) {
        try {
            LoadFaxDirectory();
        } catch (const CException& error) {
            // A damaged DARVEL.DAT costs the remembered files, not the
            // directory: the user is told and the default file opens.
            ReportError(error, MB_ICONEXCLAMATION);
        }
        m_directory->LoadDirectory();
    }
    return *m_directory;
}

void CQorClientApp::LoadFaxDirectory()
{
    m_directory = std::make_unique<CQorDir>(DirVariant::Client);
    m_directory->SetHostFolder(m_conversation.SharedFolder());
    m_directory->SetValidFaxChars(kwvd::ToCp1252(m_validFaxChars));
    m_directory->SetDataFolder(m_dataFilePath);
    // Only the fax addressing library uses the sender names.
    std::vector<std::string> senders;
    faxdir::LoadSettingsArchive(DirectoryDataFile(), senders, *m_directory);
}

void CQorClientApp::SaveFaxDirectory()
{
    if (!m_directory)
        return;
    const std::unique_ptr<CQorDir> directory = std::move(m_directory);
    directory->Close();
    StoreDirectorySettings(*directory);
}

void CQorClientApp::StoreFaxDirectory()
{
    if (!m_directory)
        return;
    m_directory->Save();
    StoreDirectorySettings(*m_directory);
}

void CQorClientApp::StoreDirectorySettings(CQorDir& directory)
{
    try {
        faxdir::StoreSettingsArchive(DirectoryDataFile(), directory);
    } catch (const CException& error) {
        ReportError(error, MB_ICONEXCLAMATION);
    }
}

void CQorClientApp::ShowDirectory()
{
    CQorDir& directory = GetDirectory();
    if (m_directoryDialog && m_directoryDialog(directory))
        StoreFaxDirectory();
}

bool CQorClientApp::OnIdle(long idleCount)
{
    const bool framework = m_frameworkIdle ? m_frameworkIdle(idleCount) : false;
    const bool conversation = m_conversation.OnIdle(idleCount);
    return framework || conversation;
}
