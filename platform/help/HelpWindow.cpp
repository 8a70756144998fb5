#include "platform/help/HelpWindow.h"

#include "platform/help/HtmlHelp.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QSplitter>
#include <QStyle>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextTable>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <cstdlib>

namespace kwvd {

namespace {

QPointer<CHelpWindow>& TheWindow()
{
    static QPointer<CHelpWindow> window;
    return window;
}

HelpPageWatcher& Watcher()
{
    static HelpPageWatcher watcher;
    return watcher;
}

WindowFrameReader& FrameReader()
{
    static WindowFrameReader reader;
    return reader;
}

// The frame the window manager drew, as Qt reports it. Qt may have read it
// while the window manager was framing the window anew, one that does not
// even hold the window: the window alone stands for it then.
QRect FrameOf(const QWidget* window)
{
    const WindowFrameReader& reader = FrameReader();
    const QRect frame = reader ? reader(window) : window->frameGeometry();
    return frame.contains(window->geometry()) ? frame : window->geometry();
}

QToolButton* Button(QWidget* parent, const char* themeName, QStyle::StandardPixmap fallback, const QString& tip,
                    const QKeySequence& key)
{
    auto* button = new QToolButton(parent);
    button->setIcon(QIcon::fromTheme(QString::fromLatin1(themeName), parent->style()->standardIcon(fallback)));
    button->setToolTip(key.isEmpty() ? tip
                                     : QStringLiteral("%1 (%2)").arg(tip, key.toString(QKeySequence::NativeText)));
    button->setAutoRaise(true);
    if (!key.isEmpty())
        button->setShortcut(key);
    return button;
}

// The anchors a heading block carries: the names set on its fragments (an
// id on the heading, or anchors inside it), the first one leading to it.
QStringList BlockAnchors(const QTextBlock& block)
{
    QStringList anchors;
    for (auto it = block.begin(); !it.atEnd(); ++it)
        anchors << it.fragment().charFormat().anchorNames();
    anchors.removeDuplicates();
    return anchors;
}

// The rich text reader drops the id of a table row, so a topic that is a
// row of a table could not be scrolled to: its id goes onto an anchor in the
// row's first cell.
QString AnchorTableRows(QString html)
{
    static const QRegularExpression row(
        QStringLiteral(R"((<tr\b[^>]*?)\s+id\s*=\s*["']([^"']+)["']([^>]*>\s*<t[dh]\b[^>]*>))"),
        QRegularExpression::CaseInsensitiveOption);
    return html.replace(row, QStringLiteral(R"(\1\3<a name="\2"></a>)"));
}

// The page view; its own keys for back and forward go through the window's
// history, which also holds the topics within a page.
class HelpBrowser : public QTextBrowser
{
public:
    explicit HelpBrowser(CHelpWindow* window) : QTextBrowser(window), m_window(window) {}
    // What the reader has at the top of the view, and whether the topic
    // asked for is in view; a new width lays the page out anew and would
    // leave another part of it in view.
    void NoteReadingPlace()
    {
        m_top = cursorForPosition(QPoint(0, 0)).position();
        m_topicInView = TopicInView();
    }
    void backward() override { m_window->Back(); }
    void forward() override { m_window->Forward(); }
    QVariant loadResource(int type, const QUrl& name) override
    {
        QVariant resource = QTextBrowser::loadResource(type, name);
        if (type != QTextDocument::HtmlResource)
            return resource;
        if (resource.typeId() == QMetaType::QByteArray)
            return AnchorTableRows(QString::fromUtf8(resource.toByteArray()));
        if (resource.typeId() == QMetaType::QString)
            return AnchorTableRows(resource.toString());
        return resource;
    }

protected:
    void scrollContentsBy(int dx, int dy) override
    {
        QTextBrowser::scrollContentsBy(dx, dy);
        if (!m_resizing)
            NoteReadingPlace();
    }
    void resizeEvent(QResizeEvent* event) override
    {
        const int top = m_top;
        const bool topicInView = m_topicInView;
        m_resizing = true;
        QTextBrowser::resizeEvent(event);
        if (top >= 0 && top < document()->characterCount()) {
            QTextCursor at(document());
            at.setPosition(top);
            verticalScrollBar()->setValue(verticalScrollBar()->value() + cursorRect(at).top());
        }
        if (topicInView && !TopicInView())
            m_window->RevealTopic();
        m_resizing = false;
        m_topicInView = topicInView || TopicInView();
    }

private:
    bool TopicInView() const
    {
        const int topic = m_window->TopicPosition();
        if (topic < 0 || topic >= document()->characterCount())
            return false;
        QTextCursor at(document());
        at.setPosition(topic);
        return viewport()->rect().intersects(cursorRect(at));
    }

    CHelpWindow* m_window;
    int m_top = -1;
    bool m_topicInView = false;
    bool m_resizing = false;
};

} // namespace

CHelpWindow::CHelpWindow(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("HelpWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    // Help is no reason to keep the program running; it goes when the last
    // of the program's windows closes, or the program ends otherwise.
    setAttribute(Qt::WA_QuitOnClose, false);
    connect(qApp, &QGuiApplication::lastWindowClosed, this, &QWidget::close);
    connect(qApp, &QCoreApplication::aboutToQuit, this, &QWidget::close);
    // Every modal window the program shows while help is open (see eventFilter).
    qApp->installEventFilter(this);
    setWindowTitle(tr("Help"));

    m_back = Button(this, "go-previous", QStyle::SP_ArrowBack, tr("Back"), QKeySequence(QKeySequence::Back));
    m_forward = Button(this, "go-next", QStyle::SP_ArrowForward, tr("Forward"), QKeySequence(QKeySequence::Forward));
    QToolButton* home = Button(this, "go-home", QStyle::SP_DirHomeIcon, tr("Contents"), QKeySequence());
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("HelpSearch"));
    m_search->setPlaceholderText(tr("Find in page"));
    m_search->setClearButtonEnabled(true);
    m_searchResult = new QLabel(this);
    QToolButton* previous =
        Button(this, "go-up", QStyle::SP_ArrowUp, tr("Find previous"), QKeySequence(QKeySequence::FindPrevious));
    QToolButton* next =
        Button(this, "go-down", QStyle::SP_ArrowDown, tr("Find next"), QKeySequence(QKeySequence::FindNext));

    auto* bar = new QHBoxLayout;
    bar->addWidget(m_back);
    bar->addWidget(m_forward);
    bar->addWidget(home);
    bar->addStretch(1);
    bar->addWidget(m_searchResult);
    bar->addWidget(m_search, 1);
    bar->addWidget(previous);
    bar->addWidget(next);

    m_contents = new QTreeWidget(this);
    m_contents->setObjectName(QStringLiteral("HelpContents"));
    m_contents->setHeaderLabel(tr("Contents"));
    m_contents->header()->setStretchLastSection(true);
    m_browser = new HelpBrowser(this);
    m_browser->setObjectName(QStringLiteral("HelpPage"));
    // Links are followed here, so that a web link never loads into the page.
    m_browser->setOpenLinks(false);

    auto* splitter = new QSplitter(this);
    splitter->addWidget(m_contents);
    splitter->addWidget(m_browser);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({220, 640});

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(bar);
    layout->addWidget(splitter, 1);

    connect(m_back, &QToolButton::clicked, this, &CHelpWindow::Back);
    connect(m_forward, &QToolButton::clicked, this, &CHelpWindow::Forward);
    connect(home, &QToolButton::clicked, this, [this] {
        QUrl top = Source();
        top.setFragment(QString());
        ShowPage(top);
    });
    connect(m_browser, &QTextBrowser::anchorClicked, this, &CHelpWindow::OnLinkClicked);
    connect(m_contents, &QTreeWidget::itemActivated, this, &CHelpWindow::OnContentsItem);
    connect(m_contents, &QTreeWidget::itemClicked, this, &CHelpWindow::OnContentsItem);
    connect(m_search, &QLineEdit::returnPressed, this, [this] { FindFromField(false); });
    connect(m_search, &QLineEdit::textEdited, this, [this] { m_searchResult->clear(); });
    connect(next, &QToolButton::clicked, this, [this] { FindFromField(false); });
    connect(previous, &QToolButton::clicked, this, [this] { FindFromField(true); });
    auto* find = new QShortcut(QKeySequence::Find, this);
    connect(find, &QShortcut::activated, this, [this] {
        m_search->setFocus();
        m_search->selectAll();
    });
    m_back->setEnabled(false);
    m_forward->setEnabled(false);

    resize(900, 640);
}

bool CHelpWindow::ShowPage(const QUrl& url)
{
    if (!url.isLocalFile() || !QFileInfo(url.toLocalFile()).isFile())
        return false;
    // Asked for: help takes the keyboard now, whatever closed just before.
    m_keyboardBack.clear();
    if (m_place >= 0 && m_history[m_place] == url) {
        Load(url);
        return true;
    }
    m_history.resize(m_place + 1);
    m_history.push_back(url);
    m_place = static_cast<int>(m_history.size()) - 1;
    Load(url);
    return true;
}

QUrl CHelpWindow::Source() const
{
    return m_place >= 0 ? m_history[m_place] : QUrl();
}

QString CHelpWindow::CurrentAnchor() const
{
    return Source().fragment();
}

std::vector<CHelpWindow::Topic> CHelpWindow::Topics() const
{
    return m_topics;
}

bool CHelpWindow::Find(const QString& text, bool backward)
{
    if (text.isEmpty())
        return false;
    const QTextDocument::FindFlags flags = backward ? QTextDocument::FindBackward : QTextDocument::FindFlags();
    if (m_browser->find(text, flags))
        return true;
    // Round the end of the page once, as a reader expects of find.
    QTextCursor cursor = m_browser->textCursor();
    const QTextCursor kept = cursor;
    // Nothing found, the reader stays where they were reading, which the
    // cursor (at the page's top until a match) does not tell.
    const int keptTop = m_browser->verticalScrollBar()->value();
    cursor.movePosition(backward ? QTextCursor::End : QTextCursor::Start);
    m_browser->setTextCursor(cursor);
    if (m_browser->find(text, flags))
        return true;
    m_browser->setTextCursor(kept);
    m_browser->verticalScrollBar()->setValue(keptTop);
    return false;
}

bool CHelpWindow::CanGoBack() const
{
    return m_place > 0;
}

bool CHelpWindow::CanGoForward() const
{
    return m_place + 1 < static_cast<int>(m_history.size());
}

void CHelpWindow::Back()
{
    if (!CanGoBack())
        return;
    --m_place;
    Load(m_history[m_place]);
}

void CHelpWindow::Forward()
{
    if (!CanGoForward())
        return;
    ++m_place;
    Load(m_history[m_place]);
}

void CHelpWindow::AttachTo(QWidget* owner)
{
    m_owner = owner;
    if (parentWidget() == owner)
        return;
    const bool shown = isVisible();
    // Help as a dialog's own window is kept above the dialog by the window
    // manager, which never lets the dialog come over it: help goes beside
    // the dialog, so the fields the keyboard comes back to stay in sight.
    const QRect place = owner != nullptr ? PlaceBeside(owner->window(), shown) : geometry();
    // A dialog already on the screen has its place; one just being shown
    // gets it from the window manager before it is first exposed.
    m_ownerPlaced =
        owner != nullptr && owner->window()->windowHandle() != nullptr && owner->window()->windowHandle()->isExposed();
    setParent(owner, windowFlags());
    if (!shown) {
        if (owner != nullptr)
            setGeometry(place);
        return;
    }
    setGeometry(place);
    // Moved, not asked for: the keyboard stays with the window that has it.
    setAttribute(Qt::WA_ShowWithoutActivating);
    show();
    setAttribute(Qt::WA_ShowWithoutActivating, false);
    // Mapped without the keyboard, help goes under the active dialog with
    // some window managers, and the user's click on help would land on the
    // dialog: it is raised once the window manager has placed it, which
    // it has when the window is first exposed. Without a dialog to belong
    // to, the window the keyboard goes back to is raised instead, as help
    // must not cover it.
    m_raiseWhenExposed = true;
    if (windowHandle() != nullptr)
        windowHandle()->installEventFilter(this);
}

void CHelpWindow::BringBack()
{
    // Minimized by the user, help asked for again comes back as it was.
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    // A modal dialog blocks every window but its own: help asked for from
    // one is made its own while it is open. Asked from a window kept beside
    // the main one, help goes beside that window, which stays usable.
    QWidget* modal = QApplication::activeModalWidget();
    QWidget* from = QApplication::activeWindow();
    if (from != nullptr && from != this)
        m_keyboardBefore = from;
    AttachTo(modal);
    if (modal == nullptr && from != nullptr && from != this && from->isVisible()
        && (from->windowType() == Qt::Tool || qobject_cast<QDialog*>(from) != nullptr))
        setGeometry(PlaceBeside(from, isVisible()));
    setWindowIcon(QApplication::windowIcon());
    show();
    // Beside a dialog help is within the screen already.
    if (modal == nullptr)
        KeepOnScreen();
    // Shown, the page has its width and the topic its final place.
    RevealTopic();
    raise();
    activateWindow();
}

int CHelpWindow::ReadableWidth() const
{
    constexpr int kLineCharacters = 60;
    const QList<int> panes = findChild<QSplitter*>() != nullptr ? findChild<QSplitter*>()->sizes() : QList<int>();
    const int contents = std::max(panes.isEmpty() ? 0 : panes.first(), m_contents->minimumSizeHint().width());
    const int page = m_browser->fontMetrics().averageCharWidth() * kLineCharacters
                     + m_browser->verticalScrollBar()->sizeHint().width() + 2 * m_browser->frameWidth()
                     + 2 * int(m_browser->document()->documentMargin());
    const QMargins margins = layout() != nullptr ? layout()->contentsMargins() : QMargins();
    return contents + page + margins.left() + margins.right() + style()->pixelMetric(QStyle::PM_SplitterWidth);
}

void CHelpWindow::KeepBeside()
{
    if (m_owner == nullptr || !isVisible())
        return;
    const QRect place = PlaceBeside(m_owner->window(), true);
    if (place != geometry())
        setGeometry(place);
}

void CHelpWindow::KeepOnScreen()
{
    const QScreen* on = screen();
    if (on == nullptr || !isVisible())
        return;
    const QRect area = on->availableGeometry();
    const QRect client = geometry();
    const QRect frame = FrameOf(this);
    if (area.contains(frame))
        return;
    const QMargins margins(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                           frame.bottom() - client.bottom());
    const QSize size = frame.size().boundedTo(area.size());
    const QPoint at(std::clamp(frame.left(), area.left(), area.right() - size.width() + 1),
                    std::clamp(frame.top(), area.top(), area.bottom() - size.height() + 1));
    const QRect fitted = QRect(at, size).marginsRemoved(margins);
    setGeometry(fitted);
}

QRect CHelpWindow::PlaceBeside(const QWidget* dialog, bool shown) const
{
    const QRect client = geometry();
    // The frame the window manager draws: help's own once it has one, else
    // as it drew the dialog's (a misread frame is the window alone: the gap
    // below makes up for its title bar).
    const QRect dialogFrame = FrameOf(dialog);
    const QMargins dialogMargins(
        dialog->geometry().left() - dialogFrame.left(), dialog->geometry().top() - dialogFrame.top(),
        dialogFrame.right() - dialog->geometry().right(), dialogFrame.bottom() - dialog->geometry().bottom());
    const QRect ownFrame = FrameOf(this);
    // Qt may not know the window manager's last word on either window yet:
    // a title bar's height kept clear on every side makes up for that.
    constexpr int kTitleBar = 32;
    const int gap = std::max(dialogMargins.top(), kTitleBar);
    QMargins margins = shown && ownFrame != client
                           ? QMargins(client.left() - ownFrame.left(), client.top() - ownFrame.top(),
                                      ownFrame.right() - client.right(), ownFrame.bottom() - client.bottom())
                           : dialogMargins;
    // No frame known yet: a title bar is reckoned, so that the frame the
    // window manager adds stays within the screen.
    if (margins.isNull())
        margins.setTop(gap);
    QRect frame = client.marginsAdded(margins);
    const QRect clear = dialogFrame.adjusted(-gap, -gap, gap, gap);
    // Not yet placed by anyone: it would open wherever the window manager
    // puts a new window, over the dialog as likely as not.
    if (shown && !frame.intersects(clear))
        return client;
    const QScreen* screen = dialog->screen();
    if (screen == nullptr)
        return client;
    const QRect area = screen->availableGeometry();
    const QRect rooms[] = {
        QRect(QPoint(clear.right() + 1, area.top()), area.bottomRight()),
        QRect(area.topLeft(), QPoint(clear.left() - 1, area.bottom())),
        QRect(QPoint(area.left(), clear.bottom() + 1), area.bottomRight()),
        QRect(area.topLeft(), QPoint(area.right(), clear.top() - 1)),
    };
    const QSize least = minimumSizeHint().grownBy(margins);
    // A room as wide as a readable help (or as help was made by the user)
    // beats a larger one that would leave a word or two a line.
    const int readable = std::min(ReadableWidth() + margins.left() + margins.right(), frame.width());
    QRect best;
    int bestMove = 0;
    const auto rank = [readable](const QRect& r) {
        return std::pair(r.width() >= readable, qint64(r.width()) * r.height());
    };
    for (const QRect& room : rooms) {
        if (room.width() < least.width() || room.height() < least.height())
            continue;
        // Within the room, as near the place help had as it fits.
        const QSize size = frame.size().boundedTo(room.size());
        const QPoint at(std::clamp(frame.left(), room.left(), room.right() - size.width() + 1),
                        std::clamp(frame.top(), room.top(), room.bottom() - size.height() + 1));
        const QRect fitted(at, size);
        const int move = (fitted.topLeft() - frame.topLeft()).manhattanLength();
        // Readable first; then the whole window beats a smaller one; then
        // the shorter move.
        if (best.isNull() || rank(fitted) > rank(best) || (rank(fitted) == rank(best) && move < bestMove)) {
            best = fitted;
            bestMove = move;
        }
    }
    // No room beside it on this screen: help stays where it is.
    if (best.isNull())
        return client;
    return best.marginsRemoved(margins);
}

bool CHelpWindow::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::Expose && m_raiseWhenExposed && watched == windowHandle() && windowHandle()->isExposed()) {
        m_raiseWhenExposed = false;
        if (m_owner != nullptr) {
            // Mapped anew, the window manager may have put it elsewhere.
            KeepBeside();
            raise();
        } else {
            // Mapped anew, help may come over the window the keyboard went
            // back to: that window goes over help.
            QWidget* holder = m_keyboardBack != nullptr ? m_keyboardBack.data() : QApplication::activeWindow();
            if (holder != nullptr && holder != this && holder->isVisible())
                holder->raise();
        }
    }
    // The window manager places a dialog just shown before it maps it: the
    // dialog's first exposure is where its place is decided, however long
    // a loaded window manager took. A dialog may grow at any time (a list
    // filled, a part shown), maybe over help, which the window manager
    // keeps above it: help moves aside again. A dialog that moves once
    // placed is the user's or its own doing (one that runs from the
    // pointer): help stays where the user found it.
    if (type == QEvent::Expose && !m_ownerPlaced && m_owner != nullptr && watched == m_owner->windowHandle()
        && m_owner->windowHandle()->isExposed()) {
        m_ownerPlaced = true;
        KeepBeside();
    }
    if (watched == m_owner && (type == QEvent::Resize || (type == QEvent::Move && !m_ownerPlaced)))
        KeepBeside();
    // The dialog help belongs to takes the keyboard (shown, clicked into,
    // or back from a window over it): its fields must be in sight.
    // The window manager restacks the dialog's own window group as it
    // activates the dialog, and may put the window under it over help:
    // help, beside the dialog, comes back on top of that.
    if (type == QEvent::WindowActivate && watched == m_owner) {
        KeepBeside();
        if (isVisible() && !isMinimized())
            raise();
    }
    if (type == QEvent::WindowActivate && watched != this && watched->isWidgetType()
        && static_cast<QWidget*>(watched)->isWindow())
        m_keyboardBefore = static_cast<QWidget*>(watched);
    if (type == QEvent::MouseButtonPress
        && (watched == this || (watched->isWidgetType() && isAncestorOf(static_cast<QWidget*>(watched)))))
        m_keyboardBack.clear(); // the user chose help
    else if (type == QEvent::WindowActivate && watched == this)
        GiveKeyboardBack();
    if ((type != QEvent::Show && type != QEvent::Hide) || event->spontaneous() || !watched->isWidgetType())
        return QWidget::eventFilter(watched, event);
    auto* widget = static_cast<QWidget*>(watched);
    if (event->type() == QEvent::Show && widget != this && widget->isWindow()
        && widget->windowModality() != Qt::NonModal && !isAncestorOf(widget)) {
        // A modal window opens while help is open: it would block help, and
        // the window manager would still give help the keyboard on a click,
        // whose keys Qt then hands to the modal window. Help becomes the
        // newest modal window's own, so the window the user clicks is the
        // one that takes the keys.
        QWidget* active = QApplication::activeWindow();
        m_cameFrom.emplace_back(widget, active != nullptr && active != this ? active : widget->parentWidget());
        AttachTo(widget);
    } else if (event->type() == QEvent::Hide && widget->isWindow() && widget->windowType() == Qt::Tool
               && widget->parentWidget() != nullptr
               && (QApplication::activeWindow() == widget || QApplication::activeWindow() == nullptr)) {
        // A tool window (a property sheet) closes with the keyboard: it goes
        // to the window the tool window belongs to, not to help, which the
        // window manager may pick as the window the user had last.
        QWidget* back = widget->parentWidget()->window();
        if (back->isVisible() && !back->isMinimized()) {
            m_keyboardBack = back;
            m_keyboardBackSince.start();
            // Raised too: help, mapped anew meanwhile, may be over it.
            back->raise();
            back->activateWindow();
        }
    } else if (watched == m_owner && event->type() == QEvent::Hide) {
        // The dialog closes (and may be deleted next): help goes to the
        // modal window under it, else to none, and stays open.
        QPointer<QWidget> back = CameFrom(widget);
        QWidget* under = QApplication::activeModalWidget();
        // Qt may not have let the closing window out of its modal windows
        // yet: the window it was opened from, modal and shown, is the one
        // under it. Help left to none would stay over that dialog.
        if ((under == nullptr || under == widget) && back != nullptr && back->isVisible() && back->isModal())
            under = back;
        const bool hadKeyboard = QApplication::activeWindow() == widget || QApplication::activeWindow() == nullptr;
        AttachTo(under == widget ? nullptr : under);
        // The keyboard goes back to the window the dialog was opened from,
        // not to help, which the window manager may pick as the window the
        // user had last.
        if (back == nullptr)
            back = under != nullptr && under != widget ? under
                   : widget->parentWidget() != nullptr ? widget->parentWidget()->window()
                                                       : nullptr;
        if (hadKeyboard && back != nullptr && back->isVisible()) {
            // The window manager may still hand help the keyboard once it
            // has taken the dialog off; that activation is put right too.
            m_keyboardBack = back;
            m_keyboardBackSince.start();
            // Raised too: help, mapped anew meanwhile, may be over it.
            back->raise();
            back->activateWindow();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CHelpWindow::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    // Closed with the keyboard: it goes back where the user was before help.
    // The window manager would pick a window of its own choice, and passes
    // over a tool window (a property sheet) the user was typing in.
    QWidget* back = m_keyboardBefore.data();
    if (!event->isAccepted() || !isActiveWindow() || back == nullptr || !back->isVisible() || back->isMinimized())
        return;
    // A modal window blocks the others: the keyboard stays for it to take.
    const QWidget* modal = QApplication::activeModalWidget();
    if (modal != nullptr && back != modal && !modal->isAncestorOf(back))
        return;
    back->activateWindow();
}

void CHelpWindow::GiveKeyboardBack()
{
    constexpr qint64 kWindowManagerMs = 2000;
    if (m_keyboardBack == nullptr || !m_keyboardBackSince.isValid() || m_keyboardBackSince.elapsed() > kWindowManagerMs)
        return;
    // A user's click on help activates it too; the window manager hands the
    // click on together with the activation, so after a round trip to the
    // window system its press has come (and cleared the window to go back
    // to) however loaded the machine: only an activation no click came
    // with is undone.
    QTimer::singleShot(0, this, [this] {
        if (m_keyboardBack == nullptr)
            return;
        QGuiApplication::sync();
        if (m_keyboardBack != nullptr && m_keyboardBack->isVisible() && isActiveWindow())
            m_keyboardBack->activateWindow();
        m_keyboardBack.clear();
    });
}

QPointer<QWidget> CHelpWindow::CameFrom(QWidget* dialog)
{
    QPointer<QWidget> from;
    for (auto it = m_cameFrom.begin(); it != m_cameFrom.end();) {
        if (it->first.isNull() || it->first == dialog) {
            if (it->first == dialog)
                from = it->second;
            it = m_cameFrom.erase(it);
        } else {
            ++it;
        }
    }
    return from != nullptr ? from->window() : nullptr;
}

void CHelpWindow::Load(const QUrl& url)
{
    QUrl page = url;
    page.setFragment(QString());
    if (page != m_contentsOf) {
        m_browser->setSource(page, QTextDocument::HtmlResource);
        m_contentsOf = page;
        const QString title = m_browser->documentTitle();
        setWindowTitle(title.isEmpty() ? tr("Help") : title);
        RebuildContents();
    }
    RevealTopic();
    m_back->setEnabled(CanGoBack());
    m_forward->setEnabled(CanGoForward());
    if (const HelpPageWatcher& watcher = Watcher())
        watcher(url);
    // The contents list follows the topic shown.
    const QString anchor = url.fragment();
    m_contents->setCurrentItem(nullptr);
    for (QTreeWidgetItemIterator it(m_contents); *it != nullptr && !anchor.isEmpty(); ++it) {
        if ((*it)->data(0, Qt::UserRole + 1).toStringList().contains(anchor)) {
            m_contents->setCurrentItem(*it);
            break;
        }
    }
}

int CHelpWindow::TopicPosition() const
{
    const QString anchor = CurrentAnchor();
    if (anchor.isEmpty())
        return -1;
    for (QTextBlock block = m_browser->document()->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().anchorNames().contains(anchor))
                return it.fragment().position();
    return -1;
}

void CHelpWindow::RevealTopic()
{
    QList<QTextEdit::ExtraSelection> marks;
    const int position = TopicPosition();
    if (position < 0) {
        m_browser->verticalScrollBar()->setValue(0);
        m_browser->setExtraSelections(marks);
        static_cast<HelpBrowser*>(m_browser)->NoteReadingPlace();
        return;
    }
    m_browser->scrollToAnchor(CurrentAnchor());
    // The topic's heading, or every cell of its table row, is marked, so the
    // reader sees which of the lines in view was asked for.
    QColor colour = palette().color(QPalette::Highlight);
    colour.setAlpha(60);
    QTextCursor at(m_browser->document());
    at.setPosition(position);
    std::vector<QTextCursor> blocks;
    if (QTextTable* table = at.currentTable()) {
        const int row = table->cellAt(at).row();
        for (int column = 0; column < table->columns(); ++column) {
            const QTextTableCell cell = table->cellAt(row, column);
            QTextCursor span = cell.firstCursorPosition();
            span.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
            blocks.push_back(span);
        }
    } else {
        blocks.push_back(at);
    }
    for (QTextCursor& cursor : blocks) {
        QTextEdit::ExtraSelection mark;
        mark.cursor = cursor;
        mark.format.setBackground(colour);
        if (!cursor.hasSelection())
            mark.format.setProperty(QTextFormat::FullWidthSelection, true);
        marks.push_back(mark);
    }
    m_browser->setExtraSelections(marks);
    static_cast<HelpBrowser*>(m_browser)->NoteReadingPlace();
}

void CHelpWindow::OnLinkClicked(const QUrl& link)
{
    const QUrl url = Source().resolved(link);
    if (url.isLocalFile() && QFileInfo(url.toLocalFile()).suffix().startsWith(QLatin1String("htm")) && ShowPage(url))
        return;
    OpenUrl(url);
}

void CHelpWindow::OnContentsItem(QTreeWidgetItem* item)
{
    if (item == nullptr)
        return;
    QUrl url = Source();
    url.setFragment(item->data(0, Qt::UserRole).toString());
    ShowPage(url);
}

void CHelpWindow::RebuildContents()
{
    m_contents->clear();
    m_topics.clear();
    // The open headings above the next one, each with its level.
    std::vector<std::pair<int, QTreeWidgetItem*>> open;
    for (QTextBlock block = m_browser->document()->begin(); block.isValid(); block = block.next()) {
        const int level = block.blockFormat().headingLevel();
        if (level <= 0)
            continue;
        const QStringList anchors = BlockAnchors(block);
        const QString title = block.text().simplified();
        if (anchors.isEmpty() || title.isEmpty())
            continue;
        const QString& anchor = anchors.first();
        m_topics.push_back({title, anchor, level});
        while (!open.empty() && open.back().first >= level)
            open.pop_back();
        auto* item = open.empty() ? new QTreeWidgetItem(m_contents) : new QTreeWidgetItem(open.back().second);
        item->setText(0, title);
        item->setData(0, Qt::UserRole, anchor);
        item->setData(0, Qt::UserRole + 1, anchors);
        item->setToolTip(0, title);
        open.emplace_back(level, item);
    }
    m_contents->expandAll();
}

void CHelpWindow::FindFromField(bool backward)
{
    const QString text = m_search->text();
    if (text.isEmpty()) {
        m_searchResult->clear();
        return;
    }
    m_searchResult->setText(Find(text, backward) ? QString() : tr("Not found"));
}

HelpPageWatcher WatchHelpPages(HelpPageWatcher watcher)
{
    HelpPageWatcher previous = std::move(Watcher());
    Watcher() = std::move(watcher);
    return previous;
}

WindowFrameReader ReadWindowFramesWith(WindowFrameReader reader)
{
    WindowFrameReader previous = std::move(FrameReader());
    FrameReader() = std::move(reader);
    return previous;
}

CHelpWindow* ShownHelpWindow()
{
    return TheWindow().data();
}

bool ShowHelpPage(const QUrl& url)
{
    // A program without widgets (a console run) has no window to show.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr)
        return false;
    QPointer<CHelpWindow>& window = TheWindow();
    const bool made = window.isNull();
    if (made)
        window = new CHelpWindow;
    if (!window->ShowPage(url)) {
        if (made)
            delete window.data();
        return false;
    }
    window->BringBack();
    return true;
}

void CloseHelpWindow()
{
    delete TheWindow().data();
    // The window system is told now: a library's caller may run no event
    // loop after the call returns.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr)
        QGuiApplication::sync();
}

} // namespace kwvd
