#include "platform/ui/PromptService.h"

#include "platform/ui/CallerPrompts.h"
#include "platform/ui/FileFilter.h"
#include "platform/ui/ScriptedPromptService.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <mutex>
#include <utility>

std::vector<int> MessageBoxResults(UINT type)
{
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
        return {IDOK, IDCANCEL};
    case MB_YESNOCANCEL:
        return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO:
        return {IDYES, IDNO};
    case MB_RETRYCANCEL:
        return {IDRETRY, IDCANCEL};
    default:
        return {IDOK};
    }
}

int MessageBoxCancelResult(UINT type)
{
    const std::vector<int> results = MessageBoxResults(type);
    if (std::find(results.begin(), results.end(), IDCANCEL) != results.end())
        return IDCANCEL;
    if (std::find(results.begin(), results.end(), IDNO) != results.end())
        return IDNO;
    return IDOK;
}

PromptService::~PromptService() = default;

int PromptService::MessageBox(const QString& text, const QString& caption, UINT type)
{
    const int result = DoMessageBox(text, caption.isEmpty() ? AfxGetAppName() : caption, type);
    const std::vector<int> allowed = MessageBoxResults(type);
    if (std::find(allowed.begin(), allowed.end(), result) == allowed.end())
        return MessageBoxCancelResult(type);
    return result;
}

int PromptService::MessageBox(const QString& text, const QString& caption, UINT type, PromptBoxCloser& closer)
{
    if (closer.CloseAsked())
        return MessageBoxCancelResult(type);
    const int result = DoClosableMessageBox(text, caption.isEmpty() ? AfxGetAppName() : caption, type, closer);
    closer.Detach();
    const std::vector<int> allowed = MessageBoxResults(type);
    if (closer.CloseAsked() || std::find(allowed.begin(), allowed.end(), result) == allowed.end())
        return MessageBoxCancelResult(type);
    return result;
}

int PromptService::DoClosableMessageBox(const QString& text, const QString& caption, UINT type,
                                        PromptBoxCloser& /*closer*/)
{
    return DoMessageBox(text, caption, type);
}

void PromptBoxCloser::Close()
{
    m_closeAsked = true;
    if (m_close)
        std::exchange(m_close, {})();
}

std::optional<int> PromptService::ChooseCommandLink(const CommandLinkRequest& request)
{
    CommandLinkRequest resolved = request;
    if (resolved.windowTitle.isEmpty())
        resolved.windowTitle = AfxGetAppName();
    const std::optional<int> chosen = DoCommandLink(resolved);
    if (!chosen)
        return std::nullopt;
    const bool offered = std::any_of(request.choices.begin(), request.choices.end(),
                                     [&](const CommandLinkChoice& c) { return c.id == *chosen; });
    return offered ? chosen : std::nullopt;
}

int PromptService::ChooseFromList(const ListChoiceRequest& request)
{
    ListChoiceRequest resolved = request;
    if (resolved.title.isEmpty())
        resolved.title = AfxGetAppName();
    const int index = DoListChoice(resolved);
    return index >= 0 && index < request.items.size() ? index : -1;
}

FileDialogResult PromptService::runFileDialog(FileDialogKind kind, const FileDialogRequest& request)
{
    FileDialogRequest resolved = request;
    // As the system's choosers: one without a title of its own is named by
    // what it does, never by the program.
    if (resolved.title.isEmpty())
        resolved.title = kind == FileDialogKind::Save ? QStringLiteral("Save As") : QStringLiteral("Open");
    const int entries = static_cast<int>(ParseFileFilter(request.filter).size());
    if (resolved.filterIndex < 1 || resolved.filterIndex > entries)
        resolved.filterIndex = entries > 0 ? 1 : 0;
    for (;;) {
        FileDialogResult result = DoFileDialog(kind, resolved);
        result.paths.removeAll(QString());
        if (result.filterIndex < 1 || result.filterIndex > entries)
            result.filterIndex = resolved.filterIndex;
        if (kind != FileDialogKind::Save || !resolved.folderMustExist || result.paths.isEmpty())
            return result;
        const QFileInfo chosen(result.paths.front());
        if (chosen.absoluteDir().exists())
            return result;
        // As the system's own chooser: nothing is written into a folder that
        // is not there; the user is told and chooses again.
        MessageBox(QStringLiteral("The folder %1 does not exist.\nCheck the path and try again.")
                       .arg(QDir::toNativeSeparators(chosen.absolutePath())),
                   resolved.title, MB_OK | MB_ICONEXCLAMATION);
        // The chooser comes back in the nearest folder that is there.
        QString folder = chosen.absolutePath();
        while (!QFileInfo(folder).isDir() && QFileInfo(folder).path() != folder)
            folder = QFileInfo(folder).path();
        resolved.initialFolder = folder;
        resolved.fileName = chosen.fileName();
        resolved.filterIndex = result.filterIndex;
    }
}

QString PromptService::GetOpenFileName(const FileDialogRequest& request)
{
    const QStringList paths = runFileDialog(FileDialogKind::Open, request).paths;
    return paths.isEmpty() ? QString() : paths.front();
}

QStringList PromptService::GetOpenFileNames(const FileDialogRequest& request)
{
    return runFileDialog(FileDialogKind::OpenMultiple, request).paths;
}

QString PromptService::GetSaveFileName(const FileDialogRequest& request)
{
    return ChooseSaveFile(request).path;
}

SaveFileChoice PromptService::ChooseSaveFile(const FileDialogRequest& request)
{
    const FileDialogResult result = runFileDialog(FileDialogKind::Save, request);
    if (result.paths.isEmpty())
        return {};
    return {result.paths.front(), result.filterIndex};
}

QString PromptService::ChooseFolder(const QString& title, const QString& initialFolder)
{
    return DoFolderDialog(title.isEmpty() ? AfxGetAppName() : title, initialFolder);
}

std::optional<COLORREF> PromptService::ChooseColour(COLORREF initial)
{
    const std::optional<COLORREF> chosen = DoColourDialog(initial & 0x00FFFFFFu);
    // The top byte is not part of a colour.
    if (!chosen)
        return std::nullopt;
    return *chosen & 0x00FFFFFFu;
}

std::optional<COLORREF> PromptService::DoColourDialog(COLORREF)
{
    return std::nullopt;
}

void PromptService::MessageBeep(UINT type)
{
    DoBeep(type);
}

void PromptService::BeginWaitCursor()
{
    if (m_waitDepth++ == 0)
        ShowWaitCursor(true);
}

void PromptService::EndWaitCursor()
{
    if (m_waitDepth == 0)
        return;
    if (--m_waitDepth == 0)
        ShowWaitCursor(false);
}

namespace {

struct ProcessPrompts
{
    std::mutex mutex;
    std::shared_ptr<PromptService> service;
    // The scripted one made when nothing was installed.
    std::weak_ptr<PromptService> fallback;
    bool appNameSet = false;
    QString appName;
};

ProcessPrompts& processPrompts()
{
    static ProcessPrompts state;
    return state;
}

} // namespace

std::shared_ptr<PromptService> SharedPrompts()
{
    ProcessPrompts& state = processPrompts();
    std::lock_guard lock(state.mutex);
    if (!state.service) {
        state.service = std::make_shared<ScriptedPromptService>();
        state.fallback = state.service;
    }
    return state.service;
}

PromptService& Prompts()
{
    return *SharedPrompts();
}

std::shared_ptr<PromptService> SetPrompts(std::shared_ptr<PromptService> service)
{
    ProcessPrompts& state = processPrompts();
    std::lock_guard lock(state.mutex);
    if (!service) {
        service = std::make_shared<ScriptedPromptService>();
        state.fallback = service;
    }
    std::swap(state.service, service);
    return service;
}

bool PromptsInstalled()
{
    ProcessPrompts& state = processPrompts();
    std::lock_guard lock(state.mutex);
    return state.service && state.service != state.fallback.lock();
}

QString AfxGetAppName()
{
    ProcessPrompts& state = processPrompts();
    {
        std::lock_guard lock(state.mutex);
        if (state.appNameSet)
            return state.appName;
    }
    return QCoreApplication::applicationName();
}

void AfxSetAppName(const QString& name)
{
    ProcessPrompts& state = processPrompts();
    std::lock_guard lock(state.mutex);
    state.appName = name;
    state.appNameSet = true;
}

AppNameScope::AppNameScope(const QString& name)
{
    ProcessPrompts& state = processPrompts();
    std::lock_guard lock(state.mutex);
    m_wasSet = std::exchange(state.appNameSet, true);
    m_previous = std::exchange(state.appName, name);
}

AppNameScope::~AppNameScope()
{
    ProcessPrompts& state = processPrompts();
    std::lock_guard lock(state.mutex);
    state.appNameSet = m_wasSet;
    state.appName = m_previous;
}
