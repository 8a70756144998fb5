// Every topic of the programs' shipped help pages, asked for by its context
// id, opens the help window at that topic: scrolled so its heading, list
// entry or table row is in view, and that line marked.

#include "platform/help/HelpWindow.h"
#include "platform/help/HtmlHelp.h"
#include "tests/support/QtApplication.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QTextCursor>

#include <vector>

namespace {

struct PageTopic
{
    QString page;
    DWORD contextId = 0;
};

std::vector<PageTopic> ShippedTopics()
{
    static const char* const pages[] = {"designer/shell/help/index.html", "faxclient/help/index.html",
                                        "faxsend/help/Darvel_Send.html"};
    static const QRegularExpression id(QStringLiteral(R"(\bid\s*=\s*["']topic-(\d+)["'])"));
    std::vector<PageTopic> topics;
    for (const char* page : pages) {
        const QString path = QStringLiteral(KWVD_SOURCE_DIR "/") + QLatin1String(page);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << page;
        const QString text = QString::fromUtf8(file.readAll());
        for (auto it = id.globalMatch(text); it.hasNext();)
            topics.push_back({path, it.next().captured(1).toUInt()});
    }
    return topics;
}

TEST(HelpTopicsTest, EveryShippedTopicOpensInViewAndMarked)
{
    EnsureQtApplication<QApplication>();
    const std::vector<PageTopic> topics = ShippedTopics();
    ASSERT_FALSE(topics.empty());
    for (const PageTopic& topic : topics) {
        SCOPED_TRACE((topic.page.section(u'/', -3) + QStringLiteral(" topic-%1").arg(topic.contextId)).toStdString());
        ASSERT_TRUE(kwvd::HtmlHelp(topic.page, HH_HELP_CONTEXT, topic.contextId));
        kwvd::CHelpWindow* window = kwvd::ShownHelpWindow();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->CurrentAnchor(), kwvd::HelpTopicAnchor(topic.contextId));
        const int position = window->TopicPosition();
        ASSERT_GE(position, 0) << "the page has no anchor the window can go to";

        QTextBrowser* browser = window->Browser();
        QTextCursor at(browser->document());
        at.setPosition(position);
        const QRect line = browser->cursorRect(at);
        EXPECT_TRUE(browser->viewport()->rect().contains(line))
            << "the topic's line " << line.y() << ".." << line.bottom() << " is outside the view, "
            << browser->viewport()->height() << " high";

        bool marked = false;
        for (const QTextEdit::ExtraSelection& mark : browser->extraSelections()) {
            const QTextCursor& c = mark.cursor;
            marked = marked || (c.selectionStart() <= position && position <= c.selectionEnd());
        }
        EXPECT_TRUE(marked) << "the topic's line is not marked";
    }
    delete kwvd::ShownHelpWindow();
}

} // namespace
