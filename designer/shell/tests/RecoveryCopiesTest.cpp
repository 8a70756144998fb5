// Unsaved work kept when the program is asked to end: where the recovery
// copy goes (beside the user's file under a name of its own, never over a
// file, in the program's data folder when the user's folder takes none), and
// the next start, which names each copy once and opens it when asked.

#include "designer/shell/RecoveryCopies.h"
#include "designer/shell/tests/ProgramTestFixture.h"
#include "tests/support/RealDialogs.h"
#include "tests/support/RowNames.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <ostream>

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

} // namespace
