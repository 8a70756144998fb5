// The "Execute WVD" dialog: what it shows of a request, what OK takes back
// and what the data exchange refuses, Cancel, and its picture. Values are
// typed into the fields and the buttons clicked, on the dialog shown and
// active.

#include "designer/shell/host/KWVDDataDlg.h"
#include "designer/document/WvdCrtRequest.h"
#include "designer/shell/tests/AppTestEnvironment.h"
#include "platform/ui/DialogTextId.h"
#include "platform/ui/LanguageBundle.h"
#include "platform/ui/StringTable.h"
#include "platform/ui/qt/DialogBinder.h"
#include "tests/support/DialogSteps.h"
#include "tests/support/RealDialogs.h"
#include "tests/support/WholeText.h"
#include "tests/support/WindowPicture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

using Dlg = CKWVDDataDlg;

CrtWvdRequest FilledRequest()
{
    CrtWvdRequest request;
    request.SetSystem(QStringLiteral("SYSA"));
    request.SetLibrary(QStringLiteral("KWVD"));
    request.SetWvdName(QStringLiteral("INVOICE"));
    request.SetSpooledFileStatus(QStringLiteral("*SAVE"));
    request.SetMessageQueueLibrary(QStringLiteral("QUSRSYS"));
    request.SetMessageQueue(QStringLiteral("MSGQ"));
    SpooledFileIdentity& identity = request.GetIdentity();
    identity.SetFileName(QStringLiteral("QSYSPRT"));
    identity.SetUserName(QStringLiteral("ANN"));
    identity.SetOutputQueue(QStringLiteral("PRT01"));
    identity.SetOutputQueueLibrary(QStringLiteral("QGPL"));
    identity.SetFormType(QStringLiteral("*STD"));
    identity.SetUserData(QStringLiteral("MONTHLY"));
    return request;
}

class KWVDDataDlgTest : public ::testing::Test
{
protected:
    static QString Text(const Dlg& dialog, int id)
    {
        QLineEdit* edit = dialog.Field(id);
        return edit ? edit->text() : QStringLiteral("<no field>");
    }

    static void Type(Dlg& dialog, int id, const QString& text)
    {
        if (!dialog.isActiveWindow()) {
            ASSERT_NO_FATAL_FAILURE(ShowActive(&dialog));
        }
        TypeOver(dialog.Field(id), text);
    }

    static void Click(Dlg& dialog, int id)
    {
        auto* button = FindDialogControl<QPushButton>(&dialog, id);
        ASSERT_NE(button, nullptr);
        if (!dialog.isActiveWindow()) {
            ASSERT_NO_FATAL_FAILURE(ShowActive(&dialog));
        }
        QTest::mouseClick(button, Qt::LeftButton);
    }
    static void ClickOk(Dlg& dialog) { Click(dialog, Dlg::IDC_OK); }

    AppTestEnvironment env;
};

TEST_F(KWVDDataDlgTest, ShowsTheNineValuesInTheirGroups)
{
    CrtWvdRequest request = FilledRequest();
    Dlg dialog(&request);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Execute WVD"));

    struct Row
    {
        int id;
        const char* group;
        const char* label;
        const char* value;
    };
    const Row rows[] = {
        {Dlg::IDC_SYSTEM, "Input Spooled File", "System Name:", "SYSA"},
        {Dlg::IDC_FILE_NAME, "Input Spooled File", "File Name:", "QSYSPRT"},
        {Dlg::IDC_USER, "Input Spooled File", "User:", "ANN"},
        {Dlg::IDC_OUTPUT_QUEUE, "Input Spooled File", "Output Queue:", "PRT01"},
        {Dlg::IDC_OUTPUT_QUEUE_LIBRARY, "Input Spooled File", "Library:", "QGPL"},
        {Dlg::IDC_FORM_TYPE, "Input Spooled File", "Form Type:", "*STD"},
        {Dlg::IDC_USER_DATA, "Input Spooled File", "User Data:", "MONTHLY"},
        {Dlg::IDC_WVD_NAME, "WVD", "WVD:", "INVOICE"},
        {Dlg::IDC_WVD_LIBRARY, "WVD", "Library:", "KWVD"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        QLineEdit* edit = dialog.Field(row.id);
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->text(), QString::fromLatin1(row.value));
        auto* group = qobject_cast<QGroupBox*>(edit->parentWidget());
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->title(), QString::fromLatin1(row.group));
        QLabel* label = nullptr;
        for (QLabel* candidate : group->findChildren<QLabel*>())
            if (candidate->buddy() == edit)
                label = candidate;
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), QString::fromLatin1(row.label));
    }
    EXPECT_EQ(dialog.findChildren<QLineEdit*>().size(), 9);
}

// Each name field shows the longest name it takes whole in the widest
// letter, typed into it on the dialog shown; the system name, which takes a
// long host name, scrolls.
TEST_F(KWVDDataDlgTest, EachNameFieldShowsItsLongestNameWhole)
{
    CrtWvdRequest request = FilledRequest();
    Dlg dialog(&request);
    ASSERT_NO_FATAL_FAILURE(ShowActive(&dialog));
    struct Row
    {
        int id;
        int length;
    };
    const Row rows[] = {
        {Dlg::IDC_FILE_NAME, Dlg::kNameLimit},    {Dlg::IDC_USER, Dlg::kNameLimit},
        {Dlg::IDC_OUTPUT_QUEUE, Dlg::kNameLimit}, {Dlg::IDC_OUTPUT_QUEUE_LIBRARY, Dlg::kNameLimit},
        {Dlg::IDC_FORM_TYPE, Dlg::kNameLimit},    {Dlg::IDC_USER_DATA, Dlg::kUserDataLimit},
        {Dlg::IDC_WVD_NAME, Dlg::kWvdNameLimit},  {Dlg::IDC_WVD_LIBRARY, Dlg::kNameLimit},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        Type(dialog, row.id, QString(row.length + 5, u'W'));
        QLineEdit* edit = dialog.Field(row.id);
        ASSERT_EQ(edit->text(), QString(row.length, u'W'));
        EXPECT_EQ(HiddenPixels(edit), 0);
    }
}

TEST_F(KWVDDataDlgTest, OkTakesTheFieldsAndPassesTheHiddenValuesThrough)
{
    CrtWvdRequest request = FilledRequest();
    Dlg dialog(&request);
    Type(dialog, Dlg::IDC_SYSTEM, QStringLiteral("SYSB"));
    Type(dialog, Dlg::IDC_FILE_NAME, QStringLiteral("INVOICES"));
    Type(dialog, Dlg::IDC_USER, QStringLiteral("BOB"));
    Type(dialog, Dlg::IDC_OUTPUT_QUEUE, QStringLiteral("PRT02"));
    Type(dialog, Dlg::IDC_OUTPUT_QUEUE_LIBRARY, QStringLiteral("QUSRSYS"));
    Type(dialog, Dlg::IDC_FORM_TYPE, QStringLiteral("*ALL"));
    Type(dialog, Dlg::IDC_USER_DATA, QStringLiteral("ABCDEFGHIJKL")); // 12, the whole field
    Type(dialog, Dlg::IDC_WVD_NAME, QStringLiteral("ORDERS"));
    Type(dialog, Dlg::IDC_WVD_LIBRARY, QStringLiteral("KWVDPROD"));
    ASSERT_NO_FATAL_FAILURE(ClickOk(dialog));

    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(env.MessageTexts().isEmpty());
    EXPECT_EQ(request.GetSystem(), QStringLiteral("SYSB"));
    EXPECT_EQ(request.GetWvdName(), QStringLiteral("ORDERS"));
    EXPECT_EQ(request.GetLibrary(), QStringLiteral("KWVDPROD"));
    const SpooledFileIdentity& identity = request.GetIdentity();
    EXPECT_EQ(identity.GetFileName(), QStringLiteral("INVOICES"));
    EXPECT_EQ(identity.GetUserName(), QStringLiteral("BOB"));
    EXPECT_EQ(identity.GetOutputQueue(), QStringLiteral("PRT02"));
    EXPECT_EQ(identity.GetOutputQueueLibrary(), QStringLiteral("QUSRSYS"));
    EXPECT_EQ(identity.GetFormType(), QStringLiteral("*ALL"));
    EXPECT_EQ(identity.GetUserData(), QStringLiteral("ABCDEFGHIJKL"));
    EXPECT_EQ(request.GetSpooledFileStatus(), QStringLiteral("*SAVE"));
    EXPECT_EQ(request.GetMessageQueueLibrary(), QStringLiteral("QUSRSYS"));
    EXPECT_EQ(request.GetMessageQueue(), QStringLiteral("MSGQ"));
}

TEST_F(KWVDDataDlgTest, AValueLongerThanItsFieldIsRefusedAndTheDialogStaysOpen)
{
    struct Case
    {
        const char* name;
        int id;
        QString typed; // one longer than the field
        const char* message;
        // Puts the value into the request; none for a field of the identity,
        // which holds no more than the field takes.
        void (*put)(CrtWvdRequest&, const QString&);
    };
    const Case cases[] = {
        {"file name of 11", Dlg::IDC_FILE_NAME, QStringLiteral("ABCDEFGHIJK"), "Enter no more than 10 characters.",
         nullptr},
        {"user data of 13", Dlg::IDC_USER_DATA, QStringLiteral("ABCDEFGHIJKLM"), "Enter no more than 12 characters.",
         nullptr},
        {"WVD name of 9", Dlg::IDC_WVD_NAME, QStringLiteral("INVOICE12"), "Enter no more than 8 characters.",
         [](CrtWvdRequest& r, const QString& v) { r.SetWvdName(v); }},
        {"system of 256", Dlg::IDC_SYSTEM, QString(256, QLatin1Char('S')), "Enter no more than 255 characters.",
         [](CrtWvdRequest& r, const QString& v) { r.SetSystem(v); }},
        {"library of 11", Dlg::IDC_WVD_LIBRARY, QStringLiteral("LIBRARY0011"), "Enter no more than 10 characters.",
         [](CrtWvdRequest& r, const QString& v) { r.SetLibrary(v); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString message = QString::fromLatin1(c.message);
        {
            // Typing stops at the field's length, so what is typed goes.
            CrtWvdRequest request = FilledRequest();
            Dlg dialog(&request);
            ASSERT_NO_FATAL_FAILURE(Type(dialog, c.id, c.typed));
            EXPECT_EQ(Text(dialog, c.id), c.typed.chopped(1));
            ASSERT_NO_FATAL_FAILURE(ClickOk(dialog));
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
            EXPECT_TRUE(env.MessageTexts().isEmpty());
        }
        // A longer value can only come with the request: shown whole,
        // refused on OK with the dialog kept open on it.
        CrtWvdRequest before = FilledRequest();
        if (c.put != nullptr)
            c.put(before, c.typed);
        CrtWvdRequest request = before;
        Dlg dialog(&request);
        ASSERT_NO_FATAL_FAILURE(ShowActive(&dialog));
        // No road of the program's brings it there; OK still checks it.
        if (c.put == nullptr)
            dialog.Field(c.id)->setText(c.typed);
        EXPECT_EQ(Text(dialog, c.id), c.typed);
        RealDialogs dialogs;
        dialogs.Answer(DialogAnswer::Button(QStringLiteral("OK")).ForText(message));
        ASSERT_NO_FATAL_FAILURE(ClickOk(dialog));
        dialogs.Settle();

        EXPECT_EQ(dialogs.Texts(), QStringList{message});
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(NextKeyTarget(&dialog), dialog.Field(c.id));
        EXPECT_TRUE(request.IsEqual(before));
    }
}

TEST_F(KWVDDataDlgTest, CancelLeavesTheRequestAsItWas)
{
    const CrtWvdRequest before = FilledRequest();
    CrtWvdRequest request = before;
    Dlg dialog(&request);
    Type(dialog, Dlg::IDC_SYSTEM, QStringLiteral("OTHER"));
    Type(dialog, Dlg::IDC_FILE_NAME, QStringLiteral("X"));
    auto* cancel = FindDialogControl<QPushButton>(&dialog, Dlg::IDC_CANCEL);
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(cancel->text(), QStringLiteral("Cancel"));
    ASSERT_NO_FATAL_FAILURE(Click(dialog, Dlg::IDC_CANCEL));
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(request.IsEqual(before));
}

TEST_F(KWVDDataDlgTest, WithoutARequestItOnlyShowsAndCloses)
{
    Dlg dialog(nullptr);
    for (QLineEdit* edit : dialog.findChildren<QLineEdit*>())
        EXPECT_TRUE(edit->text().isEmpty());
    // Fields left empty are no refusal here.
    ASSERT_NO_FATAL_FAILURE(Type(dialog, Dlg::IDC_FILE_NAME, QStringLiteral("ABCDEFGHIJ")));
    ASSERT_NO_FATAL_FAILURE(ClickOk(dialog));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(env.MessageTexts().isEmpty());
}

TEST_F(KWVDDataDlgTest, RunsModallyThroughTheInstalledRunner)
{
    CrtWvdRequest request = FilledRequest();
    {
        RealDialogs dialogs;
        dialogs.Answer(DialogAnswer::Do(
                           [](QWidget* window) {
                               auto* dialog = qobject_cast<Dlg*>(window);
                               ASSERT_NE(dialog, nullptr);
                               TypeOver(dialog->Field(Dlg::IDC_USER), QStringLiteral("CAROL"));
                           },
                           QStringLiteral("user CAROL"))
                           .ThenButton(QStringLiteral("OK")));
        EXPECT_TRUE(RunExecuteWvdDialog(request));
        dialogs.Settle();
        EXPECT_EQ(dialogs.Count(), 1) << dialogs.Texts().join(u'|').toStdString();
    }
    EXPECT_EQ(request.GetIdentity().GetUserName(), QStringLiteral("CAROL"));

    // Escape cancels, whatever was typed.
    RealDialogs dialogs;
    dialogs.Answer(
        DialogAnswer::Do(
            [](QWidget* window) { TypeOver(qobject_cast<Dlg*>(window)->Field(Dlg::IDC_USER), QStringLiteral("DAVE")); },
            QStringLiteral("user DAVE"))
            .ThenKey(Qt::Key_Escape));
    EXPECT_FALSE(RunExecuteWvdDialog(request));
    dialogs.Settle();
    EXPECT_EQ(request.GetIdentity().GetUserName(), QStringLiteral("CAROL"));
}

TEST_F(KWVDDataDlgTest, CaptionAndLabelsComeFromTheLanguageSource)
{
    const QByteArray text = "KWVD Language 1 0x0407\n[Texts]\n" + QByteArray::number(DialogTextId(Dlg::IDD, 0))
                            + "=WVD ausfuehren\n" + QByteArray::number(DialogTextId(Dlg::IDD, Dlg::IDC_WVD_GROUP))
                            + "=Formular\n" + QByteArray::number(DialogTextId(Dlg::IDD, Dlg::IDC_USER))
                            + "=Benutzer:\n";
    const auto bundle = LanguageBundle::Parse(text);
    ASSERT_NE(bundle, nullptr);
    StringTable::SetSource(bundle);
    Dlg dialog(nullptr);
    StringTable::SetSource(nullptr);

    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("WVD ausfuehren"));
    auto* group = FindDialogControl<QGroupBox>(&dialog, Dlg::IDC_WVD_GROUP);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->title(), QStringLiteral("Formular"));
    QStringList labels;
    for (QLabel* label : dialog.findChildren<QLabel*>())
        labels << label->text();
    EXPECT_TRUE(labels.contains(QStringLiteral("Benutzer:")));
    EXPECT_TRUE(labels.contains(QStringLiteral("System Name:")));
}

TEST_F(KWVDDataDlgTest, RendersIntoAPicture)
{
    CrtWvdRequest request = FilledRequest();
    Dlg dialog(&request);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    const QImage shot = dialog.grab().toImage();
    ASSERT_FALSE(shot.isNull());
    ASSERT_TRUE(QDir().mkpath(QStringLiteral(KWVD_SCREENSHOT_DIR)));
    EXPECT_TRUE(shot.save(QStringLiteral(KWVD_SCREENSHOT_DIR "/execute-wvd-dialog-116.png")));

    ExpectControlsWhole(&dialog);
    ExpectLabelsDrawn(&dialog, shot);
    // Each value is drawn in its field: the field looks otherwise once
    // emptied.
    const QList<QLineEdit*> fields = dialog.findChildren<QLineEdit*>();
    ASSERT_EQ(fields.size(), 9);
    for (QLineEdit* field : fields) {
        const QString value = field->text();
        ASSERT_FALSE(value.isEmpty());
        const QRect place = PlaceInWindow(field, &dialog);
        field->clear();
        EXPECT_NE(dialog.grab().toImage().copy(place), shot.copy(place)) << value.toStdString() << " is not drawn";
    }
}

} // namespace
