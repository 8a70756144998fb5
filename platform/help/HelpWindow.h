#pragma once
// The help window: one window per process that shows a program's HTML help
// pages, with a contents list made from the page's headings, back and
// forward, and a search within the page. It stands in for the desktop's help
// program, so help needs no web browser. Links to other pages of the help
// folder open in the window; any other link goes to the desktop's URL
// opener.
//
// While a modal dialog is open the window belongs to the newest one (still
// a window of its own), whether help was asked for from it or was open
// before it, since a modal dialog blocks every other window of the process;
// when the dialog closes help goes back to the dialog under it or to none,
// and the keyboard to the window the dialog was opened from. It never keeps the program running: when the
// last of the program's windows closes, help closes with it.

#include <QElapsedTimer>
#include <QPointer>
#include <QRect>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <utility>
#include <vector>

class QLabel;
class QLineEdit;
class QTextBrowser;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace kwvd {

class CHelpWindow : public QWidget
{
    Q_OBJECT
public:
    explicit CHelpWindow(QWidget* parent = nullptr);

    // Shows a page, scrolled to the element of the fragment when there is
    // one. False when the file cannot be read.
    bool ShowPage(const QUrl& url);

    // The page shown and the fragment scrolled to.
    QUrl Source() const;
    QString CurrentAnchor() const;

    // Where the topic of the fragment starts in the page; -1 without one.
    int TopicPosition() const;
    // Scrolls the topic of the fragment into view and marks its heading or
    // table row; without one, goes to the top of the page.
    void RevealTopic();

    // The contents list: each heading of the page with its anchor, in order.
    struct Topic
    {
        QString title;
        QString anchor;
        int level = 1;
    };
    std::vector<Topic> Topics() const;

    // Searches the page from the cursor for text, wrapping round once; false
    // when the page does not hold it.
    bool Find(const QString& text, bool backward = false);

    bool CanGoBack() const;
    bool CanGoForward() const;
    void Back();
    void Forward();

    // Makes the window belong to owner (a modal dialog; null: to none),
    // keeping its place on the screen and whether it is shown.
    void AttachTo(QWidget* owner);

    // Asked for again, however: shown, not minimized, within the screen, in
    // front and with the keyboard; beside the dialog or the window kept
    // beside the main one (a property sheet) that it was asked from.
    void BringBack();

    // The least width at which the contents list and a line of the page
    // (some sixty characters) are both readable.
    int ReadableWidth() const;

    QTextBrowser* Browser() const { return m_browser; }
    QTreeWidget* Contents() const { return m_contents; }
    QLineEdit* SearchField() const { return m_search; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void OnLinkClicked(const QUrl& url);
    void OnContentsItem(QTreeWidgetItem* item);
    void Load(const QUrl& url);
    void RebuildContents();
    void FindFromField(bool backward);
    // The window a modal window was opened from, forgotten once asked.
    QPointer<QWidget> CameFrom(QWidget* dialog);
    // Help activated by the window manager right after a dialog closed:
    // the keyboard goes to the window the dialog came from instead.
    void GiveKeyboardBack();
    // Where help goes so that it does not cover dialog (a place beside it
    // on the screen), as its client area; where it is when it covers none
    // of the dialog or the screen has no room.
    QRect PlaceBeside(const QWidget* dialog, bool shown) const;
    // Moves help beside the dialog it belongs to when it covers some of it.
    void KeepBeside();
    // Moves help so that its frame lies within the screen.
    void KeepOnScreen();

    QTextBrowser* m_browser = nullptr;
    QTreeWidget* m_contents = nullptr;
    QToolButton* m_back = nullptr;
    QToolButton* m_forward = nullptr;
    QLineEdit* m_search = nullptr;
    QLabel* m_searchResult = nullptr;
    std::vector<Topic> m_topics;
    // The pages and topics shown, and the place in them.
    std::vector<QUrl> m_history;
    int m_place = -1;
    QUrl m_contentsOf; // the page loaded, without a fragment
    QPointer<QWidget> m_owner;
    // The modal windows shown while help is open, each with the window that
    // had the keyboard when it opened.
    std::vector<std::pair<QPointer<QWidget>, QPointer<QWidget>>> m_cameFrom;
    // Where the keyboard went when the last dialog closed, and when.
    QPointer<QWidget> m_keyboardBack;
    QElapsedTimer m_keyboardBackSince;
    // The last of the program's other windows that had the keyboard: where
    // it goes back when the user closes help.
    QPointer<QWidget> m_keyboardBefore;
    // The window manager has placed the dialog help belongs to.
    bool m_ownerPlaced = false;
    // Shown anew beside a dialog: raised once the window manager placed it.
    bool m_raiseWhenExposed = false;
};

// The process's help window; null until help was first shown (and after the
// user closed it).
CHelpWindow* ShownHelpWindow();

// Called with every page or topic the help window goes to; returns the
// watcher installed before. For what watches the help from outside (tests).
using HelpPageWatcher = std::function<void(const QUrl&)>;
HelpPageWatcher WatchHelpPages(HelpPageWatcher watcher);

// How help reads the frame the window manager drew round a window, as Qt
// reports it (which may be a frame read while the window was framed anew);
// returns the reader installed before. For tests that play such a report.
using WindowFrameReader = std::function<QRect(const QWidget*)>;
WindowFrameReader ReadWindowFramesWith(WindowFrameReader reader);

// Shows url in the process's help window, made on first use, and brings the
// window to the front; from a modal dialog the window is usable beside it.
// False when the page cannot be read.
bool ShowHelpPage(const QUrl& url);

// Closes the help window, if open, and takes it off the screen at once, even
// when no event loop runs afterwards (a library before it returns).
void CloseHelpWindow();

} // namespace kwvd
