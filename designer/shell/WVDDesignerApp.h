#pragma once
// The designer's application object: starts the program in a fixed order,
// owns the preferences, the host access library, the imaging toolkit and the
// document template for the run, handles the application's commands and
// tears down at exit only what start-up built.

#include "designer/preferences/Preferences.h"
#include "designer/shell/LanguageSupport.h"
#include "designer/shell/ProgramServices.h"
#include "designer/shell/RecentFileList.h"
#include "designer/shell/WVDCmdLineInfo.h"
#include "designer/shell/host/ServerAccess.h"
#include "platform/app/CmdTarget.h"
#include "platform/app/DialogHelpKey.h"
#include "platform/framework/Types.h"

#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class CDesignerDoc;
class CMainFrame;
class CSingleDocTemplate;
class CSplashScreenEx;
class CrtWvdRequest;
class ImagingToolkit;
class ITranslator;
class QObject;
class QPrinter;
namespace RecoveryCopies {
class OpenedCopy;
}

class CWVDDesignerApp : public CCmdTarget
{
public:
    static constexpr DWORD kTutorialContext = 0x10000 + 32797;

    // What start-up takes from its surroundings; tests replace parts.
    struct Environment
    {
        // The program file, for New Window and the desktop entry; empty:
        // the running program's.
        QString programPath;
        // Where the host access library is looked for; nothing: the
        // program's folder and $KWVD_LIBRARY_PATH.
        std::optional<QStringList> serverLibraryFolders;
        // The help file; empty: "help/index.html" in the program's folder.
        QString helpFile;
        // Starts a process without waiting for it; FALSE when it could not.
        std::function<bool(const QString& program, const QStringList& arguments)> startProcess;
        // Create the imaging toolkit at start-up.
        bool createImagingToolkit = true;
        // Where the user-interface language is chosen from; an empty
        // program path there is programPath.
        LanguageSupport::Environment language;
    };

    // Prints the document opened for /p or /pt; FALSE when it could not.
    using ShellPrintHandler = std::function<BOOL(CDesignerDoc* doc, const CWVDCmdLineInfo& info)>;

    CWVDDesignerApp();
    explicit CWVDDesignerApp(Environment environment);
    ~CWVDDesignerApp() override;

    CWVDDesignerApp(const CWVDDesignerApp&) = delete;
    CWVDDesignerApp& operator=(const CWVDDesignerApp&) = delete;

    // The application object of the process, null when there is none.
    static CWVDDesignerApp* Instance();

    // Start-up with the arguments after the program's name. FALSE ends the
    // program (ExitInstance still runs).
    BOOL InitInstance(const QStringList& arguments);
    // Exit: saves and frees only what start-up made. The program's exit code.
    int ExitInstance();
    // Writes what the program keeps between runs (the preferences, the
    // recent files, the main window's bars and places) and closes nothing:
    // the exit's way to write them, and the session's when it asks the
    // program to save before a logout that may still be cancelled.
    void SaveKeptState();
    // A request to end the program that nobody may be there to answer (a
    // kill, a lost terminal): the open boxes close, unsaved work goes to a
    // recovery copy, and the program ends through its exit steps, asking
    // nothing. During start-up the start ends once the box it showed is
    // closed.
    void OnTerminationRequest();

    // Whether the program, once started, runs its message loop: not when
    // started for automation. The exit code when it does not run.
    bool ShouldRun() const { return m_run; }
    int StartupExitCode() const { return m_startupExitCode; }

    // The steps start-up and exit went through, by name, in order.
    const std::vector<QString>& Steps() const { return m_steps; }

    // The splash shows only for ShowSplashWindow exactly 1, without
    // /NoSplash and while the command line leaves the splash on.
    static bool ShouldShowSplash(BOOL showSplashWindow, const CWVDCmdLineInfo& info);

    // ---- what other code uses
    CPreferences& GetPreferences() { return m_preferences; }
    const CWVDCmdLineInfo& GetCommandLine() const { return m_cmdInfo; }
    BOOL EnableDebugServices() const { return m_preferences.EnableDebugServices; }
    void* ServerAccessModule() const { return m_serverAccess.Module(); }
    const ServerAccess& GetServerAccess() const { return m_serverAccess; }
    BOOL LoadServerAccessLibrary();
    ITranslator* CreateServerTranslator(int mode) const;
    // The run-parameter dialog of the designer services on the request,
    // then CRTWVD on the host; 0 after Cancel, without the library or
    // without its "CallCRTWVD".
    int ExecuteWvdOnServer(CrtWvdRequest* request);
    // Execute a WVD is offered while the library is loaded.
    BOOL CanExecuteWvd() const;
    static void SetShellPrintHandler(ShellPrintHandler handler);

    void SetPrinterOrientation(BOOL landscape);
    QPrinter* GetPrinter();

    void ShowHelp(DWORD data, UINT command);
    // F1: the topic of the help context while a dialog sets one, else the
    // main window's.
    void OnHelp();
    // F1 in a dialog or on a page without a Help button: the topic of its
    // dialog id (the help's dialog topics are numbered from kDialogHelpBase).
    static constexpr DWORD kDialogHelpBase = 0x20000;
    // The program's help for F1 where a window has no Help button of its
    // own: its topic, else that of what opened it.
    static DialogHelp DialogHelpTopics();
    QString GetHelpFilePath() const;

    // Remembers the document's folder, opens it and puts it on the recent
    // list; null when it failed or was cancelled.
    CDesignerDoc* OpenDocumentFile(const QString& path);

    QString LastDocumentFolder;
    // A document opened or saved under a name the user chose: first on the
    // recent-file list, and its folder is where Open starts next.
    void AddToRecentFileList(const QString& path);
    CRecentFileList& RecentFiles() { return m_recentFiles; }
    CMainFrame* GetMainFrame() const;
    CDesignerDoc* GetDocument() const;
    CSingleDocTemplate* GetDocTemplate() const { return m_template.get(); }
    CSplashScreenEx* GetSplash() const;
    ImagingToolkit* GetImagingToolkit() const { return m_imaging.get(); }
    LanguageSupport& GetLanguageSupport() { return m_language; }

    // ---- commands
    void OnFileNew(BYTE docType);
    void OnFileOpen();
    void OnNewWindow();
    void OnExecuteWvd();
    void OnAppAbout();
    // The Options sheet; after OK the preferences hold its values.
    void OnOptions();
    void OnFilePrintSetup();
    void OnOpenRecentFile(UINT id);

private:
    void RegisterServices();
    void RegisterCommands();
    void Step(const QString& name);
    BOOL RunRegistration();
    void ShowSplash();
    BOOL ProcessShellCommand();
    void ShowMainWindow();
    // The recovery copies an ended run kept, each named once and offered.
    void OfferRecoveryCopies();
    // The document's unsaved work to a recovery copy.
    // Keeps unsaved work on a request to end; false, said once, when it
    // could not be kept anywhere.
    bool KeepRecoveryCopies();
    // The main window up and active before a document named at start-up
    // opens, so that what the document asks comes over it.
    void ShowFrameBeforeOpening();
    // Waits, bounded, until the window manager has made the frame active:
    // a box asked before that would stand alone, under the frame.
    void WaitForFrameActivation();

    Environment m_env;
    LanguageSupport m_language;
    CPreferences m_preferences;
    CPreferences* m_previousPreferences = nullptr;
    CWVDCmdLineInfo m_cmdInfo;
    ServerAccess m_serverAccess;
    ProgramServices m_services{m_serverAccess};
    bool m_servicesInstalled = false;
    std::unique_ptr<ImagingToolkit> m_imaging;
    std::unique_ptr<CSingleDocTemplate> m_template;
    std::unique_ptr<QPrinter> m_printer;
    std::unique_ptr<QObject> m_dropFilter;
    CRecentFileList m_recentFiles;
    QPointer<CSplashScreenEx> m_splash;
    std::vector<QString> m_steps;
    bool m_run = true;
    int m_startupExitCode = 0;
    bool m_exited = false;
    // From InitInstance's start to its end: a document may be half read, and
    // a request to end waits for the start to stop.
    bool m_starting = false;
    std::optional<bool> m_keptOnRequest;
    // The recovery copy whose work the document holds, until it is saved.
    std::unique_ptr<RecoveryCopies::OpenedCopy> m_openedCopy;
};

// The designer's binding of the host access library's translator, as the
// JVX writer (mode 2) and reader (mode 3) use it.
ITranslator* CreateServerTranslator(int mode);
