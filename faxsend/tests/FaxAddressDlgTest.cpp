// The fax address dialog offscreen: opening from the caller's key, the
// recipients, the delivery time, automation, OK and Cancel with what they
// leave in the files and the key.

#include "faxsend/tests/FaxAddressTestFixture.h"

#include "faxsend/DarvelHelp.h"
#include "platform/help/HtmlHelp.h"
#include "platform/registry/RegistryStore.h"
#include "platform/ui/HelpPrompt.h"
#include "shared/faxdialogs/FaxDialogSupport.h"
#include "shared/faxdialogs/StepButton.h"
#include "shared/faxdialogs/tests/Screenshot.h"
#include "shared/faxdirectory/DirEntry.h"
#include "shared/faxdirectory/SettingsArchive.h"
#include "tests/support/DisabledControls.h"
#include "tests/support/HelpPagesShown.h"
#include "tests/support/RealDialogs.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/WindowPicture.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextCursor>
#include <QUrl>

#include <clocale>
#include <cstring>
#include <map>
#include <optional>

namespace {

using Dlg = CFaxAddressDlg;
using namespace faxreg;

std::optional<kwvd::RegistryValue> Stored(CFaxRegistry& registry, const char* section, const char* name)
{
    const auto key = kwvd::RegistryStore::Instance().OpenKey(HKEY_LOCAL_MACHINE, registry.SectionPath(section));
    return key ? kwvd::RegistryStore::Instance().ReadValue(*key, QString::fromLatin1(name)) : std::nullopt;
}

// The records of a send-info file, without their CR LF.
QList<QByteArray> Records(const QByteArray& file)
{
    QList<QByteArray> records = file.split('\n');
    if (!records.isEmpty() && records.back().isEmpty())
        records.pop_back();
    for (QByteArray& record : records)
        record.chop(1);
    return records;
}

class FaxAddressDlgTest : public FaxAddressFixture
{};

TEST_F(FaxAddressDlgTest, ANewKeyOpensEmptyAndIsCreated)
{
    Dlg& dialog = Open();
    for (const char* section : {kDialogSettings, kSettings, kPcs, kAutomation})
        EXPECT_TRUE(kwvd::RegistryStore::Instance().KeyExists(HKEY_LOCAL_MACHINE, Registry().SectionPath(section)))
            << section;
    EXPECT_FALSE(dialog.IsAutomation());
    EXPECT_EQ(Control<QComboBox>(Dlg::IDC_TO)->currentText(), QString());
    EXPECT_EQ(Control<QComboBox>(Dlg::IDC_FROM)->currentText(), QString());
    EXPECT_EQ(Control<QLineEdit>(Dlg::IDC_REFERENCE)->text(), QString());
    EXPECT_FALSE(Control<QCheckBox>(Dlg::IDC_COVER_PAGE)->isChecked());
    EXPECT_FALSE(Control<QWidget>(Dlg::IDC_COVER_TEXT)->isEnabled());
    EXPECT_FALSE(Control<QWidget>(Dlg::IDC_OK)->isEnabled());
    EXPECT_TRUE(Control<QPlainTextEdit>(Dlg::IDC_DETAILS)->isReadOnly());
    EXPECT_EQ(dialog.SendInfoPath(), FilePath(QStringLiteral("send.txt")));
    EXPECT_EQ(dialog.Directory().CurrentPath(), FilePath(QStringLiteral("Darvel.dir")));
    EXPECT_EQ(Control<QLineEdit>(Dlg::IDC_DATE)->text(), QStringLiteral("Sat 07 March 26"));
    EXPECT_EQ(Control<QLineEdit>(Dlg::IDC_TIME)->text(), QStringLiteral("23:30"));
    EXPECT_TRUE(m_prompts.Texts().isEmpty()) << m_prompts.Texts().join(u'|').toStdString();
}

TEST_F(FaxAddressDlgTest, OpeningFillsTheListsFromTheDirectoryAndTheArchive)
{
    SeedFiles({{"SMITH", "Smith & Co", "020 7946 0000", "Accounts"}, {"BROWN", "Brown Bros", "0161 496 0001", ""}},
              {"Sales Office", "Accounts Dept"});
    Registry().WriteText(kDialogSettings, kFrom, "sales");
    Registry().WriteNumber(kDialogSettings, kCoverPage, 1);
    Open();
    auto* to = Control<QComboBox>(Dlg::IDC_TO);
    ASSERT_EQ(to->count(), 2);
    EXPECT_EQ(to->itemText(0), QStringLiteral("BROWN"));
    EXPECT_EQ(to->itemText(1), QStringLiteral("SMITH"));
    EXPECT_EQ(to->currentText(), QString());
    EXPECT_EQ(Control<QComboBox>(Dlg::IDC_FROM)->count(), 2);
    EXPECT_EQ(Control<QComboBox>(Dlg::IDC_FROM)->currentText(), QStringLiteral("Sales Office"))
        << "the first sender that begins with the setting, in any case";
    EXPECT_TRUE(Control<QCheckBox>(Dlg::IDC_COVER_PAGE)->isChecked());
    EXPECT_TRUE(Control<QWidget>(Dlg::IDC_COVER_TEXT)->isEnabled());
}

TEST_F(FaxAddressDlgTest, ALogoMustBeTheOnlyRecipient)
{
    const QString refusal = QStringLiteral("\"Make a Logo\" must be the only recipient listed for a logo file.");
    Dlg& dialog = Open();
    Add(QStringLiteral("LOGO1"));
    EXPECT_TRUE(dialog.MakesLogo());
    EXPECT_EQ(Control<QLabel>(Dlg::IDC_FAX_LABEL)->text(), QStringLiteral("Length (cm):"));

    Add(QStringLiteral("0123 456"));
    ASSERT_EQ(m_prompts.Texts(), QStringList{refusal});
    EXPECT_EQ(dialog.Recipients().size(), 1u);
    Add(QStringLiteral("LOGO2"));
    EXPECT_EQ(m_prompts.Texts(), (QStringList{refusal, refusal})) << "a second logo is refused too";

    Click(Dlg::IDC_REMOVE);
    EXPECT_FALSE(dialog.MakesLogo());
    EXPECT_TRUE(dialog.Recipients().empty());
    Add(QStringLiteral("0123 456"));
    EXPECT_EQ(dialog.Recipients().size(), 1u);
    EXPECT_EQ(Control<QLabel>(Dlg::IDC_FAX_LABEL)->text(), QStringLiteral("Fax Number:"));
    EXPECT_EQ(m_prompts.Texts().size(), 2);

    Add(QStringLiteral("LOGO1"));
    EXPECT_EQ(m_prompts.Texts().size(), 3) << "a logo after a fax number";
    EXPECT_FALSE(dialog.MakesLogo());
}

TEST_F(FaxAddressDlgTest, RecipientsAreWrittenNewestFirst)
{
    Open();
    for (const char* number : {"111", "222", "333"})
        Add(QString::fromLatin1(number));
    auto* box = Control<QComboBox>(Dlg::IDC_RECIPIENTS);
    EXPECT_EQ(box->count(), 3);
    EXPECT_EQ(box->currentText(), QStringLiteral("333"));
    EXPECT_TRUE(Control<QWidget>(Dlg::IDC_OK)->isEnabled());
    Click(Dlg::IDC_OK);
    const QList<QByteArray> records = Records(SendInfo());
    ASSERT_EQ(records.size(), 4);
    EXPECT_EQ(records[1].mid(5, 3), "333");
    EXPECT_EQ(records[2].mid(5, 3), "222");
    EXPECT_EQ(records[3].mid(5, 3), "111");
    EXPECT_EQ(Dialog().result(), QDialog::Accepted);
}

TEST_F(FaxAddressDlgTest, RemoveSelectsTheItemAtTheSamePlaceOrTheOneBefore)
{
    Dlg& dialog = Open();
    for (const char* number : {"111", "222", "333"})
        Add(QString::fromLatin1(number));
    auto* box = Control<QComboBox>(Dlg::IDC_RECIPIENTS);
    box->setCurrentIndex(1); // 222
    Click(Dlg::IDC_REMOVE);
    EXPECT_EQ(box->currentText(), QStringLiteral("333"));
    Click(Dlg::IDC_REMOVE);
    EXPECT_EQ(box->currentText(), QStringLiteral("111"));
    ASSERT_EQ(dialog.Recipients().size(), 1u);
    EXPECT_EQ(dialog.Recipients()[0].faxNumber, "111");
    Click(Dlg::IDC_REMOVE);
    EXPECT_TRUE(dialog.Recipients().empty());
    EXPECT_FALSE(Control<QWidget>(Dlg::IDC_OK)->isEnabled());
    EXPECT_TRUE(Control<QPlainTextEdit>(Dlg::IDC_DETAILS)->isReadOnly());
}

TEST_F(FaxAddressDlgTest, AnUnknownNameAsksThenOpensTheDirectoryControl)
{
    struct Case
    {
        const char* name;
        DWORD confirmationsSetting;
        bool confirm;
        bool directoryOk;
        int asked;
        int directoryShown;
        std::size_t recipients;
    };
    const Case cases[] = {
        {"No to the question", 1, false, true, 1, 0, 0},
        {"Yes, directory cancelled", 1, true, false, 1, 1, 0},
        {"Yes, directory confirmed", 1, true, true, 1, 1, 1},
        {"no question asked", 0, false, true, 0, 1, 1},
    };
    for (const Case& c : cases) {
        Registry().WriteNumber(kDialogSettings, kConfirmations, c.confirmationsSetting);
        confirmAnswer = c.confirm;
        confirmations = 0;
        directoryNames.clear();
        directoryAnswer = [&c](CQorDir& dir, std::string& name) {
            if (!c.directoryOk)
                return false;
            dir.AddEntry("ACME", "Acme Ltd", "0123 999", "Sales");
            name = "ACME";
            return true;
        };
        Dlg& dialog = Open();
        Add(QStringLiteral("Acme"));
        EXPECT_EQ(confirmations, c.asked) << c.name;
        EXPECT_EQ(directoryNames.size(), static_cast<std::size_t>(c.directoryShown)) << c.name;
        if (!directoryNames.empty()) {
            EXPECT_EQ(directoryNames[0], "Acme") << c.name;
        }
        ASSERT_EQ(dialog.Recipients().size(), c.recipients) << c.name;
        if (c.recipients == 1) {
            EXPECT_EQ(dialog.Recipients()[0].company, "Acme Ltd") << c.name;
            EXPECT_EQ(Control<QComboBox>(Dlg::IDC_TO)->currentText(), QStringLiteral("ACME")) << c.name;
            EXPECT_EQ(Control<QComboBox>(Dlg::IDC_RECIPIENTS)->currentText(), QStringLiteral("ACME")) << c.name;
        }
        dialog.Directory().Close();
    }
}

// The logo length as the user types it: with the user's decimal separator
// or with a point, whatever locale the process's C library runs in.
TEST_F(FaxAddressDlgTest, ALogoLengthReadsTheSameUnderAnyLocale)
{
    struct Case
    {
        const char* name;
        const char* processLocale; // the C library's, as the caller set it
        QLocale userLocale;
        const char* typed;
        DWORD height;
    };
    const QLocale german(QLocale::German, QLocale::Germany);
    const QLocale english(QLocale::English, QLocale::UnitedKingdom);
    const Case cases[] = {
        {"German, a point", "de_DE.UTF-8", german, "2.5", 25},
        {"German, a comma", "de_DE.UTF-8", german, "2,5", 25},
        {"German user, C library in C, a comma", "C", german, "2,5", 25},
        {"English, a point", "C", english, "2.5", 25},
        {"English user, C library in German, a point", "de_DE.UTF-8", english, "12.57", 125},
        {"English, a comma separates no decimals", "C", english, "2,5", 20},
        {"German, a length and its unit", "de_DE.UTF-8", german, "2,5 cm", 25},
    };
    const ScopedEnv locales("LOCPATH", QStringLiteral(KWVD_TEST_LOCPATH));
    const std::string processLocale = std::setlocale(LC_ALL, nullptr);
    const QLocale userLocale;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(std::setlocale(LC_ALL, c.processLocale), nullptr)
            << c.processLocale << " is not in " << KWVD_TEST_LOCPATH;
        QLocale::setDefault(c.userLocale);
        Dlg& dialog = Open();
        Add(QStringLiteral("LOGO1"));
        ASSERT_TRUE(dialog.MakesLogo());
        // The user selects the length line and types over it.
        auto* details = Control<QPlainTextEdit>(Dlg::IDC_DETAILS);
        QTextCursor cursor = details->textCursor();
        cursor.movePosition(QTextCursor::Start);
        cursor.movePosition(QTextCursor::Down);
        cursor.movePosition(QTextCursor::EndOfLine, QTextCursor::KeepAnchor);
        details->setTextCursor(cursor);
        QTest::keyClicks(details, QString::fromLatin1(c.typed));
        ASSERT_EQ(details->toPlainText().section(u'\n', 1, 1), QString::fromLatin1(c.typed));
        Click(Dlg::IDC_OK);
        ASSERT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(Stored(Registry(), kLogoMaker, kLogoHeight), kwvd::RegistryValue::Number(c.height));
    }
    std::setlocale(LC_ALL, processLocale.c_str());
    QLocale::setDefault(userLocale);
}

TEST_F(FaxAddressDlgTest, EditingTheDetailsChangesOnlyTheRecipient)
{
    SeedFiles({{"SMITH", "Smith & Co", "020 7946 0000", "Accounts"}});
    Dlg& dialog = Open();
    Add(QStringLiteral("SMITH"));
    auto* details = Control<QPlainTextEdit>(Dlg::IDC_DETAILS);
    EXPECT_EQ(details->toPlainText(), QStringLiteral("\n020 7946 0000\nSmith & Co\nAccounts"));
    EXPECT_FALSE(details->isReadOnly());

    struct Case
    {
        const char* name;
        QString text;
        const char* message; // none: taken
        bool taken;
    };
    const Case cases[] = {
        {"first line typed in", QStringLiteral("x\n020 7946 0000\nSmith & Co\nAccounts"), nullptr, false},
        {"fax number of 21", QStringLiteral("\n") + QString(21, u'9') + QStringLiteral("\nSmith & Co\nAccounts"),
         "Fax Number cannot contain more than 20 characters", false},
        {"company of 51", QStringLiteral("\n020\n") + QString(51, u'c') + QStringLiteral("\nAccounts"),
         "Company cannot contain more than 50 characters", false},
        {"attention of 31", QStringLiteral("\n020\nSmith\n") + QString(31, u'a'),
         "Attention cannot contain more than 30 characters", false},
        {"all fit", QStringLiteral("\n020 7946 0001\nSmith & Sons\nMr Smith"), nullptr, true},
    };
    for (const Case& c : cases) {
        m_prompts.Renew();
        const QString before = details->toPlainText();
        details->setPlainText(c.text);
        EXPECT_EQ(m_prompts.Texts(), c.message ? QStringList{QString::fromLatin1(c.message)} : QStringList{}) << c.name;
        EXPECT_EQ(details->toPlainText(), c.taken ? c.text : before) << c.name;
    }
    ASSERT_EQ(dialog.Recipients().size(), 1u);
    EXPECT_EQ(dialog.Recipients()[0].faxNumber, "020 7946 0001");
    EXPECT_EQ(dialog.Recipients()[0].company, "Smith & Sons");
    EXPECT_EQ(dialog.Recipients()[0].attention, "Mr Smith");
    ASSERT_TRUE(dialog.Directory().FindEntry("SMITH"));
    EXPECT_EQ(dialog.Directory().CurrentEntry()->m_company, "Smith & Co") << "the directory keeps its entry";
}

// The hour button past midnight moves the Date box too, and the file
// carries the new day.
TEST_F(FaxAddressDlgTest, DeliveryTimeButtonsStepAndShowDateAndTime)
{
    struct Case
    {
        const char* name;
        int button;
        const char* date;
        const char* time;
        const char* file;
    };
    const Case cases[] = {
        {"hour up at 23:30", Dlg::IDC_HOUR_UP, "Sun 08 March 26", "00:30", "2603080030"},
        {"hour down", Dlg::IDC_HOUR_DOWN, "Sat 07 March 26", "22:30", "2603072230"},
        {"minute up", Dlg::IDC_MINUTE_UP, "Sat 07 March 26", "23:31", "2603072331"},
        {"minute down", Dlg::IDC_MINUTE_DOWN, "Sat 07 March 26", "23:29", "2603072329"},
        {"day up", Dlg::IDC_DAY_UP, "Sun 08 March 26", "23:30", "2603082330"},
        {"day down", Dlg::IDC_DAY_DOWN, "Fri 06 March 26", "23:30", "2603062330"},
    };
    for (const Case& c : cases) {
        Dlg& dialog = Open();
        EXPECT_FALSE(dialog.DeliveryChosen());
        Click(c.button);
        EXPECT_TRUE(dialog.DeliveryChosen()) << c.name;
        EXPECT_EQ(Control<QLineEdit>(Dlg::IDC_DATE)->text(), QString::fromLatin1(c.date)) << c.name;
        EXPECT_EQ(Control<QLineEdit>(Dlg::IDC_TIME)->text(), QString::fromLatin1(c.time)) << c.name;
        Add(QStringLiteral("0123"));
        Click(Dlg::IDC_OK);
        const QList<QByteArray> records = Records(SendInfo());
        ASSERT_EQ(records.size(), 2) << c.name;
        EXPECT_EQ(records[0].mid(16, 10), c.file) << c.name;
        EXPECT_EQ(records[1].mid(125), QByteArray(c.file) + "  ") << c.name;
    }
}

TEST_F(FaxAddressDlgTest, AutomationFillsTheRequestAndConfirmsIt)
{
    PrepareAutomation();
    Dlg& dialog = Open();
    EXPECT_TRUE(dialog.IsAutomation());
    EXPECT_EQ(Control<QComboBox>(Dlg::IDC_RECIPIENTS)->count(), 0) << "the caller's recipient is not listed";
    RunPosted();
    ASSERT_EQ(dialog.result(), QDialog::Accepted) << m_prompts.Texts().join(u'|').toStdString();
    EXPECT_EQ(SendInfo(), Golden("send-automation.txt"));
    EXPECT_EQ(Stored(Registry(), kSettings, kQFilePath),
              kwvd::RegistryValue::Text(FilePath(QStringLiteral("send.txt"))));
    for (const char* name : kAutomationTexts)
        EXPECT_EQ(Stored(Registry(), kAutomation, name), kwvd::RegistryValue::Text(u"")) << name;
    for (const char* name : kDeliveryValues)
        EXPECT_EQ(Stored(Registry(), kAutomation, name), kwvd::RegistryValue::Text(u"")) << name;
    EXPECT_EQ(Stored(Registry(), kAutomation, kActive), kwvd::RegistryValue::Number(1));
    EXPECT_EQ(Stored(Registry(), kDialogSettings, kFrom), kwvd::RegistryValue::Text(u"Sales Office"));
    EXPECT_EQ(Stored(Registry(), kDialogSettings, kTo), kwvd::RegistryValue::Text(u"SMITH"));
    EXPECT_EQ(Stored(Registry(), kDialogSettings, kCoverPage), kwvd::RegistryValue::Number(1));
    EXPECT_EQ(Stored(Registry(), kSettings, kLogo), kwvd::RegistryValue::Text(u"ACMELOGO"));
    EXPECT_EQ(Stored(Registry(), kLogoMaker, kLogoHeight), kwvd::RegistryValue::Number(0));
    EXPECT_EQ(Stored(Registry(), kLogoMaker, kResize), kwvd::RegistryValue::Number(0));

    std::vector<std::string> senders;
    CQorDir dir(DirVariant::Library);
    ASSERT_TRUE(faxdir::LoadSettingsArchive(FilePath(QStringLiteral("Darvel.dat")), senders, dir));
    EXPECT_EQ(senders, std::vector<std::string>{"Sales Office"});
}

TEST_F(FaxAddressDlgTest, AutomationValuesOutOfRangeKeepTheDefaults)
{
    struct Case
    {
        const char* name;
        void (*set)(CFaxRegistry&);
        int offset;
        const char* header;
    };
    const Case cases[] = {
        {"delivery year 2039", [](CFaxRegistry& r) { r.WriteNumber(kAutomation, kDeliveryYear, 2039); }, 16,
         "0000000000"},
        {"priority 7", [](CFaxRegistry& r) { r.WriteText(kAutomation, kPriority, "7"); }, 14, "2"},
        {"priority x1", [](CFaxRegistry& r) { r.WriteText(kAutomation, kPriority, "x1"); }, 14, "23"},
        {"priority blank 0", [](CFaxRegistry& r) { r.WriteText(kAutomation, kPriority, " 0 "); }, 14, "03"},
        {"authority 0", [](CFaxRegistry& r) { r.WriteText(kAutomation, kAuthority, "0"); }, 15, "1"},
        {"use_defaults keeps the logo",
         [](CFaxRegistry& r) {
             r.WriteText(kSettings, kLogo, "OURLOGO");
             r.WriteText(kAutomation, kLogo, "");
             r.WriteNumber(kAutomation, kUseDefaults, 1);
         },
         116, "OURLOGO   JSMITH"},
        {"without use_defaults an empty logo counts",
         [](CFaxRegistry& r) {
             r.WriteText(kSettings, kLogo, "OURLOGO");
             r.WriteText(kAutomation, kLogo, "");
         },
         116, "          JSMITH"},
    };
    for (const Case& c : cases) {
        PrepareAutomation();
        c.set(Registry());
        Dlg& dialog = Open();
        RunPosted();
        ASSERT_EQ(dialog.result(), QDialog::Accepted) << c.name;
        const QList<QByteArray> records = Records(SendInfo());
        ASSERT_GE(records.size(), 1) << c.name;
        EXPECT_EQ(records[0].mid(c.offset, qsizetype(std::strlen(c.header))), c.header) << c.name;
        EXPECT_EQ(records[0].size(), 136) << c.name;
    }
}

TEST_F(FaxAddressDlgTest, ALogoFaxTellsItsHeightAndSize)
{
    Dlg& dialog = Open();
    Add(QStringLiteral("LOGO2"));
    auto* details = Control<QPlainTextEdit>(Dlg::IDC_DETAILS);
    details->setPlainText(QStringLiteral("\n12.57\nLogo\nLogo Half Height"));
    Click(Dlg::IDC_OK);
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(Records(SendInfo())[0].mid(14, 1), "0") << "a logo fax has priority 0";
    EXPECT_EQ(Stored(Registry(), kLogoMaker, kLogoHeight), kwvd::RegistryValue::Number(125));
    EXPECT_EQ(Stored(Registry(), kLogoMaker, kResize), kwvd::RegistryValue::Number(1));
}

// A refused logo leaves its code in the directory's current texts; the
// number added next must not take it along and turn the fax into a logo.
TEST_F(FaxAddressDlgTest, ANumberAfterARefusedLogoIsNoLogo)
{
    Dlg& dialog = Open();
    Add(QStringLiteral("0123"));
    Add(QStringLiteral("LOGO2"));
    ASSERT_EQ(m_prompts.Texts().size(), 1) << "the logo is refused beside a number";
    Add(QStringLiteral("0456"));
    ASSERT_EQ(dialog.Recipients().size(), 2u);
    EXPECT_EQ(dialog.Recipients()[0].code, "");
    EXPECT_FALSE(dialog.MakesLogo());
    EXPECT_EQ(Control<QLabel>(Dlg::IDC_FAX_LABEL)->text(), QStringLiteral("Fax Number:"));
    Click(Dlg::IDC_OK);
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(Records(SendInfo())[0].mid(14, 1), "2") << "the priority of a fax, not a logo's 0";
    EXPECT_EQ(Stored(Registry(), kLogoMaker, kLogoHeight), kwvd::RegistryValue::Number(0));
    EXPECT_EQ(Stored(Registry(), kLogoMaker, kResize), kwvd::RegistryValue::Number(0));
}

// Every letter that moves the focus with Alt leads to one control only.
TEST_F(FaxAddressDlgTest, EveryAccessKeyIsUnique)
{
    Dlg& dialog = Open();
    std::map<QChar, QStringList> keys;
    const auto note = [&keys](const QString& text) {
        const qsizetype amp = text.indexOf(u'&');
        if (amp >= 0 && amp + 1 < text.size() && text[amp + 1] != u'&')
            keys[text[amp + 1].toLower()] << text;
    };
    for (const QAbstractButton* button : dialog.findChildren<QAbstractButton*>())
        note(button->text());
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        note(label->text());
    EXPECT_GE(keys.size(), 10u);
    for (const auto& [key, texts] : keys)
        EXPECT_EQ(texts.size(), 1) << "Alt+" << QString(key).toStdString() << ": " << texts.join(u'|').toStdString();
}

// Alt+A is done before the next key the user types, as a click is: Enter
// typed right behind it in Send to finds the recipient added and presses
// OK, the default button, with it.
TEST_F(FaxAddressDlgTest, EnterRightAfterAltAConfirmsTheRecipientJustAdded)
{
    Dlg& dialog = Open();
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    auto* to = Control<QComboBox>(Dlg::IDC_TO);
    to->setFocus(Qt::OtherFocusReason);
    QTest::keyClicks(to, QStringLiteral("0123 456"));

    QTest::keyClick(to, Qt::Key_A, Qt::AltModifier);
    EXPECT_EQ(Control<QComboBox>(Dlg::IDC_RECIPIENTS)->count(), 1) << "Add not done when Alt+A was";
    EXPECT_EQ(QApplication::focusWidget(), to) << "the user types on in Send to";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);

    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(SendInfo().contains("0123 456")) << SendInfo().toStdString();
}

// A write-back that fails leaves the dialog open over its directory: edits
// made afterwards are saved by the OK that succeeds.
TEST_F(FaxAddressDlgTest, TheDirectoryStaysOpenUntilTheSettingsAreWritten)
{
    int added = 0;
    directoryAnswer = [&added](CQorDir& dir, std::string& name) {
        name = added++ == 0 ? "ACME" : "BETA";
        dir.AddEntry(name, "Company", "0123", "");
        return true;
    };
    Dlg& dialog = Open();
    Click(Dlg::IDC_DIRECTORY);
    Add(QStringLiteral("ACME"));
    const QString inTheWay = m_registryFolder.FilePath(QStringLiteral("machine.reg.tmp"));
    ASSERT_TRUE(QDir().mkdir(inTheWay));
    Click(Dlg::IDC_OK);
    ASSERT_EQ(m_prompts.Texts().size(), 1);
    EXPECT_TRUE(m_prompts.Texts()[0].contains(QStringLiteral("could not be written")))
        << m_prompts.Texts()[0].toStdString();
    EXPECT_EQ(dialog.result(), 0) << "still open";
    EXPECT_TRUE(dialog.Directory().GetFirstEntryPosition()) << "the directory is not emptied";

    ASSERT_TRUE(QDir().rmdir(inTheWay));
    Click(Dlg::IDC_DIRECTORY);
    Click(Dlg::IDC_OK);
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    CQorDir dir(DirVariant::Library);
    dir.SetCurrentPath(FilePath(QStringLiteral("Darvel.dir")));
    ASSERT_TRUE(dir.LoadDirectory());
    EXPECT_TRUE(dir.FindEntry("ACME"));
    EXPECT_TRUE(dir.FindEntry("BETA")) << "the edit after the failed OK was saved";
}

// Without a folder from the caller the files go to the library's data
// folder, never where the caller stands; a folder that does not exist is
// told as missing.
TEST_F(FaxAddressDlgTest, TheFilesFolderIsTheLibrarysOwnOrTheCallersAndMustExist)
{
    QTemporaryDir data;
    QTemporaryDir standing;
    const ScopedEnv dataHome("XDG_DATA_HOME", data.path());
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(standing.path()));
    Registry().WriteText(kSettings, kFilePath, "");
    {
        Dlg& dialog = Open();
        Add(QStringLiteral("0123"));
        Click(Dlg::IDC_OK);
        EXPECT_EQ(dialog.result(), QDialog::Accepted) << m_prompts.Texts().join(u'|').toStdString();
    }
    QDir::setCurrent(before);
    const QString folder = data.path() + QStringLiteral("/Darvel_Send/");
    EXPECT_EQ(Stored(Registry(), kSettings, kQFilePath),
              kwvd::RegistryValue::Text(folder + QStringLiteral("send.txt")));
    for (const char* name : {"send.txt", "Darvel.dat", "Darvel.dir"})
        EXPECT_TRUE(QFile::exists(folder + QString::fromLatin1(name))) << name;
    EXPECT_EQ(QDir(standing.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{})
        << "nothing in the caller's current folder";

    // A relative folder is the caller's, from where it stands.
    ASSERT_TRUE(QDir(standing.path()).mkdir(QStringLiteral("fax")));
    ASSERT_TRUE(QDir::setCurrent(standing.path()));
    Registry().WriteText(kSettings, kFilePath, "fax/");
    {
        Dlg& dialog = Open();
        Add(QStringLiteral("0123"));
        Click(Dlg::IDC_OK);
        EXPECT_EQ(dialog.result(), QDialog::Accepted) << m_prompts.Texts().join(u'|').toStdString();
    }
    QDir::setCurrent(before);
    EXPECT_EQ(Stored(Registry(), kSettings, kQFilePath),
              kwvd::RegistryValue::Text(standing.path() + QStringLiteral("/fax/send.txt")));

    const QString missing = FilePath(QStringLiteral("missing"));
    Registry().WritePath(kSettings, kFilePath, missing + u'/');
    m_prompts.Renew();
    Dlg& dialog = Open();
    Add(QStringLiteral("0123"));
    Click(Dlg::IDC_OK);
    EXPECT_EQ(dialog.result(), 0);
    ASSERT_FALSE(m_prompts.Texts().isEmpty());
    EXPECT_EQ(m_prompts.Texts().back(), missing + QStringLiteral(" was not found."));
    EXPECT_FALSE(QFileInfo::exists(missing)) << "the caller's folder is not made up";
}

// What a user meets through the real boxes: the folder that is missing,
// and settings that cannot be written, each told once while the dialog
// stays open; the next OK after mending it goes through.
TEST_F(FaxAddressDlgTest, OkFailuresAreToldInRealBoxesAndTheDialogStays)
{
    const QString missing = FilePath(QStringLiteral("missing"));
    Registry().WritePath(kSettings, kFilePath, missing + u'/');
    Dlg& dialog = Open();
    Add(QStringLiteral("0123"));
    RealDialogs dialogs;
    dialogs.Answer(DialogAnswer::Button(QStringLiteral("OK")));
    Click(Dlg::IDC_OK);
    dialogs.Settle();
    EXPECT_EQ(dialogs.Texts(), QStringList{missing + QStringLiteral(" was not found.")});
    EXPECT_EQ(dialog.result(), 0);

    ASSERT_TRUE(QDir().mkdir(missing));
    const QString inTheWay = m_registryFolder.FilePath(QStringLiteral("machine.reg.tmp"));
    ASSERT_TRUE(QDir().mkdir(inTheWay));
    dialogs.Forget();
    dialogs.Answer(DialogAnswer::Button(QStringLiteral("OK")));
    Click(Dlg::IDC_OK);
    dialogs.Settle();
    ASSERT_EQ(dialogs.Shown().size(), 1u);
    EXPECT_TRUE(dialogs.Shown()[0].text.contains(QStringLiteral("could not be written")));
    EXPECT_EQ(dialogs.Shown()[0].icon, QMessageBox::Critical);
    EXPECT_EQ(dialog.result(), 0);

    ASSERT_TRUE(QDir().rmdir(inTheWay));
    dialogs.Forget();
    Click(Dlg::IDC_OK);
    dialogs.Settle();
    EXPECT_TRUE(dialogs.Shown().empty());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(Stored(Registry(), kSettings, kQFilePath),
              kwvd::RegistryValue::Text(missing + QStringLiteral("/send.txt")));
}

// Without a web browser Help still shows the page: in the help window, with
// no box and nothing handed to the desktop's opener.
TEST_F(FaxAddressDlgTest, HelpWithoutABrowserShowsThePageInTheHelpWindow)
{
    QTemporaryDir noBrowser;
    QFile opener(noBrowser.filePath(QStringLiteral("xdg-open")));
    ASSERT_TRUE(opener.open(QIODevice::WriteOnly));
    opener.write("#!/bin/sh\nexit 3\n");
    opener.close();
    ASSERT_TRUE(opener.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const ScopedEnv path("PATH", noBrowser.path());
    ScopedEnv browser("BROWSER");
    browser.Unset();
    std::vector<QUrl> handedOver;
    const kwvd::UrlOpener earlier = kwvd::SetUrlOpener([&handedOver](const QUrl& url) {
        handedOver.push_back(url);
        return false;
    });
    HelpPagesShown help;
    Dlg& dialog = Open();
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    RealDialogs dialogs;
    Click(Dlg::IDC_HELP);
    dialogs.Settle();
    EXPECT_TRUE(dialogs.Shown().empty());
    ASSERT_EQ(help.pages.size(), 1u);
    EXPECT_EQ(QFileInfo(help.pages[0].toLocalFile()), QFileInfo(DarvelHelpFilePath()));
    ASSERT_NE(kwvd::ShownHelpWindow(), nullptr);
    EXPECT_TRUE(kwvd::ShownHelpWindow()->isVisible());
    EXPECT_TRUE(handedOver.empty());
    dialog.hide();
    kwvd::SetUrlOpener(earlier);
}

TEST_F(FaxAddressDlgTest, CancelSavesTheDirectoryAndEndsAutomation)
{
    PrepareAutomation();
    Registry().WriteNumber(kAutomation, kActive, 0);
    Registry().WriteNumber(kLogoMaker, kLogoHeight, 125);
    directoryAnswer = [](CQorDir& dir, std::string& name) {
        dir.AddEntry("ACME", "Acme Ltd", "0123 999", "Sales");
        name = "ACME";
        return true;
    };
    Dlg& dialog = Open();
    Click(Dlg::IDC_DIRECTORY);
    EXPECT_EQ(Control<QComboBox>(Dlg::IDC_TO)->findText(QStringLiteral("ACME")), 0) << "the To list rebuilt";
    EXPECT_EQ(Control<QComboBox>(Dlg::IDC_TO)->currentText(), QStringLiteral("ACME"));
    Click(Dlg::IDC_CANCEL);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(Stored(Registry(), kAutomation, kActive), kwvd::RegistryValue::Number(0));
    EXPECT_EQ(Stored(Registry(), kLogoMaker, kLogoHeight), kwvd::RegistryValue::Text(u""));
    EXPECT_FALSE(Stored(Registry(), kSettings, kQFilePath));
    EXPECT_FALSE(QFile::exists(FilePath(QStringLiteral("send.txt"))));

    CQorDir dir(DirVariant::Library);
    dir.SetCurrentPath(FilePath(QStringLiteral("Darvel.dir")));
    ASSERT_TRUE(dir.LoadDirectory());
    EXPECT_TRUE(dir.FindEntry("ACME")) << "the directory was saved";
}

TEST_F(FaxAddressDlgTest, OkStopsAtALengthCheckWithTheLibrarysMessage)
{
    Dlg& dialog = Open();
    Add(QStringLiteral("0123"));
    Control<QLineEdit>(Dlg::IDC_REFERENCE)->setText(QString(31, u'r'));
    Click(Dlg::IDC_OK);
    EXPECT_EQ(m_prompts.Texts(), QStringList{QStringLiteral("Field cannot contain more than  30 characters.")});
    EXPECT_EQ(dialog.result(), 0) << "still open";
    EXPECT_FALSE(QFile::exists(FilePath(QStringLiteral("send.txt"))));
    EXPECT_EQ(DialogCheckText(DialogCheckMessage::MaxChars, QStringLiteral("30")),
              QStringLiteral("Enter no more than 30 characters."))
        << "the process's own message stays";
}

// A file error on OK is reported and the dialog stays open; nothing is
// written to the key.
TEST_F(FaxAddressDlgTest, OkFileErrorsAreReportedAndTheDialogStays)
{
    Dlg& dialog = Open();
    Add(QStringLiteral("0123"));
    ASSERT_TRUE(QDir(FilePath(QString())).mkdir(QStringLiteral("send.txt")));
    Click(Dlg::IDC_OK);
    ASSERT_EQ(m_prompts.Texts().size(), 1);
    EXPECT_TRUE(m_prompts.Texts()[0].contains(QStringLiteral("send.txt"))) << m_prompts.Texts()[0].toStdString();
    EXPECT_EQ(dialog.result(), 0);
    EXPECT_FALSE(Stored(Registry(), kSettings, kQFilePath));
    EXPECT_EQ(dialog.Recipients().size(), 1u) << "OK can be pressed again";

    ASSERT_TRUE(QDir(FilePath(QString())).rmdir(QStringLiteral("send.txt")));
    Click(Dlg::IDC_OK);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(Records(SendInfo()).size(), 2);
}

// A directory that cannot be saved on OK is reported and the dialog stays
// open with the change; the OK that succeeds saves it.
TEST_F(FaxAddressDlgTest, ADirectorySaveThatFailsKeepsTheDialogOpen)
{
    directoryAnswer = [](CQorDir& dir, std::string& name) {
        name = "ACME";
        dir.AddEntry(name, "Company", "0123", "");
        return true;
    };
    Dlg& dialog = Open();
    Click(Dlg::IDC_DIRECTORY);
    Add(QStringLiteral("ACME"));
    const QString file = FilePath(QStringLiteral("Darvel.dir"));
    ASSERT_TRUE(QFile::remove(file));
    ASSERT_TRUE(QDir().mkdir(file));
    Click(Dlg::IDC_OK);
    ASSERT_EQ(m_prompts.Texts().size(), 1);
    EXPECT_TRUE(m_prompts.Texts()[0].contains(QStringLiteral("Darvel.dir"))) << m_prompts.Texts()[0].toStdString();
    EXPECT_EQ(dialog.result(), 0) << "still open";
    EXPECT_TRUE(dialog.Directory().FindEntry("ACME")) << "the change is kept";

    ASSERT_TRUE(QDir().rmdir(file));
    Click(Dlg::IDC_OK);
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    CQorDir dir(DirVariant::Library);
    dir.SetCurrentPath(file);
    ASSERT_TRUE(dir.LoadDirectory());
    EXPECT_TRUE(dir.FindEntry("ACME"));
}

TEST_F(FaxAddressDlgTest, ADamagedSettingsArchiveIsReportedAndTheDialogOpens)
{
    QFile archive(FilePath(QStringLiteral("Darvel.dat")));
    ASSERT_TRUE(archive.open(QIODevice::WriteOnly));
    archive.write(QByteArray::fromHex("0500ff"));
    archive.close();
    Dlg* dialog = nullptr;
    EXPECT_NO_THROW(dialog = &Open());
    EXPECT_FALSE(m_prompts.Texts().isEmpty());
    EXPECT_TRUE(dialog->Senders().empty());
    EXPECT_EQ(dialog->Directory().CurrentPath(), FilePath(QStringLiteral("Darvel.dir")));
}

TEST_F(FaxAddressDlgTest, CoverTextTakesBackAllButCancel)
{
    Registry().WriteText(kSettings, kLogo, "LOGO");
    Open();
    Control<QCheckBox>(Dlg::IDC_COVER_PAGE)->setChecked(true);
    EXPECT_TRUE(Control<QWidget>(Dlg::IDC_COVER_TEXT)->isEnabled());
    coverAnswer = [](std::string& logo, std::string&, std::vector<std::string>& lines) {
        EXPECT_EQ(logo, "LOGO");
        logo = "CHANGED";
        lines = {"changed"};
        return false;
    };
    Click(Dlg::IDC_COVER_TEXT);
    EXPECT_TRUE(Dialog().CoverLines().empty());
    coverAnswer = [](std::string& logo, std::string& signature, std::vector<std::string>& lines) {
        logo = "NEWLOGO";
        signature = "SIG";
        lines = {""};
        return true;
    };
    Click(Dlg::IDC_COVER_TEXT);
    EXPECT_EQ(Dialog().CoverLines(), std::vector<std::string>{""});
    Add(QStringLiteral("0123"));
    Click(Dlg::IDC_OK);
    const QByteArray file = SendInfo();
    EXPECT_TRUE(file.endsWith("\r\n   1\r\n")) << "an empty cover text is one empty line";
    EXPECT_EQ(Records(file)[0].mid(102, 1), "Y");
    EXPECT_EQ(Records(file)[0].mid(116, 20), "NEWLOGO   SIG       ");
    EXPECT_EQ(Stored(Registry(), kSettings, kLogo), kwvd::RegistryValue::Text(u"NEWLOGO"));
}

TEST_F(FaxAddressDlgTest, HelpAsksForTheControlsTopicAndShowsTheContents)
{
    std::vector<DWORD> asked;
    const HelpRequestHandler earlier =
        SetHelpRequestHandler([&asked](const HelpRequest& request) { asked.push_back(request.contextId); });
    HelpPagesShown help;
    std::vector<QUrl>& opened = help.pages;
    Dlg& dialog = Open();
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    for (const int id : {Dlg::IDC_TO, Dlg::IDC_REFERENCE}) {
        QWidget* control = Control<QWidget>(id);
        control->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    }
    EXPECT_EQ(asked, (std::vector<DWORD>{0x50000 + 1000, 0x50000 + 1017}));
    Click(Dlg::IDC_HELP);
    ASSERT_EQ(opened.size(), 1u) << m_prompts.Texts().join(u'|').toStdString();
    EXPECT_TRUE(opened[0].toLocalFile().endsWith(QStringLiteral("/Darvel_Send.html")));
    EXPECT_TRUE(opened[0].fragment().isEmpty());
    dialog.hide();
    SetHelpRequestHandler(earlier);
}

// The help page beside the library answers every control of the dialog
// with a topic of its own; a missing page is told, not passed over.
TEST_F(FaxAddressDlgTest, EveryControlHasItsHelpTopic)
{
    HelpPagesShown help;
    std::vector<QUrl>& opened = help.pages;
    Dlg& dialog = Open();
    std::vector<int> ids;
    for (const QWidget* child : dialog.findChildren<QWidget*>()) {
        bool numbered = false;
        const int id = child->objectName().toInt(&numbered);
        if (numbered && id >= Dlg::IDC_OK && id != Dlg::IDC_FAX_LABEL && id != Dlg::IDC_COMPANY_LABEL
            && id != Dlg::IDC_ATTENTION_LABEL)
            ids.push_back(id);
    }
    ASSERT_EQ(ids.size(), 21u);
    for (const int id : ids) {
        opened.clear();
        ShowDarvelHelpTopic(kControlHelpBase + static_cast<DWORD>(id));
        ASSERT_EQ(opened.size(), 1u) << id;
        EXPECT_EQ(opened[0].fragment(), QStringLiteral("topic-%1").arg(0x50000 + id)) << id;
    }
    EXPECT_TRUE(m_prompts.Texts().isEmpty());

    QTemporaryDir empty;
    const ScopedEnv noLibraryFolder("KWVD_LIBRARY_PATH", empty.path());
    opened.clear();
    ShowDarvelHelpContents();
    EXPECT_TRUE(opened.empty());
    ASSERT_EQ(m_prompts.Texts().size(), 1);
    EXPECT_TRUE(m_prompts.Texts()[0].contains(QStringLiteral("Darvel_Send.html")));
}

// The dialog as the user sees it: its controls inside it with their texts
// whole, the labels and the typed reference drawn, and each date and time
// step showing its bitmap where it stands; saved to look at.
TEST_F(FaxAddressDlgTest, Screenshot)
{
    SeedFiles(
        {{"SMITH", "Smith & Co", "020 7946 0000", "Accounts"}, {"BROWN", "Brown Bros", "0161 496 0001", "Mr Brown"}},
        {"Sales Office"});
    Registry().WriteNumber(kDialogSettings, kCoverPage, 1);
    Dlg& dialog = Open();
    Add(QStringLiteral("BROWN"));
    Add(QStringLiteral("SMITH"));
    Control<QLineEdit>(Dlg::IDC_REFERENCE)->setText(QStringLiteral("INV-0042"));
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    const QImage shot = dialog.grab().toImage();
    EXPECT_GT(shot.width(), 300);
    ExpectControlsWhole(&dialog);
    ExpectLabelsDrawn(&dialog, shot);
    ExpectFieldTextsDrawn(&dialog, shot);
    const QList<CStepButton*> steps = dialog.findChildren<CStepButton*>();
    EXPECT_EQ(steps.size(), 6) << "day, hour and minute, up and down";
    for (CStepButton* step : steps) {
        const QRect place = PlaceInWindow(step, &dialog);
        EXPECT_TRUE(HoldsPicture(shot, place, step->CurrentBitmap().toImage()))
            << "step " << step->objectName().toStdString() << " at " << place.x() << "," << place.y();
    }
    EXPECT_TRUE(SaveScreenshot(dialog, QStringLiteral("fax-address-dialog")));
    dialog.hide();
}

} // namespace

namespace {

// The greyed controls of the address dialog (tests/support/DisabledControls.h):
// with nobody to send to, OK and the cover text are greyed; a click on one
// must leave the user's keys with no field.
TEST_F(FaxAddressDlgTest, GreyedControlsLookGreyedAndTakeNoKeys)
{
    Dlg& dialog = Open();
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    int checked = 0;
    const std::vector<std::string> failures = greyed_controls::SweepGreyedControls(&dialog, "Fax address", checked);
    EXPECT_GE(checked, 2) << "OK and the cover text are greyed";
    std::string all;
    for (const std::string& failure : failures)
        all += "\n  " + failure;
    EXPECT_TRUE(failures.empty()) << all;
    dialog.hide();
}

} // namespace
