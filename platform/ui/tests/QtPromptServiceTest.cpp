#include "platform/ui/qt/QtPromptService.h"

#include "platform/ui/PromptHelpers.h"
#include "platform/ui/qt/CommandLinkDialog.h"
#include "platform/ui/qt/ListChoiceDialog.h"
#include "tests/support/ChooserChecks.h"
#include "tests/support/DialogSteps.h"
#include "tests/support/QtApplicationEnvironment.h"
#include "tests/support/RealDialogs.h"
#include "tests/support/ScopedPrompts.h"
#include "tests/support/WindowPicture.h"

#include <QApplication>
#include <QCommandLinkButton>
#include <QCursor>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>

namespace {

// Runs action on the modal dialog once it is up, from inside its own event
// loop. Should the action leave the dialog open, it is closed so the test
// fails instead of hanging.
void whenModal(std::function<void(QWidget*)> action, int tries = 200)
{
    QTimer::singleShot(0, qApp, [action, tries] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) {
            if (tries > 0)
                whenModal(action, tries - 1);
            else
                ADD_FAILURE() << "no modal dialog came up";
            return;
        }
        action(modal);
        QPointer<QWidget> stillOpen(modal);
        QTimer::singleShot(0, qApp, [stillOpen] {
            if (stillOpen && stillOpen->isVisible()) {
                ADD_FAILURE() << "the dialog stayed open";
                stillOpen->close();
                if (auto* dialog = qobject_cast<QDialog*>(stillOpen.data()))
                    dialog->reject();
            }
        });
    });
}

class QtPrompts : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE(qobject_cast<QApplication*>(QCoreApplication::instance()), nullptr);
        AfxSetAppName(QStringLiteral("KWVD Designer"));
    }

    QtPromptService m_prompts;
};

// A box its caller closes before the user answers: it goes, and answers
// as its Cancel (or its only button) would; a close asked before the box
// shows keeps it from showing at all.
TEST_F(QtPrompts, AClosableBoxClosedByItsCallerAnswersAsItsCancel)
{
    struct Case
    {
        const char* name;
        UINT type;
        int expected;
    };
    const Case cases[] = {
        {"ok", MB_OK, IDOK},
        {"ok-cancel", MB_OKCANCEL, IDCANCEL},
        {"yes-no", MB_YESNO, IDNO},
        {"yes-no-cancel", MB_YESNOCANCEL, IDCANCEL},
    };
    for (const Case& c : cases) {
        PromptBoxCloser closer;
        bool sawBox = false;
        whenModal([&](QWidget* modal) {
            sawBox = qobject_cast<QMessageBox*>(modal) != nullptr;
            EXPECT_TRUE(closer.IsOpen()) << c.name;
            closer.Close();
        });
        EXPECT_EQ(m_prompts.MessageBox(QStringLiteral("Waiting"), {}, c.type, closer), c.expected) << c.name;
        EXPECT_TRUE(sawBox) << c.name;
        EXPECT_FALSE(closer.IsOpen()) << c.name;
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << c.name;
    }

    PromptBoxCloser early;
    early.Close();
    EXPECT_EQ(m_prompts.MessageBox(QStringLiteral("Too late"), {}, MB_OKCANCEL, early), IDCANCEL);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    // The user answers first: the answer stands, and a later close is nothing.
    PromptBoxCloser answered;
    whenModal([](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Return); });
    EXPECT_EQ(m_prompts.MessageBox(QStringLiteral("Answered"), {}, MB_OKCANCEL, answered), IDOK);
    answered.Close();
    EXPECT_FALSE(answered.IsOpen());
}

TEST_F(QtPrompts, MessageBoxShowsIconButtonsAndGivesTheClickedResult)
{
    struct Case
    {
        const char* name;
        UINT type;
        QMessageBox::StandardButton click; // NoButton: the user presses Escape
        int expected;
        QMessageBox::Icon icon;
        QMessageBox::StandardButton defaultButton;
    };
    const Case cases[] = {
        {"Yes of Yes/No", MB_YESNO | MB_ICONQUESTION, QMessageBox::Yes, IDYES, QMessageBox::Question, QMessageBox::Yes},
        {"No of Yes/No, No the default", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, QMessageBox::No, IDNO,
         QMessageBox::Question, QMessageBox::No},
        {"Escape on Yes/No gives No", MB_YESNO, QMessageBox::NoButton, IDNO, QMessageBox::NoIcon, QMessageBox::Yes},
        {"Cancel of Yes/No/Cancel, Cancel the default", MB_YESNOCANCEL | MB_ICONWARNING | MB_DEFBUTTON3,
         QMessageBox::Cancel, IDCANCEL, QMessageBox::Warning, QMessageBox::Cancel},
        {"Escape on OK/Cancel gives Cancel", MB_OKCANCEL | MB_ICONINFORMATION, QMessageBox::NoButton, IDCANCEL,
         QMessageBox::Information, QMessageBox::Ok},
        {"Retry of Retry/Cancel", MB_RETRYCANCEL | MB_ICONERROR, QMessageBox::Retry, IDRETRY, QMessageBox::Critical,
         QMessageBox::Retry},
        {"OK", MB_OK, QMessageBox::Ok, IDOK, QMessageBox::NoIcon, QMessageBox::Ok},
    };
    const QString text = QStringLiteral("File <b>a&b.wvd</b> was changed.");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        whenModal([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->windowTitle(), QStringLiteral("KWVD Designer"));
            EXPECT_EQ(box->text(), text);
            EXPECT_EQ(box->textFormat(), Qt::PlainText);
            EXPECT_EQ(box->icon(), c.icon);
            EXPECT_EQ(box->standardButton(box->defaultButton()), c.defaultButton);
            if (c.click == QMessageBox::NoButton)
                QTest::keyClick(box, Qt::Key_Escape);
            else
                box->button(c.click)->click();
        });
        EXPECT_EQ(m_prompts.MessageBox(text, {}, c.type), c.expected);
    }
}

TEST_F(QtPrompts, CommandLinkDialogGivesTheClickedIdOrClosed)
{
    struct Case
    {
        const char* name;
        int click; // 0: the window is closed
        std::optional<int> expected;
    };
    const Case cases[] = {
        {"second link", 542, 542},
        {"first link", 541, 541},
        {"closed without a choice", 0, std::nullopt},
    };
    CommandLinkRequest request;
    request.windowTitle = QStringLiteral("Paste");
    request.mainInstruction = QStringLiteral("The clipboard holds a page.");
    request.choices = {{541, QStringLiteral("Insert it\nbefore the current page")}, {542, QStringLiteral("Replace")}};
    request.defaultId = 541;

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        whenModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<CommandLinkDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Paste"));
            const QList<QCommandLinkButton*> links = dialog->findChildren<QCommandLinkButton*>();
            ASSERT_EQ(links.size(), 2);
            EXPECT_EQ(links[0]->text(), QStringLiteral("Insert it"));
            EXPECT_EQ(links[0]->description(), QStringLiteral("before the current page"));
            EXPECT_TRUE(links[0]->isDefault());
            if (c.click == 0) {
                dialog->reject();
                return;
            }
            for (QCommandLinkButton* link : links) {
                if (link->property(CommandLinkDialog::kChoiceIdProperty).toInt() == c.click)
                    link->click();
            }
        });
        EXPECT_EQ(m_prompts.ChooseCommandLink(request), c.expected);
    }
}

TEST_F(QtPrompts, AskCommandLinkChoiceThroughTheInstalledQtService)
{
    // Puts back the service that is current now when the test ends.
    const ScopedPromptService restore(SharedPrompts());
    ASSERT_TRUE(InstallQtPrompts());
    whenModal([](QWidget* modal) {
        for (QCommandLinkButton* link : modal->findChildren<QCommandLinkButton*>()) {
            if (link->text() == QStringLiteral("Remove it"))
                link->click();
        }
    });
    const int answer = AskCommandLinkChoice(QStringLiteral("Image"), QStringLiteral("The image file is missing."),
                                            QStringLiteral("Look for it"), QStringLiteral("Remove it"));
    EXPECT_EQ(answer, 2);
}

TEST_F(QtPrompts, CommandLinkHookAnswersInPlaceOfTheStandIn)
{
    struct Case
    {
        const char* name;
        std::optional<int> hookAnswer;
        std::optional<int> expected;
    };
    const Case cases[] = {
        {"the second link", 542, 542},
        {"closed", std::nullopt, std::nullopt},
        {"an id that was not offered", 999, std::nullopt},
    };
    QWidget owner;
    for (const Case& c : cases) {
        CommandLinkRequest seen;
        QWidget* seenParent = &owner;
        const QtPromptService::CommandLinkHook previous =
            QtPromptService::SetCommandLinkHook([&](const CommandLinkRequest& request, QWidget* parent) {
                seen = request;
                seenParent = parent;
                return c.hookAnswer;
            });
        CommandLinkRequest request;
        request.mainInstruction = QStringLiteral("Which?");
        request.choices = {{541, QStringLiteral("One")}, {542, QStringLiteral("Two")}};
        request.defaultId = 541;
        EXPECT_EQ(m_prompts.ChooseCommandLink(request), c.expected) << c.name;
        QtPromptService::SetCommandLinkHook(previous);
        EXPECT_EQ(seen.mainInstruction, QStringLiteral("Which?")) << c.name;
        EXPECT_EQ(seen.windowTitle, QStringLiteral("KWVD Designer")) << c.name;
        EXPECT_EQ(seen.choices.size(), 2u) << c.name;
        EXPECT_EQ(seenParent, nullptr) << c.name; // no window is active
    }
}

TEST_F(QtPrompts, ListDialogGivesTheOriginalIndexOfTheChosenItem)
{
    struct Case
    {
        const char* name;
        bool sort;
        QStringList shown;
        int pickRow; // -1: Cancel
        int expected;
    };
    const Case cases[] = {
        {"sorted list", true, {"Apple", "fig", "pear"}, 1, 2},
        {"list as given", false, {"pear", "Apple", "fig"}, 1, 1},
        {"cancelled", true, {"Apple", "fig", "pear"}, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        whenModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<ListChoiceDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            QStringList shown;
            for (int row = 0; row < dialog->List()->count(); ++row)
                shown.push_back(dialog->List()->item(row)->text());
            EXPECT_EQ(shown, c.shown);
            if (c.pickRow < 0) {
                QTest::keyClick(dialog, Qt::Key_Escape);
                return;
            }
            ClickRow(dialog->List(), c.pickRow);
            QTest::mouseClick(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
        });
        EXPECT_EQ(m_prompts.ChooseFromList(
                      {QStringLiteral("Fruit"), QStringLiteral("Pick one"), {"pear", "Apple", "fig"}, c.sort}),
                  c.expected);
    }
}

TEST_F(QtPrompts, SaveChooserTakesTheSystemFilterAndAddsTheDefaultExtension)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    FileDialogRequest request;
    request.title = QStringLiteral("Save spooled file");
    request.filter = QStringLiteral("Spooled files (*.txt)|*.txt|All files (*.*)|*.*||");
    request.initialFolder = folder.path();
    request.defaultExtension = QStringLiteral("txt");

    // The name typed without its extension, then Enter.
    const DialogAnswer typed = DialogAnswer::ChooseFile(QDir(folder.path()).filePath(QStringLiteral("report")));
    RealDialogs dialogs(RealDialogs::Prompts::Keep);
    dialogs.Answer(DialogAnswer::Do(
                       [](QWidget* modal) {
                           auto* dialog = qobject_cast<QFileDialog*>(modal);
                           ASSERT_NE(dialog, nullptr);
                           EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
                       },
                       QStringLiteral("a save chooser"))
                       .Then([typed](QWidget* dialog) { typed.Run(dialog); }, typed.Description()));
    EXPECT_EQ(m_prompts.GetSaveFileName(request), QDir(folder.path()).filePath(QStringLiteral("report.txt")));
    dialogs.Settle();
    ASSERT_EQ(dialogs.Count(), 1);
    EXPECT_EQ(dialogs.Shown().front().title, QStringLiteral("Save spooled file"));
    EXPECT_EQ(dialogs.Shown().front().nameFilters, (QStringList{"Spooled files (*.txt)", "All files (*)"}));
}

// A name typed into a chooser of one file is the name used: one with a
// quotation mark inside it is refused with the keys left in the name field
// (Qt's chooser would keep only the quoted part, and ask to replace a file
// of that name); a whole name in quotes is taken without them; a chooser
// of several files still reads names in quotes as several.
TEST_F(QtPrompts, ATypedNameIsTakenWholeOrRefused)
{
    enum class Kind {
        Save,
        Open,
        OpenSeveral
    };
    struct Row
    {
        const char* name;
        Kind kind;
        QString typed;
        QStringList expected; // empty: refused, then "plain.txt" chosen
    };
    const Row rows[] = {
        {"save, quoted word inside", Kind::Save, QStringLiteral(R"(my "best" form.txt)"), {}},
        {"save, quoted existing name inside", Kind::Save, QStringLiteral(R"(new "victim.txt" copy.txt)"), {}},
        {"save, a lone quote", Kind::Save, QStringLiteral(R"(it"s.txt)"), {}},
        {"save, whole name in quotes", Kind::Save, QStringLiteral(R"("whole.txt")"), {"whole.txt"}},
        {"save, apostrophe", Kind::Save, QStringLiteral("it's.txt"), {"it's.txt"}},
        {"open, quoted existing name inside", Kind::Open, QStringLiteral(R"(x "victim.txt" y)"), {}},
        {"open, whole name in quotes", Kind::Open, QStringLiteral(R"("victim.txt")"), {"victim.txt"}},
        {"open several, names in quotes",
         Kind::OpenSeveral,
         QStringLiteral(R"("victim.txt" "plain.txt")"),
         {"victim.txt", "plain.txt"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const QDir dir(folder.path());
        for (const char* existing : {"victim.txt", "plain.txt"}) {
            QFile file(dir.filePath(QString::fromLatin1(existing)));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        FileDialogRequest request;
        request.title = QStringLiteral("Pick a file");
        request.filter = QStringLiteral("Text files (*.txt)|*.txt||");
        request.initialFolder = folder.path();
        request.defaultExtension = QStringLiteral("txt");
        request.confirmOverwrite = true;

        const bool refused = row.expected.isEmpty();
        bool keysInName = false;
        RealDialogs dialogs(RealDialogs::Prompts::Keep);
        DialogAnswer answer = DialogAnswer::ChooseFile(row.typed);
        if (refused) {
            answer = answer.Then(
                [&keysInName](QWidget* chooser) {
                    keysInName =
                        chooser->focusWidget() == chooser->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                    DialogAnswer::ChooseFile(QStringLiteral("plain.txt")).Run(chooser);
                },
                QStringLiteral("choose again"));
        }
        dialogs.Answer(answer);
        if (refused)
            dialogs.Answer(DialogAnswer::Button(QStringLiteral("OK")));
        if (row.kind == Kind::Save && refused)
            dialogs.Answer(DialogAnswer::Button(QStringLiteral("Yes"))); // plain.txt is there: replace it

        QStringList chosen;
        switch (row.kind) {
        case Kind::Save:
            chosen = QStringList{m_prompts.GetSaveFileName(request)};
            break;
        case Kind::Open:
            request.fileMustExist = true;
            chosen = QStringList{m_prompts.GetOpenFileName(request)};
            break;
        case Kind::OpenSeveral:
            chosen = m_prompts.GetOpenFileNames(request);
            break;
        }
        dialogs.Settle();
        QStringList expected;
        for (const QString& name : refused ? QStringList{QStringLiteral("plain.txt")} : row.expected)
            expected << dir.filePath(name);
        EXPECT_EQ(chosen, expected);
        QStringList texts;
        for (const ShownDialog& shown : dialogs.Shown())
            texts << shown.text;
        const bool toldInvalid = texts.join(u'\n').contains(QStringLiteral("The file name is not valid"));
        EXPECT_EQ(toldInvalid, refused) << texts.join(u'|').toStdString();
        if (refused) {
            EXPECT_TRUE(keysInName);
            // No question was asked about a file the user did not name.
            EXPECT_FALSE(texts.join(u'\n').contains(QStringLiteral("victim.txt already exists")));
        }
    }
}

void SaveScreenshot(QWidget* widget, const QString& name)
{
    ASSERT_TRUE(QDir().mkpath(QStringLiteral(KWVD_SCREENSHOT_DIR)));
    EXPECT_TRUE(widget->grab().save(QStringLiteral(KWVD_SCREENSHOT_DIR "/") + name + QStringLiteral(".png")));
}

TEST_F(QtPrompts, SaveChooserTakesAndGivesTheFilterEntryAndRefusesAMissingFolder)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    FileDialogRequest request;
    request.title = QStringLiteral("Save fax");
    request.filter =
        QStringLiteral("Tag Image File Format (*.tif)|*.tif|IBM mmr (*.mmr)|*.mmr|PNG Images (*.png)|*.png||");
    request.initialFolder = folder.path();
    request.filterIndex = 2;
    request.folderMustExist = true;
    const QString missing = QDir(folder.path()).filePath(QStringLiteral("gone/fax.png"));
    const QString good = QDir(folder.path()).filePath(QStringLiteral("fax.png"));

    bool refused = false;
    bool chosenAgain = false;
    whenModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->selectedNameFilter(), QStringLiteral("IBM mmr (*.mmr)"));
        dialog->selectNameFilter(QStringLiteral("PNG Images (*.png)"));
        dialog->selectFile(missing);
        SaveScreenshot(dialog, QStringLiteral("SaveChooserWithFilter"));
        whenModal([&](QWidget* box) {
            auto* message = qobject_cast<QMessageBox*>(box);
            ASSERT_NE(message, nullptr);
            refused = true;
            EXPECT_TRUE(message->text().contains(QDir(folder.path()).filePath(QStringLiteral("gone"))))
                << message->text().toStdString();
            EXPECT_EQ(message->icon(), QMessageBox::Warning);
            SaveScreenshot(message, QStringLiteral("SaveChooserMissingFolder"));
            whenModal([&](QWidget* again) {
                auto* second = qobject_cast<QFileDialog*>(again);
                ASSERT_NE(second, nullptr);
                chosenAgain = true;
                EXPECT_EQ(second->selectedNameFilter(), QStringLiteral("PNG Images (*.png)"));
                EXPECT_EQ(second->directory(), QDir(folder.path()));
                second->selectFile(good);
                static_cast<QDialog*>(second)->accept();
            });
            message->button(QMessageBox::Ok)->click();
        });
        static_cast<QDialog*>(dialog)->accept();
    });
    const SaveFileChoice choice = m_prompts.ChooseSaveFile(request);
    EXPECT_TRUE(refused);
    EXPECT_TRUE(chosenAgain);
    EXPECT_EQ(choice.path, good);
    EXPECT_EQ(choice.filterIndex, 3);
}

TEST_F(QtPrompts, OpenChooserGivesTheChosenFileOrNothing)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = QDir(folder.path()).filePath(QStringLiteral("in.txt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    FileDialogRequest request;
    request.initialFolder = folder.path();

    whenModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFile);
        EXPECT_FALSE(dialog->filter().testFlag(QDir::CaseSensitive));
        dialog->selectFile(path);
        static_cast<QDialog*>(dialog)->accept();
    });
    EXPECT_EQ(m_prompts.GetOpenFileName(request), path);

    whenModal([](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); });
    EXPECT_EQ(m_prompts.GetOpenFileName(request), QString());
}

// The choosers' detail columns at their first size: a size, a type and a
// date of an ordinary file and folder read whole, with no horizontal scroll
// bar, and our own files' types named.
TEST_F(QtPrompts, EveryChooserShowsItsDetailColumnsWhole)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("Archive")));
    for (const auto& [name, bytes] :
         {std::pair{"INVOICE.WVD", 21000}, std::pair{"INVOICE.JVX", 1536000}, std::pair{"notes.txt", 12}}) {
        QFile file(QDir(folder.path()).filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(bytes));
    }
    FileDialogRequest request;
    request.initialFolder = folder.path();
    request.filter = QStringLiteral("All Files (*.*)|*.*||");

    struct Chooser
    {
        const char* name;
        std::function<void(QtPromptService&, const FileDialogRequest&)> open;
        int rows; // what the folder shows in it
    };
    const Chooser choosers[] = {
        {"Open", [](QtPromptService& p, const FileDialogRequest& r) { p.GetOpenFileName(r); }, 4},
        {"Open several", [](QtPromptService& p, const FileDialogRequest& r) { p.GetOpenFileNames(r); }, 4},
        {"Save", [](QtPromptService& p, const FileDialogRequest& r) { p.GetSaveFileName(r); }, 4},
        {"Folder", [](QtPromptService& p, const FileDialogRequest& r) { p.ChooseFolder(QString(), r.initialFolder); },
         1},
    };
    for (const Chooser& chooser : choosers) {
        SCOPED_TRACE(chooser.name);
        bool checked = false;
        whenModal([&](QWidget* modal) {
            ExpectChooserReadable(qobject_cast<QFileDialog*>(modal), chooser.rows);
            checked = true;
            qobject_cast<QDialog*>(modal)->reject();
        });
        chooser.open(m_prompts, request);
        EXPECT_TRUE(checked);
    }
}

// A chooser whose caller gives no title is named by what it does, as the
// system's choosers are, never by the program.
TEST_F(QtPrompts, AChooserWithoutATitleIsNamedByWhatItDoes)
{
    struct Case
    {
        const char* name;
        const char* title; // given by the caller
        std::function<void(QtPromptService&, const FileDialogRequest&)> open;
        const char* shown;
    };
    const Case cases[] = {
        {"open", "", [](QtPromptService& p, const FileDialogRequest& r) { p.GetOpenFileName(r); }, "Open"},
        {"open several", "", [](QtPromptService& p, const FileDialogRequest& r) { p.GetOpenFileNames(r); }, "Open"},
        {"save", "", [](QtPromptService& p, const FileDialogRequest& r) { p.GetSaveFileName(r); }, "Save As"},
        {"open with a title", "Open Image",
         [](QtPromptService& p, const FileDialogRequest& r) { p.GetOpenFileName(r); }, "Open Image"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FileDialogRequest request;
        request.title = QString::fromLatin1(c.title);
        QString title;
        whenModal([&](QWidget* modal) {
            title = modal->windowTitle();
            qobject_cast<QDialog*>(modal)->reject();
        });
        c.open(m_prompts, request);
        EXPECT_EQ(title.toStdString(), c.shown);
    }
}

TEST_F(QtPrompts, WaitCursorIsTheOverrideCursorUntilTheOutermostEnd)
{
    m_prompts.BeginWaitCursor();
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    m_prompts.BeginWaitCursor();
    m_prompts.EndWaitCursor();
    EXPECT_NE(QGuiApplication::overrideCursor(), nullptr);
    m_prompts.EndWaitCursor();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

} // namespace

namespace {

// A splash window goes by itself when its time is up; a box of start-up
// that took it for its parent would vanish with it, unanswered.
TEST_F(QtPrompts, ABoxIsNeverParentedToASplashWindow)
{
    QWidget splash(nullptr, Qt::SplashScreen);
    QWidget window;
    struct Case
    {
        const char* name;
        QWidget* active;
        QWidget* expectedParent;
    };
    const Case cases[] = {
        {"splash active: no parent", &splash, nullptr},
        {"ordinary window active: that window", &window, &window},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.active->show();
        QApplication::setActiveWindow(c.active);
        ASSERT_EQ(QApplication::activeWindow(), c.active);
        whenModal([&](QWidget* modal) {
            EXPECT_EQ(modal->parentWidget(), c.expectedParent);
            qobject_cast<QMessageBox*>(modal)->button(QMessageBox::Ok)->click();
        });
        EXPECT_EQ(m_prompts.MessageBox(QStringLiteral("Starting"), {}, MB_OK), IDOK);
        c.active->hide();
    }
}

} // namespace
