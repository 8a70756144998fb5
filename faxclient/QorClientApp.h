#pragma once
// CQorClientApp, the fax client's application object. It owns the one
// conversation with the host's fax program (CFaxHostConversation), which it
// hands to the queue and fax documents, and runs the framework's idle
// handler: the framework's own idle work, then the conversation's pass.
//
// The application also owns the fax directory for the run: made and loaded
// on first use, saved with the settings archive DARVEL.DAT when its dialog
// closes with OK and at exit. Its
// dialog is a window, which this library does not link: the program hands
// it in (SetDirectoryDialog).

#include "faxclient/FaxHostConversation.h"
#include "faxclient/QueueDocPeers.h"

#include <QString>

#include <functional>
#include <memory>

class CQorDir;
class CQrecord;

// Runs the directory dialog modally on the directory given; true when the
// user closed it with OK.
using DirectoryDialogRunner = std::function<bool(CQorDir&)>;

class CQorClientApp
{
public:
    CQorClientApp();
    virtual ~CQorClientApp();
    CQorClientApp(const CQorClientApp&) = delete;
    CQorClientApp& operator=(const CQorClientApp&) = delete;

    // The conversation with the host, for the documents and the frame.
    CFaxHostConversation& Conversation() { return m_conversation; }
    const CFaxHostConversation& Conversation() const { return m_conversation; }

    // The main frame, which the conversation reports to.
    void SetFrame(CConversationFrame* frame) { m_conversation.SetFrame(frame); }
    // The conversation's settings to it, the directory's kept here.
    void CopySettings(const ConversationSettings& settings);

    // The fax directory, made and loaded on first use. An unreadable
    // DARVEL.DAT is reported and the directory opens all the same.
    CQorDir& GetDirectory();
    // A new directory with the client's settings, its current path and
    // recent files read from DARVEL.DAT when the file exists (the sender
    // names in it are skipped). Archive errors reach the caller.
    void LoadFaxDirectory();
    // At exit: when a directory was made, its file saved and the directory
    // part of DARVEL.DAT written behind the sender names the file holds;
    // the directory is deleted. A failure is reported, never thrown.
    void SaveFaxDirectory();
    // The same while the directory stays open.
    void StoreFaxDirectory();
    // The directory dialog over the main window, on GetDirectory(); its OK
    // stores the directory at once (StoreFaxDirectory), so a switch of the
    // application's file outlives a crash.
    void ShowDirectory();
    void SetDirectoryDialog(DirectoryDialogRunner runner) { m_directoryDialog = std::move(runner); }
    bool HasDirectory() const { return m_directory != nullptr; }
    const QString& DataFilePath() const { return m_dataFilePath; }
    const QString& ValidFaxChars() const { return m_validFaxChars; }
    // DataFilePath's DARVEL.DAT, found without regard to case.
    QString DirectoryDataFile() const;

    // The framework's idle handler.
    bool OnIdle(long idleCount);
    // The framework's own idle work, step 1 of OnIdle (none by default).
    void SetFrameworkIdle(std::function<bool(long)> work) { m_frameworkIdle = std::move(work); }

    // The fax of the record, through the opener the program hands in;
    // nothing without one.
    void OpenFaxForRecord(CQrecord& record)
    {
        if (m_faxOpener)
            m_faxOpener(record);
    }
    void SetFaxOpener(FaxOpener opener) { m_faxOpener = std::move(opener); }

private:
    // The directory part of DARVEL.DAT; a failure is reported.
    void StoreDirectorySettings(CQorDir& directory);

    CFaxHostConversation m_conversation;
    std::function<bool(long)> m_frameworkIdle;
    QString m_dataFilePath;
    QString m_validFaxChars;
    std::unique_ptr<CQorDir> m_directory;
    DirectoryDialogRunner m_directoryDialog;
    FaxOpener m_faxOpener;
};
