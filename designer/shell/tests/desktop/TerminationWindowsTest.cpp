// A request to end (SIGTERM, SIGHUP, both) while the designer shows more
// than its main window or cannot keep what the user changed. However its
// windows answer a close (the Properties window only hides, a question
// would be answered Cancel), the request ends the program: unsaved work kept
// as a recovery copy and status 0; where no copy can be written, the loss
// said on standard error and status 1, never a program left running. A
// document the user did not change gets no copy, whatever its opening asked.
//
// Each situation runs under one of the requests, turned by
// KWVD_TERMINATION_SEED (the row's index plus the seed);
// KWVD_TERMINATION_TABLE=full runs every cell.

#include "designer/shell/LayoutSlots.h"
#include "designer/shell/RecoveryCopies.h"
#include "designer/shell/tests/AppTestEnvironment.h"
#include "designer/shell/tests/desktop/TerminationSupport.h"
#include "platform/registry/RegistryStore.h"
#include "tests/support/DesktopLane.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/ProgramRequests.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstddef>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace {

using namespace termination_support;

const QString kMainTitle = QStringLiteral("sample.wvd - KWVD Designer");
// Smaller than any copy of the sample: no file that size can be written.
constexpr rlim_t kFullDiskBytes = 512;

enum class Start {
    Plain,
    // The Properties window left shown by the last run, put back at start
    // without activation.
    PropertiesRestored,
    // Browse in the start's "Missing file" question: the file chooser.
    MissingFileChooser,
};

struct Situation
{
    const char* name;
    Start start;
    // Every element deleted by the user and not saved.
    bool unsaved;
    // The keys that open a window of the program once the main window is
    // up, and the window's title.
    const char* opensBy = nullptr;
    const char* opened = nullptr;
    // Neither the document's folder nor the data folder takes a file.
    bool diskFull = false;
};

void PrintTo(const Situation& s, std::ostream* os)
{
    *os << s.name;
}

const Situation kSituations[] = {
    {"PropertiesRestored", Start::PropertiesRestored, false},
    {"PropertiesRestoredUnsaved", Start::PropertiesRestored, true},
    // The context menu's Properties, by keys: the menu key, its last item.
    {"PropertiesOpenedFromMenu", Start::Plain, false, "ctrl+a Menu Up Return", "Properties"},
    {"FindReplaceShownUnsaved", Start::Plain, true, "ctrl+f", "Find/Replace"},
    {"HelpShownUnsaved", Start::Plain, true, "F1", "KWVD Designer Help"},
    {"MissingFileChooser", Start::MissingFileChooser, false},
    {"UnsavedNoCopyWritable", Start::Plain, true, nullptr, nullptr, true},
    {"PropertiesRestoredUnsavedNoCopyWritable", Start::PropertiesRestored, true, nullptr, nullptr, true},
};

class TerminationRequestWithWindows : public TerminationTable<std::tuple<Situation, TerminationSignals>>
{
protected:
    // The last run's layout: the Properties window shown.
    static void LeavePropertiesShown()
    {
        const auto key =
            OpenStateSection(QString::fromLatin1(WORKSPACE_SECTION) + QStringLiteral("\\PropertySheet"), true);
        ASSERT_TRUE(key);
        kwvd::RegistryStore& store = kwvd::RegistryStore::Instance();
        ASSERT_EQ(store.WriteValue(*key, u"Active", kwvd::RegistryValue::Number(1u)), kwvd::RegistryStatus::Ok);
        ASSERT_EQ(store.WriteValue(*key, u"Pinned", kwvd::RegistryValue::Number(1u)), kwvd::RegistryStatus::Ok);
    }
};

// The parameters are copies: a row is found by its name.
template <class Rows>
std::size_t IndexByName(const Rows& rows, std::string_view name)
{
    std::size_t index = 0;
    while (index < std::size(rows) && rows[index].name != name)
        ++index;
    return index;
}

// Whether the cell of situation row and request column runs in this pass.
bool CellRuns(std::size_t row, std::size_t column)
{
    if (qEnvironmentVariable("KWVD_TERMINATION_TABLE") == QStringLiteral("full"))
        return true;
    const auto seed = static_cast<std::size_t>(qEnvironmentVariableIntValue("KWVD_TERMINATION_SEED"));
    return (row + seed) % std::size(kTerminationSignals) == column;
}

TEST_P(TerminationRequestWithWindows, EndsTheProgramAndKeepsOnlyWhatTheUserChanged)
{
    const auto& [situation, request] = GetParam();
    if (!CellRuns(IndexByName(kSituations, situation.name), IndexByName(kTerminationSignals, request.name)))
        GTEST_SKIP() << "another request's cell in this pass; KWVD_TERMINATION_TABLE=full runs it";
    const QString document = InFolder(QStringLiteral("sample.wvd"));
    ASSERT_TRUE(QFile::copy(kSample, document));
    // Without its logo the sample asks about the missing file as it opens.
    if (situation.start != Start::MissingFileChooser) {
        ASSERT_TRUE(QFile::copy(kLogo, InFolder(QStringLiteral("acmelogo.png"))));
    }
    if (situation.start == Start::PropertiesRestored) {
        ASSERT_NO_FATAL_FAILURE(LeavePropertiesShown());
    }
    const QByteArray userFile = Digest(document);

    DesignerProcess designer;
    // Apart: standard error is checked for what could not be kept.
    designer.setProcessChannelMode(QProcess::SeparateChannels);
    {
        // The child takes the limit with it; the test's own writes do not.
        std::optional<FileSizeLimitScope> fullDisk;
        if (situation.diskFull)
            fullDisk.emplace(kFullDiskBytes);
        ASSERT_TRUE(designer.Start({document}));
    }
    const qint64 pid = designer.processId();
    QByteArray errors;
    const auto output = [&designer, &errors] {
        errors += designer.readAllStandardError();
        return (designer.readAllStandardOutput() + errors).toStdString();
    };

    if (situation.start == Start::MissingFileChooser) {
        // The question first, then Browse (its first choice, focused) opens
        // the chooser over it.
        QStringList question;
        QElapsedTimer waited;
        waited.start();
        while (question.isEmpty() && designer.state() == QProcess::Running && waited.elapsed() < kStartBoundMs) {
            for (const QString& window : VisibleWindowsOf(pid, QStringLiteral(".")))
                if (IsDialogWindow(window))
                    question << window;
            designer.waitForFinished(50);
        }
        ASSERT_FALSE(question.isEmpty()) << "no question came up; " << output();
        ASSERT_TRUE(
            QTest::qWaitFor([] { return ActiveWindowTitle() == QStringLiteral("Missing file"); }, kStartBoundMs))
            << ActiveWindowTitle().toStdString();
        ASSERT_TRUE(SendKeys({QStringLiteral("Return")}));
        ASSERT_TRUE(QTest::qWaitFor(
            [pid, &question] {
                const QStringList now = VisibleWindowsOf(pid, QStringLiteral("."));
                return std::any_of(now.begin(), now.end(),
                                   [&question](const QString& w) { return !question.contains(w); });
            },
            kStartBoundMs))
            << "Browse opened no chooser; " << output();
    } else {
        ASSERT_FALSE(WaitForWindowTitled(kMainTitle, kStartBoundMs).isEmpty()) << output();
        ASSERT_TRUE(QTest::qWaitFor([] { return ActiveWindowTitle().contains(QStringLiteral("KWVD Designer")); },
                                    kStartBoundMs));
    }
    if (situation.unsaved) {
        // Delete is offered once the frame has seen the selection: pressed
        // again until it is taken, as a user would.
        bool marked = false;
        QElapsedTimer trying;
        trying.start();
        while (!marked && trying.elapsed() < kStartBoundMs) {
            ASSERT_TRUE(SendKeys({QStringLiteral("ctrl+a"), QStringLiteral("Delete")}));
            marked = !WaitForWindowTitled(QStringLiteral("sample.wvd * - KWVD Designer"), 1000).isEmpty();
        }
        ASSERT_TRUE(marked) << "the change never marked the document; " << output();
    }
    if (situation.start == Start::PropertiesRestored) {
        ASSERT_FALSE(WaitForWindowTitled(QStringLiteral("Properties"), kStartBoundMs).isEmpty())
            << "the Properties window was not put back; " << output();
    }
    if (situation.opensBy != nullptr) {
        // Pressed again until the window comes, as a user would when a menu
        // opened too late for the keys after it.
        bool shown = false;
        QElapsedTimer trying;
        trying.start();
        while (!shown && trying.elapsed() < kStartBoundMs) {
            ASSERT_TRUE(SendKeys(QString::fromLatin1(situation.opensBy).split(u' ')));
            shown = !WaitForWindowTitled(QString::fromLatin1(situation.opened), 3000).isEmpty();
        }
        ASSERT_TRUE(shown) << situation.opensBy << " did not open " << situation.opened << "; " << output();
    }
    const QStringList before = VisibleWindowsOf(pid, QStringLiteral("."));

    SendRequests(pid, request.sent);
    // No window comes up after the request: nothing waits for an answer.
    const QSet<QString> cameUp = WindowsUntilItEnds(designer, before, kEndBoundMs);
    ASSERT_EQ(designer.state(), QProcess::NotRunning) << "the designer went on after the request; " << output();
    const std::string said = output();
    EXPECT_TRUE(cameUp.isEmpty()) << "windows came up after the request: "
                                  << QStringList(cameUp.values()).join(u' ').toStdString();
    EXPECT_EQ(designer.exitStatus(), QProcess::NormalExit) << said;
    EXPECT_EQ(Digest(document), userFile) << "the user's file was written";

    const std::vector<RecoveryCopies::Kept> listed = RecoveryCopies::Listed();
    const QStringList copies =
        QDir(folder).entryList({QStringLiteral("*.recovered*")}, QDir::Files)
        + QDir(RecoveryCopies::DataFolder()).entryList({QStringLiteral("*.recovered*")}, QDir::Files);
    if (situation.diskFull) {
        // Nothing kept, and said so: the end is a failure, not a silence.
        EXPECT_EQ(designer.exitCode(), 1) << said;
        EXPECT_TRUE(QString::fromUtf8(errors).contains(QStringLiteral("could not be kept"))) << said;
        EXPECT_TRUE(QString::fromUtf8(errors).contains(folder)) << "the folders tried are not named; " << said;
        EXPECT_TRUE(listed.empty()) << listed.front().copy.toStdString();
        return;
    }
    EXPECT_EQ(designer.exitCode(), 0) << said;
    if (!situation.unsaved) {
        EXPECT_TRUE(listed.empty()) << "a copy of a document nobody changed: " << listed.front().copy.toStdString();
        EXPECT_TRUE(copies.isEmpty()) << copies.join(u' ').toStdString();
        return;
    }
    ASSERT_EQ(listed.size(), 1u) << said;
    EXPECT_EQ(listed.front().copy, InFolder(QStringLiteral("sample.recovered.wvd")));
    EXPECT_EQ(listed.front().document, document);
    EXPECT_NE(Digest(listed.front().copy), userFile);
}

INSTANTIATE_TEST_SUITE_P(Designer, TerminationRequestWithWindows,
                         ::testing::Combine(::testing::ValuesIn(kSituations), ::testing::ValuesIn(kTerminationSignals)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

} // namespace
