#include "designer/shell/host/HostExport.h"

#include "designer/document/DesignerDoc.h"
#include "designer/document/ExportChoice.h"
#include "designer/document/ExportFolder.h"
#include "designer/preferences/Preferences.h"
#include "designer/resources/AS400Name.h"
#include "designer/shell/host/AS400SoxClient.h"
#include "designer/shell/host/ExportToAS400UsingSocketsDlg.h"
#include "platform/ui/MessageFormat.h"
#include "platform/ui/PromptHelpers.h"
#include "platform/ui/PromptService.h"
#include "platform/ui/StringTable.h"

#include <QApplication>
#include <QDir>
#include <QFile>

#include <cstdlib>

namespace {

constexpr int kHighestVersion = 28;
// From this version on the import program is told the library as well.
constexpr int kFirstVersionWithLibrary = 8;

QString ImportParameters(const QString& memberName, int version, const QString& library)
{
    return version >= kFirstVersionWithLibrary ? memberName + u' ' + library : memberName;
}

// A folder of its own for one upload, made where no other process can take
// its name first, emptied and removed when the upload ends.
class UploadFolder
{
public:
    UploadFolder()
    {
        for (const QString& base : {QDir::tempPath(), Preferences().DefaultDocDirectory}) {
            if (base.isEmpty())
                continue;
            QByteArray pattern = QFile::encodeName(QDir(base).filePath(QStringLiteral("KWVDXXXXXX")));
            if (mkdtemp(pattern.data())) {
                m_path = QFile::decodeName(pattern);
                break;
            }
        }
    }
    ~UploadFolder()
    {
        if (m_path.isEmpty())
            return;
        DeleteFolderContents(m_path);
        QDir().rmdir(m_path);
    }
    UploadFolder(const UploadFolder&) = delete;
    UploadFolder& operator=(const UploadFolder&) = delete;

    const QString& Path() const { return m_path; }

private:
    QString m_path;
};

// Writing the file for the host stamps the document with the upload's time
// and path, and marks it modified. An upload whose files did not reach the
// host changed nothing: the stamp and the mark go back as they were, unless
// the member's name was changed too.
class UploadStamp
{
public:
    explicit UploadStamp(CDesignerDoc* doc)
        : m_doc(doc), m_time(doc->GetUploadTime()), m_path(doc->GetUploadPath()), m_name(doc->WvdName().GetValue()),
          m_modified(doc->IsModified())
    {}
    ~UploadStamp()
    {
        if (m_reached)
            return;
        m_doc->GetUploadTime() = m_time;
        m_doc->SetUploadPath(m_path);
        if (!m_modified && m_doc->WvdName().GetValue() == m_name)
            m_doc->SetModifiedFlag(FALSE);
    }
    UploadStamp(const UploadStamp&) = delete;
    UploadStamp& operator=(const UploadStamp&) = delete;

    void Reached() { m_reached = true; }

private:
    CDesignerDoc* m_doc;
    CTimeStamp m_time;
    QString m_path;
    QString m_name;
    BOOL m_modified;
    bool m_reached = false;
};

QString NamesOrNone(const QStringList& names)
{
    return names.isEmpty() ? QStringLiteral("none") : names.join(QStringLiteral(", "));
}

// What went before the user stopped the upload, and what did not.
void ReportCancelled(const CAS400SoxClient& client, const QString& folder, bool importAsked)
{
    const QStringList all = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    QStringList notSent;
    for (const QString& name : all)
        if (!client.SentFiles().contains(name) && !client.UnconfirmedFiles().contains(name))
            notSent << name;
    QString text = QStringLiteral("The upload was cancelled.\nSent: %1\n").arg(NamesOrNone(client.SentFiles()));
    if (!client.UnconfirmedFiles().isEmpty())
        text += QStringLiteral("Sent whole but not confirmed (the Server may still store them): %1\n")
                    .arg(client.UnconfirmedFiles().join(QStringLiteral(", ")));
    text += QStringLiteral("Not sent: %1").arg(NamesOrNone(notSent));
    if (importAsked)
        text += QStringLiteral("\nThe import was not confirmed.");
    Prompts().MessageBox(text, {}, MB_OK | MB_ICONINFORMATION);
}

} // namespace

void RegisterHostExportStrings()
{
    static constexpr StringTable::Entry kEntries[] = {
        {IDS_CONNECT_FAILED, "Failed to Connect To Server %1.\nError Message: %2\nEnsure the server name is correct "
                             "and that RAROVA is running in KWVD Subsystem."},
        {IDS_MEMBER_EXISTS_OVERWRITE, "%1 Already exists in library %2, are you sure you want to overwrite it ?"},
        {IDS_AUTO_IMPORT_FAILED, "Failed to Automatically Import %1.\nError Text:\n%2"},
        {IDS_AUTO_IMPORT_WARNINGS, "WVD %1 Automatically Imported, however warnings were issued:\n%2"},
    };
    StringTable::Add(kEntries);
    RegisterExportToAS400UsingSocketsDlgStrings();
}

QString ExportUsingSockets(CDesignerDoc* doc)
{
    if (!doc)
        return {};
    CPreferences& prefs = Preferences();
    QString told;
    CExportToAS400UsingSocketsDlg dialog(
        doc,
        [doc, &told](const QString& member, int version, BOOL autoImport, BOOL overwrite, SoxUploadMonitor* monitor) {
            return UploadUsingSockets(doc, member, version, autoImport, overwrite, monitor, &told);
        },
        QApplication::activeWindow());
    QString memberName = doc->WvdName().GetValue().trimmed();
    if (memberName.isEmpty())
        memberName = doc->GetTitle();
    MakeValidAS400Name(memberName);
    dialog.m_memberName = memberName;
    dialog.m_version = prefs.DefaultJVXVersion;
    dialog.m_autoImport = doc->m_automaticImport ? 1 : 0;
    dialog.m_overwrite = doc->m_replaceWithoutAsking ? 1 : 0;
    dialog.exec();
    return told;
}

int UploadUsingSockets(CDesignerDoc* doc, QString memberName, int version, BOOL autoImport, BOOL overwrite,
                       SoxUploadMonitor* monitor, QString* told)
{
    if (!doc)
        return 0;
    CPreferences& prefs = Preferences();
    const QString system = prefs.DefaultSystem;
    const QString library = prefs.DefaultLibrary;
    const QString remoteFolder = QStringLiteral("/QDLS/") + library + QStringLiteral("/PCIN/");
    if (version < 1 || version > kHighestVersion)
        version = kHighestVersion;
    prefs.DefaultJVXVersion = version;
    MakeValidAS400Name(memberName);

    const UploadFolder folder;
    if (folder.Path().isEmpty()) {
        AfxMessageBox(QStringLiteral("No folder could be made for the files to send."), MB_OK | MB_ICONERROR);
        return 0;
    }
    const QString path = QDir(folder.Path()).filePath(memberName + u'.' + LoadResString(IDS_EXPORT_DEFAULT_EXTENSION));
    UploadStamp stamp(doc);
    if (!doc->ExportJVXFile(path, memberName, version))
        return 0;

    // Declared after the folder: the conversation ends (code 5) first.
    CAS400SoxClient client;
    client.SetMonitor(monitor);
    if (!client.Connect(system, prefs.ExportSocketsPort)) {
        if (client.WasCancelled())
            ReportCancelled(client, folder.Path(), false);
        else
            Prompts().MessageBox(FormatResMessage(IDS_CONNECT_FAILED, system, client.GetErrorText()), {},
                                 MB_OK | MB_ICONERROR);
        return 0;
    }
    const auto reportFailure = [&](bool importAsked) {
        if (client.WasCancelled())
            ReportCancelled(client, folder.Path(), importAsked);
        else
            Prompts().MessageBox(client.GetErrorText(), {}, MB_OK | MB_ICONERROR);
    };
    BOOL exists = FALSE;
    if (!client.CheckMember(library, memberName, &exists)) {
        reportFailure(false);
        return 0;
    }
    if (exists && !overwrite
        && Prompts().MessageBox(FormatResMessage(IDS_MEMBER_EXISTS_OVERWRITE, memberName, library), {},
                                MB_YESNO | MB_ICONQUESTION)
               != IDYES)
        return 0;
    if (!client.SendFiles(folder.Path(), remoteFolder)) {
        reportFailure(false);
        return 0;
    }
    stamp.Reached();
    if (autoImport) {
        int reply = 0;
        const QString parameters = ImportParameters(memberName, version, library);
        if (!client.RunRemoteProgram(library, parameters, LoadResString(IDS_IMPORT_PROGRAM), &reply)) {
            if (client.WasCancelled()) {
                reportFailure(true);
                return 0;
            }
            if (reply != kImportWarningsReply) {
                Prompts().MessageBox(FormatResMessage(IDS_AUTO_IMPORT_FAILED, memberName, client.GetErrorText()), {},
                                     MB_OK | MB_ICONERROR);
                return 0;
            }
            Prompts().MessageBox(FormatResMessage(IDS_AUTO_IMPORT_WARNINGS, memberName, client.GetErrorText()), {},
                                 MB_OK | MB_ICONWARNING);
        }
    }
    doc->m_replaceWithoutAsking = overwrite ? TRUE : FALSE;
    if (told) {
        *told = QStringLiteral("WVD %1 (version %2) sent to %3 on %4")
                    .arg(memberName)
                    .arg(version)
                    .arg(remoteFolder, system);
        *told += autoImport ? QStringLiteral(" and imported.") : QStringLiteral(".");
    }
    return 1;
}
