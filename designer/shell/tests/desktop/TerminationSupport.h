#pragma once
// What the termination tables share: the sample they start on, the
// bounds a start and an end get, and the fixture a row starts from.

#include "designer/shell/tests/AppTestEnvironment.h"
#include "tests/support/DesktopLane.h"
#include "tests/support/ScopedEnvironment.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <string>

namespace termination_support {

inline const QString kSample = QStringLiteral(KWVD_SOURCE_DIR "/samples/sample.wvd");
inline const QString kLogo = QStringLiteral(KWVD_SOURCE_DIR "/samples/acmelogo.png");
// Bounds for a loaded machine, where a start or an end may take long; a
// program that goes on waits out the end's bound.
inline constexpr int kStartBoundMs = 60000;
inline constexpr int kEndBoundMs = 60000;

// The file's bytes as a digest; empty when it cannot be read.
inline QByteArray Digest(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256)
                                          : QByteArray();
}

// The user's change, not saved, in the designer pid: every element selected
// and deleted by keys, which reach its frame wherever the lane's screen puts
// it.
inline void DeleteEverythingUnsaved(qint64 pid)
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

// The designer as the user starts it, its output merged; killed when the
// row ends before it did.
class DesignerProcess : public QProcess
{
public:
    DesignerProcess() { setProcessChannelMode(QProcess::MergedChannels); }
    DesignerProcess(const DesignerProcess&) = delete;
    DesignerProcess& operator=(const DesignerProcess&) = delete;
    ~DesignerProcess() override
    {
        if (state() != QProcess::NotRunning) {
            kill();
            waitForFinished();
        }
    }

    // Started with /NoSplash and the arguments; false when it did not start.
    bool Start(const QStringList& arguments)
    {
        // Another build's program may be put under the same table by hand.
        start(qEnvironmentVariable("KWVD_DESIGNER_UNDER_TEST", QStringLiteral(KWVD_DESIGNER_PROGRAM)),
              QStringList{QStringLiteral("/NoSplash")} + arguments);
        return waitForStarted(10000);
    }

    // What it wrote since last asked.
    std::string Output() { return readAll().toStdString(); }
};

// A row's fixture: the tests' environment and a work folder of its own.
template <class Param>
class TerminationTable : public ::testing::TestWithParam<Param>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(InDesktopLane()) << "run through tests/desktop/run-in-desktop";
        folder = QDir(env.folder.path()).filePath(QStringLiteral("work"));
        ASSERT_TRUE(QDir().mkpath(folder));
    }

    QString InFolder(const QString& name) const { return QDir(folder).filePath(name); }

    AppTestEnvironment env;
    // The program finds the tests' host access library and asks nothing
    // about it.
    ScopedEnv library{"KWVD_LIBRARY_PATH", KWVD_MERROW2_STUB_DIR};
    QString folder;
};

} // namespace termination_support
