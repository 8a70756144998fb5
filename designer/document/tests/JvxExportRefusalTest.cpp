// Exports refused before the host could take a wrong definition: a text
// with a character the file's code page cannot hold (the host's for versions
// 19 and later, Windows-1252 below) would reach it as a substitute, and an
// XML element, attribute or instruction without a name cannot be written.
// Each is named in the message, and the file that was there stays.

#include "designer/elements/FormElement.h"
#include "designer/elements/FormExitParamElement.h"
#include "designer/elements/FormTextElement.h"
#include "designer/elements/FormXmlAttributeElement.h"
#include "designer/elements/FormXmlElement.h"
#include "designer/elements/FormXmlInstructionElement.h"
#include "designer/output/OutputDevice.h"
#include "designer/output/OutputDeviceManager.h"
#include "tests/support/JvxDocumentFixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

class JvxExportRefusalTest : public ::testing::Test
{
public:
    void SetUp() override { ASSERT_TRUE(doc.OnNewDocument()); }

    CFormElement* Make(int type, CFormElement* into = nullptr)
    {
        CFormElement* element = doc.CreateNewElement(type, 0, kwvd::Rect(8, 16, 80, 48), into);
        EXPECT_NE(element, nullptr) << "kind " << type;
        return element;
    }

    WvdTestEnvironment env;
    CDesignerDoc doc;
    TranslatorLog log;
    TranslatorFactoryScope factory{log};
};

// Katakana and an ideograph lack from both code pages.
const QString kKatakana = QStringLiteral("\u30fc\u30bf");
const QString kIdeograph = QStringLiteral("\u540d");
const QString kEuro = QStringLiteral("\u20ac5");

TEST_F(JvxExportRefusalTest, EveryTextTheExportConvertsIsRefusedWithACharacterItsCodePageLacks)
{
    struct Case
    {
        const char* name;
        int version;
        QString text; // what the message must quote
        QString where;
        std::function<void(JvxExportRefusalTest&, const QString&)> put;
    };
    const auto description = [](JvxExportRefusalTest& t, const QString& text) {
        CDocChangeGuard change(&t.doc);
        t.doc.Description().SetValue(text);
    };
    const auto elementDescription = [](JvxExportRefusalTest& t, const QString& text) {
        CDocChangeGuard change(&t.doc);
        CFormElement::SetDescription(text, t.Make(FormElementType::Text));
    };
    const auto staticText = [](JvxExportRefusalTest& t, const QString& text) {
        CDocChangeGuard change(&t.doc);
        auto* element = dynamic_cast<CFormTextElement*>(t.Make(FormElementType::Text));
        ASSERT_NE(element, nullptr);
        element->SetText(text);
        CFormElement::SetDescription(QStringLiteral("Greeting"), element);
        element->SetAutoDescription(FALSE);
    };
    const auto xmlName = [](JvxExportRefusalTest& t, const QString& text) {
        CDocChangeGuard change(&t.doc);
        auto* element = dynamic_cast<CFormXmlElement*>(t.Make(FormElementType::XmlElement));
        ASSERT_NE(element, nullptr);
        element->SetName(text);
    };
    const auto xmlData = [](JvxExportRefusalTest& t, const QString& text) {
        CDocChangeGuard change(&t.doc);
        auto* element = dynamic_cast<CFormXmlElement*>(t.Make(FormElementType::XmlElement));
        ASSERT_NE(element, nullptr);
        element->SetName(QStringLiteral("Total"));
        element->SetConstantData(TRUE);
        element->SetValue(text);
    };
    const auto exitParameter = [](JvxExportRefusalTest& t, const QString& text) {
        CDocChangeGuard change(&t.doc);
        auto* element = dynamic_cast<CFormExitParamElement*>(t.Make(FormElementType::ExitParam));
        ASSERT_NE(element, nullptr);
        element->SetUseData(TRUE);
        element->SetData(text);
        CFormElement::SetDescription(QStringLiteral("Parameter"), element);
        element->SetAutoDescription(FALSE);
    };
    const auto deviceField = [](JvxExportRefusalTest& t, const QString& text) {
        CDocChangeGuard change(&t.doc);
        COutputDeviceManager& devices = *t.doc.GetOutputDeviceManager();
        COutputDevice* fax = devices.GetDevice(devices.AddDeviceByName(QStringLiteral("FAX1"), QStringLiteral("*FAX")));
        ASSERT_NE(fax, nullptr);
        fax->SetUserName(text);
    };
    const QString anyWhere;
    const Case cases[] = {
        {"document description, host text", 28, kIdeograph, anyWhere, description},
        {"document description, 8-bit text", 18, kKatakana, anyWhere, description},
        {"element description", 28, kIdeograph, QStringLiteral("\"%1\"").arg(kIdeograph), elementDescription},
        {"static text's data", 28, kKatakana, QStringLiteral("\"Greeting\""), staticText},
        {"static text's data, 8-bit text", 10, kKatakana, QStringLiteral("\"Greeting\""), staticText},
        {"XML element's name", 28, kIdeograph, QStringLiteral("\"%1\"").arg(kIdeograph), xmlName},
        {"XML element's data", 28, kKatakana + kEuro, QStringLiteral("\"Total\""), xmlData},
        {"exit parameter's data", 19, kEuro + kKatakana, QStringLiteral("\"Parameter\""), exitParameter},
        {"output device's field", 28, kKatakana, anyWhere, deviceField},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row on a new document: a refused text stays in it.
        ASSERT_TRUE(doc.OnNewDocument());
        c.put(*this, c.text);
        const QString path = env.folder.filePath(QStringLiteral("FORM.JVX"));
        const Bytes old = Ascii("the previous export");
        ASSERT_TRUE(WriteFileBytes(path, old));
        env.prompts->ClearRecorded();

        QString member = QStringLiteral("FORM");
        EXPECT_FALSE(doc.ExportJVXFile(path, member, c.version));

        const QStringList texts = env.PromptTexts();
        ASSERT_EQ(texts.size(), 1) << texts.join(QLatin1Char('|')).toStdString();
        const QString& message = texts.front();
        EXPECT_TRUE(message.startsWith(QStringLiteral("WVD FORM not Exported."))) << message.toStdString();
        const QString quoted = QLatin1Char('"') + c.text + QLatin1Char('"');
        EXPECT_TRUE(message.contains(c.where.isEmpty() ? quoted : c.where + QStringLiteral(": ") + quoted))
            << message.toStdString();
        EXPECT_EQ(ReadFileBytes(path), old);
    }
}

TEST_F(JvxExportRefusalTest, TextTheCodePageHoldsExportsAndTheUploadPathNeverRefuses)
{
    {
        CDocChangeGuard change(&doc);
        doc.Description().SetValue(QStringLiteral("Invoice \u00e9 \u00a3 \u20ac"));
        auto* element = dynamic_cast<CFormXmlElement*>(Make(FormElementType::XmlElement));
        ASSERT_NE(element, nullptr);
        element->SetName(QStringLiteral("Total"));
    }
    // The WVD file lies in a folder whose name the host cannot spell: the
    // path is a note beside the definition, not part of it.
    doc.SetPathName(env.folder.filePath(kIdeograph + QStringLiteral("/form.wvd")));
    env.prompts->ClearRecorded();
    QString member = QStringLiteral("FORM");
    for (int version : {18, 28}) {
        SCOPED_TRACE(version);
        EXPECT_TRUE(doc.ExportJVXFile(env.folder.filePath(QStringLiteral("FORM.JVX")), member, version));
        EXPECT_EQ(env.PromptTexts(), QStringList{});
    }
}

TEST_F(JvxExportRefusalTest, XmlKindsWithoutANameAreNamedAndNothingChanges)
{
    CFormXmlElement* order = nullptr;
    {
        CDocChangeGuard change(&doc);
        doc.WvdName().SetValue(QStringLiteral("BEFORE"));
        order = dynamic_cast<CFormXmlElement*>(Make(FormElementType::XmlElement));
        ASSERT_NE(order, nullptr);
        order->SetName(QStringLiteral("Order"));
        auto* named = dynamic_cast<CFormXmlAttributeElement*>(Make(FormElementType::XmlAttribute, order));
        ASSERT_NE(named, nullptr);
        named->SetName(QStringLiteral("id"));
        // As Insert leaves them: no name typed.
        ASSERT_NE(Make(FormElementType::XmlAttribute, order), nullptr);
        CFormElement* bare = Make(FormElementType::XmlElement);
        ASSERT_NE(bare, nullptr);
        ASSERT_NE(Make(FormElementType::XmlAttribute, bare), nullptr);
        ASSERT_NE(Make(FormElementType::XmlInstruction), nullptr);
    }
    const QString path = env.folder.filePath(QStringLiteral("FORM.JVX"));
    const Bytes old = Ascii("the previous export");
    ASSERT_TRUE(WriteFileBytes(path, old));
    const BOOL modified = doc.IsModified();
    env.prompts->ClearRecorded();

    QString member = QStringLiteral("form");
    EXPECT_FALSE(doc.ExportJVXFile(path, member, 28));

    EXPECT_EQ(env.PromptTexts(),
              QStringList{QStringLiteral("WVD FORM not Exported. An XML name cannot be empty; give a "
                                         "name to:\n"
                                         "XML Attribute in \"Order\"\n"
                                         "XML Element at the top level\n"
                                         "XML Attribute in an unnamed XML Element\n"
                                         "XML Instruction at the top level")});
    EXPECT_EQ(ReadFileBytes(path), old);
    EXPECT_EQ(doc.WvdName().GetValue(), QStringLiteral("BEFORE"));
    EXPECT_EQ(doc.IsModified(), modified);
}

} // namespace
