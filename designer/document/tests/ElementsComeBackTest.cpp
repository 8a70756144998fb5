// An element that leaves the document and comes back (cut and paste, delete
// and undo, a copy into another document, a paste after its document went)
// comes back as it was: what it refers to in the document's shared lists
// (its barcode definition, its font, its overlay) and the description the
// user gave it, also after a save and an open.

#include "tests/support/ImageDocFixture.h"

#include "designer/document/ServerItem.h"
#include "designer/elements/ElementPool.h"
#include "designer/elements/FormBarcodeElement.h"
#include "designer/elements/FormImageElement.h"
#include "designer/elements/FormOutputElement.h"
#include "designer/elements/FormRemarkElement.h"
#include "designer/elements/FormResourceElement.h"
#include "designer/elements/FormTextElement.h"
#include "designer/elements/FormVariableElement.h"
#include "designer/elements/FormXmlAttributeElement.h"
#include "designer/elements/FormXmlCommentElement.h"
#include "designer/elements/FormXmlElement.h"
#include "designer/elements/FormXmlInstructionElement.h"
#include "designer/resources/barcodes/Barcode.h"
#include "designer/resources/barcodes/BarcodeManager.h"
#include "designer/resources/images/Resource.h"
#include "designer/resources/images/ResourceManager.h"
#include "tests/support/QtApplication.h"

#include <QGuiApplication>
#include <QMimeData>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace imagetest;

namespace {

using T = FormElementType;

enum class Way {
    CutPaste,
    CutPasteUndoRedo,
    DeleteUndo,
    DeleteUndoRedoUndo,
    CopyIntoAnotherDocument,
    PasteAfterItsDocumentClosed,
};

const char* WayName(Way way)
{
    switch (way) {
    case Way::CutPaste:
        return "cut, paste";
    case Way::CutPasteUndoRedo:
        return "cut, paste, undo, undo, redo, redo";
    case Way::DeleteUndo:
        return "delete, undo";
    case Way::DeleteUndoRedoUndo:
        return "delete, undo, redo, undo";
    case Way::CopyIntoAnotherDocument:
        return "copy, paste into another document";
    case Way::PasteAfterItsDocumentClosed:
        return "copy, close, paste into another document";
    }
    return "?";
}

const Way kWays[] = {Way::CutPaste,           Way::CutPasteUndoRedo,        Way::DeleteUndo,
                     Way::DeleteUndoRedoUndo, Way::CopyIntoAnotherDocument, Way::PasteAfterItsDocumentClosed};

class ElementsComeBackTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { EnsureQtApplication<QGuiApplication>(); }

    void SetUp() override
    {
        folder = env.Folder(QStringLiteral("files"));
        courier = WvdTestEnvironment::AddInstalledFont(QStringLiteral("Courier"), 1);
        letter = WvdTestEnvironment::AddInstalledFont(QStringLiteral("Letter"), 2);
        gothic = WvdTestEnvironment::AddInstalledFont(QStringLiteral("Gothic"), 3);
    }

    // A document whose shared lists already hold entries of their own in
    // the places the element's document uses, so that an element that
    // brings back only a place number would take another's entry.
    std::unique_ptr<CDesignerDoc> OtherDocument()
    {
        auto other = std::make_unique<CDesignerDoc>();
        EXPECT_TRUE(other->OnNewDocument());
        CDocChangeGuard change(other.get());
        other->GetOutputPage()->GetFontManager()->GetFontList().SetPrimaryFont(1, gothic);
        auto* text = static_cast<CFormTextElement*>(other->CreateNewElement(T::Text, 2, Cells(30), nullptr));
        EXPECT_NE(text, nullptr);
        if (text != nullptr)
            text->SetFontIndex(1);
        auto* barcode = static_cast<CFormBarcodeElement*>(other->CreateNewElement(T::Barcode, 1, Cells(32), nullptr));
        EXPECT_NE(barcode, nullptr);
        if (CBarcode* definition = DefinitionOf(barcode)) {
            definition->SetPreamble(QStringLiteral("OTHER"));
            definition->SetHeight(300);
        }
        env.env.prompts->AnswerFile(env.WriteImage(folder, QStringLiteral("picture.bmp"), 30, 30));
        EXPECT_NE(other->CreateNewElement(T::Image, 2, Cells(34), nullptr), nullptr);
        auto resource = std::make_unique<CResource>(other.get());
        EXPECT_TRUE(resource->LoadImage(env.WriteImage(folder, QStringLiteral("other.bmp"), 30, 30)));
        EXPECT_EQ(other->GetResourceManager()->Add(resource.get()), 0);
        resource.release();
        auto* overlay = static_cast<CFormResourceElement*>(other->CreateNewElement(T::Resource, 0, {}, nullptr));
        ResourcePageData page;
        page.resourceIndex = 0;
        EXPECT_TRUE(overlay != nullptr && overlay->ApplyPage(page, ResourcePageData::ResourceIndex));
        return other;
    }

    static CBarcode* DefinitionOf(const CFormBarcodeElement* barcode)
    {
        if (barcode == nullptr || barcode->GetDocument() == nullptr)
            return nullptr;
        return barcode->GetDocument()->GetBarcodeManager()->GetBarcode(barcode->GetBarcodeIndex());
    }

    static kwvd::Rect Cells(int line) { return kwvd::Rect(20, line * 16, 140, line * 16 + 32); }

public:
    // The element of each kind the table walks, alone in using what it
    // refers to.
    CFormElement* MakeBarcode(CDesignerDoc& doc)
    {
        CDocChangeGuard change(&doc);
        auto* barcode = static_cast<CFormBarcodeElement*>(doc.CreateNewElement(T::Barcode, 1, Cells(4), nullptr));
        if (barcode == nullptr)
            return nullptr;
        CBarcode definition(QStringLiteral("Parcel code"));
        definition.SetTypeIndex(3);
        definition.SetPreamble(QStringLiteral("P-"));
        definition.SetPostamble(QStringLiteral("-X"));
        definition.m_bPrintText = TRUE;
        definition.m_nModuleWidth = 12;
        definition.m_bRemoveTrailingBlanks = TRUE;
        const int slot = doc.GetBarcodeManager()->Add(definition);
        EXPECT_EQ(slot, 1);
        EXPECT_TRUE(barcode->SetBarcodeIndex(slot));
        DefinitionOf(barcode)->SetHeight(420);
        barcode->SetData(QStringLiteral("4006381333931"));
        barcode->SetUseData(TRUE);
        return barcode;
    }

    CFormElement* MakeText(CDesignerDoc& doc)
    {
        CDocChangeGuard change(&doc);
        doc.GetOutputPage()->GetFontManager()->GetFontList().SetPrimaryFont(1, letter);
        auto* text = static_cast<CFormTextElement*>(doc.CreateNewElement(T::Text, 2, Cells(6), nullptr));
        if (text == nullptr)
            return nullptr;
        text->SetText(QStringLiteral("Thank you"));
        EXPECT_TRUE(text->SetFontIndex(1));
        return text;
    }

    // Exported as JPEG at 60: the document holds images by slot too.
    CFormElement* MakeImage(CDesignerDoc& doc)
    {
        CDocChangeGuard change(&doc);
        env.env.prompts->AnswerFile(env.WriteImage(folder, QStringLiteral("logo.bmp"), 40, 20));
        auto* image = static_cast<CFormImageElement*>(doc.CreateNewElement(T::Image, 2, Cells(14), nullptr));
        if (image != nullptr) {
            image->SetImageFormat(2);
            image->SetImageQuality(60);
        }
        return image;
    }

    // On a device of its own: the document holds devices by slot too.
    CFormElement* MakeOutput(CDesignerDoc& doc)
    {
        CDocChangeGuard change(&doc);
        const int device =
            doc.GetOutputDeviceManager()->AddDeviceByName(QStringLiteral("FAX9"), QStringLiteral("*FAX"));
        EXPECT_GT(device, 0);
        auto* output = static_cast<CFormOutputElement*>(doc.CreateNewElement(T::Output, 0, {}, nullptr));
        if (output != nullptr)
            EXPECT_TRUE(output->SetOutputDevice(device));
        return output;
    }

    CFormElement* MakeOverlay(CDesignerDoc& doc)
    {
        CDocChangeGuard change(&doc);
        auto resource = std::make_unique<CResource>(&doc);
        EXPECT_TRUE(resource->LoadImage(env.WriteImage(folder, QStringLiteral("form.bmp"), 60, 80)));
        const int slot = doc.GetResourceManager()->Add(resource.get());
        resource.release();
        auto* overlay = static_cast<CFormResourceElement*>(doc.CreateNewElement(T::Resource, 0, {}, nullptr));
        if (overlay == nullptr)
            return nullptr;
        ResourcePageData page;
        page.resourceIndex = slot;
        EXPECT_TRUE(overlay->ApplyPage(page, ResourcePageData::ResourceIndex));
        return overlay;
    }

protected:
    // What the user set up for the element, as text to compare.
    static QString Settings(const CFormElement* element)
    {
        if (element == nullptr)
            return QStringLiteral("<gone>");
        const CDesignerDoc* doc = element->GetDocument();
        if (const auto* barcode = dynamic_cast<const CFormBarcodeElement*>(element)) {
            CBarcode* d = DefinitionOf(barcode);
            if (d == nullptr)
                return QStringLiteral("barcode without a definition");
            return QStringLiteral("%1 type %2/%3 text %4 [%5|%6] module %7 blanks %8/%9 height %10 data %11")
                .arg(d->GetName())
                .arg(d->GetTypeIndex())
                .arg(d->GetModifierIndex())
                .arg(d->m_bPrintText)
                .arg(d->GetPreamble(), d->GetPostamble())
                .arg(d->m_nModuleWidth)
                .arg(d->m_bRemoveLeadingBlanks)
                .arg(d->m_bRemoveTrailingBlanks)
                .arg(d->GetHeight())
                .arg(barcode->GetData());
        }
        if (const auto* text = dynamic_cast<const CFormTextElement*>(element)) {
            const CAS400Font* font = doc->GetOutputPage()->GetFontManager()->GetFont(text->GetFontIndex());
            return QStringLiteral("%1 in %2").arg(text->GetText(), font != nullptr ? font->GetTypeface() : "-");
        }
        if (const auto* image = dynamic_cast<const CFormImageElement*>(element)) {
            return QStringLiteral("image %1 format %2 quality %3")
                .arg(QFileInfo(image->GetImageName()).fileName())
                .arg(image->GetImageFormat())
                .arg(image->GetImageQuality());
        }
        if (const auto* output = dynamic_cast<const CFormOutputElement*>(element)) {
            QString name;
            auto* devices = const_cast<CDesignerDoc*>(doc)->GetOutputDeviceManager();
            devices->GetDeviceName(output->GetOutputDevice(), name, FALSE);
            return QStringLiteral("output to %1 of type %2")
                .arg(name)
                .arg(devices->GetDeviceType(output->GetOutputDevice()));
        }
        if (const auto* overlay = dynamic_cast<const CFormResourceElement*>(element)) {
            const CResource* resource = doc->GetResourceManager()->GetResource(overlay->GetResourceIndex());
            if (resource == nullptr)
                return QStringLiteral("overlay without a resource");
            return QStringLiteral("overlay %1 %2x%3")
                .arg(QFileInfo(resource->GetPath()).fileName())
                .arg(resource->GetRect().Width())
                .arg(resource->GetRect().Height());
        }
        return element->GetDescription();
    }

    // The single element of the kind in the document.
    static CFormElement* OnlyOfKind(const CDesignerDoc& doc, int type)
    {
        CFormElement* found = nullptr;
        for (CObject* object : doc.GetElementList()) {
            auto* element = static_cast<CFormElement*>(object);
            if (element->GetType() != type)
                continue;
            EXPECT_EQ(found, nullptr) << "more than one of kind " << type;
            found = element;
        }
        return found;
    }

    static std::unique_ptr<QMimeData> Copy(CDesignerDoc& doc, CFormElement* element)
    {
        CServerItem item(&doc, CServerItem::DestFormat, {element}, element);
        return item.OnGetClipboardData();
    }

    static void Delete(CDesignerDoc& doc, CFormElement* element)
    {
        CDocChangeGuard change(&doc);
        doc.DeleteElement(element, TRUE);
    }

    static void Paste(CDesignerDoc& doc, const QMimeData& data)
    {
        CDocChangeGuard change(&doc);
        CServerItem item(&doc);
        ASSERT_TRUE(item.LoadFromDataObject(&data));
        for (CFormElement* element : item.TakeElements(TRUE))
            if (doc.AddElement(element, TRUE, nullptr) == nullptr)
                delete element;
    }

    // The document saved and opened again, as a new one.
    static std::unique_ptr<CDesignerDoc> Reopened(CDesignerDoc& doc)
    {
        const Bytes bytes = StoreDocument(doc);
        auto reopened = std::make_unique<CDesignerDoc>();
        EXPECT_TRUE(reopened->OnNewDocument());
        LoadDocument(*reopened, bytes);
        return reopened;
    }

    // Takes the element away and brings it back the way given; the document
    // it is in afterwards.
    CDesignerDoc* LeaveAndComeBack(Way way, std::unique_ptr<CDesignerDoc>& source,
                                   std::unique_ptr<CDesignerDoc>& target, CFormElement* element)
    {
        CDesignerDoc& doc = *source;
        switch (way) {
        case Way::CutPaste:
        case Way::CutPasteUndoRedo: {
            const std::unique_ptr<QMimeData> data = Copy(doc, element);
            Delete(doc, element);
            Paste(doc, *data);
            if (way == Way::CutPasteUndoRedo) {
                doc.OnEditUndo();
                doc.OnEditUndo();
                doc.OnEditRedo();
                doc.OnEditRedo();
            }
            return &doc;
        }
        case Way::DeleteUndo:
            Delete(doc, element);
            doc.OnEditUndo();
            return &doc;
        case Way::DeleteUndoRedoUndo:
            Delete(doc, element);
            doc.OnEditUndo();
            doc.OnEditRedo();
            doc.OnEditUndo();
            return &doc;
        case Way::CopyIntoAnotherDocument:
        case Way::PasteAfterItsDocumentClosed: {
            const std::unique_ptr<QMimeData> data = Copy(doc, element);
            if (way == Way::PasteAfterItsDocumentClosed)
                source.reset();
            Paste(*target, *data);
            return target.get();
        }
        }
        return nullptr;
    }

    ImageDocEnvironment env;
    QString folder;
    CAS400Font* courier = nullptr;
    CAS400Font* letter = nullptr;
    CAS400Font* gothic = nullptr;
};

TEST_F(ElementsComeBackTest, WhatAnElementRefersToComesBackWithIt)
{
    struct Kind
    {
        const char* name;
        int type;
        std::function<CFormElement*(ElementsComeBackTest&, CDesignerDoc&)> make;
    };
    const Kind kinds[] = {
        {"barcode and its definition", T::Barcode,
         [](ElementsComeBackTest& t, CDesignerDoc& d) { return t.MakeBarcode(d); }},
        {"text and its font", T::Text, [](ElementsComeBackTest& t, CDesignerDoc& d) { return t.MakeText(d); }},
        {"image and its file", T::Image, [](ElementsComeBackTest& t, CDesignerDoc& d) { return t.MakeImage(d); }},
        {"output element and its device", T::Output,
         [](ElementsComeBackTest& t, CDesignerDoc& d) { return t.MakeOutput(d); }},
        {"overlay and its resource", T::Resource,
         [](ElementsComeBackTest& t, CDesignerDoc& d) { return t.MakeOverlay(d); }},
    };
    for (const Kind& kind : kinds) {
        for (const Way way : kWays) {
            SCOPED_TRACE(std::string(kind.name) + ", " + WayName(way));
            const std::size_t slotsBefore = kwvd::ElementPool::CurrentUsage().slotsInUse;
            auto source = std::make_unique<CDesignerDoc>();
            ASSERT_TRUE(source->OnNewDocument());
            CFormElement* element = kind.make(*this, *source);
            ASSERT_NE(element, nullptr);
            const QString before = Settings(element);
            std::unique_ptr<CDesignerDoc> target = OtherDocument();
            const QString targetsOwn = Settings(OnlyOfKind(*target, kind.type));

            CDesignerDoc* now = LeaveAndComeBack(way, source, target, element);
            ASSERT_NE(now, nullptr);
            CFormElement* back = nullptr;
            for (CObject* object : now->GetElementList())
                if (auto* e = static_cast<CFormElement*>(object); e->GetType() == kind.type && Settings(e) == before)
                    back = e;
            EXPECT_NE(back, nullptr) << "nothing of kind " << kind.type << " reads " << before.toStdString();
            // The other document's own element keeps what it had.
            if (now == target.get()) {
                int own = 0;
                for (CObject* object : target->GetElementList())
                    if (auto* e = static_cast<CFormElement*>(object); e->GetType() == kind.type && e != back)
                        own += Settings(e) == targetsOwn ? 1 : 0;
                EXPECT_EQ(own, 1) << "the other document's own element changed";
            }
            if (back != nullptr) {
                std::unique_ptr<CDesignerDoc> reopened = Reopened(*now);
                bool found = false;
                for (CObject* object : reopened->GetElementList())
                    found |= Settings(static_cast<CFormElement*>(object)) == before;
                EXPECT_TRUE(found) << "saved and opened again, nothing reads " << before.toStdString();
            }
            // With every document of the row gone, no element of it is left
            // behind on any road.
            source.reset();
            target.reset();
            EXPECT_EQ(kwvd::ElementPool::CurrentUsage().slotsInUse, slotsBefore) << "an element was never freed";
        }
    }
}

TEST_F(ElementsComeBackTest, ACopyInItsOwnDocumentKeepsItsBarcodeLetter)
{
    CDesignerDoc& doc = *env.doc;
    auto* barcode = static_cast<CFormBarcodeElement*>(MakeBarcode(doc));
    ASSERT_NE(barcode, nullptr);
    const int slot = barcode->GetBarcodeIndex();
    // The same definition again in a higher slot, with a user of its own.
    CBarcode* definition = DefinitionOf(barcode);
    ASSERT_NE(definition, nullptr);
    ASSERT_EQ(doc.GetBarcodeManager()->Add(CBarcode(QStringLiteral("Filler"))), 0);
    const int twin = doc.GetBarcodeManager()->Add(*definition);
    ASSERT_GT(twin, slot);
    {
        CDocChangeGuard change(&doc);
        auto* other = static_cast<CFormBarcodeElement*>(doc.CreateNewElement(T::Barcode, 1, Cells(10), nullptr));
        ASSERT_NE(other, nullptr);
        ASSERT_TRUE(other->SetBarcodeIndex(twin));
        DefinitionOf(other)->SetHeight(DefinitionOf(barcode)->GetHeight());
    }
    Paste(doc, *Copy(doc, barcode));
    int inSlot = 0;
    for (CFormBarcodeElement* element : ElementsOf<CFormBarcodeElement>(doc))
        inSlot += element->GetBarcodeIndex() == slot ? 1 : 0;
    EXPECT_EQ(inSlot, 2) << "the copy took the twin's letter";
}

TEST_F(ElementsComeBackTest, WhatTheCopyCarriesIsReadWholeOrNotAtAll)
{
    auto source = std::make_unique<CDesignerDoc>();
    ASSERT_TRUE(source->OnNewDocument());
    CFormElement* barcode = MakeBarcode(*source);
    ASSERT_NE(barcode, nullptr);
    const std::unique_ptr<QMimeData> copy = Copy(*source, barcode);
    const QString shared = QString::fromLatin1(kSharedEntriesFormat);
    ASSERT_TRUE(copy->hasFormat(shared));
    const QByteArray carried = copy->data(shared);

    struct Case
    {
        const char* name;
        std::function<void(QMimeData&)> change;
        bool pasted;
    };
    const Case cases[] = {
        // A copy made by a program that carries nothing.
        {"without the format", [&](QMimeData& data) { data.removeFormat(shared); }, true},
        {"cut short", [&](QMimeData& data) { data.setData(shared, carried.left(carried.size() - 3)); }, false},
        {"a slot out of range",
         [&](QMimeData& data) {
             QByteArray bytes = carried;
             bytes[2] = char(40); // the first entry's slot, low byte
             data.setData(shared, bytes);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CDesignerDoc> target = OtherDocument();
        const qsizetype elementsBefore = target->GetElementList().GetCount();
        const int slotsBefore = target->GetBarcodeManager()->GetSlotCount();
        QMimeData data;
        for (const QString& format : copy->formats())
            data.setData(format, copy->data(format));
        c.change(data);
        CDocChangeGuard change(target.get());
        CServerItem item(target.get());
        EXPECT_EQ(item.LoadFromDataObject(&data) != FALSE, c.pasted);
        if (!c.pasted) {
            EXPECT_EQ(target->GetElementList().GetCount(), elementsBefore);
            EXPECT_EQ(target->GetBarcodeManager()->GetSlotCount(), slotsBefore);
        }
    }
}

TEST_F(ElementsComeBackTest, ADescriptionTheUserClearedStaysEmpty)
{
    const QString logo = env.WriteImage(folder, QStringLiteral("logo.bmp"), 40, 20);
    CDesignerDoc& doc = *env.doc;
    // Every kind whose description its own values fill while the program
    // makes it, with what names it.
    struct Kind
    {
        int type;
        std::function<void(CFormElement*)> name;
    };
    const Kind kinds[] = {
        {T::Text, [](CFormElement* e) { static_cast<CFormTextElement*>(e)->SetText(QStringLiteral("Total")); }},
        {T::Remark, [](CFormElement* e) { static_cast<CFormRemarkElement*>(e)->SetRemark(QStringLiteral("Check")); }},
        {T::Image, nullptr},
        {T::Barcode,
         [](CFormElement* e) {
             auto* barcode = static_cast<CFormBarcodeElement*>(e);
             barcode->SetData(QStringLiteral("4006381333931"));
             barcode->SetUseData(TRUE);
         }},
        {T::Variable, [](CFormElement* e) { static_cast<CFormVariableElement*>(e)->SetName(QStringLiteral("TOTAL")); }},
        {T::ExitParam, nullptr},
        {T::Conditional, nullptr},
        {T::XmlComment,
         [](CFormElement* e) { static_cast<CFormXmlCommentElement*>(e)->SetText(QStringLiteral("Note")); }},
        {T::XmlElement, [](CFormElement* e) { static_cast<CFormXmlElement*>(e)->SetName(QStringLiteral("Invoice")); }},
        {T::XmlAttribute,
         [](CFormElement* e) { static_cast<CFormXmlAttributeElement*>(e)->SetName(QStringLiteral("currency")); }},
        {T::XmlInstruction,
         [](CFormElement* e) { static_cast<CFormXmlInstructionElement*>(e)->SetName(QStringLiteral("render")); }},
        {T::Resource, nullptr},
    };
    enum class Then {
        UndoOfAnotherChange,
        SaveAndOpen,
        CopyAndPaste,
        NewSpooledFilePage,
        UndoAndRedoOfTheClearing,
    };
    const std::pair<Then, const char*> thens[] = {
        {Then::UndoOfAnotherChange, "an undo of another change"},
        {Then::SaveAndOpen, "save and open"},
        {Then::CopyAndPaste, "copy and paste"},
        {Then::NewSpooledFilePage, "another spooled-file page"},
        {Then::UndoAndRedoOfTheClearing, "undo and redo of the clearing"},
    };
    for (const Kind& kind : kinds) {
        const int type = kind.type;
        for (const auto& [then, thenName] : thens) {
            SCOPED_TRACE(std::string("kind ") + std::to_string(type) + ", " + thenName);
            CFormElement* element = nullptr;
            if (type == T::Resource) {
                element = MakeOverlay(doc);
            } else {
                CDocChangeGuard change(&doc);
                if (type == T::Image)
                    env.env.prompts->AnswerFile(logo);
                element = doc.CreateNewElement(type, 2, Cells(8), nullptr);
                if (element != nullptr && kind.name)
                    kind.name(element);
            }
            ASSERT_NE(element, nullptr);
            ASSERT_FALSE(element->GetDescription().isEmpty()) << "the kind gives no description to clear";
            {
                // As the General page writes what the user left in the field.
                CDocChangeGuard change(&doc);
                TElementPageRecord<GeneralPageData> page(element);
                element->UpdatePage(page);
                page.data.description.clear();
                ASSERT_TRUE(element->ApplyPage(page, GeneralPageData::Description));
            }
            ASSERT_TRUE(element->GetDescription().isEmpty());

            CDesignerDoc* now = &doc;
            std::unique_ptr<CDesignerDoc> reopened;
            switch (then) {
            case Then::UndoOfAnotherChange: {
                {
                    CDocChangeGuard change(&doc);
                    doc.CreateNewElement(T::Eraser, 2, Cells(12), nullptr);
                }
                doc.OnEditUndo();
                break;
            }
            case Then::SaveAndOpen:
                reopened = Reopened(doc);
                now = reopened.get();
                break;
            case Then::CopyAndPaste:
                Paste(doc, *Copy(doc, element));
                break;
            case Then::NewSpooledFilePage: {
                CDocChangeGuard change(&doc);
                doc.RevalidateElements(1);
                break;
            }
            case Then::UndoAndRedoOfTheClearing:
                doc.OnEditUndo();
                doc.OnEditRedo();
                break;
            }
            int found = 0;
            for (CObject* object : now->GetElementList()) {
                auto* e = static_cast<CFormElement*>(object);
                if (e->GetType() != type)
                    continue;
                ++found;
                EXPECT_EQ(e->GetDescription().toStdString(), "");
            }
            // A form design takes no XML kind from the clipboard.
            const bool xml = type >= T::XmlAttribute && type <= T::XmlInstruction;
            EXPECT_EQ(found, then == Then::CopyAndPaste && !xml ? 2 : 1);
            doc.OnNewDocument();
        }
    }
}

} // namespace
