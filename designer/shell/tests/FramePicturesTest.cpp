// The pictures of the designer's commands in the frame, under no icon theme,
// under Adwaita and at 16 colours: every button and every command of the
// picture table has one, no enabled picture is its disabled one, the
// element tools can be told apart, and each button shows its picture in the
// bars, saved as pictures under build/screenshots/toolbars.

#include "designer/commands/CommandIds.h"
#include "designer/commands/DesignerPictures.h"
#include "designer/shell/MainFrame.h"
#include "designer/shell/WVDDesignerApp.h"
#include "designer/shell/tests/AppTestEnvironment.h"
#include "platform/app/CommandRouter.h"
#include "tests/support/CommandPictureLooks.h"
#include "tests/support/WindowPicture.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QImage>
#include <QTest>
#include <QToolBar>

#include <map>

namespace {

QImage At16(const QIcon& icon)
{
    return icon.pixmap(16).toImage().convertToFormat(QImage::Format_ARGB32);
}

class FramePictures : public ::testing::TestWithParam<PictureLook>
{
protected:
    void SetUp() override
    {
        look.emplace(GetParam());
        if (!look->Available())
            GTEST_SKIP() << "the Adwaita icon theme is not installed (scripts/install-deps installs it)";
        StartDesigner();
    }
    void StartDesigner()
    {
        CWVDDesignerApp::Environment quiet;
        quiet.serverLibraryFolders = QStringList{QStringLiteral(KWVD_MERROW2_STUB_DIR)};
        app = std::make_unique<CWVDDesignerApp>(quiet);
        ASSERT_TRUE(app->InitInstance({QStringLiteral("/NoSplash")}));
        frame = app->GetMainFrame();
        ASSERT_NE(frame, nullptr);
    }
    void TearDown() override
    {
        if (app)
            app->ExitInstance();
        app.reset();
        look.reset();
    }

    std::vector<QToolBar*> Bars() const
    {
        std::vector<QToolBar*> bars{frame->GetStandardBar(), frame->GetToolsBar()};
        if (auto* explorer = frame->findChild<QToolBar*>(QStringLiteral("ExplorerToolBar")))
            bars.push_back(explorer);
        return bars;
    }

    AppTestEnvironment env;
    std::optional<PictureLookScope> look;
    std::unique_ptr<CWVDDesignerApp> app;
    CMainFrame* frame = nullptr;
};

TEST_P(FramePictures, EveryButtonHasAPictureOfTheTable)
{
    int buttons = 0;
    for (const QToolBar* bar : Bars()) {
        for (QAction* action : bar->actions()) {
            if (action->isSeparator())
                continue;
            const UINT id = action->data().isValid() ? action->data().toUInt() : CommandIdOf(action);
            const auto row = std::find_if(std::begin(kDesignerPictures), std::end(kDesignerPictures),
                                          [id](const CommandPicture& entry) { return entry.command == id; });
            EXPECT_NE(row, std::end(kDesignerPictures)) << "button " << id << " has no row";
            const std::vector<std::string> faults = PictureFaults(action->icon());
            EXPECT_TRUE(faults.empty()) << "button " << id << ": " << Describe(faults);
            ++buttons;
        }
    }
    EXPECT_GE(buttons, 16 + 15) << "the Standard and the Tools bar at least";
}

TEST_P(FramePictures, EveryCommandOfTheTableHasItsPictureInTheMenus)
{
    for (const CommandPicture& row : kDesignerPictures) {
        // The explorer pane's own commands are on its bar only.
        QAction* action = frame->GetAction(row.command);
        const QIcon icon =
            action != nullptr ? action->icon() : CommandIcon(kDesignerPictures, row.command, ScreenPictureColours());
        const std::vector<std::string> faults = PictureFaults(icon);
        EXPECT_TRUE(faults.empty()) << row.svg << ": " << Describe(faults);
    }
}

TEST_P(FramePictures, TheElementToolsLookDifferent)
{
    std::map<UINT, QImage> seen;
    for (UINT tool = ID_TOOL_FIRST; tool <= ID_TOOL_LAST; ++tool) {
        const QImage image = At16(frame->GetAction(tool)->icon());
        for (const auto& [other, picture] : seen)
            EXPECT_NE(image, picture) << tool << " looks like " << other;
        seen.emplace(tool, image);
    }
}

// The pictures are made once, in the colours of the look the program starts
// in; a look of other colours makes them again.
TEST_P(FramePictures, FollowTheSavedLookFromTheStartAndALaterSwitch)
{
    const auto expectColours = [this](BOOL highColour, const char* when) {
        for (const CommandPicture& row : kDesignerPictures) {
            if (const QAction* action = frame->GetAction(row.command)) {
                EXPECT_EQ(At16(action->icon()),
                          At16(CommandIcon(kDesignerPictures, row.command, DesignerPictureColours(highColour))))
                    << row.svg << " " << when;
            }
        }
    };
    frame->SetApplicationLook(ID_VIEW_APPLOOK_WIN_2000);
    app->ExitInstance();
    // One program at a time: the application is a single instance.
    app.reset();
    ASSERT_NO_FATAL_FAILURE(StartDesigner());
    ASSERT_EQ(frame->GetApplicationLook(), ID_VIEW_APPLOOK_WIN_2000);
    expectColours(FALSE, "at the start");

    ASSERT_TRUE(frame->ExecuteCommand(ID_VIEW_APPLOOK_OFF_2007_BLUE));
    expectColours(TRUE, "after the switch");
    ASSERT_TRUE(frame->ExecuteCommand(ID_VIEW_APPLOOK_WIN_2000));
    expectColours(FALSE, "after the switch back");
}

// Each button of the bars shows its command's picture, in the state the
// command is in, where the button stands; the bars saved to look at.
TEST_P(FramePictures, ScreenshotOfTheBars)
{
    frame->resize(1000, 400);
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
    int seen = 0;
    for (QToolBar* bar : Bars()) {
        const QImage shot = bar->grab().toImage();
        ASSERT_FALSE(shot.isNull());
        for (QAction* action : bar->actions()) {
            QWidget* button = bar->widgetForAction(action);
            if (action->isSeparator() || button == nullptr || !button->isVisibleTo(bar))
                continue;
            const QIcon::Mode mode = action->isEnabled() ? QIcon::Normal : QIcon::Disabled;
            const QIcon::State state = action->isChecked() ? QIcon::On : QIcon::Off;
            const QImage picture = action->icon().pixmap(bar->iconSize(), mode, state).toImage();
            EXPECT_TRUE(HoldsPicture(shot, PlaceInWindow(button, bar), picture))
                << bar->objectName().toStdString() << ": " << action->text().toStdString();
            ++seen;
        }
    }
    EXPECT_GE(seen, 16 + 15) << "the Standard and the Tools bar at least";
    EXPECT_TRUE(SaveToolBarsPicture(Bars(), QStringLiteral("designer-") + QString::fromLatin1(LookName(GetParam()))));
}

TEST(DesignerPictures, KeepToSixteenColoursWhereAsked)
{
    const std::vector<std::string> faults = SixteenColourFaults();
    EXPECT_TRUE(faults.empty()) << Describe(faults);
}

INSTANTIATE_TEST_SUITE_P(Looks, FramePictures, ::testing::ValuesIn(kPictureLooks),
                         [](const auto& info) { return std::string(LookName(info.param)); });

class FrameLooks : public FramePictures
{};

TEST_P(FrameLooks, AdwaitasStrongPicturesAreTakenAndItsPaleOnesAreOurs)
{
    // The legacy Open and Send of Adwaita are as pale as a greyed button.
    for (const UINT id : {ID_FILE_SAVE, ID_EDIT_CUT, ID_EDIT_PASTE, ID_FILE_PRINT})
        EXPECT_FALSE(frame->GetAction(id)->icon().name().isEmpty()) << id;
    for (const UINT id : {ID_FILE_OPEN, ID_FILE_EXPORT_WVD, ID_EDIT_COPY, ID_TOOL_LOOP})
        EXPECT_TRUE(frame->GetAction(id)->icon().name().isEmpty()) << id;

    // The Windows 2000 look takes the 16-colour set, whatever the theme.
    frame->SetApplicationLook(ID_VIEW_APPLOOK_WIN_2000);
    for (const UINT id : {ID_FILE_SAVE, ID_TOOL_LOOP}) {
        const QIcon icon = frame->GetAction(id)->icon();
        EXPECT_TRUE(icon.name().isEmpty()) << id;
        EXPECT_EQ(At16(icon), At16(CommandIcon(kDesignerPictures, id, PictureColours::Sixteen))) << id;
        EXPECT_NE(At16(icon), At16(CommandIcon(kDesignerPictures, id, PictureColours::Full))) << id;
    }
}

INSTANTIATE_TEST_SUITE_P(Adwaita, FrameLooks, ::testing::Values(PictureLook::Adwaita),
                         [](const auto& info) { return std::string(LookName(info.param)); });

} // namespace
