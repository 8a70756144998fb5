#include "designer/resources/catalogue/CatalogueStrings.h"

#include "platform/ui/StringTable.h"

void RegisterCatalogueStrings()
{
    static const StringTable::Entry entries[] = {
        {IDS_DOCSTORE_REQUEST_FAILED, "Failed to retrieve data from %1.\nMessage: %2"},
        {IDS_DOCSTORE_STORES_FAILED, "Failed to retrieve the details of %1 stores from %2:\n%3"},
        {IDS_DOCSTORE_STORE_FAILED_LINE, "%1: %2"},
        {IDS_DOCSTORE_MORE_STORES_FAILED, "... and %1 more."},
        {IDS_DOCSTORE_PROGRESS_TITLE, "Document Store Catalogue"},
        {IDS_DOCSTORE_PROGRESS_LIST, "Reading the list of stores from %1..."},
        {IDS_DOCSTORE_PROGRESS_STORE, "Reading store %1 (%2 of %3)..."},
    };
    StringTable::Add(entries);
}
