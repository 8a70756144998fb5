#pragma once
// The fax client's application object as the program runs it: the
// conversation, the directory and the idle handler of CQorClientApp, and
// around them the start-up and exit of the program, its one instance per
// user and display, the two document templates (the queue, resource 3,
// ".dvq"; a fax, resource 4), the main frame and its placement, and the
// commands the application itself answers (Queue, Directory, About).
//
// Start-up runs in a fixed order and stops at the first step that fails;
// the program then ends. Exit saves the fax directory when it was used and
// lets the instance's name go. The conversation itself ends with the main
// frame.

#include "faxclient/QorClientApp.h"
#include "platform/app/CmdTarget.h"
#include "platform/framework/Rect.h"

#include <QPoint>

#include <functional>

#include <memory>
#include <utility>

class CClientDocTemplate;
class CDocument;
class CClientIdleDriver;
class CQrecord;
class ImagingToolkit;
class CMainFrame;
class CQueueDocWindows;
class CSingleInstance;
class QWidget;
struct ClientSettings;

// Where the main window goes and how it is first shown, from the settings.
struct WindowPlacement
{
    static constexpr UINT WPF_RESTORETOMAXIMIZED = 2;
    static constexpr UINT SW_SHOWNORMAL = 1;
    static constexpr UINT SW_SHOWMAXIMIZED = 3;
    static constexpr UINT SW_SHOWMINNOACTIVE = 7;

    UINT length = 44;
    UINT flags = 0;
    UINT showCmd = SW_SHOWNORMAL;
    QPoint minPosition{0, 0};
    QPoint maxPosition{0, 0};
    kwvd::Rect normalPosition; // exclusive right and bottom

    friend bool operator==(const WindowPlacement&, const WindowPlacement&) = default;
};

// Why the saved system of settings cannot be used (it is not configured,
// cannot be reached, or its shared folder cannot be read); empty when it
// can, or when no system is saved. *unreachable tells the one reason the
// host itself will report again.
QString SavedSystemProblem(const ClientSettings& settings, bool* unreachable = nullptr);

// Rect, Iconic and Maximised as the placement of the main window.
WindowPlacement BuildWindowPlacement(const ClientSettings& settings);
// Puts window at the placement's normal rectangle and shows it as the
// placement says (minimised without activation, maximised or normal); a
// window minimised from maximised restores to maximised.
void ApplyWindowPlacement(QWidget& window, const WindowPlacement& placement);

// The fax template's factories: a fax document of app shown in the frame
// frame() gives when it opens, closed through the template when it must close.
void SetFaxTemplateFactories(CClientDocTemplate& faxTemplate, CQorClientApp& app, std::function<CMainFrame*()> frame);
// The fax of a queue record: an open one of its Ref is brought to the front,
// otherwise a new one opens through faxTemplate (the Ref as its name) and
// asks the host for its pages; it closes at once when the request cannot be
// sent.
void OpenFaxForRecord(CClientDocTemplate& faxTemplate, CMainFrame& frame, CQrecord& record);

class CClientApp : public CQorClientApp, public CCmdTarget
{
public:
    // The window class the one running instance is known by.
    static constexpr char kWindowClass[] = "CQorClientApp";

    CClientApp();
    ~CClientApp() override;

    // The program's start. False: the program ends at once (another
    // instance was brought forward, a step failed, or a request to end came
    // while a box of the start was up).
    bool InitInstance();
    // The program's end; its exit code.
    int ExitInstance();
    // A kill or a lost terminal: the open dialogs go and the frame closes,
    // as closing the window would; the event loop then ends, whatever a
    // window answered, and the exit steps follow.
    void OnTerminationRequest();
    // What the exit writes and can be written with everything still open:
    // QUEUE.DVQ and the queue's settings, the window's placement and bars,
    // the profile, CLIENT.DAT and DARVEL.DAT. The session asks for it before
    // a logout that may still be cancelled.
    void SaveKeptState();

    // Step 2 of the start: true when this is the only instance. Another one
    // running is brought forward (its open modal dialog with it).
    bool CheckSingleInstance();
    // Another instance was running and was brought forward.
    bool RaisedOtherInstance() const { return m_raisedOther; }
    // Tests name the instance apart from a real program's.
    void SetInstanceName(const QString& name) { m_instanceName = name; }
    // Brings this instance's window forward: what a later start asks for.
    void ActivateInstance();

    // The values the conversation needs, read from the frame's settings.
    void CopySettings();
    // At start-up: a saved system that cannot be reached, or whose shared
    // folder cannot be read, is told with the reason, and the user may pick
    // the system again ("Select AS/400", the saved one picked at first).
    void CheckSavedSystem();

    // Command 32773: activates the open queue's windows, or opens the queue
    // (DataFilePath + "QUEUE.DVQ") through the queue template.
    void OpenQueue();
    void OnAppAbout();
    // The fax of a queue record (OpenFaxForRecord on the fax template).
    void OpenFax(CQrecord& record);
    // Command 57602: the document of the active child window closes, with
    // every window it has.
    void CloseActiveDocument();

    CMainFrame* MainFrame() const { return m_frame.get(); }
    CClientDocTemplate& QueueTemplate() const { return *m_queueTemplate; }
    CClientDocTemplate& FaxTemplate() const { return *m_faxTemplate; }
    // Every document of both templates closed: before the frame goes.
    void CloseAllDocuments();
    bool AutoLoadQueue() const { return m_autoLoadQueue; }
    ImagingToolkit* Toolkit() const { return m_toolkit.get(); }

private:
    void RegisterCommands();
    // The document of the active child window and its template; none when
    // no child window is active.
    std::pair<CDocument*, CClientDocTemplate*> ActiveDocument() const;

    std::unique_ptr<CSingleInstance> m_instance;
    std::unique_ptr<ImagingToolkit> m_toolkit;
    QString m_instanceName;
    bool m_raisedOther = false;
    std::unique_ptr<CClientDocTemplate> m_queueTemplate;
    std::unique_ptr<CClientDocTemplate> m_faxTemplate;
    std::unique_ptr<CMainFrame> m_frame;
    std::unique_ptr<CClientIdleDriver> m_idle;
    // The entry, notify and monitor windows the queue document opens.
    std::unique_ptr<CQueueDocWindows> m_queueWindows;
    bool m_autoLoadQueue = false;
};
