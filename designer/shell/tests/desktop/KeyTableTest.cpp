// The main frame's keys as a user presses them on a desktop: each key of the
// accelerator table, on the main keyboard and on the keypad, with and
// without Ctrl and Shift, sent through the X server. Which command each key
// runs is read off the commands' actions, which take the key's shortcut
// event and swallow it, so no command runs while the table is walked.

#include "designer/commands/CommandIds.h"
#include "designer/commands/MenuResources.h"
#include "designer/shell/LayoutSlots.h"
#include "designer/shell/ShellResources.h"
#include "designer/shell/tests/desktop/DesignerOnTheDesktop.h"

#include <QAction>
#include <QEvent>
#include <QHash>
#include <QKeySequence>

#include <map>
#include <optional>
#include <vector>

namespace {

// Notes the command whose shortcut a key set off, and stops it there.
class CommandRecorder : public QObject
{
public:
    explicit CommandRecorder(const QHash<QAction*, UINT>& commands) : m_commands(commands)
    {
        for (auto it = commands.begin(); it != commands.end(); ++it)
            it.key()->installEventFilter(this);
    }
    ~CommandRecorder() override
    {
        for (auto it = m_commands.begin(); it != m_commands.end(); ++it)
            it.key()->removeEventFilter(this);
    }
    CommandRecorder(const CommandRecorder&) = delete;
    CommandRecorder& operator=(const CommandRecorder&) = delete;

    std::vector<UINT> ran;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Shortcut)
            return false;
        ran.push_back(m_commands.value(static_cast<QAction*>(watched)));
        return true;
    }

private:
    QHash<QAction*, UINT> m_commands;
};

// xdotool's name of a key combination as the table holds it.
QString XdotoolName(QKeyCombination combination)
{
    QStringList parts;
    const Qt::KeyboardModifiers modifiers = combination.keyboardModifiers();
    if (modifiers & Qt::ControlModifier)
        parts << QStringLiteral("ctrl");
    if (modifiers & Qt::AltModifier)
        parts << QStringLiteral("alt");
    const Qt::Key key = combination.key();
    if ((modifiers & Qt::ShiftModifier) || key == Qt::Key_Backtab)
        parts << QStringLiteral("shift");
    const bool keypad = modifiers & Qt::KeypadModifier;
    static const std::map<Qt::Key, const char*> names{
        {Qt::Key_Delete, "Delete"}, {Qt::Key_Insert, "Insert"}, {Qt::Key_PageUp, "Prior"},
        {Qt::Key_PageDown, "Next"}, {Qt::Key_Up, "Up"},         {Qt::Key_Down, "Down"},
        {Qt::Key_Left, "Left"},     {Qt::Key_Right, "Right"},   {Qt::Key_Tab, "Tab"},
        {Qt::Key_Backtab, "Tab"},   {Qt::Key_Minus, "minus"},   {Qt::Key_Equal, "equal"},
        {Qt::Key_Return, "Return"}, {Qt::Key_Escape, "Escape"}, {Qt::Key_Backspace, "BackSpace"},
        {Qt::Key_Home, "Home"},     {Qt::Key_End, "End"},
    };
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        parts << QStringLiteral("F%1").arg(key - Qt::Key_F1 + 1);
    else if (keypad && key >= Qt::Key_0 && key <= Qt::Key_9)
        parts << QStringLiteral("KP_%1").arg(key - Qt::Key_0);
    else if (const auto named = names.find(key); named != names.end())
        parts << QString::fromLatin1(named->second);
    else if (key >= Qt::Key_A && key <= Qt::Key_Z)
        parts << QString(QChar(u'a' + (key - Qt::Key_A)));
    else if (key >= Qt::Key_0 && key <= Qt::Key_9)
        parts << QString(QChar(u'0' + (key - Qt::Key_0)));
    else
        return {};
    return parts.join(u'+');
}

class KeyTable : public DesignerOnTheDesktop
{
protected:
    // xdotool holds Num Lock for a keypad digit, as a desktop with Num Lock
    // on gives it.
    void SetUp() override { Start(QString()); }

    CMainFrame* Frame() { return app->GetMainFrame(); }

    QHash<QAction*, UINT> Commands()
    {
        QHash<QAction*, UINT> commands;
        for (const AccelEntry& entry : LoadAcceleratorTable(IDR_MAINFRAME)) {
            if (QAction* action = Frame()->GetAction(entry.id))
                commands.insert(action, entry.id);
        }
        return commands;
    }

    // The commands a key ran, from the output pane (where a user's keys go
    // while they design).
    std::vector<UINT> CommandsOf(const QString& key)
    {
        CommandRecorder recorder(Commands());
        (void)PressKey(key);
        return recorder.ran;
    }
};

} // namespace

TEST_F(KeyTable, EveryKeyOfTheTableRunsItsCommand)
{
    ASSERT_NE(app->OpenDocumentFile(QStringLiteral(KWVD_SOURCE_DIR "/samples/sample.wvd")), nullptr);
    // Elements selected, so that the commands on a selection are there to run.
    ASSERT_TRUE(Frame()->ExecuteCommand(ID_EDIT_SELECT_ALL));
    Frame()->UpdateCommandUI();
    // Every key of the table, and the digits of both keyboards with and
    // without Ctrl and Shift, which the table holds or leaves free.
    std::vector<std::pair<QString, UINT>> rows;
    QHash<QString, UINT> table;
    for (const AccelEntry& entry : LoadAcceleratorTable(IDR_MAINFRAME)) {
        const QString key = XdotoolName(entry.key[0]);
        ASSERT_FALSE(key.isEmpty()) << entry.key.toString().toStdString();
        table.insert(key, entry.id);
        rows.emplace_back(key, entry.id);
    }
    for (int digit = 0; digit <= 9; ++digit) {
        for (const QString& pad : {QStringLiteral("%1"), QStringLiteral("KP_%1")}) {
            for (const QString& modifier : {QString(), QStringLiteral("ctrl+"), QStringLiteral("shift+")}) {
                const QString key = modifier + pad.arg(digit);
                if (!table.contains(key))
                    rows.emplace_back(key, 0);
            }
        }
    }
    std::vector<std::string> failed;
    for (const auto& [key, id] : rows) {
        const QAction* action = id != 0 ? Frame()->GetAction(id) : nullptr;
        ASSERT_TRUE(id == 0 || action != nullptr) << key.toStdString();
        // A command that cannot run now takes its key, and nothing else does.
        const std::vector<UINT> expected =
            action != nullptr && action->isEnabled() ? std::vector<UINT>{id} : std::vector<UINT>{};
        const std::vector<UINT> ran = CommandsOf(key);
        if (ran != expected)
            failed.push_back(key.toStdString() + " ran " + ::testing::PrintToString(ran) + ", not "
                             + ::testing::PrintToString(expected));
    }
    EXPECT_TRUE(failed.empty()) << ::testing::PrintToString(failed);
}

// The keypad's slots as they act: Ctrl+Numpad 3 keeps the layout in the
// settings store, Numpad 3 brings it back, and neither picks a tool, while
// the main keyboard's 3 still does.
TEST_F(KeyTable, KeypadSlotsKeepAndBringBackTheLayoutAndDigitsPickTools)
{
    ASSERT_NE(app->OpenDocumentFile(QStringLiteral(KWVD_SOURCE_DIR "/samples/sample.wvd")), nullptr);
    ASSERT_FALSE(OpenStateSection(LayoutSlotSection(3), false));
    Frame()->SetColumnWidths(300, 700);
    const auto kept = Frame()->GetColumnWidths();
    ASSERT_TRUE(Frame()->ExecuteCommand(ID_TOOL_STATIC_TEXT));

    (void)PressKey(QStringLiteral("ctrl+KP_3"));
    EXPECT_TRUE(OpenStateSection(LayoutSlotSection(3), false)) << "Ctrl+Numpad 3 kept nothing";
    EXPECT_FALSE(OpenStateSection(LayoutSlotSection(2), false));
    EXPECT_EQ(Frame()->CurrentTool, DrawingTool::StaticText);

    Frame()->SetColumnWidths(900, 100);
    ASSERT_NE(Frame()->GetColumnWidths(), kept);
    (void)PressKey(QStringLiteral("KP_3"));
    EXPECT_EQ(Frame()->GetColumnWidths(), kept) << "Numpad 3 did not bring the layout back";
    EXPECT_EQ(Frame()->CurrentTool, DrawingTool::StaticText);

    (void)PressKey(QStringLiteral("3"));
    EXPECT_EQ(Frame()->CurrentTool, DrawingTool::Eraser);
}
