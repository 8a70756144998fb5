#pragma once
// The host access library as the model reaches it: the program's one binding
// of the library it loaded, with the host's folders as this machine sees
// them. The model asks only through the designer services (see
// DesignerServices.h); without a program every answer is "no library": null
// entry points, no translators, no host program call, no host folders.

#include <QString>

class ITranslator;

// What a host program call came to: whether the library says the program
// ran, and when it did not, the reason when one is known here (the library
// shows the host's messages itself).
struct RemoteProgramResult
{
    bool ran = false;
    QString reason;
};

class IHostLibrary
{
public:
    virtual ~IHostLibrary() = default;

    // The entry point exported under the name, or null.
    virtual void* FindEntryPoint(const char* name) const = 0;
    // A translator for the default system set to the mode (2 for writing, 3
    // for reading), or null when none can be had. The caller owns it.
    virtual ITranslator* CreateTranslator(int mode) const = 0;
    // Runs the program ("LIB/PGM") on the system with its parameters. The
    // library reports its own failures to the user; the caller learns
    // whether it ran.
    virtual RemoteProgramResult CallRemoteProgram(const QString& system, const QString& program,
                                                  const QString& parameters) const = 0;
    // The local folder for a host folder path ("\\SYS\QDLS\LIB\PCIN\"), or
    // empty when that host folder cannot be reached from here.
    virtual QString LocalFolderOfHostFolder(const QString& hostFolder) const = 0;
    // The host form ("\\SYS\...\") of a local folder inside a host's file
    // system, or empty for any other folder.
    virtual QString HostFormOfFolder(const QString& localFolder) const = 0;
};
