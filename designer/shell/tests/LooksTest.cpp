#include "designer/shell/Looks.h"
#include "designer/shell/LayoutSlots.h"
#include "designer/shell/ShellResources.h"
#include "designer/shell/tests/FrameTestFixture.h"
#include "platform/app/ProgramStyle.h"
#include "platform/registry/RegistryStore.h"

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QStyle>

TEST(Looks, BitmapsAndDockingFollowLookAndScreenDepth)
{
    struct Case
    {
        const char* name;
        UINT look;
        int depth;
        BOOL highColour;
        BOOL smartDocking;
    };
    const Case cases[] = {
        {"Windows 2000 high colour", ID_VIEW_APPLOOK_WIN_2000, 32, FALSE, FALSE},
        {"Office XP", ID_VIEW_APPLOOK_OFF_XP, 32, TRUE, FALSE},
        {"Windows XP", ID_VIEW_APPLOOK_WIN_XP, 24, TRUE, FALSE},
        {"Office 2003", ID_VIEW_APPLOOK_OFF_2003, 16, TRUE, TRUE},
        {"VS 2005", ID_VIEW_APPLOOK_VS_2005, 32, TRUE, TRUE},
        {"Blue", ID_VIEW_APPLOOK_OFF_2007_BLUE, 32, TRUE, TRUE},
        {"Aqua on 8 bits", ID_VIEW_APPLOOK_OFF_2007_AQUA, 8, FALSE, TRUE},
        {"unknown stored value", 12345, 32, TRUE, TRUE},
    };
    for (const Case& c : cases) {
        const LookChoice choice = ChooseLook(c.look, c.depth);
        EXPECT_EQ(choice.highColourIcons, c.highColour) << c.name;
        EXPECT_EQ(choice.smartDocking, c.smartDocking) << c.name;
        EXPECT_EQ(choice.toolsBitmap, c.highColour ? IDR_TOOLS_HC : IDR_TOOLS) << c.name;
        EXPECT_EQ(choice.standardBitmap, c.highColour ? IDR_STANDARD_HC : IDR_MAINFRAME) << c.name;
    }
}

TEST(Looks, ContrastRatioOfKnownPairs)
{
    EXPECT_NEAR(ContrastRatio(Qt::white, Qt::black), 21.0, 0.01);
    EXPECT_NEAR(ContrastRatio(Qt::black, Qt::white), 21.0, 0.01);
    EXPECT_NEAR(ContrastRatio(QColor(255, 213, 140), QColor(255, 213, 140)), 1.0, 1e-9);
    // White on the 2007 looks' pale orange: far below what text needs.
    EXPECT_LT(ContrastRatio(Qt::white, QColor(255, 213, 140)), 1.6);
}

// Text on a highlight (the selected row, the chosen list entry) must be
// readable in every look: at least the 4.5 that ordinary text needs.
TEST(Looks, HighlightedTextReadsOnTheHighlightInEveryLook)
{
    const struct
    {
        const char* name;
        UINT look;
    } looks[] = {
        {"Windows 2000", ID_VIEW_APPLOOK_WIN_2000}, {"Office XP", ID_VIEW_APPLOOK_OFF_XP},
        {"Windows XP", ID_VIEW_APPLOOK_WIN_XP},     {"Office 2003", ID_VIEW_APPLOOK_OFF_2003},
        {"VS 2005", ID_VIEW_APPLOOK_VS_2005},       {"Blue", ID_VIEW_APPLOOK_OFF_2007_BLUE},
        {"Black", ID_VIEW_APPLOOK_OFF_2007_BLACK},  {"Silver", ID_VIEW_APPLOOK_OFF_2007_SILVER},
        {"Aqua", ID_VIEW_APPLOOK_OFF_2007_AQUA},
    };
    for (const auto& look : looks) {
        const QPalette palette = LookPalette(look.look);
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
            const double ratio = ContrastRatio(palette.color(group, QPalette::Highlight),
                                               palette.color(group, QPalette::HighlightedText));
            EXPECT_GE(ratio, 4.5) << look.name << " group " << int(group);
        }
    }
}

TEST_F(FrameTest, LookCommandIsStoredAndCheckedAsRadio)
{
    MakeFrame();
    frame->SetScreenDepthForTest(32);
    EXPECT_EQ(frame->GetApplicationLook(), DEFAULT_APPLICATION_LOOK);
    ASSERT_TRUE(frame->ExecuteCommand(ID_VIEW_APPLOOK_WIN_2000));
    EXPECT_EQ(frame->ToolsBitmapId(), IDR_TOOLS);
    EXPECT_EQ(frame->StandardBitmapId(), IDR_MAINFRAME);
    EXPECT_TRUE(frame->GetAction(ID_VIEW_APPLOOK_WIN_2000)->isChecked());
    EXPECT_FALSE(frame->GetAction(ID_VIEW_APPLOOK_OFF_2007_BLUE)->isChecked());

    const auto key = OpenStateSection(QStringLiteral("Workspace"), false);
    ASSERT_TRUE(key);
    EXPECT_EQ(kwvd::RegistryStore::Instance().ReadNumber(*key, u"ApplicationLook").value_or(0),
              ID_VIEW_APPLOOK_WIN_2000);

    ASSERT_TRUE(frame->ExecuteCommand(ID_VIEW_APPLOOK_OFF_2007_SILVER));
    EXPECT_EQ(frame->ToolsBitmapId(), IDR_TOOLS_HC);
    EXPECT_EQ(frame->StandardBitmapId(), IDR_STANDARD_HC);

    // A new frame starts in the stored look.
    frame.reset();
    MakeFrame();
    EXPECT_EQ(frame->GetApplicationLook(), ID_VIEW_APPLOOK_OFF_2007_SILVER);
}

// A look already in place is not set again: a new style or palette would
// polish every window once more. Another look changes both.
TEST(Looks, StyleAndPaletteKeptWhenTheLookIsUnchanged)
{
    EnsureQtApplication<QApplication>();
    ApplyLookStyle(ID_VIEW_APPLOOK_OFF_2007_BLUE, QStringLiteral("Fusion"));
    // A replaced style is deleted: the guard says whether it still lives.
    const QPointer<QStyle> fusion = QApplication::style();
    ASSERT_FALSE(fusion.isNull());
    EXPECT_EQ(QApplication::palette(), LookPalette(ID_VIEW_APPLOOK_OFF_2007_BLUE));

    ApplyLookStyle(ID_VIEW_APPLOOK_OFF_2007_BLUE, QStringLiteral("fusion"));
    EXPECT_FALSE(fusion.isNull());
    EXPECT_EQ(QApplication::style(), fusion.data());

    ApplyLookStyle(ID_VIEW_APPLOOK_WIN_2000, QStringLiteral("Windows"));
    EXPECT_TRUE(fusion.isNull());
    EXPECT_EQ(ProgramStyleName(QApplication::style()).toLower(), QStringLiteral("windows"));
    EXPECT_EQ(QApplication::palette(), LookPalette(ID_VIEW_APPLOOK_WIN_2000));

    ApplyLookStyle(DEFAULT_APPLICATION_LOOK, QStringLiteral("Fusion"));
}
