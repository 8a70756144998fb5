// Every list of the settings pages that the page answers, chosen as a user
// chooses: with the mouse, with the arrow keys and with Enter in the open
// list. The page must answer the entry chosen, never the one shown before.

#include "designer/output/ui/OutputDeviceSettingsDestinationPropPageView.h"
#include "designer/output/ui/OutputDeviceSettingsDocStoreGenPropPageView.h"
#include "designer/output/ui/OutputDeviceSettingsEmailGenPropPageView.h"
#include "designer/output/ui/OutputDeviceSettingsFileGenPropPageView.h"

#include "designer/output/OutputDevice.h"
#include "designer/output/ui/tests/OutputDeviceSettingsDocStoreGenPageTesting.h"
#include "designer/output/ui/tests/OutputDeviceSettingsGeneralPageTesting.h"
#include "designer/output/ui/tests/PropPageViewTestSupport.h"
#include "platform/ui/qt/DialogBinder.h"
#include "shared/controls/ComboBoxClr.h"
#include "tests/support/ComboChoices.h"
#include "tests/support/ScopedPrompts.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <tuple>

namespace drop_list_choice_view_test {

namespace {

using Email = COutputDeviceSettingsEmailGenPropPage;
using File = COutputDeviceSettingsFileGenPropPage;
using DocStore = COutputDeviceSettingsDocStoreGenPropPage;
using Destination = COutputDeviceSettingsDestinationPropPage;
using proppage_test::Entries;

// A page on its device, shown in a window of its own.
struct ShownPage
{
    std::unique_ptr<COutputDevice> device;
    std::shared_ptr<COutputDevicePropPage> page;
    std::unique_ptr<QWidget> view;
};

template <class PageClass, class View>
ShownPage Show(int deviceType, const std::function<void(COutputDevice&, PageClass&)>& prepare = {})
{
    ShownPage shown;
    shown.device = std::make_unique<COutputDevice>(deviceType, QStringLiteral("DEV"), QString());
    auto page = std::make_shared<PageClass>();
    page->SetDevice(shown.device.get());
    if (prepare)
        prepare(*shown.device, *page);
    shown.view = std::make_unique<View>(*page);
    shown.page = page;
    return shown;
}

QString Text(const ShownPage& shown, int id)
{
    if (auto* edit = FindDialogControl<QLineEdit>(shown.view.get(), id))
        return edit->text();
    auto* label = FindDialogControl<QLabel>(shown.view.get(), id);
    return label != nullptr ? label->text() : QStringLiteral("<no control %1>").arg(id);
}

struct ListCase
{
    const char* name;
    std::function<ShownPage(DocStoreCatalogueServer&)> show;
    int list;
    const char* entry;
    // What the page shows once it answered the entry, as "field=text" lines.
    std::function<QStringList(const ShownPage&)> shows;
    QStringList expected;
};

void PrintTo(const ListCase& c, std::ostream* os)
{
    *os << c.name;
}

ShownPage DocStorePage(DocStoreCatalogueServer& catalogue)
{
    return Show<DocStore, COutputDeviceSettingsDocStoreGenPropPageView>(
        OutputDeviceType::DocStore, [&catalogue](COutputDevice& device, DocStore& page) {
            page.SetDocStoreManager(&catalogue.catalogue);
            EXPECT_TRUE(catalogue.catalogue.RefreshStores());
            EXPECT_TRUE(device.SetDocStoreSelection(QStringLiteral("Bills"), QStringLiteral("Invoice"), 1));
        });
}

const ListCase kListCases[] = {
    {"email_format_pdf",
     [](DocStoreCatalogueServer&) {
         return Show<Email, COutputDeviceSettingsEmailGenPropPageView>(OutputDeviceType::Email);
     },
     Email::IDC_ATTACHMENT_FORMAT, "PDF",
     [](const ShownPage& s) { return QStringList{Text(s, Email::IDC_ATTACHMENT_EXTENSION)}; }, QStringList{"PDF"}},
    {"file_format_pdf",
     [](DocStoreCatalogueServer&) {
         return Show<File, COutputDeviceSettingsFileGenPropPageView>(OutputDeviceType::File);
     },
     File::IDC_FILE_FORMAT, "PDF", [](const ShownPage& s) { return QStringList{Text(s, File::IDC_FILE_EXTENSION)}; },
     QStringList{"PDF"}},
    {"doc_store_file_format_pdf", DocStorePage, DocStore::IDC_FILE_FORMAT, "PDF",
     [](const ShownPage& s) { return QStringList{Text(s, DocStore::IDC_FILE_EXTENSION)}; }, QStringList{"PDF"}},
    {"doc_store_new_store", DocStorePage, DocStore::IDC_STORE, "archive",
     [](const ShownPage& s) {
         return QStringList{Text(s, DocStore::IDC_STORE_DESCRIPTION),
                            Entries(FindDialogControl<QComboBox>(s.view.get(), DocStore::IDC_DOC_TYPE)).join(u','),
                            Text(s, DocStore::IDC_DOC_TYPE_DESCRIPTION)};
     },
     // The stored type, unknown to the new store, stays listed (in red) until
     // another is chosen.
     QStringList{"Old papers", "Invoice,letter,Memo", ""}},
    {"doc_store_doc_type", DocStorePage, DocStore::IDC_DOC_TYPE, "Payslip",
     [](const ShownPage& s) { return QStringList{Text(s, DocStore::IDC_DOC_TYPE_DESCRIPTION)}; },
     QStringList{"Monthly pay"}},
    {"destination_exit_program",
     [](DocStoreCatalogueServer&) {
         return Show<COutputDeviceSettingsEmailDestPropPage, COutputDeviceSettingsDestinationPropPageView>(
             OutputDeviceType::Email);
     },
     Destination::IDC_TYPE, "Exit Program",
     [](const ShownPage& s) {
         return QStringList{FindDialogControl<QLineEdit>(s.view.get(), Destination::IDC_PROGRAM)->isEnabled()
                                ? "program on"
                                : "program off"};
     },
     QStringList{"program on"}},
};

class DropListChoiceTest : public ::testing::TestWithParam<std::tuple<ListCase, ComboRoad>>
{
protected:
    DropListChoiceTest()
    {
        catalogue.Serve("Bills", "All bills", {{"Invoice", "Customer invoices"}, {"Payslip", "Monthly pay"}});
        catalogue.Serve("archive", "Old papers", {{"Memo", "Memos"}, {"letter", "Letters"}});
    }

    OutputStringsRegistered registered;
    ScopedPromptAnswers prompts;
    DocStoreCatalogueServer catalogue;
};

TEST_P(DropListChoiceTest, ThePageAnswersTheEntryChosen)
{
    const auto& [c, road] = GetParam();
    ShownPage shown = c.show(catalogue);
    shown.view->show();
    QApplication::setActiveWindow(shown.view.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(shown.view.get()));
    auto* list = FindDialogControl<QComboBox>(shown.view.get(), c.list);
    ASSERT_NE(list, nullptr);
    ASSERT_NE(list->currentText(), QString::fromLatin1(c.entry)) << "the entry is a new choice";

    ChooseInList(list, QString::fromLatin1(c.entry), road);
    EXPECT_EQ(list->currentText(), QString::fromLatin1(c.entry));
    EXPECT_EQ(c.shows(shown), c.expected) << c.shows(shown).join(u'|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(SettingsPages, DropListChoiceTest,
                         ::testing::Combine(::testing::ValuesIn(kListCases), AllComboRoads()), ListAndRoadName());

} // namespace

} // namespace drop_list_choice_view_test
