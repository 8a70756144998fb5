// The recovery offers at start come over the main window, each alike,
// whether the designer starts on a file or with none: a box that stands
// alone, under no window, looks and sits apart from the others.

#include "designer/shell/MainFrame.h"
#include "designer/shell/RecoveryCopies.h"
#include "designer/shell/tests/ProgramTestFixture.h"
#include "tests/support/DesktopLane.h"
#include "tests/support/RealDialogs.h"
#include "tests/support/RowNames.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPointer>

#include <ostream>
#include <vector>

namespace {

struct StartRow
{
    const char* name;
    bool withFile;
};

void PrintTo(const StartRow& r, std::ostream* os)
{
    *os << r.name;
}

class RecoveryOfferAtStart : public ProgramTest, public ::testing::WithParamInterface<StartRow>
{};

TEST_P(RecoveryOfferAtStart, EveryOfferComesOverTheMainWindow)
{
    ASSERT_TRUE(InDesktopLane()) << "run through tests/desktop/run-in-desktop";
    const QDir folder(env.folder.path());
    const QString sample = folder.filePath(QStringLiteral("sample.wvd"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(KWVD_SOURCE_DIR "/samples/sample.wvd"), sample));
    ASSERT_TRUE(QFile::copy(QStringLiteral(KWVD_SOURCE_DIR "/samples/acmelogo.png"),
                            folder.filePath(QStringLiteral("acmelogo.png"))));

    // Two copies kept by ended runs.
    ASSERT_NO_FATAL_FAILURE(StartProgram({}, QSize(), QStringLiteral(KWVD_MERROW2_STUB_DIR)));
    for (const char* name : {"one.wvd", "two.wvd"}) {
        const QString path = folder.filePath(QString::fromLatin1(name));
        ASSERT_TRUE(doc->OnSaveDocument(path));
        doc->SetPathName(path);
        CDocChangeGuard guard(doc);
        doc->Description().SetValue(QStringLiteral("Edited"));
        doc->SetModifiedFlag(TRUE);
        ASSERT_TRUE(RecoveryCopies::Keep(*doc));
    }
    ASSERT_EQ(RecoveryCopies::Listed().size(), 2u);
    app->ExitInstance();
    app.reset();

    std::vector<QPointer<QWidget>> parents;
    RealDialogs dialogs;
    for (int i = 0; i < 2; ++i) {
        dialogs.Answer(DialogAnswer::Do([&parents](QWidget* box) { parents.emplace_back(box->parentWidget()); },
                                        QStringLiteral("look"))
                           .ThenButton(QStringLiteral("Cancel"))
                           .ForText(QStringLiteral("kept in")));
    }
    const QStringList arguments = GetParam().withFile ? QStringList{sample} : QStringList{};
    ASSERT_NO_FATAL_FAILURE(StartProgram(arguments, QSize(), QStringLiteral(KWVD_MERROW2_STUB_DIR)));
    dialogs.Settle();

    ASSERT_EQ(dialogs.Count(), 2) << dialogs.Texts().join(u'|').toStdString();
    ASSERT_EQ(parents.size(), 2u);
    for (size_t i = 0; i < parents.size(); ++i) {
        EXPECT_EQ(parents[i].data(), static_cast<QWidget*>(frame)) << "offer " << i + 1 << ": " << Describe(parents[i]);
        EXPECT_TRUE(dialogs.Shown()[i].active) << "offer " << i + 1 << " did not have the keyboard";
    }
}

const StartRow kStarts[] = {
    {"no_file", false},
    {"with_a_file", true},
};

INSTANTIATE_TEST_SUITE_P(Starts, RecoveryOfferAtStart, ::testing::ValuesIn(kStarts), NamedByRow);

} // namespace
