// The toolbar customisation as a user meets it: opened by the frame's
// Customize command, its buttons clicked, names typed into its name box,
// entries chosen in its lists, a new toolbar's button clicked afterwards.

#include "designer/shell/CustomizeDlg.h"
#include "designer/shell/UserToolBars.h"
#include "designer/shell/tests/FrameTestFixture.h"
#include "tests/support/ComboChoices.h"
#include "tests/support/RealDialogs.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QInputDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolBar>

#include <functional>

namespace {

void WriteUserImages(const QString& path, int count)
{
    QImage strip(16 * count, 16, QImage::Format_RGB32);
    for (int i = 0; i < count; ++i)
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                strip.setPixelColor(i * 16 + x, y, QColor::fromHsv(i * 60, 255, 255));
    ASSERT_TRUE(strip.save(path, "BMP"));
}

QStringList EntriesOf(const QComboBox* box)
{
    QStringList entries;
    for (int i = 0; i < box->count(); ++i)
        entries << box->itemText(i);
    return entries;
}

// A click on the list's entry that stands for the command.
void ClickCommand(QListWidget* list, UINT id)
{
    for (int row = 0; row < list->count(); ++row) {
        QListWidgetItem* item = list->item(row);
        if (item->data(Qt::UserRole).toUInt() != id)
            continue;
        list->scrollToItem(item);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
        return;
    }
    ADD_FAILURE() << "the list offers no command " << id;
}

void ClickRow(QListWidget* list, int row)
{
    ASSERT_LT(row, list->count());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
}

// A step taken in the Customize dialog.
DialogAnswer InCustomize(std::function<void(CCustomizeDlg&)> step, const QString& description)
{
    return DialogAnswer::Do(
        [step = std::move(step)](QWidget* dialog) {
            auto* customize = qobject_cast<CCustomizeDlg*>(dialog);
            ASSERT_NE(customize, nullptr) << dialog->metaObject()->className();
            step(*customize);
        },
        description);
}

// What the name box proposed, then the user's name typed over it and Enter.
DialogAnswer NameTyped(const QString& name, QString* proposed)
{
    return DialogAnswer::Do(
               [proposed](QWidget* dialog) {
                   auto* edit = dialog->findChild<QLineEdit*>();
                   ASSERT_NE(edit, nullptr);
                   *proposed = edit->text();
                   QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
               },
               QStringLiteral("select the proposed name"))
        .ThenType(name)
        .ThenKey(Qt::Key_Return);
}

class CustomizeTest : public FrameTest
{
protected:
    // The frame shown; the user's pictures, if any, are read as it is made.
    void Show()
    {
        MakeFrame();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
    }

    // The dialog opened as a user opens it, by the last entry of View's
    // "Toolbars and Docking Windows", and answered.
    void RunCustomize(RealDialogs& dialogs)
    {
        QMenu* toolbars = frame->GetMenu(QStringLiteral("Toolbars"));
        ASSERT_NE(toolbars, nullptr);
        toolbars->popup(frame->mapToGlobal(QPoint(20, 20)));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(toolbars));
        ASSERT_FALSE(toolbars->actions().isEmpty());
        QAction* customize = toolbars->actions().back();
        ASSERT_EQ(customize->text(), QStringLiteral("Customize..."));
        ASSERT_TRUE(customize->isEnabled());
        QTest::mouseClick(toolbars, Qt::LeftButton, {}, toolbars->actionGeometry(customize).center());
        dialogs.Settle();
    }

    QToolBar* FirstUserBar() const { return frame->UserToolBars().ToolBarOf(ID_USER_TOOLBAR_FIRST); }
};

TEST_F(CustomizeTest, ANewToolbarGetsTheChosenCommandAndItsButtonRunsIt)
{
    ASSERT_NO_FATAL_FAILURE(Show());
    QString proposed;
    int buttonsListed = -1;
    RealDialogs dialogs;
    dialogs
        .Answer(DialogAnswer::Button(QStringLiteral("New..."))
                    .Then(
                        [](QWidget* dialog) {
                            ChooseInList(qobject_cast<CCustomizeDlg*>(dialog)->CategoryBox(), QStringLiteral("View"),
                                         ComboRoad::ArrowKeys);
                        },
                        QStringLiteral("category View"))
                    .Then(
                        [](QWidget* dialog) {
                            ClickCommand(qobject_cast<CCustomizeDlg*>(dialog)->CommandList(), ID_VIEW_INPUT_PANE);
                        },
                        QStringLiteral("click Input Pane"))
                    .ThenButton(QStringLiteral("Add >"))
                    .Then(
                        [&](QWidget* dialog) {
                            buttonsListed = qobject_cast<CCustomizeDlg*>(dialog)->ButtonList()->count();
                        },
                        QStringLiteral("look"))
                    .ThenButton(QStringLiteral("Close")))
        .Answer(NameTyped(QStringLiteral("My tools"), &proposed));
    ASSERT_NO_FATAL_FAILURE(RunCustomize(dialogs));

    ASSERT_EQ(dialogs.Titles(), (QStringList{"Customize", "Customize"}));
    EXPECT_EQ(dialogs.Shown()[0].kind, QStringLiteral("CCustomizeDlg"));
    EXPECT_EQ(dialogs.Shown()[1].kind, QStringLiteral("QInputDialog"));
    EXPECT_EQ(dialogs.Shown()[1].text, QStringLiteral("Toolbar name:"));
    EXPECT_EQ(dialogs.Shown()[1].buttons, (QStringList{"OK", "Cancel"}));
    EXPECT_EQ(proposed, QStringLiteral("Custom 1"));
    EXPECT_EQ(buttonsListed, 1);

    ASSERT_EQ(frame->UserToolBars().BarIds(), std::vector<UINT>{ID_USER_TOOLBAR_FIRST});
    QToolBar* bar = FirstUserBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->windowTitle(), QStringLiteral("My tools"));
    ASSERT_EQ(bar->actions().size(), 1);
    // On the frame, where the user clicks its button.
    EXPECT_TRUE(bar->isVisible());
    EXPECT_TRUE(frame->rect().contains(QRect(bar->mapTo(frame.get(), QPoint(0, 0)), bar->size())));
    frame->UpdateCommandUI();
    QWidget* button = bar->widgetForAction(bar->actions()[0]);
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(frame->GetActivePaneColumn(), 0);
    EXPECT_EQ(frame->GetColumnWidths().second, 0);
}

// Backing out of the name box, by its button or by Escape, makes nothing.
TEST_F(CustomizeTest, CancelInTheNameBoxMakesNoToolbar)
{
    ASSERT_NO_FATAL_FAILURE(Show());
    RealDialogs dialogs;
    dialogs
        .Answer(DialogAnswer::Button(QStringLiteral("New..."))
                    .ThenButton(QStringLiteral("New..."))
                    .ThenButton(QStringLiteral("Close")))
        .Answer(DialogAnswer::Type(QStringLiteral("Never")).ThenButton(QStringLiteral("Cancel")))
        .Answer(DialogAnswer::Type(QStringLiteral("Never")).ThenKey(Qt::Key_Escape));
    ASSERT_NO_FATAL_FAILURE(RunCustomize(dialogs));
    EXPECT_EQ(dialogs.Count(), 3);
    EXPECT_TRUE(frame->UserToolBars().BarIds().empty());
}

TEST_F(CustomizeTest, RenameRemoveAndDeleteThroughTheDialog)
{
    ASSERT_NO_FATAL_FAILURE(Show());
    const std::optional<UINT> id = frame->UserToolBars().Create(QStringLiteral("My tools"));
    ASSERT_EQ(id, std::optional<UINT>(ID_USER_TOOLBAR_FIRST));
    ASSERT_TRUE(frame->UserToolBars().AddButton(*id, {ID_VIEW_INPUT_PANE, -1}));

    QString proposedFirst;
    QString proposedSecond;
    QString nameAfterBlank;
    int buttonsAfterRemove = -1;
    RealDialogs dialogs;
    dialogs
        .Answer(DialogAnswer::Button(QStringLiteral("Rename..."))
                    .ThenButton(QStringLiteral("Rename..."))
                    .Then([&](QWidget*) { nameAfterBlank = FirstUserBar()->windowTitle(); },
                          QStringLiteral("look at the name"))
                    .Then([](QWidget* dialog) { ClickRow(qobject_cast<CCustomizeDlg*>(dialog)->ButtonList(), 0); },
                          QStringLiteral("click the button's row"))
                    .ThenButton(QStringLiteral("< Remove"))
                    .Then([&](QWidget*) { buttonsAfterRemove = int(FirstUserBar()->actions().size()); },
                          QStringLiteral("look at the bar"))
                    .ThenButton(QStringLiteral("Delete"))
                    .ThenButton(QStringLiteral("Close")))
        .Answer(NameTyped(QStringLiteral("Panes"), &proposedFirst))
        // A blank name is no name: the toolbar keeps its own.
        .Answer(NameTyped(QStringLiteral("  "), &proposedSecond));
    ASSERT_NO_FATAL_FAILURE(RunCustomize(dialogs));

    EXPECT_EQ(dialogs.Count(), 3) << dialogs.Texts().join(u'|').toStdString();
    EXPECT_EQ(proposedFirst, QStringLiteral("My tools"));
    EXPECT_EQ(proposedSecond, QStringLiteral("Panes"));
    EXPECT_EQ(nameAfterBlank, QStringLiteral("Panes"));
    EXPECT_EQ(buttonsAfterRemove, 0);
    EXPECT_TRUE(frame->UserToolBars().BarIds().empty());
}

// The tenth toolbar is the last: New is off once it exists, so the user
// never meets a refusal.
TEST_F(CustomizeTest, NewIsOffOnceTheTenthToolbarIsMade)
{
    ASSERT_NO_FATAL_FAILURE(Show());
    for (int i = 1; i < CUserToolBars::MaxBars; ++i)
        ASSERT_TRUE(frame->UserToolBars().Create(QStringLiteral("Bar %1").arg(i)));
    QString proposed;
    bool newEnabledBefore = false;
    bool newEnabledAfter = true;
    const auto newButtonEnabled = [](QWidget* dialog) {
        for (QPushButton* button : dialog->findChildren<QPushButton*>())
            if (button->text() == QStringLiteral("&New..."))
                return button->isEnabled();
        ADD_FAILURE() << "no New button";
        return false;
    };
    RealDialogs dialogs;
    dialogs
        .Answer(DialogAnswer::Do([&](QWidget* dialog) { newEnabledBefore = newButtonEnabled(dialog); },
                                 QStringLiteral("look"))
                    .ThenButton(QStringLiteral("New..."))
                    .Then([&](QWidget* dialog) { newEnabledAfter = newButtonEnabled(dialog); },
                          QStringLiteral("look again"))
                    .ThenButton(QStringLiteral("Close")))
        .Answer(NameTyped(QStringLiteral("Tenth"), &proposed));
    ASSERT_NO_FATAL_FAILURE(RunCustomize(dialogs));

    EXPECT_EQ(dialogs.Count(), 2) << dialogs.Texts().join(u'|').toStdString();
    EXPECT_EQ(proposed, QStringLiteral("Custom 10"));
    EXPECT_TRUE(newEnabledBefore);
    EXPECT_FALSE(newEnabledAfter);
    ASSERT_EQ(frame->UserToolBars().BarIds().size(), size_t(CUserToolBars::MaxBars));
    EXPECT_EQ(frame->UserToolBars().Name(ID_USER_TOOLBAR_LAST), QStringLiteral("Tenth"));
}

// The dialog's own refusal, should a bar be asked for past the tenth.
TEST_F(CustomizeTest, TheDialogsStepRefusesAnEleventhToolbar)
{
    ASSERT_NO_FATAL_FAILURE(Show());
    CCustomizeDlg dialog(*frame);
    for (int i = 0; i < CUserToolBars::MaxBars; ++i)
        ASSERT_TRUE(dialog.NewToolBar(QStringLiteral("Bar %1").arg(i)));
    prompts->AnswerMessageBox(IDOK);
    EXPECT_FALSE(dialog.NewToolBar(QStringLiteral("One more")));
    EXPECT_EQ(frame->UserToolBars().BarIds().size(), size_t(CUserToolBars::MaxBars));
    EXPECT_EQ(frame->UserToolBars().BarIds().back(), ID_USER_TOOLBAR_LAST);
    ASSERT_EQ(prompts->Recorded().size(), 1u);
}

TEST_F(CustomizeTest, AUserImageChosenInTheDialogIsTheButtonsPicture)
{
    WriteUserImages(folder.filePath(QStringLiteral("UserImages.bmp")), 3);
    ASSERT_NO_FATAL_FAILURE(Show());
    ASSERT_TRUE(frame->UserToolBars().HasUserImages());
    ASSERT_TRUE(frame->UserToolBars().Create(QStringLiteral("Pictures")));

    QStringList images;
    RealDialogs dialogs;
    dialogs.Answer(InCustomize(
                       [&](CCustomizeDlg& dialog) {
                           images = EntriesOf(dialog.ImageBox());
                           ChooseInList(dialog.CategoryBox(), QStringLiteral("File"), ComboRoad::ArrowKeys);
                           ClickCommand(dialog.CommandList(), ID_FILE_OPEN);
                           ChooseInList(dialog.ImageBox(), QStringLiteral("2"), ComboRoad::ArrowKeys);
                       },
                       QStringLiteral("File Open with picture 2"))
                       .ThenButton(QStringLiteral("Add >"))
                       .ThenButton(QStringLiteral("Close")));
    ASSERT_NO_FATAL_FAILURE(RunCustomize(dialogs));

    EXPECT_EQ(dialogs.Count(), 1);
    // The command's own, then the three pictures.
    EXPECT_EQ(images, (QStringList{"(the command's own)", "1", "2", "3"}));
    QToolBar* bar = FirstUserBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->actions().size(), 1);
    QAction* button = bar->actions()[0];
    EXPECT_NE(button, frame->GetAction(ID_FILE_OPEN));
    const QImage picture = button->icon().pixmap(16, 16).toImage();
    EXPECT_EQ(picture.pixel(8, 8), QColor::fromHsv(60, 255, 255).rgb());
    // The button is one more item of the command: disabled with it.
    frame->UpdateCommandUI();
    EXPECT_EQ(button->isEnabled(), frame->GetAction(ID_FILE_OPEN)->isEnabled());
}

TEST_F(CustomizeTest, UnreadableUserImagesAreNotOffered)
{
    QFile bad(folder.filePath(QStringLiteral("UserImages.bmp")));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("BM not a bitmap");
    bad.close();
    ASSERT_NO_FATAL_FAILURE(Show());
    EXPECT_FALSE(frame->UserToolBars().HasUserImages());

    QStringList images;
    RealDialogs dialogs;
    dialogs.Answer(InCustomize([&](CCustomizeDlg& dialog) { images = EntriesOf(dialog.ImageBox()); },
                               QStringLiteral("look at the pictures"))
                       .ThenButton(QStringLiteral("Close")));
    ASSERT_NO_FATAL_FAILURE(RunCustomize(dialogs));
    EXPECT_EQ(images, QStringList{"(the command's own)"});
    EXPECT_EQ(dialogs.Count(), 1);
}

} // namespace
