// Export WVD by the socket road in the running designer, against the fake
// transfer server started as a program over the test's emulated host: the
// files land in the host's folder and the import runs there; the questions
// and messages of the road; what is left behind.

#include "designer/commands/CommandIds.h"
#include "designer/document/DesignerDoc.h"
#include "designer/elements/FormImageElement.h"
#include "designer/resources/images/Image.h"
#include "designer/shell/MainFrame.h"
#include "designer/shell/host/AS400SoxClient.h"
#include "designer/shell/host/ExportToAS400UsingSocketsDlg.h"
#include "designer/shell/host/HostExport.h"
#include "designer/shell/tests/ProgramTestFixture.h"
#include "platform/clientaccess/HostSetup.h"
#include "platform/clientaccess/HostStore.h"
#include "tests/fakes/uploadserver/FakeUploadServer.h"
#include "tests/support/RowNames.h"
#include "tests/support/ScopedEmuhostStore.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <sys/sendfile.h>
#include <sys/socket.h>

#include <atomic>
#include <functional>
#include <memory>
#include <ostream>

namespace socket_export_in_program_test {

namespace {

// The system's name is also the name the designer connects to.
const QString kSystem = QStringLiteral("localhost");

class SocketExportInProgramTest : public ProgramTest
{
protected:
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(kwvd::clientaccess::InitialiseHost(kSystem, &error)) << error.toStdString();
        m_temp = env.folder.filePath(QStringLiteral("tmp"));
        ASSERT_TRUE(QDir().mkpath(m_temp));
        m_tempEnv.Set(m_temp);
        m_previousTimeouts = CAS400SoxClient::DefaultTimeouts();
        CAS400SoxClient::SetDefaultTimeouts({5000, 10000, 20000});
        // Without the host access library: the socket road does not need it.
        ASSERT_NO_FATAL_FAILURE(StartProgram({}, QSize()));
        env.prompts->ClearRecorded();
        CPreferences& prefs = app->GetPreferences();
        prefs.ExportUsingSockets = TRUE;
        prefs.DefaultSystem = kSystem;
        prefs.DefaultLibrary = QStringLiteral("KWVD");
        prefs.DefaultJVXVersion = 28;
        doc->SetTitle(QStringLiteral("invoice"));
        // The member's name the document had from an earlier export: an
        // upload that does not reach the host changes nothing of it.
        doc->WvdName().SetValue(QStringLiteral("INVOICE"));
        doc->SetModifiedFlag(FALSE);
    }

    void TearDown() override
    {
        if (m_server.state() != QProcess::NotRunning) {
            m_server.terminate();
            if (!m_server.waitForFinished(5000))
                m_server.kill();
        }
        CAS400SoxClient::SetDefaultTimeouts(m_previousTimeouts);
        CAS400SoxClient::SetDefaultDataSend({});
        if (m_here)
            m_here->Stop();
        ProgramTest::TearDown();
    }

    void StartServer(const QStringList& extra = {})
    {
        m_server.start(QStringLiteral(KWVD_FAKE_UPLOAD_SERVER),
                       QStringList{QStringLiteral("--store"), m_store.Path(), QStringLiteral("--system"), kSystem}
                           + extra);
        ASSERT_TRUE(m_server.waitForStarted(10000));
        while (!m_server.canReadLine())
            ASSERT_TRUE(m_server.waitForReadyRead(10000)) << "the server printed no port";
        bool ok = false;
        const int port = QString::fromLatin1(m_server.readLine()).trimmed().toInt(&ok);
        ASSERT_TRUE(ok && port > 0);
        app->GetPreferences().ExportSocketsPort = port;
    }

    // The fake server on a thread of this process, for scripts the program
    // does not take.
    kwvd::fakes::FakeUploadServer& StartServerHere(int readBytesPerSecond = 0, qint64 resetDataAfter = -1)
    {
        kwvd::fakes::FakeUploadServer::Options options;
        options.system = kSystem;
        options.quietMs = 60;
        options.readBytesPerSecond = readBytesPerSecond;
        options.resetDataAfter = resetDataAfter;
        m_here = std::make_unique<kwvd::fakes::FakeUploadServer>(options);
        QString error;
        EXPECT_TRUE(m_here->Start(&error)) << error.toStdString();
        app->GetPreferences().ExportSocketsPort = m_here->Port();
        return *m_here;
    }

    // The transcript lines the server printed so far.
    QStringList Transcript()
    {
        m_server.waitForReadyRead(200);
        m_transcript += QString::fromUtf8(m_server.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        return m_transcript;
    }

    // Export WVD with the dialog handled by onDialog; a dialog still open
    // afterwards is cancelled.
    void Export(const std::function<void(CExportToAS400UsingSocketsDlg&)>& onDialog)
    {
        bool handled = false;
        QTimer::singleShot(0, [&] {
            CExportToAS400UsingSocketsDlg* dialog = nullptr;
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (auto* found = qobject_cast<CExportToAS400UsingSocketsDlg*>(widget); found && found->isVisible())
                    dialog = found;
            if (!dialog)
                return;
            handled = true;
            onDialog(*dialog);
            if (dialog->isVisible())
                dialog->CancelButton()->click();
        });
        EXPECT_TRUE(frame->ExecuteCommand(ID_FILE_EXPORT_WVD));
        EXPECT_TRUE(handled) << "the Export To Server dialog did not open";
    }

    QString HostFile(const QString& relative) const { return kwvd::clientaccess::IfsFolder(kSystem) + u'/' + relative; }

    QString JobLog() const
    {
        QFile log(kwvd::clientaccess::JobLogPath(kSystem));
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
    }

    QStringList LeftInTemp() const
    {
        return QDir(m_temp).entryList({QStringLiteral("KWVD*")}, QDir::AllEntries | QDir::NoDotAndDotDot);
    }

    // Once the upload's folder holds the JVX file, a large file of size
    // bytes is put beside it: the document's own images would take long to
    // make that large. True once it is there.
    bool PlaceLargeFileBesideTheJvx(qint64 size) const
    {
        const QStringList folders = LeftInTemp();
        if (folders.size() != 1)
            return false;
        const QDir folder(QDir(m_temp).filePath(folders[0]));
        if (!folder.exists(QStringLiteral("INVOICE.jvx")))
            return false;
        QFile large(folder.filePath(QStringLiteral("ZBIG.MMR")));
        if (!large.open(QIODevice::WriteOnly)) {
            ADD_FAILURE() << "cannot write " << large.fileName().toStdString();
            return true;
        }
        const QByteArray block(1024 * 1024, 'z');
        for (qint64 written = 0; written < size; written += block.size())
            large.write(block.constData(), std::min<qint64>(block.size(), size - written));
        return true;
    }

    // An image element showing a small black-and-white picture, kept as MMR.
    void PlaceImage()
    {
        const QString path = env.folder.filePath(QStringLiteral("logo.bmp"));
        QImage image(64, 32, QImage::Format_Mono);
        image.fill(1);
        ASSERT_TRUE(image.save(path));
        app->GetPreferences().ImageExportFormat = 0;
        CDocChangeGuard change(doc);
        env.prompts->AnswerFile(path);
        auto* element = static_cast<CFormImageElement*>(
            doc->CreateNewElement(FormElementType::Image, 2, kwvd::Rect(100, 100, 164, 132), nullptr));
        ASSERT_NE(element, nullptr);
        ASSERT_NE(element->GetImage(), nullptr);
        element->GetImage()->SetFormat(0);
    }

    ScopedEmuhostStore m_store;
    ScopedEnv m_tempEnv{"TMPDIR"};
    QString m_temp;
    QProcess m_server;
    QStringList m_transcript;
    SoxTimeouts m_previousTimeouts;
    std::unique_ptr<kwvd::fakes::FakeUploadServer> m_here;
};

TEST_F(SocketExportInProgramTest, UploadPutsTheFilesOnTheHostAndImportsThem)
{
    ASSERT_NO_FATAL_FAILURE(StartServer());
    ASSERT_NO_FATAL_FAILURE(PlaceImage());
    Export([](CExportToAS400UsingSocketsDlg& dialog) {
        EXPECT_EQ(dialog.NameEdit()->text(), QStringLiteral("INVOICE"));
        EXPECT_EQ(dialog.VersionCombo()->currentText(), QStringLiteral("Version 28"));
        dialog.AutoImportCheck()->setChecked(true);
        dialog.ExportButton()->click();
        EXPECT_FALSE(dialog.isVisible());
    });

    EXPECT_TRUE(env.MessageTexts().isEmpty()) << env.MessageTexts().join(u'|').toStdString();
    // The definition and, beside it, the image file it names (the host's
    // names carry no extension).
    const QStringList stored = QDir(HostFile(QStringLiteral("QDLS/KWVD/PCIN"))).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(stored, (QStringList{QStringLiteral("INVOICE.JVX"), QStringLiteral("LOGO")}))
        << Transcript().join(u'|').toStdString();
    EXPECT_GT(QFileInfo(HostFile(QStringLiteral("QDLS/KWVD/PCIN/LOGO"))).size(), 0);
    EXPECT_TRUE(JobLog().contains(QStringLiteral("CALL PGM(KWVD/PCWVDCL) PARM(INVOICE KWVD)")))
        << JobLog().toStdString();
    EXPECT_TRUE(kwvd::clientaccess::WvdMemberExists(kSystem, QStringLiteral("KWVD"), QStringLiteral("INVOICE")));
    const QStringList transcript = Transcript();
    EXPECT_TRUE(transcript.contains(QStringLiteral("REQUEST 0007 KWVD      INVOICE")))
        << transcript.join(u'\n').toStdString();
    EXPECT_TRUE(transcript.contains(QStringLiteral("REQUEST 0006 KWVD      INVOICE KWVD")));
    EXPECT_TRUE(LeftInTemp().isEmpty()) << LeftInTemp().join(u' ').toStdString();
    EXPECT_EQ(app->GetPreferences().DefaultJVXVersion, 28);
    // The end is told in the status bar, not by a box.
    EXPECT_EQ(frame->GetStatusPane(0)->text(),
              QStringLiteral("WVD INVOICE (version 28) sent to /QDLS/KWVD/PCIN/ on localhost and imported."));
}

TEST_F(SocketExportInProgramTest, SecondExportAsksBeforeReplacingAndNoSendsNothing)
{
    ASSERT_NO_FATAL_FAILURE(StartServer());
    Export([](CExportToAS400UsingSocketsDlg& dialog) {
        dialog.AutoImportCheck()->setChecked(true);
        dialog.ExportButton()->click();
    });
    ASSERT_TRUE(kwvd::clientaccess::WvdMemberExists(kSystem, QStringLiteral("KWVD"), QStringLiteral("INVOICE")));
    const qsizetype sendsBefore = Transcript().filter(QStringLiteral("REQUEST 0003")).size();

    env.prompts->ClearRecorded();
    env.prompts->AnswerMessageBox(IDNO);
    bool stayedOpen = false;
    Export([&stayedOpen](CExportToAS400UsingSocketsDlg& dialog) {
        dialog.ExportButton()->click();
        stayedOpen = dialog.isVisible() && dialog.ExportButton()->isEnabled() && dialog.NameEdit()->isEnabled();
    });
    EXPECT_TRUE(stayedOpen);
    ASSERT_EQ(env.MessageTexts().size(), 1);
    EXPECT_EQ(env.MessageTexts()[0],
              QStringLiteral("INVOICE Already exists in library KWVD, are you sure you want to overwrite it ?"));
    EXPECT_EQ(env.prompts->Recorded()[0].Icon(), UINT(MB_ICONQUESTION));
    EXPECT_EQ(Transcript().filter(QStringLiteral("REQUEST 0003")).size(), sendsBefore);
    EXPECT_TRUE(LeftInTemp().isEmpty());
}

TEST_F(SocketExportInProgramTest, VersionSevenImportsTheMemberAlone)
{
    ASSERT_NO_FATAL_FAILURE(StartServer());
    Export([](CExportToAS400UsingSocketsDlg& dialog) {
        dialog.VersionCombo()->setCurrentIndex(dialog.VersionCombo()->findData(7));
        dialog.AutoImportCheck()->setChecked(true);
        dialog.OverwriteCheck()->setChecked(true);
        dialog.ExportButton()->click();
    });
    EXPECT_TRUE(JobLog().contains(QStringLiteral("CALL PGM(KWVD/PCWVDCL) PARM(INVOICE)"))) << JobLog().toStdString();
    EXPECT_EQ(app->GetPreferences().DefaultJVXVersion, 7);
    EXPECT_TRUE(doc->m_replaceWithoutAsking);
}

TEST_F(SocketExportInProgramTest, ImportWarningsAreShownAndTheUploadCountsAsDone)
{
    ASSERT_NO_FATAL_FAILURE(
        StartServer({QStringLiteral("--reply"), QStringLiteral("6=1200 KWV9001 Widths adjusted.")}));
    bool closed = false;
    Export([&closed](CExportToAS400UsingSocketsDlg& dialog) {
        dialog.AutoImportCheck()->setChecked(true);
        dialog.OverwriteCheck()->setChecked(true);
        dialog.ExportButton()->click();
        closed = !dialog.isVisible();
    });
    EXPECT_TRUE(closed);
    ASSERT_EQ(env.MessageTexts().size(), 1);
    EXPECT_EQ(
        env.MessageTexts()[0],
        QStringLiteral("WVD INVOICE Automatically Imported, however warnings were issued:\nKWV9001 Widths adjusted."));
    EXPECT_EQ(env.prompts->Recorded()[0].Icon(), UINT(MB_ICONWARNING));
    EXPECT_TRUE(doc->m_replaceWithoutAsking);
}

TEST_F(SocketExportInProgramTest, RefusedConnectionIsReportedAndLeavesNoFolder)
{
    // A port where nothing listens any more.
    ASSERT_NO_FATAL_FAILURE(StartServer());
    m_server.terminate();
    ASSERT_TRUE(m_server.waitForFinished(5000));
    bool stayedOpen = false;
    Export([&stayedOpen](CExportToAS400UsingSocketsDlg& dialog) {
        dialog.ExportButton()->click();
        stayedOpen = dialog.isVisible() && dialog.VersionCombo()->isEnabled();
    });
    EXPECT_TRUE(stayedOpen);
    ASSERT_EQ(env.MessageTexts().size(), 1);
    EXPECT_EQ(
        env.MessageTexts()[0],
        QStringLiteral("Failed to Connect To Server localhost.\nError Message: Failed to connect to Server.\nError "
                       "Code: %1\n\nEnsure the server name is correct and that RAROVA is running in KWVD Subsystem.")
            .arg(ECONNREFUSED));
    EXPECT_EQ(env.prompts->Recorded()[0].Icon(), UINT(MB_ICONERROR));
    EXPECT_TRUE(LeftInTemp().isEmpty()) << LeftInTemp().join(u' ').toStdString();
    EXPECT_FALSE(doc->IsModified());
}

// A step the server refuses: its reason in an error box, the dialog open
// for another try, nothing left behind.
struct RefusedStepCase
{
    const char* name;
    const char* serverReply; // --reply CODE=TEXT
    const char* message;
};

void PrintTo(const RefusedStepCase& c, std::ostream* os)
{
    *os << c.name;
}

const RefusedStepCase kRefusedStepCases[] = {
    {"FileRefused", "3=1100 Name not valid.",
     "Error sending File(s):\nFile: INVOICE.jvx Not Sent, Error: Name not valid.\n"},
    {"ImportFailed", "6=1100 KWV2303 File not found.",
     "Failed to Automatically Import INVOICE.\nError Text:\nKWV2303 File not found."},
    {"MemberCheckAnsweredEmpty", "7=1000 ", "Check WVD Member Return Value invalid."},
};

class RefusedStepTable : public SocketExportInProgramTest, public ::testing::WithParamInterface<RefusedStepCase>
{};

TEST_P(RefusedStepTable, ReasonShownAndTheDialogStays)
{
    const RefusedStepCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(StartServer({QStringLiteral("--reply"), QString::fromLatin1(c.serverReply)}));
    bool stayedOpen = false;
    Export([&stayedOpen](CExportToAS400UsingSocketsDlg& dialog) {
        dialog.AutoImportCheck()->setChecked(true);
        dialog.ExportButton()->click();
        stayedOpen = dialog.isVisible() && dialog.ExportButton()->isEnabled();
    });
    EXPECT_TRUE(stayedOpen) << c.name;
    ASSERT_EQ(env.MessageTexts().size(), 1) << c.name;
    EXPECT_EQ(env.MessageTexts()[0], QString::fromLatin1(c.message)) << c.name;
    EXPECT_EQ(env.prompts->Recorded()[0].Icon(), UINT(MB_ICONERROR)) << c.name;
    EXPECT_FALSE(doc->m_replaceWithoutAsking) << c.name;
    EXPECT_TRUE(LeftInTemp().isEmpty()) << c.name;
}

INSTANTIATE_TEST_SUITE_P(SocketExport, RefusedStepTable, ::testing::ValuesIn(kRefusedStepCases), NamedByRow);

// The confirmation of the first file comes after the bound: the upload stops
// there with one message naming what did not go, and nothing more reaches
// the server.
TEST_F(SocketExportInProgramTest, LateReplyStopsTheUploadWithOneMessage)
{
    CAS400SoxClient::SetDefaultTimeouts({5000, 400, 2000});
    kwvd::fakes::FakeUploadServer& server = StartServerHere();
    server.Script(4, {kwvd::fakes::FakeUploadServer::Action::Delay, "1001", 1500});
    ASSERT_NO_FATAL_FAILURE(PlaceImage());
    bool stayedOpen = false;
    Export([&stayedOpen](CExportToAS400UsingSocketsDlg& dialog) {
        dialog.AutoImportCheck()->setChecked(true);
        dialog.ExportButton()->click();
        stayedOpen = dialog.isVisible() && dialog.ExportButton()->isEnabled();
    });
    EXPECT_TRUE(stayedOpen);
    ASSERT_EQ(env.MessageTexts().size(), 1) << env.MessageTexts().join(u'|').toStdString();
    EXPECT_EQ(env.MessageTexts()[0],
              QStringLiteral("Error sending File(s):\nFile: INVOICE.jvx Not Sent, Error: Failed to receive File "
                             "transfer complete confirmation.\nThe conversation with the Server has ended, so these "
                             "files were not sent: LOGO\n"));
    EXPECT_EQ(env.prompts->Recorded().back().Icon(), UINT(MB_ICONERROR));
    EXPECT_TRUE(LeftInTemp().isEmpty()) << LeftInTemp().join(u' ').toStdString();
    // The server ends the conversation only after its late reply, when it
    // finds the connection closed: what the designer sent, it sent before.
    EXPECT_TRUE(QTest::qWaitFor([&] { return server.Served() == 1; }, 10000));
    server.Stop();
    const std::vector<QByteArray> expected = {"0001 ", "0007 KWVD      INVOICE", "0003 /QDLS/KWVD/PCIN/INVOICE.JVX",
                                              "0004 "};
    EXPECT_EQ(server.RawRequests(), expected);
}

// Cancel in the middle of a folder of 50 MB: the user sees which file goes
// and how far, the conversation ends there, the user learns what went and
// what did not, and the temporary folder is gone. The document's own images
// would take long to make that large, so a large image file is put beside
// the JVX file while the upload connects.
TEST_F(SocketExportInProgramTest, CancelInTheMiddleOfALargeFolder)
{
    constexpr qint64 kLarge = 50LL * 1024 * 1024;
    CAS400SoxClient::SetDefaultTimeouts({5000, 5000, 5000});
    // A host that takes the data slowly enough that the user has time to
    // look and to cancel.
    kwvd::fakes::FakeUploadServer& server = StartServerHere(16 * 1024 * 1024);
    static std::atomic<qint64> sentOfAll{0};
    sentOfAll = 0;
    CAS400SoxClient::SetDefaultDataSend([](int socket, int file, off_t* offset, size_t count) {
        const ssize_t sent = ::sendfile(socket, file, offset, count);
        if (sent > 0)
            sentOfAll += sent;
        return sent;
    });

    QString statusWhileSending;
    QImage shot;
    bool closed = false;
    bool repaintedWhileSending = false;
    Export([&](CExportToAS400UsingSocketsDlg& dialog) {
        auto* watch = new QTimer(&dialog);
        bool placed = false;
        bool looked = false;
        QObject::connect(watch, &QTimer::timeout, &dialog, [&, watch] {
            if (!placed)
                placed = PlaceLargeFileBesideTheJvx(kLarge);
            if (sentOfAll > 5 * 1024 * 1024 && !looked) {
                looked = true;
                statusWhileSending = dialog.StatusLabel()->text();
                shot = dialog.grab().toImage();
            }
            // Cancel once the count has moved on since the first look, or,
            // should it never move, well before the end.
            const bool moved = looked && dialog.StatusLabel()->text() != statusWhileSending;
            if ((moved || sentOfAll > 40 * 1024 * 1024) && dialog.CancelButton()->isEnabled()) {
                repaintedWhileSending = moved;
                QTest::mouseClick(dialog.CancelButton(), Qt::LeftButton);
                watch->stop();
            }
        });
        watch->start(10);
        dialog.AutoImportCheck()->setChecked(true);
        dialog.ExportButton()->click();
        watch->stop();
        closed = !dialog.isVisible();
    });

    EXPECT_TRUE(closed);
    EXPECT_TRUE(statusWhileSending.startsWith(QStringLiteral("Sending ZBIG.MMR: ")))
        << statusWhileSending.toStdString();
    EXPECT_TRUE(statusWhileSending.endsWith(QStringLiteral(" of %1 bytes").arg(QLocale().toString(kLarge))))
        << statusWhileSending.toStdString();
    // The count moved on between the two looks: the window lived while the
    // data went.
    EXPECT_TRUE(repaintedWhileSending);
    EXPECT_LT(sentOfAll.load(), kLarge);
    ASSERT_FALSE(shot.isNull());
    ASSERT_TRUE(QDir().mkpath(QStringLiteral(KWVD_SCREENSHOT_DIR)));
    EXPECT_TRUE(shot.save(QStringLiteral(KWVD_SCREENSHOT_DIR "/export-to-server-sending.png")));

    ASSERT_EQ(env.MessageTexts().size(), 1) << env.MessageTexts().join(u'|').toStdString();
    EXPECT_EQ(env.MessageTexts()[0],
              QStringLiteral("The upload was cancelled.\nSent: INVOICE.jvx\nNot sent: ZBIG.MMR"));
    // Nothing of the stopped file reached the host.
    EXPECT_FALSE(QFileInfo::exists(HostFile(QStringLiteral("QDLS/KWVD/PCIN/ZBIG.MMR"))));
    EXPECT_EQ(env.prompts->Recorded()[0].Icon(), UINT(MB_ICONINFORMATION));
    EXPECT_TRUE(LeftInTemp().isEmpty()) << LeftInTemp().join(u' ').toStdString();
    // The member did not reach the host: the document is as it was.
    EXPECT_FALSE(doc->IsModified());

    // The server is done with the conversation: it serves one at a time,
    // and the next is answered at once.
    CAS400SoxClient::SetDefaultDataSend({});
    {
        CAS400SoxClient next;
        EXPECT_TRUE(next.Connect(QStringLiteral("127.0.0.1"), server.Port())) << next.GetErrorText().toStdString();
    }
    const std::vector<QByteArray> expected = {"0001 ",
                                              "0007 KWVD      INVOICE",
                                              "0003 /QDLS/KWVD/PCIN/INVOICE.JVX",
                                              "0004 ",
                                              "0003 /QDLS/KWVD/PCIN/ZBIG.MMR",
                                              "0005 ",
                                              "0001 ",
                                              "0005 "};
    // The second client's farewell reaches the server's thread in its own
    // time: once both conversations are served to their end, it has heard
    // all of them.
    EXPECT_TRUE(QTest::qWaitFor([&] { return server.Served() == 2; }, 10000));
    server.Stop();
    EXPECT_EQ(server.RawRequests(), expected);
}

// The user stops the upload, each way the dialog offers, while the
// conversation sleeps in the wait for the server's go-ahead: the dialog
// closes at once (not at the wait's bound) with what went and what did
// not, nothing is left behind and the document is as it was.
struct StopWhileWaitingCase
{
    const char* name;
    std::function<void(CExportToAS400UsingSocketsDlg&)> stop;
};

void PrintTo(const StopWhileWaitingCase& c, std::ostream* os)
{
    *os << c.name;
}

class StopWhileWaitingTable : public SocketExportInProgramTest,
                              public ::testing::WithParamInterface<StopWhileWaitingCase>
{};

TEST_P(StopWhileWaitingTable, ClosesAtOnceAndTellsWhatWent)
{
    const StopWhileWaitingCase& c = GetParam();
    constexpr int kBoundMs = 10000;
    CAS400SoxClient::SetDefaultTimeouts({5000, kBoundMs, kBoundMs});
    kwvd::fakes::FakeUploadServer& server = StartServerHere();
    server.Script(3, {kwvd::fakes::FakeUploadServer::Action::Stall, {}});
    std::atomic<bool> heard{false};
    server.SetTranscriptSink([&heard](const QString& line) {
        if (line.startsWith(QStringLiteral("REQUEST 0003")))
            heard = true;
    });

    QElapsedTimer sinceStop;
    qint64 took = -1;
    bool closed = false;
    Export([&](CExportToAS400UsingSocketsDlg& dialog) {
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, &dialog, [&] {
            if (heard && !sinceStop.isValid()) {
                sinceStop.start();
                c.stop(dialog);
            }
        });
        watch.start(10);
        dialog.ExportButton()->click();
        watch.stop();
        took = sinceStop.isValid() ? sinceStop.elapsed() : -1;
        closed = !dialog.isVisible();
    });

    ASSERT_GE(took, 0) << c.name << ": the server never held the request";
    EXPECT_LT(took, kBoundMs / 4) << c.name;
    EXPECT_TRUE(closed) << c.name;
    ASSERT_EQ(env.MessageTexts().size(), 1) << c.name << ": " << env.MessageTexts().join(u'|').toStdString();
    EXPECT_EQ(env.MessageTexts()[0], QStringLiteral("The upload was cancelled.\nSent: none\nNot sent: INVOICE.jvx"))
        << c.name;
    EXPECT_TRUE(LeftInTemp().isEmpty()) << c.name << ": " << LeftInTemp().join(u' ').toStdString();
    EXPECT_FALSE(doc->IsModified()) << c.name;
    EXPECT_TRUE(QTest::qWaitFor([&] { return server.Served() == 1; }, 10000)) << c.name;
    server.Stop();
    const std::vector<QByteArray> expected = {"0001 ", "0007 KWVD      INVOICE", "0003 /QDLS/KWVD/PCIN/INVOICE.JVX"};
    EXPECT_EQ(server.RawRequests(), expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    SocketExport, StopWhileWaitingTable,
    ::testing::Values(StopWhileWaitingCase{"CancelButton",
                                           [](CExportToAS400UsingSocketsDlg& d) {
                                               QTest::mouseClick(d.CancelButton(), Qt::LeftButton);
                                           }},
                      StopWhileWaitingCase{
                          "Escape", [](CExportToAS400UsingSocketsDlg& d) { QTest::keyClick(&d, Qt::Key_Escape); }},
                      StopWhileWaitingCase{"CloseBox", [](CExportToAS400UsingSocketsDlg& d) { d.close(); }}),
    NamedByRow);

// The host's job fails in the middle of a file of a few megabytes and
// resets the data connection: the designer says so within two seconds (the
// user would cancel then), with the reason, the dialog stays for another
// try, nothing is stored and the document is as it was.
TEST_F(SocketExportInProgramTest, DataConnectionResetIsReportedAtOnce)
{
    constexpr qint64 kLarge = 4LL * 1024 * 1024;
    CAS400SoxClient::SetDefaultTimeouts({5000, 30000, 30000});
    kwvd::fakes::FakeUploadServer& server = StartServerHere(2 * 1024 * 1024, 512 * 1024);

    bool gaveUp = false;
    bool stayedOpen = false;
    Export([&](CExportToAS400UsingSocketsDlg& dialog) {
        auto* watch = new QTimer(&dialog);
        bool placed = false;
        QElapsedTimer sinceReset;
        QObject::connect(watch, &QTimer::timeout, &dialog, [&, watch] {
            if (!placed)
                placed = PlaceLargeFileBesideTheJvx(kLarge);
            if (server.DataResets() > 0 && !sinceReset.isValid())
                sinceReset.start();
            if (sinceReset.isValid() && sinceReset.elapsed() > 2000 && dialog.CancelButton()->isEnabled()) {
                gaveUp = true;
                QTest::mouseClick(dialog.CancelButton(), Qt::LeftButton);
                watch->stop();
            }
        });
        watch->start(10);
        dialog.ExportButton()->click();
        watch->stop();
        stayedOpen = dialog.isVisible() && dialog.ExportButton()->isEnabled();
    });

    EXPECT_EQ(server.DataResets(), 1);
    EXPECT_FALSE(gaveUp) << "the reset was not seen within two seconds";
    EXPECT_TRUE(stayedOpen);
    ASSERT_EQ(env.MessageTexts().size(), 1) << env.MessageTexts().join(u'|').toStdString();
    EXPECT_TRUE(env.MessageTexts()[0].startsWith(
        QStringLiteral("Error sending File(s):\nFile: ZBIG.MMR Not Sent, Error: Socket Error Sending File.")))
        << env.MessageTexts()[0].toStdString();
    EXPECT_TRUE(env.MessageTexts()[0].contains(QStringLiteral("The Server reset the data connection.")))
        << env.MessageTexts()[0].toStdString();
    EXPECT_EQ(env.prompts->Recorded()[0].Icon(), UINT(MB_ICONERROR));
    EXPECT_FALSE(QFileInfo::exists(HostFile(QStringLiteral("QDLS/KWVD/PCIN/ZBIG.MMR"))));
    EXPECT_TRUE(LeftInTemp().isEmpty()) << LeftInTemp().join(u' ').toStdString();
    EXPECT_FALSE(doc->IsModified());
    // The control connection stood: the server was told the conversation
    // is over.
    EXPECT_TRUE(QTest::qWaitFor([&] { return server.Served() == 1; }, 10000));
    server.Stop();
    ASSERT_FALSE(server.RawRequests().empty());
    EXPECT_EQ(server.RawRequests().back(), QByteArray("0005 "));
}

TEST_F(SocketExportInProgramTest, UnknownHostIsNamedInTheMessage)
{
    app->GetPreferences().DefaultSystem = QStringLiteral("no-such-host.invalid");
    Export([](CExportToAS400UsingSocketsDlg& dialog) { dialog.ExportButton()->click(); });
    ASSERT_EQ(env.MessageTexts().size(), 1);
    EXPECT_EQ(env.MessageTexts()[0],
              QStringLiteral("Failed to Connect To Server no-such-host.invalid.\nError Message: Failed to connect to "
                             "Server.\nThe host name \"no-such-host.invalid\" could not be found.\n\nEnsure the server "
                             "name is correct and that RAROVA is running in KWVD Subsystem."));
    EXPECT_TRUE(LeftInTemp().isEmpty());
}

} // namespace

} // namespace socket_export_in_program_test
