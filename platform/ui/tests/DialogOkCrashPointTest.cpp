// The crash point after a dialog's OK comes once the code that runs on the
// OK has returned, whatever that code does: a box of its own in between, a
// dialog inside another's, a dialog cancelled before. Each scenario runs in
// a child (this program's DialogOkPoint.Child) that notes each step in a
// file; the notes found after the kill say where it came.

#include "platform/framework/CrashPoint.h"
#include "platform/ui/PromptService.h"
#include "tests/support/CrashHelper.h"
#include "tests/support/QtApplicationEnvironment.h"
#include "tests/support/RealDialogs.h"
#include "tests/support/RowNames.h"

#include <QAbstractEventDispatcher>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>

namespace {

// A dialog with OK and Cancel, as the programs' dialogs end.
class OkDialog : public QDialog
{
public:
    explicit OkDialog(const char* title, QWidget* parent = nullptr) : QDialog(parent)
    {
        setWindowTitle(QString::fromLatin1(title));
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        (new QVBoxLayout(this))->addWidget(buttons);
    }
};

void Note(const char* step)
{
    QFile notes(qEnvironmentVariable("KWVD_DIALOG_NOTES"));
    if (notes.open(QIODevice::WriteOnly | QIODevice::Append))
        notes.write(QByteArray(step) + ' ');
}

// The user's OK in the dialog once its event loop has waited for input, as
// it does between two things a user does.
void PressOkOnceItWaits(QWidget* dialog)
{
    auto once = std::make_shared<QMetaObject::Connection>();
    *once = QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, dialog,
                             [dialog, once] {
                                 QObject::disconnect(*once);
                                 QMetaObject::invokeMethod(
                                     dialog,
                                     [dialog] {
                                         auto* buttons = dialog->findChild<QDialogButtonBox*>();
                                         QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
                                     },
                                     Qt::QueuedConnection);
                             });
}

const DialogAnswer kOk = DialogAnswer::Button(QStringLiteral("OK"));

// What the program does from its event loop, the user's answers queued.
const std::map<std::string, std::function<void(RealDialogs&)>> kScenarios = {
    {"OkThenSave",
     [](RealDialogs& dialogs) {
         dialogs.Answer(kOk);
         OkDialog sheet("Sheet");
         if (sheet.exec() == QDialog::Accepted)
             Note("saved");
     }},
    {"OkThenABoxThenSave",
     [](RealDialogs& dialogs) {
         dialogs.Answer(kOk).Answer(kOk);
         OkDialog sheet("Sheet");
         if (sheet.exec() != QDialog::Accepted)
             return;
         Note("box");
         Prompts().MessageBox(QStringLiteral("The queue is reloaded."), {}, MB_OK);
         Note("saved");
     }},
    {"InnerOkInsideOuter",
     [](RealDialogs& dialogs) {
         dialogs
             .Answer(DialogAnswer::Do(
                 [](QWidget* outer) {
                     OkDialog inner("Inner", outer);
                     if (inner.exec() == QDialog::Accepted)
                         Note("inner");
                     PressOkOnceItWaits(outer);
                 },
                 QStringLiteral("the inner dialog, later OK")))
             .Answer(kOk);
         OkDialog outer("Outer");
         if (outer.exec() == QDialog::Accepted)
             Note("outer");
     }},
    {"CancelThenOk",
     [](RealDialogs& dialogs) {
         dialogs.Answer(DialogAnswer::Button(QStringLiteral("Cancel"))).Answer(kOk);
         OkDialog first("First");
         Note(first.exec() == QDialog::Accepted ? "first-ok" : "first-cancel");
         OkDialog second("Second");
         Note(second.exec() == QDialog::Accepted ? "second-ok" : "second-cancel");
     }},
};

struct PointCase
{
    const char* name;
    const char* scenario;
    const char* point;
    const char* line;  // the point's line the child wrote
    const char* notes; // the steps done before the kill
};

void PrintTo(const PointCase& c, std::ostream* os)
{
    *os << c.name;
}

class DialogOkPoint : public ::testing::TestWithParam<PointCase>
{};

TEST_P(DialogOkPoint, ComesAfterTheCodeThatRunsOnOk)
{
    const PointCase& c = GetParam();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString notes = folder.filePath(QStringLiteral("notes"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("KWVD_DIALOG_SCENARIO"), QString::fromLatin1(c.scenario));
    environment.insert(QStringLiteral("KWVD_DIALOG_NOTES"), notes);

    const ChildRun run =
        RunTestCaseToCrashPoint(QStringLiteral("DialogOkPoint.Child"), QString::fromLatin1(c.point), environment);

    ASSERT_EQ(run.end, ChildEnd::KilledAtPoint) << run;
    EXPECT_NE(run.output.find(std::string("kwvd: killed at crash point ") + c.line + '\n'), std::string::npos) << run;
    QFile written(notes);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll().trimmed(), QByteArray(c.notes));
}

const PointCase kPointCases[] = {
    {"AfterTheSave", "OkThenSave", "dialog-ok:Sheet", "dialog-ok:Sheet", "saved"},
    {"AfterABoxTheCodeShows", "OkThenABoxThenSave", "dialog-ok:Sheet", "dialog-ok:Sheet", "box saved"},
    {"OfAnInnerDialogInTheOutersLoop", "InnerOkInsideOuter", "dialog-ok:Inner", "dialog-ok:Inner", "inner"},
    {"OfTheOuterDialog", "InnerOkInsideOuter", "dialog-ok:Outer", "dialog-ok:Outer", "inner outer"},
    {"SecondOkOfAnyDialog", "InnerOkInsideOuter", "dialog-ok#2", "dialog-ok:Outer", "inner outer"},
    {"NotAtACancel", "CancelThenOk", "dialog-ok", "dialog-ok:Second", "first-cancel second-ok"},
};

INSTANTIATE_TEST_SUITE_P(Scenarios, DialogOkPoint, ::testing::ValuesIn(kPointCases), NamedByRow);

TEST(DialogOkPoint, Child)
{
    if (!RunsAsCrashChild())
        GTEST_SKIP() << "the child of DialogOkPoint.ComesAfterTheCodeThatRunsOnOk";
    const auto scenario = kScenarios.find(qEnvironmentVariable("KWVD_DIALOG_SCENARIO").toStdString());
    ASSERT_NE(scenario, kScenarios.end());
    RealDialogs dialogs;
    QEventLoop loop;
    QTimer::singleShot(0, &loop, [&] { scenario->second(dialogs); });
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    loop.exec();
    ADD_FAILURE() << "still running 30 s after the scenario began";
}

} // namespace
