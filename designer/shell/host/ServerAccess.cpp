#include "designer/shell/host/ServerAccess.h"

#include "designer/document/SpooledFileStrings.h"
#include "designer/preferences/Preferences.h"
#include "platform/clientaccess/hostfolders/HostFolders.h"
#include "platform/ui/PromptHelpers.h"
#include "platform/ui/PromptService.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

// The folder of the shared platform libraries the program loaded (this
// code is linked into the program itself): where an installed program's
// libraries lie, whatever the distribution calls that folder.
QString OwnLibraryFolder()
{
    const std::string folder =
        kwvd::LibraryHandle::FolderOf(reinterpret_cast<const void*>(&kwvd::hostfolders::IsHostPath));
    if (folder.empty())
        return {};
    return QFileInfo(QFile::decodeName(QByteArray::fromStdString(folder))).absoluteFilePath();
}

} // namespace

const char* const ServerAccess::kLibraryFileName = "libMerrow2.so";

ServerAccess::~ServerAccess()
{
    Free();
}

QStringList ServerAccess::DefaultSearchFolders()
{
    QStringList folders =
        SearchFoldersFor(QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString());
    if (const QString own = OwnLibraryFolder(); !own.isEmpty() && !folders.contains(own))
        folders.insert(folders.size() - (qEnvironmentVariableIsEmpty("KWVD_LIBRARY_PATH") ? 0 : 1), own);
    return folders;
}

QStringList ServerAccess::SearchFoldersFor(const QString& programFolder)
{
    QStringList folders;
    if (!programFolder.isEmpty()) {
        folders << programFolder;
        folders << QDir::cleanPath(programFolder + QStringLiteral("/../lib"));
    }
    const QByteArray env = qgetenv("KWVD_LIBRARY_PATH");
    if (!env.isEmpty())
        folders << QString::fromLocal8Bit(env);
    return folders;
}

BOOL ServerAccess::Load(const QStringList& folders)
{
    Free();
    m_loadError.clear();
    QString found;
    for (const QString& folder : folders) {
        const QFileInfo candidate(QDir(folder).filePath(QString::fromLatin1(kLibraryFileName)));
        if (!folder.isEmpty() && candidate.isFile()) {
            found = candidate.absoluteFilePath();
            break;
        }
    }
    if (found.isEmpty())
        return FALSE;
    std::string reason;
    m_module = kwvd::LibraryHandle::Open(QFile::encodeName(found).toStdString(), &reason);
    if (!m_module.IsOpen()) {
        // A file that is there but no usable library: the user must hear
        // why, or server access is off without a word.
        m_loadError = reason.empty() ? found : QString::fromLocal8Bit(reason);
        return FALSE;
    }
    m_path = found;
    return TRUE;
}

BOOL ServerAccess::LoadBySoname()
{
    Free();
    m_loadError.clear();
    // Installed, the library lies where the dynamic linker finds it from the
    // program's run path.
    const kwvd::LibraryByName& merrow2 = kwvd::Library(kwvd::ByName::Merrow2);
    m_module = kwvd::LibraryHandle::Open(merrow2.id);
    if (!m_module.IsOpen())
        return FALSE;
    m_path = QString::fromLatin1(merrow2.file.data(), static_cast<qsizetype>(merrow2.file.size()));
    return TRUE;
}

void ServerAccess::Free()
{
    m_module.Close();
    m_path.clear();
}

void* ServerAccess::FindEntryPoint(const char* name) const
{
    return m_module.Symbol(name);
}

ITranslator* ServerAccess::CreateTranslator(int mode, const QString& system) const
{
    if (!m_module.IsOpen())
        return nullptr;
    const auto create = reinterpret_cast<CreateTranslatorProc>(FindEntryPoint(MerrowEntryPoint::kCreateTranslator));
    if (!create) {
        AfxMessageBox(IDS_SERVER_CONTACT_FAILED);
        return nullptr;
    }
    return CreateTranslatorWith(create, mode, system);
}

ITranslator* ServerAccess::CreateTranslator(int mode) const
{
    return CreateTranslator(mode, Preferences().DefaultSystem);
}

ITranslator* ServerAccess::CreateTranslatorWith(CreateTranslatorProc create, int mode, const QString& system)
{
    ITranslator* translator = create ? create(&system) : nullptr;
    if (!translator)
        return nullptr;
    if (translator->SetMode(mode) == 0) {
        delete translator;
        return nullptr;
    }
    return translator;
}

int ServerAccess::CallCRTWVD(CrtWvdRequest* request) const
{
    const auto call = reinterpret_cast<CallCRTWVDProc>(FindEntryPoint(MerrowEntryPoint::kCallCRTWVD));
    if (!call || !request)
        return 0;
    Prompts().BeginWaitCursor();
    const int result = call(request);
    Prompts().EndWaitCursor();
    return result;
}

RemoteProgramResult ServerAccess::CallRemoteProgram(const QString& system, const QString& program,
                                                    const QString& parameters) const
{
    if (!m_module.IsOpen())
        return {false, QStringLiteral("the host access library is not loaded")};
    const auto call = reinterpret_cast<CallRemoteProgramProc>(FindEntryPoint(MerrowEntryPoint::kCallRemoteProgram));
    if (call == nullptr)
        return {false, QStringLiteral("the host access library cannot run programs on the Server")};
    return {call(&system, &program, &parameters) == 1, {}};
}

QString ServerAccess::LocalFolderOfHostFolder(const QString& hostFolder) const
{
    return kwvd::hostfolders::LocalPathOfHostPath(hostFolder);
}

QString ServerAccess::HostFormOfFolder(const QString& localFolder) const
{
    return kwvd::hostfolders::HostPathOfLocalPath(localFolder);
}
