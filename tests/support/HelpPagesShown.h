#pragma once
// The pages the process's help window goes to, for one scope: every page or
// topic shown (by a context id, the contents, a link, back or forward) is
// recorded, and the window is closed when the scope ends, so the next test
// starts without one.

#include "platform/help/HelpWindow.h"

#include <QCoreApplication>
#include <QUrl>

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
