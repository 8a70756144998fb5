// The users a page's font keeps follow the document's elements however they
// go: emptied whole (a close, File New, Open), deleted all together, or one
// by one in any order. A text the document does not list (one being made,
// or read) stays a user until it goes itself, and the font goes with its
// last user.

#include "designer/elements/FormTextElement.h"
#include "designer/resources/fonts/SelectedFontHolder.h"
#include "tests/support/QtApplication.h"
#include "tests/support/WvdDocumentFixture.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <vector>

namespace {

using T = FormElementType;

class FontUsersTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { EnsureQtApplication<QGuiApplication>(); }

    void TearDown() override { Close(); }

    // A new document whose page has font 1.
    void Open()
    {
        Close();
        doc = std::make_unique<CDesignerDoc>();
        ASSERT_TRUE(doc->OnNewDocument());
        Fonts().SetPrimaryFont(1, WvdTestEnvironment::AddInstalledFont(QStringLiteral("Letter"), 2));
    }

    void Close()
    {
        delete stray;
        stray = nullptr;
        doc.reset();
    }

    CSelectedFontList& Fonts() { return doc->GetOutputPage()->GetFontManager()->GetFontList(); }

    // The users font 1 keeps, none when the font is gone.
    std::set<const CFormElement*> Users()
    {
        const CSelectedFontHolder* holder = Fonts().GetHolder(1);
        if (holder == nullptr)
            return {};
        const std::vector<CFormElement*> users = holder->GetUsers();
        return {users.begin(), users.end()};
    }

    // Texts on font 1, listed at top level and in a loop, and one more the
    // document does not list.
    std::vector<CFormElement*> MakeTexts(int count)
    {
        CDocChangeGuard change(doc.get());
        CFormElement* loop = doc->CreateNewElement(T::Loop, 1, kwvd::Rect(0, 0, 80, 16), nullptr);
        std::vector<CFormElement*> texts;
        for (int i = 0; i < count; ++i) {
            const kwvd::Rect box(0, 16 * (i + 1), 80, 16 * (i + 2));
            auto* text =
                static_cast<CFormTextElement*>(doc->CreateNewElement(T::Text, 2, box, i % 3 == 0 ? loop : nullptr));
            EXPECT_NE(text, nullptr);
            if (text == nullptr)
                continue;
            EXPECT_TRUE(text->SetFontIndex(1));
            texts.push_back(text);
        }
        auto* unlisted = new CFormTextElement(doc.get(), kwvd::Rect(0, 0, 80, 16));
        EXPECT_TRUE(unlisted->SetFontIndex(1));
        stray = unlisted;
        return texts;
    }

    WvdTestEnvironment env;
    std::unique_ptr<CDesignerDoc> doc;
    CFormElement* stray = nullptr;
};

TEST_F(FontUsersTest, UsersFollowTheElementsHoweverTheyGo)
{
    struct Way
    {
        const char* name;
        // Removes the texts, checking the users as it goes.
        std::function<void(const std::vector<CFormElement*>&)> remove;
    };
    const Way ways[] = {
        {"the document emptied whole", [this](const auto&) { doc->RemoveAllElements(); }},
        {"all selected and deleted",
         [this](const auto&) {
             for (CObject* object : doc->GetElementList())
                 static_cast<CFormElement*>(object)->Select(TRUE);
             doc->DeleteSelectedElements();
         }},
        {"one by one, every other first",
         [this](const std::vector<CFormElement*>& texts) {
             std::set<const CFormElement*> staying(texts.begin(), texts.end());
             staying.insert(stray);
             for (size_t pass = 0; pass < 2; ++pass) {
                 for (size_t i = pass; i < texts.size(); i += 2) {
                     doc->DeleteElement(texts[i], FALSE);
                     staying.erase(texts[i]);
                     EXPECT_EQ(Users(), staying);
                 }
             }
         }},
        {"one by one, last first",
         [this](const std::vector<CFormElement*>& texts) {
             for (auto it = texts.rbegin(); it != texts.rend(); ++it)
                 doc->DeleteElement(*it, FALSE);
         }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        ASSERT_NO_FATAL_FAILURE(Open());
        const std::vector<CFormElement*> texts = MakeTexts(40);
        std::set<const CFormElement*> all(texts.begin(), texts.end());
        all.insert(stray);
        ASSERT_EQ(Users(), all);

        way.remove(texts);

        EXPECT_EQ(Users(), std::set<const CFormElement*>{stray});
        delete stray;
        stray = nullptr;
        EXPECT_EQ(Fonts().GetHolder(1), nullptr);
    }
}

} // namespace
