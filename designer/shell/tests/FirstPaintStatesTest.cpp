// What the designer's first paint shows: the steps of the start ask for one
// pass over the commands' states together, and the screen they leave must be
// the one a full pass gives.

#include "designer/commands/MenuResources.h"
#include "designer/shell/MainFrame.h"
#include "designer/shell/ShellResources.h"
#include "designer/shell/WVDDesignerApp.h"
#include "designer/shell/tests/AppTestEnvironment.h"
#include "designer/shell/tests/InProgramSupport.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QTest>

#include <map>
#include <set>

namespace {

struct CommandState
{
    bool enabled;
    bool checked;
    bool visible;
    QString text;

    bool operator==(const CommandState&) const = default;
};

using Screen = std::map<QString, CommandState>;

// Every action of the frame by its name, and the status panes.
Screen Capture(const CMainFrame& frame)
{
    Screen screen;
    for (const QAction* action : frame.findChildren<QAction*>())
        if (!action->objectName().isEmpty())
            screen[action->objectName()] = {action->isEnabled(), action->isChecked(), action->isVisible(),
                                            action->text()};
    for (const QLabel* pane : frame.findChildren<QLabel*>())
        if (!pane->objectName().isEmpty())
            screen[pane->objectName()] = {pane->isEnabled(), false, pane->isVisible(), pane->text()};
    return screen;
}

std::string Differences(const Screen& painted, const Screen& updated)
{
    std::string text;
    for (const auto& [name, state] : updated) {
        const auto found = painted.find(name);
        if (found == painted.end())
            text += name.toStdString() + " missing at the first paint\n";
        else if (!(found->second == state))
            text += name.toStdString() + " differs (enabled " + std::to_string(found->second.enabled) + "/"
                    + std::to_string(state.enabled) + ", checked " + std::to_string(found->second.checked) + "/"
                    + std::to_string(state.checked) + ")\n";
    }
    return text;
}

// Takes the main frame's screen at its first paint.
class FirstPaintWatch : public QObject
{
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!painted && event->type() == QEvent::Paint)
            if (auto* frame = qobject_cast<CMainFrame*>(watched)) {
                screen = Capture(*frame);
                painted = true;
            }
        return false;
    }

    bool painted = false;
    Screen screen;
};

struct StartCase
{
    const char* name;
    QStringList arguments;
};

// At the end of the start, and at the first paint where that comes after
// it (a document named on the command line is opened in a window already
// shown, which paints without it first).
TEST(FirstPaintStates, AreThoseOfAFullPass)
{
    const StartCase cases[] = {
        {"no document", {QStringLiteral("/NoSplash")}},
        {"the sample", {QStringLiteral("/NoSplash"), kSampleDocument}},
    };
    for (const StartCase& c : cases) {
        AppTestEnvironment env;
        CWVDDesignerApp app(QuietEnvironment(env));
        FirstPaintWatch watch;
        qApp->installEventFilter(&watch);
        ASSERT_TRUE(app.InitInstance(c.arguments)) << c.name;
        CMainFrame* frame = app.GetMainFrame();
        ASSERT_NE(frame, nullptr) << c.name;
        const bool paintedDuringStart = watch.painted;
        const Screen atReturn = Capture(*frame);
        ASSERT_TRUE(QTest::qWaitFor([&] { return watch.painted; })) << c.name;
        qApp->removeEventFilter(&watch);

        frame->UpdateCommandUI();
        const Screen updated = Capture(*frame);
        EXPECT_EQ(Differences(atReturn, updated), "") << c.name;
        if (!paintedDuringStart) {
            EXPECT_EQ(Differences(watch.screen, updated), "") << c.name << ": at the first paint";
        }
        EXPECT_EQ(paintedDuringStart, c.arguments.size() > 1) << c.name;
        app.ExitInstance();
    }
}

void CollectItems(const std::vector<MenuNode>& nodes, std::vector<UINT>& ids)
{
    for (const MenuNode& node : nodes) {
        if (node.kind == MenuNode::Kind::Item)
            ids.push_back(node.id);
        else if (node.kind == MenuNode::Kind::Popup)
            CollectItems(node.children, ids);
    }
}

// A menu's command gets its action when first asked for, not at the start;
// the keys' actions are there from the start, and an action made later
// shows what a full pass gives it (most commands are disabled with no
// document).
TEST(FirstPaintStates, ActionsMadeWhenFirstAskedForShowAFullPass)
{
    AppTestEnvironment env;
    CWVDDesignerApp app(QuietEnvironment(env));
    ASSERT_TRUE(app.InitInstance({QStringLiteral("/NoSplash")}));
    CMainFrame* frame = app.GetMainFrame();
    ASSERT_NE(frame, nullptr);
    const auto made = [frame](UINT id) {
        return frame->findChild<QAction*>(QStringLiteral("Command-%1").arg(id)) != nullptr;
    };
    for (const AccelEntry& key : LoadAcceleratorTable(IDR_MAINFRAME))
        EXPECT_TRUE(made(key.id)) << "command " << key.id << " has a key and no action";

    std::vector<UINT> items;
    CollectItems(LoadMenuResource(IDR_MAINFRAME), items);
    // By the frame's own actions: a pane's bar names its actions alike.
    const auto states = [frame, &items] {
        Screen screen;
        for (const UINT id : items) {
            const QAction* action = frame->GetAction(id);
            if (action != nullptr)
                screen[action->objectName()] = {action->isEnabled(), action->isChecked(), action->isVisible(),
                                                action->text()};
        }
        return screen;
    };
    int laterOnes = 0;
    for (const UINT id : items)
        laterOnes += made(id) ? 0 : 1;
    EXPECT_GT(laterOnes, 0) << "every menu command had its action at the start";
    const Screen asked = states();
    EXPECT_EQ(asked.size(), std::set<UINT>(items.begin(), items.end()).size());
    EXPECT_EQ(frame->GetAction(0xFFFF), nullptr);

    frame->UpdateCommandUI();
    EXPECT_EQ(Differences(asked, states()), "");
    app.ExitInstance();
}

} // namespace
