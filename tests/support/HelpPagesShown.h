#pragma once
// The pages the process's help window goes to, for one scope: every page or
// topic shown (by a context id, the contents, a link, back or forward) is
// recorded, and the window is closed when the scope ends, so the next test
// starts without one. In the desktop lane, SearchInHelpAsUser is a user's
// search in the help window: a real click into its Find field, the text
// typed, Enter.

#include "platform/help/HelpWindow.h"
#include "tests/support/DesktopLane.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>
#include <QTextBrowser>
#include <QTextCursor>
#include <QUrl>
#include <QWindow>

#include <vector>

class HelpPagesShown
{
public:
    HelpPagesShown()
    {
        m_previous = kwvd::WatchHelpPages([this](const QUrl& url) { pages.push_back(url); });
    }
    ~HelpPagesShown()
    {
        kwvd::WatchHelpPages(m_previous);
        delete kwvd::ShownHelpWindow();
    }
    HelpPagesShown(const HelpPagesShown&) = delete;
    HelpPagesShown& operator=(const HelpPagesShown&) = delete;

    std::vector<QUrl> pages;

private:
    kwvd::HelpPageWatcher m_previous;
};

// What a user's search in the help window left behind.
struct HelpSearch
{
    bool shown = false;        // the help window came up within the bound
    QPointer<QWidget> typedTo; // where the typed text landed
    QPointer<QWidget> enterTo; // where Enter landed
    QString findText;          // the help window's Find field afterwards
    QString selected;          // the text selected in its page (the match)
};

// Waits, with a bound, for the help window to be on the screen, then clicks
// into its Find field as a user, types text and presses Enter.
inline HelpSearch SearchInHelpAsUser(const QString& text, int boundMs = 5000)
{
    HelpSearch search;
    search.shown = QTest::qWaitFor(
        [] {
            const kwvd::CHelpWindow* help = kwvd::ShownHelpWindow();
            return help != nullptr && help->isVisible() && help->windowHandle() != nullptr
                   && help->windowHandle()->isExposed();
        },
        boundMs);
    if (!search.shown)
        return search;
    kwvd::CHelpWindow* help = kwvd::ShownHelpWindow();
    ClickAsUser(help->SearchField());
    search.typedTo = TypeText(text).Last();
    search.enterTo = PressKey(QStringLiteral("Return")).Last();
    if ((help = kwvd::ShownHelpWindow()) != nullptr) {
        search.findText = help->SearchField()->text();
        search.selected = help->Browser()->textCursor().selectedText();
    }
    return search;
}

// The search left the text in help's Find field and its match selected, and
// every key of it landed in help.
inline void ExpectHelpSearched(const HelpSearch& search, const QString& text)
{
    ASSERT_TRUE(search.shown) << "no help window came up";
    const kwvd::CHelpWindow* help = kwvd::ShownHelpWindow();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(search.typedTo, help->SearchField()) << "typed into " << Describe(search.typedTo);
    EXPECT_EQ(search.enterTo, help->SearchField()) << "Enter went to " << Describe(search.enterTo);
    EXPECT_EQ(search.findText.toStdString(), text.toStdString()) << "help's Find field";
    EXPECT_EQ(search.selected.toLower().toStdString(), text.toLower().toStdString()) << "the match is selected";
}

// The help window is on the screen at the topic anchor, the topic's line
// inside the page's view.
inline void ExpectHelpShowsTopic(const QString& anchor, int boundMs = 5000)
{
    const bool shown = QTest::qWaitFor(
        [] {
            const kwvd::CHelpWindow* help = kwvd::ShownHelpWindow();
            return help != nullptr && help->isVisible() && help->windowHandle() != nullptr
                   && help->windowHandle()->isExposed();
        },
        boundMs);
    ASSERT_TRUE(shown) << "no help window came up";
    const kwvd::CHelpWindow* help = kwvd::ShownHelpWindow();
    EXPECT_EQ(help->CurrentAnchor().toStdString(), anchor.toStdString());
    const int position = help->TopicPosition();
    ASSERT_GE(position, 0) << "the page has no topic " << anchor.toStdString();
    QTextCursor at(help->Browser()->document());
    at.setPosition(position);
    EXPECT_TRUE(help->Browser()->viewport()->rect().contains(help->Browser()->cursorRect(at)))
        << "the topic is outside the page's view";
}
