#include "faxclient/ui/ClientApp.h"

#include "faxclient/ClientIdleDriver.h"
#include "faxclient/ClientSettings.h"
#include "faxclient/ClientStrings.h"
#include "faxclient/FaxDoc.h"
#include "faxclient/Qrecord.h"
#include "faxclient/QueueDoc.h"
#include "faxclient/QueueDocPeers.h"
#include "faxclient/ui/AdvancedDirDlg.h"
#include "faxclient/ui/ClientAboutDlg.h"
#include "faxclient/ui/ClientCommandIds.h"
#include "faxclient/ui/ClientDocTemplate.h"
#include "faxclient/ui/ClientProgramIcon.h"
#include "faxclient/ui/ClientQueueWindows.h"
#include "faxclient/ui/FaxView.h"
#include "faxclient/ui/MainFrame.h"
#include "faxclient/ui/QFrmWnd.h"
#include "faxclient/ui/SelectSystemDlg.h"
#include "faxclient/ui/SingleInstance.h"
#include "faxclient/ui/ThumbnailWnd.h"
#include "platform/app/CmdUI.h"
#include "platform/app/TerminationRequests.h"
#include "platform/app/imaging/ImagingToolkit.h"
#include "platform/clientaccess/ResultCodes.h"
#include "platform/clientaccess/Systems.h"
#include "platform/clientaccess/hostfolders/HostFolders.h"
#include "platform/framework/Cp1252.h"
#include "platform/framework/Document.h"
#include "platform/ui/DocumentPrompts.h"
#include "platform/ui/PromptHelpers.h"
#include "platform/ui/PromptService.h"
#include "platform/ui/StringTable.h"

#include <QApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QTimer>

#include <algorithm>

namespace {

bool ModalWindowOpen()
{
    return QApplication::activeModalWidget() != nullptr;
}

} // namespace

QString SavedSystemProblem(const ClientSettings& settings, bool* unreachable)
{
    if (unreachable != nullptr)
        *unreachable = false;
    if (settings.SystemName.isEmpty())
        return {};
    const std::string name = kwvd::ToCp1252(settings.SystemName);
    cwbCO_SysHandle system = 0;
    const unsigned created = cwbCO_CreateSystem(name.c_str(), &system);
    if (created == kCwbOk)
        cwbCO_DeleteSystem(system);
    if (created == kCwbUnknownSystem)
        return QStringLiteral("The system %1 is not configured on this computer.").arg(settings.SystemName);
    if (created != kCwbOk) {
        if (unreachable != nullptr)
            *unreachable = true;
        return QStringLiteral("The system %1 cannot be reached.").arg(settings.SystemName);
    }
    const QString local = kwvd::hostfolders::LocalPathOfHostPath(settings.SharedFolder);
    const QFileInfo folder(local);
    if (local.isEmpty() || !folder.isDir() || !folder.isReadable())
        return QStringLiteral("The shared folder %1 of the system %2 cannot be read.")
            .arg(settings.SharedFolder, settings.SystemName);
    return {};
}

WindowPlacement BuildWindowPlacement(const ClientSettings& settings)
{
    WindowPlacement placement;
    placement.flags = settings.Maximised != 0 ? WindowPlacement::WPF_RESTORETOMAXIMIZED : 0;
    if (settings.Iconic != 0)
        placement.showCmd = WindowPlacement::SW_SHOWMINNOACTIVE;
    else if (settings.Maximised != 0)
        placement.showCmd = WindowPlacement::SW_SHOWMAXIMIZED;
    else
        placement.showCmd = WindowPlacement::SW_SHOWNORMAL;
    // The maximised window's border lies outside the screen; Qt's frames
    // place a maximised window themselves, so no border is taken off here.
    placement.normalPosition = settings.Rect;
    return placement;
}

void ApplyWindowPlacement(QWidget& window, const WindowPlacement& placement)
{
    kwvd::Rect normal = placement.normalPosition;
    // A rectangle with no area would make a window nobody can see or grab.
    if (normal.Width() <= 0 || normal.Height() <= 0)
        normal = ClientSettings().Rect;
    // The corner is the frame's, so the title bar lies where the rectangle
    // says, never above the screen's top.
    QRect rect = normal.ToQRect();
    if (const QScreen* screen = window.screen()) {
        const QRect room = screen->availableGeometry();
        rect.moveTopLeft(QPoint(std::max(rect.left(), room.left()), std::max(rect.top(), room.top())));
    }
    window.resize(rect.size());
    window.move(rect.topLeft());
    switch (placement.showCmd) {
    case WindowPlacement::SW_SHOWMINNOACTIVE: {
        Qt::WindowStates state = Qt::WindowMinimized;
        if (placement.flags & WindowPlacement::WPF_RESTORETOMAXIMIZED)
            state |= Qt::WindowMaximized;
        window.setAttribute(Qt::WA_ShowWithoutActivating);
        window.setWindowState(state);
        window.show();
        window.setAttribute(Qt::WA_ShowWithoutActivating, false);
        break;
    }
    case WindowPlacement::SW_SHOWMAXIMIZED:
        window.showMaximized();
        break;
    default:
        window.showNormal();
        break;
    }
}

void SetFaxTemplateFactories(CClientDocTemplate& faxTemplate, CQorClientApp& app, std::function<CMainFrame*()> frame)
{
    faxTemplate.SetFactories(
        [&faxTemplate, &app, frame]() -> std::unique_ptr<CDocument> {
            CMainFrame* shown = frame();
            if (shown == nullptr)
                return nullptr;
            auto document = std::make_unique<CFaxDoc>(app.Conversation(), shown, shown->Settings());
            CFaxDoc* opened = document.get();
            opened->SetCloseHandler([&faxTemplate, opened] { faxTemplate.CloseDocument(opened); });
            return document;
        },
        &CreateFaxWindow);
}

void OpenFaxForRecord(CClientDocTemplate& faxTemplate, CMainFrame& frame, CQrecord& record)
{
    const QString key = QString::fromStdString(record.GetField(7));
    for (CDocument* open : faxTemplate.Documents()) {
        auto* fax = dynamic_cast<CFaxDoc*>(open);
        if (fax != nullptr && fax->GetKey() == key) {
            fax->ActivateViews();
            return;
        }
    }
    auto* fax = dynamic_cast<CFaxDoc*>(faxTemplate.OpenDocumentFile(key, frame));
    if (fax != nullptr && !fax->RequestImage(record))
        fax->Close();
}

CClientApp::CClientApp()
    : m_instanceName(CSingleInstance::ServerName(QString::fromLatin1(kWindowClass))),
      m_queueTemplate(std::make_unique<CClientDocTemplate>(IDR_QUEUETYPE, QStringLiteral(".dvq"))),
      m_faxTemplate(std::make_unique<CClientDocTemplate>(IDR_FAXTYPE, QString()))
{
    // A fax opens only once the frame is there.
    SetFaxTemplateFactories(*m_faxTemplate, *this, [this] { return m_frame.get(); });
    // A queue opens only once the frame is there (OpenQueue needs it).
    m_queueTemplate->SetFactories(
        [this]() -> std::unique_ptr<CDocument> {
            auto document =
                std::make_unique<CQueueDoc>(Conversation(), m_frame->Settings(), *m_frame, m_queueWindows.get(),
                                            [this](CQrecord& record) { OpenFaxForRecord(record); });
            CQueueDoc* opened = document.get();
            opened->SetCloseHandler([this, opened] { m_queueTemplate->CloseDocument(opened); });
            return document;
        },
        &CreateQueueWindow);
    RegisterCommands();
}

CClientApp::~CClientApp()
{
    // The documents and windows go before the conversation they talk to.
    CloseAllDocuments();
    m_idle.reset();
    m_frame.reset();
}

bool CClientApp::InitInstance()
{
    // 1. The settings live under "Software\Qorvane\Darvel Client".
    QCoreApplication::setOrganizationName(QStringLiteral("Qorvane"));
    // 2.
    if (!CheckSingleInstance())
        return false;
    QApplication::setWindowIcon(ClientProgramIcon());
    // A QUEUE.DVQ that cannot be read or written is told in a box.
    InstallDocumentPrompts();
    // 3: no 3-D controls to switch on. 4.
    m_toolkit = std::make_unique<ImagingToolkit>();
    // 5. The read buffer is the conversation's own, made with it.
    // 6. The templates are made with the application; their documents come
    // with the queue and the fax view.
    // 7.
    m_frame = std::make_unique<CMainFrame>(this);
    if (!m_frame->OnCreate())
        return false;
    // A request to end that came while a box of the start was up closed the
    // box; the start goes no further and the caller runs the exit steps.
    if (TerminationRequested())
        return false;
    m_frame->SetApplicationTarget(this);
    m_frame->SetDocumentCloser([this] { CloseAllDocuments(); });
    // Before a logout the session asks the client to save, not to end.
    RouteSessionSaveRequests(m_frame.get(), [this] { SaveKeptState(); });
    SetFrame(m_frame.get());
    m_frame->SetThumbnailWindow(new CThumbnailWnd(m_frame.get()));
    // 8.
    m_toolkit->SetProgressCallback(&ToolkitProgressCallback);
    SetDirectoryDialog([this](CQorDir& directory) { return RunAdvancedDirDlg(directory, m_frame.get()); });
    m_queueWindows = std::make_unique<CClientQueueWindows>(*m_frame, *this);
    SetFaxOpener([this](CQrecord& record) { OpenFax(record); });
    // 9.
    ApplyWindowPlacement(*m_frame, BuildWindowPlacement(m_frame->Settings()));
    m_frame->update();
    // 10.
    CheckSavedSystem();
    if (TerminationRequested())
        return false;
    CopySettings();
    m_idle = std::make_unique<CClientIdleDriver>(*this, &ModalWindowOpen);
    // While the opening probe waits the windows are kept painted; what the
    // user does waits for its end.
    Conversation().SetWaitPump([](int ms) {
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    });
    // 11.
    if (!Conversation().CreateConverters() || TerminationRequested())
        return false;
    // 12.
    if (m_autoLoadQueue)
        OpenQueue();
    return true;
}

void CClientApp::OnTerminationRequest()
{
    CloseModalWindows();
    // Closing the frame writes what it keeps; a window that declines keeps
    // the frame open, so that is written here instead.
    if (m_frame && !m_frame->close())
        SaveKeptState();
    // Not quit(): that asks every window to close again, and one that
    // declines would keep the program running. The request ends it whatever
    // its windows say; the exit steps follow.
    QCoreApplication::exit(0);
}

int CClientApp::ExitInstance()
{
    CloseAllDocuments();
    // The toolkit is shut down once no fax holds an image of it.
    m_toolkit.reset();
    SaveFaxDirectory();
    if (m_instance)
        m_instance.reset();
    return 0;
}

void CClientApp::SaveKeptState()
{
    // The queue first: its view hands the frame what the profile keeps.
    for (CDocument* document : m_queueTemplate->Documents()) {
        if (auto* queue = dynamic_cast<CQueueDoc*>(document))
            queue->SaveKeptState();
    }
    if (m_frame)
        m_frame->SaveKeptState();
    StoreFaxDirectory();
}

bool CClientApp::CheckSingleInstance()
{
    m_instance = std::make_unique<CSingleInstance>(m_instanceName);
    m_instance->SetActivateHandler([this] { ActivateInstance(); });
    switch (m_instance->ClaimInstance()) {
    case CSingleInstance::Claim::First:
        return true;
    case CSingleInstance::Claim::Raised:
        m_raisedOther = true;
        break;
    case CSingleInstance::Claim::Failed:
        // Never a silent end: the user learns why nothing came up.
        AfxMessageBox(QStringLiteral("The fax client cannot make sure that it runs only once for you on this "
                                     "display, so it does not start.\n\n%1")
                          .arg(m_instance->FailureReason()),
                      MB_ICONSTOP);
        break;
    }
    m_instance.reset();
    return false;
}

void CClientApp::ActivateInstance()
{
    if (!m_frame)
        return;
    if (m_frame->isMinimized()) {
        // Restored as it was before it was minimised.
        m_frame->setWindowState(m_frame->windowState() & ~Qt::WindowMinimized);
        m_frame->show();
    }
    m_frame->raise();
    m_frame->activateWindow();
    QWidget* popup = QApplication::activeModalWidget();
    if (popup != nullptr && popup != m_frame.get()) {
        popup->raise();
        popup->activateWindow();
    }
}

void CClientApp::CopySettings()
{
    const ClientSettings& settings = m_frame->Settings();
    ConversationSettings copy;
    copy.systemName = settings.SystemName;
    copy.library = settings.Library;
    copy.remoteProgram = settings.RemoteProgram;
    copy.sendQueue = settings.SendDQ;
    copy.receiveQueue = settings.ReceiveDQ;
    copy.dqWaitTime = settings.DQWaitTime;
    copy.maxIdle = settings.MaxIdle;
    copy.dataFilePath = settings.DataFilePath;
    copy.validFaxChars = QString::fromStdString(settings.ValidFaxChars);
    CQorClientApp::CopySettings(copy);
    m_autoLoadQueue = settings.AutoLoadQueue != 0;
}

void CClientApp::CheckSavedSystem()
{
    ClientSettings& settings = m_frame->Settings();
    bool unreachable = false;
    const QString problem = SavedSystemProblem(settings, &unreachable);
    if (problem.isEmpty())
        return;
    const QString question = problem + QStringLiteral("\n\nSelect the AS/400 system to connect to?");
    const QString saved = settings.SystemName;
    if (Prompts().MessageBox(question, {}, MB_YESNO | MB_ICONEXCLAMATION) == IDYES) {
        const std::optional<QString> chosen = CSelectSystemDlg::ChooseSystem(m_frame.get(), settings.SystemName);
        if (chosen && !chosen->isEmpty())
            m_frame->SetSystemName(chosen->toUpper());
    }
    // Said once: a queue opening on its cached rows with the same system
    // (No, a cancelled selection, the same one picked) need not say it again.
    if (unreachable && settings.SystemName == saved)
        Conversation().SetUnreachableTold();
}

void CClientApp::OpenQueue()
{
    if (!m_frame)
        return;
    const std::vector<CDocument*> open = m_queueTemplate->Documents();
    if (!open.empty()) {
        for (QMdiSubWindow* window : m_queueTemplate->WindowsOf(open.front()))
            m_frame->MdiArea()->setActiveSubWindow(window);
        return;
    }
    m_queueTemplate->OpenDocumentFile(DataFilePath() + LoadResString(IDS_QUEUE_FILE), *m_frame);
}

void CClientApp::OpenFax(CQrecord& record)
{
    if (m_frame)
        ::OpenFaxForRecord(*m_faxTemplate, *m_frame, record);
}

void CClientApp::OnAppAbout()
{
    CClientAboutDlg about(m_frame.get());
    about.exec();
}

void CClientApp::CloseAllDocuments()
{
    m_queueTemplate->CloseAllDocuments();
    m_faxTemplate->CloseAllDocuments();
}

void CClientApp::RegisterCommands()
{
    OnCommand(ID_QUEUE_OPEN, [this] { OpenQueue(); });
    OnUpdate(ID_QUEUE_OPEN, [this](CCmdUI& ui) { ui.Enable(m_queueTemplate->IsAvailable()); });
    OnCommand(ID_DIRECTORY, [this] { ShowDirectory(); });
    OnCommand(ID_APP_ABOUT, [this] { OnAppAbout(); });
    OnCommand(ID_FILE_CLOSE, [this] { CloseActiveDocument(); });
    OnUpdate(ID_FILE_CLOSE, [this](CCmdUI& ui) { ui.Enable(ActiveDocument().first != nullptr); });
    OnCommand(ID_WINDOW_NEW, [this] {
        const auto [document, docTemplate] = ActiveDocument();
        if (document != nullptr && m_frame)
            docTemplate->OpenNewWindow(document, *m_frame);
    });
    OnUpdate(ID_WINDOW_NEW, [this](CCmdUI& ui) { ui.Enable(ActiveDocument().first != nullptr); });
}

std::pair<CDocument*, CClientDocTemplate*> CClientApp::ActiveDocument() const
{
    QMdiSubWindow* active = m_frame ? m_frame->MdiArea()->activeSubWindow() : nullptr;
    if (active == nullptr)
        return {};
    for (CClientDocTemplate* docTemplate : {m_queueTemplate.get(), m_faxTemplate.get()}) {
        for (CDocument* document : docTemplate->Documents()) {
            const std::vector<QMdiSubWindow*> windows = docTemplate->WindowsOf(document);
            if (std::find(windows.begin(), windows.end(), active) != windows.end())
                return {document, docTemplate};
        }
    }
    return {};
}

void CClientApp::CloseActiveDocument()
{
    const auto [document, docTemplate] = ActiveDocument();
    if (document != nullptr)
        docTemplate->CloseDocument(document);
}
