// The help window under a real window manager: asked for from a modal
// dialog it takes the user's clicks and keys while the dialog stays open,
// and none of them reaches the dialog; it outlives the dialog without taking
// the keyboard from the window under it; it comes to the front when asked
// again; and it never keeps the program running once the main window closes.

#include "platform/help/HelpWindow.h"
#include "platform/help/HtmlHelp.h"
#include "tests/support/DesktopLane.h"
#include "tests/support/HelpPagesShown.h"
#include "tests/support/HelpPlacement.h"
#include "tests/support/QtApplicationEnvironment.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

namespace {

// A dialog as the programs' are: one field with the focus, OK the default
// button that Enter presses.
struct FieldDialog
{
    explicit FieldDialog(QWidget* parent = nullptr)
    {
        dialog = std::make_unique<QDialog>(parent);
        dialog->setWindowTitle(QStringLiteral("Entry"));
        auto* layout = new QVBoxLayout(dialog.get());
        field = new QLineEdit(QStringLiteral("ALICE"), dialog.get());
        field->setObjectName(QStringLiteral("From"));
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog.get());
        buttons->button(QDialogButtonBox::Ok)->setDefault(true);
        QObject::connect(buttons, &QDialogButtonBox::accepted, dialog.get(), &QDialog::accept);
        QObject::connect(buttons, &QDialogButtonBox::rejected, dialog.get(), &QDialog::reject);
        layout->addWidget(field);
        layout->addWidget(buttons);
        dialog->resize(360, 120);
    }
    std::unique_ptr<QDialog> dialog;
    QLineEdit* field = nullptr;
};

// A main window with a tool window kept beside it (a property sheet), each
// with a field.
struct FrameWithTool
{
    explicit FrameWithTool(const QRect& toolPlace)
    {
        frame.setWindowTitle(QStringLiteral("Frame"));
        frameField = new QLineEdit(&frame);
        (new QVBoxLayout(&frame))->addWidget(frameField);
        frame.setGeometry(100, 100, 500, 300);
        tool = new QWidget(&frame, Qt::Tool);
        tool->setWindowTitle(QStringLiteral("Properties"));
        toolField = new QLineEdit(tool);
        (new QVBoxLayout(tool))->addWidget(toolField);
        tool->setGeometry(toolPlace);
    }
    // The frame first, active, then the tool window beside it.
    bool Show()
    {
        frame.show();
        if (!WaitUntilActive(&frame))
            return false;
        tool->show();
        return true;
    }
    QWidget frame;
    QLineEdit* frameField = nullptr;
    QWidget* tool = nullptr;
    QLineEdit* toolField = nullptr;
};

class HelpWindowLane : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(InDesktopLane()) << "run through tests/desktop/run-in-desktop";
        ASSERT_TRUE(m_dir.isValid());
        m_page = m_dir.filePath(QStringLiteral("index.html"));
        QFile file(m_page);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<html><head><title>Sample Help</title></head><body><h1 id=\"contents\">Sample Help</h1>"
                   "<p>Send a fax from the queue.</p><h2 id=\"topic-7\">Seven</h2><p>The fax number.</p>"
                   "</body></html>");
    }

    bool ShowHelp() const { return kwvd::ShowHelpPage(QUrl::fromLocalFile(m_page)); }

    // The program's main window, shown (where given) and active, and help
    // asked for from it.
    bool ShowFrameThenHelp(QWidget& frame, QSize size, std::optional<QPoint> at = std::nullopt) const
    {
        frame.setWindowTitle(QStringLiteral("Frame"));
        if (at)
            frame.setGeometry(QRect(*at, size));
        else
            frame.resize(size);
        frame.show();
        return WaitUntilActive(&frame) && ShowHelp();
    }

    // Runs the dialog modally; during it, once the window manager made it
    // active, step runs as the user's actions.
    static int RunModal(QDialog& dialog, const std::function<void()>& step)
    {
        bool ran = false;
        QTimer::singleShot(0, &dialog, [&] {
            EXPECT_TRUE(WaitUntilActive(&dialog)) << "the window manager never activated the dialog";
            step();
            ran = true;
            // Whatever the step left, the dialog ends here, as the user's Cancel.
            if (dialog.isVisible())
                dialog.done(-1);
        });
        const int result = dialog.exec();
        EXPECT_TRUE(ran);
        return result;
    }

    HelpPagesShown m_shown;
    QTemporaryDir m_dir;
    QString m_page;
};

TEST_F(HelpWindowLane, HelpFromAModalDialogTakesTheClickAndKeysAndTheDialogGetsNone)
{
    FieldDialog d;
    const int result = RunModal(*d.dialog, [&] {
        d.field->setFocus();
        ASSERT_TRUE(ShowHelp());
        ExpectHelpSearched(SearchInHelpAsUser(QStringLiteral("fax")), QStringLiteral("fax"));
        EXPECT_EQ(WindowWithKeyboard(), kwvd::ShownHelpWindow()) << Describe(WindowWithKeyboard());
        EXPECT_EQ(d.field->text().toStdString(), "ALICE") << "a key meant for help reached the dialog";
        EXPECT_TRUE(d.dialog->isVisible()) << "Enter in help pressed the dialog's OK";
    });
    EXPECT_EQ(result, -1) << "the dialog was ended by a key meant for help";
}

// Help open before the dialog, then asked for again from it: the window the
// user already has comes to the front and is usable.
TEST_F(HelpWindowLane, HelpOpenBeforeTheDialogIsBroughtToItWhenAskedAgain)
{
    ASSERT_TRUE(ShowHelp());
    kwvd::CHelpWindow* help = kwvd::ShownHelpWindow();
    ASSERT_TRUE(WaitUntilActive(help));
    FieldDialog d;
    RunModal(*d.dialog, [&] {
        ASSERT_TRUE(ShowHelp());
        EXPECT_EQ(kwvd::ShownHelpWindow(), help) << "one help window";
        EXPECT_TRUE(WaitUntilActive(help)) << "help did not come to the front";
        ExpectHelpSearched(SearchInHelpAsUser(QStringLiteral("number")), QStringLiteral("number"));
        EXPECT_EQ(d.field->text().toStdString(), "ALICE");
        EXPECT_TRUE(d.dialog->isVisible());
    });
}

// Help open before the dialog, the user goes to it with a click (not by
// asking again): it takes the click, the text and Enter, and the dialog
// none of them; the dialog, closed, gives the keyboard back to the frame.
TEST_F(HelpWindowLane, HelpOpenBeforeTheDialogTakesTheUsersClickAndKeys)
{
    QWidget frame;
    ASSERT_TRUE(ShowFrameThenHelp(frame, QSize(400, 200)));
    ASSERT_TRUE(WaitUntilActive(kwvd::ShownHelpWindow()));
    ActivateAsUser(&frame);
    ASSERT_TRUE(WaitUntilActive(&frame));
    FieldDialog d(&frame);
    const int result = RunModal(*d.dialog, [&] {
        // Help goes beside the dialog once it is placed: the user clicks
        // on help where it then stands.
        help_sweep::detail::WaitUntilHelpAtRest();
        ExpectHelpSearched(SearchInHelpAsUser(QStringLiteral("fax")), QStringLiteral("fax"));
        EXPECT_EQ(d.field->text().toStdString(), "ALICE") << "a key meant for help reached the dialog";
        EXPECT_TRUE(d.dialog->isVisible()) << "Enter in help pressed the dialog's OK";
        ActivateAsUser(d.dialog.get());
        ASSERT_TRUE(WaitUntilActive(d.dialog.get()));
        PressKey(QStringLiteral("Escape"));
    });
    EXPECT_EQ(result, QDialog::Rejected) << "the dialog was not ended by the user's Escape";
    QWidget* with = nullptr;
    (void)QTest::qWaitFor([&] { return (with = WindowWithKeyboard(1000)) == &frame; }, 3000);
    EXPECT_EQ(with, &frame) << Describe(with);
}

// Help asked for in a dialog that another dialog opened: once the inner
// one closes, the keyboard is in the outer one, not in help.
TEST_F(HelpWindowLane, TheInnerDialogClosedGivesTheKeyboardToTheOuterOneNotToHelp)
{
    FieldDialog outer;
    RunModal(*outer.dialog, [&] {
        FieldDialog inner(outer.dialog.get());
        inner.dialog->setWindowTitle(QStringLiteral("Inner"));
        RunModal(*inner.dialog, [&] {
            ASSERT_TRUE(ShowHelp());
            // Help goes beside the inner dialog once it is placed: the user
            // clicks on help where it then stands.
            ASSERT_TRUE(help_sweep::detail::HelpOnScreen());
            help_sweep::detail::WaitUntilHelpAtRest();
            ExpectHelpSearched(SearchInHelpAsUser(QStringLiteral("number")), QStringLiteral("number"));
            ActivateAsUser(inner.dialog.get());
            ASSERT_TRUE(WaitUntilActive(inner.dialog.get()));
            PressKey(QStringLiteral("Escape"));
        });
        // The window manager settles the keyboard a moment after the close.
        QWidget* with = nullptr;
        (void)QTest::qWaitFor([&] { return (with = WidgetWithKeyboard(1000)) == outer.field; }, 3000);
        EXPECT_EQ(with, outer.field) << Describe(with);
        kwvd::CHelpWindow* help = kwvd::ShownHelpWindow();
        ASSERT_NE(help, nullptr) << "help went with the inner dialog";
        // Help goes beside the outer dialog now: the user clicks on it
        // where it then stands.
        help_sweep::detail::WaitUntilHelpAtRest();
        ClickAsUser(help->SearchField());
        EXPECT_EQ(TypeText(QStringLiteral("x")).Last(), help->SearchField()) << "help is blocked by the outer dialog";
        EXPECT_EQ(outer.field->text().toStdString(), "ALICE");
    });
}

// A dialog that grows while help stands beside it, however long after it was
// shown (a list filled once a slow host answered): the window manager keeps
// help above its dialog, so help moves aside again rather than hide the
// fields the keyboard is in.
TEST_F(HelpWindowLane, ADialogThatGrowsLaterPushesHelpAside)
{
    FieldDialog d;
    RunModal(*d.dialog, [&] {
        ASSERT_TRUE(ShowHelp());
        kwvd::CHelpWindow* help = kwvd::ShownHelpWindow();
        ASSERT_NE(help, nullptr);
        const auto beside = [&] { return !help->frameGeometry().intersects(d.dialog->frameGeometry()); };
        ASSERT_TRUE(QTest::qWaitFor([&] { return help->isVisible() && beside(); }, 5000))
            << "help never stood beside the dialog";
        // Later than a window manager places a window just shown: the
        // growth is the dialog's own, not its placing.
        QElapsedTimer shown;
        shown.start();
        (void)QTest::qWaitFor([&] { return shown.elapsed() > 3500; }, 5000);
        // The dialog grows as far as the middle of help.
        d.dialog->setGeometry(d.dialog->geometry().united(QRect(help->geometry().center(), QSize(1, 1))));
        ASSERT_TRUE(QTest::qWaitFor([&] { return d.dialog->geometry().contains(help->geometry().center()); }, 3000)
                    || beside());
        EXPECT_TRUE(QTest::qWaitFor(beside, 3000))
            << "help covers the grown dialog: help at " << help->frameGeometry().x() << "," << help->frameGeometry().y()
            << ", dialog " << d.dialog->frameGeometry().width() << "x" << d.dialog->frameGeometry().height() << " at "
            << d.dialog->frameGeometry().x() << "," << d.dialog->frameGeometry().y();
    });
}

// Help open at place, as the X server has it.
void HelpStandsAt(const QRect& place)
{
    kwvd::CHelpWindow* help = kwvd::ShownHelpWindow();
    ASSERT_NE(help, nullptr);
    help->setGeometry(place);
    ASSERT_TRUE(QTest::qWaitFor([&] { return help_sweep::detail::PlaceOf(help).client == place; }, 5000))
        << "help never stood where it was put";
}

// The window manager places a dialog late, long after it was shown: the
// dialog moves before it is first on the screen, here over help, and it
// has not had the keyboard yet (which would move help aside anyway). Help
// goes beside the place the dialog was given once it is on the screen.
TEST_F(HelpWindowLane, HelpGoesBesideADialogPlacedLate)
{
    QWidget frame;
    ASSERT_TRUE(ShowFrameThenHelp(frame, QSize(400, 200), QPoint(700, 80)));
    ASSERT_TRUE(WaitUntilActive(kwvd::ShownHelpWindow()));
    const QRect helpPlace(60, 60, 420, 320);
    HelpStandsAt(helpPlace);
    // The keyboard is in the frame, which the dialog does not take.
    ActivateAsUser(&frame);
    ASSERT_TRUE(WaitUntilActive(&frame));

    FieldDialog d;
    d.dialog->setAttribute(Qt::WA_ShowWithoutActivating);
    // Shown far from help, then placed over it late.
    d.dialog->move(800, 650);
    const QPoint place = helpPlace.topLeft() + QPoint(60, 60);
    const auto onTheScreen = [&] {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(d.dialog.get())) << "the dialog never came on the screen";
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return help_sweep::detail::PlaceOf(d.dialog.get()).client.topLeft() == place; }, 5000))
            << "the dialog was not placed over help";
        help_sweep::detail::ExpectHelpBeside(d.dialog.get(), "the dialog was placed late");
        d.dialog->done(-1);
    };
    // Shown, the dialog waits for its place before it goes on the screen.
    class LatePlacement : public QObject
    {
    public:
        LatePlacement(QWidget* dialog, QPoint place, std::function<void()> then)
            : m_place(place), m_then(std::move(then))
        {
            // After help's, which sees the dialog shown first.
            dialog->installEventFilter(this);
        }
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() != QEvent::Show || m_done)
                return false;
            m_done = true;
            // Longer than a window manager under load was once thought to
            // take; help took a move after that for the user's own.
            QElapsedTimer shown;
            shown.start();
            (void)QTest::qWaitFor([&] { return shown.elapsed() > 3500; }, 5000);
            auto* dialog = static_cast<QWidget*>(watched);
            dialog->move(m_place);
            // Once the dialog is mapped, which follows this event.
            QTimer::singleShot(0, dialog, m_then);
            return false;
        }

    private:
        QPoint m_place;
        std::function<void()> m_then;
        bool m_done = false;
    } late(d.dialog.get(), place, onTheScreen);
    // The window manager has not given the dialog the keyboard yet, which
    // would move help aside in any case: its activation reaches nobody.
    class NoActivation : public QObject
    {
    public:
        explicit NoActivation(QWidget* window) : m_window(window) { qApp->installEventFilter(this); }
        ~NoActivation() override { qApp->removeEventFilter(this); }
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            return watched == m_window && event->type() == QEvent::WindowActivate;
        }

    private:
        QWidget* m_window;
    } noActivation(d.dialog.get());
    d.dialog->exec();
}

// Qt may report a dialog's frame as a speck at its corner, read while the
// window manager framed it anew: help still goes beside the whole dialog.
TEST_F(HelpWindowLane, HelpGoesBesideADialogWhoseFrameIsMisread)
{
    ASSERT_TRUE(ShowHelp());
    ASSERT_TRUE(WaitUntilActive(kwvd::ShownHelpWindow()));
    HelpStandsAt(QRect(200, 200, 500, 350));

    FieldDialog d;
    d.dialog->move(300, 300);
    const QWidget* dialog = d.dialog.get();
    const kwvd::WindowFrameReader previous = kwvd::ReadWindowFramesWith([dialog](const QWidget* window) {
        return window == dialog ? QRect(window->geometry().topLeft(), QSize(1, 1)) : window->frameGeometry();
    });
    const auto restore = qScopeGuard([&] { kwvd::ReadWindowFramesWith(previous); });
    RunModal(*d.dialog, [&] {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(kwvd::ShownHelpWindow()));
        help_sweep::detail::ExpectHelpBeside(d.dialog.get(), "the dialog's frame was read as a speck");
    });
}

// The dialog closes: help stays open where it was, the keyboard goes back
// to the window under the dialog, and a click makes help usable again.
TEST_F(HelpWindowLane, HelpOutlivesTheDialogWithoutTakingTheKeyboard)
{
    QWidget frame;
    frame.setWindowTitle(QStringLiteral("Frame"));
    auto* frameField = new QLineEdit(&frame);
    frameField->setObjectName(QStringLiteral("FrameField"));
    new QVBoxLayout(&frame);
    frame.layout()->addWidget(frameField);
    frame.resize(400, 200);
    frame.show();
    ASSERT_TRUE(WaitUntilActive(&frame));
    frameField->setFocus();
    {
        FieldDialog d(&frame);
        RunModal(*d.dialog, [&] {
            ASSERT_TRUE(ShowHelp());
            kwvd::CHelpWindow* help = kwvd::ShownHelpWindow();
            ASSERT_TRUE(WaitUntilActive(help));
            // Help stays above its dialog; the user moves it aside, goes back
            // to the dialog and leaves it with Escape.
            help->setGeometry(QRect(d.dialog->frameGeometry().topRight() + QPoint(40, 0), QSize(420, 320)));
            ClickAsUser(d.field);
            ASSERT_TRUE(WaitUntilActive(d.dialog.get()));
            PressKey(QStringLiteral("Escape"));
            EXPECT_FALSE(d.dialog->isVisible());
        });
    }
    kwvd::CHelpWindow* help = kwvd::ShownHelpWindow();
    ASSERT_NE(help, nullptr) << "help went with the dialog";
    EXPECT_TRUE(help->isVisible());
    EXPECT_TRUE(help->isWindow());
    ASSERT_TRUE(WaitUntilActive(&frame)) << "the keyboard did not go back to the frame but to "
                                         << Describe(QApplication::activeWindow());
    const LandedKeys typed = TypeText(QStringLiteral("7"));
    EXPECT_EQ(typed.Last(), frameField) << Describe(typed.Last());

    ClickAsUser(help->SearchField());
    EXPECT_EQ(TypeText(QStringLiteral("x")).Last(), help->SearchField());
}

// The main window closes while help is open: the event loop ends, as after
// the last window, and help goes with it.
TEST_F(HelpWindowLane, ClosingTheMainWindowEndsTheProgramAndItsHelp)
{
    auto* frame = new QWidget;
    frame->setAttribute(Qt::WA_DeleteOnClose);
    frame->setWindowTitle(QStringLiteral("Frame"));
    frame->resize(400, 200);
    frame->show();
    ASSERT_TRUE(WaitUntilActive(frame));
    ASSERT_TRUE(ShowHelp());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(kwvd::ShownHelpWindow()));

    EXPECT_TRUE(EventLoopEndsWithin([frame] { frame->close(); }, 5000))
        << "the program went on running after its main window closed";
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(ShownWindows(), std::vector<std::string>{});
}

// Help the user minimized comes back when asked for again, from the main
// window or from a dialog: shown, in front, within the screen and taking
// the user's keys.
TEST_F(HelpWindowLane, MinimizedHelpComesBackWhenAskedForAgain)
{
    for (const bool fromDialog : {false, true}) {
        SCOPED_TRACE(fromDialog ? "from a dialog" : "from the main window");
        QWidget frame;
        ASSERT_TRUE(ShowFrameThenHelp(frame, QSize(400, 200)));
        kwvd::CHelpWindow* help = kwvd::ShownHelpWindow();
        ASSERT_TRUE(WaitUntilActive(help));
        MinimiseAsUser(help);
        ASSERT_TRUE(QTest::qWaitFor([&] { return help->isMinimized(); }, 5000)) << "help was never minimized";
        ActivateAsUser(&frame);
        ASSERT_TRUE(WaitUntilActive(&frame));
        const auto askAgain = [&] {
            ASSERT_TRUE(ShowHelp());
            EXPECT_TRUE(help_sweep::detail::HelpOnScreen()) << "help stayed off the screen";
            EXPECT_TRUE(WaitUntilActive(help)) << "help is not in front with the keyboard";
            EXPECT_FALSE(help->isMinimized());
            help_sweep::detail::WaitUntilHelpAtRest();
            const QRect screen = help->screen()->availableGeometry();
            EXPECT_TRUE(screen.contains(help_sweep::detail::PlaceOf(help).frame)) << "help's frame leaves the screen";
            // No click first: the keys go where help already has them.
            PressKey(QStringLiteral("ctrl+f"));
            EXPECT_EQ(TypeText(QStringLiteral("fax")).Last(), help->SearchField()) << "the keys did not reach help";
        };
        if (fromDialog) {
            FieldDialog d(&frame);
            RunModal(*d.dialog, [&] {
                askAgain();
                EXPECT_EQ(d.field->text().toStdString(), "ALICE") << "a key meant for help reached the dialog";
            });
        } else {
            askAgain();
        }
        kwvd::CloseHelpWindow();
    }
}

// Beside a dialog that leaves no wide room at its sides, help keeps a
// readable width (the contents list and a line of some sixty characters)
// in the room above or below it, beside a nested dialog too.
TEST_F(HelpWindowLane, HelpBesideDialogsStaysReadable)
{
    QWidget frame;
    ASSERT_TRUE(ShowFrameThenHelp(frame, QSize(400, 200), QPoint(440, 412)));
    kwvd::CHelpWindow* help = kwvd::ShownHelpWindow();
    ASSERT_TRUE(WaitUntilActive(help));
    HelpStandsAt(QRect(60, 60, 900, 640));
    ActivateAsUser(&frame);
    ASSERT_TRUE(WaitUntilActive(&frame));
    const auto expectReadable = [&](const QWidget* dialog, const char* when) {
        SCOPED_TRACE(when);
        ASSERT_TRUE(help_sweep::detail::HelpOnScreen());
        help_sweep::detail::WaitUntilHelpAtRest();
        help_sweep::detail::ExpectHelpBeside(dialog, when);
        const int line = help->Browser()->fontMetrics().averageCharWidth() * 60;
        EXPECT_GE(help->Browser()->viewport()->width(), line) << "help's page has room for a word or two a line";
        EXPECT_GT(help->Contents()->width(), 0) << "the contents list is squeezed out";
    };
    FieldDialog outer(&frame);
    outer.dialog->resize(560, 560);
    RunModal(*outer.dialog, [&] {
        ASSERT_TRUE(ShowHelp());
        expectReadable(outer.dialog.get(), "beside the dialog");
        FieldDialog inner(outer.dialog.get());
        inner.dialog->setWindowTitle(QStringLiteral("Inner"));
        inner.dialog->resize(480, 480);
        RunModal(*inner.dialog, [&] {
            ASSERT_TRUE(ShowHelp());
            expectReadable(inner.dialog.get(), "beside the nested dialog");
            ActivateAsUser(inner.dialog.get());
            ASSERT_TRUE(WaitUntilActive(inner.dialog.get()));
            PressKey(QStringLiteral("Escape"));
        });
        ASSERT_TRUE(WaitUntilActive(outer.dialog.get()));
        expectReadable(outer.dialog.get(), "the nested dialog closed");
        PressKey(QStringLiteral("Escape"));
    });
}

// Help asked for from a window kept beside the main one (a property sheet,
// a tool window) goes beside that window; the window stays open and usable.
TEST_F(HelpWindowLane, HelpFromAToolWindowGoesBesideIt)
{
    FrameWithTool w(QRect(380, 300, 420, 360));
    ASSERT_TRUE(w.Show());
    QWidget* tool = w.tool;
    QLineEdit* field = w.toolField;
    ASSERT_TRUE(ShowHelp());
    kwvd::CHelpWindow* help = kwvd::ShownHelpWindow();
    ASSERT_TRUE(WaitUntilActive(help));
    // Help stands where the tool window is, as the user left it.
    HelpStandsAt(QRect(300, 260, 700, 520));
    ActivateAsUser(tool);
    ASSERT_TRUE(WaitUntilActive(tool));
    ASSERT_TRUE(ShowHelp());
    ASSERT_TRUE(help_sweep::detail::HelpOnScreen());
    ASSERT_TRUE(WaitUntilActive(help));
    help_sweep::detail::WaitUntilHelpAtRest();
    help_sweep::detail::ExpectHelpBeside(tool, "asked from the tool window");
    EXPECT_TRUE(tool->isVisible());
    ClickAsUser(field);
    EXPECT_EQ(TypeText(QStringLiteral("7")).Last(), field) << "the tool window is not usable beside help";
}

// Help closed by the user gives the keyboard back to the window it was asked
// from, whether a tool window kept beside the main one (a property sheet,
// which the window manager passes over) or the main window itself; the next
// key goes where the user was typing.
TEST_F(HelpWindowLane, HelpClosedGivesTheKeyboardBackToTheWindowItWasAskedFrom)
{
    struct Case
    {
        const char* name;
        bool fromTool;
        bool closeBox; // else Alt+F4
    };
    const Case cases[] = {
        {"tool window, Alt+F4", true, false},
        {"tool window, close box", true, true},
        {"main window, Alt+F4", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrameWithTool w(QRect(640, 100, 320, 200));
        ASSERT_TRUE(w.Show());
        QLineEdit* field = c.fromTool ? w.toolField : w.frameField;
        ActivateAsUser(field->window());
        ASSERT_TRUE(WaitUntilActive(field->window()));
        ClickAsUser(field);
        ASSERT_TRUE(ShowHelp());
        kwvd::CHelpWindow* help = kwvd::ShownHelpWindow();
        ASSERT_NE(help, nullptr);
        ASSERT_TRUE(WaitUntilActive(help));
        help_sweep::detail::WaitUntilHelpAtRest();
        if (c.closeBox)
            CloseBoxAsUser(help);
        else
            PressKey(QStringLiteral("alt+F4"));
        ASSERT_TRUE(QTest::qWaitFor([] { return kwvd::ShownHelpWindow() == nullptr; }, 5000)) << "help stayed open";
        EXPECT_EQ(TypeText(QStringLiteral("7")).Last(), field) << Describe(WidgetWithKeyboard());
        EXPECT_EQ(field->text().toStdString(), "7");
    }
}

} // namespace
