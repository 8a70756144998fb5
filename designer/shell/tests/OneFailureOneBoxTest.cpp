// One failure, one box: each case below once gave two boxes or more (an
// inner layer told the user, and its caller told again, or a loop told each
// time round). Every row provokes its failure with the real boxes up, each
// answered as a user would, and reads back every window shown.

#include "designer/document/DesignerDoc.h"
#include "designer/document/XmlHttp.h"
#include "designer/elements/FormElement.h"
#include "designer/output/OutputClasses.h"
#include "designer/output/OutputDeviceManager.h"
#include "designer/output/OutputDeviceOffsetsPresetList.h"
#include "designer/preferences/Preferences.h"
#include "designer/resources/catalogue/CatalogueStrings.h"
#include "designer/resources/catalogue/DocStoreManager.h"
#include "designer/resources/fonts/FontManager.h"
#include "designer/resources/fonts/FontStrings.h"
#include "designer/shell/LanguageSupport.h"
#include "designer/shell/LayoutSlots.h"
#include "designer/shell/tests/ProgramTestFixture.h"
#include "hostaccess/import/SelSpooledFileDialog.h"
#include "platform/clientaccess/Faults.h"
#include "platform/clientaccess/HostSetup.h"
#include "platform/clientaccess/OutputQueues.h"
#include "platform/registry/RegistryStore.h"
#include "platform/ui/StringTable.h"
#include "tests/fakes/dorrel/FakeDorrelServer.h"
#include "tests/support/ImageDocFixture.h"
#include "tests/support/RealDialogs.h"
#include "tests/support/RowNames.h"
#include "tests/support/ScopedEmuhostStore.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <vector>

namespace one_failure_one_box_test {

namespace {

using fakes::DorrelAnswer;
using fakes::FakeDorrelServer;

class OneFailureOneBox;

struct BoxCase
{
    const char* name;
    // The folder of the host access library the program runs with (the
    // stand-in has no translator); null: no program.
    const char* library;
    // Sets the failure up and provokes it through Watch.
    std::function<void(OneFailureOneBox&)> provoke;
    // The one box, or the start of its text.
    const char* box;
    QMessageBox::Icon icon;
    // Its caption: null for the program's name; a library's box has the
    // library's own.
    const char* title = nullptr;
};

void PrintTo(const BoxCase& c, std::ostream* os)
{
    *os << c.name;
}

class OneFailureOneBox : public ProgramTest, public ::testing::WithParamInterface<BoxCase>
{
public:
    void SetUp() override
    {
        RegisterCatalogueStrings();
        if (GetParam().library != nullptr) {
            ASSERT_NO_FATAL_FAILURE(StartProgram({}, QSize(), QString::fromUtf8(GetParam().library)));
        }
        env.prompts.Renew();
    }
    void TearDown() override
    {
        ProgramTest::TearDown();
        StringTable::SetSource(nullptr);
    }

    // Runs the step that fails with the real prompt service: the dialogs
    // the user meets first (answered by before) and then the one box,
    // answered with OK. A second box has no answer and fails the test.
    void Watch(const std::function<void()>& failing, const std::vector<DialogAnswer>& before = {})
    {
        RealDialogs dialogs;
        for (const DialogAnswer& answer : before)
            dialogs.Answer(answer);
        dialogs.Answer(DialogAnswer::Button(QStringLiteral("OK")));
        failing();
        dialogs.Settle();
        shown = dialogs.Shown();
        watched = true;
    }
    CDesignerDoc* Document() const { return doc; }
    CPreferences& ProgramPreferences() const { return app->GetPreferences(); }
    QString Path(const QString& name) const { return env.folder.filePath(name); }

    QString Folder(const QString& name) const
    {
        QDir(env.folder.path()).mkpath(name);
        return env.folder.filePath(name);
    }
    // A file of the source tree.
    static QByteArray Fixture(const char* path)
    {
        QFile file(QStringLiteral(KWVD_SOURCE_DIR "/") + QLatin1String(path));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    ScopedEmuhostStore host;
    std::vector<ShownDialog> shown;
    bool watched = false;

    static void Write(const QString& path, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(bytes);
    }
};

void RefreshCatalogueAt(const QString& address, OneFailureOneBox& test)
{
    CPreferences prefs;
    prefs.DorrelAddress = address;
    CPreferences* before = SetPreferences(&prefs);
    CDesignerDoc doc;
    CDocStoreManager catalogue(&doc);
    test.Watch([&catalogue] { catalogue.RefreshStores(); });
    SetPreferences(before);
}

// Three stores on a server that answers none of their details.
void CatalogueStoresFail(OneFailureOneBox& test)
{
    FakeDorrelServer server;
    for (const char* name : {"One", "Two", "Three"}) {
        server.AddStore({name, "", "", ""});
        server.Script(server.DetailsPath(name), DorrelAnswer::Status(500, "Internal Server Error"));
    }
    RefreshCatalogueAt(QString::fromStdString(server.BaseUrl()), test);
}

void CatalogueServerGone(OneFailureOneBox& test)
{
    QString address;
    {
        FakeDorrelServer server;
        address = QString::fromStdString(server.BaseUrl());
    }
    RefreshCatalogueAt(address, test);
}

// The stored choice's bundle is tried as German and as neutral German: the
// same file fails twice.
void LanguageBundleBroken(OneFailureOneBox& test)
{
    const QString bin = test.Folder(QStringLiteral("bin"));
    test.Write(bin + QStringLiteral("/KWVDDesignerDEU.lang"),
               test.Fixture("designer/shell/tests/data/KWVDDesignerDEU-bad-escapes.lang"));
    kwvd::RegistryStore& store = kwvd::RegistryStore::Instance();
    if (const auto key = store.CreateKey(HKEY_CURRENT_USER, DesignerKeyPath()))
        store.WriteValue(*key, u"LanguageId", kwvd::RegistryValue::Number(0x0407));
    LanguageSupport::Environment where;
    where.programPath = bin + QStringLiteral("/KWVDDesigner");
    where.variable = [](const char*) { return QString(); };
    where.machineLocaleFiles = {test.Path(QStringLiteral("no-locale"))};
    LanguageSupport language(where);
    test.Watch([&language] { language.ChooseLanguage(); });
}

// Three writes after a read that left a line out.
void SettingsLineUnreadable(OneFailureOneBox& test)
{
    kwvd::RegistryStore& store = kwvd::RegistryStore::Instance();
    test.Write(store.FilePath(kwvd::RegistryRoot::CurrentUser),
               test.Fixture("platform/registry/tests/data/registry-one-unreadable-line.reg"));
    const auto key = store.OpenKey(HKEY_CURRENT_USER, u"Software\\Qorvane\\KWVD Designer\\Preferences");
    ASSERT_TRUE(key);
    test.Watch([&store, &key] {
        for (const char* library : {"ONE", "TWO", "THREE"})
            store.WriteValue(*key, u"DefaultLibrary", kwvd::RegistryValue::Text(QString::fromLatin1(library)));
    });
}

// Two images whose files share a title would be one file on the host.
void ImagesShareAHostName(OneFailureOneBox& test)
{
    imagetest::ImageDocEnvironment local;
    local.OutputPage().SetPixelSize(827, 1169);
    const QString source = local.Folder(QStringLiteral("src"));
    QDir(source).mkpath(QStringLiteral("a"));
    QDir(source).mkpath(QStringLiteral("b"));
    for (const char* name : {"a/logo.bmp", "b/logo.bmp"}) {
        CDocChangeGuard change(local.doc.get());
        local.env.prompts->AnswerFile(local.WriteImage(source, QString::fromLatin1(name), 32, 16));
        ASSERT_TRUE(local.doc->CreateNewElement(FormElementType::Image, 2, kwvd::Rect(100, 100, 200, 200), nullptr));
    }
    ASSERT_TRUE(local.Messages().isEmpty());
    QString member = QStringLiteral("INVOICE");
    const QString path = QDir(local.Folder(QStringLiteral("out"))).filePath(QStringLiteral("invoice.jvx"));
    test.Watch([&] { local.doc->ExportJVXFile(path, member, 18); });
}

// A JVX file of a version with host text asks the library for two
// translators; the library has no translator at all.
void ExportWithoutTranslator(OneFailureOneBox& test)
{
    QString member = QStringLiteral("FORM");
    const QString path = test.Folder(QStringLiteral("out")) + QStringLiteral("/form.jvx");
    test.Watch([&] { test.Document()->ExportJVXFile(path, member, 28); });
}

// The same on the way in: the file is written first, with the scripted
// answers of the test's program.
void ImportWithoutTranslator(OneFailureOneBox& test)
{
    QString member = QStringLiteral("FORM");
    const QString path = test.Folder(QStringLiteral("out")) + QStringLiteral("/form.jvx");
    test.Document()->ExportJVXFile(path, member, 28);
    ASSERT_TRUE(QFileInfo::exists(path));
    test.Watch([&] {
        // As the import command runs it: one change of the document.
        CDocChangeGuard change(test.Document());
        test.Document()->ImportJVXFile(path);
    });
}

// A shared list file that says it holds five records and ends inside the
// first: read (one box), then written, which keeps it aside.
const QByteArray kDamagedListFile = QByteArray::fromHex("0500FFFF1400");

// The preferences of a data folder of the test's own while a step runs.
void WithDataFolder(OneFailureOneBox& test, const std::function<void(CPreferences&)>& step)
{
    RegisterOutputClasses();
    RegisterOutputStrings();
    RegisterFontStrings();
    CPreferences prefs;
    prefs.ApplicationDataDirectory = test.Folder(QStringLiteral("data"));
    CPreferences* before = SetPreferences(&prefs);
    step(prefs);
    SetPreferences(before);
}

void MasterFontFileDamaged(OneFailureOneBox& test)
{
    WithDataFolder(test, [&test](CPreferences&) {
        test.Write(CFontManager::MasterFontFilePath(), kDamagedListFile);
        test.Watch([] {
            CFontManager::LoadMasterFontFile();
            CFontManager::SaveMasterFontFile();
        });
    });
}

void MasterDeviceFileDamaged(OneFailureOneBox& test)
{
    WithDataFolder(test, [&test](CPreferences&) {
        test.Write(COutputDeviceManager::GetMasterFilePath(), kDamagedListFile);
        test.Watch([] {
            COutputDeviceManager manager;
            manager.CreateMasterDevice(nullptr, QStringLiteral("NEW"), 0);
        });
    });
}

void OffsetsPresetsFileDamaged(OneFailureOneBox& test)
{
    WithDataFolder(test, [&test](CPreferences& prefs) {
        prefs.OutputDeviceOffsetsFileName = test.Path(QStringLiteral("data/WvdOutdOffsetsPresets.dat"));
        test.Write(prefs.OutputDeviceOffsetsFileName, kDamagedListFile);
        COutputDeviceOffsetsPresetList list;
        test.Watch([&list] {
            list.Load();
            list.Add(QStringLiteral("New"), COutputDeviceOffsetsPresetList::Offsets{});
            list.Store();
        });
    });
}

// In the library's select dialog: the queue listed, its one file clicked,
// and OK.
DialogAnswer ChooseTheOnlySpooledFile()
{
    return DialogAnswer::Do(
        [](QWidget* dialog) {
            const auto click = [dialog](int id) {
                auto* button = dialog->findChild<QPushButton*>(QString::number(id));
                ASSERT_NE(button, nullptr) << id;
                QTest::mouseClick(button, Qt::LeftButton);
            };
            click(CSelSpooledFileDialog::IDC_REFRESH);
            auto* list = dialog->findChild<QTreeWidget*>(QString::number(CSelSpooledFileDialog::IDC_LIST));
            ASSERT_NE(list, nullptr);
            ASSERT_EQ(list->topLevelItemCount(), 1);
            QTreeWidgetItem* only = list->topLevelItem(0);
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(only).center());
            ASSERT_TRUE(only->isSelected());
            click(CSelSpooledFileDialog::IDC_OK);
        },
        QStringLiteral("the only spooled file, OK"));
}

// The host refuses every read of the spooled file chosen for import: its
// message, and no summary of the import after it.
void SpooledFileReadRefused(OneFailureOneBox& test)
{
    using namespace kwvd::clientaccess;
    const QString system = QStringLiteral("KWVDSYS");
    QString error;
    ASSERT_TRUE(InitialiseHost(system, &error)) << error.toStdString();
    ASSERT_TRUE(AddOutputQueue(system, QStringLiteral("KWVD"), QStringLiteral("QPRINT"), &error))
        << error.toStdString();
    const auto text = [](const char* value) {
        return AttributeValue{AttributeType::Text, QString::fromLatin1(value), 0, 0};
    };
    unsigned long number = 0;
    ASSERT_TRUE(AddSpooledFile(system, QStringLiteral("KWVD"), QStringLiteral("QPRINT"),
                               {{kKeyFile, text("INVOICE")},
                                {kKeyUser, text("KWVDUSER")},
                                {kKeyUserData, text("")},
                                {kKeyTotalPages, AttributeValue{AttributeType::Long, {}, 1, 0}},
                                {kKeyDate, text("1260304")},
                                {kKeyTime, text("142530")}},
                               QByteArray::fromHex("C1C2C30C"), &number, &error))
        << error.toStdString();
    CPreferences& prefs = test.ProgramPreferences();
    prefs.DefaultSystem = system;
    prefs.DefaultLibrary = QStringLiteral("KWVD");
    prefs.DefaultOutputQueue = QStringLiteral("QPRINT");
    prefs.DefaultOutputQueueLibrary = QStringLiteral("KWVD");
    ASSERT_TRUE(SetInjectedFault("cwbOBJ_ReadSplF", 8008, "KWV4001", "Refused.", false));
    test.Watch([&test] { test.Document()->ImportSpooledFileFromServer(0); }, {ChooseTheOnlySpooledFile()});
    ClearInjectedFaults();
}

const BoxCase kCases[] = {
    {"catalogue refresh with three stores failing", nullptr, CatalogueStoresFail,
     "Failed to retrieve the details of 3 stores from ", QMessageBox::NoIcon},
    {"catalogue refresh with the server gone", nullptr, CatalogueServerGone, "Failed to retrieve data from ",
     QMessageBox::NoIcon},
    {"language bundle of the stored choice broken", nullptr, LanguageBundleBroken, "The language file ",
     QMessageBox::Warning},
    {"settings file with an unreadable line, written three times", nullptr, SettingsLineUnreadable,
     "Some lines of the settings file ", QMessageBox::Warning},
    {"JVX export of two images sharing a host name", nullptr, ImagesShareAHostName, "Images ", QMessageBox::Critical},
    {"JVX export without the library's translator", KWVD_MERROW2_STUB_DIR, ExportWithoutTranslator,
     "Failed to establish contact with Server.", QMessageBox::NoIcon},
    {"JVX import without the library's translator", KWVD_MERROW2_STUB_DIR, ImportWithoutTranslator,
     "Failed to establish contact with Server.", QMessageBox::NoIcon},
    {"spooled-file import the host refuses to read", KWVD_MERROW2_DIR, SpooledFileReadRefused, "KWV4001: Refused.",
     QMessageBox::Critical, "Merrow"},
    {"master font file damaged, read then saved", nullptr, MasterFontFileDamaged,
     "Error reading master font file: ", QMessageBox::Critical},
    {"master device file damaged, read then saved", nullptr, MasterDeviceFileDamaged,
     "Error reading master output device file: ", QMessageBox::NoIcon},
    {"printer offsets file damaged, read then stored", nullptr, OffsetsPresetsFileDamaged,
     "Error reading file: ", QMessageBox::NoIcon},
};

TEST_P(OneFailureOneBox, GivesOneBox)
{
    ASSERT_NO_FATAL_FAILURE(GetParam().provoke(*this));
    ASSERT_TRUE(watched);
    std::vector<ShownDialog> boxes;
    for (const ShownDialog& dialog : shown) {
        if (dialog.kind == QStringLiteral("QMessageBox"))
            boxes.push_back(dialog);
    }
    ASSERT_EQ(boxes.size(), 1u) << ::testing::PrintToString(shown);
    EXPECT_TRUE(boxes[0].text.startsWith(QString::fromUtf8(GetParam().box))) << boxes[0].text.toStdString();
    EXPECT_EQ(boxes[0].title, GetParam().title ? QString::fromUtf8(GetParam().title) : AfxGetAppName());
    EXPECT_EQ(boxes[0].buttons, QStringList{QStringLiteral("OK")});
    EXPECT_EQ(boxes[0].icon, GetParam().icon);
}

INSTANTIATE_TEST_SUITE_P(Cases, OneFailureOneBox, ::testing::ValuesIn(kCases), NamedByRow);

} // namespace

} // namespace one_failure_one_box_test
