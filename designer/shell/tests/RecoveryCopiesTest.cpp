// Unsaved work kept when the program is asked to end: where the recovery
// copy goes (beside the user's file under a name of its own, never over a
// file, in the program's data folder when the user's folder takes none), and
// the next start, which names each copy once and opens it when asked.

#include "designer/shell/RecoveryCopies.h"
#include "designer/commands/CommandIds.h"
#include "designer/shell/MainFrame.h"
#include "designer/shell/tests/ProgramTestFixture.h"
#include "platform/registry/RegistryStore.h"
#include "tests/support/RealDialogs.h"
#include "tests/support/RowNames.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <sys/stat.h>

namespace {

struct PlaceCase
{
    const char* name;
    const char* document; // in the folder; empty for a document never saved
    QStringList taken;    // files already in the folder
    const char* expected;
};

void PrintTo(const PlaceCase& c, std::ostream* os)
{
    *os << c.name;
}

const PlaceCase kPlaces[] = {
    {"beside_its_document", "invoice.wvd", {}, "invoice.recovered.wvd"},
    {"numbered_when_taken",
     "invoice.wvd",
     {QStringLiteral("invoice.recovered.wvd"), QStringLiteral("invoice.recovered-2.wvd")},
     "invoice.recovered-3.wvd"},
    {"never_over_the_users_file", "invoice.recovered.wvd", {}, "invoice.recovered.recovered.wvd"},
    {"untitled", "", {}, "Untitled.recovered.wvd"},
    {"untitled_numbered", "", {QStringLiteral("Untitled.recovered.wvd")}, "Untitled.recovered-2.wvd"},
};

class RecoveryCopyPlace : public ::testing::TestWithParam<PlaceCase>
{};

TEST_P(RecoveryCopyPlace, IsAFreeNameOfItsOwn)
{
    const PlaceCase& c = GetParam();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const QString& name : c.taken) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const QString document = *c.document ? folder.filePath(QString::fromLatin1(c.document)) : QString();
    EXPECT_EQ(RecoveryCopies::CopyPathBeside(document, folder.path()),
              folder.filePath(QString::fromLatin1(c.expected)));
}

INSTANTIATE_TEST_SUITE_P(Names, RecoveryCopyPlace, ::testing::ValuesIn(kPlaces), NamedByRow);

class RecoveryCopiesTest : public ProgramTest
{
protected:
    QString InFolder(const QString& name) const { return QDir(env.folder.path()).filePath(name); }

    void Edit(const QString& description)
    {
        CDocChangeGuard guard(doc);
        doc->Description().SetValue(description);
        doc->SetModifiedFlag(TRUE);
    }

    // The user's saved document, opened and edited, not saved again.
    QString EditedDocument(const QString& saved, const QString& edited)
    {
        const QString path = InFolder(QStringLiteral("invoice.wvd"));
        Edit(saved);
        EXPECT_TRUE(doc->OnSaveDocument(path));
        doc->SetPathName(path);
        Edit(edited);
        return path;
    }

    static QByteArray Digest(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256)
                                              : QByteArray();
    }

    void Restart()
    {
        app->ExitInstance();
        app.reset();
        ASSERT_NO_FATAL_FAILURE(StartProgram({}, QSize(), QStringLiteral(KWVD_MERROW2_STUB_DIR)));
    }
};

TEST_F(RecoveryCopiesTest, KeepsTheEditedDocumentBesideItsFileAndLeavesTheFile)
{
    ASSERT_NO_FATAL_FAILURE(StartProgram({}, QSize(), QStringLiteral(KWVD_MERROW2_STUB_DIR)));
    const QString path = EditedDocument(QStringLiteral("Saved"), QStringLiteral("Edited"));
    const QByteArray userFile = Digest(path);

    ASSERT_TRUE(RecoveryCopies::Keep(*doc));
    const QString copy = InFolder(QStringLiteral("invoice.recovered.wvd"));
    EXPECT_FALSE(doc->IsModified()) << "closing would ask about what is kept";
    EXPECT_EQ(doc->GetPathName(), path);
    EXPECT_EQ(Digest(path), userFile);
    const std::vector<RecoveryCopies::Kept> listed = RecoveryCopies::Listed();
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed.front().copy, copy);
    EXPECT_EQ(listed.front().document, path);
    // Nothing unsaved: nothing more kept.
    ASSERT_TRUE(RecoveryCopies::Keep(*doc));
    EXPECT_EQ(RecoveryCopies::Listed().size(), 1u);

    // (A designer reading the files back takes the copy off the list.)
    EXPECT_EQ(DescriptionInFile(copy), QStringLiteral("Edited"));
    EXPECT_EQ(DescriptionInFile(path), QStringLiteral("Saved"));
}

TEST_F(RecoveryCopiesTest, AFolderThatTakesNoFileSendsTheCopyToTheDataFolder)
{
    ASSERT_NO_FATAL_FAILURE(StartProgram({}, QSize(), QStringLiteral(KWVD_MERROW2_STUB_DIR)));
    Edit(QStringLiteral("Edited"));
    // A folder no file can be made in, whoever runs the test.
    doc->SetPathName(QStringLiteral("/proc/self/invoice.wvd"));
    ASSERT_TRUE(RecoveryCopies::Keep(*doc));
    const QString copy = QDir(RecoveryCopies::DataFolder()).filePath(QStringLiteral("invoice.recovered.wvd"));
    EXPECT_TRUE(copy.startsWith(env.folder.path())) << copy.toStdString();
    ASSERT_EQ(RecoveryCopies::Listed().size(), 1u);
    EXPECT_EQ(RecoveryCopies::Listed().front().copy, copy);
    EXPECT_EQ(DescriptionInFile(copy), QStringLiteral("Edited"));
}

struct ModeCase
{
    const char* name;
    mode_t document;
    mode_t copy;
};

void PrintTo(const ModeCase& c, std::ostream* os)
{
    *os << c.name;
}

// The copy is no easier to read than the document, and stays the user's to
// write (a copy without a write bit could not be kept at all).
const ModeCase kModes[] = {
    {"private", 0600, 0600},
    {"shared", 0644, 0644},
    {"group_only", 0640, 0640},
    {"read_only", 0444, 0644},
};

class RecoveryCopyMode : public RecoveryCopiesTest, public ::testing::WithParamInterface<ModeCase>
{};

TEST_P(RecoveryCopyMode, FollowsTheDocument)
{
    const ModeCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(StartProgram({}, QSize(), QStringLiteral(KWVD_MERROW2_STUB_DIR)));
    const QString path = EditedDocument(QStringLiteral("Saved"), QStringLiteral("Edited"));
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), c.document), 0);
    ASSERT_TRUE(RecoveryCopies::Keep(*doc));
    struct stat copy
    {};
    ASSERT_EQ(::stat(QFile::encodeName(InFolder(QStringLiteral("invoice.recovered.wvd"))).constData(), &copy), 0);
    EXPECT_EQ(copy.st_mode & 07777, c.copy) << std::oct << (copy.st_mode & 07777);
}

INSTANTIATE_TEST_SUITE_P(Modes, RecoveryCopyMode, ::testing::ValuesIn(kModes), NamedByRow);

// Settings the exit could not write are said in a box naming the file, as
// the exit's other files are; the same cause once however many writes met it.
TEST_F(RecoveryCopiesTest, SettingsTheExitCannotWriteAreToldOnce)
{
    ASSERT_NO_FATAL_FAILURE(StartProgram({}, QSize(), QStringLiteral(KWVD_MERROW2_STUB_DIR)));
    const QString store = kwvd::RegistryStore::Instance().FilePath(kwvd::RegistryRoot::CurrentUser);
    ASSERT_TRUE(QDir().mkpath(store + QStringLiteral(".tmp")));
    RealDialogs dialogs;
    dialogs.Answer(DialogAnswer::Key(Qt::Key_Return).ForText(QStringLiteral("settings could not be saved")));
    app->ExitInstance();
    dialogs.Settle();
    ASSERT_EQ(dialogs.Count(), 1) << dialogs.Texts().join(u'|').toStdString();
    const QString told = dialogs.Shown().front().text;
    EXPECT_EQ(told.count(QStringLiteral("cannot write ") + store), 1) << told.toStdString();
}

struct OfferAnswer
{
    const char* name;
    const char* button;
    bool opened;
};

void PrintTo(const OfferAnswer& a, std::ostream* os)
{
    *os << a.name;
}

class RecoveryOffer : public RecoveryCopiesTest, public ::testing::WithParamInterface<OfferAnswer>
{};

// The next start names the copy and offers it; whatever the answer, the
// start after it says nothing more.
TEST_P(RecoveryOffer, ComesOnceAtTheNextStart)
{
    const OfferAnswer& answer = GetParam();
    ASSERT_NO_FATAL_FAILURE(StartProgram({}, QSize(), QStringLiteral(KWVD_MERROW2_STUB_DIR)));
    const QString path = EditedDocument(QStringLiteral("Saved"), QStringLiteral("Edited"));
    ASSERT_TRUE(RecoveryCopies::Keep(*doc));
    const QString copy = InFolder(QStringLiteral("invoice.recovered.wvd"));

    {
        RealDialogs dialogs;
        dialogs.Answer(DialogAnswer::Button(QString::fromLatin1(answer.button)).ForText(QStringLiteral("kept in")));
        ASSERT_NO_FATAL_FAILURE(Restart());
        dialogs.Settle();
        ASSERT_EQ(dialogs.Count(), 1);
        const QString text = dialogs.Shown().front().text;
        EXPECT_TRUE(text.contains(QStringLiteral("\"invoice.wvd\""))) << text.toStdString();
        EXPECT_TRUE(text.contains(QDir::toNativeSeparators(copy))) << text.toStdString();
        EXPECT_EQ(dialogs.Shown().front().icon, QMessageBox::Question);
    }
    // Yes opens the copy as the user's document, its work not yet saved:
    // the copy stays listed until it is somewhere else.
    EXPECT_EQ(app->GetDocument()->GetPathName(), answer.opened ? path : QString());
    if (answer.opened) {
        EXPECT_EQ(app->GetDocument()->Description().GetValue(), QStringLiteral("Edited"));
        EXPECT_TRUE(app->GetDocument()->IsModified());
        ASSERT_EQ(RecoveryCopies::Listed().size(), 1u);
        EXPECT_EQ(RecoveryCopies::Listed().front().copy, copy);
    } else {
        EXPECT_TRUE(RecoveryCopies::Listed().empty());
    }
    EXPECT_TRUE(QFileInfo::exists(copy)) << "the copy stays where it was named";
    EXPECT_EQ(DescriptionInFile(path), QStringLiteral("Saved"));

    // (The program closed without a word stands for the user's No to
    // "Save changes?".)
    RealDialogs none;
    ASSERT_NO_FATAL_FAILURE(Restart());
    none.Settle();
    EXPECT_EQ(none.Count(), 0) << none.Texts().join(u'|').toStdString();
}

const OfferAnswer kAnswers[] = {
    {"yes_opens_the_copy", "Yes", true},
    {"no_leaves_it", "No", false},
};

INSTANTIATE_TEST_SUITE_P(Answers, RecoveryOffer, ::testing::ValuesIn(kAnswers), NamedByRow);

// Several copies kept by several ended runs, offered at one start. The
// window holds one document: a Yes opens that copy and asks no more, so
// nothing the user said Yes to is put away unseen; No takes a copy off the
// list; Cancel or the close box answers nothing. Whatever was not answered,
// or not opened, is named again at the next start.
struct OfferSequence
{
    int copies;
    std::string answers; // one letter a box, in the order the boxes come: Y, N, or C (the close box)
};

void PrintTo(const OfferSequence& s, std::ostream* os)
{
    *os << s.copies << " copies, " << s.answers;
}

// Every order of answers: a Yes ends the offers, so it only ends a row.
std::vector<OfferSequence> AllOfferSequences()
{
    std::vector<OfferSequence> rows;
    for (const int copies : {2, 3}) {
        std::vector<std::string> open{""};
        while (!open.empty()) {
            const std::string prefix = open.back();
            open.pop_back();
            for (const char answer : {'Y', 'N', 'C'}) {
                const std::string row = prefix + answer;
                if (answer == 'Y' || int(row.size()) == copies)
                    rows.push_back({copies, row});
                else
                    open.push_back(row);
            }
        }
    }
    return rows;
}

std::string OfferSequenceName(const ::testing::TestParamInfo<OfferSequence>& info)
{
    return (info.param.copies == 2 ? "two_" : "three_") + info.param.answers;
}

DialogAnswer OfferAnswerFor(char answer)
{
    if (answer == 'Y')
        return DialogAnswer::Button(QStringLiteral("Yes"));
    if (answer == 'N')
        return DialogAnswer::Button(QStringLiteral("No"));
    // The window manager's close box, as a user closes a box without a word.
    return DialogAnswer::Do([](QWidget* box) { box->close(); }, QStringLiteral("close box"));
}

class RecoveryOffers : public RecoveryCopiesTest, public ::testing::WithParamInterface<OfferSequence>
{
protected:
    struct Copy
    {
        QString document; // its file name, as the offer names it
        QString path;
        QString edited;
    };

    // One edited document kept for each name, as by that many ended runs.
    std::vector<Copy> KeepCopies(int count)
    {
        std::vector<Copy> copies;
        for (int i = 0; i < count; ++i) {
            const QString name = QStringLiteral("doc%1.wvd").arg(i + 1);
            const QString path = InFolder(name);
            Edit(QStringLiteral("Saved %1").arg(i + 1));
            EXPECT_TRUE(doc->OnSaveDocument(path));
            doc->SetPathName(path);
            const QString edited = QStringLiteral("Edited %1").arg(i + 1);
            Edit(edited);
            EXPECT_TRUE(RecoveryCopies::Keep(*doc));
            copies.push_back({name, InFolder(QStringLiteral("doc%1.recovered.wvd").arg(i + 1)), edited});
        }
        return copies;
    }

    // The copy an offer's text names, or -1.
    static int Named(const std::vector<Copy>& copies, const QString& text)
    {
        for (size_t i = 0; i < copies.size(); ++i) {
            if (text.contains(u'"' + copies[i].document + u'"'))
                return int(i);
        }
        return -1;
    }

    static std::set<QString> ListedCopies()
    {
        std::set<QString> listed;
        for (const RecoveryCopies::Kept& kept : RecoveryCopies::Listed())
            listed.insert(kept.copy);
        return listed;
    }
};

TEST_P(RecoveryOffers, NothingSaidYesToIsReplacedAndNothingUnansweredIsDropped)
{
    const OfferSequence& row = GetParam();
    ASSERT_NO_FATAL_FAILURE(StartProgram({}, QSize(), QStringLiteral(KWVD_MERROW2_STUB_DIR)));
    const std::vector<Copy> copies = KeepCopies(row.copies);
    ASSERT_EQ(RecoveryCopies::Listed().size(), size_t(row.copies));

    // After a Yes the user is told once how many copies still wait.
    const bool opens = row.answers.back() == 'Y';
    const int cancelled = int(std::count(row.answers.begin(), row.answers.end(), 'C'));
    const int waiting = opens ? row.copies - int(row.answers.size()) + cancelled : 0;
    std::map<int, char> answered; // copy -> answer
    {
        RealDialogs dialogs;
        for (const char answer : row.answers)
            dialogs.Answer(OfferAnswerFor(answer).ForText(QStringLiteral("kept in")));
        if (waiting > 0)
            dialogs.Answer(DialogAnswer::Button(QStringLiteral("OK")).ForText(QStringLiteral("wait")));
        ASSERT_NO_FATAL_FAILURE(Restart());
        dialogs.Settle();
        ASSERT_EQ(dialogs.Count(), int(row.answers.size()) + (waiting > 0 ? 1 : 0))
            << dialogs.Texts().join(u'|').toStdString();
        if (waiting > 0) {
            const QString told = dialogs.Shown().back().text;
            EXPECT_TRUE(told.contains(waiting == 1 ? QStringLiteral("One other") : QString::number(waiting)))
                << told.toStdString();
            EXPECT_EQ(dialogs.Shown().back().icon, QMessageBox::Information);
        }
        for (int i = 0; i < int(row.answers.size()); ++i) {
            const int copy = Named(copies, dialogs.Shown()[size_t(i)].text);
            ASSERT_GE(copy, 0) << dialogs.Shown()[size_t(i)].text.toStdString();
            ASSERT_TRUE(answered.emplace(copy, row.answers[size_t(i)]).second) << "a copy offered twice";
        }
    }

    std::set<QString> stillOffered;
    const Copy* opened = nullptr;
    for (int i = 0; i < row.copies; ++i) {
        const Copy& copy = copies[size_t(i)];
        EXPECT_TRUE(QFileInfo::exists(copy.path)) << copy.path.toStdString();
        const auto it = answered.find(i);
        const char answer = it == answered.end() ? 'C' : it->second; // not asked: not answered
        if (answer == 'C')
            stillOffered.insert(copy.path);
        if (answer == 'Y')
            opened = &copy;
    }
    if (opens) {
        EXPECT_EQ(stillOffered.size(), size_t(waiting));
    }
    EXPECT_EQ(app->GetDocument()->GetPathName(), opened ? InFolder(opened->document) : QString())
        << "the window holds another document";
    std::set<QString> listedNow = stillOffered;
    if (opened) {
        EXPECT_EQ(app->GetDocument()->Description().GetValue(), opened->edited);
        // Its work is in no file of the user's yet.
        listedNow.insert(opened->path);
    }
    EXPECT_EQ(ListedCopies(), listedNow);

    // The next start names each copy still kept for it, once.
    RealDialogs next;
    for (size_t i = 0; i < stillOffered.size(); ++i)
        next.Answer(DialogAnswer::Button(QStringLiteral("No")).ForText(QStringLiteral("kept in")));
    ASSERT_NO_FATAL_FAILURE(Restart());
    next.Settle();
    std::set<QString> namedNext;
    for (const ShownDialog& shown : next.Shown()) {
        const int copy = Named(copies, shown.text);
        ASSERT_GE(copy, 0) << shown.text.toStdString();
        namedNext.insert(copies[size_t(copy)].path);
    }
    EXPECT_EQ(next.Count(), int(stillOffered.size())) << next.Texts().join(u'|').toStdString();
    EXPECT_EQ(namedNext, stillOffered);
}

INSTANTIATE_TEST_SUITE_P(Answers, RecoveryOffers, ::testing::ValuesIn(AllOfferSequences()), OfferSequenceName);

// A copy the user said Yes to that cannot be read is not dropped: the
// window stays free for the next copy, and the damaged one is named again
// at the next start.
TEST_F(RecoveryOffers, ACopyThatDoesNotOpenIsOfferedAgain)
{
    ASSERT_NO_FATAL_FAILURE(StartProgram({}, QSize(), QStringLiteral(KWVD_MERROW2_STUB_DIR)));
    const std::vector<Copy> copies = KeepCopies(2);
    // The copy offered first is the damaged one.
    const QString damagedPath = RecoveryCopies::Listed().front().copy;
    const QString goodPath = damagedPath == copies[0].path ? copies[1].path : copies[0].path;
    {
        QFile damaged(damagedPath);
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
        damaged.write("not a document");
    }

    RealDialogs dialogs;
    dialogs.Answer(DialogAnswer::Button(QStringLiteral("Yes")).ForText(QStringLiteral("kept in")));
    dialogs.Answer(DialogAnswer::Key(Qt::Key_Return)); // the reading error
    dialogs.Answer(DialogAnswer::Button(QStringLiteral("Yes")).ForText(QStringLiteral("kept in")));
    dialogs.Answer(DialogAnswer::Button(QStringLiteral("OK")).ForText(QStringLiteral("One other")));
    ASSERT_NO_FATAL_FAILURE(Restart());
    dialogs.Settle();
    EXPECT_EQ(dialogs.Count(), 4) << dialogs.Texts().join(u'|').toStdString();
    const Copy& good = copies[0].path == goodPath ? copies[0] : copies[1];
    EXPECT_EQ(app->GetDocument()->GetPathName(), InFolder(good.document)) << dialogs.Texts().join(u'|').toStdString();
    EXPECT_EQ(ListedCopies(), (std::set<QString>{damagedPath, goodPath}));
}

// A copy said Yes to is the document it keeps, wherever the copy lies: the
// sample's logo, named relative to the document, is found beside the
// document (no "Missing file" question), the title names the user's
// document marked modified, and Save writes the user's file (a document
// never saved asks where). Its copy stays listed until its work is in a
// file of the user's, or the user said No to keeping it.
enum class CopyPlace {
    BesideItsDocument,
    DataFolder, // the document's folder took no file
    Untitled,   // a document never saved: always the data folder
};

enum class Ending {
    Save,            // File > Save
    NewAnsweringYes, // File > New, "Save changes?" Yes
    NewAnsweringNo,  // File > New, "Save changes?" No
};

struct RecoveredRow
{
    const char* name;
    CopyPlace place;
    Ending ending;
};

void PrintTo(const RecoveredRow& r, std::ostream* os)
{
    *os << r.name;
}

class RecoveredCopy : public RecoveryCopiesTest, public ::testing::WithParamInterface<RecoveredRow>
{};

TEST_P(RecoveredCopy, OpensAsTheDocumentItKeeps)
{
    const RecoveredRow& row = GetParam();
    const bool named = row.place != CopyPlace::Untitled;
    const QString docs = InFolder(QStringLiteral("docs"));
    ASSERT_TRUE(QDir().mkpath(docs));
    const QString document = named ? QDir(docs).filePath(QStringLiteral("sample.wvd")) : QString();
    QStringList arguments;
    if (named) {
        ASSERT_TRUE(QFile::copy(QStringLiteral(KWVD_SOURCE_DIR "/samples/sample.wvd"), document));
        ASSERT_TRUE(QFile::copy(QStringLiteral(KWVD_SOURCE_DIR "/samples/acmelogo.png"),
                                QDir(docs).filePath(QStringLiteral("acmelogo.png"))));
        arguments << document;
    }
    ASSERT_NO_FATAL_FAILURE(StartProgram(arguments, QSize(), QStringLiteral(KWVD_MERROW2_STUB_DIR)));
    Edit(QStringLiteral("Edited"));
    if (row.place == CopyPlace::DataFolder) {
        // A name beside the document that cannot be made, whoever runs the
        // test, as in a folder the user may not write into.
        ASSERT_TRUE(QFile::link(InFolder(QStringLiteral("nowhere/at/all")),
                                QDir(docs).filePath(QStringLiteral("sample.recovered.wvd"))));
    }
    ASSERT_TRUE(RecoveryCopies::Keep(*doc));
    ASSERT_EQ(RecoveryCopies::Listed().size(), 1u);
    const QString copy = RecoveryCopies::Listed().front().copy;
    ASSERT_EQ(QFileInfo(copy).absolutePath() == QFileInfo(docs).absoluteFilePath(),
              row.place == CopyPlace::BesideItsDocument)
        << copy.toStdString();
    const QByteArray userFile = named ? Digest(document) : QByteArray();

    {
        // Only the offer: the logo is found where the document is.
        RealDialogs dialogs;
        dialogs.Answer(DialogAnswer::Button(QStringLiteral("Yes")).ForText(QStringLiteral("kept in")));
        ASSERT_NO_FATAL_FAILURE(Restart());
        dialogs.Settle();
        ASSERT_EQ(dialogs.Count(), 1) << dialogs.Texts().join(u'|').toStdString();
    }
    doc = app->GetDocument();
    frame = app->GetMainFrame();
    EXPECT_EQ(doc->GetPathName(), document);
    EXPECT_EQ(doc->Description().GetValue(), QStringLiteral("Edited"));
    EXPECT_TRUE(doc->IsModified());
    EXPECT_TRUE(doc->GetTitle().endsWith(QStringLiteral(" *"))) << doc->GetTitle().toStdString();
    EXPECT_FALSE(doc->GetTitle().contains(QStringLiteral("recovered"))) << doc->GetTitle().toStdString();
    if (named) {
        EXPECT_TRUE(doc->GetTitle().startsWith(QStringLiteral("sample.wvd"))) << doc->GetTitle().toStdString();
    }
    EXPECT_EQ(RecoveryCopies::Listed().size(), 1u) << "its work is in no file of the user's yet";

    // Where a document never saved is put when the user saves it.
    const QString chosen = InFolder(QStringLiteral("chosen.wvd"));
    {
        RealDialogs dialogs;
        const bool asked = row.ending != Ending::Save;
        if (asked) {
            dialogs.Answer(DialogAnswer::Button(row.ending == Ending::NewAnsweringYes ? QStringLiteral("Yes")
                                                                                      : QStringLiteral("No"))
                               .ForText(QStringLiteral("Save changes")));
        }
        if (!named && row.ending != Ending::NewAnsweringNo)
            dialogs.Answer(DialogAnswer::ChooseFile(chosen));
        ASSERT_TRUE(frame->ExecuteCommand(row.ending == Ending::Save ? ID_FILE_SAVE : ID_FILE_NEW));
        dialogs.Settle();
        EXPECT_EQ(dialogs.Count(), (asked ? 1 : 0) + (!named && row.ending != Ending::NewAnsweringNo ? 1 : 0))
            << dialogs.Texts().join(u'|').toStdString();
    }

    const QString usersFile = named ? document : chosen;
    if (row.ending == Ending::NewAnsweringNo) {
        EXPECT_TRUE(RecoveryCopies::Listed().empty()) << "the user chose not to keep it";
        EXPECT_TRUE(QFileInfo::exists(copy)) << "the copy stays where the offer named it";
        EXPECT_EQ(Digest(document), userFile);
        EXPECT_FALSE(QFileInfo::exists(chosen));
        return;
    }
    EXPECT_EQ(DescriptionInFile(usersFile), QStringLiteral("Edited"));
    EXPECT_FALSE(QFileInfo::exists(copy)) << "its work is in the user's file";
    EXPECT_TRUE(RecoveryCopies::Listed().empty());
    if (row.ending == Ending::Save) {
        EXPECT_FALSE(doc->IsModified());
        EXPECT_EQ(doc->GetPathName(), usersFile);
        EXPECT_FALSE(doc->GetTitle().contains(u'*')) << doc->GetTitle().toStdString();
    }
}

const RecoveredRow kRecoveredRows[] = {
    {"beside_save", CopyPlace::BesideItsDocument, Ending::Save},
    {"beside_new_yes", CopyPlace::BesideItsDocument, Ending::NewAnsweringYes},
    {"beside_new_no", CopyPlace::BesideItsDocument, Ending::NewAnsweringNo},
    {"data_folder_save", CopyPlace::DataFolder, Ending::Save},
    {"data_folder_new_yes", CopyPlace::DataFolder, Ending::NewAnsweringYes},
    {"data_folder_new_no", CopyPlace::DataFolder, Ending::NewAnsweringNo},
    {"untitled_save", CopyPlace::Untitled, Ending::Save},
    {"untitled_new_yes", CopyPlace::Untitled, Ending::NewAnsweringYes},
    {"untitled_new_no", CopyPlace::Untitled, Ending::NewAnsweringNo},
};

INSTANTIATE_TEST_SUITE_P(Places, RecoveredCopy, ::testing::ValuesIn(kRecoveredRows), NamedByRow);

// The user's file written by another program after the copy was kept: the
// save of the recovered work asks before it replaces that file, as any
// save over a file changed since it was read does.
struct ChangedAnswer
{
    const char* name;
    const char* button;
    bool replaced;
};

void PrintTo(const ChangedAnswer& a, std::ostream* os)
{
    *os << a.name;
}

class RecoveredOverAChangedFile : public RecoveryCopiesTest, public ::testing::WithParamInterface<ChangedAnswer>
{};

TEST_P(RecoveredOverAChangedFile, IsAskedAboutBeforeSave)
{
    const ChangedAnswer& answer = GetParam();
    ASSERT_NO_FATAL_FAILURE(StartProgram({}, QSize(), QStringLiteral(KWVD_MERROW2_STUB_DIR)));
    const QString path = EditedDocument(QStringLiteral("Saved"), QStringLiteral("Edited"));
    ASSERT_TRUE(RecoveryCopies::Keep(*doc));
    const QString copy = InFolder(QStringLiteral("invoice.recovered.wvd"));
    // Another program's save, after the copy.
    {
        CWVDDesignerApp::Environment quiet;
        quiet.serverLibraryFolders = QStringList{QStringLiteral(KWVD_MERROW2_STUB_DIR)};
        CWVDDesignerApp other(quiet);
        ASSERT_TRUE(other.InitInstance({QStringLiteral("/NoSplash")}));
        CDesignerDoc* otherDoc = other.GetDocument();
        {
            CDocChangeGuard guard(otherDoc);
            otherDoc->Description().SetValue(QStringLiteral("Other program"));
            otherDoc->SetModifiedFlag(TRUE);
        }
        ASSERT_TRUE(otherDoc->OnSaveDocument(path));
        other.ExitInstance();
    }
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadWrite));
    ASSERT_TRUE(written.setFileTime(QFileInfo(copy).lastModified().addSecs(5), QFileDevice::FileModificationTime));
    written.close();
    const QByteArray otherProgramsFile = Digest(path);

    {
        RealDialogs dialogs;
        dialogs.Answer(DialogAnswer::Button(QStringLiteral("Yes")).ForText(QStringLiteral("kept in")));
        ASSERT_NO_FATAL_FAILURE(Restart());
        dialogs.Settle();
    }
    RealDialogs dialogs;
    dialogs.Answer(
        DialogAnswer::Button(QString::fromLatin1(answer.button)).ForText(QStringLiteral("changed by another program")));
    ASSERT_TRUE(app->GetMainFrame()->ExecuteCommand(ID_FILE_SAVE));
    dialogs.Settle();
    ASSERT_EQ(dialogs.Count(), 1) << dialogs.Texts().join(u'|').toStdString();
    if (answer.replaced) {
        EXPECT_EQ(DescriptionInFile(path), QStringLiteral("Edited"));
        EXPECT_FALSE(QFileInfo::exists(copy));
        return;
    }
    EXPECT_EQ(Digest(path), otherProgramsFile);
    EXPECT_TRUE(app->GetDocument()->IsModified());
    EXPECT_TRUE(QFileInfo::exists(copy));
    ASSERT_EQ(RecoveryCopies::Listed().size(), 1u);
}

const ChangedAnswer kChangedAnswers[] = {
    {"no_keeps_the_other_programs_file", "No", false},
    {"yes_replaces_it", "Yes", true},
};

INSTANTIATE_TEST_SUITE_P(Answers, RecoveredOverAChangedFile, ::testing::ValuesIn(kChangedAnswers), NamedByRow);

// A copy another designer holds (its offer shown, or its work open there)
// is left to it and stays listed; the next start that finds it free offers
// it.
TEST_F(RecoveryOffers, ACopyAnotherDesignerHoldsIsLeftListed)
{
    ASSERT_NO_FATAL_FAILURE(StartProgram({}, QSize(), QStringLiteral(KWVD_MERROW2_STUB_DIR)));
    const std::vector<Copy> copies = KeepCopies(2);
    const QString heldPath = RecoveryCopies::Listed().front().copy;
    const QString freePath = heldPath == copies[0].path ? copies[1].path : copies[0].path;
    {
        // The kernel's lock through a file description of its own is held
        // against this process as against another.
        std::optional<RecoveryCopies::Claim> held = RecoveryCopies::Claim::Take(heldPath);
        ASSERT_TRUE(held.has_value());
        EXPECT_FALSE(RecoveryCopies::Claim::Take(heldPath).has_value()) << "one copy claimed twice";

        RealDialogs dialogs;
        dialogs.Answer(DialogAnswer::Button(QStringLiteral("No")).ForText(QStringLiteral("kept in")));
        ASSERT_NO_FATAL_FAILURE(Restart());
        dialogs.Settle();
        ASSERT_EQ(dialogs.Count(), 1) << dialogs.Texts().join(u'|').toStdString();
        const int offered = Named(copies, dialogs.Shown().front().text);
        ASSERT_GE(offered, 0);
        EXPECT_EQ(copies[size_t(offered)].path, freePath);
        EXPECT_EQ(ListedCopies(), std::set<QString>{heldPath});
    }

    RealDialogs next;
    next.Answer(DialogAnswer::Button(QStringLiteral("No")).ForText(QStringLiteral("kept in")));
    ASSERT_NO_FATAL_FAILURE(Restart());
    next.Settle();
    ASSERT_EQ(next.Count(), 1) << next.Texts().join(u'|').toStdString();
    const int offered = Named(copies, next.Shown().front().text);
    ASSERT_GE(offered, 0);
    EXPECT_EQ(copies[size_t(offered)].path, heldPath);
    EXPECT_TRUE(ListedCopies().empty());
}

} // namespace
