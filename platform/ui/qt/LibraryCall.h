#pragma once
// For a library whose entry points run in another program's process (the
// fax addressing library, the host access library): what one call sets up
// and puts back. The Qt application is made only when the process has none,
// once, and kept, as Qt allows one per process; making it must not leave the
// caller's locale, environment or signal handlers changed, nor undo what the
// caller's other threads change meanwhile. Boxes go through
// the program's prompt service when it installed one, else through Qt's
// while a user can see them, else to standard error. Nothing else of the
// process is touched: not its file mode mask, not its current folder, not a
// variable the library did not change. Qt's own lines on standard error
// (no display, a platform that cannot do this or that) are held back while
// the library's application serves a call: the call says what failed.

#include "platform/ui/CallerPrompts.h"

#include <QString>

#include <memory>
#include <optional>

// Whether the library's windows can be shown on the calling thread.
enum class CallerWindows {
    Shown,         // a QApplication of this process runs on this thread
    NoApplication, // none, and this call made none
    NoWidgets,     // the program's Qt application is not a QApplication
    CallerThread,  // the program's QApplication runs on another thread
    LibraryThread, // the QApplication an earlier call made runs on another thread
    ForkedCopy,    // a copy of the process whose call made the QApplication
};

class LibraryCallScope
{
public:
    enum class Needs {
        Boxes,   // messages only: no application is made for them
        Windows, // dialogs: the application is made when the process has none
    };

    // unattended: nobody answers a box (automation), so boxes go to
    // standard error even where a screen shows them.
    LibraryCallScope(Needs needs, bool unattended = false);
    ~LibraryCallScope();

    LibraryCallScope(const LibraryCallScope&) = delete;
    LibraryCallScope& operator=(const LibraryCallScope&) = delete;

    CallerWindows Windows() const { return m_windows; }
    bool CanShowDialogs() const { return m_windows == CallerWindows::Shown; }
    // False where the Qt platform shows nobody a window (offscreen,
    // minimal), whoever chose it.
    bool HasScreen() const { return m_hasScreen; }
    // The library made the process's application (in this call or an
    // earlier one), so no program answers its dialogs but a user.
    bool MadeApplication() const { return m_madeApplication; }
    // The library made the application and no display could be opened, so
    // it runs on the offscreen platform.
    bool DisplayMissing() const { return m_displayMissing; }
    // Why the library's windows cannot be seen in this call, in words for
    // standard error; empty when a user can see them.
    QString WhyNoWindows() const;

    // The caption of the call's boxes, until the scope goes.
    void SetCaption(const QString& caption) { m_caption.emplace(caption); }

private:
    CallerWindows m_windows = CallerWindows::NoApplication;
    bool m_hasScreen = false;
    bool m_madeApplication = false;
    bool m_displayMissing = false;
    bool m_promptsInstalled = false;
    std::optional<AppNameScope> m_caption;
    std::shared_ptr<void> m_qtLines;
};
