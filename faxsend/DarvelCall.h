#pragma once
// What one call of GetFaxAddress sets up in the caller's process and puts
// back when it returns (LibraryCallScope: the Qt application made when the
// caller has none, the prompt service where the process has none of its
// own), the library's help handler where the process has none, and "Darvel
// Fax" as the caption of the boxes. The caller's application name is never
// changed. A help window the call opened is closed before the call returns:
// nothing of the library may stay on the caller's screen, where no event
// loop may ever run again to paint or close it.

#include "platform/help/HelpWindow.h"
#include "platform/ui/HelpPrompt.h"
#include "platform/ui/qt/LibraryCall.h"

#include <QPointer>

#include <string>

class CDarvelCall
{
public:
    // unattended: automation mode, where nobody answers a box.
    explicit CDarvelCall(bool unattended);
    ~CDarvelCall();

    CDarvelCall(const CDarvelCall&) = delete;
    CDarvelCall& operator=(const CDarvelCall&) = delete;

    // Whether and where the call's windows can be seen; without a screen
    // boxes go to standard error, and only automation can run.
    const LibraryCallScope& Scope() const { return m_scope; }

private:
    LibraryCallScope m_scope;
    bool m_helpInstalled = false;
    bool m_dialogKeyInstalled = false;
    HelpRequestHandler m_previousHelp;
    QPointer<kwvd::CHelpWindow> m_helpBefore; // the caller's own, if it had one
};

// The whole call: the dialog for the key, run modally; 1 after OK, 0
// otherwise. Nothing is thrown, and the caller's process is left as it was;
// without a screen only automation mode runs.
int RunFaxAddressRequest(const std::string& keyName);
