#pragma once
// The designer's binding of the host access library (libMerrow2.so). It is
// looked up by name in the program's folder, in the lib folder beside it (a
// build tree's bin/ and lib/, an installed prefix) and then in the folder
// named by KWVD_LIBRARY_PATH, loaded once at start-up and kept until exit; its entry
// points are looked up by name when they are used. Without it server access
// is off for the whole run.
//
// It is the model's one way to the library (the host library of the designer
// services), and with it to the host's folders as this machine sees them.

#include "designer/document/HostLibrary.h"
#include "hostaccess/api/EntryPoints.h"
#include "platform/framework/LibraryHandle.h"
#include "platform/framework/Types.h"

#include <QString>
#include <QStringList>

class ServerAccess : public IHostLibrary
{
public:
    static const char* const kLibraryFileName; // "libMerrow2.so"

    ServerAccess() = default;
    ~ServerAccess() override;

    ServerAccess(const ServerAccess&) = delete;
    ServerAccess& operator=(const ServerAccess&) = delete;

    // SearchFoldersFor the running program's folder, with the folder of the
    // program's own libraries (where an installation puts libMerrow2.so)
    // before $KWVD_LIBRARY_PATH.
    static QStringList DefaultSearchFolders();
    // The program's folder, its ../lib, then $KWVD_LIBRARY_PATH.
    static QStringList SearchFoldersFor(const QString& programFolder);

    // The probe is a check that the file is there: loading it would already
    // run its initialisation. Then the real load. FALSE when the probe found
    // nothing or the file found could not be loaded; LoadError() then holds
    // the loader's reason (empty when nothing was found).
    BOOL Load(const QStringList& folders);
    // Installed, the library lies where the dynamic linker finds it by its
    // soname; FALSE when it does not.
    BOOL LoadBySoname();
    const QString& LoadError() const { return m_loadError; }
    void Free();

    void* Module() const { return m_module.Native(); }
    BOOL IsLoaded() const { return m_module.IsOpen() ? TRUE : FALSE; }
    const QString& LoadedPath() const { return m_path; }

    // Null without a module or when the library lacks the name.
    void* FindEntryPoint(const char* name) const override;

    // The library's translator for the system, in the mode. Null without a
    // module; message 278 and null when "CreateTranslator" is missing; null
    // when it gives none or the mode cannot be set (the translator is
    // deleted then). The caller owns the result.
    ITranslator* CreateTranslator(int mode, const QString& system) const;
    // The same for the preferences' default system.
    ITranslator* CreateTranslator(int mode) const override;

    // The translator from the entry point, set to the mode; null when the
    // entry point gives none or refuses the mode (deleted then).
    static ITranslator* CreateTranslatorWith(CreateTranslatorProc create, int mode, const QString& system);

    // Runs CRTWVD for the request through "CallCRTWVD" under the wait
    // cursor; 0 without a module or without the entry point.
    int CallCRTWVD(CrtWvdRequest* request) const;

    // Runs the program through "CallRemoteProgram", looked up when it is
    // used; nothing runs without it. The library shows its own messages and
    // gives only whether the program ran.
    RemoteProgramResult CallRemoteProgram(const QString& system, const QString& program,
                                          const QString& parameters) const override;

    // Host folder paths mapped onto the emulated host's folders, and back.
    QString LocalFolderOfHostFolder(const QString& hostFolder) const override;
    QString HostFormOfFolder(const QString& localFolder) const override;

private:
    kwvd::LibraryHandle m_module;
    QString m_path;
    QString m_loadError;
};
