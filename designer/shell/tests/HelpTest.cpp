#include "designer/commands/MenuResources.h"
#include "designer/shell/WVDDesignerApp.h"
#include "designer/shell/tests/AppTestEnvironment.h"
#include "platform/ui/StringTable.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextBrowser>

namespace {

class HelpTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        helpFile = env.folder.filePath(QStringLiteral("help/index.html"));
        CWVDDesignerApp::Environment e;
        e.helpFile = helpFile;
        e.serverLibraryFolders = QStringList{};
        app = std::make_unique<CWVDDesignerApp>(e);
        RegisterAppStrings();
    }
    void WriteHelp(const QByteArray& text)
    {
        QDir().mkpath(QFileInfo(helpFile).absolutePath());
        QFile file(helpFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    AppTestEnvironment env;
    QString helpFile;
    std::unique_ptr<CWVDDesignerApp> app;
};

TEST_F(HelpTest, MissingHelpFileGivesMessage367WithThePath)
{
    app->ShowHelp(CWVDDesignerApp::kTutorialContext, HELP_CONTEXT);
    EXPECT_EQ(
        env.MessageTexts(),
        QStringList{QStringLiteral("Failed to find help file, Help cannot be displayed.\nFile: \"") + helpFile + u'"'});
    EXPECT_TRUE(env.help.pages.empty());
    EXPECT_EQ(env.prompts->WaitCursorShowCount(), 0);
}

TEST_F(HelpTest, CommandsMapOntoTopicAndContents)
{
    WriteHelp("<h1 id=\"contents\">x</h1><p id=\"topic-98333\">t</p>");
    struct Case
    {
        const char* name;
        DWORD data;
        UINT command;
        const char* fragment;
    };
    const Case cases[] = {
        {"context", 98333, HELP_CONTEXT, "topic-98333"},
        {"contents", 0, HELP_CONTENTS, ""},
        {"finder", 0, HELP_FINDER, ""},
        {"unknown topic falls back to the contents", 4242, HELP_CONTEXT, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        env.help.pages.clear();
        app->ShowHelp(c.data, c.command);
        ASSERT_EQ(env.help.pages.size(), 1u);
        EXPECT_EQ(env.help.pages[0].fragment(), QString::fromLatin1(c.fragment));
    }
    EXPECT_TRUE(env.MessageTexts().isEmpty());
    EXPECT_EQ(env.prompts->WaitCursorDepth(), 0);
}

TEST_F(HelpTest, DebugServicesExplainAFailedTopic)
{
    WriteHelp("<h1 id=\"contents\">x</h1>");
    app->GetPreferences().EnableDebugServices = TRUE;
    app->ShowHelp(4242, HELP_CONTEXT);
    EXPECT_EQ(env.MessageTexts(), QStringList{QStringLiteral(
                                      "DEBUG: Failed to call help.\n File: HH_HELP_CONTEXT, dwData: 4242 ($1092) \n")});
    ASSERT_EQ(env.help.pages.size(), 1u);
    EXPECT_TRUE(env.help.pages[0].fragment().isEmpty());
}

TEST(ShippedHelp, HasTheTopicsTheProgramOpens)
{
    QFile file(QStringLiteral(KWVD_HELP_SOURCE_DIR "/index.html"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_TRUE(text.contains("id=\"topic-98333\""));
    EXPECT_TRUE(text.contains("id=\"contents\""));
}

// The shipped help in the help window, at three topics the program asks
// for: each heading at the top of the view, with a picture of each kept in
// the screenshots folder.
TEST(ShippedHelp, OpensAtTheTopicsAskedForInItsWindow)
{
    AppTestEnvironment env;
    CWVDDesignerApp::Environment e;
    e.helpFile = QStringLiteral(KWVD_HELP_SOURCE_DIR "/index.html");
    e.serverLibraryFolders = QStringList{};
    CWVDDesignerApp app(e);
    RegisterAppStrings();
    struct Case
    {
        const char* name;
        DWORD context;
        const char* heading;
    };
    const Case cases[] = {
        {"tutorial", CWVDDesignerApp::kTutorialContext, "Tutorial: your first design"},
        {"main-window", 131200, "The main window"},
        {"display-device", 131209, "Output device settings: display (*DSP)"},
    };
    ASSERT_TRUE(QDir().mkpath(QStringLiteral(KWVD_SCREENSHOT_DIR)));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app.ShowHelp(c.context, HELP_CONTEXT);
        kwvd::CHelpWindow* window = kwvd::ShownHelpWindow();
        ASSERT_NE(window, nullptr);
        window->resize(900, 600);
        QCoreApplication::processEvents();
        EXPECT_EQ(window->CurrentAnchor(), QStringLiteral("topic-%1").arg(c.context));
        const QTextCursor top = window->Browser()->cursorForPosition(QPoint(4, 4));
        EXPECT_EQ(top.block().text().simplified(), QString::fromLatin1(c.heading));
        EXPECT_TRUE(window->grab().save(QStringLiteral(KWVD_SCREENSHOT_DIR "/help-%1.png").arg(c.name)));
    }
    EXPECT_TRUE(env.MessageTexts().isEmpty());
    EXPECT_TRUE(env.openedUrls.empty()) << "no browser was asked";
}

// A menu text as the help writes it: no "&", no "...", no shortcut.
QString Plain(const QString& menuText)
{
    QString text = menuText.section(QLatin1Char('\t'), 0, 0);
    text.remove(QLatin1Char('&'));
    if (text.endsWith(QStringLiteral("...")))
        text.chop(3);
    return text.trimmed();
}

// The texts of the menus' items and popups along a path, or false when a
// step names nothing the menu offers.
bool MenuOffers(const std::vector<MenuNode>& nodes, const QStringList& path)
{
    if (path.isEmpty())
        return true;
    for (const MenuNode& node : nodes) {
        if (node.kind == MenuNode::Kind::Separator || Plain(LoadResString(node.textId)) != path.front())
            continue;
        if (path.size() == 1 || MenuOffers(node.children, path.mid(1)))
            return true;
    }
    return false;
}

// The tutorial leads a new user through the menus: every "Menu > Item" it
// names must be there, as the menus spell it.
TEST(ShippedHelp, EveryMenuPathItNamesIsOnTheMenus)
{
    QFile file(QStringLiteral(KWVD_HELP_SOURCE_DIR "/index.html"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll()).simplified();
    const std::vector<MenuNode> menu = LoadMenuResource(IDR_MAINFRAME);
    const QRegularExpression pathPattern(QStringLiteral("<b>([^<]*&gt;[^<]*)</b>"));
    int paths = 0;
    bool loadFromPc = false;
    for (const QRegularExpressionMatch& match : pathPattern.globalMatch(text)) {
        QStringList path = match.captured(1).split(QStringLiteral("&gt;"));
        for (QString& step : path)
            step = step.trimmed();
        ++paths;
        loadFromPc = loadFromPc || path.contains(QStringLiteral("Load Spooled File from PC"));
        EXPECT_TRUE(MenuOffers(menu, path)) << match.captured(1).toStdString();
    }
    EXPECT_GT(paths, 0);
    EXPECT_TRUE(loadFromPc) << "the tutorial's road to a design without a host";
}

} // namespace
