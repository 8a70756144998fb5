// Execute a WVD and the spooled file from and to the host.
#include "designer/commands/CommandIds.h"
#include "designer/document/DesignerDoc.h"
#include "designer/shell/DocumentCommands.h"
#include "designer/shell/MainFrame.h"
#include "designer/shell/WVDDesignerApp.h"

namespace {

BOOL ServerAccessLoaded()
{
    const CWVDDesignerApp* app = CWVDDesignerApp::Instance();
    return app != nullptr && app->GetServerAccess().IsLoaded() ? TRUE : FALSE;
}

// What the host was asked to do, for the status bar.
QString SubmittedText(const CrtWvdRequest& request)
{
    const SpooledFileIdentity& identity = request.GetIdentity();
    return QStringLiteral("CRTWVD submitted on %1: WVD %2/%3 over spooled file %4 of %5/%6.")
        .arg(request.GetSystem(), request.GetWvdName(), request.GetLibrary(), identity.GetFileName(),
             identity.GetOutputQueueLibrary(), identity.GetOutputQueue());
}

} // namespace

void CDocumentCommands::AddHostCommands()
{
    OnCommand(ID_FILE_EXECUTE_WVD, [this] {
        if (CWVDDesignerApp::Instance() == nullptr)
            return;
        QString told;
        m_doc->OnExecuteWvd([&told](CrtWvdRequest* request) {
            CWVDDesignerApp* app = CWVDDesignerApp::Instance();
            const int result = app != nullptr ? app->ExecuteWvdOnServer(request) : 0;
            if (result == 1)
                told = SubmittedText(*request);
            return result;
        });
        if (!told.isEmpty())
            m_frame->ShowStatusMessage(told);
    });
    OnUpdate(ID_FILE_EXECUTE_WVD, [](CCmdUI& ui) {
        const CWVDDesignerApp* app = CWVDDesignerApp::Instance();
        ui.Enable(app != nullptr ? app->CanExecuteWvd() : FALSE);
    });

    struct SpooledFileCommand
    {
        UINT id;
        bool import;
        int mode;
        bool needsPages;
    };
    static constexpr SpooledFileCommand kCommands[] = {
        {ID_EDIT_IMPORT_SPOOLED_FILE, true, 0, false},
        {ID_FILE_SPOOL_SAVE_TO_FILE, true, 1, false},
        {ID_EDIT_EXPORT_SPOOLED_FILE, false, 0, true},
        {ID_FILE_SPOOL_CREATE_FROM_FILE, false, 1, false},
    };
    for (const SpooledFileCommand& command : kCommands) {
        OnCommand(command.id, [this, command] {
            if (command.import) {
                m_doc->ImportSpooledFileFromServer(command.mode);
                return;
            }
            // The host access library has told of any failure itself; the
            // user chose the queue, and the system, in its dialog, and the
            // library does not say which system that was: none is named.
            // An export that made nothing (cancelled, or a retry declined)
            // replaces an earlier one's end, which would read as this one's.
            m_frame->ShowStatusMessage(m_doc->ExportSpooledFileToServer(command.mode)
                                           ? QStringLiteral("Export Spooled File to the Server ended.")
                                           : QStringLiteral("Export Spooled File to the Server made no spooled file."));
        });
        OnUpdate(command.id, [this, command](CCmdUI& ui) {
            ui.Enable(ServerAccessLoaded() && (!command.needsPages || m_doc->HasSpooledPages()) ? TRUE : FALSE);
        });
    }
}
