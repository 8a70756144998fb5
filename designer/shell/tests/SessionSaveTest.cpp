// Before a logout the desktop session asks the designer to save; the logout
// may still be cancelled. What the exit keeps is written (the preferences,
// the recent files, the window's bars and places) and the program goes on
// with its window and its document.

#include "designer/preferences/Preferences.h"
#include "designer/shell/LayoutSlots.h"
#include "designer/shell/RecentFileList.h"
#include "designer/shell/tests/ProgramTestFixture.h"
#include "platform/registry/RegistryStore.h"
#include "tests/support/SessionSaveRequest.h"

#include <QDir>
#include <QFileInfo>

namespace {

class SessionSaveTest : public ProgramTest
{};

QStringList StoredRecentFiles()
{
    CRecentFileList stored;
    stored.ReadList();
    return stored.Paths();
}

std::optional<QByteArray> StoredWindowGeometry(const CMainFrame& frame)
{
    const auto section = OpenStateSection(frame.GetStateSection(), false);
    return section ? kwvd::RegistryStore::Instance().ReadBinary(*section, u"WindowGeometry") : std::nullopt;
}

TEST_F(SessionSaveTest, WritesWhatTheExitKeepsAndTheProgramGoesOn)
{
    ASSERT_NO_FATAL_FAILURE(StartProgram({}, QSize(1100, 700), QStringLiteral(KWVD_MERROW2_STUB_DIR)));
    const QString kept = QDir::cleanPath(env.folder.filePath(QStringLiteral("kept.wvd")));
    app->RecentFiles().Add(kept);
    const QString documents = env.folder.filePath(QStringLiteral("documents"));
    ASSERT_TRUE(QDir().mkpath(documents));
    app->GetPreferences().DefaultDocDirectory = documents;
    frame->resize(900, 640);
    ASSERT_FALSE(StoredRecentFiles().contains(kept)) << "written before the request";
    ASSERT_FALSE(StoredWindowGeometry(*frame).has_value()) << "written before the request";

    EXPECT_TRUE(RequestSessionSaveInRunningLoop()) << "the request ended the program";

    EXPECT_EQ(StoredRecentFiles().value(0), kept);
    CPreferences stored;
    stored.LoadPreferences();
    EXPECT_EQ(stored.DefaultDocDirectory, documents);
    EXPECT_EQ(StoredWindowGeometry(*frame), std::optional(frame->saveGeometry()));

    // Still running: the same window, shown, over the same document.
    EXPECT_EQ(app->GetMainFrame(), frame);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(app->GetDocument(), doc);
    EXPECT_TRUE(env.MessageTexts().isEmpty()) << env.MessageTexts().join(u'|').toStdString();
}

} // namespace
