#pragma once
// The captions and labels of the device dialogs and settings pages. Each
// dialog or page adds its own texts, under its own dialog and control ids,
// when it is made, so a page built alone shows the labels it shows in the
// program; a language source still answers before them.

#include "platform/framework/Types.h"

#include <initializer_list>
#include <span>

// A list's entries stand in the dialog's texts under this plus the list's
// control id, apart from the list's label.
inline constexpr UINT kDeviceListItemsBase = 0x8000;

// The caption of a dialog or page stands under control id 0.
inline constexpr UINT kDeviceDialogCaption = 0;

// One text of the same control in several dialogs.
struct DeviceDialogLabel
{
    UINT control;
    const char* text; // UTF-8
    std::initializer_list<UINT> dialogs;
};

void AddDeviceDialogLabels(std::span<const DeviceDialogLabel> labels);

// The file group of the file and document-store "General" pages, whose
// controls have the same ids on both.
void AddDeviceFileGroupLabels(UINT dialog);

// What the fax and e-mail "General" pages share, under the same ids on both:
// the spooled file's status, priority and authority, rotation, start line.
void AddDeviceSendingLabels(UINT dialog);
