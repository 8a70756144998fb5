// Unsaved work kept when the program is asked to end: where the recovery
// copy goes (beside the user's file under a name of its own, never over a
// file, in the program's data folder when the user's folder takes none), and
// the next start, which names each copy once and opens it when asked.

#include "designer/shell/RecoveryCopies.h"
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
    EXPECT_EQ(app->GetDocument()->GetPathName(), answer.opened ? copy : QString());
    if (answer.opened) {
        EXPECT_EQ(app->GetDocument()->Description().GetValue(), QStringLiteral("Edited"));
    }
    EXPECT_TRUE(RecoveryCopies::Listed().empty());
    EXPECT_TRUE(QFileInfo::exists(copy)) << "the copy stays where it was named";
    EXPECT_EQ(DescriptionInFile(path), QStringLiteral("Saved"));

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

    std::map<int, char> answered; // copy -> answer
    {
        RealDialogs dialogs;
        for (const char answer : row.answers)
            dialogs.Answer(OfferAnswerFor(answer).ForText(QStringLiteral("kept in")));
        ASSERT_NO_FATAL_FAILURE(Restart());
        dialogs.Settle();
        ASSERT_EQ(dialogs.Count(), int(row.answers.size())) << dialogs.Texts().join(u'|').toStdString();
        for (int i = 0; i < dialogs.Count(); ++i) {
            const int copy = Named(copies, dialogs.Shown()[size_t(i)].text);
            ASSERT_GE(copy, 0) << dialogs.Shown()[size_t(i)].text.toStdString();
            ASSERT_TRUE(answered.emplace(copy, row.answers[size_t(i)]).second) << "a copy offered twice";
        }
    }

    std::set<QString> stillOffered;
    QString opened;
    for (int i = 0; i < row.copies; ++i) {
        const Copy& copy = copies[size_t(i)];
        EXPECT_TRUE(QFileInfo::exists(copy.path)) << copy.path.toStdString();
        const auto it = answered.find(i);
        const char answer = it == answered.end() ? 'C' : it->second; // not asked: not answered
        if (answer == 'C')
            stillOffered.insert(copy.path);
        if (answer == 'Y')
            opened = copy.path;
    }
    EXPECT_EQ(app->GetDocument()->GetPathName(), opened) << "the window holds another document";
    if (!opened.isEmpty()) {
        const auto copy = std::find_if(copies.begin(), copies.end(), [&](const Copy& c) { return c.path == opened; });
        EXPECT_EQ(app->GetDocument()->Description().GetValue(), copy->edited);
    }
    EXPECT_EQ(ListedCopies(), stillOffered);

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
    ASSERT_NO_FATAL_FAILURE(Restart());
    dialogs.Settle();
    EXPECT_EQ(dialogs.Count(), 3) << dialogs.Texts().join(u'|').toStdString();
    EXPECT_EQ(app->GetDocument()->GetPathName(), goodPath) << dialogs.Texts().join(u'|').toStdString();
    EXPECT_EQ(ListedCopies(), std::set<QString>{damagedPath});
}

} // namespace
