#include "platform/help/HtmlHelp.h"
#include "platform/help/HelpWindow.h"
#include "tests/support/QtApplication.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTreeWidget>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

// A page long enough that a topic far down scrolls the view.
QByteArray LongPage()
{
    QByteArray html = "<html><head><title>Sample Help</title></head><body>"
                      "<h1 id=\"contents\">Sample Help</h1>"
                      "<p><a href=\"#topic-98333\">Tutorial</a> <a href=\"https://www.example.com/\">web</a> "
                      "<a href=\"second.html#topic-7\">second page</a></p>";
    for (int i = 0; i < 80; ++i)
        html += "<p>Filler paragraph " + QByteArray::number(i) + ".</p>";
    html += "<h2 id=\"topic-98333\">Tutorial</h2><p>Choose the Loop tool and drag.</p>"
            "<h3 id=\"window\"><a id=\"topic-131200\"></a>The main window</h3><p>Panes and toolbars.</p>";
    for (int i = 0; i < 80; ++i)
        html += "<p>More filler " + QByteArray::number(i) + ".</p>";
    html += "<h2 id=\"last\">Last topic</h2><p>Loop again at the end.</p>";
    for (int i = 0; i < 80; ++i)
        html += "<p>Closing filler " + QByteArray::number(i) + ".</p>";
    html += "</body></html>";
    return html;
}

class HtmlHelpTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureQtApplication<QApplication>();
        ASSERT_TRUE(m_dir.isValid());
        m_file = Write(QStringLiteral("index.html"), LongPage());
        Write(QStringLiteral("second.html"),
              "<html><body><h1 id=\"top\">Second</h1><h2 id=\"topic-7\">Seven</h2></body></html>");
        m_previousOpener = kwvd::SetUrlOpener([this](const QUrl& url) {
            m_opened.push_back(url);
            return true;
        });
    }
    void TearDown() override
    {
        kwvd::SetUrlOpener(m_previousOpener);
        delete kwvd::ShownHelpWindow();
    }

    QString Write(const QString& name, const QByteArray& text)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return path;
    }

    static kwvd::CHelpWindow& Window()
    {
        kwvd::CHelpWindow* window = kwvd::ShownHelpWindow();
        EXPECT_NE(window, nullptr);
        return *window;
    }

    // The topic whose heading is at the top of the page view.
    static QString TopicInView()
    {
        QTextBrowser* browser = Window().Browser();
        const QTextCursor cursor = browser->cursorForPosition(QPoint(4, 4));
        return cursor.block().text().simplified();
    }

    QTemporaryDir m_dir;
    QString m_file;
    std::vector<QUrl> m_opened;
    kwvd::UrlOpener m_previousOpener;
};

TEST_F(HtmlHelpTest, AContextIdOpensTheWindowAtItsTopic)
{
    struct Case
    {
        const char* name;
        DWORD contextId;
        const char* heading;
    };
    const Case cases[] = {
        {"id on the heading", 98333, "Tutorial"},
        {"anchor inside the heading", 131200, "The main window"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(kwvd::HtmlHelp(m_file, HH_HELP_CONTEXT, c.contextId));
        kwvd::CHelpWindow& window = Window();
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(QDir::cleanPath(window.Source().toLocalFile()), QDir::cleanPath(m_file));
        EXPECT_EQ(window.CurrentAnchor(), kwvd::HelpTopicAnchor(c.contextId));
        EXPECT_EQ(window.windowTitle(), QStringLiteral("Sample Help"));
        EXPECT_GT(window.Browser()->verticalScrollBar()->value(), 0) << "scrolled down to the topic";
        EXPECT_EQ(TopicInView(), QString::fromLatin1(c.heading));
        ASSERT_NE(window.Contents()->currentItem(), nullptr);
        EXPECT_EQ(window.Contents()->currentItem()->text(0), QString::fromLatin1(c.heading)) << "the contents follow";
    }
    EXPECT_TRUE(m_opened.empty()) << "no browser was asked";
}

TEST_F(HtmlHelpTest, TheContentsListEveryHeadingAndLeadToIt)
{
    ASSERT_TRUE(kwvd::HtmlHelp(m_file, HH_DISPLAY_TOC, 0));
    kwvd::CHelpWindow& window = Window();
    EXPECT_EQ(window.Browser()->verticalScrollBar()->value(), 0);
    std::vector<QString> anchors;
    for (const kwvd::CHelpWindow::Topic& topic : window.Topics())
        anchors.push_back(topic.anchor);
    EXPECT_EQ(anchors, (std::vector<QString>{"contents", "topic-98333", "window", "last"}));

    // The level-3 heading sits below the level-2 one.
    QTreeWidget* contents = window.Contents();
    ASSERT_EQ(contents->topLevelItemCount(), 1);
    QTreeWidgetItem* top = contents->topLevelItem(0);
    ASSERT_EQ(top->childCount(), 2);
    ASSERT_EQ(top->child(0)->childCount(), 1);
    EXPECT_EQ(top->child(0)->child(0)->text(0), QStringLiteral("The main window"));

    contents->setCurrentItem(top->child(1));
    emit contents->itemActivated(top->child(1), 0);
    EXPECT_EQ(window.CurrentAnchor(), QStringLiteral("last"));
    EXPECT_EQ(TopicInView(), QStringLiteral("Last topic"));
}

// The contents mark the heading of what is shown and nothing else: the
// page's top or a topic without a heading of its own leaves none marked.
TEST_F(HtmlHelpTest, TheContentsMarkOnlyTheTopicShown)
{
    struct Step
    {
        const char* name;
        UINT command;
        DWORD contextId;
        const char* marked;         // "" for none
        bool clickedBefore = false; // the user clicked the last entry first
    };
    const Step steps[] = {
        {"a topic", HH_HELP_CONTEXT, 98333, "Tutorial"},
        {"the page's top", HH_DISPLAY_TOC, 0, ""},
        {"an anchor inside a heading", HH_HELP_CONTEXT, 131200, "The main window"},
        {"the page's top after a click on an entry", HH_DISPLAY_TOC, 0, "", true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        if (step.clickedBefore) {
            QTreeWidget* contents = Window().Contents();
            QTreeWidgetItem* last = contents->topLevelItem(0)->child(1);
            QTest::mouseClick(contents->viewport(), Qt::LeftButton, {}, contents->visualItemRect(last).center());
            ASSERT_EQ(Window().CurrentAnchor(), QStringLiteral("last"));
        }
        ASSERT_TRUE(kwvd::HtmlHelp(m_file, step.command, step.contextId));
        QTreeWidget* contents = Window().Contents();
        QStringList marked;
        for (const QTreeWidgetItem* item : contents->selectedItems())
            marked << item->text(0);
        if (contents->currentItem() != nullptr && !marked.contains(contents->currentItem()->text(0)))
            marked << contents->currentItem()->text(0) + QStringLiteral(" (current)");
        EXPECT_EQ(marked.join(u',').toStdString(), std::string(step.marked));
    }
}

TEST_F(HtmlHelpTest, BackAndForwardRetraceTheTopicsShown)
{
    ASSERT_TRUE(kwvd::HtmlHelp(m_file, HH_DISPLAY_TOC, 0));
    kwvd::CHelpWindow& window = Window();
    EXPECT_FALSE(window.CanGoBack());
    ASSERT_TRUE(kwvd::HtmlHelp(m_file, HH_HELP_CONTEXT, 98333));
    ASSERT_TRUE(kwvd::HtmlHelp(m_file, HH_HELP_CONTEXT, 131200));
    EXPECT_EQ(kwvd::ShownHelpWindow(), &window) << "one window for every request";

    window.Back();
    EXPECT_EQ(window.CurrentAnchor(), QStringLiteral("topic-98333"));
    window.Back();
    EXPECT_EQ(window.CurrentAnchor(), QString());
    EXPECT_FALSE(window.CanGoBack());
    window.Forward();
    EXPECT_EQ(window.CurrentAnchor(), QStringLiteral("topic-98333"));
    EXPECT_TRUE(window.CanGoForward());

    // The keys a reader uses do the same.
    QTest::keyClick(window.Browser(), Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(window.CurrentAnchor(), QString());
}

TEST_F(HtmlHelpTest, FindSearchesThePageAndWrapsRound)
{
    ASSERT_TRUE(kwvd::HtmlHelp(m_file, HH_DISPLAY_TOC, 0));
    kwvd::CHelpWindow& window = Window();
    QLineEdit* field = window.SearchField();
    QTest::keyClicks(field, QStringLiteral("loop"));
    QTest::keyClick(field, Qt::Key_Return);
    const int first = window.Browser()->textCursor().position();
    EXPECT_TRUE(window.Browser()->textCursor().hasSelection());
    EXPECT_EQ(window.Browser()->textCursor().selectedText().toLower(), QStringLiteral("loop"));
    QTest::keyClick(field, Qt::Key_Return);
    const int second = window.Browser()->textCursor().position();
    EXPECT_GT(second, first);
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(window.Browser()->textCursor().position(), first) << "wrapped round to the first";

    EXPECT_FALSE(window.Find(QStringLiteral("no such words")));
    EXPECT_EQ(window.Browser()->textCursor().position(), first) << "a failed search leaves the place";
    EXPECT_TRUE(window.Find(QStringLiteral("loop"), true));
    EXPECT_EQ(window.Browser()->textCursor().position(), second);
}

// A search that finds nothing leaves the reader where they were: the topic
// opened, or the match found before.
TEST_F(HtmlHelpTest, AFailedSearchKeepsTheReadersPlace)
{
    ASSERT_TRUE(kwvd::HtmlHelp(m_file, HH_HELP_CONTEXT, 131200));
    kwvd::CHelpWindow& window = Window();
    window.resize(700, 420);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.size() == QSize(700, 420); }, 2000));
    window.RevealTopic();
    ASSERT_EQ(TopicInView(), QStringLiteral("The main window"));
    QLineEdit* field = window.SearchField();
    QTest::keyClicks(field, QStringLiteral("zzqx"));
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(TopicInView().toStdString(), "The main window") << "a failed search moved the page";

    field->clear();
    QTest::keyClicks(field, QStringLiteral("again at the end"));
    QTest::keyClick(field, Qt::Key_Return);
    const int scrolled = window.Browser()->verticalScrollBar()->value();
    ASSERT_GT(scrolled, 0);
    EXPECT_FALSE(window.Find(QStringLiteral("no such words")));
    EXPECT_EQ(window.Browser()->verticalScrollBar()->value(), scrolled) << "a failed search moved the page";
}

TEST_F(HtmlHelpTest, LinksOfThePageAreFollowedInTheWindowOrHandedToTheDesktop)
{
    ASSERT_TRUE(kwvd::HtmlHelp(m_file, HH_DISPLAY_TOC, 0));
    kwvd::CHelpWindow& window = Window();
    QTextBrowser* browser = window.Browser();

    emit browser->anchorClicked(QUrl(QStringLiteral("#topic-98333")));
    EXPECT_EQ(window.CurrentAnchor(), QStringLiteral("topic-98333"));

    emit browser->anchorClicked(QUrl(QStringLiteral("second.html#topic-7")));
    EXPECT_EQ(window.Source().fileName(), QStringLiteral("second.html"));
    EXPECT_EQ(window.CurrentAnchor(), QStringLiteral("topic-7"));
    EXPECT_EQ(window.Topics().size(), 2u) << "the contents are the new page's";

    emit browser->anchorClicked(QUrl(QStringLiteral("https://www.example.com/")));
    ASSERT_EQ(m_opened.size(), 1u);
    EXPECT_EQ(m_opened[0], QUrl(QStringLiteral("https://www.example.com/")));
    EXPECT_EQ(window.Source().fileName(), QStringLiteral("second.html")) << "the page stays";
}

TEST_F(HtmlHelpTest, FailuresShowNothing)
{
    struct Case
    {
        const char* name;
        QString file;
        UINT command;
        DWORD data;
    };
    const Case cases[] = {
        {"topic without an anchor", m_file, HH_HELP_CONTEXT, 12345},
        {"missing file", m_dir.filePath(QStringLiteral("none.html")), HH_DISPLAY_TOC, 0},
        {"a folder", m_dir.path(), HH_DISPLAY_TOC, 0},
        {"empty path", QString(), HH_DISPLAY_TOC, 0},
        {"unknown command", m_file, 0x99, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(kwvd::HtmlHelp(c.file, c.command, c.data));
        EXPECT_EQ(kwvd::ShownHelpWindow(), nullptr);
    }
}

TEST_F(HtmlHelpTest, AWindowTheUserClosedIsMadeAgain)
{
    ASSERT_TRUE(kwvd::HtmlHelp(m_file, HH_DISPLAY_TOC, 0));
    Window().close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(kwvd::ShownHelpWindow(), nullptr);
    ASSERT_TRUE(kwvd::HtmlHelp(m_file, HH_HELP_CONTEXT, 98333));
    EXPECT_EQ(Window().CurrentAnchor(), QStringLiteral("topic-98333"));
}

// Help the user minimized, moved partly off the screen or closed comes
// back when asked for again: shown, not minimized, within the screen.
TEST_F(HtmlHelpTest, HelpAskedForAgainComesBackShownAndWithinTheScreen)
{
    struct Case
    {
        const char* name;
        std::function<void(kwvd::CHelpWindow&, const QRect& screen)> leave;
    };
    const Case cases[] = {
        {"minimized", [](kwvd::CHelpWindow& help, const QRect&) { help.showMinimized(); }},
        {"partly below the screen",
         [](kwvd::CHelpWindow& help, const QRect& screen) {
             help.move(screen.left() + 10, screen.bottom() - help.height() / 3);
         }},
        {"partly left of the screen",
         [](kwvd::CHelpWindow& help, const QRect& screen) { help.move(screen.left() - help.width() / 2, 0); }},
        {"hidden", [](kwvd::CHelpWindow& help, const QRect&) { help.hide(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(kwvd::HtmlHelp(m_file, HH_DISPLAY_TOC, 0));
        kwvd::CHelpWindow& help = Window();
        ASSERT_NE(help.screen(), nullptr);
        const QRect screen = help.screen()->availableGeometry();
        help.resize(std::min(500, screen.width() / 2), std::min(400, screen.height() / 2));
        c.leave(help, screen);
        ASSERT_TRUE(kwvd::HtmlHelp(m_file, HH_HELP_CONTEXT, 98333));
        EXPECT_EQ(kwvd::ShownHelpWindow(), &help) << "one help window";
        EXPECT_TRUE(help.isVisible());
        EXPECT_FALSE(help.isMinimized());
        EXPECT_TRUE(screen.contains(help.frameGeometry()))
            << "help at " << help.frameGeometry().x() << "," << help.frameGeometry().y() << " "
            << help.frameGeometry().width() << "x" << help.frameGeometry().height();
        EXPECT_EQ(TopicInView(), QStringLiteral("Tutorial"));
    }
}

// A page whose lines wrap: its layout's height follows the window's width.
QByteArray WrappingPage()
{
    const QByteArray words =
        QByteArray("Every line of this paragraph wraps when the help window is made narrow. ").repeated(6);
    QByteArray html = "<html><body><h1 id=\"contents\">Sample Help</h1>";
    for (int i = 0; i < 30; ++i)
        html += "<p>" + words + "</p>";
    html += "<h2 id=\"topic-5\">Resized topic</h2><p>" + words + "</p>";
    for (int i = 0; i < 30; ++i)
        html += "<p>" + words + "</p>";
    html += "</body></html>";
    return html;
}

// The topic asked for stays in view, and so the entry Contents highlights,
// whatever size the reader gives the window.
TEST_F(HtmlHelpTest, TheTopicStaysInViewWhenTheWindowIsResized)
{
    const QString page = Write(QStringLiteral("wrapping.html"), WrappingPage());
    ASSERT_TRUE(kwvd::HtmlHelp(page, HH_HELP_CONTEXT, 5));
    kwvd::CHelpWindow& help = Window();
    const QSize start(700, 420);
    help.resize(start);
    ASSERT_TRUE(QTest::qWaitFor([&] { return help.size() == start; }, 2000));
    help.RevealTopic();
    ASSERT_EQ(TopicInView(), QStringLiteral("Resized topic"));
    const QSize sizes[] = {{460, 420}, {760, 300}, {520, 520}, {700, 420}};
    for (const QSize& size : sizes) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()).toStdString());
        help.resize(size);
        ASSERT_TRUE(QTest::qWaitFor([&] { return help.size() == size; }, 2000));
        QTextBrowser* browser = help.Browser();
        QTextCursor at(browser->document());
        at.setPosition(help.TopicPosition());
        EXPECT_TRUE(browser->viewport()->rect().intersects(browser->cursorRect(at)))
            << "the topic left the view; at the top: " << TopicInView().left(40).toStdString();
        ASSERT_NE(help.Contents()->currentItem(), nullptr);
        EXPECT_EQ(help.Contents()->currentItem()->text(0), QStringLiteral("Resized topic"));
    }
}

} // namespace
