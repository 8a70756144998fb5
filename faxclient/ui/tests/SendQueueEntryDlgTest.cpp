// The send queue entry dialog and its advanced dialog on records of the
// test's own: what opens, what a status locks, the step buttons, Release,
// "&Dir...", and what OK writes into the record. The user's part is played
// with the mouse and keys on the dialog shown and active.

#include "faxclient/ui/SendQueueEntryDlg.h"
#include "faxclient/tests/QrecordTestSupport.h"
#include "faxclient/ui/AdvancedEntryDlg.h"
#include "faxclient/ui/tests/ClientUiTestSupport.h"
#include "platform/framework/Clock.h"
#include "shared/faxdialogs/DirControlDlg.h"
#include "shared/faxdialogs/StepButton.h"
#include "shared/faxdirectory/QorDir.h"
#include "tests/support/ComboChoices.h"
#include "tests/support/DialogControlFinder.h"
#include "tests/support/DialogSteps.h"
#include "tests/support/QtApplicationEnvironment.h"
#include "tests/support/RealDialogs.h"
#include "tests/support/RowNames.h"
#include "tests/support/ScopedPrompts.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace {

using EntryDlg = CSendQueueEntryDlg;
using EntryFields = std::map<int, std::string>;

// A queued entry: Ref 000123, deferred to 10/03/26 09:00, next retry an hour
// later, authority "All", priority "Low".
const EntryFields kQueued = {
    {5, "3"},         {7, "000123"},    {8, "Q"},         {11, "1"},        {12, "09/03/26"},
    {13, "17:45:00"}, {14, "10/03/26"}, {15, "09:00:00"}, {16, "10/03/26"}, {17, "10:00:00"},
    {18, "000"},      {22, "000042"},   {23, "0123 456"}, {25, "Mr Smith"}, {26, "Sales"},
    {27, "Order 7"},  {31, "LOGO1"},    {32, "SIG1"},     {42, "Accounts"}, {45, "Acme Ltd"},
};

class SendQueueEntryDlgTest : public QrecordFixture
{
protected:
    void SetUp() override
    {
        QrecordFixture::SetUp();
        UseIntl("dd/MM/yy", "/");
    }
    void TearDown() override
    {
        m_dialog.reset();
        m_record.reset();
        QrecordFixture::TearDown();
    }

    // The dialog shown on a record of the fields, the others blank.
    void Open(const EntryFields& fields, EntryDlg::DirectorySource directory = {})
    {
        m_record = std::make_unique<CQrecord>(&m_conversation);
        for (const auto& [field, text] : fields)
            m_record->SetField(field, text);
        m_dialog = std::make_unique<EntryDlg>(std::move(directory));
        m_dialog->SetRecord(m_record.get());
        ShowActive(m_dialog.get());
    }
    EntryFields With(EntryFields fields, int field, const std::string& text) const
    {
        fields[field] = text;
        return fields;
    }
    template <class Widget = QWidget>
    Widget* Control(int id) const
    {
        return RequireDialogControl<Widget>(m_dialog.get(), id);
    }
    QString Text(int id) const { return Control<QLineEdit>(id)->text(); }
    void Click(int id) const { QTest::mouseClick(Control<QAbstractButton>(id), Qt::LeftButton); }
    void Ok() const { Click(IDOK); }

    ScopedPromptAnswers m_prompts;
    std::unique_ptr<CQrecord> m_record;
    std::unique_ptr<EntryDlg> m_dialog;
};

TEST_F(SendQueueEntryDlgTest, OpensOnTheRecordsFields)
{
    Open(With(kQueued, 9, "F"));
    EXPECT_EQ(m_dialog->windowTitle(), QStringLiteral("Send Queue Entry  - 000123"));
    const std::pair<int, const char*> shown[] = {
        {EntryDlg::IDC_FROM, "Sales"},           {EntryDlg::IDC_TO, "Acme Ltd"},
        {EntryDlg::IDC_ATTENTION, "Mr Smith"},   {EntryDlg::IDC_REFERENCE, "Order 7"},
        {EntryDlg::IDC_DESTINATION, "0123 456"}, {EntryDlg::IDC_DEPARTMENT, "Accounts"},
        {EntryDlg::IDC_LOGO_CODE, "LOGO1"},      {EntryDlg::IDC_SIGNATURE_CODE, "SIG1"},
        {EntryDlg::IDC_STATUS, "Queued"},        {EntryDlg::IDC_CANCEL_CODE, "Fax number is engaged."},
        {EntryDlg::IDC_RETRY_DATE, "10/03/26"},  {EntryDlg::IDC_RETRY_TIME, "10:00:00"},
        {EntryDlg::IDC_SEND_DATE, "10/03/26"},   {EntryDlg::IDC_SEND_TIME, "09:00:00"},
    };
    for (const auto& [id, text] : shown)
        EXPECT_EQ(Text(id), QString::fromLatin1(text)) << id;
    EXPECT_EQ(Control<QComboBox>(EntryDlg::IDC_AUTHORITY)->currentText(), QStringLiteral("All"));
    EXPECT_EQ(Control<QComboBox>(EntryDlg::IDC_PRIORITY)->currentText(), QStringLiteral("Low"));
    EXPECT_EQ(Control<QComboBox>(EntryDlg::IDC_PRIORITY)->count(), 4);
    for (const int id :
         {EntryDlg::IDC_STATUS, EntryDlg::IDC_SEND_DATE, EntryDlg::IDC_SEND_TIME, EntryDlg::IDC_RETRY_DATE})
        EXPECT_TRUE(Control<QLineEdit>(id)->isReadOnly()) << id;
    EXPECT_FALSE(Control<QLineEdit>(EntryDlg::IDC_FROM)->isReadOnly());
    EXPECT_TRUE(m_prompts.Texts().isEmpty());
}

struct LockCase
{
    const char* name;
    const char* status;
    bool locked;
};

void PrintTo(const LockCase& c, std::ostream* os)
{
    *os << c.name;
}

class SendQueueEntryLock : public SendQueueEntryDlgTest, public ::testing::WithParamInterface<LockCase>
{};

TEST_P(SendQueueEntryLock, SentOrReceivedEntriesAreLocked)
{
    const LockCase& c = GetParam();
    Open(With(kQueued, 8, c.status));
    for (const int id : {EntryDlg::IDC_FROM, EntryDlg::IDC_TO, EntryDlg::IDC_ATTENTION, EntryDlg::IDC_REFERENCE,
                         EntryDlg::IDC_DESTINATION, EntryDlg::IDC_DIR, EntryDlg::IDC_AUTHORITY, EntryDlg::IDC_PRIORITY,
                         EntryDlg::IDC_DEPARTMENT, EntryDlg::IDC_LOGO_CODE, EntryDlg::IDC_SIGNATURE_CODE,
                         EntryDlg::IDC_DAY_UP, EntryDlg::IDC_DAY_DOWN, EntryDlg::IDC_HOUR_UP, EntryDlg::IDC_HOUR_DOWN,
                         EntryDlg::IDC_MINUTE_UP, EntryDlg::IDC_MINUTE_DOWN, EntryDlg::IDC_RELEASE})
        EXPECT_EQ(Control(id)->isEnabled(), !c.locked) << c.name << " " << id;
    for (const int id : {int(EntryDlg::IDC_ADVANCED), IDOK, IDCANCEL})
        EXPECT_TRUE(Control(id)->isEnabled()) << c.name << " " << id;
}

const LockCase kLockCases[] = {
    {"Active", "A", true},  {"Received", "R", true}, {"Sent", "S", true},
    {"Queued", "Q", false}, {"Wait", "W", false},    {"Locked", "*", false},
};

INSTANTIATE_TEST_SUITE_P(Statuses, SendQueueEntryLock, ::testing::ValuesIn(kLockCases), NamedByRow);

TEST_F(SendQueueEntryDlgTest, ALockedStepButtonShowsItsGreyedBitmap)
{
    Open(With(kQueued, 8, "S"));
    EXPECT_EQ(Control<CStepButton>(EntryDlg::IDC_DAY_UP)->CurrentBitmap().toImage(),
              CStepButton::StepBitmap(QStringLiteral("AddDsble")).toImage());
    EXPECT_EQ(Control<CStepButton>(EntryDlg::IDC_MINUTE_DOWN)->CurrentBitmap().toImage(),
              CStepButton::StepBitmap(QStringLiteral("SubDsble")).toImage());
}

TEST_F(SendQueueEntryDlgTest, OkWithoutAChangeReportsNoneAndKeepsTheFields)
{
    Open(kQueued);
    Ok();
    EXPECT_EQ(m_dialog->result(), QDialog::Accepted);
    EXPECT_FALSE(m_dialog->IsModified());
    for (const auto& [field, text] : kQueued)
        EXPECT_EQ(m_record->GetField(field), text) << field;
}

TEST_F(SendQueueEntryDlgTest, TypingIsAChangeAndOkWritesEveryText)
{
    Open(kQueued);
    const std::pair<int, const char*> typed[] = {
        {EntryDlg::IDC_FROM, "Buying"},        {EntryDlg::IDC_TO, "Beta plc"},
        {EntryDlg::IDC_ATTENTION, "Ms Jones"}, {EntryDlg::IDC_REFERENCE, "Re 8"},
        {EntryDlg::IDC_DESTINATION, "0987"},   {EntryDlg::IDC_DEPARTMENT, "Stores"},
        {EntryDlg::IDC_LOGO_CODE, "LOGO2"},    {EntryDlg::IDC_SIGNATURE_CODE, "SIG2"},
    };
    for (const auto& [id, text] : typed)
        TypeOver(Control<QLineEdit>(id), QString::fromLatin1(text));
    Ok();
    EXPECT_TRUE(m_dialog->IsModified());
    const std::pair<int, const char*> written[] = {
        {26, "Buying"},   {45, "Beta plc"}, {25, "Ms Jones"}, {27, "Re 8"},     {23, "0987"},
        {42, "Stores"},   {31, "LOGO2"},    {32, "SIG2"},     {14, "10/03/26"}, {15, "09:00:00"},
        {16, "10/03/26"}, {17, "10:00:00"}, {5, "3"},         {11, "1"},
    };
    for (const auto& [field, text] : written)
        EXPECT_EQ(m_record->GetField(field), text) << field;
}

TEST_F(SendQueueEntryDlgTest, ATextTheHostCannotHoldIsRefusedNamingItsField)
{
    struct Case
    {
        int id;
        QString typed;
        QString message;
    };
    const Case cases[] = {
        {EntryDlg::IDC_ATTENTION, QStringLiteral("Caf\u20ac"),
         QStringLiteral("The field \"Attention\" holds \"\u20ac\", which the host's code page does not have.")},
        {EntryDlg::IDC_REFERENCE, QString(31, u'x'),
         QStringLiteral("The field \"Concerns\" holds 31 characters; the host takes at most 30.")},
    };
    for (const Case& c : cases) {
        Open(kQueued);
        RealDialogs dialogs;
        dialogs.Answer(DialogAnswer::Button(QStringLiteral("OK")));
        QLineEdit* box = Control<QLineEdit>(c.id);
        TypeOver(box, QString());
        // A key that no ASCII key gives ("\u20ac") comes as its text.
        for (const QChar typed : c.typed)
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(typed), Qt::NoModifier);
        Ok();
        dialogs.Settle();
        EXPECT_EQ(dialogs.Texts(), QStringList{c.message});
        EXPECT_TRUE(m_dialog->isVisible()) << "the dialog stays for the user to mend the text";
        EXPECT_NE(m_dialog->result(), QDialog::Accepted);
        EXPECT_EQ(m_record->GetField(25), "Mr Smith") << "nothing written";
        EXPECT_EQ(NextKeyTarget(m_dialog.get()), box) << "the field refused has the focus";

        // Escape gives up the entry, refused text and all.
        QTest::keyClick(box, Qt::Key_Escape);
        EXPECT_FALSE(m_dialog->isVisible());
        EXPECT_EQ(m_dialog->result(), QDialog::Rejected);
        EXPECT_EQ(m_record->GetField(25), "Mr Smith");
        EXPECT_EQ(m_record->GetField(27), "Order 7");
    }
}

TEST_F(SendQueueEntryDlgTest, ChoosingInAListIsAChange)
{
    Open(kQueued);
    ChooseInList(Control<QComboBox>(EntryDlg::IDC_PRIORITY), QStringLiteral("Normal"), ComboRoad::Mouse);
    Ok();
    EXPECT_TRUE(m_dialog->IsModified());
    EXPECT_EQ(m_record->GetField(11), "2");
}

TEST_F(SendQueueEntryDlgTest, ThreeDaysUpAndOneDownMoveTheDateByTwoAndCancelDiscardsThem)
{
    Open(kQueued);
    for (const int id : {EntryDlg::IDC_DAY_UP, EntryDlg::IDC_DAY_UP, EntryDlg::IDC_DAY_UP, EntryDlg::IDC_DAY_DOWN})
        QTest::mouseClick(Control(id), Qt::LeftButton);
    EXPECT_EQ(Text(EntryDlg::IDC_SEND_DATE), QStringLiteral("12/03/26"));
    EXPECT_EQ(Text(EntryDlg::IDC_SEND_TIME), QStringLiteral("09:00:00"));
    EXPECT_TRUE(m_dialog->IsModified());
    Click(IDCANCEL);
    EXPECT_EQ(m_dialog->result(), QDialog::Rejected);
    EXPECT_EQ(m_record->GetField(14), "10/03/26");
    EXPECT_EQ(m_record->GetField(16), "10/03/26");
}

struct StepCase
{
    const char* name;
    const char* sendDate;
    const char* sendTime;
    std::vector<int> clicks;
    const char* date;
    const char* time;
};

void PrintTo(const StepCase& c, std::ostream* os)
{
    *os << c.name;
}

class SendQueueEntrySteps : public SendQueueEntryDlgTest, public ::testing::WithParamInterface<StepCase>
{};

TEST_P(SendQueueEntrySteps, EveryStepRewritesTheDateAndTheTimeAndOkWritesThem)
{
    const StepCase& c = GetParam();
    Open(With(With(kQueued, 14, c.sendDate), 15, c.sendTime));
    for (const int id : c.clicks)
        Click(id);
    EXPECT_EQ(Text(EntryDlg::IDC_SEND_DATE), QString::fromLatin1(c.date)) << c.name;
    EXPECT_EQ(Text(EntryDlg::IDC_SEND_TIME), QString::fromLatin1(c.time)) << c.name;
    Ok();
    EXPECT_TRUE(m_dialog->IsModified()) << c.name;
    EXPECT_EQ(m_record->GetField(14), c.date) << c.name;
    EXPECT_EQ(m_record->GetField(15), c.time) << c.name;
}

const StepCase kStepCases[] = {
    {"HourUpAcrossMidnight", "10/03/26", "23:30:00", {EntryDlg::IDC_HOUR_UP}, "11/03/26", "00:30:00"},
    {"MinuteDownBackAcrossMidnight", "11/03/26", "00:00:30", {EntryDlg::IDC_MINUTE_DOWN}, "10/03/26", "23:59:30"},
    {"HourDownAndMinuteUp",
     "10/03/26",
     "09:00:00",
     {EntryDlg::IDC_HOUR_DOWN, EntryDlg::IDC_MINUTE_UP},
     "10/03/26",
     "08:01:00"},
    {"DayDownAcrossTheMonth", "01/03/26", "12:00:00", {EntryDlg::IDC_DAY_DOWN}, "28/02/26", "12:00:00"},
};

INSTANTIATE_TEST_SUITE_P(Steps, SendQueueEntrySteps, ::testing::ValuesIn(kStepCases), NamedByRow);

TEST_F(SendQueueEntryDlgTest, AStepOnAnEntryWithoutADeferredTimeStartsFromNow)
{
    const kwvd::FixedClock clock(QDateTime(QDate(2026, 3, 9), QTime(14, 5, 6)).toUTC());
    EntryFields fields = kQueued;
    fields.erase(14);
    fields.erase(15);
    Open(fields);
    EXPECT_TRUE(Text(EntryDlg::IDC_SEND_DATE).isEmpty());
    Click(EntryDlg::IDC_HOUR_UP);
    EXPECT_EQ(Text(EntryDlg::IDC_SEND_DATE), QStringLiteral("09/03/26"));
    EXPECT_EQ(Text(EntryDlg::IDC_SEND_TIME), QStringLiteral("15:05:06"));
}

TEST_F(SendQueueEntryDlgTest, AStepKeepsWhatTheUserTypedElsewhere)
{
    Open(kQueued);
    QLineEdit* from = Control<QLineEdit>(EntryDlg::IDC_FROM);
    TypeOver(from, QStringLiteral("Buying"));
    Click(EntryDlg::IDC_MINUTE_UP);
    EXPECT_EQ(from->text(), QStringLiteral("Buying"));
}

TEST_F(SendQueueEntryDlgTest, ReleaseOnAHeldEntrySendsItNowAtNormalPriority)
{
    const kwvd::FixedClock clock(QDateTime(QDate(2026, 3, 9), QTime(14, 5, 6)).toUTC());
    Open(With(kQueued, 11, "0"));
    EXPECT_EQ(Control<QComboBox>(EntryDlg::IDC_PRIORITY)->currentText(), QStringLiteral("Hold"));
    Click(EntryDlg::IDC_RELEASE);
    for (const int id : {EntryDlg::IDC_SEND_DATE, EntryDlg::IDC_RETRY_DATE})
        EXPECT_EQ(Text(id), QStringLiteral("09/03/26")) << id;
    for (const int id : {EntryDlg::IDC_SEND_TIME, EntryDlg::IDC_RETRY_TIME})
        EXPECT_EQ(Text(id), QStringLiteral("14:05:06")) << id;
    EXPECT_EQ(Control<QComboBox>(EntryDlg::IDC_PRIORITY)->currentText(), QStringLiteral("Normal"));
    Ok();
    EXPECT_TRUE(m_dialog->IsModified());
    const std::pair<int, const char*> written[] = {
        {14, "09/03/26"}, {15, "14:05:06"}, {16, "09/03/26"}, {17, "14:05:06"}, {11, "2"}};
    for (const auto& [field, text] : written)
        EXPECT_EQ(m_record->GetField(field), text) << field;
}

TEST_F(SendQueueEntryDlgTest, ReleaseLeavesAnotherPriority)
{
    Open(With(kQueued, 11, "3"));
    Click(EntryDlg::IDC_RELEASE);
    Ok();
    EXPECT_EQ(m_record->GetField(11), "3");
}

TEST_F(SendQueueEntryDlgTest, ADeferredTimePastTheRetryMovesTheRetryWithIt)
{
    Open(kQueued); // deferred 09:00, retry 10:00
    Click(EntryDlg::IDC_HOUR_UP);
    Click(EntryDlg::IDC_HOUR_UP);
    EXPECT_EQ(Text(EntryDlg::IDC_RETRY_TIME), QStringLiteral("10:00:00"));
    Ok();
    EXPECT_EQ(m_record->GetField(16), "10/03/26");
    EXPECT_EQ(m_record->GetField(17), "11:00:00");
}

TEST_F(SendQueueEntryDlgTest, ARetryStillLaterStaysAsShown)
{
    Open(kQueued);
    Click(EntryDlg::IDC_MINUTE_UP);
    Ok();
    EXPECT_EQ(m_record->GetField(15), "09:01:00");
    EXPECT_EQ(m_record->GetField(16), "10/03/26");
    EXPECT_EQ(m_record->GetField(17), "10:00:00");
}

TEST_F(SendQueueEntryDlgTest, DigitsNoListEntryStandsForAreWrittenBackAsTheyWere)
{
    Open(With(With(kQueued, 5, "7"), 11, "9"));
    EXPECT_EQ(Control<QComboBox>(EntryDlg::IDC_AUTHORITY)->currentIndex(), -1);
    EXPECT_EQ(Control<QComboBox>(EntryDlg::IDC_PRIORITY)->currentIndex(), -1);
    QLineEdit* from = Control<QLineEdit>(EntryDlg::IDC_FROM);
    QTest::mouseClick(from, Qt::LeftButton);
    QTest::keyClick(from, Qt::Key_End);
    QTest::keyClicks(from, QStringLiteral("x"));
    Ok();
    EXPECT_TRUE(m_dialog->IsModified());
    EXPECT_EQ(m_record->GetField(5), "7");
    EXPECT_EQ(m_record->GetField(11), "9");
    EXPECT_EQ(m_record->GetField(26), "Salesx");
}

TEST_F(SendQueueEntryDlgTest, DirFillsToDestinationAndAttentionFromTheDirectory)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    CQorDir directory(DirVariant::Client);
    directory.SetValidFaxChars("0123456789 -");
    directory.SetDataFolder(folder.path() + u'/');
    directory.LoadDirectory();
    int asked = 0;
    Open(kQueued, [&directory, &asked]() -> CQorDir& {
        ++asked;
        return directory;
    });
    int stored = 0;
    m_dialog->SetDirectoryStore([&directory, &stored] {
        ++stored;
        directory.Save();
    });
    EXPECT_EQ(asked, 0);
    {
        RealDialogs dialogs;
        dialogs.Answer(TypeDirectoryEntry(QStringLiteral("GAMMA"), QStringLiteral("Gamma GmbH"),
                                          QStringLiteral("0049 30 1"), QStringLiteral("Einkauf")));
        Click(EntryDlg::IDC_DIR);
        dialogs.Settle();
        EXPECT_EQ(dialogs.Titles(), QStringList{QStringLiteral("Directory Control")});
    }
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(stored, 1) << "the application's store, at once";
    {
        // The entry added there is in the file before the entry dialog ends.
        CQorDir reader(DirVariant::Client);
        reader.SetCurrentPath(directory.CurrentPath());
        ASSERT_TRUE(reader.LoadDirectory());
        EXPECT_TRUE(reader.FindEntry("GAMMA"));
        reader.Close();
    }
    EXPECT_EQ(Text(EntryDlg::IDC_TO), QStringLiteral("Gamma GmbH"));
    EXPECT_EQ(Text(EntryDlg::IDC_DESTINATION), QStringLiteral("0049 30 1"));
    EXPECT_EQ(Text(EntryDlg::IDC_ATTENTION), QStringLiteral("Einkauf"));
    EXPECT_EQ(Text(EntryDlg::IDC_FROM), QStringLiteral("Sales"));
    Ok();
    EXPECT_TRUE(m_dialog->IsModified());
    EXPECT_EQ(m_record->GetField(45), "Gamma GmbH");
    EXPECT_EQ(m_record->GetField(23), "0049 30 1");
    EXPECT_EQ(m_record->GetField(25), "Einkauf");
    directory.Close();
}

TEST_F(SendQueueEntryDlgTest, DirCancelledChangesNothing)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    CQorDir directory(DirVariant::Client);
    directory.SetDataFolder(folder.path() + u'/');
    directory.LoadDirectory();
    Open(kQueued, [&directory]() -> CQorDir& { return directory; });
    int stored = 0;
    m_dialog->SetDirectoryStore([&stored] { ++stored; });
    {
        RealDialogs dialogs;
        dialogs.Answer(DialogAnswer::Key(Qt::Key_Escape));
        Click(EntryDlg::IDC_DIR);
        dialogs.Settle();
        EXPECT_EQ(dialogs.Titles(), QStringList{QStringLiteral("Directory Control")});
    }
    EXPECT_EQ(stored, 1) << "what was stored there before the Escape stays stored";
    EXPECT_EQ(Text(EntryDlg::IDC_TO), QStringLiteral("Acme Ltd"));
    Ok();
    EXPECT_FALSE(m_dialog->IsModified());
    directory.Close();
}

TEST_F(SendQueueEntryDlgTest, AdvancedShowsTheQueueAndTransmissionFigures)
{
    Open(kQueued);
    RealDialogs dialogs;
    dialogs.Answer(DialogAnswer::Do(
                       [](QWidget* dialog) {
                           const std::pair<int, const char*> figures[] = {
                               {CAdvancedEntryDlg::IDC_QUEUED_DATE, "09/03/26"},
                               {CAdvancedEntryDlg::IDC_QUEUED_TIME, "17:45:00"},
                               {CAdvancedEntryDlg::IDC_RETRY_COUNT, "000"},
                               {CAdvancedEntryDlg::IDC_TRANSMIT_TIME, "000042"},
                           };
                           for (const auto& [id, text] : figures) {
                               QLineEdit* box = RequireDialogControl<QLineEdit>(dialog, id);
                               EXPECT_EQ(box->text(), QString::fromLatin1(text)) << id;
                               EXPECT_TRUE(box->isReadOnly()) << id;
                           }
                           ExpectControlsWhole(dialog);
                           SaveScreenshot(dialog, QStringLiteral("client-advanced-entry-131.png"));
                       },
                       QStringLiteral("read the figures"))
                       .ThenButton(QStringLiteral("OK")));
    Click(EntryDlg::IDC_ADVANCED);
    dialogs.Settle();
    EXPECT_EQ(dialogs.Titles(), QStringList{QStringLiteral("Advanced   - 000123")});
    EXPECT_FALSE(m_dialog->IsModified());
}

TEST_F(SendQueueEntryDlgTest, WithoutARecordNothingIsFilled)
{
    EntryDlg dialog;
    ShowActive(&dialog);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Send Queue Entry"));
    EXPECT_TRUE(RequireDialogControl<QLineEdit>(&dialog, EntryDlg::IDC_FROM)->text().isEmpty());
    QTest::mouseClick(RequireDialogControl<QPushButton>(&dialog, IDOK), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
    CAdvancedEntryDlg advanced;
    advanced.show();
    EXPECT_EQ(advanced.windowTitle(), QStringLiteral("Advanced "));
}

TEST_F(SendQueueEntryDlgTest, PicturesShowAnEntryOpenAndASentOneLocked)
{
    Open(With(kQueued, 9, "F"));
    EXPECT_EQ(Text(EntryDlg::IDC_TO), QStringLiteral("Acme Ltd"));
    EXPECT_TRUE(Control(EntryDlg::IDC_TO)->isEnabled());
    ExpectControlsWhole(m_dialog.get());
    SaveScreenshot(m_dialog.get(), QStringLiteral("client-send-queue-entry-105.png"));
    Open(With(kQueued, 8, "S"));
    EXPECT_EQ(Text(EntryDlg::IDC_STATUS), QStringLiteral("Sent"));
    EXPECT_FALSE(Control(EntryDlg::IDC_TO)->isEnabled());
    EXPECT_TRUE(Control(IDOK)->isEnabled());
    ExpectControlsWhole(m_dialog.get());
    SaveScreenshot(m_dialog.get(), QStringLiteral("client-send-queue-entry-105-sent.png"));
}

} // namespace
