#pragma once
// The frame every entry point of the library runs its body in: nothing thrown
// inside may reach the designer. Whatever escapes the body is reported in a
// message box with the entry point's own text (messageId) and the entry point
// gives its failure value. A program other than the designer may call too:
// the frame makes what the call needs in its process (MerrowCall) and leaves
// the rest as it was.
//
//     extern "C" BOOL CallCRTWVD(CrtWvdRequest* request)
//     {
//         return RunEntryPoint("CallCRTWVD", IDS_MERROW_REMOTE_PROGRAM_FAILED, BOOL(FALSE),
//                              [&] { return ...; });
//     }

#include "platform/framework/Types.h"
#include "platform/ui/qt/LibraryCall.h"

#include <optional>
#include <type_traits>
#include <utility>

// One entry point's call in its caller's process: the Qt application made
// for the entry points that show dialogs when the process has none, and the
// boxes shown through the program's prompt service, else Qt's where a user
// sees them, else on standard error. Never throws.
class MerrowCall
{
public:
    explicit MerrowCall(const char* entryPoint) noexcept;
    ~MerrowCall();

    MerrowCall(const MerrowCall&) = delete;
    MerrowCall& operator=(const MerrowCall&) = delete;

private:
    std::optional<LibraryCallScope> m_scope;
    const LibraryCallScope* m_outer = nullptr;
};

// For an entry point about to show its dialog: false, with the reason on
// standard error, when nobody could answer it: the dialog cannot be shown
// on this thread or in this process, or the library made the application
// and no user sees its windows. A program's own application on a platform
// without a screen is its choice: its dialogs are shown there.
bool DialogCanBeAnswered(const char* entryPoint);

// Shows the text of messageId; never throws.
void ReportEntryPointFailure(UINT messageId) noexcept;

// Called at the start of every frame with the entry point's name; null in
// normal running. Tests set it to throw, to reach each entry point's report.
using EntryPointFaultHook = void (*)(const char* entryPoint);
void SetEntryPointFaultHook(EntryPointFaultHook hook);
EntryPointFaultHook GetEntryPointFaultHook();

template <typename Result, typename Body>
Result RunEntryPoint(const char* entryPoint, UINT messageId, Result failure, Body&& body) noexcept
{
    const MerrowCall call(entryPoint);
    try {
        if (const EntryPointFaultHook hook = GetEntryPointFaultHook())
            hook(entryPoint);
        return std::forward<Body>(body)();
    } catch (...) {
        ReportEntryPointFailure(messageId);
        return failure;
    }
}

// For the entry points that give nothing back.
template <typename Body>
void RunEntryPoint(const char* entryPoint, UINT messageId, Body&& body) noexcept
{
    const MerrowCall call(entryPoint);
    try {
        if (const EntryPointFaultHook hook = GetEntryPointFaultHook())
            hook(entryPoint);
        std::forward<Body>(body)();
    } catch (...) {
        ReportEntryPointFailure(messageId);
    }
}

// An entry point's definition: exported by name with C linkage.
#define MERROW_ENTRY_POINT extern "C" __attribute__((visibility("default")))
