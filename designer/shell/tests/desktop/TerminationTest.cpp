// A logout, a kill or a lost terminal while the designer runs: the program
// itself is started, brought to a point (nothing unsaved, an unsaved
// document, the start's "Missing file" question, a box at start) and sent
// the request there. It asks nothing, closes what it shows, keeps unsaved
// work as a recovery copy beside the user's file (never over it), lists the
// copy for the next start and ends through its exit steps with status 0. A
// second request while the first is handled cuts nothing short.

#include "designer/document/DesignerDoc.h"
#include "designer/shell/RecoveryCopies.h"
#include "designer/shell/WVDDesignerApp.h"
#include "designer/shell/tests/AppTestEnvironment.h"
#include "designer/shell/tests/desktop/TerminationSupport.h"
#include "tests/support/DesktopLane.h"
#include "tests/support/ProgramRequests.h"
#include "tests/support/RowNames.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

namespace {

using namespace termination_support;

// The number of elements a designer reads from the file, -1 when it does
// not open.
qsizetype ElementsInFile(const QString& path)
{
    CWVDDesignerApp::Environment quiet;
    quiet.serverLibraryFolders = QStringList{QStringLiteral(KWVD_MERROW2_STUB_DIR)};
    CWVDDesignerApp reader(quiet);
    qsizetype count = -1;
    if (reader.InitInstance({QStringLiteral("/NoSplash"), path}) && reader.GetDocument())
        count = reader.GetDocument()->GetElementList().GetCount();
    reader.ExitInstance();
    return count;
}

enum class Point {
    NothingUnsaved,
    UnsavedDocument,
    MissingFileQuestion,
    BoxAtStart,
};

struct StartPoint
{
    const char* name;
    Point point;
};

void PrintTo(const StartPoint& p, std::ostream* os)
{
    *os << p.name;
}

const StartPoint kPoints[] = {
    {"NothingUnsaved", Point::NothingUnsaved},
    {"UnsavedDocument", Point::UnsavedDocument},
    {"MissingFileQuestion", Point::MissingFileQuestion},
    {"BoxAtStart", Point::BoxAtStart},
};

class TerminationRequest : public TerminationTable<std::tuple<StartPoint, TerminationSignals>>
{
protected:
    // The recovery copies listed for the next start.
    static std::vector<RecoveryCopies::Kept> Listed() { return RecoveryCopies::Listed(); }
};

TEST_P(TerminationRequest, KeepsUnsavedWorkAsksNothingAndEndsWithItsExitSteps)
{
    const auto& [start, request] = GetParam();
    const QString document =
        InFolder(start.point == Point::BoxAtStart ? QStringLiteral("broken.wvd") : QStringLiteral("sample.wvd"));
    if (start.point == Point::BoxAtStart) {
        QFile broken(document);
        ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
        broken.write("not a document of the designer");
    } else {
        ASSERT_TRUE(QFile::copy(kSample, document));
        // Without its logo the sample asks about the missing file as it opens.
        if (start.point != Point::MissingFileQuestion) {
            ASSERT_TRUE(QFile::copy(kLogo, InFolder(QStringLiteral("acmelogo.png"))));
        }
    }
    const QByteArray userFile = Digest(document);
    const qsizetype elementsBefore = start.point == Point::UnsavedDocument ? ElementsInFile(document) : -1;

    DesignerProcess designer;
    ASSERT_TRUE(designer.Start({document}));
    const qint64 pid = designer.processId();
    const auto output = [&designer] { return designer.Output(); };

    // The program brought to the point.
    QStringList before;
    QElapsedTimer waited;
    waited.start();
    const bool boxWanted = start.point == Point::MissingFileQuestion || start.point == Point::BoxAtStart;
    bool there = false;
    while (!there && designer.state() == QProcess::Running && waited.elapsed() < kStartBoundMs) {
        before = VisibleWindowsOf(pid, QStringLiteral("."));
        for (const QString& window : before) {
            const bool dialog = IsDialogWindow(window);
            there = there || dialog == boxWanted;
        }
        designer.waitForFinished(50);
    }
    ASSERT_TRUE(there) << (boxWanted ? "no box came up; " : "no main window came up; ") << output();
    if (start.point == Point::UnsavedDocument) {
        ASSERT_NO_FATAL_FAILURE(DeleteEverythingUnsaved(pid)) << output();
        before = VisibleWindowsOf(pid, QStringLiteral("."));
    }

    SendRequests(pid, request.sent);
    // Until it ends, no window comes up that was not there before: no
    // "Save changes?", no start going on.
    const QSet<QString> cameUp = WindowsUntilItEnds(designer, before, kEndBoundMs);
    ASSERT_EQ(designer.state(), QProcess::NotRunning) << "the designer went on after the request; " << output();
    EXPECT_TRUE(cameUp.isEmpty()) << "windows came up after the request: "
                                  << QStringList(cameUp.values()).join(u' ').toStdString();
    EXPECT_EQ(designer.exitStatus(), QProcess::NormalExit) << output();
    EXPECT_EQ(designer.exitCode(), 0) << output();

    EXPECT_EQ(Digest(document), userFile) << "the user's file was written";
    const std::vector<RecoveryCopies::Kept> listed = Listed();
    if (start.point != Point::UnsavedDocument) {
        EXPECT_TRUE(listed.empty()) << listed.front().copy.toStdString();
        EXPECT_FALSE(QFileInfo::exists(InFolder(QStringLiteral("sample.recovered.wvd"))));
        return;
    }
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed.front().copy, InFolder(QStringLiteral("sample.recovered.wvd")));
    EXPECT_EQ(listed.front().document, document);
    // The copy holds the change; the user's file does not.
    EXPECT_LT(ElementsInFile(listed.front().copy), elementsBefore);
    EXPECT_EQ(ElementsInFile(document), elementsBefore);
}

// A copy offered at the start, answered Yes, that asks about its missing
// logo as it opens: a request to end then leaves the copy offered, as the
// user never saw it opened.
class TerminationWhileAnOfferedCopyOpens : public TerminationTable<TerminationSignals>
{};

TEST_P(TerminationWhileAnOfferedCopyOpens, LeavesTheCopyOffered)
{
    const QString document = InFolder(QStringLiteral("sample.wvd"));
    ASSERT_TRUE(QFile::copy(kSample, document));
    ASSERT_TRUE(QFile::copy(kLogo, InFolder(QStringLiteral("acmelogo.png"))));
    {
        CWVDDesignerApp::Environment quiet;
        quiet.serverLibraryFolders = QStringList{QStringLiteral(KWVD_MERROW2_STUB_DIR)};
        CWVDDesignerApp editor(quiet);
        ASSERT_TRUE(editor.InitInstance({QStringLiteral("/NoSplash"), document}));
        ASSERT_NE(editor.GetDocument(), nullptr);
        editor.GetDocument()->SetModifiedFlag(TRUE);
        ASSERT_TRUE(RecoveryCopies::Keep(*editor.GetDocument()));
        editor.ExitInstance();
    }
    const std::vector<RecoveryCopies::Kept> kept = RecoveryCopies::Listed();
    ASSERT_EQ(kept.size(), 1u);
    const QByteArray copyBytes = Digest(kept.front().copy);
    // Without its logo the copy asks about the missing file as it opens.
    ASSERT_TRUE(QFile::remove(InFolder(QStringLiteral("acmelogo.png"))));

    DesignerProcess designer;
    ASSERT_TRUE(designer.Start({}));
    const qint64 pid = designer.processId();
    const auto output = [&designer] { return designer.Output(); };
    // The offer, then Yes by its key.
    const QStringList offer = WaitForWindowsOf(pid, QStringLiteral("^KWVD Designer$"), 1, kStartBoundMs);
    ASSERT_EQ(offer.size(), 1) << "no offer came up; " << output();
    ASSERT_TRUE(ActivateWindowAsUser(offer.front()));
    ASSERT_TRUE(SendKeys({QStringLiteral("alt+y")}));
    // The copy's question about its logo: a box that was not the offer.
    QStringList before;
    bool asked = false;
    QElapsedTimer waited;
    waited.start();
    while (!asked && designer.state() == QProcess::Running && waited.elapsed() < kStartBoundMs) {
        before = VisibleWindowsOf(pid, QStringLiteral("."));
        for (const QString& window : before)
            asked = asked || (window != offer.front() && IsDialogWindow(window));
        designer.waitForFinished(50);
    }
    ASSERT_TRUE(asked) << "the copy asked nothing as it opened; " << output();

    SendRequests(pid, GetParam().sent);
    WindowsUntilItEnds(designer, before, kEndBoundMs);
    ASSERT_EQ(designer.state(), QProcess::NotRunning) << output();
    EXPECT_EQ(designer.exitCode(), 0) << output();
    bool stillOffered = false;
    for (const RecoveryCopies::Kept& listed : RecoveryCopies::Listed())
        stillOffered = stillOffered || listed.copy == kept.front().copy;
    EXPECT_TRUE(stillOffered) << "the copy is no longer offered";
    EXPECT_EQ(RecoveryCopies::Listed().size(), 1u) << "its work offered twice";
    EXPECT_EQ(Digest(kept.front().copy), copyBytes);
}

// A copy kept by an ended run, holding the user's change to the
// description (the document itself is left as it was).
RecoveryCopies::Kept KeepEditedCopy(const QString& document)
{
    CWVDDesignerApp::Environment quiet;
    quiet.serverLibraryFolders = QStringList{QStringLiteral(KWVD_MERROW2_STUB_DIR)};
    CWVDDesignerApp editor(quiet);
    EXPECT_TRUE(editor.InitInstance({QStringLiteral("/NoSplash"), document}));
    CDesignerDoc* doc = editor.GetDocument();
    EXPECT_NE(doc, nullptr);
    if (doc != nullptr) {
        CDocChangeGuard guard(doc);
        doc->Description().SetValue(QStringLiteral("Kept"));
        doc->SetModifiedFlag(TRUE);
    }
    EXPECT_TRUE(doc != nullptr && RecoveryCopies::Keep(*doc));
    editor.ExitInstance();
    for (const RecoveryCopies::Kept& kept : RecoveryCopies::Listed()) {
        if (kept.document == document)
            return kept;
    }
    ADD_FAILURE() << "no copy of " << document.toStdString() << " listed";
    return {};
}

QString DescriptionIn(const QString& path)
{
    CWVDDesignerApp::Environment quiet;
    quiet.serverLibraryFolders = QStringList{QStringLiteral(KWVD_MERROW2_STUB_DIR)};
    CWVDDesignerApp reader(quiet);
    QString text = QStringLiteral("<not opened>");
    if (reader.InitInstance({QStringLiteral("/NoSplash"), path}) && reader.GetDocument())
        text = reader.GetDocument()->Description().GetValue();
    reader.ExitInstance();
    return text;
}

// The designer started with no file, to meet its offers.
void StartDesigner(QProcess& designer)
{
    designer.setProcessChannelMode(QProcess::MergedChannels);
    designer.start(qEnvironmentVariable("KWVD_DESIGNER_UNDER_TEST", QStringLiteral(KWVD_DESIGNER_PROGRAM)),
                   {QStringLiteral("/NoSplash")});
    ASSERT_TRUE(designer.waitForStarted(10000));
}

// A copy said Yes to is the user's document with unsaved work: a request
// to end before it is saved keeps that work again, in a new copy listed in
// its place, and never writes the user's file.
class TerminationAfterARecoveredCopyOpened : public TerminationTable<TerminationSignals>
{};

TEST_P(TerminationAfterARecoveredCopyOpened, KeepsItsWorkInANewCopy)
{
    const QString document = InFolder(QStringLiteral("sample.wvd"));
    ASSERT_TRUE(QFile::copy(kSample, document));
    ASSERT_TRUE(QFile::copy(kLogo, InFolder(QStringLiteral("acmelogo.png"))));
    const RecoveryCopies::Kept kept = KeepEditedCopy(document);
    ASSERT_FALSE(kept.copy.isEmpty());
    const QByteArray userFile = Digest(document);

    QProcess designer;
    ASSERT_NO_FATAL_FAILURE(StartDesigner(designer));
    const qint64 pid = designer.processId();
    const auto output = [&designer] { return designer.readAll().toStdString(); };
    const auto stop = qScopeGuard([&designer] {
        if (designer.state() != QProcess::NotRunning) {
            designer.kill();
            designer.waitForFinished();
        }
    });
    const QStringList offer = WaitForWindowsOf(pid, QStringLiteral("^KWVD Designer$"), 1, kStartBoundMs);
    ASSERT_EQ(offer.size(), 1) << "no offer came up; " << output();
    ASSERT_TRUE(ActivateWindowAsUser(offer.front()));
    ASSERT_TRUE(SendKeys({QStringLiteral("alt+y")}));
    // The user's document, marked: its work is not in its file.
    const QString title = QRegularExpression::escape(QStringLiteral("sample.wvd * - KWVD Designer"));
    const QStringList main = WaitForWindowsOf(pid, u'^' + title + u'$', 1, kStartBoundMs);
    ASSERT_EQ(main.size(), 1) << "the copy did not open as sample.wvd; " << output();
    const QStringList before = VisibleWindowsOf(pid, QStringLiteral("."));

    SendRequests(pid, GetParam().sent);
    const QSet<QString> cameUp = WindowsUntilItEnds(designer, before, kEndBoundMs);
    ASSERT_EQ(designer.state(), QProcess::NotRunning) << output();
    EXPECT_TRUE(cameUp.isEmpty()) << QStringList(cameUp.values()).join(u' ').toStdString();
    EXPECT_EQ(designer.exitCode(), 0) << output();

    EXPECT_EQ(Digest(document), userFile) << "the user's file was written";
    const std::vector<RecoveryCopies::Kept> listed = RecoveryCopies::Listed();
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_NE(listed.front().copy, kept.copy);
    EXPECT_EQ(listed.front().document, document);
    EXPECT_FALSE(QFileInfo::exists(kept.copy)) << "the new copy holds its work";
    EXPECT_EQ(DescriptionIn(listed.front().copy), QStringLiteral("Kept"));
}

INSTANTIATE_TEST_SUITE_P(Designer, TerminationAfterARecoveredCopyOpened, ::testing::ValuesIn(kTerminationSignals),
                         NamedByRow);

// A kill loses no copy: while its offer is shown, or once it opened and
// before its work was saved, the copy stays listed, and the claim the
// killed designer held goes with it, so the next start offers it again.
struct KillPoint
{
    const char* name;
    bool opened; // killed after Yes opened the copy
};

void PrintTo(const KillPoint& k, std::ostream* os)
{
    *os << k.name;
}

class KilledAtAnOffer : public TerminationTable<KillPoint>
{};

TEST_P(KilledAtAnOffer, LeavesTheCopyForTheNextStart)
{
    const QString document = InFolder(QStringLiteral("sample.wvd"));
    ASSERT_TRUE(QFile::copy(kSample, document));
    ASSERT_TRUE(QFile::copy(kLogo, InFolder(QStringLiteral("acmelogo.png"))));
    const RecoveryCopies::Kept kept = KeepEditedCopy(document);
    ASSERT_FALSE(kept.copy.isEmpty());
    const QByteArray copyBytes = Digest(kept.copy);
    const QByteArray userFile = Digest(document);

    for (const char* start : {"killed", "next"}) {
        SCOPED_TRACE(start);
        QProcess designer;
        ASSERT_NO_FATAL_FAILURE(StartDesigner(designer));
        const qint64 pid = designer.processId();
        const auto stop = qScopeGuard([&designer] {
            if (designer.state() != QProcess::NotRunning) {
                designer.kill();
                designer.waitForFinished();
            }
        });
        const QStringList offer = WaitForWindowsOf(pid, QStringLiteral("^KWVD Designer$"), 1, kStartBoundMs);
        ASSERT_EQ(offer.size(), 1) << "no offer came up; " << designer.readAll().toStdString();
        if (GetParam().opened) {
            ASSERT_TRUE(ActivateWindowAsUser(offer.front()));
            ASSERT_TRUE(SendKeys({QStringLiteral("alt+y")}));
            const QString title = QRegularExpression::escape(QStringLiteral("sample.wvd * - KWVD Designer"));
            ASSERT_EQ(WaitForWindowsOf(pid, u'^' + title + u'$', 1, kStartBoundMs).size(), 1)
                << designer.readAll().toStdString();
        }
        designer.kill();
        ASSERT_TRUE(designer.waitForFinished(kEndBoundMs));
        const std::vector<RecoveryCopies::Kept> listed = RecoveryCopies::Listed();
        ASSERT_EQ(listed.size(), 1u);
        EXPECT_EQ(listed.front().copy, kept.copy);
        EXPECT_EQ(Digest(kept.copy), copyBytes);
        EXPECT_EQ(Digest(document), userFile);
    }
}

const KillPoint kKillPoints[] = {
    {"offer_shown", false},
    {"copy_opened", true},
};

INSTANTIATE_TEST_SUITE_P(Designer, KilledAtAnOffer, ::testing::ValuesIn(kKillPoints), NamedByRow);

class OffersAtStart : public TerminationTable<int>
{};

// Two designers started at once: a copy offered by one is not offered by
// the other, which goes on to the next copy and leaves the first listed.
TEST_F(OffersAtStart, TwoDesignersStartedAtOnceNeverOfferOneCopyTwice)
{
    std::vector<RecoveryCopies::Kept> kept;
    for (const QString name : {QStringLiteral("one.wvd"), QStringLiteral("two.wvd")}) {
        const QString document = InFolder(name);
        ASSERT_TRUE(QFile::copy(kSample, document));
        kept.push_back(KeepEditedCopy(document));
        ASSERT_FALSE(kept.back().copy.isEmpty());
    }
    ASSERT_TRUE(QFile::copy(kLogo, InFolder(QStringLiteral("acmelogo.png"))));
    ASSERT_EQ(RecoveryCopies::Listed().front().copy, kept[0].copy) << "offered in the order kept";

    QProcess designers[2];
    const auto stop = qScopeGuard([&designers] {
        for (QProcess& designer : designers) {
            if (designer.state() != QProcess::NotRunning) {
                designer.kill();
                designer.waitForFinished();
            }
        }
    });
    QStringList offers;
    for (QProcess& designer : designers) {
        ASSERT_NO_FATAL_FAILURE(StartDesigner(designer));
        const QStringList offer =
            WaitForWindowsOf(designer.processId(), QStringLiteral("^KWVD Designer$"), 1, kStartBoundMs);
        ASSERT_EQ(offer.size(), 1) << "no offer came up; " << designer.readAll().toStdString();
        offers << offer.front();
    }
    // The second one's No answers the copy it offers: the second copy.
    ASSERT_TRUE(ActivateWindowAsUser(offers[1]));
    ASSERT_TRUE(SendKeys({QStringLiteral("alt+n")}));
    QElapsedTimer waited;
    waited.start();
    while (RecoveryCopies::Listed().size() == 2 && waited.elapsed() < kStartBoundMs)
        designers[1].waitForFinished(50);
    const std::vector<RecoveryCopies::Kept> listed = RecoveryCopies::Listed();
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed.front().copy.toStdString(), kept[0].copy.toStdString())
        << "the second designer offered the first one's copy";

    // The first one's Yes opens its copy, in its window alone.
    ASSERT_TRUE(ActivateWindowAsUser(offers[0]));
    ASSERT_TRUE(SendKeys({QStringLiteral("alt+y")}));
    const QString title = QRegularExpression::escape(QStringLiteral("one.wvd * - KWVD Designer"));
    EXPECT_EQ(WaitForWindowsOf(designers[0].processId(), u'^' + title + u'$', 1, kStartBoundMs).size(), 1);
    EXPECT_TRUE(VisibleWindowsOf(designers[1].processId(), u'^' + title + u'$').isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Designer, TerminationWhileAnOfferedCopyOpens, ::testing::ValuesIn(kTerminationSignals),
                         NamedByRow);

INSTANTIATE_TEST_SUITE_P(Designer, TerminationRequest,
                         ::testing::Combine(::testing::ValuesIn(kPoints), ::testing::ValuesIn(kTerminationSignals)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

class TwoProgramsOnOneDocument : public TerminationTable<TerminationSignals>
{};

// Two designers on one file, each with its own unsaved change, ended at
// once (a logout ends every program together): each change is kept in a
// copy of its own, both listed, and the user's file is left alone.
TEST_P(TwoProgramsOnOneDocument, EachKeepsACopyOfItsOwn)
{
    const TerminationSignals& request = GetParam();
    const QString document = InFolder(QStringLiteral("sample.wvd"));
    ASSERT_TRUE(QFile::copy(kSample, document));
    ASSERT_TRUE(QFile::copy(kLogo, InFolder(QStringLiteral("acmelogo.png"))));
    const QByteArray userFile = Digest(document);
    const qsizetype elementsBefore = ElementsInFile(document);

    DesignerProcess designers[2];
    for (DesignerProcess& designer : designers) {
        ASSERT_TRUE(designer.Start({document}));
        ASSERT_NO_FATAL_FAILURE(DeleteEverythingUnsaved(designer.processId())) << designer.Output();
    }

    for (DesignerProcess& designer : designers)
        SendRequests(designer.processId(), request.sent);
    for (DesignerProcess& designer : designers) {
        (void)WindowsUntilItEnds(designer, {}, kEndBoundMs);
        ASSERT_EQ(designer.state(), QProcess::NotRunning) << designer.Output();
        EXPECT_EQ(designer.exitCode(), 0) << designer.Output();
    }

    EXPECT_EQ(Digest(document), userFile) << "the user's file was written";
    const std::vector<RecoveryCopies::Kept> listed = RecoveryCopies::Listed();
    ASSERT_EQ(listed.size(), 2u) << "a copy was lost";
    EXPECT_NE(listed[0].copy, listed[1].copy);
    for (const RecoveryCopies::Kept& kept : listed) {
        EXPECT_EQ(kept.document, document);
        EXPECT_LT(ElementsInFile(kept.copy), elementsBefore) << kept.copy.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Designer, TwoProgramsOnOneDocument, ::testing::ValuesIn(kTerminationSignals), NamedByRow);

} // namespace
