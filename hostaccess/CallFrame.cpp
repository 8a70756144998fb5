#include "hostaccess/CallFrame.h"

#include "hostaccess/MerrowApp.h"
#include "hostaccess/api/EntryPoints.h"
#include "platform/ui/PromptHelpers.h"

#include <atomic>
#include <cstdio>
#include <string_view>
#include <utility>

namespace {

std::atomic<EntryPointFaultHook> g_faultHook{nullptr};

// The scope of the call running on this thread.
thread_local const LibraryCallScope* t_call = nullptr;

bool ShowsDialogs(std::string_view entryPoint)
{
    return entryPoint == MerrowEntryPoint::kCreateSpooledFileList
           || entryPoint == MerrowEntryPoint::kCreateSpooledFileList2
           || entryPoint == MerrowEntryPoint::kExportSpooledFile;
}

} // namespace

MerrowCall::MerrowCall(const char* entryPoint) noexcept
{
    try {
        m_scope.emplace(ShowsDialogs(entryPoint) ? LibraryCallScope::Needs::Windows : LibraryCallScope::Needs::Boxes);
        // The library's boxes and lines carry its own name, not its caller's.
        m_scope->SetCaption(CMerrowApp::Instance().GetAppName());
        m_outer = std::exchange(t_call, &*m_scope);
    } catch (...) {
        // The call goes on as the process stands; its boxes may go unseen.
    }
}

MerrowCall::~MerrowCall()
{
    if (m_scope)
        t_call = m_outer;
}

bool DialogCanBeAnswered(const char* entryPoint)
{
    const LibraryCallScope* call = t_call;
    if (call != nullptr && call->CanShowDialogs() && (call->HasScreen() || !call->MadeApplication()))
        return true;
    const QString why = call != nullptr ? call->WhyNoWindows() : QStringLiteral("the call could not be prepared");
    std::fprintf(stderr, "Merrow2: %s: %s, so its dialog cannot be shown\n", entryPoint, why.toLocal8Bit().constData());
    return false;
}

void ReportEntryPointFailure(UINT messageId) noexcept
{
    try {
        AfxMessageBox(messageId);
    } catch (...) {
        // Nothing more can be said; the entry point still gives its failure.
    }
}

void SetEntryPointFaultHook(EntryPointFaultHook hook)
{
    g_faultHook = hook;
}

EntryPointFaultHook GetEntryPointFaultHook()
{
    return g_faultHook;
}
