#pragma once
// The string-table texts of the document-store catalogue.

#include "platform/framework/Types.h"

// "Failed to retrieve data from %1.\nMessage: %2"
inline constexpr UINT IDS_DOCSTORE_REQUEST_FAILED = 370;

// Called once at start-up, and by tests.
void RegisterCatalogueStrings();

// "Failed to retrieve the details of %1 stores from %2:\n%3"
inline constexpr UINT IDS_DOCSTORE_STORES_FAILED = 12541;
// "%1: %2", a store and its error, one line of the message above
inline constexpr UINT IDS_DOCSTORE_STORE_FAILED_LINE = 12542;
// "... and %1 more."
inline constexpr UINT IDS_DOCSTORE_MORE_STORES_FAILED = 12543;
// The progress window: its title, and what it is waiting for.
inline constexpr UINT IDS_DOCSTORE_PROGRESS_TITLE = 12544;
inline constexpr UINT IDS_DOCSTORE_PROGRESS_LIST = 12545;
inline constexpr UINT IDS_DOCSTORE_PROGRESS_STORE = 12546;
