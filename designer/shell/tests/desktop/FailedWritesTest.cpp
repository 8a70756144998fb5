// Writes that fail under the designer as a process of its own: a file size
// limit (which holds for the superuser too), its document's folder gone, a
// settings store that cannot be replaced. Each write says that it failed, the
// program goes on or ends as it was asked, the user's file stays as it was,
// and nothing half written is left under a name of its own or as a hidden
// temporary.

#include "designer/shell/RecoveryCopies.h"
#include "designer/shell/tests/desktop/TerminationSupport.h"
#include "platform/registry/RegistryStore.h"
#include "tests/support/DesktopLane.h"
#include "tests/support/ProgramRequests.h"
#include "tests/support/RowNames.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <csignal>
#include <ostream>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

using namespace termination_support;

enum class Failure {
    FileSizeLimit,
    FolderGone,
    StoreUnwritable,
};

struct FailureRow
{
    const char* name;
    Failure failure;
};

void PrintTo(const FailureRow& row, std::ostream* os)
{
    *os << row.name;
}

// Caps the size of the files pid may write; RLIM_INFINITY lifts the cap.
bool LimitFileSize(qint64 pid, rlim_t bytes)
{
    struct rlimit limit
    {};
    if (::prlimit(static_cast<pid_t>(pid), RLIMIT_FSIZE, nullptr, &limit) != 0)
        return false;
    limit.rlim_cur = bytes;
    return ::prlimit(static_cast<pid_t>(pid), RLIMIT_FSIZE, &limit, nullptr) == 0;
}

// The files under folder, hidden ones too, whose names match pattern.
QStringList FilesUnder(const QString& folder, const QString& pattern)
{
    QStringList found;
    QDirIterator it(folder, {pattern}, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        found << it.next();
    return found;
}

class FailedWrite : public TerminationTable<FailureRow>
{
protected:
    void TearDown() override
    {
        if (designer.state() != QProcess::NotRunning) {
            designer.kill();
            designer.waitForFinished();
        }
    }

    // The designer on a copy of the sample, its main window up and the
    // document changed and not saved. It takes the default of a write past
    // a size limit, whatever this program does with it.
    void StartWithUnsavedChange()
    {
        document = InFolder(QStringLiteral("sample.wvd"));
        ASSERT_TRUE(QFile::copy(kSample, document));
        ASSERT_TRUE(QFile::copy(kLogo, InFolder(QStringLiteral("acmelogo.png"))));
        userFile = Digest(document);
        designer.setProcessEnvironment(environment);
        designer.setChildProcessModifier([] { ::signal(SIGXFSZ, SIG_DFL); });
        ASSERT_TRUE(designer.Start({document}));
        pid = designer.processId();
        ASSERT_NO_FATAL_FAILURE(DeleteEverythingUnsaved(pid)) << Output();
    }

    std::string Output() { return designer.Output(); }

    // A dialog window of the designer's that is not among before, once one
    // comes up; empty when none did within the bound or the program ended.
    QString WaitForNewDialog(const QStringList& before)
    {
        QElapsedTimer waited;
        waited.start();
        while (designer.state() == QProcess::Running && waited.elapsed() < kStartBoundMs) {
            for (const QString& window : VisibleWindowsOf(pid, QStringLiteral(".")))
                if (!before.contains(window) && IsDialogWindow(window))
                    return window;
            designer.waitForFinished(50);
        }
        return {};
    }

    void Inflict(Failure failure)
    {
        switch (failure) {
        case Failure::FileSizeLimit:
            ASSERT_TRUE(LimitFileSize(pid, 64));
            break;
        case Failure::FolderGone:
            // A file where the folder was: nothing can make it again.
            ASSERT_TRUE(QDir().rename(folder, folder + QStringLiteral(".gone")));
            document = folder + QStringLiteral(".gone/sample.wvd");
            {
                QFile inTheWay(folder);
                ASSERT_TRUE(inTheWay.open(QIODevice::WriteOnly));
            }
            break;
        case Failure::StoreUnwritable: {
            // The store's temporary name taken by a folder: its file stays
            // readable and cannot be replaced.
            const QString store =
                kwvd::RegistryStore::Instance().FilePath(kwvd::RegistryRoot::CurrentUser) + QStringLiteral(".tmp");
            ASSERT_TRUE(QDir().mkpath(store));
            break;
        }
        }
    }

    void Lift(Failure failure)
    {
        if (failure == Failure::FileSizeLimit) {
            ASSERT_TRUE(LimitFileSize(pid, RLIM_INFINITY));
        } else if (failure == Failure::FolderGone) {
            ASSERT_TRUE(QFile::remove(folder));
            ASSERT_TRUE(QDir().rename(folder + QStringLiteral(".gone"), folder));
            document = InFolder(QStringLiteral("sample.wvd"));
        }
    }

    // Sends SIGTERM and waits for the end.
    void Terminate()
    {
        SendRequests(pid, {SIGTERM});
        ASSERT_TRUE(designer.waitForFinished(kEndBoundMs)) << "the designer went on after the request";
        ASSERT_EQ(designer.exitStatus(), QProcess::NormalExit)
            << "ended by a signal (" << designer.exitCode() << "); " << Output();
    }

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    DesignerProcess designer;
    qint64 pid = 0;
    QString document;
    QByteArray userFile;
};

class SaveThatFails : public FailedWrite
{};

TEST_P(SaveThatFails, SaysSoKeepsTheFileAndLeavesNoTemporary)
{
    const Failure failure = GetParam().failure;
    ASSERT_NO_FATAL_FAILURE(StartWithUnsavedChange());
    const QStringList main = VisibleWindowsOf(pid, QStringLiteral("."));
    ASSERT_NO_FATAL_FAILURE(Inflict(failure));

    ASSERT_TRUE(SendKeys({QStringLiteral("ctrl+s")}));
    const QString box = WaitForNewDialog(main);
    ASSERT_EQ(designer.state(), QProcess::Running)
        << "the save ended the program (status " << designer.exitCode() << "); " << Output();
    EXPECT_FALSE(box.isEmpty()) << "no box said the save failed";
    EXPECT_EQ(Digest(document), userFile) << "the user's file was written";
    EXPECT_EQ(FilesUnder(env.folder.path(), QStringLiteral("*.tmp")), QStringList());

    // The change was not lost: once the failure is gone, a request to end
    // keeps it.
    ASSERT_NO_FATAL_FAILURE(Lift(failure));
    ASSERT_NO_FATAL_FAILURE(Terminate());
    EXPECT_EQ(designer.exitCode(), 0) << Output();
    const std::vector<RecoveryCopies::Kept> listed = RecoveryCopies::Listed();
    ASSERT_EQ(listed.size(), 1u) << Output();
    EXPECT_EQ(listed.front().copy, InFolder(QStringLiteral("sample.recovered.wvd")));
}

const FailureRow kSaveFailures[] = {
    {"FileSizeLimit", Failure::FileSizeLimit},
    {"FolderGone", Failure::FolderGone},
};

INSTANTIATE_TEST_SUITE_P(Designer, SaveThatFails, ::testing::ValuesIn(kSaveFailures), NamedByRow);

// The export to the host writes its files into a folder of its own under
// the temporary folder: a failure there says so and leaves nothing behind.
TEST_F(FailedWrite, ExportToTheHostUnderASizeLimitSaysSoAndLeavesNoFiles)
{
    const QString temporary = InFolder(QStringLiteral("tmp"));
    ASSERT_TRUE(QDir().mkpath(temporary));
    environment.insert(QStringLiteral("TMPDIR"), temporary);
    // Else Qt makes its runtime folder in the temporary one.
    const QString runtime = InFolder(QStringLiteral("runtime"));
    ASSERT_TRUE(QDir().mkpath(runtime));
    ASSERT_TRUE(QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    {
        kwvd::RegistryStore& store = kwvd::RegistryStore::Instance();
        const auto key =
            store.CreateKey(HKEY_CURRENT_USER, kwvd::ApplicationKeyPath(u"KWVD Designer") + QStringLiteral("\\AS400"));
        ASSERT_TRUE(key);
        ASSERT_EQ(store.WriteValue(*key, u"ExportUsingSockets", kwvd::RegistryValue::Number(1)),
                  kwvd::RegistryStatus::Ok);
    }
    ASSERT_NO_FATAL_FAILURE(StartWithUnsavedChange());
    QStringList shown = VisibleWindowsOf(pid, QStringLiteral("."));
    ASSERT_NO_FATAL_FAILURE(Inflict(Failure::FileSizeLimit));

    ASSERT_TRUE(SendKeys({QStringLiteral("ctrl+e")}));
    const QString exportDialog = WaitForNewDialog(shown);
    ASSERT_FALSE(exportDialog.isEmpty()) << "no export dialog came up; " << Output();
    shown << exportDialog;
    ASSERT_TRUE(ActivateWindowAsUser(exportDialog));
    ASSERT_TRUE(SendKeys({QStringLiteral("Return")}));
    const QString box = WaitForNewDialog(shown);
    ASSERT_EQ(designer.state(), QProcess::Running)
        << "the export ended the program (status " << designer.exitCode() << "); " << Output();
    EXPECT_FALSE(box.isEmpty()) << "no box said the export failed";

    // The request to end closes the box and the dialog; the export's folder
    // goes as they close.
    ASSERT_NO_FATAL_FAILURE(Lift(Failure::FileSizeLimit));
    ASSERT_NO_FATAL_FAILURE(Terminate());
    EXPECT_EQ(designer.exitCode(), 0) << Output();
    EXPECT_EQ(QDir(temporary).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              QStringList());
    EXPECT_EQ(Digest(document), userFile) << "the user's file was written";
}

class TerminationWithAFailedWrite : public FailedWrite
{};

TEST_P(TerminationWithAFailedWrite, KeepsWhatCanBeKeptAndNamesWhatCannot)
{
    const Failure failure = GetParam().failure;
    ASSERT_NO_FATAL_FAILURE(StartWithUnsavedChange());
    ASSERT_NO_FATAL_FAILURE(Inflict(failure));
    ASSERT_NO_FATAL_FAILURE(Terminate());
    const QString output = QString::fromStdString(Output());
    EXPECT_EQ(Digest(document), userFile) << "the user's file was written";
    EXPECT_EQ(FilesUnder(env.folder.path(), QStringLiteral("*.tmp")), QStringList());
    const QString beside = QFileInfo(document).absoluteDir().filePath(QStringLiteral("sample.recovered.wvd"));
    const QString inDataFolder = QDir(RecoveryCopies::DataFolder()).filePath(QStringLiteral("sample.recovered.wvd"));
    const std::vector<RecoveryCopies::Kept> listed = RecoveryCopies::Listed();

    switch (failure) {
    case Failure::FileSizeLimit:
        // Nowhere can a copy be written: said, and ended as a failure, with
        // no empty or partial copy under a copy's name.
        EXPECT_EQ(designer.exitCode(), 1) << output.toStdString();
        EXPECT_TRUE(output.contains(QStringLiteral("could not be kept"))) << output.toStdString();
        EXPECT_EQ(FilesUnder(env.folder.path(), QStringLiteral("*.recovered*.wvd")), QStringList());
        EXPECT_TRUE(listed.empty());
        // The exit's settings met the same limit.
        EXPECT_TRUE(output.contains(QStringLiteral("The settings could not be saved"))) << output.toStdString();
        break;
    case Failure::FolderGone:
        EXPECT_EQ(designer.exitCode(), 0) << output.toStdString();
        ASSERT_EQ(listed.size(), 1u) << output.toStdString();
        EXPECT_EQ(listed.front().copy, inDataFolder);
        EXPECT_FALSE(Digest(inDataFolder).isEmpty());
        break;
    case Failure::StoreUnwritable:
        // The copy is there but no start would offer it: the end says where
        // it is, as when none could be kept, and the settings lost with it.
        EXPECT_EQ(designer.exitCode(), 1) << output.toStdString();
        EXPECT_TRUE(listed.empty());
        EXPECT_FALSE(Digest(beside).isEmpty());
        EXPECT_TRUE(output.contains(QDir::toNativeSeparators(beside))) << output.toStdString();
        EXPECT_TRUE(output.contains(QStringLiteral("will not offer"))) << output.toStdString();
        EXPECT_TRUE(output.contains(QStringLiteral("The settings could not be saved"))) << output.toStdString();
        break;
    }
}

const FailureRow kTerminationFailures[] = {
    {"FileSizeLimit", Failure::FileSizeLimit},
    {"FolderGone", Failure::FolderGone},
    {"StoreUnwritable", Failure::StoreUnwritable},
};

INSTANTIATE_TEST_SUITE_P(Designer, TerminationWithAFailedWrite, ::testing::ValuesIn(kTerminationFailures), NamedByRow);

} // namespace
