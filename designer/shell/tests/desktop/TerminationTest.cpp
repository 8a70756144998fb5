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

// The user's change, not saved, in the designer pid: every element selected
// and deleted by keys, which reach its frame wherever the lane's screen puts
// it.
void DeleteEverythingUnsaved(qint64 pid)
{
    const QString unmarked = QRegularExpression::escape(QStringLiteral("sample.wvd - KWVD Designer"));
    const QString marked = QRegularExpression::escape(QStringLiteral("sample.wvd * - KWVD Designer"));
    const QStringList main = WaitForWindowsOf(pid, u'^' + unmarked + u'$', 1, kStartBoundMs);
    ASSERT_EQ(main.size(), 1) << "no main window came up";
    ASSERT_TRUE(ActivateWindowAsUser(main.front()));
    // Delete is offered once the frame has seen the selection: pressed
    // again until it is taken, as a user would.
    bool changed = false;
    QElapsedTimer trying;
    trying.start();
    while (!changed && trying.elapsed() < kStartBoundMs) {
        ASSERT_TRUE(SendKeys({QStringLiteral("ctrl+a"), QStringLiteral("Delete")}));
        changed = !WaitForWindowsOf(pid, u'^' + marked + u'$', 1, 1000).isEmpty();
    }
    ASSERT_TRUE(changed) << "the change never marked the document";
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
    EXPECT_EQ(Digest(kept.front().copy), copyBytes);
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
