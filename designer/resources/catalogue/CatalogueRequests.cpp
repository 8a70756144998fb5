#include "designer/resources/catalogue/CatalogueRequests.h"

#include "designer/document/XmlHttp.h"

namespace {

std::shared_ptr<CatalogueRequests>& InstalledRequests()
{
    static std::shared_ptr<CatalogueRequests> requests = std::make_shared<CatalogueRequests>();
    return requests;
}

} // namespace

CatalogueRequests::~CatalogueRequests() = default;

CatalogueRequests::Outcome CatalogueRequests::Get(const Step& step, XmlDocument& answer, QString& error)
{
    return HttpGetXml(step.url, answer, error) ? Outcome::Answered : Outcome::Failed;
}

CatalogueRequests& CurrentCatalogueRequests()
{
    return *InstalledRequests();
}

std::shared_ptr<CatalogueRequests> SetCatalogueRequests(std::shared_ptr<CatalogueRequests> requests)
{
    std::shared_ptr<CatalogueRequests> previous = std::move(InstalledRequests());
    InstalledRequests() = requests ? std::move(requests) : std::make_shared<CatalogueRequests>();
    return previous;
}
