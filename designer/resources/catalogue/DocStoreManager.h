#pragma once
// The document's copy of the host's document-store catalogue: the stores
// with their document types and index keys, kept with the document so that
// it offers them while the catalogue server cannot be reached.

#include "designer/resources/catalogue/CatalogueRequests.h"
#include "designer/resources/catalogue/DocStore.h"
#include "platform/framework/Object.h"
#include "platform/framework/Types.h"

#include <QString>

#include <vector>

class CArchive;
class CDesignerDoc;

class CDocStoreManager : public CObject
{
    KWVD_DECLARE_SERIAL(CDocStoreManager)

public:
    // No document (the form the archive makes).
    CDocStoreManager();
    explicit CDocStoreManager(CDesignerDoc* document);
    ~CDocStoreManager() override;

    CDocStoreManager(const CDocStoreManager&) = delete;
    CDocStoreManager& operator=(const CDocStoreManager&) = delete;

    // Borrowed; the document points it at itself again when its type changes.
    CDesignerDoc* GetDocument() const { return m_pDocument; }
    void SetDocument(CDesignerDoc* document) { m_pDocument = document; }

    // In the order the server listed them.
    const std::vector<DocStore>& GetStores() const { return m_stores; }

    // The first store of exactly that name, or null.
    DocStore* FindStore(const QString& name);
    const DocStore* FindStore(const QString& name) const;

    // Reads the store list from the catalogue server, then every store's
    // details, through the installed CatalogueRequests. The new list
    // replaces the old one only once it has arrived, and a store whose
    // details cannot be read keeps those it had. Every failure of one
    // refresh is told in one message at its end. FALSE (after message 370)
    // when the store list could not be read, without a document, and when
    // the user cancelled: the catalogue is then as it was before.
    BOOL RefreshStores();

    // The details request of every store in turn, told and cancelled as a
    // refresh is; FALSE only without a document or when cancelled.
    BOOL LoadAllStoreDetails();

    // Message 370 for a failed request, with its address and error text.
    static void ReportRequestFailure(const QString& url, const QString& error);

    struct DetailsFailure
    {
        QString storeName;
        QString url;
        QString error;
    };
    // One message for the stores whose details could not be read: message
    // 370 for one store, else one naming them all. Nothing for none.
    static void ReportDetailsFailures(const QString& baseUrl, const std::vector<DetailsFailure>& failures);

    // The version of the WVD file the archive reads: the version its
    // document holds while reading, else the current one.
    static int FileVersionOf(const CArchive& ar);

    // Writing always writes the current form.
    void Serialize(CArchive& ar) override;

private:
    // The details of each store in turn, numbering the steps after
    // firstStep; false when the user cancelled.
    static bool ReadAllDetails(std::vector<DocStore>& stores, const QString& baseUrl, CatalogueRequests& requests,
                               int firstStep, std::vector<DetailsFailure>& failures);

    CDesignerDoc* m_pDocument = nullptr;
    std::vector<DocStore> m_stores;
};
