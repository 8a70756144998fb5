#pragma once
// What one call of GetFaxAddress sets up in the caller's process and puts
// back when it returns: the Qt application object (made when the caller
// has none, and kept, since Qt allows one per process), the Qt prompt
// service and the library's help handler where the process has none of its
// own (console prompts in automation mode, and where the Qt platform shows
// nobody a window: no display, or offscreen by choice), and "Darvel Fax" as
// the caption of the boxes. The caller's application name is never changed.
// A help window the call opened is closed before the call returns: nothing
// of the library may stay on the caller's screen, where no event loop may
// ever run again to paint or close it.

#include "platform/help/HelpWindow.h"
#include "platform/ui/CallerPrompts.h"
#include "platform/ui/HelpPrompt.h"
#include "platform/ui/PromptService.h"

#include <QPointer>

#include <optional>
#include <string>

class CDarvelCall
{
public:
    // unattended: automation mode, where nobody answers a box.
    explicit CDarvelCall(bool unattended);
    ~CDarvelCall();

    CDarvelCall(const CDarvelCall&) = delete;
    CDarvelCall& operator=(const CDarvelCall&) = delete;

    // False when no dialog can be shown: the caller runs a Qt application
    // without widgets, or calls from another thread than Qt's.
    bool CanShowDialogs() const { return m_canShow; }
    // False when the Qt platform shows nobody a window (offscreen, minimal),
    // whoever chose it: boxes go to standard error, and only automation can
    // run.
    bool HasScreen() const { return m_hasScreen; }
    // True when the library made the application and no display could be
    // opened, so it fell back to the offscreen platform.
    bool DisplayMissing() const { return m_displayMissing; }

private:
    bool m_canShow = false;
    bool m_hasScreen = false;
    bool m_displayMissing = false;
    bool m_promptsInstalled = false;
    bool m_helpInstalled = false;
    HelpRequestHandler m_previousHelp;
    QPointer<kwvd::CHelpWindow> m_helpBefore; // the caller's own, if it had one
    std::optional<AppNameScope> m_caption;
};

// The whole call: the dialog for the key, run modally; 1 after OK, 0
// otherwise. Nothing is thrown, and the caller's process is left as it was
// (CallerProcessState); without a screen only automation mode runs.
int RunFaxAddressRequest(const std::string& keyName);
