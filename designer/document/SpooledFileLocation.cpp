// Where a local spooled file is found: in its own folder, else, with the
// user's leave, in the spooled file folder, the program's or the current one.

#include "designer/document/SpooledFile.h"

#include "designer/document/DesignerDoc.h"
#include "designer/document/DesignerServices.h"
#include "designer/document/Page.h"
#include "designer/document/SpooledFileStrings.h"
#include "designer/preferences/Preferences.h"
#include "designer/resources/fonts/FontManager.h"
#include "platform/framework/Archive.h"
#include "platform/framework/Exceptions.h"
#include "platform/framework/File.h"
#include "platform/framework/Paths.h"
#include "platform/ui/MessageFormat.h"
#include "platform/ui/PromptHelpers.h"
#include "platform/ui/PromptService.h"
#include "platform/ui/StringTable.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <span>
#include <unordered_set>
#include <vector>

namespace {

bool IsStoredPathForm(const QString& path)
{
    if (path.contains(u'\\'))
        return true;
    return path.size() >= 2 && path.at(1) == u':' && path.at(0).isLetter();
}

// The file of that name in the folder, its case disregarded when the exact
// name is missing; empty when there is none.
QString FindFileInFolder(const QString& folder, const QString& name)
{
    if (folder.isEmpty() || name.isEmpty() || !IsDirectory(folder))
        return {};
    const QString found = kwvd::ResolveStoredPath(name, folder);
    if (found.isEmpty() || !QFileInfo(found).isFile())
        return {};
    return found;
}

QString ConfiguredProgramFolder()
{
    const QString configured = Preferences().ApplicationDirectory;
    if (!configured.isEmpty())
        return configured;
    if (QCoreApplication::instance() != nullptr)
        return QCoreApplication::applicationDirPath();
    return {};
}

QString CleanFolder(const QString& folder)
{
    return folder.isEmpty() ? QString() : MakeAbsolutePath(folder + u'/', QString());
}

bool AcceptSubstitute(const QString& wanted, const QString& found)
{
    const QString question = FormatResMessage(IDS_SPOOLED_FILE_SUBSTITUTE, wanted, found);
    return AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

} // namespace

BOOL LocateSpooledFile(QString& path)
{
    const QStringList parts = kwvd::SplitStoredPath(path);
    const QString name = parts.isEmpty() ? QString() : parts.last();
    QString found;
    std::vector<QString> searched;

    if (!name.isEmpty()) {
        const QFileInfo named(path);
        // A folder of that name is what the user named: the reader says why
        // it cannot be read, rather than "not found" or another file.
        if (!IsStoredPathForm(path) && (named.isFile() || named.isDir())) {
            found = path;
        } else if (IsStoredPathForm(path)) {
            found = kwvd::ResolveStoredPath(path, QString());
            if (!found.isEmpty() && !QFileInfo(found).isFile())
                found.clear();
            searched.push_back(CleanFolder(GetCurrentFolder()));
        } else {
            QString folder = GetPathFolder(path);
            if (folder.isEmpty())
                folder = GetCurrentFolder();
            found = FindFileInFolder(folder, name);
            searched.push_back(CleanFolder(folder));
        }

        // Each other folder is searched once, and a file found there stands
        // in only when the user agrees.
        const QString substituteFolders[] = {
            Preferences().DefaultSpooledFileDirectory,
            ConfiguredProgramFolder(),
            GetCurrentFolder(),
        };
        for (const QString& folder : substituteFolders) {
            if (!found.isEmpty())
                break;
            const QString clean = CleanFolder(folder);
            if (clean.isEmpty() || std::find(searched.begin(), searched.end(), clean) != searched.end())
                continue;
            searched.push_back(clean);
            const QString candidate = FindFileInFolder(folder, name);
            if (!candidate.isEmpty() && AcceptSubstitute(path, candidate))
                found = candidate;
        }
    }

    if (found.isEmpty()) {
        AfxMessageBox(FormatResMessage(IDS_SPOOLED_FILE_NOT_FOUND, path), MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    path = MakeAbsolutePath(found, QString());
    return TRUE;
}
