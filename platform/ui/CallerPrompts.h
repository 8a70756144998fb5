#pragma once
// For a library that shows its dialogs in another program's process: whether
// the program installed a prompt service of its own, and the caption of the
// boxes for the length of one call.

#include <QString>

// False while the process runs on the scripted service it gets by default
// (nothing installed, nullptr installed, or that service put back).
bool PromptsInstalled();

// The caption of boxes for a scope, such as one call into a library that
// names its own boxes; afterwards the name is what it was, a name Qt gives
// included, so the caller's later changes of it still count.
class AppNameScope
{
public:
    explicit AppNameScope(const QString& name);
    ~AppNameScope();

    AppNameScope(const AppNameScope&) = delete;
    AppNameScope& operator=(const AppNameScope&) = delete;

private:
    bool m_wasSet;
    QString m_previous;
};
