#include "designer/resources/catalogue/DocStoreManager.h"

#include "designer/document/DesignerDoc.h"
#include "designer/document/XmlHttp.h"
#include "designer/preferences/Preferences.h"
#include "designer/resources/catalogue/CatalogueStrings.h"
#include "platform/framework/Archive.h"
#include "platform/ui/MessageFormat.h"
#include "platform/ui/PromptHelpers.h"

KWVD_IMPLEMENT_SERIAL(CDocStoreManager, CObject, VERSIONABLE_SCHEMA | 0)

CDocStoreManager::CDocStoreManager() = default;

CDocStoreManager::CDocStoreManager(CDesignerDoc* document) : m_pDocument(document) {}

CDocStoreManager::~CDocStoreManager() = default;

DocStore* CDocStoreManager::FindStore(const QString& name)
{
    for (DocStore& store : m_stores)
        if (store.GetName() == name)
            return &store;
    return nullptr;
}

const DocStore* CDocStoreManager::FindStore(const QString& name) const
{
    return const_cast<CDocStoreManager*>(this)->FindStore(name);
}

namespace {

// Begin and End of one refresh, End also on the way out of a failure.
class RequestRound
{
public:
    explicit RequestRound(CatalogueRequests& requests) : m_requests(requests) { m_requests.Begin(); }
    ~RequestRound() { m_requests.End(); }
    RequestRound(const RequestRound&) = delete;
    RequestRound& operator=(const RequestRound&) = delete;

private:
    CatalogueRequests& m_requests;
};

// A box with a line for each of hundreds of stores would not fit a screen.
constexpr std::size_t kMaxListedFailures = 10;

} // namespace

BOOL CDocStoreManager::RefreshStores()
{
    if (m_pDocument == nullptr)
        return FALSE;

    CatalogueRequests& requests = CurrentCatalogueRequests();
    RequestRound round(requests);
    const QString baseUrl = Preferences().GetDorrelBaseUrl();
    CatalogueRequests::Step step;
    step.url = baseUrl + QStringLiteral("/docStore/store/");
    XmlDocument answer;
    QString error;
    switch (requests.Get(step, answer, error)) {
    case CatalogueRequests::Outcome::Answered:
        break;
    case CatalogueRequests::Outcome::Failed:
        // The catalogue the document had stays: it may be all there is
        // while the server cannot be reached.
        ReportRequestFailure(step.url, error);
        return FALSE;
    case CatalogueRequests::Outcome::Cancelled:
        return FALSE;
    }

    std::vector<DocStore> stores;
    for (xmlNode* element : XmlSelectNodes(answer.AsNode(), QStringLiteral("/KWVD/docStore/store"))) {
        DocStore store;
        if (!store.ReadFromXml(element))
            continue;
        // Until its own details arrive, a store known before keeps its old ones.
        if (const DocStore* known = FindStore(store.GetName()))
            store.CopyDetailsFrom(*known);
        stores.push_back(store);
    }

    std::vector<DetailsFailure> failures;
    if (!ReadAllDetails(stores, baseUrl, requests, 1, failures))
        return FALSE;
    m_stores = std::move(stores);
    ReportDetailsFailures(baseUrl, failures);
    return TRUE;
}

BOOL CDocStoreManager::LoadAllStoreDetails()
{
    if (m_pDocument == nullptr)
        return FALSE;
    CatalogueRequests& requests = CurrentCatalogueRequests();
    RequestRound round(requests);
    const QString baseUrl = Preferences().GetDorrelBaseUrl();
    std::vector<DocStore> stores = m_stores;
    std::vector<DetailsFailure> failures;
    if (!ReadAllDetails(stores, baseUrl, requests, 0, failures))
        return FALSE;
    m_stores = std::move(stores);
    ReportDetailsFailures(baseUrl, failures);
    return TRUE;
}

bool CDocStoreManager::ReadAllDetails(std::vector<DocStore>& stores, const QString& baseUrl,
                                      CatalogueRequests& requests, int firstStep, std::vector<DetailsFailure>& failures)
{
    CatalogueRequests::Step step;
    step.count = firstStep + static_cast<int>(stores.size());
    for (DocStore& store : stores) {
        step.number = ++firstStep;
        step.storeName = store.GetName();
        step.url = store.DetailsUrl(baseUrl);
        QString error;
        switch (store.RequestDetails(step, requests, error)) {
        case CatalogueRequests::Outcome::Answered:
            break;
        case CatalogueRequests::Outcome::Failed:
            // One store that cannot be read does not stop the others.
            failures.push_back({store.GetName(), step.url, error});
            break;
        case CatalogueRequests::Outcome::Cancelled:
            return false;
        }
    }
    return true;
}

void CDocStoreManager::ReportRequestFailure(const QString& url, const QString& error)
{
    AfxMessageBox(FormatResMessage(IDS_DOCSTORE_REQUEST_FAILED, url, error), MB_OK);
}

void CDocStoreManager::ReportDetailsFailures(const QString& baseUrl, const std::vector<DetailsFailure>& failures)
{
    if (failures.empty())
        return;
    if (failures.size() == 1) {
        ReportRequestFailure(failures.front().url, failures.front().error);
        return;
    }
    QStringList lines;
    for (std::size_t i = 0; i < failures.size() && i < kMaxListedFailures; ++i)
        lines << FormatResMessage(IDS_DOCSTORE_STORE_FAILED_LINE, failures[i].storeName, failures[i].error);
    if (failures.size() > kMaxListedFailures)
        lines << FormatResMessage(IDS_DOCSTORE_MORE_STORES_FAILED,
                                  QString::number(failures.size() - kMaxListedFailures));
    AfxMessageBox(
        FormatResMessage(IDS_DOCSTORE_STORES_FAILED, QString::number(failures.size()), baseUrl, lines.join(u'\n')),
        MB_OK);
}

int CDocStoreManager::FileVersionOf(const CArchive& ar)
{
    if (const auto* document = dynamic_cast<const CDesignerDoc*>(ar.m_pDocument))
        return document->GetDocumentVersion();
    return CDesignerDoc::kCurrentVersion;
}

void CDocStoreManager::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<DWORD>(m_stores.size()));
        for (DocStore& store : m_stores)
            store.Serialize(ar);
        return;
    }
    const DWORD count = ar.ReadCount();
    std::vector<DocStore> stores;
    for (DWORD i = 0; i < count; ++i) {
        DocStore store;
        store.Serialize(ar);
        stores.push_back(std::move(store));
    }
    m_stores = std::move(stores);
    m_pDocument = dynamic_cast<CDesignerDoc*>(ar.m_pDocument);
}
