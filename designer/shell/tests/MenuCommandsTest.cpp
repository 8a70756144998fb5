// Every command of the designer's menus in the running program, in the
// states that decide whether it can run: found in its menu by the text the
// user reads, enabled or greyed as the state wants, and, where enabled,
// chosen with a click on its item, after which what it is for has happened:
// the dialog it opens (answered through the real dialog), a change of the
// document, of the windows, or a call to the host library, the mail program,
// help or a new process.

#include "designer/commands/CommandIds.h"
#include "designer/document/DesignerDoc.h"
#include "designer/document/SpooledFile.h"
#include "designer/elements/FormElement.h"
#include "designer/shell/MainFrame.h"
#include "designer/shell/WVDDesignerApp.h"
#include "designer/shell/tests/ProgramTestFixture.h"
#include "designer/views/DDestView.h"
#include "designer/views/explorer/ExplorerPane.h"
#include "designer/views/explorer/ExplorerTreeCtrl.h"
#include "tests/fakes/merrow2stub/Merrow2StubState.h"
#include "tests/support/MailProgramFolder.h"
#include "tests/support/RealDialogs.h"
#include "tests/support/RowNames.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>

#include <functional>
#include <optional>
#include <ostream>
#include <vector>

namespace {

// What the program holds when the menu opens.
enum class State {
    NewDocument,       // started without a file: a new design, no spooled file
    Sample,            // the sample opened: page 1 of 2, nothing selected, nothing changed
    ElementInOutput,   // the sample with an element of no children clicked in the output pane
    ContainerInOutput, // the sample with the loop clicked in the output pane
    ElementInExplorer, // the sample with an element picked in the explorer, which has the focus
    ExplorerFocused,   // the explorer has the focus, no element picked
    CopiedToExplorer,  // an element copied in the output pane, another picked in the explorer
    Changed,           // the sample after one change
    Undone,            // that change undone
    LastPage,          // the sample turned to its last page
    FromHost,          // a spooled file imported from the host in place of the sample's
    ZoomedTo100,       // the sample at 100 %, fitting nothing
    ElementCopied,     // an element of the sample copied to the clipboard
    TextOnClipboard,   // the sample, the clipboard holding a plain text
    XmlDocument,       // a new XML document
    WithoutHostLibrary,
    WithoutMail,
};

enum class Offered {
    Enabled,
    Greyed,
    Absent, // not in the menu at all
};

class MenuCommands;

// A dialog the command opens, as the user tells it: by its title, its text
// (a message box), its first file filter (a chooser) or the class of a
// standard one; and what the user does there.
struct Dialog
{
    const char* shown;
    DialogAnswer answer = DialogAnswer::Key(Qt::Key_Escape);
};

struct MenuCase
{
    const char* name;
    State state;
    // The item's menus and its text as the user reads them, '|' between;
    // "{document}" stands for the path of the document opened.
    const char* path;
    Offered offered;
    std::vector<Dialog> dialogs;
    // What choosing it changes: it reads differently afterwards. Null when
    // the dialog is all the command shows.
    std::function<QString(const MenuCommands&)> observe;
    // What it reads afterwards, where the row knows (a cancel: what it read
    // before); null: only that it changed.
    const char* after = nullptr;
};

void PrintTo(const MenuCase& c, std::ostream* os)
{
    *os << c.name;
}

bool IsThe(const ShownDialog& shown, const QString& wanted)
{
    return shown.title == wanted || shown.text == wanted || shown.kind == wanted
           || (!shown.nameFilters.isEmpty() && shown.nameFilters.front() == wanted);
}

// A menu text as the user reads it: no mnemonic marks, no shortcut.
QString AsRead(const QString& text)
{
    return real_dialogs_detail::WithoutMnemonic(text.section(u'\t', 0, 0));
}

class MenuCommands : public ProgramTest, public ::testing::WithParamInterface<MenuCase>
{
public:
    CDesignerDoc& Doc() const { return *app->GetDocument(); }
    CMainFrame& Frame() const { return *frame; }
    CSpooledFile& Spooled() const { return *Doc().GetSpooledFile(); }
    CDDestView& Output() const { return *dynamic_cast<CDDestView*>(frame->GetPaneView(1)); }
    CExplorerPane& Explorer() const { return *dynamic_cast<CExplorerPane*>(frame->GetExplorerPane()); }
    const Merrow2StubState& Host() const { return *stub; }
    const std::vector<QStringList>& ProcessesStarted() const { return processes; }
    const std::vector<RecordingMailLauncher::Call>& MailsHandedOver() const { return mailer->calls; }
    const std::vector<QUrl>& HelpPages() const { return env.help.pages; }
    QString DocumentPath() const { return documentPath; }

    // The elements in the document's order, by description.
    QString ElementOrder() const
    {
        QStringList names;
        for (CObject* object : Doc().GetElementList())
            names << static_cast<CFormElement*>(object)->GetDescription();
        return names.join(u',');
    }
    int SelectedCount() const
    {
        int selected = 0;
        for (CObject* object : Doc().GetElementList())
            selected += static_cast<CFormElement*>(object)->IsSelected() ? 1 : 0;
        return selected;
    }

protected:
    void SetUp() override
    {
        const State state = GetParam().state;
        QGuiApplication::clipboard()->clear();
        mail.emplace(state == State::WithoutMail ? MailProgramFolder::Program::None
                                                 : MailProgramFolder::Program::Runnable);
        mailer.emplace();

        const QString help = env.folder.filePath(QStringLiteral("help/index.html"));
        QDir().mkpath(QFileInfo(help).absolutePath());
        QFile helpFile(help);
        ASSERT_TRUE(helpFile.open(QIODevice::WriteOnly));
        helpFile.write("<h1 id=\"contents\">Contents</h1><p id=\"topic-98333\">Tutorial</p>");
        helpFile.close();

        QStringList arguments;
        if (state != State::NewDocument && state != State::XmlDocument) {
            documentPath = env.folder.filePath(QStringLiteral("sample.wvd"));
            // The sample with the logo it prints, where the user may write.
            for (const QString& name : {QStringLiteral("sample.wvd"), QStringLiteral("acmelogo.png")}) {
                const QString copy = env.folder.filePath(name);
                ASSERT_TRUE(QFile::copy(QStringLiteral(KWVD_SOURCE_DIR "/samples/") + name, copy));
                QFile::setPermissions(copy, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            }
            arguments << documentPath;
        }
        CWVDDesignerApp::Environment e;
        e.serverLibraryFolders =
            QStringList{state == State::WithoutHostLibrary ? env.folder.path() : QStringLiteral(KWVD_MERROW2_STUB_DIR)};
        e.helpFile = help;
        e.startProcess = [this](const QString& program, const QStringList& args) {
            processes.push_back(QStringList{program} + args);
            return true;
        };
        ASSERT_NO_FATAL_FAILURE(StartProgramIn(e, arguments, QSize(1280, 860)));
        // Without the library start-up says once that host access is off.
        QStringList told = env.MessageTexts();
        if (state == State::WithoutHostLibrary) {
            ASSERT_EQ(told.size(), 1);
            EXPECT_TRUE(told.front().startsWith(QStringLiteral("A required component (libMerrow2.so) was not found")));
            told.clear();
        }
        ASSERT_TRUE(told.isEmpty()) << told.join(u'\n').toStdString();
        env.prompts->ClearRecorded();

        CPreferences& prefs = app->GetPreferences();
        prefs.DefaultSystem = QStringLiteral("SYSA");
        prefs.DefaultLibrary = QStringLiteral("KWVD");
        prefs.DefaultExportPath = env.folder.path() + u'/';
        if (state != State::WithoutHostLibrary) {
            const auto get =
                reinterpret_cast<Merrow2StubGetStateProc>(app->GetServerAccess().FindEntryPoint("Merrow2StubGetState"));
            ASSERT_NE(get, nullptr);
            stub = get();
            *stub = Merrow2StubState();
        } else {
            stub = &noHost;
        }
        ASSERT_NO_FATAL_FAILURE(Enter(state));
    }

    void TearDown() override
    {
        ProgramTest::TearDown();
        mailer.reset();
        mail.reset();
        QGuiApplication::clipboard()->clear();
    }

    void Enter(State state)
    {
        switch (state) {
        case State::NewDocument:
        case State::Sample:
        case State::WithoutHostLibrary:
        case State::WithoutMail:
            break;
        case State::ElementInOutput:
            ASSERT_NO_FATAL_FAILURE(ClickInOutput(Named(QStringLiteral("Bill to"))));
            break;
        case State::ContainerInOutput:
            ASSERT_NO_FATAL_FAILURE(ClickInOutput(Named(QStringLiteral("Items"))));
            break;
        case State::ElementInExplorer:
            ASSERT_NO_FATAL_FAILURE(PickInExplorer(Named(QStringLiteral("Bill to"))));
            break;
        case State::ExplorerFocused:
            Explorer().GetTree()->setFocus();
            ASSERT_EQ(Explorer().GetSelectedElement(), nullptr);
            break;
        case State::CopiedToExplorer:
            ASSERT_NO_FATAL_FAILURE(ClickInOutput(Named(QStringLiteral("Bill to"))));
            ASSERT_TRUE(frame->ExecuteCommand(ID_EDIT_COPY));
            ASSERT_NO_FATAL_FAILURE(PickInExplorer(Named(QStringLiteral("Date"))));
            break;
        case State::Changed:
        case State::Undone: {
            CDocChangeGuard change(&Doc());
            Doc().Description().SetValue(QStringLiteral("Changed invoice"));
            Doc().SetModifiedFlag(TRUE);
        }
            if (state == State::Undone) {
                ASSERT_TRUE(frame->ExecuteCommand(ID_EDIT_UNDO));
            }
            break;
        case State::LastPage:
            ASSERT_TRUE(frame->ExecuteCommand(ID_VIEW_NEXT_PAGE));
            ASSERT_EQ(Spooled().GetCurrentPageNumber(), Spooled().GetPageCount());
            break;
        case State::FromHost:
            stub->pages = {{QString(), QStringLiteral("HOST PAGE 1")}, {QString(), QStringLiteral("HOST PAGE 2")}};
            stub->selected.SetFileName(QStringLiteral("QSYSPRT"));
            stub->selected.SetOutputQueue(QStringLiteral("PRT01"));
            env.prompts->AnswerMessageBox(IDNO); // append to the sample's pages? No: replace them
            ASSERT_TRUE(frame->ExecuteCommand(ID_EDIT_IMPORT_SPOOLED_FILE));
            ASSERT_EQ(Spooled().GetLoadedIdentity().GetFileName(), QStringLiteral("QSYSPRT"));
            *stub = Merrow2StubState();
            env.prompts->ClearRecorded();
            break;
        case State::ZoomedTo100:
            ASSERT_TRUE(frame->ExecuteCommand(ID_VIEW_ZOOM_FIRST + 3));
            break;
        case State::ElementCopied:
            ASSERT_NO_FATAL_FAILURE(ClickInOutput(Named(QStringLiteral("Bill to"))));
            ASSERT_TRUE(frame->ExecuteCommand(ID_EDIT_COPY));
            ASSERT_TRUE(frame->ExecuteCommand(ID_EDIT_SELECT_NONE));
            break;
        case State::TextOnClipboard:
            QGuiApplication::clipboard()->setText(QStringLiteral("PASTED LINE ONE\nPASTED LINE TWO"));
            break;
        case State::XmlDocument:
            ASSERT_TRUE(frame->ExecuteCommand(ID_FILE_NEW_XML));
            QCoreApplication::sendPostedEvents();
            ASSERT_TRUE(Doc().IsXmlDocument());
            break;
        }
        frame->UpdateCommandUI();
    }

    // The sample's elements by their descriptions: "Bill to" stands in the
    // middle of the document's order with no children, the loop "Items"
    // holds the item line.
    CFormElement* Named(const QString& description) const
    {
        for (CObject* object : Doc().GetElementList())
            if (auto* element = static_cast<CFormElement*>(object); element->GetDescription() == description)
                return element;
        return nullptr;
    }

    void PickInExplorer(CFormElement* element)
    {
        ASSERT_NE(element, nullptr);
        Explorer().GetTree()->setFocus();
        Explorer().GetTree()->SelectCaret(Explorer().FindItem(element));
        ASSERT_EQ(Explorer().GetSelectedElement(), element);
    }

    // A user's click on the element where the output pane draws it.
    void ClickInOutput(CFormElement* element)
    {
        ASSERT_NE(element, nullptr);
        const kwvd::Rect r = element->GetDestRect();
        const QPoint centre((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        CDDestView& output = Output();
        output.ScrollToPosition(QPoint(std::max(0, centre.x() - 100), std::max(0, centre.y() - 100)));
        output.setFocus();
        QTest::mouseClick(output.viewport(), Qt::LeftButton, Qt::NoModifier, output.DocToClientPoint(centre));
        ASSERT_EQ(output.GetCurrentElement(), element) << element->GetDescription().toStdString();
    }

    // The item at the path, each menu on the way opened as the user opens
    // it (which brings its items up to date); null when it is not shown.
    QAction* OpenMenusTo(const QString& path)
    {
        const QStringList steps = QString(path).replace(QStringLiteral("{document}"), documentPath).split(u'|');
        QList<QAction*> actions = frame->menuBar()->actions();
        QPoint at = frame->mapToGlobal(QPoint(10, 30));
        for (int i = 0; i < steps.size(); ++i) {
            QAction* found = nullptr;
            for (QAction* action : actions)
                if (!action->isSeparator() && action->isVisible() && AsRead(action->text()) == steps[i])
                    found = action;
            if (found == nullptr || i == steps.size() - 1)
                return found;
            QMenu* menu = found->menu();
            if (menu == nullptr)
                return nullptr;
            menu->popup(at);
            EXPECT_TRUE(QTest::qWaitForWindowExposed(menu));
            opened.push_back(menu);
            at += QPoint(60, 20);
            actions = menu->actions();
        }
        return nullptr;
    }

    void CloseMenus()
    {
        for (auto it = opened.rbegin(); it != opened.rend(); ++it)
            (*it)->hide();
        opened.clear();
    }

    std::optional<MailProgramFolder> mail;
    std::optional<RecordingMailLauncher> mailer;
    std::vector<QStringList> processes;
    Merrow2StubState* stub = nullptr;
    Merrow2StubState noHost;
    QString documentPath;
    std::vector<QMenu*> opened;
};

TEST_P(MenuCommands, AreOfferedInTheirStateAndChoosingOneRunsIt)
{
    const MenuCase& c = GetParam();
    QAction* entry = OpenMenusTo(QString::fromUtf8(c.path));
    if (c.offered == Offered::Absent) {
        EXPECT_EQ(entry, nullptr) << "in the menu";
        CloseMenus();
        return;
    }
    ASSERT_NE(entry, nullptr) << "not in the menu";
    EXPECT_EQ(entry->isEnabled(), c.offered == Offered::Enabled);
    if (!entry->isEnabled() || c.offered != Offered::Enabled) {
        CloseMenus();
        return;
    }

    const QString before = c.observe ? c.observe(*this) : QString();
    {
        RealDialogs dialogs;
        for (const Dialog& d : c.dialogs)
            dialogs.Answer(d.answer);
        // The click on the item, in the menu that shows it.
        QMenu* menu = opened.back();
        const QPoint item = menu->actionGeometry(entry).center();
        for (QMenu* outer : opened)
            if (outer != menu)
                outer->hide();
        opened = {menu};
        QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, item);
        dialogs.Settle();
        CloseMenus();
        const std::vector<ShownDialog> shown = dialogs.Shown();
        EXPECT_EQ(shown.size(), c.dialogs.size());
        for (std::size_t i = 0; i < shown.size() && i < c.dialogs.size(); ++i)
            EXPECT_TRUE(IsThe(shown[i], QString::fromUtf8(c.dialogs[i].shown)))
                << "dialog " << i << ": " << ::testing::PrintToString(shown[i]) << " "
                << shown[i].nameFilters.join(u';').toStdString();
    }
    if (c.observe) {
        const QString now = c.observe(*this);
        if (c.after != nullptr) {
            EXPECT_EQ(now.toStdString(), c.after);
        } else {
            EXPECT_NE(now, before);
        }
    }
}

// ---- what the rows look at

QString Title(const MenuCommands& t)
{
    return t.Doc().GetTitle() + QStringLiteral(" type ") + QString::number(t.Doc().GetDocType()) + QStringLiteral(" ")
           + QString::number(t.Doc().GetElementList().GetCount());
}
QString Description(const MenuCommands& t)
{
    return t.Doc().Description().GetValue();
}
QString ElementCount(const MenuCommands& t)
{
    return QString::number(t.Doc().GetElementList().GetCount());
}
// The kinds of the elements selected, and whether the property sheet shows.
QString SelectedAndSheet(const MenuCommands& t)
{
    QStringList kinds;
    for (CObject* object : t.Doc().GetElementList())
        if (const auto* element = static_cast<CFormElement*>(object); element->IsSelected())
            kinds << FormElementType::DisplayName(element->GetType());
    return kinds.join(u',') + QStringLiteral(" sheet ") + QString::number(t.Frame().IsPropertySheetShown());
}
QString Order(const MenuCommands& t)
{
    return t.ElementOrder();
}
QString ZOrder(const MenuCommands& t)
{
    QStringList names;
    for (CObject* object : t.Doc().GetZOrderList())
        names << static_cast<CFormElement*>(object)->GetDescription();
    return names.join(u',');
}
QString Selected(const MenuCommands& t)
{
    return QString::number(t.SelectedCount());
}
QString Page(const MenuCommands& t)
{
    return QStringLiteral("%1 of %2").arg(t.Spooled().GetCurrentPageNumber()).arg(t.Spooled().GetPageCount());
}
// A page turn marks the document modified but is no step to undo.
QString PageTurn(const MenuCommands& t)
{
    return Page(t) + QStringLiteral(", modified %1, undo %2").arg(t.Doc().IsModified()).arg(t.Doc().CanUndo());
}
QString PageText(const MenuCommands& t)
{
    QStringList lines;
    if (const CStringArray* page = t.Spooled().GetPage(t.Spooled().GetCurrentPageNumber()))
        for (int i = 0; i < page->GetSize(); ++i)
            lines << page->GetAt(i);
    return Page(t) + u'\n' + lines.join(u'\n');
}
QString ClipboardFormats(const MenuCommands&)
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data ? data->formats().join(u',') + data->text() : QString();
}
QString Columns(const MenuCommands& t)
{
    const auto [input, output] = t.Frame().GetColumnWidths();
    return QStringLiteral("%1 %2").arg(input).arg(output);
}
// Full screen shows no menu bar.
QString FullScreen(const MenuCommands& t)
{
    return QStringLiteral("full %1, menu bar %2").arg(t.Frame().IsFullScreen()).arg(t.Frame().menuBar()->isVisible());
}
QString ExplorerShown(const MenuCommands& t)
{
    return QString::number(t.Frame().GetExplorerDock()->isVisible());
}
QString StatusBarShown(const MenuCommands& t)
{
    return QString::number(t.Frame().statusBar()->isVisible());
}
QString Look(const MenuCommands& t)
{
    return QString::number(t.Frame().GetApplicationLook());
}
// The zoom of the pane the commands go to.
QString Zoom(const MenuCommands& t)
{
    const auto* pane = dynamic_cast<const CDesignView*>(t.Frame().GetPaneView(t.Frame().GetActivePaneColumn()));
    if (pane == nullptr)
        return QStringLiteral("no pane");
    return QStringLiteral("%1 %2 fit %3").arg(pane->GetZoomX()).arg(pane->GetZoomY()).arg(pane->GetFitMode());
}
QString SheetShown(const MenuCommands& t)
{
    return QString::number(t.Frame().IsPropertySheetShown());
}
QString FindShown(const MenuCommands& t)
{
    return QString::number(t.Frame().FindDialog() != nullptr && t.Frame().FindDialog()->GetWidget()->isVisible());
}
QString HostCalls(const MenuCommands& t)
{
    const Merrow2StubState& host = t.Host();
    return QStringLiteral("list %1 list2 %2 export %3 crtwvd %4")
        .arg(host.listCalls)
        .arg(host.list2Calls)
        .arg(host.exportCalls)
        .arg(host.crtwvdCalls);
}
QString Mails(const MenuCommands& t)
{
    return QString::number(t.MailsHandedOver().size());
}
QString Processes(const MenuCommands& t)
{
    QStringList all;
    for (QStringList started : t.ProcessesStarted()) {
        if (started.front() == QCoreApplication::applicationFilePath())
            started.front() = QStringLiteral("<this program>");
        all << started.join(u' ');
    }
    return all.join(u';');
}
// The languages the Language submenu lists.
QString Languages(const MenuCommands& t)
{
    QStringList names;
    for (const QAction* item : t.Frame().GetLanguageMenu()->actions())
        names << item->text() + (item->isChecked() ? QStringLiteral(" (chosen)") : QString());
    return names.join(u',');
}
QString HelpShown(const MenuCommands& t)
{
    QStringList pages;
    for (const QUrl& page : t.HelpPages())
        pages << page.fragment();
    return QString::number(pages.size()) + u' ' + pages.join(u',');
}
QString FileOnDisk(const MenuCommands& t)
{
    QFile file(t.DocumentPath());
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll().toHex()) : QString();
}
QString WindowShown(const MenuCommands& t)
{
    return QString::number(t.Frame().isVisible());
}
QString MovingSplitter(const MenuCommands& t)
{
    return QString::number(t.Frame().IsMovingSplitter());
}
QString BarShown(const MenuCommands& t, const QString& title)
{
    for (const QToolBar* bar : t.Frame().findChildren<QToolBar*>())
        if (bar->windowTitle() == title)
            return QString::number(bar->isVisible());
    return QStringLiteral("none");
}
QString StandardBarShown(const MenuCommands& t)
{
    return BarShown(t, QStringLiteral("Standard"));
}
QString ToolsBarShown(const MenuCommands& t)
{
    return BarShown(t, QStringLiteral("Tools"));
}

using S = State;
using O = Offered;

// clang-format off
const MenuCase kCases[] = {
    // ---- File
    {"new_window_starts_another_designer", S::Sample, "File|New Window", O::Enabled, {}, Processes,
     "<this program> /NoSplash"},
    {"new_wvd_replaces_an_unchanged_document", S::Sample, "File|New WVD", O::Enabled, {}, Title},
    {"new_wvd_asks_about_a_changed_document", S::Changed, "File|New WVD", O::Enabled,
     {{"Save changes to sample.wvd?", DialogAnswer::Button(QStringLiteral("No"))}}, Title},
    {"new_xml", S::Sample, "File|New XML", O::Enabled, {}, Title},
    {"open", S::Sample, "File|Open...", O::Enabled, {{"Open"}}, nullptr},
    {"save_greyed_while_unchanged", S::Sample, "File|Save", O::Greyed, {}, nullptr},
    {"save_writes_a_changed_document", S::Changed, "File|Save", O::Enabled, {}, FileOnDisk},
    {"save_as", S::Sample, "File|Save As...", O::Enabled, {{"Save As"}}, nullptr},
    {"import_wvd", S::Sample, "File|Import WVD...", O::Enabled, {{"WVD Export Files (*.jvx)"}}, nullptr},
    {"export_wvd", S::Sample, "File|Export WVD...", O::Enabled, {{"Export WVD"}}, nullptr},
    {"send", S::Sample, "File|Send...", O::Enabled, {}, Mails, "1"},
    {"send_to_the_maker", S::Sample, "File|Send to Qorvane...", O::Enabled, {}, Mails, "1"},
    {"send_absent_without_mail", S::WithoutMail, "File|Send...", O::Absent, {}, nullptr},
    {"send_to_the_maker_absent_without_mail", S::WithoutMail, "File|Send to Qorvane...", O::Absent, {}, nullptr},
    {"page_setup", S::Sample, "File|Page Setup...", O::Enabled, {{"Page Setup"}}, nullptr},
    {"print", S::Sample, "File|Print...", O::Enabled, {{"Print"}}, nullptr},
    {"print_preview", S::Sample, "File|Print Preview", O::Enabled, {{"Print Preview"}}, nullptr},
    {"print_setup", S::Sample, "File|Print Setup...", O::Enabled, {{"Page Setup"}}, nullptr},
    {"load_spooled_file_from_pc", S::NewDocument, "File|Spooled File Tools|Load Spooled File from PC...", O::Enabled,
     {{"Open Spooled File"}}, nullptr},
    {"save_spooled_file_to_file", S::Sample, "File|Spooled File Tools|Save to File...", O::Enabled, {}, HostCalls},
    {"save_to_file_greyed_without_host_library", S::WithoutHostLibrary, "File|Spooled File Tools|Save to File...",
     O::Greyed, {}, nullptr},
    {"create_spooled_file_from_file", S::Sample, "File|Spooled File Tools|Create From File...", O::Enabled,
     {}, HostCalls},
    {"create_from_file_greyed_without_host_library", S::WithoutHostLibrary,
     "File|Spooled File Tools|Create From File...", O::Greyed, {}, nullptr},
    {"copy_page_to_clipboard", S::Sample, "File|Spooled File Tools|Copy To Clipboard", O::Enabled, {},
     ClipboardFormats},
    {"paste_page_greyed_without_text", S::Sample, "File|Spooled File Tools|Paste From Clipboard", O::Greyed, {},
     nullptr},
    {"paste_page_from_clipboard", S::TextOnClipboard, "File|Spooled File Tools|Paste From Clipboard", O::Enabled,
     {{"Replace Spooled File Text", DialogAnswer::Key(Qt::Key_Return)}}, PageText},
    {"delete_current_page", S::Sample, "File|Spooled File Tools|Delete Current Page", O::Enabled, {}, PageTurn,
     "1 of 1, modified 1, undo 1"},
    {"execute_a_wvd", S::Sample, "File|Execute a WVD", O::Enabled, {{"Execute WVD"}}, nullptr},
    {"execute_greyed_without_host_library", S::WithoutHostLibrary, "File|Execute a WVD", O::Greyed, {}, nullptr},
    {"recent_file_reopens_after_asking", S::Changed, "File|1 {document}", O::Enabled,
     {{"Save changes to sample.wvd?", DialogAnswer::Button(QStringLiteral("No"))}}, Description},
    {"exit", S::Sample, "File|Exit", O::Enabled, {}, WindowShown, "0"},

    // ---- Edit
    {"undo_greyed_before_a_change", S::Sample, "Edit|Undo", O::Greyed, {}, nullptr},
    {"undo_after_a_change", S::Changed, "Edit|Undo", O::Enabled, {}, Description},
    {"redo_greyed_before_an_undo", S::Changed, "Edit|Redo", O::Greyed, {}, nullptr},
    {"redo_after_an_undo", S::Undone, "Edit|Redo", O::Enabled, {}, Description},
    {"cut_greyed_without_an_element", S::Sample, "Edit|Cut", O::Greyed, {}, nullptr},
    {"cut", S::ElementInOutput, "Edit|Cut", O::Enabled, {}, ElementCount},
    {"copy_greyed_without_an_element", S::Sample, "Edit|Copy", O::Greyed, {}, nullptr},
    {"copy", S::ElementInOutput, "Edit|Copy", O::Enabled, {}, ClipboardFormats},
    {"paste_greyed_with_an_empty_clipboard", S::Sample, "Edit|Paste", O::Greyed, {}, nullptr},
    {"paste", S::ElementCopied, "Edit|Paste", O::Enabled, {}, ElementCount},
    {"find_replace", S::Sample, "Edit|Find/Replace", O::Enabled, {}, FindShown},
    {"select_all", S::Sample, "Edit|Select All", O::Enabled, {}, Selected},
    {"select_none", S::ElementInOutput, "Edit|Select None", O::Enabled, {}, Selected},
    {"bring_to_front_greyed_without_an_element", S::Sample, "Edit|Bring to Front", O::Greyed, {}, nullptr},
    {"bring_to_front", S::ElementInOutput, "Edit|Bring to Front", O::Enabled, {}, ZOrder},
    {"send_to_back", S::ElementInOutput, "Edit|Send to Back", O::Enabled, {}, ZOrder},
    {"bring_all_to_front_greyed_without_children", S::ElementInOutput, "Edit|Bring All to Front", O::Greyed, {},
     nullptr},
    {"send_all_to_back_greyed_without_children", S::ElementInOutput, "Edit|Send All to Back", O::Greyed, {},
     nullptr},
    {"bring_all_to_front", S::ContainerInOutput, "Edit|Bring All to Front", O::Enabled, {}, ZOrder},
    {"send_all_to_back", S::ContainerInOutput, "Edit|Send All to Back", O::Enabled, {}, ZOrder},
    {"import_spooled_file", S::Sample, "Edit|Import Spooled File...", O::Enabled, {}, HostCalls},
    {"import_spooled_file_greyed_without_host_library", S::WithoutHostLibrary, "Edit|Import Spooled File...",
     O::Greyed, {}, nullptr},
    {"export_spooled_file", S::Sample, "Edit|Export Spooled File...", O::Enabled, {}, HostCalls},
    {"export_spooled_file_greyed_without_pages", S::NewDocument, "Edit|Export Spooled File...", O::Greyed, {},
     nullptr},
    {"go_to_page", S::Sample, "Edit|Go to Page...", O::Enabled,
     {{"Goto Page", DialogAnswer::Key(Qt::Key_A, Qt::ControlModifier).ThenType(QStringLiteral("2"))
                         .ThenKey(Qt::Key_Return)}}, PageTurn, "2 of 2, modified 1, undo 0"},
    {"go_to_page_cancelled_changes_nothing", S::Sample, "Edit|Go to Page...", O::Enabled,
     {{"Goto Page", DialogAnswer::Key(Qt::Key_A, Qt::ControlModifier).ThenType(QStringLiteral("2"))
                         .ThenKey(Qt::Key_Escape)}}, PageTurn, "1 of 2, modified 0, undo 0"},
    {"go_to_page_greyed_without_pages", S::NewDocument, "Edit|Go to Page...", O::Greyed, {}, nullptr},
    {"import_xml_greyed_in_a_design", S::Sample, "Edit|Import an XML File...", O::Greyed, {}, nullptr},
    {"import_xml", S::XmlDocument, "Edit|Import an XML File...", O::Enabled, {{"XML Files (*.xml *.xdr)"}},
     nullptr},
    {"move_up_greyed_without_an_explorer_pick", S::Sample, "Edit|Move Up", O::Greyed, {}, nullptr},
    {"move_up", S::ElementInExplorer, "Edit|Move Up", O::Enabled, {}, Order},
    {"move_down", S::ElementInExplorer, "Edit|Move Down", O::Enabled, {}, Order},
    {"cut_in_the_explorer", S::ElementInExplorer, "Edit|Cut", O::Enabled, {}, ElementCount},
    {"copy_in_the_explorer", S::ElementInExplorer, "Edit|Copy", O::Enabled, {}, ClipboardFormats},
    {"bring_to_front_in_the_explorer", S::ElementInExplorer, "Edit|Bring to Front", O::Enabled, {}, ZOrder},
    {"find_replace_from_the_explorer", S::ElementInExplorer, "Edit|Find/Replace", O::Enabled, {}, FindShown},
    {"properties_in_the_explorer", S::ElementInExplorer, "Edit|Properties...", O::Enabled, {}, SheetShown},
    {"paste_in_the_explorer", S::CopiedToExplorer, "Edit|Paste", O::Enabled, {}, ElementCount},
    {"cut_greyed_in_the_explorer_without_a_pick", S::ExplorerFocused, "Edit|Cut", O::Greyed, {}, nullptr},
    {"copy_greyed_in_the_explorer_without_a_pick", S::ExplorerFocused, "Edit|Copy", O::Greyed, {}, nullptr},
    {"move_down_greyed_in_the_explorer_without_a_pick", S::ExplorerFocused, "Edit|Move Down", O::Greyed, {}, nullptr},
    {"properties_greyed_in_the_explorer_without_a_pick", S::ExplorerFocused, "Edit|Properties...", O::Greyed, {},
     nullptr},
    {"print_greyed_in_the_explorer", S::ElementInExplorer, "File|Print...", O::Greyed, {}, nullptr},
    {"print_preview_greyed_in_the_explorer", S::ElementInExplorer, "File|Print Preview", O::Greyed, {}, nullptr},
    {"properties_greyed_without_an_element", S::Sample, "Edit|Properties...", O::Greyed, {}, nullptr},
    {"properties", S::ElementInOutput, "Edit|Properties...", O::Enabled, {}, SheetShown},

    // ---- View
    {"input_pane", S::Sample, "View|Input Pane", O::Enabled, {}, Columns},
    {"output_pane", S::Sample, "View|Output Pane", O::Enabled, {}, Columns},
    {"input_pane_greyed_for_xml", S::XmlDocument, "View|Input Pane", O::Greyed, {}, nullptr},
    {"output_pane_greyed_for_xml", S::XmlDocument, "View|Output Pane", O::Greyed, {}, nullptr},
    {"both_panes_greyed_for_xml", S::XmlDocument, "View|Both Panes", O::Greyed, {}, nullptr},
    {"full_screen", S::Sample, "View|Full Screen", O::Enabled, {}, FullScreen, "full 1, menu bar 0"},
    {"explorer_window", S::Sample, "View|Explorer Window", O::Enabled, {}, ExplorerShown},
    {"next_page", S::Sample, "View|Next Spooled File Page", O::Enabled, {}, PageTurn,
     "2 of 2, modified 1, undo 0"},
    {"next_page_greyed_on_the_last", S::LastPage, "View|Next Spooled File Page", O::Greyed, {}, nullptr},
    {"previous_page_greyed_on_the_first", S::Sample, "View|Previous Spooled File Page", O::Greyed, {}, nullptr},
    {"previous_page", S::LastPage, "View|Previous Spooled File Page", O::Enabled, {}, PageTurn,
     "1 of 2, modified 1, undo 0"},
    {"spooled_file_info_greyed_for_a_file_of_this_computer", S::Sample, "View|Spooled File Info...", O::Greyed, {},
     nullptr},
    {"spooled_file_info", S::FromHost, "View|Spooled File Info...", O::Enabled, {{"Spooled File Data"}}, nullptr},
    {"spooled_file_info_greyed_without_a_file", S::NewDocument, "View|Spooled File Info...", O::Greyed, {},
     nullptr},
    {"zoom_width", S::Sample, "View|Zoom|Width", O::Enabled, {}, Zoom},
    {"zoom_height", S::Sample, "View|Zoom|Height", O::Enabled, {}, Zoom},
    {"zoom_page", S::ZoomedTo100, "View|Zoom|Page", O::Enabled, {}, Zoom},
    {"zoom_25", S::Sample, "View|Zoom|25 %", O::Enabled, {}, Zoom, "25 25 fit 0"},
    {"zoom_300", S::Sample, "View|Zoom|300 %", O::Enabled, {}, Zoom, "300 300 fit 0"},
    {"toolbar_standard", S::Sample, "View|Toolbars and Docking Windows|Standard", O::Enabled, {}, StandardBarShown},
    {"toolbar_tools", S::Sample, "View|Toolbars and Docking Windows|Tools", O::Enabled, {}, ToolsBarShown},
    {"toolbars_customize", S::Sample, "View|Toolbars and Docking Windows|Customize...", O::Enabled,
     {{"Customize"}}, nullptr},
    {"look_windows_2000", S::Sample, "View|Application Look|Windows 2000", O::Enabled, {}, Look, "33314"},
    {"look_visual_studio", S::Sample, "View|Application Look|Visual Studio.NET 2005", O::Enabled, {}, Look,
     "33318"},
    {"look_black_style", S::Sample, "View|Application Look|Office 2007|Black Style", O::Enabled, {}, Look,
     "33320"},
    {"status_bar", S::Sample, "View|Status Bar", O::Enabled, {}, StatusBarShown},
    {"language_lists_the_languages", S::Sample, "View|Language", O::Enabled, {}, Languages,
     "British English (chosen)"},
    {"options", S::Sample, "View|Options...", O::Enabled, {{"Options"}}, nullptr},

    // ---- Insert
    {"insert_spooled_file", S::Sample, "Insert|Spooled File Element", O::Enabled, {}, SelectedAndSheet, "Section of spooled file. sheet 0"},
    {"insert_eraser", S::Sample, "Insert|Eraser Element", O::Enabled, {}, SelectedAndSheet, "Eraser sheet 0"},
    {"insert_loop", S::Sample, "Insert|Loop Element", O::Enabled, {}, SelectedAndSheet, "Loop sheet 0"},
    {"insert_conditional", S::Sample, "Insert|Conditional Element", O::Enabled, {}, SelectedAndSheet, "Conditional sheet 1"},
    {"insert_image", S::Sample, "Insert|Image Element", O::Enabled, {{"Open Image"}}, nullptr},
    {"insert_static_text", S::Sample, "Insert|Static Text Element", O::Enabled, {}, SelectedAndSheet, "Static text. sheet 1"},
    {"insert_output_device", S::Sample, "Insert|Output Device Element", O::Enabled, {}, SelectedAndSheet, "Output Device sheet 1"},
    {"insert_exit_program", S::Sample, "Insert|Exit Program Element", O::Enabled, {}, SelectedAndSheet, "Exit Program sheet 1"},
    {"insert_exit_parameter", S::Sample, "Insert|Exit Parameter Element", O::Enabled, {}, SelectedAndSheet, "Exit Parameter sheet 1"},
    {"insert_variable", S::Sample, "Insert|Variable Element", O::Enabled, {}, SelectedAndSheet, "Variable sheet 1"},
    {"insert_address", S::Sample, "Insert|Address Element", O::Enabled, {}, SelectedAndSheet, "Address sheet 1"},
    {"insert_remark", S::Sample, "Insert|Remark Element", O::Enabled, {}, SelectedAndSheet, "Remark sheet 1"},
    {"insert_barcode", S::Sample, "Insert|Barcode Element", O::Enabled, {}, SelectedAndSheet, "Barcode sheet 1"},
    {"insert_resource", S::Sample, "Insert|Resource Element", O::Enabled, {}, SelectedAndSheet, "Resource sheet 1"},
    {"insert_xml_element_greyed_in_a_design", S::Sample, "Insert|XML Element", O::Greyed, {}, nullptr},
    {"insert_xml_attribute_greyed_in_a_design", S::Sample, "Insert|XML Attribute", O::Greyed, {}, nullptr},
    {"insert_xml_instruction_greyed_in_a_design", S::Sample, "Insert|XML Instruction", O::Greyed, {}, nullptr},
    {"insert_xml_comment_greyed_in_a_design", S::Sample, "Insert|XML Comment", O::Greyed, {}, nullptr},
    {"insert_xml_element", S::XmlDocument, "Insert|XML Element", O::Enabled, {}, SelectedAndSheet, "XML Element sheet 1"},
    {"insert_xml_attribute", S::XmlDocument, "Insert|XML Attribute", O::Enabled, {}, SelectedAndSheet, "XML Attribute sheet 1"},
    {"insert_xml_instruction", S::XmlDocument, "Insert|XML Instruction", O::Enabled, {}, SelectedAndSheet, "XML Instruction sheet 1"},
    {"insert_xml_comment", S::XmlDocument, "Insert|XML Comment", O::Enabled, {}, SelectedAndSheet, "XML Comment sheet 1"},
    {"insert_variable_in_xml", S::XmlDocument, "Insert|Variable Element", O::Enabled, {}, SelectedAndSheet, "Variable sheet 1"},
    {"insert_spooled_file_greyed_for_xml", S::XmlDocument, "Insert|Spooled File Element", O::Greyed, {}, nullptr},
    {"insert_eraser_greyed_for_xml", S::XmlDocument, "Insert|Eraser Element", O::Greyed, {}, nullptr},
    {"insert_image_greyed_for_xml", S::XmlDocument, "Insert|Image Element", O::Greyed, {}, nullptr},
    {"insert_static_text_greyed_for_xml", S::XmlDocument, "Insert|Static Text Element", O::Greyed, {}, nullptr},
    {"insert_barcode_greyed_for_xml", S::XmlDocument, "Insert|Barcode Element", O::Greyed, {}, nullptr},
    {"insert_resource_greyed_for_xml", S::XmlDocument, "Insert|Resource Element", O::Greyed, {}, nullptr},

    // ---- Window: one document, so only the split between the panes
    {"window_new_greyed", S::Sample, "Window|New Window", O::Greyed, {}, nullptr},
    {"window_cascade_greyed", S::Sample, "Window|Cascade", O::Greyed, {}, nullptr},
    {"window_tile_greyed", S::Sample, "Window|Tile", O::Greyed, {}, nullptr},
    {"window_arrange_greyed", S::Sample, "Window|Arrange Icons", O::Greyed, {}, nullptr},
    {"window_split", S::Sample, "Window|Split", O::Enabled, {}, MovingSplitter},
    {"window_split_greyed_for_xml", S::XmlDocument, "Window|Split", O::Greyed, {}, nullptr},

    // ---- Help
    {"help_topics", S::Sample, "Help|Help Topics", O::Enabled, {}, HelpShown},
    {"tutorial", S::Sample, "Help|Tutorial", O::Enabled, {}, HelpShown, "1 topic-98333"},
    {"about", S::Sample, "Help|About KWVD Designer...", O::Enabled, {{"About KWVD Designer"}}, nullptr},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(DesignerMenus, MenuCommands, ::testing::ValuesIn(kCases), NamedByRow);

} // namespace
