#pragma once
// The property sheet shown on the Image, Barcode and Resource kinds: the
// elements made as the user makes them, and what the General page shows of
// them.

#include "designer/views/pages/ui/tests/OwnPageSheetFixture.h"

#include "designer/elements/FormBarcodeElement.h"
#include "designer/elements/FormImageElement.h"
#include "designer/elements/FormResourceElement.h"
#include "designer/resources/barcodes/Barcode.h"
#include "designer/resources/barcodes/BarcodeManager.h"
#include "designer/resources/images/Resource.h"
#include "designer/resources/images/ResourceManager.h"
#include "designer/views/pages/BarcodePropPage.h"
#include "designer/views/pages/GeneralPropPage.h"
#include "designer/views/pages/ImagePropPage.h"
#include "designer/views/pages/ResourcePropPage.h"

class ImageKindSheetTest : public OwnPageSheetTest
{
public:
    CFormElement* FixedImage() { return Make(FormElementType::Image, Cells(3, 3, 10, 8)); }

    CFormElement* BarcodeOn(const char* name)
    {
        const int slot = Doc().GetBarcodeManager()->Add(CBarcode(QString::fromLatin1(name)));
        auto* element = static_cast<CFormBarcodeElement*>(
            Make(FormElementType::Barcode, In(3, 2, 12, 3), nullptr, PaneSide::Input));
        CDocChangeGuard change(&Doc());
        element->SetBarcodeIndex(slot);
        return element;
    }

    // On ZIP, with CODE defined as well; secondCode is CODE's slot.
    CFormElement* BarcodeWithASecondDefinition()
    {
        CFormElement* element = BarcodeOn("ZIP");
        secondCode = Doc().GetBarcodeManager()->Add(CBarcode(QStringLiteral("CODE")));
        return element;
    }
    int secondCode = -1;

    // The element's column (1-based) and its offset in the line, on the General page's terms.
    int ColumnOf(CFormElement* element) { return GeneralData(element).column; }
    int LineOffsetOf(CFormElement* element) { return GeneralData(element).lineOffset; }
    static GeneralPageData GeneralData(CFormElement* element)
    {
        CGeneralPageRecord record(element);
        element->UpdatePage(record);
        return record.data;
    }

    CFormElement* ResourceOn(const QString& file)
    {
        auto* element = static_cast<CFormResourceElement*>(Make(FormElementType::Resource, kwvd::Rect()));
        env.env.prompts->AnswerFile(file);
        CDocChangeGuard change(&Doc());
        ResourcePageData data;
        data.resourceIndex = Doc().GetResourceManager()->BrowseAndAdd(nullptr);
        element->ApplyPage(data, ResourcePageData::ResourceIndex);
        return element;
    }

    CFormElement* ResourceOnNewFile(const char* name)
    {
        return ResourceOn(env.WriteImage(env.Folder(QStringLiteral("images")), QString::fromLatin1(name), 64, 32));
    }
};
