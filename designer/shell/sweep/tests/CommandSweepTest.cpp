// Seeded random sequences of user commands over the running designer, with
// both panes and the explorer shown, on the sample document and on a
// generated one. Each command goes in as the user gives it: a click on an
// element, on the grey workspace or on an explorer row, a key or accelerator
// into the window with the keyboard, a click on an Insert menu item or on a
// button of the explorer's tool bar. After every step the invariants below
// hold; at the end of a sequence Select All and Delete empty the document and
// Undo back to the start gives the document as it was opened, byte for byte
// but for the last upload.
//
// A failure prints the seed, the document and the steps up to the one that
// broke, so that it replays alone:
//   KWVD_SWEEP_SEED=<seed> [KWVD_SWEEP_STEPS=<n>] kwvd_shell_tests --gtest_filter='CommandSweep*'
// More seeds by hand: KWVD_SWEEP_SEEDS=500. CI runs the first seeds of each
// document (its seedsInCi) and a few short ones that found a fault before
// (its foundFaults) with kStepsInCi steps, but for the seeds of faults not
// mended yet, which KWVD_SWEEP_KNOWN_FAULTS=1 runs too.
//
// A new kind of move is one row of kMoves; a new invariant one row of
// kInvariants.

#include "bench/GeneratedDocument.h"
#include "designer/commands/CommandIds.h"
#include "designer/document/CompressedMemFile.h"
#include "designer/document/DesignerDoc.h"
#include "designer/document/Page.h"
#include "designer/document/ServerItem.h"
#include "designer/document/SpooledFile.h"
#include "designer/document/jvx/JVXArchive.h"
#include "designer/elements/FormConditionalElement.h"
#include "designer/elements/FormElement.h"
#include "designer/shell/MainFrame.h"
#include "designer/shell/WVDDesignerApp.h"
#include "designer/shell/tests/AppTestEnvironment.h"
#include "designer/shell/tests/InProgramSupport.h"
#include "designer/views/DDestView.h"
#include "designer/views/DSourceView.h"
#include "designer/views/explorer/ExplorerPane.h"
#include "designer/views/explorer/ExplorerTreeCtrl.h"
#include "designer/views/pages/ElementPropertySheet.h"
#include "platform/app/CommandRouter.h"
#include "platform/framework/Archive.h"
#include "platform/framework/MemFile.h"
#include "tests/support/DrawnAboveContainer.h"
#include "tests/support/JvxDocumentFixture.h"
#include "tests/support/RealDialogs.h"
#include "tests/support/RowNames.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace command_sweep_test {

namespace {

constexpr int kStepsInCi = 30;

// Seeds that meet a fault not mended yet; they run by hand
// (KWVD_SWEEP_SEED=n, or KWVD_SWEEP_KNOWN_FAULTS=1 with the others).
struct KnownFault
{
    const char* document;
    unsigned seed;
    const char* fault;
};
const std::vector<KnownFault> kKnownFaults = {};

int EnvironmentNumber(const char* name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok && value > 0 ? value : fallback;
}

std::string Text(const QString& text)
{
    return text.toStdString();
}

// The failures the running case has met so far, and their messages from
// the n-th on.
int FailedParts()
{
    const ::testing::TestResult* result = ::testing::UnitTest::GetInstance()->current_test_info()->result();
    int failed = 0;
    for (int i = 0; i < result->total_part_count(); ++i)
        failed += result->GetTestPartResult(i).failed() ? 1 : 0;
    return failed;
}

std::string FailuresSince(int n)
{
    const ::testing::TestResult* result = ::testing::UnitTest::GetInstance()->current_test_info()->result();
    std::string messages;
    int failed = 0;
    for (int i = 0; i < result->total_part_count(); ++i) {
        const ::testing::TestPartResult& part = result->GetTestPartResult(i);
        if (part.failed() && failed++ >= n)
            messages += "     " + QString::fromUtf8(part.message()).simplified().toStdString() + "\n";
    }
    return messages;
}

// The document as the WVD file writes it.
QByteArray WvdBytes(CDesignerDoc& doc)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ar.m_pDocument = &doc;
        doc.Serialize(ar);
        ar.Close();
    }
    QByteArray bytes(static_cast<qsizetype>(file.GetLength()), '\0');
    file.Seek(0, CFile::begin);
    file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    return bytes;
}

std::string FirstDifference(const QByteArray& a, const QByteArray& b)
{
    qsizetype at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at])
        ++at;
    std::ostringstream out;
    out << "sizes " << a.size() << " and " << b.size() << ", first difference at byte " << at << ": "
        << a.mid(std::max<qsizetype>(0, at - 16), 40).toHex(' ').toStdString() << " against "
        << b.mid(std::max<qsizetype>(0, at - 16), 40).toHex(' ').toStdString();
    return out.str();
}

// The rows of the document's tree, or of the explorer's, one element a line:
// indented by depth, its description and its address.
std::string TreeLine(int depth, CFormElement* element, const QString& text)
{
    std::ostringstream out;
    out << std::string(static_cast<size_t>(depth) * 2, ' ') << Text(text) << " @" << element << "\n";
    return out.str();
}

class Sweep;

// One kind of user move. It picks what it acts on from the state it finds,
// with the sweep's generator, and returns what it did as the user would tell
// it, or nothing when it does not apply now (then another move is drawn).
struct Move
{
    const char* name;
    int weight;
    std::function<std::optional<std::string>(Sweep&)> run;
};

// A rule that holds after every step; the empty text when it holds.
struct Invariant
{
    const char* name;
    std::function<std::string(Sweep&)> check;
};

class Sweep
{
public:
    Sweep(const QString& document, unsigned seed) : m_random(seed)
    {
        // The same start whatever ran before: no clipboard, the pointer
        // away from the panes.
        QGuiApplication::clipboard()->clear();
        QCursor::setPos(QPoint(0, 0));
        const QString folder = env.folder.filePath(QStringLiteral("documents"));
        QDir().mkpath(folder);
        for (const QString& name : QDir(QFileInfo(document).path()).entryList(QDir::Files))
            QFile::copy(QFileInfo(document).dir().filePath(name), QDir(folder).filePath(name));
        m_path = QDir(folder).filePath(QFileInfo(document).fileName());
        m_logo = QDir(folder).filePath(QStringLiteral("acmelogo.png"));
        if (!QFileInfo::exists(m_logo))
            QFile::copy(QStringLiteral(KWVD_SOURCE_DIR "/samples/acmelogo.png"), m_logo);

        CWVDDesignerApp::Environment quiet;
        quiet.serverLibraryFolders = QStringList{QStringLiteral(KWVD_MERROW2_STUB_DIR)};
        app = std::make_unique<CWVDDesignerApp>(quiet);
        started = app->InitInstance({QStringLiteral("/NoSplash"), m_path});
        if (!started)
            return;
        frame = app->GetMainFrame();
        doc = app->GetDocument();
        frame->resize(1280, 860);
        frame->show();
        started = QTest::qWaitForWindowExposed(frame);
        input = dynamic_cast<CDSourceView*>(frame->GetPaneView(0));
        output = dynamic_cast<CDDestView*>(frame->GetPaneView(1));
        explorer = dynamic_cast<CExplorerPane*>(frame->GetExplorerPane());
        started = started && input && output && explorer;
        Settle();
        opened = WvdBytes(*doc);
        openedUploadTime = doc->GetUploadTime();
        openedUploadPath = doc->GetUploadPath();
    }

    ~Sweep()
    {
        treeState.reset();
        if (app)
            app->ExitInstance();
        app.reset();
    }

    Sweep(const Sweep&) = delete;
    Sweep& operator=(const Sweep&) = delete;

    // A number from 0 to n - 1 (n > 0), the same on every platform.
    int Draw(int n) { return static_cast<int>(m_random() % static_cast<unsigned>(n)); }
    bool Chance(int percent) { return Draw(100) < percent; }

    // Lets what the step queued (repaints, posted messages) run.
    void Settle()
    {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }

    // The main window active again after a sheet took the activation: the
    // user clicks back into it.
    void BackToFrame()
    {
        if (QApplication::activeWindow() != frame) {
            frame->activateWindow();
            QApplication::setActiveWindow(frame);
            Settle();
        }
    }

    std::vector<CFormElement*> ElementsInOrder() const
    {
        std::vector<CFormElement*> elements;
        for (CObject* object : doc->GetElementList())
            elements.push_back(static_cast<CFormElement*>(object));
        return elements;
    }

    CDesignView* Pane(int column) const
    {
        return column == 0 ? static_cast<CDesignView*>(input) : static_cast<CDesignView*>(output);
    }
    static const char* PaneName(int column) { return column == 0 ? "input pane" : "output pane"; }

    // Scrolls the pane so that the logical point is inside its viewport
    // (as the user scrolls to it); the point in viewport pixels.
    QPoint ScrollTo(CDesignView* pane, QPoint logical)
    {
        const QRect port = pane->viewport()->rect();
        QPoint device = pane->DocToClientPoint(logical);
        if (!port.adjusted(4, 4, -4, -4).contains(device)) {
            pane->ScrollToPosition(pane->GetScrollPosition() + device - port.center());
            Settle();
            device = pane->DocToClientPoint(logical);
        }
        return device;
    }

    // The keyboard goes to the widget: the user clicks into it where
    // nothing is (its frame), so the selection stays.
    void FocusOn(QWidget* widget)
    {
        BackToFrame();
        widget->setFocus(Qt::MouseFocusReason);
        Settle();
    }

    void Key(QWidget* widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(widget, static_cast<Qt::Key>(key), modifiers);
        Settle();
    }

    // The widget that has the keyboard now, as the user's next key finds it.
    QWidget* KeyboardWidget() const
    {
        QWidget* focus = QApplication::focusWidget();
        return focus != nullptr ? focus : frame;
    }

    // One of the three windows the user types into, named.
    std::pair<QWidget*, const char*> DrawKeyTarget()
    {
        switch (Draw(3)) {
        case 0:
            return {input, "input pane"};
        case 1:
            return {output, "output pane"};
        default:
            return {explorer->GetTree(), "explorer"};
        }
    }

    // The explorer's rows the user can see: those whose ancestors are all
    // expanded.
    std::vector<TreeItem> VisibleRows() const
    {
        std::vector<TreeItem> rows;
        CExplorerTreeCtrl& tree = *explorer->GetTree();
        std::function<void(TreeItem)> walk = [&](TreeItem item) {
            for (; item != nullptr; item = tree.GetNextSiblingItem(item)) {
                rows.push_back(item);
                if (tree.IsExpanded(item))
                    walk(tree.GetChildItem(item));
            }
        };
        walk(tree.GetRootItem());
        return rows;
    }

    // A click on the explorer's row, scrolled into view first.
    void ClickRow(TreeItem item, Qt::MouseButton button = Qt::LeftButton)
    {
        CExplorerTreeCtrl& tree = *explorer->GetTree();
        QTreeWidgetItem* row = CExplorerTreeCtrl::FromItem(item);
        tree.scrollToItem(row);
        Settle();
        const QRect where = tree.visualItemRect(row);
        QTest::mouseClick(tree.viewport(), button, Qt::NoModifier, where.center());
        Settle();
    }

    // A click on an item of the Insert menu, as the user opens it;
    // beforeClick runs only when the item is there and enabled, just before
    // the click.
    bool ChooseFromMenu(const QString& menuText, UINT id, const std::function<void()>& beforeClick = {})
    {
        BackToFrame();
        QAction* wanted = frame->GetAction(id);
        for (QAction* top : frame->menuBar()->actions()) {
            if (top->menu() == nullptr
                || real_dialogs_detail::WithoutMnemonic(top->text().section(u'\t', 0, 0)) != menuText)
                continue;
            QMenu* menu = top->menu();
            menu->popup(frame->mapToGlobal(QPoint(40, 30)));
            if (!QTest::qWaitForWindowExposed(menu))
                return false;
            if (wanted == nullptr || !menu->actions().contains(wanted) || !wanted->isEnabled()) {
                menu->hide();
                Settle();
                return false;
            }
            if (beforeClick)
                beforeClick();
            QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(wanted).center());
            Settle();
            menu->hide();
            return true;
        }
        return false;
    }

    // Keeps what the user did, for the report of a failing seed.
    void Log(const std::string& step) { m_steps.push_back(step); }
    std::string Steps() const
    {
        std::ostringstream out;
        for (size_t i = 0; i < m_steps.size(); ++i)
            out << "  " << (i + 1) << ". " << m_steps[i] << "\n";
        return out.str();
    }

    const QString& Logo() const { return m_logo; }
    const QString& Path() const { return m_path; }

    AppTestEnvironment env;
    std::unique_ptr<CWVDDesignerApp> app;
    CMainFrame* frame = nullptr;
    CDesignerDoc* doc = nullptr;
    CDSourceView* input = nullptr;
    CDDestView* output = nullptr;
    CExplorerPane* explorer = nullptr;
    bool started = false;
    // The document as it was opened, and its last upload.
    QByteArray opened;
    CTimeStamp openedUploadTime;
    QString openedUploadPath;
    // Message boxes already looked at.
    int promptsSeen = 0;
    // What the tree moves keep between steps (TreeOrderSweep.inc).
    std::shared_ptr<void> treeState;
    // Each explorer branch before the step, open or closed, by its
    // element's identity (0: the root); none for a step that opens or
    // closes branches itself.
    std::optional<std::map<std::uint32_t, bool>> branchesBefore;
    // The document before the step, but for its upload, and the length of
    // its undo list then.
    QByteArray bytesBefore;
    qsizetype undoBefore = 0;
    // The tree the last Cut or Copy of this program put on the clipboard,
    // as the user saw it then, the same without automatic descriptions, and
    // the clipboard's contents it left.
    std::optional<std::string> copiedTree;
    std::string copiedTreeOwnDescriptions;
    QByteArray copiedContents;
    // What the last paste brought, when it was not that tree.
    std::string pasteFault;
    // What a plain click on an element left selected besides it.
    std::string selectionFault;

    // Every item that has children, open or not, also inside a closed one.
    std::map<std::uint32_t, bool> Branches() const
    {
        std::map<std::uint32_t, bool> branches;
        CExplorerTreeCtrl& tree = *explorer->GetTree();
        std::function<void(TreeItem)> walk = [&](TreeItem item) {
            for (; item != nullptr; item = tree.GetNextSiblingItem(item)) {
                if (tree.GetChildItem(item) == nullptr)
                    continue;
                branches[CDesignerDoc::ElementIdentity(tree.GetItemElement(item))] = tree.IsExpanded(item) != FALSE;
                walk(tree.GetChildItem(item));
            }
        };
        walk(tree.GetRootItem());
        return branches;
    }

private:
    std::mt19937 m_random;
    std::vector<std::string> m_steps;
    QString m_path;
    QString m_logo;
};

// ---------------------------------------------------------------- invariants

std::string ExplorerShowsTheDocumentsTree(Sweep& s)
{
    // The document's tree: top-level elements in document order, each
    // container's children below it in document order.
    std::map<CFormElement*, std::vector<CFormElement*>> children;
    std::vector<CFormElement*> top;
    const std::vector<CFormElement*> elements = s.ElementsInOrder();
    for (CFormElement* element : elements) {
        CFormElement* parent = element->GetParent();
        if (parent == nullptr) {
            top.push_back(element);
        } else if (!s.doc->ContainsElement(parent)) {
            return "the container of \"" + Text(element->GetDescription()) + "\" is not in the document";
        } else {
            children[parent].push_back(element);
        }
    }
    std::string wanted;
    std::function<void(CFormElement*, int)> document = [&](CFormElement* element, int depth) {
        wanted += TreeLine(depth, element, element->GetDescription());
        for (CFormElement* child : children[element])
            document(child, depth + 1);
    };
    for (CFormElement* element : top)
        document(element, 0);

    CExplorerTreeCtrl& tree = *s.explorer->GetTree();
    std::string shown;
    std::function<void(TreeItem, int)> explorer = [&](TreeItem item, int depth) {
        for (; item != nullptr; item = tree.GetNextSiblingItem(item)) {
            shown += TreeLine(depth, tree.GetItemElement(item), tree.GetItemText(item));
            explorer(tree.GetChildItem(item), depth + 1);
        }
    };
    explorer(tree.GetChildItem(tree.GetRootItem()), 0);
    if (shown == wanted)
        return {};
    return "the document's tree:\n" + wanted + "the explorer shows:\n" + shown;
}

// Whatever the step did to the document, each branch of the explorer whose
// element was there before it is open or closed as the user left it; a
// closed one may open only to show the new caret.
std::string BranchesStayAsTheUserLeftThem(Sweep& s)
{
    if (!s.branchesBefore)
        return {};
    CExplorerTreeCtrl& tree = *s.explorer->GetTree();
    std::map<std::uint32_t, TreeItem> items;
    std::function<void(TreeItem)> walk = [&](TreeItem item) {
        for (; item != nullptr; item = tree.GetNextSiblingItem(item)) {
            items[CDesignerDoc::ElementIdentity(tree.GetItemElement(item))] = item;
            walk(tree.GetChildItem(item));
        }
    };
    walk(tree.GetRootItem());
    std::set<TreeItem> aboveCaret;
    for (TreeItem up = tree.GetParentItem(tree.GetCaretItem()); up != nullptr; up = tree.GetParentItem(up))
        aboveCaret.insert(up);
    for (const auto& [identity, open] : s.Branches()) {
        const auto before = s.branchesBefore->find(identity);
        if (before == s.branchesBefore->end() || before->second == open)
            continue;
        if (open && aboveCaret.count(items[identity]) != 0)
            continue;
        const QString name = identity == 0 ? QStringLiteral("the root") : tree.GetItemText(items[identity]);
        return "the branch \"" + Text(name) + "\" was " + (before->second ? "open" : "closed") + " and is now "
               + (open ? "open" : "closed");
    }
    return {};
}

// The panes draw the document's z-order list; it holds every element of the
// document once and nothing else, and each pane's current element (its
// tracker) is a selected element of the document.
std::string PanesDrawEveryElementOnce(Sweep& s)
{
    std::map<CObject*, int> drawn;
    for (CObject* object : s.doc->GetZOrderList())
        ++drawn[object];
    for (CFormElement* element : s.ElementsInOrder()) {
        const int times = drawn[element];
        if (times != 1)
            return "\"" + Text(element->GetDescription()) + "\" is drawn " + std::to_string(times) + " times";
        drawn.erase(element);
    }
    if (!drawn.empty())
        return std::to_string(drawn.size()) + " element(s) drawn that the document does not hold";
    for (int column : {0, 1}) {
        CFormElement* current = s.Pane(column)->GetCurrentElement();
        if (current != nullptr && (!s.doc->ContainsElement(current) || !current->IsSelected()))
            return std::string("the ") + Sweep::PaneName(column) + "'s tracker is on an element "
                   + (s.doc->ContainsElement(current) ? "not selected" : "the document no longer holds");
    }
    return {};
}

std::string EveryElementIsDrawnAboveItsContainer(Sweep& s)
{
    std::string under = ElementsDrawnUnderTheirContainer(*s.doc);
    return under.empty() ? std::string() : "drawn under its container: " + under;
}

// What each pane shows on the screen is what it paints afresh from the
// document: nothing left where an element was, nothing missing.
std::string ScreenShowsWhatThePanesPaint(Sweep& s)
{
    s.Settle();
    QScreen* screen = s.frame->screen();
    for (int column : {0, 1}) {
        QWidget* port = s.Pane(column)->viewport();
        if (!port->isVisible() || port->width() == 0)
            continue;
        const QPoint at = port->mapTo(s.frame, QPoint(0, 0));
        const QImage onScreen = screen->grabWindow(s.frame->winId(), at.x(), at.y(), port->width(), port->height())
                                    .toImage()
                                    .convertToFormat(QImage::Format_RGB32);
        // Painted afresh as part of the whole window, so that patterns keep
        // the origin they have on the screen.
        const QImage painted =
            s.frame->grab().toImage().copy(QRect(at, port->size())).convertToFormat(QImage::Format_RGB32);
        if (onScreen.size() != painted.size())
            continue;
        if (onScreen == painted)
            continue;
        // A scaled picture drawn for part of the pane resamples its edge a
        // shade differently; only what a user can tell apart counts.
        auto differ = [](QRgb a, QRgb b) {
            return std::abs(qRed(a) - qRed(b)) > 16 || std::abs(qGreen(a) - qGreen(b)) > 16
                   || std::abs(qBlue(a) - qBlue(b)) > 16;
        };
        QRect differs;
        int count = 0;
        QPoint first;
        for (int y = 0; y < painted.height(); ++y)
            for (int x = 0; x < painted.width(); ++x)
                if (differ(onScreen.pixel(x, y), painted.pixel(x, y))) {
                    if (count++ == 0)
                        first = QPoint(x, y);
                    differs |= QRect(x, y, 1, 1);
                }
        if (count == 0)
            continue;
        // KWVD_SWEEP_PICTURES names a folder that keeps both pictures.
        if (const QString keep = qEnvironmentVariable("KWVD_SWEEP_PICTURES"); !keep.isEmpty()) {
            onScreen.save(QDir(keep).filePath(QStringLiteral("on-screen.png")));
            painted.save(QDir(keep).filePath(QStringLiteral("painted.png")));
        }
        std::ostringstream out;
        out << "the " << Sweep::PaneName(column) << " shows on the screen what it no longer paints, in (" << differs.x()
            << ", " << differs.y() << ") " << differs.width() << "x" << differs.height() << ", " << count
            << " pixels, the first " << std::hex << onScreen.pixel(first) << " on the screen, " << painted.pixel(first)
            << " painted" << std::dec;
        return out.str();
    }
    return {};
}

// The bytes as a file beside the document, opened as the user opens one,
// then changed by adjust and written again; the empty array, with what
// went wrong in fault, when they do not open.
QByteArray ReopenedBytes(Sweep& s, const QByteArray& bytes, const char* name, std::string& fault,
                         const std::function<void(CDesignerDoc&)>& adjust = {})
{
    const QString path = QFileInfo(s.Path()).dir().filePath(QLatin1String(name));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
            fault = "cannot write " + Text(path);
            return {};
        }
    }
    ScopedPromptAnswers quiet;
    CDesignerDoc again;
    if (!again.OnOpenDocument(path)) {
        fault = "it does not open: " + Text(quiet.Texts().join(u'|'));
        return {};
    }
    if (adjust)
        adjust(again);
    const QByteArray reread = WvdBytes(again);
    again.OnCloseDocument();
    return reread;
}

std::string SavedAndOpenedAgainEqualsItself(Sweep& s)
{
    const QByteArray bytes = WvdBytes(*s.doc);
    std::string fault;
    const QByteArray reread = ReopenedBytes(s, bytes, "sweep-check.wvd", fault);
    if (!fault.empty())
        return "the saved document: " + fault;
    if (reread != bytes)
        return "opened again it saves differently: " + FirstDifference(bytes, reread);
    return {};
}

// The newest undo snapshot is the document as it stands, but for the
// panes' zoom and the last upload, which undo leaves as they are: a change
// that took no snapshot would be lost by the next undo.
std::string UndoHoldsTheDocumentAsItStands(Sweep& s)
{
    const CObList& undo = s.doc->GetUndoList();
    if (undo.IsEmpty())
        return "the undo list is empty";
    const std::unique_ptr<CMemFile> image = static_cast<CCompressedMemFile*>(undo.GetHead())->OpenImage();
    QByteArray snapshot(static_cast<qsizetype>(image->GetLength()), '\0');
    image->Seek(0, CFile::begin);
    image->Read(snapshot.data(), static_cast<UINT>(snapshot.size()));
    const QByteArray now = WvdBytes(*s.doc);
    if (snapshot == now)
        return {};
    std::string fault;
    const QByteArray undone = ReopenedBytes(s, snapshot, "sweep-snapshot.wvd", fault, [&s](CDesignerDoc& again) {
        std::copy(std::begin(s.doc->m_sourceZoom), std::end(s.doc->m_sourceZoom), again.m_sourceZoom);
        std::copy(std::begin(s.doc->m_destZoom), std::end(s.doc->m_destZoom), again.m_destZoom);
        again.m_sourceFit = s.doc->m_sourceFit;
        again.m_destFit = s.doc->m_destFit;
        again.GetUploadTime() = s.doc->GetUploadTime();
        again.SetUploadPath(s.doc->GetUploadPath());
    });
    if (!fault.empty())
        return "the newest snapshot: " + fault;
    if (undone != now)
        return "the newest snapshot differs from the document: " + FirstDifference(now, undone);
    return {};
}

// The element property sheet edits an element the document holds, inside
// containers it holds: one it let go of would be written through when the
// sheet applies or is told of the next removal.
std::string PropertySheetShowsAHeldElement(Sweep& s)
{
    auto* sheet = dynamic_cast<CElementPropertySheet*>(s.frame->ElementPropertySheet());
    if (sheet == nullptr)
        return {};
    for (const CFormElement* e = sheet->GetElement(); e != nullptr; e = e->GetParent())
        if (!s.doc->ContainsElement(e))
            return "the property sheet shows an element the document no longer holds";
    return {};
}

// A box the steps do not ask for is a fault the user meets.
std::string NoUnexpectedBox(Sweep& s)
{
    const auto& recorded = s.env.prompts->Recorded();
    std::string boxes;
    for (size_t i = static_cast<size_t>(s.promptsSeen); i < recorded.size(); ++i)
        boxes += "\"" + Text(recorded[i].text) + "\" ";
    s.promptsSeen = static_cast<int>(recorded.size());
    return boxes.empty() ? std::string() : "a box was shown: " + boxes;
}

// The tree's moves and rules, which need the Sweep above.
#include "designer/shell/sweep/tests/TreeOrderSweep.inc"

// The document was opened from its file and never saved: while it differs
// from that file in anything but the last upload, which an export stamps
// and no undo takes back, the title says so.
std::string MarkStandsWhileTheDocumentDiffers(Sweep& s)
{
    if (s.doc->IsModified())
        return {};
    const QByteArray now = WvdBytesWithUpload(s, s.openedUploadTime, s.openedUploadPath);
    if (now == s.opened)
        return {};
    return "no \"*\" in the title, yet the document differs from its file: " + FirstDifference(s.opened, now);
}

// A step that left the document as it was (but for an upload) is no Undo
// step: a paste refused whole, a drop where the row was.
std::string NoUndoStepForNothing(Sweep& s)
{
    if (s.bytesBefore.isEmpty() || s.doc->GetUndoList().GetCount() <= s.undoBefore)
        return {};
    if (WvdBytesWithUpload(s, s.openedUploadTime, s.openedUploadPath) != s.bytesBefore)
        return {};
    return "the document is as it was before the step, yet it left "
           + std::to_string(s.doc->GetUndoList().GetCount() - s.undoBefore) + " Undo step(s)";
}

// The part of the document's tree the predicate picks, one line an element,
// indented by how many picked elements stand above it, in document order.
// An automatic description, which the element's own values make, is left
// out unless asked for.
std::string PickedTree(Sweep& s, const std::function<bool(const CFormElement*)>& picked, bool automatic = true)
{
    std::map<const CFormElement*, std::vector<CFormElement*>> children;
    for (CFormElement* element : s.ElementsInOrder())
        children[element->GetParent()].push_back(element);
    std::string lines;
    std::function<void(const CFormElement*, int)> walk = [&](const CFormElement* parent, int depth) {
        for (CFormElement* element : children[parent]) {
            const bool in = picked(element);
            // Quoted, so that blanks a description starts with are not
            // taken for depth.
            if (in) {
                const QString description = automatic || !element->IsAutoDescription()
                                                ? u'"' + element->GetDescription() + u'"'
                                                : QStringLiteral("(automatic)");
                lines += TreeLine(depth, nullptr, description + QStringLiteral(" (%1)").arg(element->GetType()));
            }
            walk(element, in ? depth + 1 : depth);
        }
    };
    walk(nullptr, 0);
    return lines;
}

// A paste of what this program cut or copied brings the tree it took: a
// pane's selection, or the explorer's branches, each element under the one
// it stood under, in document order.
std::string PasteBringsTheTreeCopied(Sweep& s)
{
    return std::exchange(s.pasteFault, std::string());
}

// A plain click on an element that was not already the current one leaves
// it selected alone: Delete must not take what the user no longer sees.
void NoteClickSelection(Sweep& s, const CFormElement* clicked)
{
    std::string others;
    int count = 0;
    bool clickedSelected = clicked == nullptr;
    for (const CFormElement* element : s.ElementsInOrder()) {
        if (!element->IsSelected())
            continue;
        if (element == clicked)
            clickedSelected = true;
        else if (++count <= 5)
            others += " \"" + Text(element->GetDescription()) + "\"";
    }
    if (count > 5)
        others += " and " + std::to_string(count - 5) + " more";
    if (count > 0 || !clickedSelected)
        s.selectionFault = "selected besides the element clicked:" + others
                           + (clickedSelected ? std::string() : std::string(" (the element clicked is not)"));
}

std::string AClickSelectsTheElementClickedAlone(Sweep& s)
{
    return std::exchange(s.selectionFault, std::string());
}

std::string SelectionIsEveryFlaggedElement(Sweep& s)
{
    std::vector<CFormElement*> flagged;
    for (CFormElement* element : s.ElementsInOrder())
        if (element->IsSelected())
            flagged.push_back(element);
    const std::vector<CFormElement*> listed = s.doc->SelectedElements();
    if (listed == flagged && s.doc->SelectedCount() == qsizetype(flagged.size()))
        return {};
    return std::to_string(flagged.size()) + " elements flagged selected, the document counts "
           + std::to_string(s.doc->SelectedCount()) + " and lists " + std::to_string(listed.size());
}

const Invariant kInvariants[] = {
    {"the document's selection is every flagged element", SelectionIsEveryFlaggedElement},
    {"a click selects the element clicked alone", AClickSelectsTheElementClickedAlone},
    {"a paste brings the tree that was cut or copied", PasteBringsTheTreeCopied},
    {"no unexpected box", NoUnexpectedBox},
    {"the property sheet shows an element the document holds", PropertySheetShowsAHeldElement},
    {"the explorer shows the document's tree", ExplorerShowsTheDocumentsTree},
    {"each explorer branch stays as the user left it", BranchesStayAsTheUserLeftThem},
    {"the panes draw every element once", PanesDrawEveryElementOnce},
    {"every element is drawn above its container", EveryElementIsDrawnAboveItsContainer},
    {"the screen shows what the panes paint", ScreenShowsWhatThePanesPaint},
    {"saved and opened again it equals itself", SavedAndOpenedAgainEqualsItself},
    {"undo holds the document as it stands", UndoHoldsTheDocumentAsItStands},
    {"each container lists its children in document order", ChildListsFollowDocumentOrder},
    {"the export follows the explorer", ExportFollowsTheExplorer},
    {"no Break Loop outside a loop", NoBreakLoopOutsideALoop},
    {"every element is of a kind the design's type takes", EveryKindIsOneTheDesignTakes},
    {"a refused import leaves no trace", ImportsLeaveNoTrace},
    {"no Undo step but for an export's new member name", UndoStepsOnlyForWhatChanged},
    {"the title's \"*\" stands while the document differs from its file", MarkStandsWhileTheDocumentDiffers},
    {"a step that changed nothing leaves no Undo step", NoUndoStepForNothing},
};

// ---------------------------------------------------------------- moves

std::optional<std::string> ClickElement(Sweep& s, bool ctrl)
{
    const int column = s.Draw(2);
    CDesignView* pane = s.Pane(column);
    const CPage* page = pane->GetPanePage();
    if (page == nullptr)
        return std::nullopt;
    std::vector<CFormElement*> shown;
    for (CFormElement* element : s.ElementsInOrder()) {
        kwvd::Rect r = pane->GetElementRect(element);
        r.Normalize();
        if (!r.IsEmpty() && r.left < page->GetPixelWidth() && r.top < page->GetPixelHeight())
            shown.push_back(element);
    }
    if (shown.empty())
        return std::nullopt;
    CFormElement* element = shown[static_cast<size_t>(s.Draw(static_cast<int>(shown.size())))];
    kwvd::Rect r = pane->GetElementRect(element);
    r.Normalize();
    const QPoint centre((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    s.BackToFrame();
    const QPoint device = s.ScrollTo(pane, centre);
    const CFormElement* currentBefore = pane->GetCurrentElement();
    QTest::mouseClick(pane->viewport(), Qt::LeftButton, ctrl ? Qt::ControlModifier : Qt::NoModifier, device);
    s.Settle();
    // Clicking the current element keeps a multiple selection to drag.
    if (!ctrl && pane->GetCurrentElement() != currentBefore)
        NoteClickSelection(s, pane->GetCurrentElement());
    return std::string(ctrl ? "Ctrl+click" : "click") + " on \"" + Text(element->GetDescription()) + "\" in the "
           + Sweep::PaneName(column);
}

std::optional<std::string> ClickWorkspace(Sweep& s)
{
    const int column = s.Draw(2);
    CDesignView* pane = s.Pane(column);
    const CPage* page = pane->GetPanePage();
    if (page == nullptr)
        return std::nullopt;
    s.BackToFrame();
    // Below the page, where the pane shows its grey workspace.
    const QPoint below(page->GetPixelWidth() / 2, page->GetPixelHeight());
    QPoint device = s.ScrollTo(pane, below) + QPoint(0, 6);
    if (!pane->viewport()->rect().contains(device))
        return std::nullopt;
    QTest::mouseClick(pane->viewport(), Qt::LeftButton, Qt::NoModifier, device);
    s.Settle();
    return std::string("click on the grey area below the page in the ") + Sweep::PaneName(column);
}

std::optional<std::string> ClickExplorerRow(Sweep& s)
{
    const std::vector<TreeItem> rows = s.VisibleRows();
    TreeItem row = rows[static_cast<size_t>(s.Draw(static_cast<int>(rows.size())))];
    CExplorerTreeCtrl& tree = *s.explorer->GetTree();
    const std::string what = Text(tree.GetItemText(row));
    const CFormElement* element = tree.GetItemElement(row);
    const bool newRow = element != nullptr && element != s.explorer->GetSelectedElement();
    s.BackToFrame();
    s.ClickRow(row);
    if (newRow)
        NoteClickSelection(s, element);
    return "click on the explorer's row \"" + what + "\"";
}

// A key into the window the user has put the keyboard in.
std::optional<std::string> PressKey(Sweep& s, int key, Qt::KeyboardModifiers modifiers, const char* name)
{
    auto [target, targetName] = s.DrawKeyTarget();
    s.FocusOn(target);
    s.Key(s.KeyboardWidget(), key, modifiers);
    return std::string(name) + " in the " + targetName;
}

// Ctrl+X or Ctrl+C where the user has put the keyboard. What it takes, as
// the user expects it back, is kept for the next paste: the selected
// elements of a pane, the explorer's branches of its row and the selection.
std::optional<std::string> CutOrCopy(Sweep& s, int key, const char* name)
{
    auto [target, targetName] = s.DrawKeyTarget();
    const bool explorer = target == s.explorer->GetTree();
    const CFormElement* row = explorer ? s.explorer->GetSelectedElement() : nullptr;
    const auto goes = [&](const CFormElement* element) {
        for (const CFormElement* e = element; e != nullptr; e = explorer ? e->GetParent() : nullptr)
            if (e->IsSelected() || e == row)
                return true;
        return false;
    };
    const std::string taken = PickedTree(s, goes);
    const std::string takenOwnDescriptions = PickedTree(s, goes, false);
    const QByteArray before = ClipboardContents();
    s.FocusOn(target);
    s.Key(s.KeyboardWidget(), key, Qt::ControlModifier);
    if (const QByteArray after = ClipboardContents(); after != before) {
        s.copiedTree = taken;
        s.copiedTreeOwnDescriptions = takenOwnDescriptions;
        s.copiedContents = after;
    }
    return std::string(name) + " in the " + targetName;
}

// Ctrl+V of whatever the clipboard holds now, perhaps still another
// designer's copy.
std::optional<std::string> Paste(Sweep& s)
{
    std::optional<std::string> done;
    const bool ours = s.copiedTree && ClipboardContents() == s.copiedContents;
    std::set<const CFormElement*> before;
    for (CFormElement* element : s.ElementsInOrder())
        before.insert(element);
    bool inExplorer = false;
    PasteExpectingWhatIsLeftOutTold(s, [&] {
        auto [target, targetName] = s.DrawKeyTarget();
        inExplorer = target == s.explorer->GetTree();
        s.FocusOn(target);
        s.Key(s.KeyboardWidget(), Qt::Key_V, Qt::ControlModifier);
        done = std::string("Ctrl+V in the ") + targetName;
    });
    if (!ours)
        return done;
    // The explorer's paste revalidates what it brings, which brings an
    // automatic description up to date with the element's values: only
    // the user's descriptions must come back as they were.
    const std::string& copied = inExplorer ? s.copiedTreeOwnDescriptions : *s.copiedTree;
    const std::string pasted = PickedTree(
        s, [&](const CFormElement* e) { return before.count(e) == 0; }, !inExplorer);
    // Paste greyed where the keys went pastes nothing.
    if (!pasted.empty() && pasted != copied)
        s.pasteFault = "cut or copied:\n" + copied + "pasted:\n" + pasted;
    return done;
}

std::optional<std::string> MoveByKeys(Sweep& s)
{
    static const std::pair<int, const char*> kArrows[] = {
        {Qt::Key_Left, "Left"}, {Qt::Key_Right, "Right"}, {Qt::Key_Up, "Up"}, {Qt::Key_Down, "Down"}};
    const auto& [key, name] = kArrows[s.Draw(4)];
    const int column = s.Draw(2);
    s.FocusOn(s.Pane(column));
    s.Key(s.KeyboardWidget(), key);
    return std::string(name) + " in the " + Sweep::PaneName(column);
}

struct InsertKind
{
    UINT id;
    const char* name;
};

const InsertKind kInsertKinds[] = {
    {ID_INSERT_SPOOLED_FILE, "Spooled File Element"},
    {ID_INSERT_ERASER, "Eraser Element"},
    {ID_INSERT_LOOP, "Loop Element"},
    {ID_INSERT_CONDITIONAL, "Conditional Element"},
    {ID_INSERT_IMAGE, "Image Element"},
    {ID_INSERT_STATIC_TEXT, "Static Text Element"},
    {ID_INSERT_OUTPUT_DEVICE, "Output Device Element"},
    {ID_INSERT_EXIT_PROGRAM, "Exit Program Element"},
    {ID_INSERT_EXIT_PARAMETER, "Exit Parameter Element"},
    {ID_INSERT_VARIABLE, "Variable Element"},
    {ID_INSERT_ADDRESS, "Address Element"},
    {ID_INSERT_REMARK, "Remark Element"},
    {ID_INSERT_BARCODE, "Barcode Element"},
    {ID_INSERT_RESOURCE, "Resource Element"},
    {ID_INSERT_XML_ELEMENT, "XML Element"},
    {ID_INSERT_XML_ATTRIBUTE, "XML Attribute"},
    {ID_INSERT_XML_INSTRUCTION, "XML Instruction"},
    {ID_INSERT_XML_COMMENT, "XML Comment"},
};

std::optional<std::string> InsertElement(Sweep& s)
{
    const InsertKind& kind = kInsertKinds[s.Draw(static_cast<int>(std::size(kInsertKinds)))];
    CFormElement* anchor = s.explorer->GetSelectedElement();
    const std::string where = anchor != nullptr ? " with \"" + Text(anchor->GetDescription()) + "\" picked" : "";
    if (kind.id == ID_INSERT_IMAGE) {
        // The image comes from the file the user chooses. An XML design
        // greys the item, and a greyed item opens no chooser: the answer
        // waits until the click is sure to come.
        std::optional<RealDialogs> dialogs;
        if (!s.ChooseFromMenu(QStringLiteral("Insert"), kind.id,
                              [&] { dialogs.emplace().Answer(DialogAnswer::ChooseFile(s.Logo())); }))
            return std::nullopt;
        dialogs->Settle();
    } else if (!s.ChooseFromMenu(QStringLiteral("Insert"), kind.id)) {
        return std::nullopt;
    }
    s.BackToFrame();
    return std::string("Insert > ") + kind.name + where;
}

std::optional<std::string> ExplorerBranch(Sweep& s)
{
    static const std::pair<UINT, const char*> kButtons[] = {
        {ID_EXPLORER_EXPAND_BRANCH, "Expand Branch"},
        {ID_EXPLORER_EXPAND_ALL, "Expand All"},
        {ID_EXPLORER_COLLAPSE_BRANCH, "Collapse Branch"},
        {ID_EXPLORER_COLLAPSE_ALL, "Collapse All"},
    };
    s.BackToFrame();
    if (s.Chance(50)) {
        // Left and Right on the explorer's current row.
        const bool right = s.Chance(50);
        s.FocusOn(s.explorer->GetTree());
        s.Key(s.explorer->GetTree(), right ? Qt::Key_Right : Qt::Key_Left);
        return std::string(right ? "Right" : "Left") + " in the explorer";
    }
    const auto& [id, name] = kButtons[s.Draw(4)];
    for (QAction* action : s.explorer->GetToolBar()->actions()) {
        if (action->data().toUInt() != id)
            continue;
        s.explorer->UpdateToolBar();
        if (!action->isEnabled())
            return std::nullopt;
        QWidget* button = s.explorer->GetToolBar()->widgetForAction(action);
        if (button == nullptr)
            return std::nullopt;
        QTest::mouseClick(button, Qt::LeftButton);
        s.Settle();
        return std::string("the explorer's ") + name + " button";
    }
    return std::nullopt;
}

// Select All and Delete in a pane, the way the user empties a document:
// nothing may be left; one undo brings it back as it was.
std::string EmptyAndUndo(Sweep& s, int column, bool fromWorkspace, std::string& told)
{
    const QByteArray before = WvdBytes(*s.doc);
    const bool empty = s.doc->GetElementList().IsEmpty();
    CDesignView* pane = s.Pane(column);
    told = std::string("Select All and Delete in the ") + Sweep::PaneName(column);
    if (fromWorkspace && ClickWorkspace(s))
        told = "a click on the grey area, then " + told;
    s.FocusOn(pane);
    s.Key(s.KeyboardWidget(), Qt::Key_A, Qt::ControlModifier);
    // Select All makes the last element the pane's current one, and the
    // explorer opens the branch holding it to show it, as after the "select
    // all" move alone. Delete and Undo then answer for the branches as
    // Select All left them: the undo shows the tree as it was before the
    // Delete.
    if (s.branchesBefore)
        s.branchesBefore = s.Branches();
    s.Key(s.KeyboardWidget(), Qt::Key_Delete);
    if (empty) {
        // Nothing to delete is no change, and an undo would take back an
        // earlier one.
        told += " of an empty document";
        const QByteArray after = WvdBytes(*s.doc);
        return after == before ? std::string()
                               : "deleting nothing changed the document: " + FirstDifference(before, after);
    }
    std::string fault;
    if (!s.doc->GetElementList().IsEmpty()) {
        QStringList left;
        for (CFormElement* element : s.ElementsInOrder())
            left << element->GetDescription();
        fault = std::to_string(left.size()) + " element(s) left after Select All and Delete: "
                + Text(left.mid(0, 8).join(QStringLiteral(", "))) + (left.size() > 8 ? ", ..." : "");
    }
    s.FocusOn(pane);
    s.Key(s.KeyboardWidget(), Qt::Key_Z, Qt::ControlModifier);
    const QByteArray after = WvdBytes(*s.doc);
    if (fault.empty() && after != before)
        fault = "one undo does not bring the document back: " + FirstDifference(before, after);
    return fault;
}

std::optional<std::string> SelectAllDeleteUndo(Sweep& s)
{
    std::string told;
    const bool empty = s.doc->GetElementList().IsEmpty();
    const std::string fault = EmptyAndUndo(s, s.Draw(2), s.Chance(50), told);
    if (!fault.empty())
        return told + "\n     FAULT: " + fault;
    return empty ? told : told + ", Undo";
}

// The opened document with the sample spooled file's page turned to the
// one shown now, as the user turns it: a turn is no undo step, so undoing
// every step keeps it.
QByteArray OpenedTurnedTo(Sweep& s, int page)
{
    std::string fault;
    return ReopenedBytes(s, s.opened, "sweep-opened.wvd", fault, [page](CDesignerDoc& opened) {
        while (opened.GetSpooledFile()->GetCurrentPageNumber() < page && opened.OnNextSpooledPage()) {
        }
        while (opened.GetSpooledFile()->GetCurrentPageNumber() > page && opened.OnPrevSpooledPage()) {
        }
    });
}

const Move kMoves[] = {
    {"click", 10, [](Sweep& s) { return ClickElement(s, false); }},
    {"ctrl click", 5, [](Sweep& s) { return ClickElement(s, true); }},
    {"click workspace", 2, ClickWorkspace},
    {"click explorer row", 8, ClickExplorerRow},
    {"select all", 4, [](Sweep& s) { return PressKey(s, Qt::Key_A, Qt::ControlModifier, "Ctrl+A"); }},
    {"delete", 6, [](Sweep& s) { return PressKey(s, Qt::Key_Delete, Qt::NoModifier, "Del"); }},
    {"cut", 4, [](Sweep& s) { return CutOrCopy(s, Qt::Key_X, "Ctrl+X"); }},
    {"copy", 4, [](Sweep& s) { return CutOrCopy(s, Qt::Key_C, "Ctrl+C"); }},
    {"paste", 6, Paste},
    {"undo", 6, [](Sweep& s) { return PressKey(s, Qt::Key_Z, Qt::ControlModifier, "Ctrl+Z"); }},
    {"redo", 3, [](Sweep& s) { return PressKey(s, Qt::Key_Y, Qt::ControlModifier, "Ctrl+Y"); }},
    {"move by keys", 5, MoveByKeys},
    {"insert", 8, InsertElement},
    {"expand or collapse", 5, ExplorerBranch},
    {"select all, delete, undo", 3, SelectAllDeleteUndo},
    {"drag in the explorer", 6, DragInExplorer},
    {"paste from another design", 4, PasteFromOtherDesign},
    {"import another design's export", 3, ImportJvx},
    {"a command that changes nothing, or an export", 2, ChangeNothing},
};

// ---------------------------------------------------------------- the run

struct SeedSteps
{
    unsigned seed;
    int steps;
};

struct SweepDocument
{
    const char* name;
    // Makes the document in the folder; its path.
    std::function<QString(const QString& folder)> make;
    // Seeds 1 to this run in CI; a larger document costs more a seed.
    int seedsInCi;
    // Seeds that once found a fault, run in CI too with the steps up to
    // the one that broke, so that each costs a second or two.
    std::vector<SeedSteps> foundFaults;
};

void PrintTo(const SweepDocument& d, std::ostream* os)
{
    *os << d.name;
}

QString SampleDocument(const QString& folder)
{
    for (const char* name : {"sample.wvd", "acmelogo.png"})
        QFile::copy(QStringLiteral(KWVD_SOURCE_DIR "/samples/") + QLatin1String(name),
                    QDir(folder).filePath(QLatin1String(name)));
    return QDir(folder).filePath(QStringLiteral("sample.wvd"));
}

// A design of 300 elements: 10 Conditionals of 19 children each, then
// top-level elements of four kinds, saved by the program itself.
QString GeneratedDocument(const QString& folder)
{
    AppTestEnvironment env;
    CWVDDesignerApp maker(QuietEnvironment(env));
    if (!maker.InitInstance({QStringLiteral("/NoSplash")}) || maker.GetDocument() == nullptr)
        return {};
    CDesignerDoc& doc = *maker.GetDocument();
    AddGeneratedElements(
        doc, 300, 10,
        {FormElementType::Text, FormElementType::Source, FormElementType::Variable, FormElementType::Eraser});
    const QString path = QDir(folder).filePath(QStringLiteral("generated.wvd"));
    const bool saved = doc.DoSave(path, TRUE);
    maker.ExitInstance();
    return saved ? path : QString();
}

// An XML design of a few elements of every kind it takes, among them a
// Loop and a Conditional holding others, saved by the program itself.
QString GeneratedXmlDocument(const QString& folder)
{
    AppTestEnvironment env;
    CWVDDesignerApp maker(QuietEnvironment(env));
    if (!maker.InitInstance({QStringLiteral("/NoSplash")}) || maker.GetDocument() == nullptr)
        return {};
    maker.OnFileNew(1);
    CDesignerDoc& doc = *maker.GetDocument();
    using T = FormElementType;
    // Named, as a user names them before an export.
    CFormElement* root = doc.InsertNewElement(T::XmlElement, nullptr);
    NameIfXml(root, QStringLiteral("invoice"));
    NameIfXml(doc.InsertNewElement(T::XmlAttribute, root), QStringLiteral("id"));
    doc.InsertNewElement(T::XmlComment, root);
    CFormElement* loop = doc.InsertNewElement(T::Loop, nullptr);
    CFormElement* row = doc.InsertNewElement(T::XmlElement, loop);
    NameIfXml(row, QStringLiteral("line"));
    doc.InsertNewElement(T::XmlComment, row);
    CFormElement* conditional = doc.InsertNewElement(T::Conditional, nullptr);
    NameIfXml(doc.InsertNewElement(T::XmlInstruction, conditional), QStringLiteral("page"));
    const QString path = QDir(folder).filePath(QStringLiteral("generated-xml.wvd"));
    const bool made = doc.IsXmlDocument() && root != nullptr && loop != nullptr && conditional != nullptr;
    const bool saved = made && doc.DoSave(path, TRUE);
    maker.ExitInstance();
    return saved ? path : QString();
}

const SweepDocument kDocuments[] = {
    // 11: an element pasted in the explorer, undrawn (step 6). 30: a
    // one-bit picture repainted in part with seams (step 14). 58, 64, 65: an
    // import's barcode definition put in a used slot lost its users, and the
    // save dropped it (steps 22, 19, 8). 60, 171: an export renamed the font
    // group without an Undo step, into the opened document's snapshot (steps
    // 8, 30). 116, 164: a branch Select All opened held against the tree
    // before it (step 7, 6). 16: a Select All copied in the output pane,
    // pasted in the explorer in reverse order (step 26).
    {"sample",
     SampleDocument,
     6,
     {{11, 6}, {30, 14}, {58, 22}, {60, 8}, {64, 19}, {65, 8}, {171, 30}, {116, 7}, {164, 6}, {16, 26}}},
    // 29: a Conditional dropped into another, its children left covered
    // (step 4). 59, 123: the elements of a barcode slot an import replaced
    // kept the old definition's height (steps 25, 7). 47: a closed
    // Conditional dropped with its children selected, opened by them (step
    // 22). 164: as sample's 164 (step 6). 125: a Variable's automatic
    // description brought up to date by a paste in the explorer, taken for
    // another element (step 22).
    {"generated_300", GeneratedDocument, 1, {{29, 4}, {59, 25}, {123, 7}, {47, 22}, {164, 6}, {125, 22}}},
    // 104: Insert > Image, greyed in an XML design, left a chooser answer
    // waiting (step 13). 119: the same copy of a print design pasted a
    // second time, its box taken for unexpected (step 7). 53: as sample's
    // 164 (step 3). 102: the root, closed by the user and opened for a new
    // element, closed again by an undo (step 11). 107, 141, 182: a closed
    // branch dropped with its children selected, opened by them (steps 22,
    // 21, 7). 16: a Select All copied in the output pane, pasted in the
    // explorer with the loop emptied, in reverse order (step 24). 48: a cut
    // of the whole design with its Output element dragged up, pasted back
    // with that element last (step 28).
    {"generated_xml",
     GeneratedXmlDocument,
     2,
     {{104, 13}, {119, 7}, {53, 3}, {102, 11}, {107, 22}, {141, 21}, {182, 7}, {16, 24}, {48, 28}}},
};

class CommandSweep : public ::testing::TestWithParam<SweepDocument>
{
protected:
    // Runs one seed; the empty text when every invariant held, else the
    // report of the step that broke one.
    std::string RunSeed(const QString& document, unsigned seed, int steps)
    {
        Sweep s(document, seed);
        if (!s.started)
            return "the program did not start on the document";
        int total = 0;
        for (const Move& move : kMoves)
            total += move.weight;
        auto report = [&](const std::string& what) {
            std::ostringstream out;
            out << "seed " << seed << " on " << GetParam().name << " (replay: KWVD_SWEEP_SEED=" << seed
                << " KWVD_SWEEP_STEPS=" << steps << " --gtest_filter='*CommandSweep*" << GetParam().name << "*'):\n"
                << s.Steps() << what;
            return out.str();
        };
        auto check = [&]() -> std::string {
            for (const Invariant& invariant : kInvariants)
                if (std::string fault = invariant.check(s); !fault.empty())
                    return std::string("broke \"") + invariant.name + "\": " + fault;
            return {};
        };
        if (std::string fault = check(); !fault.empty())
            return report("after opening, " + fault);
        for (int step = 0; step < steps; ++step) {
            std::optional<std::string> done;
            for (int attempt = 0; attempt < 20 && !done; ++attempt) {
                const int failuresBefore = FailedParts();
                int pick = s.Draw(total);
                const Move* move = kMoves;
                while (pick >= move->weight)
                    pick -= (move++)->weight;
                // A move that opens or closes branches itself is not held
                // to the branches it found.
                if (std::string(move->name) == "expand or collapse")
                    s.branchesBefore.reset();
                else
                    s.branchesBefore = s.Branches();
                s.bytesBefore = WvdBytesWithUpload(s, s.openedUploadTime, s.openedUploadPath);
                s.undoBefore = s.doc->GetUndoList().GetCount();
                done = move->run(s);
                // A dialog the move met or missed fails the case where it
                // happens (RealDialogs); the steps up to it make it replay.
                if (const std::string failures = FailuresSince(failuresBefore); !failures.empty()) {
                    s.Log(done ? *done : std::string("a move \"") + move->name + "\" that gave up");
                    return report("its dialogs failed:\n" + failures);
                }
            }
            if (!done)
                continue;
            s.Log(*done);
            if (done->find("FAULT:") != std::string::npos)
                return report("broke \"Select All then Delete leaves no element\"");
            if (std::string fault = check(); !fault.empty())
                return report(fault);
        }

        s.branchesBefore.reset();
        // The end of the sequence: the document emptied, then everything
        // undone back to the opened document.
        std::string told;
        const bool empty = s.doc->GetElementList().IsEmpty();
        if (std::string fault = EmptyAndUndo(s, 1, true, told); !fault.empty()) {
            s.Log(told);
            return report("broke \"Select All then Delete leaves no element\": " + fault);
        }
        s.Log(empty ? told : told + ", Undo");
        s.FocusOn(s.output);
        int undone = 0;
        while (s.frame->Router().Query(ID_EDIT_UNDO).IsEnabled() && undone <= steps + 2) {
            s.Key(s.KeyboardWidget(), Qt::Key_Z, Qt::ControlModifier);
            ++undone;
        }
        s.Log("Ctrl+Z " + std::to_string(undone) + " times, until Undo is greyed");
        if (std::string fault = check(); !fault.empty())
            return report(fault);
        // An export on the way is an upload the undo keeps.
        const QByteArray now = WvdBytesWithUpload(s, s.openedUploadTime, s.openedUploadPath);
        if (now != s.opened && now != OpenedTurnedTo(s, s.doc->GetSpooledFile()->GetCurrentPageNumber()))
            return report("broke \"Undo back to the start gives the opened document\": "
                          + FirstDifference(s.opened, now));
        // Back at the file as it was opened, upload and all, nothing is left
        // to save.
        if (s.doc->IsModified() && WvdBytes(*s.doc) == s.opened)
            return report("broke \"Undo back to the opened file clears the title's *\"");
        return {};
    }
};

TEST_P(CommandSweep, EveryInvariantHoldsAfterEachStep)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString document = GetParam().make(folder.path());
    ASSERT_FALSE(document.isEmpty());

    const int steps = EnvironmentNumber("KWVD_SWEEP_STEPS", kStepsInCi);
    std::vector<SeedSteps> seeds;
    if (const int one = EnvironmentNumber("KWVD_SWEEP_SEED", 0); one > 0) {
        seeds.push_back({static_cast<unsigned>(one), steps});
    } else {
        const int count = EnvironmentNumber("KWVD_SWEEP_SEEDS", GetParam().seedsInCi);
        const bool known = qEnvironmentVariableIntValue("KWVD_SWEEP_KNOWN_FAULTS") == 1;
        for (int i = 1; i <= count; ++i) {
            const auto faulty = std::find_if(kKnownFaults.begin(), kKnownFaults.end(), [&](const KnownFault& k) {
                return k.seed == unsigned(i) && std::string(k.document) == GetParam().name;
            });
            if (!known && faulty != kKnownFaults.end()) {
                std::cout << "seed " << i << " left out, not mended yet: " << faulty->fault << "\n";
                continue;
            }
            seeds.push_back({static_cast<unsigned>(i), steps});
        }
        for (const SeedSteps& found : GetParam().foundFaults)
            if (found.seed > unsigned(count))
                seeds.push_back(found);
    }
    int failed = 0;
    for (const auto& [seed, seedSteps] : seeds) {
        const std::string fault = RunSeed(document, seed, seedSteps);
        if (!fault.empty()) {
            ++failed;
            ADD_FAILURE() << fault;
        }
    }
    EXPECT_EQ(failed, 0) << "of " << seeds.size() << " seeds";
}

INSTANTIATE_TEST_SUITE_P(Documents, CommandSweep, ::testing::ValuesIn(kDocuments), NamedByRow);

} // namespace

} // namespace command_sweep_test
